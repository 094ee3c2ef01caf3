/*
 * Turns the argument list into a ParsedOptions in one pass from left to right. Options with a
 * value take the next argument, names that are not options become scripts, and risk options are
 * handed to ParseRiskOption, which moves the same index. The first mistake ends the pass with its
 * message in the error field, so the caller must test that field before it uses the options. An
 * option given twice keeps its last value, while scripts add up in order.
 */
#include "replay_options.h"

#include <charconv>

#include "limits_file.h"

namespace vellantorium {

const char* const kReplayUsage =
    "usage: vellantorium-replay [options] [SCRIPT...]\n"
    "Drives the tracker as the table window does: a number 0 to 36 a line, or one of\n"
    "chip TEXT, undo, reset, monitor, repeat, async, version 1, version 2, bets,\n"
    "settings, dump. Scripts are read in order; standard input when no script,\n"
    "--spins or --random is given (\"-\" names it too).\n"
    "  --dir DIR       work in DIR: configuration files and log.txt (default: .)\n"
    "  --prefer-old    when both configuration files exist, load the old one\n"
    "  --no-log        run without the session log\n"
    "  --la-partage    a zero gives back half of the stakes on even chances\n"
    "  --spins FILE    then play the spins of FILE: plain numbers or a session log\n"
    "  --random N      then play N random spins\n"
    "  --seed S        seed of the random spins and of the tracker's thresholds\n"
    "  --summary       print a summary at the end\n"
    "  --json          print the summary as one JSON object\n"
    "  --csv FILE      write a row per spin: spin,number,score,stake\n"
    "  --stop-loss X   stop at the spin whose score reaches -X\n"
    "  --take-profit Y stop at the spin whose score reaches +Y\n"
    "  --max-stake Z   stop at the spin that stakes more than Z in money\n"
    "  --max-spins N   stop at spin N\n"
    "                  (these override the folder's vellantorium-limits.ini)\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

namespace {

// True only when the whole text is one decimal number that fits 64 bits. The test on the end
// pointer refuses "12x", and from_chars itself takes no leading space or plus sign. Zero passes,
// so "--random 0" is accepted here.
bool ParseCount(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

ParsedOptions ParseReplayOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    ReplayOptions& o = parsed.options;
    // Returns a copy of parsed with the error filled in, so a branch can leave the function with
    // "return fail(...)".
    const auto fail = [&](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const auto needsValue = [&] { return fail(a + " needs a value"); };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--prefer-old") {
            o.preferOld = true;
        } else if (a == "--no-log") {
            o.noLog = true;
        } else if (a == "--la-partage") {
            o.laPartage = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--json") {
            o.json = true;
            // The JSON object is a form of the summary, so --json alone is enough to get one.
            o.summary = true;
        } else if (a == "--dir" || a == "--spins" || a == "--csv" || a == "--random" || a == "--seed") {
            if (!hasValue) return needsValue();
            // The next argument is taken as it stands, even when it looks like an option: "--dir
            // --json" names a directory "--json" and does not turn JSON on.
            const std::string& value = arguments[++i];
            if (a == "--dir") {
                o.directory = value;
            } else if (a == "--spins") {
                o.spinsFile = value;
            } else if (a == "--csv") {
                o.csvFile = value;
            } else {
                std::uint64_t number = 0;
                if (!ParseCount(value, number)) return fail(a + " takes a whole number, not \"" + value + "\"");
                (a == "--random" ? o.randomCount : o.seed) = number;
            }
        } else if (a == "--stop-loss" || a == "--take-profit" || a == "--max-stake" || a == "--max-spins") {
            if (!hasValue) return needsValue();
            const std::string& value = arguments[++i];
            if (a == "--max-spins") {
                // An empty result means the text was refused, so the field holds a value after
                // this branch or the parse has failed.
                o.stopLimits.maxSpins = ParseLimitCount(value);
                if (!o.stopLimits.maxSpins) return fail(a + " takes a whole number above 0, not \"" + value + "\"");
            } else {
                // Bound by reference so that one parse and one message serve the three amounts;
                // the result is stored straight in the chosen field.
                std::optional<double>& limit = a == "--stop-loss"     ? o.stopLimits.stopLoss
                                               : a == "--take-profit" ? o.stopLimits.takeProfit
                                                                      : o.stopLimits.maxStake;
                limit = ParseLimitMoney(value);
                if (!limit) return fail(a + " takes an amount above 0, not \"" + value + "\"");
            }
        } else if (std::string error; ParseRiskOption(arguments, i, o.risk, error)) {
            // ParseRiskOption returns true for a risk option even when its value is wrong, so the
            // error has to be looked at separately.
            if (!error.empty()) return fail(error);
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            // A lone "-" falls through to the scripts, where it stands for standard input.
            return fail("unknown option " + a);
        } else {
            o.scripts.push_back(a);
        }
    }
    // Checked after the loop because --runs or --merge may come later on the command line than the
    // option that depends on it.
    if (const char* option = o.risk.OnlyForRuns(); option != nullptr && !o.risk.Wanted()) {
        return fail(std::string(option) + " needs --runs or --merge");
    }
    return parsed;
}

}  // namespace vellantorium
