#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "command.h"
#include "config_file_port.h"
#include "field_port.h"
#include "question_port.h"
#include "settings_draft.h"
#include "settings_model.h"
#include "stop_rules.h"
#include "tracker.h"

namespace vellantorium {

// What changed in a table session, told to its listener where it happens.
enum class TableChange {
    Spin,      // a number entered
    Stop,      // the spin just entered reached a limit: the bets are held
    Undo,      // "Откат"
    Reset,     // "Сброс"
    Settings,  // loaded at the start, or the settings command ended
    Monitor,   // monitor mode switched
    Other,     // a flag, a version, resuming after a limit
};

// What the table window does with the tracker, the settings and its fields,
// without any widget: the window and the replay tool drive the same code.
class TableSession {
public:
    TableSession(std::unique_ptr<Tracker> tracker, FieldPort& fields, ConfigFilePort& files, QuestionPort& question);
    // A table without fields, as a simulation plays it: the score and the
    // chip value are kept as the fields would show them and read them back.
    TableSession(std::unique_ptr<Tracker> tracker, ConfigFilePort& files, QuestionPort& question);
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    Tracker& tracker() { return *tracker_; }
    const Tracker& tracker() const { return *tracker_; }
    SettingsModel& model() { return *model_; }
    const SettingsModel& model() const { return *model_; }

    // Whoever follows the session (the windows) hears every change from here;
    // the session never waits for it. Empty: nobody listens.
    using Listener = std::function<void(TableChange)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // The settings when the window is initialised: the tracker's values
    // captured, the configuration loaded, the result applied.
    void LoadSettings();

    // Data exchange. Reading takes the score, then the chip value, then the
    // recent numbers; a field without a leading number stops it there with the
    // message, and the operation that asked for it is abandoned.
    bool ReadFields();
    void WriteFields();

    // A left click on a number: false when the click was dropped. The caller
    // then wakes the signal thread.
    bool ClickNumber(int number);
    // The player's limits, watched on every spin that counts; "Сброс" starts
    // them over. The clock gives milliseconds for the minutes of play.
    StopRules& stops() { return stops_; }
    const StopRules& stops() const { return stops_; }
    void SetMilliseconds(std::function<std::int64_t()> now) { milliseconds_ = std::move(now); }
    // The limit the last click reached, None when it reached none.
    StopRule NewStop() const { return newStop_; }
    // After a limit the table stops betting until the player resumes: the
    // stakes just advised go back unplayed, and the spins only count, by the
    // rules of monitor mode, with the bets hidden. The risk runs hold the
    // same way when a bankroll cannot cover the stakes.
    void HoldBets();
    bool BetsHeld() const { return held_; }
    // A simulated table's next session: nothing held, no limit reached, the
    // limits counted from nothing, the fields showing the tracker.
    void StartOver();
    // "Продолжить после лимита": betting again, the limits counted from the
    // current score and spin; false when nothing was held.
    bool ResumeCommand();
    // "Откат" and "Сброс"; the caller repaints.
    void UndoCommand();
    bool ResetCommand();
    // "Монитор": the flag, then entering or leaving the mode.
    void ToggleMonitor();
    bool EnterMonitorMode();
    void LeaveMonitorMode();

    // Runs a command that the table's logic owns (CommandOwner::Session), as
    // the menu, a key or a script line asks for it; false for any other
    // command and for one that a field without a number dropped.
    bool Run(Command command);

    // The settings command: the reload when one is due, then the dialog on a
    // draft (a copy of the model, opened on category 0 with no group and the
    // numbers in adding mode); on "Сохранить" the draft is committed, the file
    // written and the model applied, or else the draft is dropped and the
    // model falls back to the tracker's values. The editor is the dialog: it
    // changes the draft and says whether it ended with "Сохранить". Says why
    // the file could not be written, if it could not.
    using SettingsEditor = std::function<bool(SettingsDraft&)>;
    SaveResult RunSettings(const SettingsEditor& editor);
    // Its steps before and after the dialog, with whether it ended with "Сохранить".
    void PrepareSettings();
    void FinishSettings(bool saved);
    // Whether the next opening reads the file first: after a start or an
    // opening that did not leave the file and the model alike.
    bool reloadBeforeOpen() const { return reloadBeforeOpen_; }
    void SetReloadBeforeOpen(bool reload) { reloadBeforeOpen_ = reload; }
    // Where the last opening of the dialog stood when it closed.
    SettingsDialogState& settingsDialog() { return settingsDialog_; }
    const SettingsDialogState& settingsDialog() const { return settingsDialog_; }
    // The settings command with the dialog confirmed by "Сохранить" at once,
    // nothing changed: category 0 stored as shown.
    SaveResult SaveSettingsUnchanged();

    // The frame's flag commands.
    void ToggleRepeatLast();
    void ToggleAsyncReset();
    void ToggleShowBets();
    // "Версия 1" and "Версия 2" share one handler over their menu ids.
    void AlwaysMaxBetsCommand(int commandId);

private:
    // A number the session wrote into a field, and what reading the field
    // gives while it still shows it: most operations read back unchanged fields.
    struct WrittenNumber {
        std::uint64_t revision = FieldPort::kUntracked;  // the field's; kUntracked: read the text
        std::uint32_t bits = 0;                          // of the number written
        float readBack = 0.0f;
    };
    bool ReadNumbers();
    void WriteNumbers();
    bool ReadNumber(Field field, const WrittenNumber& written, float& value) const;
    void WriteNumber(Field field, float value, WrittenNumber& written);
    void ShowNumber(Field field, float value, WrittenNumber& written);
    void EndHold();
    void Announce(TableChange change) {
        if (listener_) listener_(change);
    }

    std::unique_ptr<Tracker> tracker_;
    std::unique_ptr<SettingsModel> model_;
    FieldPort* fields_;  // null: no fields
    ConfigFilePort& files_;
    QuestionPort& question_;
    StopRules stops_;
    std::function<std::int64_t()> milliseconds_;
    Listener listener_;
    StopRule newStop_ = StopRule::None;
    bool held_ = false;
    bool monitorBeforeHold_ = false;  // the player's own monitor mode, kept on resuming
    std::int32_t heldAtSpin_ = 0;
    bool reloadBeforeOpen_ = true;
    SettingsDialogState settingsDialog_;
    WrittenNumber scoreWritten_;
    WrittenNumber chipWritten_;
    // The recent numbers' field, and the tracker's text it was written from.
    std::uint64_t recentRevision_ = FieldPort::kUntracked;
    std::uint64_t recentVersion_ = 0;
};

}  // namespace vellantorium
