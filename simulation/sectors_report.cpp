/*
 * Writes the wheel's sector hits, arc scan and distance test, once as JSON and once as text lines.
 * Both writers take the same two count tables and run the same calculations: hits by number are
 * rearranged into wheel order before the arc scan, while distances are tested as they stand. Both
 * append to the caller's string, and the scans share one ScanNull per thread.
 */
#include "sectors_report.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "dealer_signature.h"
#include "json_text.h"
#include "sector_scan.h"
#include "wheel_layout.h"

namespace vellantorium {

namespace {

// Both arrays follow the sector order of HitsBySector's result, since one index is used for all
// three.
constexpr std::array<std::string_view, kWheelSectors> kSectorKeys{"voisins", "tiers", "orphelins", "jeuZero"};
constexpr std::array<std::string_view, kWheelSectors> kSectorNames{"voisins", "tiers", "orphelins", "jeu zero"};

// Each thread its own: the backtest window reads summaries beside the tool's runs.
ScanNull& Null() {
    thread_local ScanNull null;
    return null;
}

std::string Number9(double value) {
    // JSON has no way to write infinity or NaN, so they become null; the text lines show the same
    // word.
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    // Nine significant digits, with an exponent where that is shorter: a third gives 0.333333333.
    // The longest result, such as -1.23456789e-308, takes 16 characters, well inside the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}

std::string Int(std::int64_t value) {
    std::string text;
    AppendJsonInt(text, value);
    return text;
}

// The first and last number of a sector arc; distances are their own names.
int FirstOf(const ArcHits& arc, bool onWheel) {
    return onWheel ? kWheelOrder[static_cast<std::size_t>(arc.start)] : arc.start;
}
int LastOf(const ArcHits& arc, bool onWheel) {
    // Arcs wrap past the end of the wheel: a start of 35 with length 5 covers 35, 36, 0, 1 and 2,
    // and (35 + 5 - 1) % 37 gives 2.
    const int last = (arc.start + arc.length - 1) % kWheelNumbers;
    return onWheel ? kWheelOrder[static_cast<std::size_t>(last)] : last;
}

void ArcJson(std::string& out, const ArcHits& arc, bool onWheel) {
    out += "{\"length\":" + Int(arc.length);
    out += ",\"from\":" + Int(FirstOf(arc, onWheel));
    out += ",\"to\":" + Int(LastOf(arc, onWheel));
    out += ",\"hits\":" + Int(arc.hits);
    out += ",\"expected\":" + Number9(arc.expected);
    out += ",\"tail\":" + Number9(arc.tail);
    out += ",\"familyWiseP\":" + Number9(arc.familyWise.p);
    out += ",\"below\":";
    out += arc.familyWise.below ? "true" : "false";
    out += '}';
}

// When below is set, the p-value is only an upper bound, and the word "below" is put before it.
std::string ArcText(const ArcHits& arc, bool onWheel) {
    return Int(arc.length) + " from " + Int(FirstOf(arc, onWheel)) + " to " + Int(LastOf(arc, onWheel)) + ": " +
           Int(arc.hits) + " hits, expected " + Number9(arc.expected) + ", tail " + Number9(arc.tail) +
           ", family-wise p " + (arc.familyWise.below ? "below " : "") + Number9(arc.familyWise.p);
}

}  // namespace

// The text starts with a comma and leaves the enclosing object open, so out must already hold an
// object with at least one member, and the caller closes it.
void AppendSectorsJson(std::string& out, const WheelCounts& counts, const WheelCounts& distances) {
    const auto sectors = HitsBySector(counts);
    out += ",\"sectors\":{\"hits\":{";
    for (int s = 0; s < kWheelSectors; ++s) {
        if (s > 0) out += ',';
        out += '"';
        out += kSectorKeys[static_cast<std::size_t>(s)];
        out += "\":" + Int(sectors[static_cast<std::size_t>(s)].hits);
    }
    // An arc is a run of neighbouring pockets, so the counts must be in wheel order; scanning them
    // in number order would join pockets that do not touch.
    const ArcScan scan = ScanArcs(CountsByPosition(counts), Null());
    out += "},\"arcs\":[";
    for (std::size_t k = 0; k < scan.best.size(); ++k) {
        if (k > 0) out += ',';
        ArcJson(out, scan.best[k], true);
    }
    out += "],\"strongest\":" + Int(scan.Strongest().length);
    out += ",\"familyWiseP\":" + Number9(scan.Strongest().familyWise.p) + '}';

    const DealerSignature signature = ReadSignature(distances, Null());
    out += ",\"signature\":{\"distances\":[";
    for (int d = 0; d < kWheelNumbers; ++d) {
        if (d > 0) out += ',';
        AppendJsonInt(out, distances[static_cast<std::size_t>(d)]);
    }
    out += "],\"chiSquare\":" + Number9(signature.test.chiSquare);
    out += ",\"pValue\":" + Number9(signature.test.pValue);
    out += ",\"arc\":";
    // A distance is its own position, so false keeps FirstOf and LastOf from translating it into a
    // pocket number.
    ArcJson(out, signature.scan.Strongest(), false);
    out += '}';
}

void AppendSectorsText(std::string& out, const WheelCounts& counts, const WheelCounts& distances) {
    const auto sectors = HitsBySector(counts);
    out += "  sectors        ";
    for (int s = 0; s < kWheelSectors; ++s) {
        const SectorHits& hits = sectors[static_cast<std::size_t>(s)];
        out += std::string(s > 0 ? ", " : " ") + std::string(kSectorNames[static_cast<std::size_t>(s)]) + ' ' +
               Int(hits.hits) + " (expected " + Number9(hits.expected) + ')';
    }
    out += '\n';
    const ArcScan scan = ScanArcs(CountsByPosition(counts), Null());
    for (const ArcHits& arc : scan.best) {
        out += "  arc of pockets  " + ArcText(arc, true) + '\n';
    }
    out += "  strongest arc   " + Int(scan.Strongest().length) + " pockets\n";
    const DealerSignature signature = ReadSignature(distances, Null());
    // The 36 degrees of freedom are the 37 possible distances less one.
    out += "  signature       chi-square " + Number9(signature.test.chiSquare) + " (36 degrees of freedom), p-value " +
           Number9(signature.test.pValue) + '\n';
    out += "  distances 0-36 ";
    for (const std::int64_t count : distances) out += ' ' + Int(count);
    out += '\n';
    out += "  distance arc    " + ArcText(signature.scan.Strongest(), false) + '\n';
}

}  // namespace vellantorium
