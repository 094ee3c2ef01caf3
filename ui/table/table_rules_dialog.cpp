/*
 * Shows the table rules as one check box over OK and Cancel; it changes no shared state, so the
 * caller reads Rules() after acceptance and saves and applies them itself.
 */
#include "table_rules_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "active_resources.h"
#include "ui_ids.h"

namespace vellantorium {

CTableRulesDialog::CTableRulesDialog(const TableRules& rules, const ActiveResources& resources, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(resources.QText(kTableRulesTitleTextId));
    setProperty(kManualChapterProperty, QStringLiteral("rules"));
    auto* layout = new QVBoxLayout(this);
    laPartage_ = new QCheckBox(resources.QText(kLaPartageTextId), this);
    laPartage_->setChecked(rules.laPartage);
    layout->addWidget(laPartage_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Starts from a default TableRules, so a field without a control here would come back with its
// default, not the value passed in.
TableRules CTableRulesDialog::Rules() const {
    TableRules rules;
    rules.laPartage = laPartage_->isChecked();
    return rules;
}

}  // namespace vellantorium
