#pragma once

#include <string>

#include "wheel_test.h"

namespace vellantorium {

// ,"sectors":{...},"signature":{...}: the hits of the racetrack's sectors,
// the best arc of each length with its chance on a fair wheel, and the
// distances from each number to the next with their test.
void AppendSectorsJson(std::string& out, const WheelCounts& counts, const WheelCounts& distances);
// The summary's lines of the same.
void AppendSectorsText(std::string& out, const WheelCounts& counts, const WheelCounts& distances);

}  // namespace vellantorium
