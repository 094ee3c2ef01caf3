#pragma once

#include <QDialog>

#include "table_rules.h"

class QCheckBox;

namespace vellantorium {

class ActiveResources;

// CTableRulesDialog ("Правила стола"): the rules of the table that the
// settings file has no room for; for now la partage.
class CTableRulesDialog final : public QDialog {
    Q_OBJECT

public:
    CTableRulesDialog(const TableRules& rules, const ActiveResources& resources, QWidget* parent);

    TableRules Rules() const;
    QCheckBox* LaPartage() const { return laPartage_; }

private:
    QCheckBox* laPartage_ = nullptr;
};

}  // namespace vellantorium
