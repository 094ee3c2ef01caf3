#!/usr/bin/env bash
# The tone as real sound: a private sound server with a null sink, the tones
# played through it and recorded from its monitor. Without a server the tone
# is silent and nothing fails.
# Usage: tone_e2e.sh TONE_PROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
server=
recorder=
cleanup() {
    [[ -n "$recorder" ]] && kill "$recorder" 2>/dev/null || true
    [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

status=0
PULSE_SERVER=unix:$work/none "$probe" play || status=$?
[[ "$status" == 3 ]] || fail "without a server the probe ended with $status"

export HOME=$work PULSE_RUNTIME_PATH=$work/run PULSE_STATE_PATH=$work/state
mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
    -L "module-null-sink sink_name=test_sink rate=44100 channels=1" >"$work/server.log" 2>&1 &
server=$!
export PULSE_SERVER=unix:$work/native
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(cat "$work/server.log")"

parec -d test_sink.monitor --rate=44100 --channels=1 --format=s16le --file-format=wav "$work/heard.wav" &
recorder=$!
# Play only once the recorder listens, and stop it only after the server has
# had time to hand it the last tone: fixed pauses missed both on a busy machine.
for _ in $(seq 200); do
    [[ -n "$(pactl list short source-outputs 2>/dev/null)" ]] && break
    sleep 0.05
done
[[ -n "$(pactl list short source-outputs 2>/dev/null)" ]] || fail "the recorder did not start"
"$probe" play || fail "the tones did not play"
sleep 1
kill -INT "$recorder"
wait "$recorder" || true
recorder=
"$probe" check "$work/heard.wav"
