/*
 * Turns the figures of a risk run into a text report, a JSON document and CSV rows.
 * RankConfigurations settles the order first; the two report functions print the list as they get
 * it and use the rank argument just to name the figure. Both tell a single configuration, whose
 * figures stand alone, from a sweep, which gets ranks and names. The text is rounded to two
 * decimals for reading, while the JSON keeps doubles exactly.
 */
#include "runs_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "json_text.h"
#include "line_input.h"

namespace vellantorium {

namespace {

// Two decimals, whatever the locale; never "-0.00".
std::string Fixed2(double value) {
    if (!std::isfinite(value)) return "-";
    std::array<char, 64> text{};
    // Fixed notation of 1e100 needs 104 characters and does not fit the 64, so to_chars reports an
    // error; the shortest form, 1e+100, does fit.
    auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    // Too many digits for two decimals: the shortest form instead.
    if (result.ec != std::errc()) result = std::to_chars(text.data(), text.data() + text.size(), value);
    std::string out(text.data(), result.ptr);
    // A small loss such as -0.004 rounds to "-0.00", which loses its sign here.
    if (out == "-0.00") out = "0.00";
    return out;
}

std::string Percent(double share) {
    return Fixed2(share * 100.0) + " %";
}

// The shortest text that reads back to the same double.
void AppendJsonDouble(std::string& out, double value) {
    // JSON has no notation for NaN or infinity, so they become null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Negative zero compares equal to zero, so this assignment drops its sign and "0" is written
    // instead of "-0".
    if (value == 0.0) value = 0.0;
    std::array<char, 64> text{};
    auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

void AppendJsonOptional(std::string& out, const std::optional<double>& value) {
    if (value) {
        AppendJsonDouble(out, *value);
    } else {
        out += "null";
    }
}

std::string Right(const std::string& text, std::size_t width) {
    // Pads on the left to line up table columns; text at or over the width is returned uncut and
    // pushes the rest of the row to the right.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void Line(std::string& out, std::string_view label, const std::string& value) {
    out += "  ";
    out += label;
    if (label.size() < 20) out.append(20 - label.size(), ' ');
    out += value;
    out += '\n';
}

// Falls back to the mean as RankName does. A new RankFigure needs a case in both, so that the name
// printed matches the figure sorted by.
double RankValue(const RiskFigures& f, RankFigure rank) {
    switch (rank) {
        case RankFigure::Quantile5:
            return f.q5;
        case RankFigure::ShareAboveZero:
            return f.shareAboveZero;
        case RankFigure::Mean:
            break;
    }
    return f.mean;
}

std::string_view RankName(RankFigure rank) {
    switch (rank) {
        case RankFigure::Quantile5:
            return "q5";
        case RankFigure::ShareAboveZero:
            return "above-zero";
        case RankFigure::Mean:
            break;
    }
    return "mean";
}

void FiguresText(std::string& out, const RiskFigures& f, const std::optional<double>& bankroll) {
    Line(out, "mean", Fixed2(f.mean) + "   (the house edge alone: " + Fixed2(f.houseEdgeResult) + ")");
    Line(out, "std deviation", Fixed2(f.standardDeviation));
    Line(out, "minimum", Fixed2(f.minimum));
    Line(out, "5 %", Fixed2(f.q5));
    Line(out, "25 %", Fixed2(f.q25));
    Line(out, "median", Fixed2(f.median));
    Line(out, "75 %", Fixed2(f.q75));
    Line(out, "95 %", Fixed2(f.q95));
    Line(out, "maximum", Fixed2(f.maximum));
    Line(out, "worst 5 %",
         "lose " + Fixed2(f.shortfall5) + " on average (" + std::to_string(f.shortfallSessions) +
             (f.shortfallSessions == 1 ? " session)" : " sessions)"));
    Line(out, "below zero", Percent(f.shareBelowZero) + " of sessions");
    if (bankroll && f.shareRuined) {
        std::string ruin = Percent(*f.shareRuined) + " of sessions with a bankroll of " + Fixed2(*bankroll);
        if (f.meanRuinSpin) ruin += ", at spin " + Fixed2(*f.meanRuinSpin) + " on average";
        Line(out, "ruined", ruin);
    }
    Line(out, "largest drawdown", "mean " + Fixed2(f.drawdownMean) + ", 95 % " + Fixed2(f.drawdown95));
    // Without limits the condition fails at once and no line is printed. Slot k holds the figures
    // of the rule with the value k + 1, the same mapping as in FiguresJson.
    for (int k = 0; f.withLimits && k < kStopRuleCount; ++k) {
        std::string stop = Percent(f.shareStopped[k]) + " of sessions";
        if (f.meanStopSpin[k]) stop += ", at spin " + Fixed2(*f.meanStopSpin[k]) + " on average";
        Line(out, StopRuleName(static_cast<StopRule>(k + 1)), stop);
    }
}

void FiguresJson(std::string& out, const RiskFigures& f) {
    // Each member is written with a leading comma, so the caller must have put at least one member
    // into the open object. The array size is spelled out: an added pair needs a 16, or it does
    // not compile.
    const std::array<std::pair<std::string_view, double>, 15> members{{
        {"mean", f.mean},
        {"houseEdgeResult", f.houseEdgeResult},
        {"standardDeviation", f.standardDeviation},
        {"minimum", f.minimum},
        {"q5", f.q5},
        {"q25", f.q25},
        {"median", f.median},
        {"q75", f.q75},
        {"q95", f.q95},
        {"maximum", f.maximum},
        {"expectedShortfall5", f.shortfall5},
        {"shareBelowZero", f.shareBelowZero},
        {"shareAboveZero", f.shareAboveZero},
        {"drawdownMean", f.drawdownMean},
        {"drawdown95", f.drawdown95},
    }};
    for (const auto& [key, value] : members) {
        out += ",\"";
        out += key;
        out += "\":";
        AppendJsonDouble(out, value);
    }
    // Both ruin keys are written even without a value, as null, so readers find the same keys
    // whether or not there was a bankroll.
    out += ",\"shareRuined\":";
    AppendJsonOptional(out, f.shareRuined);
    out += ",\"meanRuinSpin\":";
    AppendJsonOptional(out, f.meanRuinSpin);
    // Only a run with limits has them, so a run without keeps its bytes.
    if (!f.withLimits) return;
    out += ",\"stops\":{";
    for (int k = 0; k < kStopRuleCount; ++k) {
        if (k > 0) out += ',';
        out += '"';
        out += StopRuleName(static_cast<StopRule>(k + 1));
        out += "\":{\"share\":";
        AppendJsonDouble(out, f.shareStopped[k]);
        out += ",\"meanSpin\":";
        AppendJsonOptional(out, f.meanStopSpin[k]);
        out += '}';
    }
    out += '}';
}

}  // namespace

std::vector<ConfigurationFigures> RankConfigurations(std::vector<ConfigurationFigures> configurations,
                                                     RankFigure rank) {
    // The greater value comes first, also among negative figures: a q5 of -120 ranks above -300.
    // The list was taken by value, so a caller that passes a copy keeps its own order.
    std::stable_sort(configurations.begin(), configurations.end(),
                     [rank](const ConfigurationFigures& a, const ConfigurationFigures& b) {
                         return RankValue(a.figures, rank) > RankValue(b.figures, rank);
                     });
    return configurations;
}

std::string RiskReportText(const RiskRunInfo& info, const std::vector<ConfigurationFigures>& ranked, RankFigure rank) {
    // The last seed is seed + runs - 1, the first one being counted too: 50 sessions from seed 100
    // end at 149.
    std::string out = "Risk over " + std::to_string(info.runs) + " sessions of " + std::to_string(info.spins) +
                      " spins, seeds " + std::to_string(info.seed) + " to " +
                      std::to_string(info.seed + info.runs - 1) + "\n";
    if (!info.sweep) {
        if (!ranked.empty()) FiguresText(out, ranked.front().figures, info.bankroll);
        return out;
    }
    out += std::to_string(ranked.size()) + (ranked.size() == 1 ? " configuration" : " configurations") +
           ", ranked by " + std::string(RankName(rank)) + "\n\n";
    out += "  rank         mean          5 %   above zero  configuration\n";
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const RiskFigures& f = ranked[i].figures;
        // The widths 6, 13, 13 and 13 repeat those of the heading above and must change with it.
        out += Right(std::to_string(i + 1), 6) + Right(Fixed2(f.mean), 13) + Right(Fixed2(f.q5), 13) +
               Right(Percent(f.shareAboveZero), 13) + "  " + EscapeControlBytes(ranked[i].name) + "\n";
    }
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        out += "\n" + std::to_string(i + 1) + ". " + EscapeControlBytes(ranked[i].name) + "\n";
        FiguresText(out, ranked[i].figures, info.bankroll);
    }
    return out;
}

std::string RiskReportJson(const RiskRunInfo& info, const std::vector<ConfigurationFigures>& ranked, RankFigure rank) {
    std::string out = "{\"sessions\":" + std::to_string(info.runs) + ",\"spins\":" + std::to_string(info.spins) +
                      ",\"seed\":" + std::to_string(info.seed) + ",\"bankroll\":";
    AppendJsonOptional(out, info.bankroll);
    if (!info.sweep) {
        if (!ranked.empty()) FiguresJson(out, ranked.front().figures);
        return out + "}\n";
    }
    out += ",\"rankedBy\":\"" + std::string(RankName(rank)) + "\",\"configurations\":[";
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (i > 0) out += ',';
        // Ranks are positions in the list, so equal figures still get different ranks.
        out += "{\"rank\":" + std::to_string(i + 1) + ",\"name\":";
        AppendJsonString(out, ranked[i].name);
        FiguresJson(out, ranked[i].figures);
        out += '}';
    }
    return out + "]}\n";
}

std::string RunsCsvHeader(bool sweep) {
    return std::string(sweep ? "configuration," : "") +
           "session,seed,finalScore,lowestScore,maxDrawdown,stopRule,stopSpin\n";
}

void AppendRunsCsvRow(std::string& out, const SessionResult& r, std::optional<std::size_t> configuration) {
    // Indexes count from 0 and the column from 1, so index 0 writes "1,". Pass a value exactly
    // when the header was made with sweep true, or the columns shift.
    if (configuration) out += std::to_string(*configuration + 1) + ",";
    out += std::to_string(r.session);
    out += ',';
    out += std::to_string(r.seed);
    out += ',';
    out += FormatMoney(r.finalScore);
    out += ',';
    out += FormatMoney(r.lowestScore);
    out += ',';
    out += FormatMoney(r.maxDrawdown);
    // Each branch writes two fields, rule and spin, so the row keeps its column count; a session
    // that was not stopped leaves both empty.
    if (r.ruined) {
        out += ",ruin," + std::to_string(r.stopSpin);
    } else if (r.stopRule != StopRule::None) {
        out += "," + std::string(StopRuleName(r.stopRule)) + "," + std::to_string(r.stopSpin);
    } else {
        out += ",,";
    }
    out += '\n';
}

}  // namespace vellantorium
