/*
 * Reads the lock keys from the low bit of GetKeyState, the toggle; the high bit would tell whether
 * the key is held down.
 */
#include "lock_keys.h"

#include <windows.h>

namespace vellantorium {

std::optional<LockKeyStates> ReadLockKeyStates() {
    const auto on = [](int key) { return (GetKeyState(key) & 1) != 0; };
    return LockKeyStates{on(VK_CAPITAL), on(VK_NUMLOCK), on(VK_SCROLL)};
}

}  // namespace vellantorium
