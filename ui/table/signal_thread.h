#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "ports.h"
#include "signal_tones.h"

namespace vellantorium {

// After spins, repaints the table and sounds one tone per category with an
// open bet. The worker waits on spinEvent, waits 50 ms, asks the
// user-interface thread to repaint and waits for it, then sounds the tones
// that the user-interface thread worked out while it painted: the worker never
// reads the tracker. Spins that arrive while it is busy are merged into its
// next pass.
class SignalThread {
public:
    // requestRepaint runs on the worker and must not block: it asks the
    // user-interface thread to repaint, which then calls TablePainted.
    SignalThread(TonePort& tone, std::function<void()> requestRepaint);
    // Stops and joins the worker.
    ~SignalThread();
    SignalThread(const SignalThread&) = delete;
    SignalThread& operator=(const SignalThread&) = delete;

    // Sets spinEvent; it stays set until the worker takes it.
    void SetSpinEvent();
    // True while the worker waits for its repaint.
    bool AwaitingRepaint() const;
    // The user-interface thread, right after that repaint: the tones of the
    // state it painted. Ignored when no repaint is awaited.
    void TablePainted(const SpinTones& tones);
    // Returns once the worker has ended: it leaves any wait at once and a
    // sequence of tones after the tone that is sounding.
    void Stop();

    static constexpr std::chrono::milliseconds kSettleTime{50};
    static constexpr int kToneMs = 50;

private:
    void SignalLoop();

    TonePort& tone_;
    std::function<void()> requestRepaint_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool spinEvent_ = false;
    bool awaitingRepaint_ = false;
    bool painted_ = false;
    SpinTones tones_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace vellantorium
