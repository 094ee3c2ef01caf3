#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <span>

#include "active_resources.h"
#include "dialog_template.h"
#include "settings_draft.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellantorium {

class GroupList;

// CPropertyDialog, the settings dialog ("Настройки"): it edits a draft of the
// settings model and says whether it ended with "Сохранить"; the session then
// commits the draft, saves and applies, or drops it. The category on the
// left, the custom groups on the right, the category's progression below.
// Made from template 3000 of the active language for each opening; values
// move between the controls and the draft only at the moments the handlers
// below name.
class CPropertyDialog final : public QDialog {
    Q_OBJECT

public:
    // Opens on category 0 with no group shown and the numbers in adding mode.
    CPropertyDialog(SettingsDraft& draft, const ActiveResources& resources, QWidget* parent = nullptr);

    SettingsDraft& draft() const { return draft_; }

    // By template id; every id the dialog uses exists, made hidden when the
    // template lacks it.
    QWidget* Control(int id) const;
    GroupList& groupList() const;

    void ShowCategory(int category);
    void StoreCategory(int category);
    void ShowGroup(int slot);
    void StoreGroup(int slot);
    void ClearGroupControls();
    void EnableGroupSection(bool on);

    // A custom group made of these numbers, in this order: the selected one,
    // or a new one when none is selected.
    void FillGroup(std::span<const int> numbers);
    // The next number clicked fills the group with itself and `each`
    // neighbours on either side of it on the wheel.
    void PickNeighbours(int each);
    // Beside the group buttons: the four sectors and a number's neighbours.
    QPushButton* sectorFillButton() const { return sectorFill_; }

    // "Сохранить" (also Enter): stores the shown values in the draft and
    // closes; the session then commits it, writes the file and applies it.
    void accept() override;
    // "Отмена" (also Escape and the close box): nothing is stored, and the
    // session drops the draft.
    void reject() override;

private:
    void MakeControls(const DialogTemplate& dialog);
    void MakeMissingControls();
    void MakeSectorFill();
    void Connect();
    void Open();

    QCheckBox& Check(int id) const;
    QLineEdit& Edit(int id) const;
    QPushButton& Button(int id) const;
    QComboBox& Categories() const;
    QString GroupName(int slot) const;
    int LargestGroupSize() const;
    bool GroupHolds(int slot, int number) const;

    void OnCategoryChanged(int category);
    void OnEnabledClicked();
    void OnRandomThresholdClicked();
    void OnGroupListClicked(int row);
    void OnAddGroup();
    void OnRemoveGroup();
    void SetAddMode(bool adding);
    void OnNumber(int number);

    SettingsDraft& draft_;
    SettingsModel& model_;  // the draft's
    SettingsDialogState& state_;
    const ActiveResources& resources_;
    std::map<int, QWidget*> controls_;
    QPushButton* sectorFill_ = nullptr;
    int pendingNeighbours_ = 0;  // waiting for the centre number's click
};

}  // namespace vellantorium
