/*
 * Shows groups as table rows that grow to the right as numbers are added, and reports left clicks.
 * The widget holds only texts: its owner decides what a row means and keeps the cells in step with
 * its own data. Cells are made when first written, so a row may have gaps that read as empty text.
 */
#include "group_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>

namespace vellantorium {

GroupList::GroupList(QWidget* parent) : QTableWidget(0, 1, parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum goes down to the number column's width, or the header could hold those narrow
    // columns wider than asked.
    horizontalHeader()->setMinimumSectionSize(kNumberColumnWidth);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral(" ")));
    setColumnWidth(0, kNameColumnWidth);
    // The selected group stays marked while the player works the buttons.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
}

// Whole rows are selected, one at a time, so any selected cell gives the row.
int GroupList::SelectedRow() const {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    return cells.isEmpty() ? -1 : cells.first().row();
}

void GroupList::AppendRow(const QString& name) {
    const int row = rowCount();
    insertRow(row);
    SetCell(row, 0, name);
}

// Inserting a column leaves its cells outside the selection, so the selected row is noted first
// and its new cell is selected afterwards.
void GroupList::AddColumn() {
    const int selected = SelectedRow();
    const int column = columnCount();
    insertColumn(column);
    setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
    setColumnWidth(column, kNumberColumnWidth);
    // The whole row stays selected, the new column included.
    if (selected >= 0) selectionModel()->select(model()->index(selected, column), QItemSelectionModel::Select);
}

void GroupList::SetCell(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
    } else {
        setItem(row, column, new QTableWidgetItem(text));
    }
}

QString GroupList::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void GroupList::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so the selection is already the new one when RowClicked reaches
    // its receivers. Other buttons get the base handling but report nothing.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int row = indexAt(event->position().toPoint()).row();
    // A click beside the rows leaves no row selected, as the number buttons expect.
    if (row < 0) clearSelection();
    emit RowClicked(row);
}

}  // namespace vellantorium
