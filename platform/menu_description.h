#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellantorium {

enum class MenuItemKind {
    Command,
    Popup,
    Separator,
};

// One entry of a menu: a command with its id, a pop-up with its entries, or a
// separator. Texts are UTF-8.
struct MenuItem {
    MenuItemKind kind = MenuItemKind::Command;
    int id = 0;  // commands only
    std::string text;
    bool checked = false;         // the mark stored with the menu; the program's own state decides what shows
    std::vector<MenuItem> items;  // pop-ups only
};

struct MenuDescription {
    int id = 0;
    std::vector<MenuItem> items;
    int skippedLines = 0;
};

// Reads the menu format described in menu_description.cpp. A menu of the
// English pack is outside input: a malformed line is skipped and counted,
// nesting and size are bounded; without a valid menu line there is no menu.
bool ParseMenuDescription(std::string_view source, MenuDescription& menu);

}  // namespace vellantorium
