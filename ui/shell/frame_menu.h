#pragma once

#include <QFont>
#include <map>

#include "menu_description.h"

class QAction;
class QMenuBar;

namespace vellantorium {

class ActiveResources;

// Fills a menu bar from a menu description: a QAction per command, keyed by
// its id, with the prompt of the command's text as its status tip.
class FrameMenu {
public:
    void Build(QMenuBar& bar, const MenuDescription& menu, const ActiveResources& resources, const QFont& font);

    // Null when the menu has no such command.
    QAction* Action(int id) const;
    const std::map<int, QAction*>& Actions() const { return actions_; }

private:
    std::map<int, QAction*> actions_;
};

// The menu's font: Arial, 15 pixels high, 7 wide, medium weight.
QFont MenuFont();

}  // namespace vellantorium
