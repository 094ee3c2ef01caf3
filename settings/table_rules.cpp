/*
 * Converts the table rules to and from key=value text and loads or saves them through the file
 * port. Parsing starts with every rule off and changes a rule only when a line names its key, so
 * empty text gives the defaults. The formatter's output parses back to the same rules.
 */
#include "table_rules.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vellantorium {

namespace {

// Far more than the file ever holds; the rest of a bigger one is not read.
constexpr std::size_t kLargestTableRulesFile = 4096;

std::string_view Trim(std::string_view text) {
    // The carriage return is included so that a line ending in "\r\n" still gives the value "1".
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

TableRules ParseTableRules(std::string_view text) {
    TableRules rules;
    // As an editor may save it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line break is still parsed; the text is then empty and the loop
        // ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // Any value but exactly "1" turns the rule off, so "la-partage=yes" after "la-partage=1"
        // leaves it off.
        if (Trim(line.substr(0, equals)) == "la-partage") rules.laPartage = Trim(line.substr(equals + 1)) == "1";
    }
    return rules;
}

std::string FormatTableRules(const TableRules& rules) {
    return std::string("la-partage=") + (rules.laPartage ? "1" : "0") + "\n";
}

TableRules LoadTableRules(ConfigFilePort& files) {
    return ParseTableRules(ReadWholeLines(files, kTableRulesFileName, kLargestTableRulesFile));
}

bool SaveTableRules(ConfigFilePort& files, const TableRules& rules) {
    const std::string text = FormatTableRules(rules);
    return static_cast<bool>(files.ReplaceAtomically(
        kTableRulesFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace vellantorium
