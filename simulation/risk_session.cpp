/*
 * Plays simulated sessions from a configuration held as file bytes and works out each session's
 * money figures. The bytes go into a RiskConfiguration, which is turned into a table setup, and a
 * RiskTable then plays that setup with the seed of each call. Play draws numbers, feeds them to
 * the table session and passes the tracker's score and stakes to the money and drawdown counters
 * until the spins run out, a limit is reached or the bankroll falls short. Settings are parsed
 * from the stored bytes, so a later change on disk does not reach a configuration already read.
 */
#include "risk_session.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "apply_settings.h"
#include "backtest_summary.h"
#include "configuration.h"
#include "line_input.h"
#include "memory_config_store.h"
#include "outside_file.h"
#include "question_port.h"
#include "random.h"
#include "score_curve.h"
#include "spin_generator.h"
#include "table_rules.h"

namespace vellantorium {

namespace {

// Far above any configuration file; a bigger one is not ours.
constexpr std::size_t kLargestConfiguration = 16u << 20;

// The file's bytes into the configuration; absent is not an error when missing
// is allowed.
bool ReadInto(const std::filesystem::path& path, std::string_view name, bool missingAllowed,
              RiskConfiguration& configuration, std::string& error) {
    const std::u8string utf8 = path.u8string();
    const std::string text(utf8.begin(), utf8.end());
    std::string bytes;
    FileProblem problem = FileProblem::None;
    if (!ReadWholeFile(text, kLargestConfiguration, bytes, &problem)) {
        // Only a file that does not exist is forgiven; one that is there but cannot be read still
        // fails. No entry is added, so a missing file stays distinct from an empty one.
        if (missingAllowed && problem == FileProblem::Missing) return true;
        error = "cannot read " + EscapeControlBytes(text);
        return false;
    }
    configuration.files[std::string(name)].assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

bool ReadConfigurationFile(const std::filesystem::path& path, std::string_view name, RiskConfiguration& configuration,
                           std::string& error) {
    return ReadInto(path, name, false, configuration, error);
}

bool ReadConfigurationFolder(const std::string& folder, RiskConfiguration& configuration, std::string& error) {
    // A folder may hold either layout, or none.
    for (const std::string_view name : {kCurrentConfigurationName, kOldConfigurationName, kTableRulesFileName}) {
        const std::filesystem::path path = std::filesystem::path(std::u8string(folder.begin(), folder.end())) / name;
        if (!ReadInto(path, name, true, configuration, error)) return false;
    }
    return true;
}

// Builds the model in two layers: a fresh tracker's values first, then the files over them. The
// other order would put the new table's values back over the loaded ones.
SettingsModel LoadRiskSettings(const RiskConfiguration& configuration) {
    MemoryConfigStore files(configuration.files);
    FixedAnswer question(configuration.preferOld);
    // What the files leave unsaid keeps the values of a new table.
    const Tracker tracker(std::make_unique<CrtRandom>(0));
    SettingsModel model;
    CaptureSettings(tracker, model);
    LoadConfiguration(model, files, question);
    return model;
}

TableSetup RiskTableSetup(const RiskConfiguration& configuration, const StopLimits& limits) {
    MemoryConfigStore files(configuration.files);
    return MakeTableSetup(LoadRiskSettings(configuration), limits, LoadTableRules(files).laPartage);
}

std::uint64_t ConfigurationDigest(const RiskConfiguration& configuration) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    const auto addText = [&](std::string_view text) {
        for (const char c : text) add(static_cast<std::uint8_t>(c));
        // The closing zero keeps neighbouring texts apart: without it "ab" then "c" would hash
        // like "a" then "bc".
        add(0);
    };
    addText(configuration.name);
    add(configuration.preferOld ? 1 : 0);
    // The map iterates in name order, so the order in which the files were read does not change
    // the digest.
    for (const auto& [name, bytes] : configuration.files) {
        addText(name);
        // The length goes in as eight bytes, lowest first, which gives the same digest whatever
        // the machine's byte order.
        for (int shift = 0; shift < 64; shift += 8) add(static_cast<std::uint8_t>(bytes.size() >> shift));
        for (const std::uint8_t byte : bytes) add(byte);
    }
    return hash;
}

SessionResult RunRiskSession(const TableSetup& table, std::uint64_t session, std::uint64_t seed, std::uint64_t spins,
                             std::optional<double> bankroll) {
    return RiskTable(table).Play(session, seed, spins, bankroll);
}

SessionResult RiskTable::Play(std::uint64_t session, std::uint64_t seed, std::uint64_t spins,
                              std::optional<double> bankroll) {
    // The tracker's thresholds are drawn as in a run with this seed (see replay_run.cpp).
    auto random = std::make_unique<CrtRandom>(static_cast<std::uint32_t>(seed & 0xffu));
    // The first call builds the tracker and session; later calls deal them again with a new
    // generator made from this call's seed.
    if (ready_) {
        ready_->Restart(setup_, std::move(random));
    } else {
        ready_.emplace(std::make_unique<Tracker>(std::move(random)), setup_);
    }
    TableSession& play = ready_->session();
    const Tracker& tracker = play.tracker();
    MoneyCounter money(tracker.score);
    RunningDrawdown drawdown(money.Money().finalScore);
    SpinGenerator generator(seed);
    SessionResult result;
    result.session = session;
    result.seed = seed;
    std::int64_t stakeChips = 0;
    // Even-chance stakes placed under la partage.
    std::int64_t halfBackChips = 0;
    const bool laPartage = tracker.laPartage != 0;
    const auto evenChanceChips = [&tracker] {
        std::int64_t chips = 0;
        for (int k = 0; k < kEvenChanceCount; ++k) chips += tracker.LastSpin().categories[k].stakeChips;
        return chips;
    };
    std::int64_t played = 0;
    bool ended = false;
    for (std::uint64_t i = 0; i < spins && !ended; ++i) {
        const int number = generator.Next();
        const float before = tracker.score;
        // A number the table refuses still uses up one of the spins and one draw, but is not
        // counted in played.
        if (!play.ClickNumber(number)) continue;
        ++played;
        // A bankroll that cannot cover the stakes just advised ends the
        // session before they are placed, as a limit does.
        const bool broke = bankroll && !play.BetsHeld() && static_cast<double>(tracker.score) < -*bankroll;
        // The test is strict: with a bankroll of 100, a score of -100 plays on and -100.5 ends the
        // session. The bets are held before the report is read, so the figures below are those of
        // the table after holding.
        if (broke) play.HoldBets();
        const SpinReport& spin = tracker.LastSpin();
        stakeChips += spin.stakeChips;
        if (laPartage) halfBackChips += evenChanceChips();
        money.Spin(played, before, tracker.score, spin.stakeChips, spin.wonChips, tracker.chipValue,
                   spin.halfBackChips);
        drawdown.Add(played, money.Money().finalScore);
        // Ruin is looked at first, so a spin that also reaches a limit is recorded as ruin and
        // stopRule is left unset.
        if (broke) {
            result.ruined = true;
            result.stopSpin = played;
            ended = true;
        } else if (play.NewStop() != StopRule::None) {
            result.stopRule = play.NewStop();
            result.stopSpin = played;
            ended = true;
        }
    }
    if (!ended && played > 0) {
        // The player leaves after the last spin: its advised stakes are not placed.
        stakeChips -= tracker.LastSpin().stakeChips;
        if (laPartage) halfBackChips -= evenChanceChips();
        // The advised chips are taken off above, before this call changes the table; the counter
        // is then told the score that holding leaves.
        play.HoldBets();
        money.ScoreChanged(played, tracker.score);
    }
    result.maxDrawdown = drawdown.Largest().depth;
    result.finalScore = money.Money().finalScore;
    result.lowestScore = money.Money().lowestScore;
    // Chips are summed as whole numbers and become money once, here, at the chip value the tracker
    // has at the end.
    result.staked = static_cast<double>(stakeChips) * static_cast<double>(tracker.chipValue);
    result.halfBackStaked = static_cast<double>(halfBackChips) * static_cast<double>(tracker.chipValue);
    return result;
}

}  // namespace vellantorium
