#pragma once

#include "clock.h"

namespace vellantorium::testing {

// A clock that stands still where it is set.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalTime at = {2026, 12, 17, 14, 3, 27}) : now(at) {}
    LocalTime Now() override { return now; }
    LocalTime now;
};

}  // namespace vellantorium::testing
