#pragma once

#include <QDialog>
#include <vector>

class QRadioButton;

namespace vellantorium {

class ActiveResources;

// "Вставить спины": how many numbers the clipboard gave, its first and last
// few, and the order the list is in. Casino histories show the newest first,
// so that is the choice it opens with.
class CPasteSpinsDialog final : public QDialog {
    Q_OBJECT

public:
    CPasteSpinsDialog(const std::vector<int>& numbers, const ActiveResources& resources, QWidget* parent);

    bool NewestFirst() const;
    void SetNewestFirst(bool newestFirst);
    // The numbers in the order they came, oldest first, for the choice made.
    std::vector<int> InPlayOrder() const;

private:
    const std::vector<int>& numbers_;
    QRadioButton* newestFirst_;
    QRadioButton* oldestFirst_;
};

}  // namespace vellantorium
