#pragma once

#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include "ui_ids.h"

namespace vellantorium {

class ActiveResources;
class ResourceSource;

// The chapter of the window that holds a widget: the nearest chapter named on
// it or a parent; the contents when none is.
QString ManualChapterOf(const QWidget* widget);

// The manual of the active language, browsed offline. It is our own resource,
// yet a pack can replace it: it follows its anchors only, and loads nothing.
class ManualWindow final : public QWidget {
    Q_OBJECT

public:
    ManualWindow(const ActiveResources& resources, QWidget* parent);

    // Shown and raised at a chapter, in the language now active.
    void ShowChapter(const QString& chapter);
    QString shownChapter() const { return chapter_; }
    QTextBrowser& browser() { return *browser_; }

private:
    const ActiveResources& resources_;
    const ResourceSource* language_ = nullptr;  // whose manual is loaded
    QTextBrowser* browser_;
    QString chapter_;
};

}  // namespace vellantorium
