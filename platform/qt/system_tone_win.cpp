#include <windows.h>

#include "system_tone.h"

namespace vellantorium {

struct SystemTone::Stream {};

SystemTone::SystemTone() = default;
SystemTone::~SystemTone() = default;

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
