/*
 * Turns the figures of a finished run into an aligned text for people or a JSON object for
 * programs. Both forms ask FieldDrifted once and then take final, lowest and highest score from
 * one source, the score field or the money. A wheel summary is optional and adds the wheel and
 * sector parts. The JSON helpers append fragments that begin with a comma, so they must follow a
 * member of an open object.
 */
#include "summary_report.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "json_text.h"
#include "sectors_report.h"

namespace vellantorium {

namespace {

// Nine significant digits in the C locale; null where JSON has no number.
std::string Number9(double value) {
    if (!std::isfinite(value)) return "null";
    // Nine digits with sign, point and exponent, as in -1.23456789e-308, take 16 characters, so
    // the conversion fits and its error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

// Indexed by category number, so the order must match that of the categories in SummaryFigures. A
// missing entry would still compile and leave an empty name.
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames{
    "red/black", "even/odd", "low/high", "dozens",  "columns",       "six-lines",
    "corners",   "streets",  "splits",   "numbers", "custom groups",
};

std::string Number(std::int64_t value) {
    std::string text;
    AppendJsonInt(text, value);
    return text;
}

// Right-aligned in width, or as it is when longer.
std::string Right(const std::string& text, std::size_t width) {
    // Testing the length first keeps the unsigned subtraction from wrapping round to a huge number
    // of blanks.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Left(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// Two blanks and a label padded to 16 start the value after 18 characters; AppendWheelText pads
// its own labels to the same column, so change them together.
void Line(std::string& out, std::string_view label, const std::string& value) {
    out += "  ";
    out += Left(label, 16);
    out += value;
    out += '\n';
}

// Each member brings its comma in front, so something must already stand in the object:
// "highestSpin" before the totals, "index" before a category's figures.
void FiguresJson(std::string& out, const StakeFigures& f) {
    const std::array<std::pair<std::string_view, std::int64_t>, 6> members{{
        {"stakes", f.stakes},
        {"stakeChips", f.stakeChips},
        {"wins", f.wins},
        {"wonChips", f.wonChips},
        {"longestSeries", f.longestSeries},
        {"largestStake", f.largestStake},
    }};
    for (const auto& [key, value] : members) {
        out += ",\"";
        out += key;
        out += "\":";
        AppendJsonInt(out, value);
    }
}

}  // namespace

void AppendWheelJson(std::string& out, const WheelSummary& wheel) {
    const WheelTest test = wheel.Test();
    out += ",\"wheel\":{\"spins\":";
    AppendJsonInt(out, test.spins);
    out += ",\"counts\":[";
    for (int n = 0; n < kWheelNumbers; ++n) {
        if (n > 0) out += ',';
        AppendJsonInt(out, wheel.Counts()[n]);
    }
    out += "],\"chiSquare\":" + Number9(test.chiSquare);
    out += ",\"pValue\":" + Number9(test.pValue);
    // The first brace closes the wheel object, which makes expectedLoss its neighbour in the outer
    // object and not a member of it.
    out += "},\"expectedLoss\":" + Number9(wheel.ExpectedLoss());
}

void AppendWheelText(std::string& out, const WheelSummary& wheel) {
    const WheelTest test = wheel.Test();
    // A value that is not finite shows as null in the text as well, since Number9 serves both
    // forms.
    out += "  wheel           chi-square " + Number9(test.chiSquare) + " (36 degrees of freedom), p-value " +
           Number9(test.pValue) + '\n';
    out += "  hits of 0-36   ";
    // The label ends one blank short because each count brings its own, which puts the first count
    // in the common column.
    for (const std::int64_t count : wheel.Counts()) out += ' ' + std::to_string(count);
    out += '\n';
    out += "  expected loss   " + Number9(wheel.ExpectedLoss()) +
           (wheel.HalfBack() ? " (1/37 of the stakes placed, 1/74 of those on even chances)\n"
                             : " (1/37 of the stakes placed)\n");
}

std::string SummaryText(const SummaryFigures& f, std::optional<std::uint64_t> seed, const WheelSummary* wheel) {
    std::string out = "Summary\n";
    Line(out, "spins", Number(f.spins));
    // std::to_string keeps the seed unsigned; Number would show a seed of 2^63 or more as
    // negative. Without a seed the line is left out, while the JSON says null.
    if (seed) Line(out, "seed", std::to_string(*seed));
    // A field that drifted from the money gives way to the money, and says so;
    // otherwise the text is as before.
    const bool drifted = f.FieldDrifted();
    const SummaryMoney& m = f.money;
    const auto score = [&](float field, double money) { return drifted ? FormatMoney(money) : FormatFloat9(field); };
    Line(out, "final score", score(f.finalScore, m.finalScore));
    if (drifted) Line(out, "score field", FormatFloat9(f.finalScore) + " (drifted from the money)");
    // The spin is taken from the same source as the score, because field and money may have
    // reached their lowest at different spins.
    Line(out, "lowest score",
         score(f.lowestScore, m.lowestScore) + " at spin " + Number(drifted ? m.lowestSpin : f.lowestSpin));
    Line(out, "highest score",
         score(f.highestScore, m.highestScore) + " at spin " + Number(drifted ? m.highestSpin : f.highestSpin));
    Line(out, "stakes", Number(f.total.stakes) + " (" + Number(f.total.stakeChips) + " chips)");
    Line(out, "wins", Number(f.total.wins) + " (" + Number(f.total.wonChips) + " chips)");
    Line(out, "longest series", Number(f.total.longestSeries) + " spins");
    Line(out, "largest stake", Number(f.total.largestStake) + " chips");
    if (wheel != nullptr) {
        AppendWheelText(out, *wheel);
        AppendSectorsText(out, wheel->Counts(), wheel->Distances());
    }
    // Only a run that a limit ended says so: without limits the text is as before.
    if (f.stopRule != StopRule::None) {
        Line(out, "stopped by", std::string(StopRuleName(f.stopRule)) + " at spin " + Number(f.stopSpin));
    }
    out += '\n';
    // These widths (14, 10, 12, 10, 12, 9, 9) are repeated in the loop below and must stay equal
    // to them, or the columns no longer line up. A longer number is not cut; it pushes the rest of
    // its row to the right.
    out += "  " + Left("category", 14) + Right("stakes", 10) + Right("chips", 12) + Right("wins", 10) +
           Right("won chips", 12) + Right("longest", 9) + Right("largest", 9) + '\n';
    for (int k = 0; k < kCategoryCount; ++k) {
        const StakeFigures& c = f.categories[k];
        out += "  " + Left(kCategoryNames[k], 14) + Right(Number(c.stakes), 10) + Right(Number(c.stakeChips), 12) +
               Right(Number(c.wins), 10) + Right(Number(c.wonChips), 12) + Right(Number(c.longestSeries), 9) +
               Right(Number(c.largestStake), 9) + '\n';
    }
    return out;
}

std::string SummaryJson(const SummaryFigures& f, std::optional<std::uint64_t> seed, const WheelSummary* wheel) {
    std::string out = "{\"spins\":";
    AppendJsonInt(out, f.spins);
    out += ",\"seed\":";
    out += seed ? std::to_string(*seed) : "null";
    // Once the field has drifted, the money is the score and the field is told beside it.
    const bool drifted = f.FieldDrifted();
    const SummaryMoney& m = f.money;
    // Takes both values and writes one, so each caller passes the field and the money of the same
    // figure.
    const auto score = [&](float field, double money) {
        if (drifted) {
            AppendJsonMoney(out, money);
        } else {
            AppendJsonFloat(out, field);
        }
    };
    out += ",\"finalScore\":";
    score(f.finalScore, m.finalScore);
    // The member exists only after a drift, so a reader can take its presence as the sign that
    // finalScore is the money.
    if (drifted) {
        out += ",\"fieldScore\":";
        AppendJsonFloat(out, f.finalScore);
    }
    out += ",\"lowestScore\":";
    score(f.lowestScore, m.lowestScore);
    out += ",\"lowestSpin\":";
    AppendJsonInt(out, drifted ? m.lowestSpin : f.lowestSpin);
    out += ",\"highestScore\":";
    score(f.highestScore, m.highestScore);
    out += ",\"highestSpin\":";
    AppendJsonInt(out, drifted ? m.highestSpin : f.highestSpin);
    // The totals are members of the outer object itself, with the same keys that each category
    // uses in its own.
    FiguresJson(out, f.total);
    out += ",\"categories\":[";
    for (int k = 0; k < kCategoryCount; ++k) {
        if (k > 0) out += ',';
        out += "{\"index\":";
        AppendJsonInt(out, k);
        FiguresJson(out, f.categories[k]);
        out += '}';
    }
    out += ']';
    if (wheel != nullptr) {
        AppendWheelJson(out, *wheel);
        AppendSectorsJson(out, wheel->Counts(), wheel->Distances());
    }
    out += ",\"stop\":";
    // Unlike the text, the JSON has this member in either case, with null when no limit ended the
    // run.
    if (f.stopRule == StopRule::None) {
        out += "null";
    } else {
        out += "{\"rule\":\"";
        out += StopRuleName(f.stopRule);
        out += "\",\"spin\":";
        AppendJsonInt(out, f.stopSpin);
        out += '}';
    }
    out += '}';
    return out;
}

}  // namespace vellantorium
