#pragma once

#include <cstdint>

// Seams through which the engine reaches the outside world. The engine owns
// these interfaces; the log and the platform layer implement them.

namespace vellantorium {

// The session log as the spin, undo and reset see it.
class SessionLogPort {
public:
    virtual ~SessionLogPort() = default;
    virtual void BeginSession() = 0;
    virtual bool IsOpen() const = 0;
    virtual void WriteSpin(int number) = 0;
    virtual std::uint64_t GetPosition() = 0;
    virtual void TruncateTo(std::uint64_t position) = 0;
    virtual void EndSession() = 0;
    // Changes every time a session opens, so a position can be tied to the
    // session that recorded it.
    virtual std::uint64_t SessionSerial() const = 0;
};

// A blocking tone.
class TonePort {
public:
    virtual ~TonePort() = default;
    virtual void Tone(int frequencyHz, int durationMs) = 0;
};

// Integers 0 to 32767.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Next() = 0;
};

}  // namespace vellantorium
