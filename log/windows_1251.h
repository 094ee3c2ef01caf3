#pragma once

#include <string>
#include <string_view>

namespace vellantorium {

// The log is Windows-1251 whatever the system locale. Characters the code
// page lacks, and bytes that are not UTF-8, become '?'.
std::string Utf8ToWindows1251(std::string_view utf8);

}  // namespace vellantorium
