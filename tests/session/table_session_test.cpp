/*
 * Drives a table session through in-memory fields and files, and checks what its commands leave in
 * the tracker, the fields, the settings model and the listener. A spin or a reset reads the
 * fields, gives up if one is not a number, then changes the tracker and writes the fields again.
 * Undo skips the reading, and the monitor switch changes its mode even when the reading fails.
 * Settings are edited in a model that reaches the tracker only through a save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "answering_question.h"
#include "configuration.h"
#include "memory_config_files.h"
#include "random.h"
#include "table_session.h"
#include "tracker_edit.h"

namespace vellantorium {
namespace {

using testing::AnsweringQuestion;
using testing::MemoryConfigFiles;

// Holds the field texts in a map that tests change directly, as typing would. Complaints keep
// their order and repeats, so a test sees which field was refused and how often.
class MemoryFields final : public FieldPort {
public:
    std::map<Field, std::string> texts{{Field::Recent, ""}, {Field::Score, "0"}, {Field::Chip, "1"}};
    std::vector<Field> complaints;
    std::string Text(Field field) const override { return texts.at(field); }
    void SetText(Field field, std::string_view text) override { texts[field] = std::string(text); }
    void ReportNotANumber(Field field) override { complaints.push_back(field); }
};

// Member order matters: the session is built from the fields, files and question, so these come
// first and outlive it. t refers to the tracker that the session owns, so it comes last. The fixed
// seed makes the random source start alike in each test.
struct SessionFixture : ::testing::Test {
    MemoryFields fields;
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession session{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), fields, files, question};
    Tracker& t = session.tracker();

    void SetUp() override {
        session.LoadSettings();
        session.WriteFields();
    }
};

// Starting without a file is a normal case: the tracker keeps its defaults, and the reload stays
// due so that a file written later can still be picked up.
TEST_F(SessionFixture, StartsWithoutAFileAndLoadsAgainBeforeTheDialog) {
    EXPECT_EQ(session.reloadBeforeOpen(), true);
    EXPECT_EQ(session.model().loadStatus, LoadStatus::NoFile);
    EXPECT_EQ(Edit(t).categories[0].enabled, 1);
    EXPECT_EQ(Edit(t).Items(0)[0].threshold, 2);
    EXPECT_EQ(fields.texts[Field::Chip], "1");
    EXPECT_EQ(fields.texts[Field::Score], "0");
}

// Follows the text both ways. "0,5" is read as 0 and rewritten as "0", while 1234.5678 comes back
// with six significant digits as 1234.57. Spins are appended to the recent list, so 17 and then 0
// give "17,0".
TEST_F(SessionFixture, AClickReadsTheFieldsSpinsAndShowsTheResult) {
    fields.texts[Field::Chip] = "0,5";  // the comma ends the number
    fields.texts[Field::Score] = "1234.5678";
    ASSERT_TRUE(session.ClickNumber(17));
    EXPECT_EQ(Edit(t).chipValue, 0.0f);
    EXPECT_EQ(fields.texts[Field::Chip], "0");
    EXPECT_EQ(fields.texts[Field::Score], "1234.57");
    EXPECT_EQ(fields.texts[Field::Recent], "17");
    EXPECT_EQ(Edit(t).spinCount, 1);
    fields.texts[Field::Chip] = "0.5";
    ASSERT_TRUE(session.ClickNumber(0));
    EXPECT_EQ(Edit(t).chipValue, 0.5f);
    EXPECT_EQ(fields.texts[Field::Recent], "17,0");
}

// The fields are read before anything is changed, so a refused text leaves no spin and nothing to
// undo. Each refused command complains anew, and the typed text stays in the field.
TEST_F(SessionFixture, ABadChipDropsTheOperationBeforeAnythingChanges) {
    fields.texts[Field::Chip] = "abc";
    EXPECT_FALSE(session.ClickNumber(5));
    EXPECT_EQ(Edit(t).spinCount, 0);
    EXPECT_EQ(Edit(t).undoUnavailable, 1);
    EXPECT_FALSE(session.ResetCommand());
    EXPECT_EQ(fields.complaints, (std::vector<Field>{Field::Chip, Field::Chip}));
    EXPECT_EQ(fields.texts[Field::Chip], "abc");

    fields.texts[Field::Chip] = "";
    Edit(t).monitorMode = 0;
    session.ToggleMonitor();  // the mode goes on without its other steps
    EXPECT_EQ(Edit(t).monitorMode, 1);
    EXPECT_EQ(fields.complaints.size(), 3u);
}

// Undo takes the chip value from the tracker, so a text that would stop a spin does not stop it.
// Writing the fields then replaces that text with 1.
TEST_F(SessionFixture, UndoShowsTheTrackersChipAgainWithoutReadingIt) {
    session.ClickNumber(3);
    fields.texts[Field::Chip] = "not read";
    session.UndoCommand();
    EXPECT_TRUE(fields.complaints.empty());
    EXPECT_EQ(fields.texts[Field::Chip], "1");
    EXPECT_EQ(fields.texts[Field::Recent], "");
}

// A reset reads the fields before it clears the spins, so the freshly typed 2.5 survives while the
// score and the recent list start over.
TEST_F(SessionFixture, ResetKeepsAChipValueTypedJustBefore) {
    session.ClickNumber(3);
    fields.texts[Field::Chip] = "2.5";
    ASSERT_TRUE(session.ResetCommand());
    EXPECT_EQ(Edit(t).chipValue, 2.5f);
    EXPECT_EQ(fields.texts[Field::Chip], "2.5");
    EXPECT_EQ(fields.texts[Field::Score], "0");
    EXPECT_EQ(fields.texts[Field::Recent], "");
}

// Black, even and low numbers starve the opposite bets. With threshold 2 and stakes 1, 2, 4, the
// spin of 4 opens each bet with 1 chip, 6 raises it to 2 and 8 to 4.
TEST_F(SessionFixture, MonitorModeRefundsOpenBetsOnce) {
    for (int n : {2, 4, 6, 8}) session.ClickNumber(n);  // red, odd and high at their third stake: 4 chips
    for (int k : {0, 1, 2}) ASSERT_EQ(Tracker::StakeOf(Edit(t).Items(k)[1]), 4.0f);
    // The switch reads this chip value before it refunds: 4 chips at 0.5 return 2 for each of the
    // three bets, so the score rises by 6.
    fields.texts[Field::Chip] = "0.5";
    const float before = Edit(t).score;
    // The two values differ on purpose: entering monitor mode has to put threshold back to
    // threshold1, which turns 9 into 3.
    Edit(t).Items(5)[0].threshold1 = 3;
    Edit(t).Items(5)[0].threshold = 9;
    session.ToggleMonitor();
    EXPECT_EQ(Edit(t).monitorMode, 1);
    EXPECT_EQ(Edit(t).score, before + 3 * 2.0f);
    for (int k : {0, 1, 2}) EXPECT_EQ(Edit(t).Items(k)[1].step, -1);
    EXPECT_EQ(Edit(t).Items(5)[0].threshold, 3);
    session.ToggleMonitor();
    const float after = Edit(t).score;
    session.ToggleMonitor();
    EXPECT_EQ(Edit(t).score, after);
}

// A group stakes on each of its numbers, so the refund grows with its size: 2 chips on 4 numbers
// at chip value 1 give 8.
TEST_F(SessionFixture, MonitorModeRefundsAGroupOncePerNumber) {
    // The table is flat, with kGroupRowWidth entries for each number: first the count of groups
    // that hold it, then their indices. Index 0 needs no write because the vector starts filled
    // with zeros.
    std::vector<std::int32_t> table(kNumberCount * kGroupRowWidth, 0);
    for (int n : {1, 2, 3, 4}) table[n * kGroupRowWidth] = 1;  // row: count 1, group 0
    Edit(t).categories[kCustomGroupCategory].itemCount = 1;
    Edit(t).SetGroupMembership(table);
    BetItem& group = Edit(t).Items(kCustomGroupCategory)[0];
    group.progression.steps[0] = 2;
    group.step = 0;
    session.ToggleMonitor();
    EXPECT_EQ(Edit(t).score, 8.0f);
}

// Three endings are tried in turn. A cancel puts the model back to the tracker's values. A save
// with a bad chip leaves the tracker and its undo alone. A good save applies the model and ends
// the undo of the earlier spin.
TEST_F(SessionFixture, SettingsAreAppliedOnlyAfterSave) {
    session.ClickNumber(1);
    session.PrepareSettings();  // no file: the reload stays due
    EXPECT_EQ(session.reloadBeforeOpen(), true);
    session.model().categories[3].enabled = 1;
    session.FinishSettings(false);
    EXPECT_EQ(Edit(t).categories[3].enabled, 0);
    EXPECT_EQ(session.model().categories[3].enabled, 0);

    session.model().categories[3].enabled = 1;
    fields.texts[Field::Chip] = "x";
    session.FinishSettings(true);
    EXPECT_EQ(Edit(t).categories[3].enabled, 0);
    EXPECT_EQ(Edit(t).undoUnavailable, 0);

    // The model is not edited again: the refused save kept the change, so correcting the field is
    // enough.
    fields.texts[Field::Chip] = "1";
    session.FinishSettings(true);
    EXPECT_EQ(Edit(t).categories[3].enabled, 1);
    EXPECT_EQ(Edit(t).undoUnavailable, 1);
}

// The second session has its own tracker and shares only the files, so the values can reach it
// only through the saved configuration. Loading that file clears the due reload and asks the user
// nothing.
TEST_F(SessionFixture, ASavedConfigurationIsLoadedAtStart) {
    session.model().categories[4].enabled = 1;
    session.model().categories[4].maxBets = 2;
    SaveConfiguration(session.model(), files);
    TableSession next{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), fields, files, question};
    next.LoadSettings();
    EXPECT_EQ(next.reloadBeforeOpen(), false);
    EXPECT_EQ(Edit(next.tracker()).categories[4].enabled, 1);
    EXPECT_EQ(Edit(next.tracker()).categories[4].maxBets, 2);
    EXPECT_EQ(question.asked, 0);
}

// Saves with no dialog in between. Values out of range are brought back, threshold1 from 0 up to 1
// and maxBets from 9 down to 2, and the dialog returns to its first category. Applying the model
// then ends the undo.
TEST_F(SessionFixture, SettingsSavedUnchangedWriteTheFileAndApplyTheModel) {
    session.ClickNumber(1);
    session.model().categories[0].threshold1 = 0;  // as a damaged file could leave it
    session.model().categories[0].maxBets = 9;
    session.settingsDialog().currentCategory = 5;
    session.settingsDialog().addMode = 0;
    session.SaveSettingsUnchanged();
    const SettingsModel& model = session.model();
    EXPECT_EQ(model.categories[0].threshold1, 1);
    EXPECT_EQ(model.categories[0].maxBets, 2);
    EXPECT_EQ(session.settingsDialog().currentCategory, 0);
    EXPECT_EQ(session.settingsDialog().addMode, 1);
    EXPECT_EQ(session.reloadBeforeOpen(), false);
    EXPECT_EQ(Edit(t).Items(0)[0].threshold, 1);
    EXPECT_EQ(Edit(t).categories[0].maxBets, 2);
    EXPECT_EQ(Edit(t).undoUnavailable, 1);
    ASSERT_EQ(files.files.count(std::string(kCurrentConfigurationName)), 1u);
    // A model without custom groups takes this many bytes; group records are written after them.
    EXPECT_EQ(files.files[std::string(kCurrentConfigurationName)].size(), 21362u);

    // The next command finds the file and loads it before the dialog.
    session.model().categories[0].threshold1 = 0;
    session.SetReloadBeforeOpen(true);
    // The bad chip stops only the step that applies the model to the tracker. The file is written
    // all the same, which makes the second replacement.
    fields.texts[Field::Chip] = "?";
    session.SaveSettingsUnchanged();
    EXPECT_EQ(session.model().categories[0].threshold1, 1);
    EXPECT_EQ(fields.complaints, (std::vector<Field>{Field::Chip}));
    EXPECT_EQ(files.replaceCount, 2);  // saved, though not applied
}

// repeatLast and asyncReset start at 0 but showBets at 1, so the first round of toggles turns that
// one off. Maximum bets have no toggle: the command id passed to the shared handler picks the
// value.
TEST_F(SessionFixture, FlagCommandsToggleAndVersionsShareOneHandler) {
    session.ToggleRepeatLast();
    session.ToggleAsyncReset();
    session.ToggleShowBets();
    EXPECT_EQ(Edit(t).repeatLast, 1);
    EXPECT_EQ(Edit(t).asyncReset, 1);
    EXPECT_EQ(Edit(t).showBets, 0);
    session.ToggleRepeatLast();
    session.ToggleAsyncReset();
    session.ToggleShowBets();
    EXPECT_EQ(Edit(t).repeatLast, 0);
    EXPECT_EQ(Edit(t).asyncReset, 0);
    EXPECT_EQ(Edit(t).showBets, 1);

    session.AlwaysMaxBetsCommand(kAlwaysMaxBetsOffCommand);
    EXPECT_EQ(Edit(t).alwaysMaxBets, 0);
    session.AlwaysMaxBetsCommand(kAlwaysMaxBetsOnCommand);
    EXPECT_EQ(Edit(t).alwaysMaxBets, 1);
}

// The one entry that the menu, the keys and the scripts share: each of the
// session's commands does what its own handler does, and the windows'
// commands leave the tracker alone.
TEST_F(SessionFixture, RunDoesEachCommandOfTheSessionAndNoneOfTheWindows) {
    ASSERT_TRUE(session.Run(Command::RepeatLast));
    ASSERT_TRUE(session.Run(Command::AsyncReset));
    ASSERT_TRUE(session.Run(Command::ShowBets));
    EXPECT_EQ(std::make_tuple(t.repeatLast, t.asyncReset, t.showBets), std::make_tuple(1, 1, 0));
    ASSERT_TRUE(session.Run(Command::AlwaysMaxBetsOff));
    EXPECT_EQ(t.alwaysMaxBets, 0);
    ASSERT_TRUE(session.Run(Command::AlwaysMaxBetsOn));
    EXPECT_EQ(t.alwaysMaxBets, 1);
    ASSERT_TRUE(session.Run(Command::Monitor));
    EXPECT_EQ(t.monitorMode, 1);
    ASSERT_TRUE(session.Run(Command::Monitor));
    EXPECT_EQ(t.monitorMode, 0);

    session.ClickNumber(3);
    ASSERT_TRUE(session.Run(Command::Undo));
    EXPECT_EQ(t.spinCount, 0);
    session.ClickNumber(3);
    fields.texts[Field::Score] = "x";
    EXPECT_FALSE(session.Run(Command::Reset));  // dropped by the field, as the menu's
    EXPECT_EQ(fields.complaints, std::vector<Field>{Field::Score});
    EXPECT_EQ(t.spinCount, 1);
    fields.texts[Field::Score] = "0";
    ASSERT_TRUE(session.Run(Command::Reset));
    EXPECT_EQ(t.spinCount, 0);

    // Walks the command table itself, so a new entry with another owner is covered without a
    // change here. Run answers false for it, and the spin count and flags must match the snapshot
    // taken before the call.
    for (const CommandEntry& entry : kCommands) {
        if (entry.owner == CommandOwner::Session) continue;
        const int spins = t.spinCount;
        const auto flags = std::make_tuple(t.repeatLast, t.asyncReset, t.showBets, t.alwaysMaxBets, t.monitorMode);
        EXPECT_FALSE(session.Run(entry.command)) << entry.firstMenuId;
        EXPECT_EQ(t.spinCount, spins);
        EXPECT_EQ(std::make_tuple(t.repeatLast, t.asyncReset, t.showBets, t.alwaysMaxBets, t.monitorMode), flags);
    }
}

// The settings command as the replay runs it goes the window's way: a
// dialog that ends with "Отмена" drops its changes and loads the file again
// next time; "Сохранить" writes the file and applies.
TEST_F(SessionFixture, RunSettingsCommitsOnSaveAndDropsOnCancel) {
    // The callback plays the dialog, and its return value is the button, true for save. The result
    // is true after a cancel too: nothing had to be written, so nothing failed.
    const SaveResult dropped = session.RunSettings([](SettingsDraft& draft) {
        const SettingsDialogState& state = draft.dialog;
        EXPECT_EQ(std::make_tuple(state.currentCategory, state.currentGroup, state.addMode), std::make_tuple(0, -1, 1));
        draft.model.categories[3].enabled = 1;
        return false;
    });
    EXPECT_TRUE(dropped);
    EXPECT_EQ(session.model().categories[3].enabled, 0);
    EXPECT_EQ(Edit(t).categories[3].enabled, 0);
    EXPECT_EQ(session.reloadBeforeOpen(), true);
    EXPECT_EQ(files.replaceCount, 0);

    const SaveResult saved = session.RunSettings([this](SettingsDraft& draft) {
        draft.model.categories[3].enabled = 1;
        // The dialog edits a copy: the session's model changes only on the commit.
        EXPECT_EQ(session.model().categories[3].enabled, 0);
        return true;
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(Edit(t).categories[3].enabled, 1);
    EXPECT_EQ(session.reloadBeforeOpen(), false);
    EXPECT_EQ(files.replaceCount, 1);
    EXPECT_TRUE(files.files.count(std::string(kCurrentConfigurationName)) == 1);
}

// Whoever follows the session hears each change once, where it happens, and
// nothing for a command that a field without a number dropped.
struct AnnouncedCase {
    const char* name;
    std::function<void(TableSession&, MemoryFields&)> before;  // not heard
    std::function<void(TableSession&, MemoryFields&)> act;
    std::vector<TableChange> heard;
};

class AnnouncedTest : public ::testing::TestWithParam<AnnouncedCase> {};

// The listener is set only after the preparation has run, so the preparation leaves no entries.
// Comparing the whole vector checks the order and number of the calls as well as their kinds.
TEST_P(AnnouncedTest, TheSessionTellsItsListenerOfEachChange) {
    MemoryFields fields;
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession session{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), fields, files, question};
    session.LoadSettings();
    session.WriteFields();
    const AnnouncedCase& c = GetParam();
    // Calling an empty std::function would throw, so a case may leave its preparation unset.
    if (c.before) c.before(session, fields);
    std::vector<TableChange> heard;
    session.SetListener([&heard](TableChange change) { heard.push_back(change); });
    c.act(session, fields);
    EXPECT_EQ(heard, c.heard);
}

StopLimits OneSpinLimit() {
    StopLimits limits;
    limits.maxSpins = 1;
    return limits;
}

const auto kNothing = [](TableSession&, MemoryFields&) {};
const auto kOneSpin = [](TableSession& s, MemoryFields&) { s.ClickNumber(3); };
// The limit is reached by this spin, so whatever the case does next happens while the session is
// already held.
const auto kHeldAfterOneSpin = [](TableSession& s, MemoryFields&) {
    s.stops().SetLimits(OneSpinLimit());
    s.ClickNumber(3);
};
// The inner lambda captures the command by value because it runs after the outer call has
// returned.
const auto kRun = [](Command command) { return [command](TableSession& s, MemoryFields&) { s.Run(command); }; };
// The score is spoiled only here, after the preparation, because a spin made there needs readable
// fields.
const auto kBadScore = [](Command command) {
    return [command](TableSession& s, MemoryFields& f) {
        f.texts[Field::Score] = "x";
        s.Run(command);
    };
};

// Neighbouring cases show where the announcements differ. Reaching a limit is told as Spin and
// then Stop, but a spin while held gives Spin alone. A bad field silences a spin or a reset, yet
// not the monitor switch, whose mode changes anyway. Resume is told only when there is a stop to
// lift. A cancelled dialog still announces Settings, since cancelling puts the model back.
INSTANTIATE_TEST_SUITE_P(
    Changes, AnnouncedTest,
    ::testing::Values(
        AnnouncedCase{"spin", kNothing, kOneSpin, {TableChange::Spin}},
        AnnouncedCase{"spin_at_a_limit",
                      [](TableSession& s, MemoryFields&) { s.stops().SetLimits(OneSpinLimit()); },
                      kOneSpin,
                      {TableChange::Spin, TableChange::Stop}},
        AnnouncedCase{"spin_while_held", kHeldAfterOneSpin, kOneSpin, {TableChange::Spin}},
        AnnouncedCase{"dropped_spin",
                      kNothing,
                      [](TableSession& s, MemoryFields& f) {
                          f.texts[Field::Chip] = "x";
                          s.ClickNumber(3);
                      },
                      {}},
        AnnouncedCase{"undo", kOneSpin, kRun(Command::Undo), {TableChange::Undo}},
        AnnouncedCase{"reset", kOneSpin, kRun(Command::Reset), {TableChange::Reset}},
        AnnouncedCase{"dropped_reset", kOneSpin, kBadScore(Command::Reset), {}},
        AnnouncedCase{"monitor", kNothing, kRun(Command::Monitor), {TableChange::Monitor}},
        AnnouncedCase{"monitor_with_a_bad_field", kNothing, kBadScore(Command::Monitor), {TableChange::Monitor}},
        AnnouncedCase{"resume", kHeldAfterOneSpin, kRun(Command::Resume), {TableChange::Other}},
        AnnouncedCase{"resume_with_nothing_held", kNothing, kRun(Command::Resume), {}},
        AnnouncedCase{"flags", kNothing,
                      [](TableSession& s, MemoryFields&) {
                          for (Command command : {Command::RepeatLast, Command::AsyncReset, Command::ShowBets,
                                                  Command::AlwaysMaxBetsOff, Command::AlwaysMaxBetsOn}) {
                              s.Run(command);
                          }
                      },
                      std::vector<TableChange>(5, TableChange::Other)},
        AnnouncedCase{"window_commands",
                      kNothing,
                      [](TableSession& s, MemoryFields&) {
                          for (const CommandEntry& entry : kCommands) {
                              if (entry.owner == CommandOwner::Window) s.Run(entry.command);
                          }
                      },
                      {}},
        AnnouncedCase{"settings_saved",
                      kNothing,
                      [](TableSession& s, MemoryFields&) { s.RunSettings([](SettingsDraft&) { return true; }); },
                      {TableChange::Settings}},
        AnnouncedCase{"settings_cancelled",
                      kNothing,
                      [](TableSession& s, MemoryFields&) { s.RunSettings([](SettingsDraft&) { return false; }); },
                      {TableChange::Settings}},
        AnnouncedCase{"settings_loaded",
                      kNothing,
                      [](TableSession& s, MemoryFields&) { s.LoadSettings(); },
                      {TableChange::Settings}}),
    [](const ::testing::TestParamInfo<AnnouncedCase>& info) { return std::string(info.param.name); });

// A port that can tell the session when a field changed, as the replay
// tool's can: the session then keeps what its own numbers read back as
// instead of reading them, and must end with the same state as reading them.
class RevisedFields final : public FieldPort {
public:
    explicit RevisedFields(bool tracking) : tracking_(tracking) {}

    std::map<Field, std::string> texts{{Field::Recent, ""}, {Field::Score, "0"}, {Field::Chip, "1"}};
    std::vector<Field> complaints;
    mutable int numberReads = 0;

    std::string Text(Field field) const override {
        if (field != Field::Recent) ++numberReads;
        return texts.at(field);
    }
    // The session's own writes go through Type as well, so with tracking on they are reported just
    // as typing is.
    void SetText(Field field, std::string_view text) override { Type(field, std::string(text)); }
    void ReportNotANumber(Field field) override { complaints.push_back(field); }
    // What the player or a script puts into a field.
    void Type(Field field, std::string text) {
        texts[field] = std::move(text);
        if (tracking_) Changed(field);
    }

private:
    bool tracking_;
};

class RevisedFieldsTest : public ::testing::TestWithParam<bool> {};

TEST_P(RevisedFieldsTest, TheNumbersReadBackAsTheirTextsDo) {
    RevisedFields fields(GetParam());
    MemoryConfigFiles files;
    AnsweringQuestion question;
    TableSession session{std::make_unique<Tracker>(std::make_unique<CrtRandom>(1)), fields, files, question};
    Tracker& t = session.tracker();
    session.LoadSettings();
    // Numbers that six digits do not hold: what comes back is what the fields show.
    Edit(t).score = 1234.5678f;
    Edit(t).chipValue = 1.0000001f;
    session.WriteFields();
    EXPECT_EQ(fields.texts[Field::Score], "1234.57");
    EXPECT_EQ(fields.texts[Field::Chip], "1");
    fields.numberReads = 0;
    ASSERT_TRUE(session.ClickNumber(3));  // nothing staked on the first spin
    EXPECT_EQ(t.score, 1234.57f);
    EXPECT_EQ(t.chipValue, 1.0f);
    // With tracking, the session uses the numbers it kept when it wrote the fields, already
    // rounded to what the texts show. Without it, score and chip are each read once.
    EXPECT_EQ(fields.numberReads, GetParam() ? 0 : 2);

    fields.Type(Field::Chip, "2,5");
    ASSERT_TRUE(session.ClickNumber(4));
    EXPECT_EQ(t.chipValue, 2.0f);
    EXPECT_EQ(fields.texts[Field::Chip], "2");

    // Undo writes the unchanged chip value over what was typed since.
    fields.Type(Field::Chip, "abc");
    EXPECT_FALSE(session.ClickNumber(5));
    EXPECT_EQ(fields.complaints, std::vector<Field>{Field::Chip});
    session.UndoCommand();
    EXPECT_EQ(fields.texts[Field::Chip], "2");
    // The rewritten text is readable again, so the spin goes through without a new complaint. A
    // result remembered from the refused "abc" would fail here.
    ASSERT_TRUE(session.ClickNumber(5));
    EXPECT_EQ(t.chipValue, 2.0f);
    EXPECT_EQ(fields.complaints.size(), 1u);

    fields.Type(Field::Score, "-7.25 chips");
    fields.Type(Field::Recent, "1,2");
    ASSERT_TRUE(session.ReadFields());
    EXPECT_EQ(t.score, -7.25f);
    EXPECT_EQ(t.RecentText(), "1,2");
    session.WriteFields();
    t.SetRecentText("3");  // the tracker's text changed, the field's did not
    // That the field did not change is no reason to skip it: the tracker's list has moved to "3",
    // and the field's text must win again.
    ASSERT_TRUE(session.ReadFields());
    EXPECT_EQ(t.RecentText(), "1,2");
    fields.Type(Field::Score, "");
    EXPECT_FALSE(session.ReadFields());
    EXPECT_EQ(fields.complaints, (std::vector<Field>{Field::Chip, Field::Score}));
}

INSTANTIATE_TEST_SUITE_P(Ports, RevisedFieldsTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Tracked" : "Untracked";
});

}  // namespace
}  // namespace vellantorium
