#pragma once

#include <string>

#include "field_port.h"
#include "tracker.h"

namespace vellantorium {

// The "dump" line: the tracker's state and the score and chip fields as one
// JSON object, keys in a fixed order, without a line end.
std::string StateJson(const Tracker& tracker, const FieldPort& fields);

}  // namespace vellantorium
