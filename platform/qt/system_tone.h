#pragma once

#include <memory>
#include <mutex>

#include "ports.h"

namespace vellantorium {

// The tone of the machine's sound: a blocking tone through the sound server
// (one stream opened at start and kept) or the system beep. Without a sound
// server it is silent and returns at once. Safe to call from two threads: the
// tones of one wait for those of the other.
class SystemTone final : public TonePort {
public:
    SystemTone();
    ~SystemTone() override;
    SystemTone(const SystemTone&) = delete;
    SystemTone& operator=(const SystemTone&) = delete;

    void Tone(int frequencyHz, int durationMs) override;
    bool HasSound() const;

private:
    struct Stream;
    mutable std::mutex mutex_;
    std::unique_ptr<Stream> stream_;
};

}  // namespace vellantorium
