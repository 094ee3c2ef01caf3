#include "frame_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "active_resources.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

// The part of a command's text before a line feed; the rest is a tool tip.
QString Prompt(const ActiveResources& resources, int id) {
    if (id >= kFirstLookCommand && id <= kLastLookCommand) return {};  // the styles have none
    const QString text = resources.QText(id);
    return text.section(QLatin1Char('\n'), 0, 0);
}

template <typename Menu>
void AddItems(Menu& menu, const std::vector<MenuItem>& items, const ActiveResources& resources, const QFont& font,
              std::map<int, QAction*>& actions) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItemKind::Separator:
                menu.addSeparator();
                break;
            case MenuItemKind::Popup: {
                QMenu* popup = menu.addMenu(QString::fromStdString(item.text));
                popup->setFont(font);
                AddItems(*popup, item.items, resources, font, actions);
                break;
            }
            case MenuItemKind::Command: {
                QAction* action = menu.addAction(QString::fromStdString(item.text));
                action->setData(item.id);
                action->setStatusTip(Prompt(resources, item.id));
                // A repeated id keeps its first item; the later one does nothing.
                actions.emplace(item.id, action);
                break;
            }
        }
    }
}

}  // namespace

void FrameMenu::Build(QMenuBar& bar, const MenuDescription& menu, const ActiveResources& resources, const QFont& font) {
    actions_.clear();
    bar.clear();
    bar.setFont(font);
    AddItems(bar, menu.items, resources, font, actions_);
}

QAction* FrameMenu::Action(int id) const {
    const auto found = actions_.find(id);
    return found != actions_.end() ? found->second : nullptr;
}

QFont MenuFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    font.setStyleStrategy(QFont::PreferQuality);
    // Width 7 on a 15-pixel height: a touch narrower than the face's own.
    font.setStretch(95);
    return font;
}

}  // namespace vellantorium
