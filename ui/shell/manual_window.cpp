/*
 * Shows the active language's manual as one HTML text and moves within it by anchors.
 * ManualChapterOf finds the chapter for a widget, and ShowChapter loads the text when the language
 * has changed, then scrolls there.
 */
#include "manual_window.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariant>

#include "active_resources.h"
#include "resource_source.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

class ManualBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // No picture, style sheet or page from outside the text itself.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

QString ManualChapterOf(const QWidget* widget) {
    // The climb does not stop at window borders: a dialog without a chapter takes that of the
    // window it belongs to.
    for (const QWidget* each = widget; each != nullptr; each = each->parentWidget()) {
        const QVariant chapter = each->property(kManualChapterProperty);
        if (chapter.isValid() && !chapter.toString().isEmpty()) return chapter.toString();
    }
    return QStringLiteral("contents");
}

ManualWindow::ManualWindow(const ActiveResources& resources, QWidget* parent)
    : QWidget(parent, Qt::Window), resources_(resources), browser_(new ManualBrowser(this)) {
    // The browser must not follow links itself; a click only emits anchorClicked, and the handler
    // below decides.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Only a place in the manual itself; any other link stays where it is.
        if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
            browser_->scrollToAnchor(link.fragment());
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }
    // F1 in the manual: its contents, not the chapter of the window below.
    setProperty(kManualChapterProperty, QStringLiteral("contents"));
    resize(640, 600);
}

void ManualWindow::ShowChapter(const QString& chapter) {
    // language_ starts null, so the first call loads the text. Later calls load it again only when
    // another source is active.
    const ResourceSource* language = &resources_.Active();
    if (language != language_) {
        language_ = language;
        browser_->setHtml(language->Manual());
        setWindowTitle(resources_.QText(kManualTitleTextId));
    }
    chapter_ = chapter;
    show();
    raise();
    activateWindow();
    // Last, and on every call, so that a manual already open moves to the chapter asked for.
    browser_->scrollToAnchor(chapter);
}

}  // namespace vellantorium
