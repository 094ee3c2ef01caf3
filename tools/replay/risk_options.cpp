/*
 * Parses the options of risk runs for ParseReplayOptions, sharing its argument index. The return
 * value says only whether the argument was a risk option; a wrong value is reported through error,
 * with true returned. Number texts must match from end to end, and a refused number leaves its
 * option field unchanged.
 */
#include "risk_options.h"

#include <charconv>
#include <cmath>

namespace vellantorium {

const char* const kRiskUsage =
    "Risk over many sessions (see the README):\n"
    "  --runs K        play K sessions of --random N spins, session k with seed S+k\n"
    "  --threads T     sessions played at once (default: every core)\n"
    "  --bankroll B    a session ends, ruined, when the score reaches -B\n"
    "  --runs-csv FILE write a row per session\n"
    "  --sweep FILE    compare the configurations listed in FILE\n"
    "  --rank FIGURE   order a sweep by mean, q5 or above-zero (default: mean)\n"
    "  --shard I/M     play only sessions I, I+M, I+2M...; print them as JSON lines\n"
    "  --merge FILE... report on the shards of one run as that run would\n";

namespace {

// As ParseWhole, but zero is refused too, since a run needs at least one session, thread and
// shard.
bool ParsePositive(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && value > 0;
}

// Takes a view so that the part of I/M before the slash can be passed without a copy. Zero is
// valid, as shard indexes start there.
bool ParseWhole(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool ParseRiskOption(const std::vector<std::string>& arguments, std::size_t& i, RiskOptions& o, std::string& error) {
    const std::string& a = arguments[i];
    if (a == "--merge") {
        // Only a leading "--" ends the list, so "--merge a b --json" takes a and b, while "-h"
        // after --merge would be taken as a file name. Files of a repeated --merge are added to
        // the earlier ones.
        o.merge = true;
        // Every following argument that is not an option names a shard file.
        while (i + 1 < arguments.size() && (arguments[i + 1].rfind("--", 0) != 0)) {
            o.mergeFiles.push_back(arguments[++i]);
        }
        if (o.mergeFiles.empty()) error = "--merge needs at least one shard file";
        return true;
    }
    // A new option must be added both here and to the chain below: a name listed here without a
    // branch of its own would be parsed as --shard.
    if (a != "--runs" && a != "--threads" && a != "--bankroll" && a != "--runs-csv" && a != "--sweep" &&
        a != "--shard" && a != "--rank") {
        return false;
    }
    if (i + 1 >= arguments.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& value = arguments[++i];
    if (a == "--runs" || a == "--threads") {
        std::uint64_t number = 0;
        if (!ParsePositive(value, number)) {
            error = a + " takes a positive whole number, not \"" + value + "\"";
            return true;
        }
        (a == "--runs" ? o.runs : o.threads) = number;
    } else if (a == "--bankroll") {
        double money = 0.0;
        const char* end = value.data() + value.size();
        const auto result = std::from_chars(value.data(), end, money);
        // from_chars also reads "inf" and "nan", and nan would pass the test against zero, hence
        // the isfinite check.
        if (value.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(money) || money <= 0.0) {
            error = "--bankroll takes a positive amount, not \"" + value + "\"";
            return true;
        }
        o.bankroll = money;
    } else if (a == "--runs-csv") {
        o.runsCsv = value;
    } else if (a == "--sweep") {
        o.sweepFile = value;
    } else if (a == "--rank") {
        if (value == "mean") {
            o.rank = RankFigure::Mean;
        } else if (value == "q5") {
            o.rank = RankFigure::Quantile5;
        } else if (value == "above-zero") {
            o.rank = RankFigure::ShareAboveZero;
        } else {
            error = "--rank takes mean, q5 or above-zero, not \"" + value + "\"";
        }
    } else {
        const std::size_t slash = value.find('/');
        std::uint64_t index = 0;
        std::uint64_t count = 0;
        // "2/8" gives index 2 and count 8. The split is at the first slash, so "2/8/1" fails
        // because "8/1" is not a whole number.
        if (slash == std::string::npos || !ParseWhole(std::string_view(value).substr(0, slash), index) ||
            !ParsePositive(value.substr(slash + 1), count)) {
            error = "--shard takes I/M, two whole numbers with M positive, not \"" + value + "\"";
        } else if (index >= count) {
            error = "--shard " + value + ": I must be below M";
        } else {
            // The three fields are set together, only after both checks, so a refused value leaves
            // the defaults of shard 0 of 1.
            o.sharded = true;
            o.shardIndex = index;
            o.shardCount = count;
        }
    }
    return true;
}

}  // namespace vellantorium
