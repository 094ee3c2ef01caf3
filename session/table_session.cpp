#include "table_session.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "apply_settings.h"
#include "category_controls.h"
#include "configuration.h"
#include "field_text.h"

namespace vellantorium {

TableSession::TableSession(std::unique_ptr<Tracker> tracker, FieldPort& fields, ConfigFilePort& files,
                           QuestionPort& question)
    : tracker_(std::move(tracker)),
      model_(std::make_unique<SettingsModel>()),
      fields_(&fields),
      files_(files),
      question_(question) {}

TableSession::TableSession(std::unique_ptr<Tracker> tracker, ConfigFilePort& files, QuestionPort& question)
    : tracker_(std::move(tracker)),
      model_(std::make_unique<SettingsModel>()),
      fields_(nullptr),
      files_(files),
      question_(question) {}

void TableSession::LoadSettings() {
    CaptureSettings(*tracker_, *model_);
    reloadBeforeOpen_ = !LoadConfiguration(*model_, files_, question_);
    ApplySettings(*tracker_, *model_);
    Announce(TableChange::Settings);
}

namespace {

bool ReadNumberText(const FieldPort& fields, Field field, float& value) {
    const std::optional<float> read = ReadFieldNumber(fields.Text(field));
    if (read) value = *read;
    return read.has_value();
}

}  // namespace

inline bool TableSession::ReadNumber(Field field, const WrittenNumber& written, float& value) const {
    if (fields_ == nullptr) {
        // Without a field, what it would give back: kUntracked when that is no number.
        value = written.readBack;
        return written.revision != FieldPort::kUntracked;
    }
    if (written.revision != FieldPort::kUntracked && fields_->Revision(field) == written.revision) {
        value = written.readBack;
        return true;
    }
    return ReadNumberText(*fields_, field, value);
}

inline void TableSession::WriteNumber(Field field, float value, WrittenNumber& written) {
    const std::uint64_t shown = written.revision;
    if (shown != FieldPort::kUntracked && std::bit_cast<std::uint32_t>(value) == written.bits &&
        (fields_ == nullptr || fields_->Revision(field) == shown)) {
        return;  // the field shows it still
    }
    if (fields_ == nullptr && IsShortWholeNumber(value)) {
        written = {1, std::bit_cast<std::uint32_t>(value), value};  // read back as it is
        return;
    }
    ShowNumber(field, value, written);
}

void TableSession::ShowNumber(Field field, float value, WrittenNumber& written) {
    if (fields_ != nullptr) {
        fields_->SetNumber(field, value);
        written.revision = fields_->Revision(field);
    } else {
        written.revision = 1;  // no field to change it: the number holds until the next write
    }
    if (written.revision == FieldPort::kUntracked) return;
    const std::optional<float> readBack = ReadBackFieldNumber(value);
    if (!readBack) {
        written.revision = FieldPort::kUntracked;
        return;
    }
    written.bits = std::bit_cast<std::uint32_t>(value);
    written.readBack = *readBack;
}

// The score, then the chip value, as their fields read, into the tracker;
// false, with the message, at the first that reads no number.
inline bool TableSession::ReadNumbers() {
    float score = 0.0f;
    if (!ReadNumber(Field::Score, scoreWritten_, score)) {
        if (fields_ != nullptr) fields_->ReportNotANumber(Field::Score);
        return false;
    }
    tracker_->SetScore(score);
    float chip = 0.0f;
    if (!ReadNumber(Field::Chip, chipWritten_, chip)) {
        if (fields_ != nullptr) fields_->ReportNotANumber(Field::Chip);
        return false;
    }
    tracker_->SetChipValue(chip);
    return true;
}

inline void TableSession::WriteNumbers() {
    WriteNumber(Field::Score, tracker_->score, scoreWritten_);
    WriteNumber(Field::Chip, tracker_->chipValue, chipWritten_);
}

bool TableSession::ReadFields() {
    if (!ReadNumbers()) return false;
    if (fields_ == nullptr) return true;  // the recent numbers are the tracker's alone
    const bool recentAsWritten = recentRevision_ != FieldPort::kUntracked &&
                                 fields_->Revision(Field::Recent) == recentRevision_ &&
                                 tracker_->RecentTextVersion() == recentVersion_;
    if (!recentAsWritten && !fields_->Shows(Field::Recent, tracker_->RecentText())) {
        tracker_->SetRecentText(fields_->Text(Field::Recent));
    }
    return true;
}

void TableSession::WriteFields() {
    WriteNumbers();
    if (fields_ == nullptr) return;
    fields_->SetText(Field::Recent, tracker_->RecentText());
    recentRevision_ = fields_->Revision(Field::Recent);
    recentVersion_ = tracker_->RecentTextVersion();
}

bool TableSession::ClickNumber(int number) {
    newStop_ = StopRule::None;
    // A simulated table has only its two numbers: they are read and written here at once.
    if (!(fields_ == nullptr ? ReadNumbers() : ReadFields())) return false;
    const SpinReport& spin = tracker_->EnterNumber(number);
    newStop_ = stops_.AfterSpin(tracker_->score, spin, tracker_->chipValue, milliseconds_ ? milliseconds_() : 0);
    if (newStop_ != StopRule::None) {
        HoldBets();
    } else if (held_) {
        tracker_->SetShowBets(false);  // a spin shows the bets again; held ones stay hidden
    }
    if (fields_ == nullptr) {
        WriteNumbers();
    } else {
        WriteFields();
    }
    Announce(TableChange::Spin);
    if (newStop_ != StopRule::None) Announce(TableChange::Stop);
    return true;
}

void TableSession::HoldBets() {
    if (held_) return;
    held_ = true;
    heldAtSpin_ = tracker_->spinCount;
    monitorBeforeHold_ = tracker_->monitorMode != 0;
    // In monitor mode already nothing is staked: its marks are no stakes to give back.
    if (!monitorBeforeHold_) {
        tracker_->SetMonitorMode(true);
        tracker_->EnterMonitorMode();
    }
    tracker_->SetShowBets(false);
}

void TableSession::EndHold() {
    held_ = false;
    if (!monitorBeforeHold_) {
        tracker_->SetMonitorMode(false);
        tracker_->LeaveMonitorMode();
    }
    tracker_->SetShowBets(true);
}

void TableSession::StartOver() {
    held_ = false;
    monitorBeforeHold_ = false;
    heldAtSpin_ = 0;
    newStop_ = StopRule::None;
    stops_ = StopRules(stops_.Limits());
    WriteFields();
}

bool TableSession::ResumeCommand() {
    if (!held_ || !ReadFields()) return false;
    EndHold();
    stops_.Restart(tracker_->score);
    WriteFields();
    Announce(TableChange::Other);
    return true;
}

void TableSession::UndoCommand() {
    tracker_->Undo();
    // Undoing the spin that reached the limit takes the limit back too: its
    // stakes run again, and the limits count from here.
    if (held_ && tracker_->spinCount < heldAtSpin_) {
        EndHold();
        stops_.Restart(tracker_->score);
    }
    WriteFields();
    Announce(TableChange::Undo);
}

bool TableSession::ResetCommand() {
    if (!ReadFields()) return false;
    tracker_->Reset();
    // A new session bets again.
    if (held_) EndHold();
    stops_.Reset();
    WriteFields();
    Announce(TableChange::Reset);
    return true;
}

void TableSession::ToggleMonitor() {
    // While held the table stays in monitor mode: only resuming ends it.
    if (held_) {
        monitorBeforeHold_ = !monitorBeforeHold_;
        return;
    }
    tracker_->SetMonitorMode(tracker_->monitorMode == 0);
    if (tracker_->monitorMode != 0) {
        EnterMonitorMode();
    } else {
        LeaveMonitorMode();
    }
    Announce(TableChange::Monitor);  // a field without a number leaves the flag on all the same
}

bool TableSession::EnterMonitorMode() {
    if (!ReadFields()) return false;  // the mode stays on without its other steps
    tracker_->EnterMonitorMode();
    WriteFields();
    return true;
}

void TableSession::LeaveMonitorMode() {
    tracker_->LeaveMonitorMode();
}

void TableSession::PrepareSettings() {
    if (!reloadBeforeOpen_) return;
    bool bothFilesFound = false;
    const bool loaded = LoadConfiguration(*model_, files_, question_, &bothFilesFound);
    reloadBeforeOpen_ = !loaded || bothFilesFound;
}

void TableSession::FinishSettings(bool saved) {
    if (!saved) {
        DiscardSettingsChanges(*tracker_, *model_);
    } else if (ReadFields()) {  // else the model stays changed but is not applied
        ApplySettings(*tracker_, *model_);
        tracker_->DisableUndo();
        WriteFields();
    }
    Announce(TableChange::Settings);
}

SaveResult TableSession::RunSettings(const SettingsEditor& editor) {
    PrepareSettings();
    // Every opening shows category 0, no group, and the numbers in adding mode.
    SettingsDraft draft{*model_, SettingsDialogState{}};
    const bool saved = editor(draft);
    settingsDialog_ = draft.dialog;
    SaveResult written;
    if (saved) {
        *model_ = std::move(draft.model);
        written = SaveConfiguration(*model_, files_);
    }
    reloadBeforeOpen_ = !saved;
    FinishSettings(saved);
    return written;
}

SaveResult TableSession::SaveSettingsUnchanged() {
    return RunSettings([](SettingsDraft& draft) {
        StoreCategory(draft.model, 0, ShowCategory(draft.model, 0));
        return true;
    });
}

bool TableSession::Run(Command command) {
    switch (command) {
        case Command::RepeatLast:
            ToggleRepeatLast();
            return true;
        case Command::AsyncReset:
            ToggleAsyncReset();
            return true;
        case Command::ShowBets:
            ToggleShowBets();
            return true;
        case Command::AlwaysMaxBetsOff:
        case Command::AlwaysMaxBetsOn:
            AlwaysMaxBetsCommand(EntryOf(command).firstMenuId);
            return true;
        case Command::Monitor:
            ToggleMonitor();
            return true;
        case Command::Reset:
            return ResetCommand();
        case Command::Undo:
            UndoCommand();
            return true;
        case Command::Resume:
            return ResumeCommand();
        default:
            return false;  // the window's own
    }
}

void TableSession::ToggleRepeatLast() {
    tracker_->SetRepeatLast(tracker_->repeatLast == 0);
    Announce(TableChange::Other);
}

void TableSession::ToggleAsyncReset() {
    tracker_->SetAsyncReset(tracker_->asyncReset == 0);
    Announce(TableChange::Other);
}

void TableSession::ToggleShowBets() {
    tracker_->SetShowBets(tracker_->showBets == 0);
    Announce(TableChange::Other);
}

void TableSession::AlwaysMaxBetsCommand(int commandId) {
    tracker_->SetAlwaysMaxBets(commandId != kAlwaysMaxBetsOffCommand);
    Announce(TableChange::Other);
}

}  // namespace vellantorium
