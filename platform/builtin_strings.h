#pragma once

#include <string_view>

#include "string_table.h"

namespace vellantorium {

// The Russian texts compiled into the program, as written in resources/ru/strings.txt.
std::string_view BuiltinStringsSource();

// The same texts, parsed once on first use.
const StringTable& BuiltinStrings();

}  // namespace vellantorium
