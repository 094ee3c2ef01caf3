/*
 * Shows a small captioned pop-up with a two-column list. The constructor builds the list and lays
 * the dialog out once from a template. What changes between showings is read from the public
 * anchor and rows, so the caller fills both before it shows the dialog; showEvent then places it
 * and rebuilds the list.
 */
#include "context_dialog.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidget>

#include "dialog_pixels.h"
#include "table_fonts.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

constexpr int kNameColumnWidth = 80;
constexpr int kCountColumnWidth = 35;
constexpr int kAnchorOffset = 20;

}  // namespace

CContextDialog::CContextDialog(const ActiveResources& resources, QWidget* parent) : QDialog(parent) {
    // A caption without a system menu, so without a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(DialogFont());
    counterList_ = new QTreeWidget(this);
    counterList_->setRootIsDecorated(false);
    counterList_->setIndentation(0);
    counterList_->setSelectionMode(QAbstractItemView::SingleSelection);
    counterList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    counterList_->setColumnCount(2);
    counterList_->setHeaderLabels({QString(), QStringLiteral("N")});
    counterList_->header()->setSectionsClickable(false);
    counterList_->header()->setStretchLastSection(false);
    counterList_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    counterList_->setColumnWidth(0, kNameColumnWidth);
    counterList_->setColumnWidth(1, kCountColumnWidth);

    const std::optional<DialogTemplate> dialog = resources.Active().Template(kContextTemplateId);
    // Without the template the list still exists, so counterList() stays valid, but no caption,
    // manual chapter or fixed size is set.
    if (!dialog) return;
    setWindowTitle(QString::fromStdString(dialog->caption));
    setProperty(kManualChapterProperty, QStringLiteral("table"));
    setFixedSize(DialogPixels(*dialog));
    if (const DialogControl* list = dialog->Find(kCounterListId)) counterList_->setGeometry(ControlPixels(*list));
}

void CContextDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The shift is kept in anchor: a click at (300, 200) puts the corner at (280, 180), and a
    // further showing without a new anchor at (260, 160).
    anchor -= QPoint(kAnchorOffset, kAnchorOffset);
    move(anchor);
    // clear() deletes the rows but leaves the header item.
    counterList_->clear();
    counterList_->headerItem()->setText(0, QString::fromStdString(rows.headerText));
    // Both text arrays must hold at least rowCount entries.
    for (int i = 0; i < rows.rowCount; ++i) {
        auto* row = new QTreeWidgetItem(counterList_);
        row->setText(0, QString::fromStdString(rows.nameTexts[i]));
        row->setText(1, QString::fromStdString(rows.countTexts[i]));
    }
}

}  // namespace vellantorium
