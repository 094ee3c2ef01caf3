/*
 * Prepares a table session for play in one of two ways. Over real services the constructor only
 * wires the parts together, and Start then loads the settings, limits and table rules from files.
 * A simulated table takes all of these from a TableSetup through Deal, both when it is made and at
 * each Restart.
 */
#include "ready_session.h"

#include "apply_settings.h"
#include "limits_file.h"
#include "table_rules.h"

namespace vellantorium {

namespace {

// A simulated table reads and writes no file and asks nobody.
class NoConfigFiles final : public ConfigFilePort {
public:
    std::unique_ptr<ConfigReadStream> OpenForReading(std::string_view) override { return nullptr; }
    SaveResult ReplaceAtomically(std::string_view, std::span<const std::uint8_t>) override {
        return {SaveFailure::Other, 0};
    }
};

// Simulated sessions share these two and hold the files by reference, so they must outlive every
// such session.
NoConfigFiles noConfigFiles;
FixedAnswer noQuestion(false);

}  // namespace

TableSetup MakeTableSetup(const SettingsModel& model, const StopLimits& limits, bool laPartage) {
    return {TrackerSettingsOf(model), limits, laPartage};
}

ReadySession::ReadySession(std::unique_ptr<Tracker> tracker, const SessionServices& services)
    : log_(std::make_unique<CSessionLog>(services.logFile, services.texts, services.clock)),
      session_(tracker ? std::move(tracker) : std::make_unique<Tracker>(), services.fields, services.configFiles,
               services.question),
      configFiles_(services.configFiles) {
    // The tracker gets a bare pointer. log_ is declared before session_, so it is destroyed after
    // it.
    if (services.logSpins) session_.tracker().SetSessionLog(log_.get());
    session_.tracker().SetTone(services.tone);
    if (services.milliseconds) session_.SetMilliseconds(services.milliseconds);
}

// log_ stays null here, which End checks for.
ReadySession::ReadySession(std::unique_ptr<Tracker> tracker, const TableSetup& setup)
    : session_(tracker ? std::move(tracker) : std::make_unique<Tracker>(), noConfigFiles, noQuestion),
      configFiles_(noConfigFiles) {
    // A simulated table never takes a spin back.
    session_.tracker().KeepNoUndo();
    Deal(setup);
}

void ReadySession::Restart(const TableSetup& setup, std::unique_ptr<RandomSource> random) {
    session_.tracker().Restart(std::move(random));
    Deal(setup);
}

// Null rules leave the tracker's settings as they are. SetLimits keeps the old spin count and
// reached rule, so the fresh start is left to StartOver, last.
void ReadySession::Deal(const TableSetup& setup) {
    if (setup.rules) session_.tracker().ApplySettings(*setup.rules);
    session_.tracker().SetLaPartage(setup.laPartage);
    session_.stops().SetLimits(setup.limits);
    session_.StartOver();
}

void ReadySession::Start() {
    session_.LoadSettings();
    session_.stops().SetLimits(LoadLimits(configFiles_));
    session_.tracker().SetLaPartage(LoadTableRules(configFiles_).laPartage);
    // Comes last so that the fields show what was just loaded.
    session_.WriteFields();
}

}  // namespace vellantorium
