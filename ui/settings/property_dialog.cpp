/*
 * Builds the settings dialog from a template, fills it from the model and writes the typed values
 * back. One set of controls serves all the categories and another serves all the groups, so the
 * typed values of the old item are stored before the next is shown; state_ remembers whose values
 * are on screen. Group membership is different: the number buttons and the sector menu change the
 * group table at once and mirror each change in the list. Both must stay in step, because the
 * widths of the list are worked out from the table.
 */
#include "property_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "capitals_validator.h"
#include "category_controls.h"
#include "configuration.h"
#include "dialog_pixels.h"
#include "group_list.h"
#include "progression_text.h"
#include "safe_format.h"
#include "settings_int.h"
#include "table_fonts.h"
#include "ui_ids.h"
#include "wheel_layout.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

// Below this index the field for the maximum of bets stays off, so categories 0, 1 and 2 never get
// it from the enabled check box.
constexpr int kFirstCategoryWithMax = 3;

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

QString Number(int value) {
    return QString::number(value);
}

}  // namespace

CPropertyDialog::CPropertyDialog(SettingsDraft& draft, const ActiveResources& resources, QWidget* parent)
    : QDialog(parent), draft_(draft), model_(draft.model), state_(draft.dialog), resources_(resources) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    // A damaged template of a pack is replaced by the built-in one (its
    // fallback); controls still missing are made hidden so none is ever null.
    const std::optional<DialogTemplate> dialog = resources.Active().Template(kSettingsTemplateId);
    if (dialog) MakeControls(*dialog);
    // Must come before anything that uses the accessors, which dereference what they find by id.
    MakeMissingControls();
    MakeSectorFill();
    // The controls are filled before the signals are connected, so a change of category index made
    // here cannot run OnCategoryChanged and store half-filled controls into the model.
    Open();
    Connect();

    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    // rect().center() is the middle of the dialog measured from its own corner, so subtracting it
    // puts the two middles on top of each other.
    if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
}

void CPropertyDialog::MakeControls(const DialogTemplate& dialog) {
    setWindowTitle(FromUtf8(dialog.caption));
    setProperty(kManualChapterProperty, QStringLiteral("settings"));
    setFixedSize(DialogPixels(dialog));
    for (const DialogControl& control : dialog.controls) {
        const QString text = FromUtf8(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::GroupBox:
                widget = new QGroupBox(text, this);
                break;
            case ControlKind::Label:
                widget = new QLabel(text, this);
                static_cast<QLabel*>(widget)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // The template's texts are data, never rich text.
                static_cast<QLabel*>(widget)->setTextFormat(Qt::PlainText);
                break;
            case ControlKind::CheckBox:
                widget = new QCheckBox(text, this);
                break;
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(text, this);
                // The edit is the validator's parent and deletes it.
                if (control.Has("uppercase")) edit->setValidator(new CapitalsValidator(edit));
                widget = edit;
                break;
            }
            case ControlKind::Button: {
                auto* button = new QPushButton(text, this);
                button->setFlat(control.Has("flat"));
                button->setDefault(control.Has("default"));
                button->setAutoDefault(control.Has("default"));
                widget = button;
                break;
            }
            case ControlKind::ComboBox: {
                auto* combo = new QComboBox(this);
                // The entries are the text's lines.
                for (const QString& entry : text.split(QLatin1Char('\n'))) combo->addItem(entry);
                widget = combo;
                break;
            }
            case ControlKind::ListView:
                widget = new GroupList(this);
                break;
            default:
                // This continues the loop over the controls, not the switch: a kind with no widget
                // here is passed over, and if its id is needed MakeMissingControls supplies a
                // hidden one.
                continue;
        }
        QRect place = ControlPixels(control);
        // A drop-down list's height in the template includes its open list.
        if (control.kind == ControlKind::ComboBox)
            place.setHeight(std::min(place.height(), widget->sizeHint().height()));
        widget->setGeometry(place);
        // Edits can be reached with Tab even when the template does not say so; other controls
        // without a tab stop take the focus only from a click.
        widget->setFocusPolicy(control.Has("tabstop") || control.kind == ControlKind::Edit ? Qt::StrongFocus
                                                                                           : Qt::ClickFocus);
        // A group box is a sibling of the controls it frames, not their parent, so it goes to the
        // bottom of the stack to keep from covering them.
        if (control.kind == ControlKind::GroupBox) widget->lower();
        // Controls with id -1 are shown but cannot be looked up. When an id occurs twice, the
        // first control keeps it and the later one is display only.
        if (control.id != -1 && !controls_.contains(control.id)) controls_[control.id] = widget;
    }
}

void CPropertyDialog::MakeMissingControls() {
    // The null pointer argument only carries the widget type. An id counts as present when its
    // widget has that type; a widget of another type loses its place in the map to a new hidden
    // one, so the casts in the accessors cannot give null for the ids listed below.
    const auto need = [this]<typename Widget>(int id, Widget*) {
        const auto found = controls_.find(id);
        if (found != controls_.end() && qobject_cast<Widget*>(found->second) != nullptr) return;
        auto* widget = new Widget(this);
        widget->hide();
        controls_[id] = widget;
    };
    need(kCategoryList, static_cast<QComboBox*>(nullptr));
    // The loops take each id between their bounds, so the numbering must keep the check boxes
    // together and the edits together. Another kind of control numbered in between would be
    // replaced by a hidden one.
    for (int id = kEnabledCheck; id <= kUseGroupThresholdCheck; ++id) need(id, static_cast<QCheckBox*>(nullptr));
    for (int id = kThreshold1Edit; id <= kGroupProgressionEdit; ++id) need(id, static_cast<QLineEdit*>(nullptr));
    need(kGroupListControl, static_cast<GroupList*>(nullptr));
    need(kGroupProgressionLabel, static_cast<QLabel*>(nullptr));
    need(kModeLabel, static_cast<QLabel*>(nullptr));
    for (int id : {int(kSaveButton), int(kCancelButton), int(kAddGroupButton), int(kRemoveGroupButton),
                   int(kAddModeButton), int(kRemoveModeButton)}) {
        need(id, static_cast<QPushButton*>(nullptr));
    }
    for (int n = 0; n < kNumberCount; ++n) need(NumberButtonId(n), static_cast<QPushButton*>(nullptr));
    // The category entries are the dialog's data: without them nothing could be chosen.
    while (Categories().count() < kCategoryCount) Categories().addItem(QString());
}

// Not in the template: a button in the free space between the group buttons
// and the mode buttons, with a menu of what it fills a group with.
void CPropertyDialog::MakeSectorFill() {
    // Edges in dialog units, not a width and a height: 234 to 277 is 43 units wide and 99 to 113
    // is 14 high. They are converted to pixels as the template's controls are.
    constexpr DialogRect kPlace{234, 99, 277, 113};
    const DialogRect pixels = MapDialogRect(kPlace);
    sectorFill_ = new QPushButton(FromUtf8(resources_.Text(kSectorFillButtonTextId)), this);
    sectorFill_->setGeometry(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
    sectorFill_->setFocusPolicy(Qt::StrongFocus);
    // Without this, a push button in a dialog can act as the default button on Enter while it has
    // the focus.
    sectorFill_->setAutoDefault(false);
    auto* menu = new QMenu(sectorFill_);
    // The text ids from kVoisinsTextId on must follow the order of WheelSector, as the name is
    // found by adding the sector's index.
    for (int s = 0; s < kWheelSectors; ++s) {
        const std::span<const std::uint8_t> numbers = SectorNumbers(static_cast<WheelSector>(s));
        const QString name =
            FromUtf8(resources_.Text(kVoisinsTextId + s)) + QStringLiteral(" (%1)").arg(numbers.size());
        // The lambda copies the span, not the numbers, so the table behind it must outlive the
        // menu.
        connect(menu->addAction(name), &QAction::triggered, this, [this, numbers] {
            const std::vector<int> list(numbers.begin(), numbers.end());
            FillGroup(list);
        });
    }
    menu->addSeparator();
    for (int each = 1; each <= 4; ++each) {
        // The menu texts are numbered from 0 and the neighbours from 1, so the entry for 2
        // neighbours takes the id after kNeighboursMenuTextId.
        connect(menu->addAction(FromUtf8(resources_.Text(kNeighboursMenuTextId + each - 1))), &QAction::triggered, this,
                [this, each] { PickNeighbours(each); });
    }
    // The point (0, height) is the button's lower left corner, so the menu opens right below it.
    connect(sectorFill_, &QPushButton::clicked, this,
            [this, menu] { menu->popup(sectorFill_->mapToGlobal(QPoint(0, sectorFill_->height()))); });
}

// The check boxes are connected by clicked, which setChecked does not emit, so showing a category
// or group does not run these handlers. That is why the Show methods also set the enabled state of
// the dependent edits. The category list uses currentIndexChanged, which does fire when code
// changes the index.
void CPropertyDialog::Connect() {
    connect(&Categories(), &QComboBox::currentIndexChanged, this, &CPropertyDialog::OnCategoryChanged);
    connect(&Check(kEnabledCheck), &QCheckBox::clicked, this, &CPropertyDialog::OnEnabledClicked);
    connect(&Check(kRandomThresholdCheck), &QCheckBox::clicked, this, &CPropertyDialog::OnRandomThresholdClicked);
    connect(&Check(kUseGroupProgressionCheck), &QCheckBox::clicked, this,
            [this](bool on) { Edit(kGroupProgressionEdit).setEnabled(on); });
    connect(&Check(kUseGroupThresholdCheck), &QCheckBox::clicked, this,
            [this](bool on) { Edit(kGroupThresholdEdit).setEnabled(on); });
    connect(&groupList(), &GroupList::RowClicked, this, &CPropertyDialog::OnGroupListClicked);
    connect(&Button(kAddGroupButton), &QPushButton::clicked, this, &CPropertyDialog::OnAddGroup);
    connect(&Button(kRemoveGroupButton), &QPushButton::clicked, this, &CPropertyDialog::OnRemoveGroup);
    connect(&Button(kAddModeButton), &QPushButton::clicked, this, [this] { SetAddMode(true); });
    connect(&Button(kRemoveModeButton), &QPushButton::clicked, this, [this] { SetAddMode(false); });
    for (int n = 0; n < kNumberCount; ++n) {
        connect(&Button(NumberButtonId(n)), &QPushButton::clicked, this, [this, n] { OnNumber(n); });
    }
    connect(&Button(kSaveButton), &QPushButton::clicked, this, &CPropertyDialog::accept);
    connect(&Button(kCancelButton), &QPushButton::clicked, this, &CPropertyDialog::reject);
}

void CPropertyDialog::Open() {
    state_.currentCategory = 0;
    state_.currentGroup = -1;
    Categories().setCurrentIndex(0);
    ShowCategory(0);
    SetAddMode(true);
    GroupList& list = groupList();
    // The stored count is clamped because each row becomes a slot index into the groups and the
    // table.
    const int groups = std::clamp(model_.categories[kCustomGroupCategory].itemCount, 0, kMaxGroups);
    for (int g = 0; g < groups; ++g) {
        list.AppendRow(GroupName(g));
        int column = 1;
        // The table keeps a list of groups for each number, not the order in which numbers were
        // added, so an opened row reads in ascending order. A group of 5, 12 and 30 fills columns
        // 1 to 3, and columns are added only when a row needs them.
        for (int n = 0; n < kNumberCount; ++n) {
            if (!GroupHolds(g, n)) continue;
            if (column >= list.columnCount()) list.AddColumn();
            list.SetCell(g, column, Number(n));
            ++column;
        }
    }
    // The dialog opens on category 0, and the group section is worked only in the custom group
    // category.
    EnableGroupSection(false);
    ClearGroupControls();
}

QWidget* CPropertyDialog::Control(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : nullptr;
}

// This and the four accessors after it dereference the cast unchecked. They may be used only for
// ids that MakeMissingControls covers, and only after it has run.
QCheckBox& CPropertyDialog::Check(int id) const {
    return *qobject_cast<QCheckBox*>(Control(id));
}
QLineEdit& CPropertyDialog::Edit(int id) const {
    return *qobject_cast<QLineEdit*>(Control(id));
}
QPushButton& CPropertyDialog::Button(int id) const {
    return *qobject_cast<QPushButton*>(Control(id));
}
QComboBox& CPropertyDialog::Categories() const {
    return *qobject_cast<QComboBox*>(Control(kCategoryList));
}
GroupList& CPropertyDialog::groupList() const {
    return *qobject_cast<GroupList*>(Control(kGroupListControl));
}

// Slots count from 0 and names from 1, so slot 0 is formatted with the number 1.
QString CPropertyDialog::GroupName(int slot) const {
    return FromUtf8(SafeFormat(resources_.Text(kGroupNameTextId), {slot + 1}));
}

// Gives the count of number columns the list needs. It goes through the rows shown, so the table
// and the row count must both be up to date when it is called.
int CPropertyDialog::LargestGroupSize() const {
    int largest = 0;
    for (int row = 0; row < groupList().rowCount(); ++row)
        largest = std::max(largest, GroupSize(model_.groupTable, row));
    return largest;
}

// A number's row starts with how many groups hold it, followed by their slots: 2, 0, 4 means that
// groups 0 and 4 hold it. The clamp keeps a bad count from stretching the search past kMaxGroups
// entries.
bool CPropertyDialog::GroupHolds(int slot, int number) const {
    const auto row = model_.groupTable.Row(number);
    const int count = std::clamp<int>(row[0], 0, kMaxGroups);
    return std::find(row.begin() + 1, row.begin() + 1 + count, slot) != row.begin() + 1 + count;
}

void CPropertyDialog::ShowCategory(int category) {
    // The qualified name calls the free function, which works out the values and enabled states;
    // without the qualifier the method would find itself.
    const CategoryControls shown = vellantorium::ShowCategory(model_, category);
    // This box stays usable even in a switched-off category, as it is the way to switch the
    // category on again.
    Check(kEnabledCheck).setEnabled(true);
    Check(kEnabledCheck).setChecked(shown.enabled);
    const std::pair<int, bool> switches[] = {{kRandomThresholdCheck, shown.randomThreshold},
                                             {kTakeOffAllCheck, shown.takeOffAll},
                                             {kResetOnZeroCheck, shown.resetOnZero},
                                             {kSoundSignalCheck, shown.soundSignal}};
    for (const auto& [id, on] : switches) {
        Check(id).setChecked(on);
        Check(id).setEnabled(shown.switchesEnabled);
    }
    Edit(kThreshold1Edit).setText(FromUtf8(shown.threshold1));
    Edit(kThreshold1Edit).setEnabled(shown.switchesEnabled);
    Edit(kThreshold2Edit).setText(FromUtf8(shown.threshold2));
    Edit(kThreshold2Edit).setEnabled(shown.threshold2Enabled);
    Edit(kMaxBetsEdit).setText(FromUtf8(shown.maxBets));
    Edit(kMaxBetsEdit).setEnabled(shown.maxBetsEnabled);
    Edit(kProgressionEdit).setText(FromUtf8(shown.progressionText));
}

// Reads the controls whether they are enabled or not, so values greyed out by a switch are handed
// over too. The text goes on as typed, and the free function turns it into settings.
void CPropertyDialog::StoreCategory(int category) {
    CategoryControls typed;
    typed.enabled = Check(kEnabledCheck).isChecked();
    typed.randomThreshold = Check(kRandomThresholdCheck).isChecked();
    typed.takeOffAll = Check(kTakeOffAllCheck).isChecked();
    typed.resetOnZero = Check(kResetOnZeroCheck).isChecked();
    typed.soundSignal = Check(kSoundSignalCheck).isChecked();
    typed.threshold1 = ToUtf8(Edit(kThreshold1Edit).text());
    typed.threshold2 = ToUtf8(Edit(kThreshold2Edit).text());
    typed.maxBets = ToUtf8(Edit(kMaxBetsEdit).text());
    typed.progressionText = ToUtf8(Edit(kProgressionEdit).text());
    vellantorium::StoreCategory(model_, category, typed);
}

// Expects a valid slot. The group's threshold and progression are shown even when their switches
// are off; the switches only decide whether the edits can be changed.
void CPropertyDialog::ShowGroup(int slot) {
    const GroupSettings& group = model_.groups[slot];
    Control(kGroupProgressionLabel)->setEnabled(true);
    Check(kUseGroupProgressionCheck).setEnabled(true);
    Check(kUseGroupThresholdCheck).setEnabled(true);
    Check(kUseGroupThresholdCheck).setChecked(group.useGroupThreshold != 0);
    Check(kUseGroupProgressionCheck).setChecked(group.useGroupProgression != 0);
    Edit(kGroupProgressionEdit).setText(FromUtf8(FormatProgression(group.item.progression)));
    Edit(kGroupThresholdEdit).setText(Number(group.item.threshold1));
    Edit(kGroupProgressionEdit).setEnabled(group.useGroupProgression != 0);
    Edit(kGroupThresholdEdit).setEnabled(group.useGroupThreshold != 0);
}

// Also stores the text of disabled edits, so switching off a group's own threshold or progression
// does not lose its value.
void CPropertyDialog::StoreGroup(int slot) {
    GroupSettings& group = model_.groups[slot];
    group.useGroupThreshold = Check(kUseGroupThresholdCheck).isChecked() ? 1 : 0;
    group.useGroupProgression = Check(kUseGroupProgressionCheck).isChecked() ? 1 : 0;
    // The group threshold is taken as typed, without bounds.
    group.item.threshold1 = ReadSettingsInteger(ToUtf8(Edit(kGroupThresholdEdit).text()));
    group.item.progression = ParseProgression(ToUtf8(Edit(kGroupProgressionEdit).text()));
}

// Puts placeholder values in the group controls. state_.currentGroup must be -1 by the time
// control returns to the user, or a later StoreGroup would write these placeholders into a real
// group.
void CPropertyDialog::ClearGroupControls() {
    Control(kGroupProgressionLabel)->setEnabled(false);
    Check(kUseGroupProgressionCheck).setChecked(false);
    Edit(kGroupProgressionEdit).setText(QStringLiteral("1,Q"));
    Check(kUseGroupThresholdCheck).setChecked(false);
    Edit(kGroupThresholdEdit).setText(QStringLiteral("1"));
    for (int id : {int(kUseGroupProgressionCheck), int(kGroupProgressionEdit), int(kUseGroupThresholdCheck),
                   int(kGroupThresholdEdit)}) {
        Control(id)->setEnabled(false);
    }
}

// The edits and check boxes for a group's own threshold and progression are left out on purpose:
// ShowGroup enables them once a group is picked and ClearGroupControls disables them.
void CPropertyDialog::EnableGroupSection(bool on) {
    for (int id : {int(kGroupListControl), int(kAddGroupButton), int(kRemoveGroupButton), int(kAddModeButton),
                   int(kRemoveModeButton), int(kModeLabel)}) {
        Control(id)->setEnabled(on);
    }
    for (int n = 0; n < kNumberCount; ++n) Control(NumberButtonId(n))->setEnabled(on);
    sectorFill_->setEnabled(on);
}

// Replaces what the selected group holds. With no group selected it adds one and picks it first,
// and does nothing if there is no room for another.
void CPropertyDialog::FillGroup(std::span<const int> numbers) {
    GroupList& list = groupList();
    int slot = list.SelectedRow();
    if (slot < 0) {
        const int rows = list.rowCount();
        OnAddGroup();
        if (list.rowCount() == rows) return;  // every group slot is taken
        slot = rows;
        list.selectRow(slot);
        // selectRow does not emit RowClicked, so the handler is called directly to load the new
        // group's controls and make it the current one.
        OnGroupListClicked(slot);
    }
    for (int n = 0; n < kNumberCount; ++n) RemoveNumberFromGroup(model_.groupTable, n, slot);
    std::vector<int> added;
    for (const int n : numbers) {
        // Only numbers that the table took are listed, so the row shows just what the table holds.
        if (AddNumberToGroup(model_.groupTable, n, slot)) added.push_back(n);
    }
    const int size = static_cast<int>(added.size());
    while (list.columnCount() - 1 < size) list.AddColumn();
    // Column 0 is the name. With 5 numbers added, columns 1 to 5 are written and the rest are
    // blanked, which clears what a longer earlier content left there.
    for (int column = 1; column < list.columnCount(); ++column) {
        list.SetCell(slot, column, column <= size ? Number(added[static_cast<std::size_t>(column - 1)]) : QString());
    }
    const int needed = LargestGroupSize();
    // Goes from the right so that the remaining indexes stay valid. With 13 columns and 8 needed,
    // columns 12 down to 9 go, leaving the name and 8 numbers.
    for (int column = list.columnCount() - 1; column > needed; --column) list.removeColumn(column);
}

// Only notes the choice and asks for a centre. The next number button finishes it in OnNumber,
// while a click on either mode button drops it through SetAddMode.
void CPropertyDialog::PickNeighbours(int each) {
    pendingNeighbours_ = each;
    if (auto* label = qobject_cast<QLabel*>(Control(kModeLabel))) {
        label->setText(FromUtf8(resources_.Text(kPickCentreTextId)));
    }
}

void CPropertyDialog::OnCategoryChanged(int category) {
    // The combo box reports -1 when nothing is current, and a template may list more entries than
    // there are categories.
    if (category < 0 || category >= kCategoryCount) return;
    if (state_.currentCategory == kCustomGroupCategory) {
        model_.categories[kCustomGroupCategory].itemCount = groupList().rowCount();
    }
    // The order matters: the controls still hold the old category, so they are stored under its
    // index before ShowCategory overwrites them and before currentCategory moves on.
    StoreCategory(state_.currentCategory);
    ShowCategory(category);
    state_.currentCategory = category;
    ClearGroupControls();
    state_.currentGroup = -1;
    EnableGroupSection(category == kCustomGroupCategory);
}

void CPropertyDialog::OnEnabledClicked() {
    const bool on = Check(kEnabledCheck).isChecked();
    for (int id : {int(kRandomThresholdCheck), int(kTakeOffAllCheck), int(kResetOnZeroCheck), int(kSoundSignalCheck),
                   int(kThreshold1Edit), int(kMaxBetsEdit)}) {
        Control(id)->setEnabled(on);
    }
    // The second threshold needs both switches, so the category being on is not enough.
    Edit(kThreshold2Edit).setEnabled(on && Check(kRandomThresholdCheck).isChecked());
    // Takes back what the loop above did for the categories without a maximum.
    if (state_.currentCategory < kFirstCategoryWithMax) Edit(kMaxBetsEdit).setEnabled(false);
}

void CPropertyDialog::OnRandomThresholdClicked() {
    Edit(kThreshold2Edit).setEnabled(Check(kRandomThresholdCheck).isChecked());
}

void CPropertyDialog::OnGroupListClicked(int row) {
    // A second click on the group already shown must not reload it, because the model does not yet
    // have what was typed since and ShowGroup would overwrite it.
    if (row == state_.currentGroup) return;
    if (state_.currentGroup >= 0) StoreGroup(state_.currentGroup);
    if (row >= 0) ShowGroup(row);
    state_.currentGroup = row;
}

void CPropertyDialog::OnAddGroup() {
    GroupList& list = groupList();
    const int rows = list.rowCount();
    if (rows >= kMaxGroups) return;
    // The new group takes the slot equal to the old row count: with 3 rows, slot 3. Its settings
    // are reset first so that nothing left in that slot shows up in the new group.
    ResetGroupSettings(model_, rows);
    list.AppendRow(GroupName(rows));
    // Appending does not select the new row. A group already picked keeps its controls untouched;
    // otherwise they go back to the placeholders.
    if (list.SelectedRow() < 0) {
        state_.currentGroup = -1;
        ClearGroupControls();
    }
}

void CPropertyDialog::OnRemoveGroup() {
    GroupList& list = groupList();
    const int removed = list.SelectedRow();
    if (removed < 0) return;
    // What the group controls show is kept for their group before the slots move.
    if (state_.currentGroup >= 0 && state_.currentGroup != removed) StoreGroup(state_.currentGroup);
    // Taken before the row goes, as the list still has its old width here.
    const int last = list.columnCount() - 1;
    RemoveGroupFromTable(model_.groupTable, removed);
    list.removeRow(removed);
    // The view moves the selection to a neighbour; no group is picked now.
    list.clearSelection();
    list.selectionModel()->clearCurrentIndex();
    // Measured only after both the table and the rows have lost the group, since the result
    // depends on both. If the last column was 6 and 4 are needed, columns 6 and 5 are removed.
    const int needed = LargestGroupSize();
    for (int column = last; column > needed; --column) list.removeColumn(column);
    // Rows below the removed one move up a slot and are named anew: after removing row 1, the
    // group that was number 3 becomes number 2.
    for (int row = 0; row < list.rowCount(); ++row) list.SetCell(row, 0, GroupName(row));
    RemoveGroupSlot(model_, removed);
    state_.currentGroup = -1;
    ClearGroupControls();
}

// Sets what the number buttons do from now on. It also ends a pending choice of neighbours, whose
// prompt uses the same label.
void CPropertyDialog::SetAddMode(bool adding) {
    if (auto* label = qobject_cast<QLabel*>(Control(kModeLabel))) {
        label->setText(FromUtf8(resources_.Text(adding ? kAddingModeTextId : kRemovingModeTextId)));
    }
    state_.addMode = adding ? 1 : 0;
    pendingNeighbours_ = 0;
}

void CPropertyDialog::OnNumber(int number) {
    if (pendingNeighbours_ > 0) {
        // Worked out before SetAddMode, which sets pendingNeighbours_ to 0. That call passes the
        // mode already in force, just to restore the label.
        const std::vector<int> numbers = NeighbourNumbers(number, pendingNeighbours_);
        SetAddMode(state_.addMode != 0);
        FillGroup(numbers);
        return;
    }
    GroupList& list = groupList();
    const int slot = list.SelectedRow();
    if (slot < 0) return;
    const int last = list.columnCount() - 1;
    if (state_.addMode != 0) {
        if (!AddNumberToGroup(model_.groupTable, number, slot)) return;
        // The size already counts the new number, so it is also its column. A fourth number gives
        // 4; if the list had 3 number columns, one is added first.
        const int size = GroupSize(model_.groupTable, slot);
        if (size > last) list.AddColumn();
        list.SetCell(slot, size, Number(number));  // the row keeps the order of adding
        return;
    }
    if (last <= 0 || !GroupHolds(slot, number)) return;
    // Taken before the removal, because the cells still show the old content and the shift below
    // has to reach the last of them.
    const int size = GroupSize(model_.groupTable, slot);
    // The row follows the order of adding, which the table does not know, so the cell is found by
    // its text. If no cell matches, cell ends at size + 1 and no cells are moved.
    int cell = 1;
    while (cell <= size && ReadSettingsInteger(ToUtf8(list.CellText(slot, cell))) != number) ++cell;
    RemoveNumberFromGroup(model_.groupTable, number, slot);
    const int needed = LargestGroupSize();
    if (cell <= size) {
        // Closes the gap: removing 12 from 5, 12, 30 finds cell 2, moves 30 into it and blanks
        // cell 3.
        for (int c = cell; c < size; ++c) list.SetCell(slot, c, list.CellText(slot, c + 1));
        list.SetCell(slot, size, QString());
    }
    // Taking out one number shortens the longest group by one at most, so there is never more than
    // one column to drop.
    if (needed < last) list.removeColumn(last);
}

void CPropertyDialog::accept() {
    if (state_.currentCategory == kCustomGroupCategory) {
        model_.categories[kCustomGroupCategory].itemCount = groupList().rowCount();
    }
    // Stores the category and group still on screen, which no switch has stored yet. This must
    // come before the base call, which ends the dialog.
    StoreCategory(state_.currentCategory);
    if (state_.currentGroup >= 0) StoreGroup(state_.currentGroup);
    QDialog::accept();
}

// Leaves the controls on screen unstored. What category switches and the group buttons already
// wrote to model_ is not undone here.
void CPropertyDialog::reject() {
    QDialog::reject();
}

}  // namespace vellantorium
