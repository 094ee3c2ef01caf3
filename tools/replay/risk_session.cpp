/*
 * Plays risk sessions from a configuration held in memory as file bytes. The two Read functions
 * fill the configuration from disk; LoadRiskSettings and RunRiskSession then build their own
 * store, question and table from those bytes, so calls share no changing state. RunRiskSession
 * feeds generated numbers to the table while a BacktestSummary follows the tracker, and the
 * result's money figures come from that summary. ConfigurationDigest reduces name, preference and
 * bytes to one number by which configurations can be compared.
 */
#include "risk_session.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>

#include "backtest_summary.h"
#include "builtin_strings.h"
#include "configuration.h"
#include "line_input.h"
#include "memory_config_store.h"
#include "outside_file.h"
#include "question_port.h"
#include "random.h"
#include "session_ids.h"
#include "spin_generator.h"
#include "table_rules.h"
#include "table_session.h"
#include "text_fields.h"

namespace vellantorium {

namespace {

// Far above any configuration file; a bigger one is not ours.
constexpr std::size_t kLargestConfiguration = 16u << 20;

// Fields that would report a wrong number report it nowhere: a session's
// fields only ever hold what the tracker wrote.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

namespace {

// The file's bytes into the configuration; absent is not an error when missing
// is allowed.
bool ReadInto(const std::filesystem::path& path, std::string_view name, bool missingAllowed,
              RiskConfiguration& configuration, std::string& error) {
    const std::u8string utf8 = path.u8string();
    const std::string text(utf8.begin(), utf8.end());
    std::string bytes;
    FileProblem problem = FileProblem::None;
    if (!ReadWholeFile(text, kLargestConfiguration, bytes, &problem)) {
        // A missing file leaves no entry in the map, so a later load finds it absent as on disk; a
        // file that exists but cannot be read is an error even here.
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

SettingsModel LoadRiskSettings(const RiskConfiguration& configuration) {
    MemoryConfigStore files(configuration.files);
    FixedAnswer question(configuration.preferOld);
    NullBuffer nothing;
    std::ostream discard(&nothing);
    TextFields fields(discard, std::string());
    TableSession table(std::make_unique<Tracker>(std::make_unique<CrtRandom>(0)), fields, files, question);
    table.LoadSettings();
    return table.model();
}

std::uint64_t ConfigurationDigest(const RiskConfiguration& configuration) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    const auto addText = [&](std::string_view text) {
        for (const char c : text) add(static_cast<std::uint8_t>(c));
        // The closing zero keeps neighbouring texts apart: "ab" then "c" does not feed the same
        // bytes as "a" then "bc".
        add(0);
    };
    addText(configuration.name);
    add(configuration.preferOld ? 1 : 0);
    // The map iterates in name order, so the order in which files were read does not change the
    // digest.
    for (const auto& [name, bytes] : configuration.files) {
        addText(name);
        // The size goes in as eight bytes, lowest first, whatever the machine's byte order: 300
        // gives 44, 1 and six zeros. It marks where the contents end and the next name starts.
        for (int shift = 0; shift < 64; shift += 8) add(static_cast<std::uint8_t>(bytes.size() >> shift));
        for (const std::uint8_t byte : bytes) add(byte);
    }
    return hash;
}

SessionResult RunRiskSession(const RiskConfiguration& configuration, std::uint64_t session, std::uint64_t seed,
                             std::uint64_t spins, std::optional<double> bankroll, const StopLimits& limits) {
    MemoryConfigStore files(configuration.files);
    FixedAnswer question(configuration.preferOld);
    NullBuffer nothing;
    std::ostream discard(&nothing);
    TextFields fields(discard, BuiltinStrings().Text(kNotANumberTextId));
    // The tracker's thresholds are drawn as in a run with this seed (see replay_run.cpp).
    TableSession table(std::make_unique<Tracker>(std::make_unique<CrtRandom>(static_cast<std::uint32_t>(seed & 0xffu))),
                       fields, files, question);
    table.LoadSettings();
    table.tracker().SetLaPartage(LoadTableRules(files).laPartage);
    table.WriteFields();
    table.stops().SetLimits(limits);

    const Tracker& tracker = table.tracker();
    BacktestSummary summary(tracker);
    // The spin generator takes the whole seed, whereas the tracker's generator got its low eight
    // bits: seeds 1 and 257 give the tracker the same one.
    SpinGenerator generator(seed);
    SessionResult result;
    result.session = session;
    result.seed = seed;
    double peak = summary.Money();
    std::int64_t stakeChips = 0;
    // Even-chance stakes placed under la partage.
    std::int64_t halfBackChips = 0;
    const auto evenChanceChips = [&tracker] {
        std::int64_t chips = 0;
        for (int k = 0; k < kEvenChanceCount; ++k) chips += tracker.LastSpin().categories[k].stakeChips;
        return tracker.laPartage != 0 ? chips : 0;
    };
    std::int64_t played = 0;
    bool ended = false;
    for (std::uint64_t i = 0; i < spins && !ended; ++i) {
        const int number = generator.Next();
        const float before = tracker.score;
        // A click that is not accepted uses up one of the spins but is not counted in played, so
        // stopSpin numbers accepted spins.
        if (!table.ClickNumber(number)) continue;
        ++played;
        // A bankroll that cannot cover the stakes just advised ends the
        // session before they are placed, as a limit does.
        const bool broke = bankroll && !table.BetsHeld() && static_cast<double>(tracker.score) < -*bankroll;
        // The comparison is strict: with a bankroll of 100 a score of -100 plays on and -100.5
        // ends the session. Bets are held before the summary reads the spin and the score.
        if (broke) table.HoldBets();
        stakeChips += summary.Add(tracker.LastSpin(), before, tracker.score, tracker.chipValue);
        halfBackChips += evenChanceChips();
        const double money = summary.Money();
        peak = std::max(peak, money);
        // The drop is measured from the highest money so far: 0, 50, 20, 60 gives a drawdown of 30
        // at the third value, which the later 60 leaves in place.
        result.maxDrawdown = std::max(result.maxDrawdown, peak - money);
        // Ruin is tested first, so a spin that brings both ruin and a limit is recorded as ruin
        // alone.
        if (broke) {
            result.ruined = true;
            result.stopSpin = played;
            ended = true;
        } else if (table.NewStop() != StopRule::None) {
            result.stopRule = table.NewStop();
            result.stopSpin = played;
            ended = true;
        }
    }
    if (!ended && played > 0) {
        // The player leaves after the last spin: its advised stakes are not placed.
        stakeChips -= SpinStakeChips(tracker.LastSpin());
        // Both counts are reduced before HoldBets is called, so they read the same last-spin
        // stakes that the loop added.
        halfBackChips -= evenChanceChips();
        table.HoldBets();
        summary.ScoreChanged(tracker.score);
    }
    const SummaryFigures& figures = summary.Figures();
    result.finalScore = figures.money.finalScore;
    result.lowestScore = figures.money.lowestScore;
    // Stakes are summed as whole chips and turned into money once, here, so no rounding builds up
    // over a long session.
    result.staked = static_cast<double>(stakeChips) * static_cast<double>(tracker.chipValue);
    result.halfBackStaked = static_cast<double>(halfBackChips) * static_cast<double>(tracker.chipValue);
    return result;
}

}  // namespace vellantorium
