#include <windows.h>

#include "system_tone.h"

namespace vellantorium {

struct SystemTone::Stream {};

// The system beep needs nothing opened.
SystemTone::SystemTone(Opening /*opening*/) : isOpen_(true) {}
SystemTone::~SystemTone() = default;

void SystemTone::Open() {}

void SystemTone::StartOpening() {}

void SystemTone::StartOpeningLocked() const {}

void SystemTone::WaitUntilOpen(std::unique_lock<std::mutex>& /*lock*/) const {}

bool SystemTone::HasSound() const {
    return true;
}

void SystemTone::Tone(int frequencyHz, int durationMs) {
    // Beep refuses frequencies outside 37 to 32767 Hz by itself.
    if (durationMs <= 0) return;
    std::lock_guard lock(mutex_);
    ::Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs));
}

}  // namespace vellantorium
