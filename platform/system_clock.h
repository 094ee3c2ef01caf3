#pragma once

#include "clock.h"

namespace vellantorium {

// The local calendar time of the machine.
class SystemClock final : public Clock {
public:
    LocalTime Now() override;
};

}  // namespace vellantorium
