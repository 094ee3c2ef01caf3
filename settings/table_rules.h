#pragma once

#include <string>
#include <string_view>

#include "config_file_port.h"

namespace vellantorium {

// Rules of the table that the settings file has no room for, kept in a small
// text file of their own beside it.
inline constexpr std::string_view kTableRulesFileName = "vellantorium-table.ini";

struct TableRules {
    // A zero gives back half of every stake on an even chance.
    bool laPartage = false;

    bool operator==(const TableRules&) const = default;
};

// One "key=value" a line; "la-partage" takes 1 or 0. A damaged or unknown line
// is skipped and leaves its rule off; the last line of a key wins.
TableRules ParseTableRules(std::string_view text);
std::string FormatTableRules(const TableRules& rules);

// The folder's table rules; all off when there is no file or it cannot be read.
TableRules LoadTableRules(ConfigFilePort& files);
// Replaced all or nothing, as the settings file is.
bool SaveTableRules(ConfigFilePort& files, const TableRules& rules);

}  // namespace vellantorium
