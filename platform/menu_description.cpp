// Menus, one declaration a line, UTF-8:
//
//   menu ID
//   item ID "TEXT" [checked]
//   separator
//   popup "TEXT"
//   end
//
// The menu line comes first. A popup opens a pop-up menu whose entries follow
// up to its end; entries outside any popup are on the menu bar. A popup left
// open at the end of the text is closed there; an end without a popup is
// skipped. Texts take the escapes \" \\ \r \n \t of the string table. Lines
// starting with # are comments; empty lines are skipped. Indentation is free.

#include "menu_description.h"

#include "line_reader.h"

#include <charconv>
#include <optional>

namespace vellantorium {

namespace {

// Far beyond any menu of ours; they keep a damaged pack from nesting or
// growing without end.
constexpr int kMaxDepth = 8;
constexpr int kMaxItems = 1000;

}  // namespace

bool ParseMenuDescription(std::string_view source, MenuDescription& menu) {
    menu = MenuDescription{};
    bool started = false;
    int count = 0;
    // The pop-ups open at this point, outermost first; the bar is the base.
    std::vector<std::vector<MenuItem>*> open;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        const std::string_view text = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);

        LineReader line(text);
        const auto keyword = line.Word();
        if (!keyword) {
            if (!line.AtEnd()) ++menu.skippedLines;
            continue;
        }
        if (keyword->front() == '#') continue;

        bool ok = false;
        if (!started) {
            if (*keyword == "menu") {
                const auto id = line.Number(1, 65535);
                if (id && line.AtEnd()) {
                    menu.id = *id;
                    open.push_back(&menu.items);
                    started = true;
                    ok = true;
                }
            }
        } else if (*keyword == "end") {
            ok = line.AtEnd() && open.size() > 1;
            if (ok) open.pop_back();
        } else if (count < kMaxItems) {
            std::optional<MenuItem> item;
            if (*keyword == "item") {
                const auto id = line.Number(1, 65535);
                auto label = line.Quoted();
                const auto mark = line.Word();
                if (id && label && (!mark || *mark == "checked") && line.AtEnd()) {
                    item = MenuItem{MenuItemKind::Command, *id, std::move(*label), mark.has_value(), {}};
                }
            } else if (*keyword == "separator") {
                if (line.AtEnd()) item = MenuItem{MenuItemKind::Separator, 0, {}, false, {}};
            } else if (*keyword == "popup") {
                auto label = line.Quoted();
                if (label && line.AtEnd() && static_cast<int>(open.size()) <= kMaxDepth) {
                    item = MenuItem{MenuItemKind::Popup, 0, std::move(*label), false, {}};
                }
            }
            if (item) {
                const bool popup = item->kind == MenuItemKind::Popup;
                open.back()->push_back(std::move(*item));
                if (popup) open.push_back(&open.back()->back().items);
                ++count;
                ok = true;
            }
        }
        if (!ok) ++menu.skippedLines;
    }
    return started;
}

}  // namespace vellantorium
