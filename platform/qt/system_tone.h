#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ports.h"

namespace vellantorium {

// The tone of the machine's sound: a blocking tone through the sound server
// or the system beep. Without a sound server it is silent and returns at once.
// Safe to call from two threads: the tones of one wait for those of the other.
// The sound library is loaded, and the one stream opened and started, in the
// background, so that neither the start of the program nor the first tone
// waits for them (a first write to a fresh stream can take a second). The
// window starts that once it has been painted, as it otherwise competes with
// the first paint for the processor and the library loader; a tone asked for
// earlier starts it itself.
class SystemTone final : public TonePort {
public:
    enum class Opening { AtOnce, WhenAsked };

    explicit SystemTone(Opening opening = Opening::AtOnce);
    ~SystemTone() override;
    SystemTone(const SystemTone&) = delete;
    SystemTone& operator=(const SystemTone&) = delete;

    void Tone(int frequencyHz, int durationMs) override;
    bool HasSound() const;
    // Opens the stream in the background unless that has begun already.
    void StartOpening();

private:
    struct Stream;
    void Open();
    void StartOpeningLocked() const;
    void WaitUntilOpen(std::unique_lock<std::mutex>& lock) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    bool isOpen_ = false;
    std::unique_ptr<Stream> stream_;
    mutable std::thread opener_;  // started by the first that needs the stream
};

}  // namespace vellantorium
