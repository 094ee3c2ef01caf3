#pragma once

#include <optional>

namespace vellantorium {

struct LockKeyStates {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The keyboard's lock states as the display knows them; none where the
// platform does not tell them (a display without a keyboard, offscreen).
std::optional<LockKeyStates> ReadLockKeyStates();

}  // namespace vellantorium
