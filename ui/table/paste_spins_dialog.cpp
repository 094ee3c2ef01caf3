/*
 * Asks in which order a list of pasted numbers runs. The dialog previews the count and the ends of
 * the list, so the player can tell which end is the newest, and two radio buttons hold the choice.
 * InPlayOrder then turns the list to oldest first according to that choice.
 */
#include "paste_spins_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "active_resources.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

constexpr std::size_t kShownEachEnd = 5;

QString Numbers(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last) {
    QStringList texts;
    for (auto it = first; it != last; ++it) texts << QString::number(*it);
    return texts.join(QStringLiteral(", "));
}

QLabel* TextLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // the language's texts are data
    return label;
}

}  // namespace

CPasteSpinsDialog::CPasteSpinsDialog(const std::vector<int>& numbers, const ActiveResources& resources, QWidget* parent)
    : QDialog(parent), numbers_(numbers) {
    setWindowTitle(resources.QText(kPasteTitleTextId));
    setProperty(kManualChapterProperty, QStringLiteral("entry"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextLabel(resources.QText(kPasteCountTextId).arg(numbers.size()), this));
    // A list shorter than five is shown whole; without this cap the iterator below would run past
    // its end.
    const std::size_t shown = std::min(kShownEachEnd, numbers.size());
    layout->addWidget(
        TextLabel(resources.QText(kPasteFirstTextId).arg(Numbers(numbers.begin(), numbers.begin() + shown)), this));
    if (numbers.size() > kShownEachEnd) {
        // The second preview repeats no entry of the first: of 7 numbers the first line shows 5
        // and this one the remaining 2, while 12 give 5 and 5.
        const std::size_t last = std::min(kShownEachEnd, numbers.size() - kShownEachEnd);
        layout->addWidget(
            TextLabel(resources.QText(kPasteLastTextId).arg(Numbers(numbers.end() - last, numbers.end())), this));
    }
    newestFirst_ = new QRadioButton(resources.QText(kPasteNewestFirstTextId), this);
    oldestFirst_ = new QRadioButton(resources.QText(kPasteOldestFirstTextId), this);
    newestFirst_->setChecked(true);
    layout->addWidget(newestFirst_);
    layout->addWidget(oldestFirst_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Holds the dialog at its size hint, so the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CPasteSpinsDialog::NewestFirst() const {
    return newestFirst_->isChecked();
}

// Radio buttons with one parent exclude each other, so checking one clears the other.
void CPasteSpinsDialog::SetNewestFirst(bool newestFirst) {
    (newestFirst ? newestFirst_ : oldestFirst_)->setChecked(true);
}

std::vector<int> CPasteSpinsDialog::InPlayOrder() const {
    std::vector<int> order = numbers_;
    // Works on a copy: 4, 17, 32 with newest first becomes 32, 17, 4, and a second call gives the
    // same.
    if (NewestFirst()) std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace vellantorium
