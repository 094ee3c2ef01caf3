/*
 * Turns the result of a backtest into the plain text the window shows, and a failure to read the
 * spins into a message. WindowSummary first gathers pairs of label and value, then measures the
 * labels and lays the pairs out, with the table of categories last. Two blocks, the hits and the
 * distances, stand in the list as empty values whose positions are remembered, and their rows are
 * put in during the layout. Wording comes from the resources and most numbers go through the
 * language's locale. Columns are padded with spaces, so they line up only in a fixed-width font.
 */
#include "window_summary.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "active_resources.h"
#include "dealer_signature.h"
#include "sector_scan.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "wheel_layout.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

constexpr int kHitsPerRow = 6;

// Nine significant digits, as the tool writes a score.
QString Figure9(const QLocale& locale, double value) {
    return locale.toString(value, 'g', 9);
}

// A chance, small ones with an exponent as the tool writes it, the decimal
// sign the language's: the language's own exponent would read differently.
QString Chance9(const QLocale& locale, double value) {
    // QString::number ignores the language and writes a point, at most one in a number, so the
    // replacement below touches nothing else: 0.0000123 becomes 1.23e-05, or 1,23e-05 where the
    // decimal sign is a comma.
    QString text = QString::number(value, 'g', 9);
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

// Text longer than the width is returned whole, not cut, so a width that is too small spoils the
// alignment but loses no digits.
QString PadLeft(const QString& text, qsizetype width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

}  // namespace

QString WindowSummary(const BacktestResult& result, const ActiveResources& resources) {
    const QLocale locale = TextLocale(resources);
    const SummaryFigures& f = result.figures;
    const auto text = [&](int id) { return resources.QText(id); };
    const auto whole = [&](std::int64_t n) { return locale.toString(static_cast<qlonglong>(n)); };
    const auto chips = [&](std::int64_t n) { return CountOf(resources, kChipFormsTextId, n); };

    std::vector<std::pair<QString, QString>> lines;
    lines.emplace_back(text(kSummarySpinsTextId), whole(f.spins));
    // Plain digits instead of whole(): the seed gets no group separators from the locale.
    lines.emplace_back(text(kSummarySeedTextId), QString::number(result.seed));
    // Once the six-digit field has drifted from the money, the money is the
    // score, as in the tool's summary, and the field is shown beside it.
    const bool drifted = f.FieldDrifted();
    lines.emplace_back(text(kSummaryFinalTextId), Figure9(locale, drifted ? f.money.finalScore : f.finalScore));
    if (drifted) {
        lines.emplace_back(text(kSummaryFieldTextId), text(kSummaryDriftedTextId).arg(Figure9(locale, f.finalScore)));
    }
    // The lowest and highest scores switch to the money together with the final one, and each
    // brings its own spin along; mixing the two sources would pair a score with the wrong spin.
    lines.emplace_back(text(kSummaryLowestTextId),
                       text(kSummaryAtSpinTextId)
                           .arg(Figure9(locale, drifted ? f.money.lowestScore : f.lowestScore),
                                whole(drifted ? f.money.lowestSpin : f.lowestSpin)));
    lines.emplace_back(text(kSummaryHighestTextId),
                       text(kSummaryAtSpinTextId)
                           .arg(Figure9(locale, drifted ? f.money.highestScore : f.highestScore),
                                whole(drifted ? f.money.highestSpin : f.highestSpin)));
    lines.emplace_back(text(kSummaryStakesTextId),
                       text(kSummaryWithChipsTextId).arg(whole(f.total.stakes), chips(f.total.stakeChips)));
    lines.emplace_back(text(kSummaryWinsTextId),
                       text(kSummaryWithChipsTextId).arg(whole(f.total.wins), chips(f.total.wonChips)));
    lines.emplace_back(text(kSummaryLongestTextId), CountOf(resources, kSpinFormsTextId, f.total.longestSeries));
    lines.emplace_back(text(kSummaryLargestTextId), chips(f.total.largestStake));
    const WheelTest test = result.wheel.Test();
    lines.emplace_back(text(kSummaryWheelTextId), text(kSummaryChiSquareTextId)
                                                      .arg(locale.toString(test.chiSquare, 'g', 9))
                                                      .arg(locale.toString(test.pValue, 'g', 9)));
    // Taken just before the placeholder is added. Lines are only ever appended, so the index stays
    // right; inserting a line ahead of it later would shift the block.
    const qsizetype hitsAt = static_cast<qsizetype>(lines.size());
    lines.emplace_back(text(kSummaryHitsTextId), QString());
    lines.emplace_back(text(kSummaryExpectedLossTextId),
                       text(kSummaryOfStakesTextId).arg(locale.toString(result.wheel.ExpectedLoss(), 'g', 9)));
    // The sectors, the best arc of each length and the dealer's signature, as the tool gives them.
    thread_local ScanNull null;
    const auto sectors = HitsBySector(result.wheel.Counts());
    QStringList sectorCells;
    // The names are found by adding s to the first text id, so those ids must be consecutive and
    // in the order of the sectors.
    for (int s = 0; s < kWheelSectors; ++s) {
        const SectorHits& hits = sectors[static_cast<std::size_t>(s)];
        sectorCells.append(
            text(kSummarySectorTextId).arg(text(kVoisinsTextId + s), whole(hits.hits), Figure9(locale, hits.expected)));
    }
    lines.emplace_back(text(kSummarySectorsTextId), sectorCells.join(QStringLiteral(", ")));
    const auto arcLine = [&](const ArcHits& arc, bool onWheel) {
        // An arc may run past the end of the circle: one of length 3 that starts at the last index
        // ends at index 1.
        const int last = (arc.start + arc.length - 1) % kWheelNumbers;
        // On the wheel, start is a position and kWheelOrder gives the number in that pocket; for
        // distances the index is itself the figure to print.
        const int from = onWheel ? kWheelOrder[static_cast<std::size_t>(arc.start)] : arc.start;
        const int to = onWheel ? kWheelOrder[static_cast<std::size_t>(last)] : last;
        // Both wordings take the same six arguments in the same order, so a change to one text's
        // placeholders must suit this one call.
        return text(arc.familyWise.below ? kSummaryArcBelowTextId : kSummaryArcTextId)
            .arg(QString::number(from), QString::number(to), whole(arc.hits), Figure9(locale, arc.expected),
                 Chance9(locale, arc.tail), Chance9(locale, arc.familyWise.p));
    };
    // The counts come by number and are reordered by position first, because an arc is made of
    // neighbours on the wheel. The same null, kept per thread from one call to the next, serves
    // this scan and the signature below.
    const ArcScan scan = ScanArcs(CountsByPosition(result.wheel.Counts()), null);
    for (const ArcHits& arc : scan.best) {
        lines.emplace_back(CountOf(resources, kPocketFormsTextId, arc.length), arcLine(arc, true));
    }
    lines.emplace_back(text(kSummaryStrongestArcTextId),
                       CountOf(resources, kPocketFormsTextId, scan.Strongest().length));
    const DealerSignature signature = ReadSignature(result.wheel.Distances(), null);
    lines.emplace_back(text(kSummarySignatureTextId), text(kSummaryChiSquareTextId)
                                                          .arg(locale.toString(signature.test.chiSquare, 'g', 9))
                                                          .arg(Chance9(locale, signature.test.pValue)));
    const qsizetype distancesAt = static_cast<qsizetype>(lines.size());
    lines.emplace_back(text(kSummaryDistancesTextId), QString());
    // Passing false prints the ends of the arc as distances; true would wrongly translate them
    // into pocket numbers.
    lines.emplace_back(text(kSummaryDistanceArcTextId), arcLine(signature.scan.Strongest(), false));
    if (f.stopRule != StopRule::None) {
        lines.emplace_back(
            text(kSummaryStoppedTextId),
            text(kSummaryRuleAtSpinTextId).arg(text(kFirstRuleTextId + StopRuleIndex(f.stopRule)), whole(f.stopSpin)));
    }
    // Measured after the last line is added, so that every label counts, those of the two blocks
    // included. A longest label of 18 characters puts the values at column 20.
    qsizetype labelWidth = 0;
    for (const auto& line : lines) labelWidth = std::max(labelWidth, line.first.size());
    labelWidth += 2;

    // The hits in rows under their label, each number beside its count.
    const auto rowsOf = [&](const WheelCounts& counts) {
        qsizetype countWidth = 1;
        // The width is that of the formatted text, group separators included: with counts of 98
        // and 1,204 each is padded to five characters.
        for (const std::int64_t c : counts) countWidth = std::max(countWidth, whole(c).size());
        QStringList rows;
        for (int first = 0; first < kWheelNumbers; first += kHitsPerRow) {
            QStringList cells;
            // The last row is shorter when the numbers don't divide evenly by kHitsPerRow.
            for (int n = first; n < std::min(first + kHitsPerRow, kWheelNumbers); ++n) {
                cells.append(PadLeft(QString::number(n), 2) + QStringLiteral(": ") +
                             PadLeft(whole(counts[n]), countWidth));
            }
            rows.append(cells.join(QStringLiteral("   ")));
        }
        return rows;
    };
    const QStringList hitRows = rowsOf(result.wheel.Counts());
    const QStringList distanceRows = rowsOf(result.wheel.Distances());

    QStringList out;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
        const auto& [label, value] = lines[static_cast<std::size_t>(i)];
        // A block's label stands alone on its line, and its rows are indented to the column where
        // the other values begin.
        if (i == hitsAt || i == distancesAt) {
            out.append(label);
            for (const QString& row : i == hitsAt ? hitRows : distanceRows)
                out.append(QString(labelWidth, QLatin1Char(' ')) + row);
            continue;
        }
        out.append(label.leftJustified(labelWidth, QLatin1Char(' ')) + value);
    }
    out.append(QString());

    // The categories: names and columns as wide as their longest entry.
    const QStringList names = text(kSummaryCategoriesTextId).split(QLatin1Char('\n'));
    const QStringList heads = text(kSummaryColumnsTextId).split(QLatin1Char('|'));
    std::vector<QStringList> rows;
    for (int k = 0; k < kCategoryCount; ++k) {
        const StakeFigures& c = f.categories[static_cast<std::size_t>(k)];
        rows.push_back({names.value(k).trimmed(), whole(c.stakes), whole(c.stakeChips), whole(c.wins),
                        whole(c.wonChips), whole(c.longestSeries), whole(c.largestStake)});
    }
    // Seven columns: the name and six figures. Rows are read below with row[col], which needs
    // exactly that many cells, while a missing heading counts as empty. A new column means
    // changing the rows, this count and both loops.
    std::vector<qsizetype> widths(7, 0);
    for (qsizetype col = 0; col < 7; ++col) {
        widths[static_cast<std::size_t>(col)] = heads.value(col).size();
        for (const QStringList& row : rows) {
            widths[static_cast<std::size_t>(col)] = std::max(widths[static_cast<std::size_t>(col)], row[col].size());
        }
    }
    const auto tableLine = [&](const QStringList& cells) {
        // Names are aligned left and figures right, so that digits of equal weight stand under
        // each other; the headings go through the same padding.
        QString line = cells.value(0).leftJustified(widths[0], QLatin1Char(' '));
        for (qsizetype col = 1; col < 7; ++col) {
            line += QStringLiteral("  ") + PadLeft(cells.value(col), widths[static_cast<std::size_t>(col)]);
        }
        return line;
    };
    out.append(tableLine(heads));
    for (const QStringList& row : rows) out.append(tableLine(row));
    return out.join(QLatin1Char('\n'));
}

QString SpinsProblemText(const BacktestResult& result, const QString& file, const ActiveResources& resources) {
    // A result with no problem recorded also gets the "cannot read" text, so the answer makes
    // sense only for a run that failed.
    if (result.status == BacktestResult::Status::ReadError || result.problem == SpinsReader::Problem::None) {
        return resources.QText(kCannotReadSpinsTextId).arg(file);
    }
    // The fallback for a problem without a case of its own below; a new kind of problem would be
    // reported as this one until it gets a case.
    int problem = kNotANumberProblemTextId;
    switch (result.problem) {
        case SpinsReader::Problem::NotALogLine:
            problem = kNotALogLineProblemTextId;
            break;
        case SpinsReader::Problem::Mismatch:
            problem = kMismatchProblemTextId;
            break;
        case SpinsReader::Problem::TooLong:
            problem = kTooLongProblemTextId;
            break;
        default:
            break;
    }
    // The three values go in through one arg() call, which replaces all the places at once: a file
    // name that contains "%2" stays as it is, where chained calls would fill it in.
    const QString where = resources.QText(kProblemAtLineTextId)
                              .arg(file, TextLocale(resources).toString(static_cast<qulonglong>(result.errorLine)),
                                   resources.QText(problem));
    return resources.QText(kNotSpinsTextId).arg(where);
}

}  // namespace vellantorium
