#pragma once

#include <QString>
#include <QTableWidget>

class QMouseEvent;

namespace vellantorium {

// The list of custom groups: one row a group, its name in column 0 and its
// numbers in the columns after it. A mouse click reports the row under the
// pointer; moving the selection with the keyboard reports nothing.
class GroupList final : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kNameColumnWidth = 66;
    static constexpr int kNumberColumnWidth = 24;

    explicit GroupList(QWidget* parent = nullptr);

    // -1 when no row is selected.
    int SelectedRow() const;
    void AppendRow(const QString& name);
    // A number column at the right, empty header.
    void AddColumn();
    void SetCell(int row, int column, const QString& text);
    QString CellText(int row, int column) const;

signals:
    // The row under the pointer, -1 on empty space.
    void RowClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vellantorium
