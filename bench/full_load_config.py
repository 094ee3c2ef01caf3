#!/usr/bin/env python3
# Writes the settings file of the full load: every category on, "Max" at the
# number of bets, thresholds 1, a progression of eight stakes and 100 custom
# groups of six numbers, byte by byte as the layout says. With --fibonacci, the
# harder load: a win takes off no other bet, the stakes are 1,2,3,5,8,13,21,34
# and the groups hold six different numbers drawn at random (seeded, so always the same).
#
#   bench/full_load_config.py FILE [--fibonacci]
import random
import struct
import sys

fibonacci = "--fibonacci" in sys.argv[2:]

counts = [2, 2, 2, 3, 3, 11, 22, 12, 57, 37, 100]
payouts = [2, 2, 2, 3, 3, 6, 9, 12, 18, 36, 36]
widths = [2, 2, 2, 2, 2, 3, 5, 2, 5, 2, 101]
stakes = [1, 2, 4, 8, 16, 32, 64, 128, -1]  # "1,2,4,8,16,32,64,128,Q"
if fibonacci:
    stakes = [1, 2, 3, 5, 8, 13, 21, 34, -1]  # "1,2,3,5,8,13,21,34,Q"
take_off_all = 0 if fibonacci else 1


def progression():
    steps = stakes + [0] * (256 - len(stakes))
    return struct.pack("<ii256h", 8, len(stakes), *steps)


out = bytearray("Vellantorium ver 2.x конфигурация".encode("utf-16-le"))
out += struct.pack("<i", 0)
for k in range(11):
    # index, enabled, takeOffAll, resetOnZero, soundSignal, itemCount, payout,
    # maxBets, width, two references; randomThreshold, threshold1, threshold2
    out += struct.pack("<11i", k, 1, take_off_all, 1, 1, counts[k], payouts[k], counts[k], widths[k], 0, 0)
    out += struct.pack("<3i", 0, 1, 1)
    out += progression()
rows = [[] for _ in range(37)]
draw = random.Random(2028)
for g in range(100):
    for n in draw.sample(range(37), 6) if fibonacci else [(g * 7 + j * 5) % 37 for j in range(6)]:
        rows[n].append(g)
out += struct.pack("<ii", 1, 100)
for row in rows:
    out += struct.pack("<i", len(row)) + struct.pack(f"<{len(row)}i", *row) + bytes(4 * (100 - len(row)))
for g in range(100):
    out += struct.pack("<9i", g, 10, 0, -1, 0, 0, 1, 1, 1) + progression() + struct.pack("<ii", 0, 0)
assert len(out) == 21362 + 564 * 100
open(sys.argv[1], "wb").write(out)
