// The statistics window's sleepers tab: the bets longest absent, and the
// absences of the chosen one against the geometric law.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <bit>
#include <cmath>

#include "active_resources.h"
#include "chart_parts.h"
#include "counter_rows.h"
#include "round_axis.h"
#include "safe_format.h"
#include "stats_window.h"
#include "text_numbers.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

// Each category gives at most this many rows, so that one category with many bets cannot fill the
// table.
constexpr int kSleepersPerCategory = 3;
// Counts the bars, not the longest length: they run from 0 to 59, and the last one is labelled
// "59+".
constexpr int kMostAbsenceBars = 60;  // longer absences share the last bar

// Quotes a field only when a comma or a quote in it would break the row, doubling the quotes
// inside first: a"b becomes "a""b". Text without either goes out unchanged.
QString CsvField(QString text) {
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

}  // namespace

// Build calls this once the pages exist and before it lays them out, since the layout takes
// sleepers_, sleepersNote_ and the view made here. Texts stay empty until RetranslateSleepersTab
// and the first refresh fill them.
void StatsWindow::BuildSleepersTab() {
    // Sleepers: a table, and the absences of the chosen bet against the geometric law.
    sleepers_ = new QTableWidget(0, 5, pages_[kSleepersTab]);
    sleepers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sleepers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sleepers_->setSelectionMode(QAbstractItemView::SingleSelection);
    sleepers_->verticalHeader()->setVisible(false);
    // Sized when rows come or go, not on every change of a count: resizing to
    // contents on each change lays out the whole window again.
    sleepers_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sleepers_->horizontalHeader()->setStretchLastSection(true);
    sleepers_->setMinimumHeight(150);
    // Only the new row is taken from the signal. It is -1 when no cell is current, hence the
    // check. The choice is kept as an index into Bets(), not as a row, so it still names the same
    // bet after the rows change order.
    connect(sleepers_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(sleeperBets_.size())) return;
        chosenBet_ = sleeperBets_[static_cast<std::size_t>(row)];
        RefreshHistogram();
    });
    sleepersNote_ = new QLabel(pages_[kSleepersTab]);
    sleepersNote_->setWordWrap(true);
    histogramChart_ = new QChart;
    absencesObserved_ = new QBarSet(QString(), histogramChart_);
    absencesObserved_->setColor(QColor(0x2e, 0x6f, 0xb5));
    absencesObserved_->setPen(Qt::NoPen);
    auto* absenceBars = new QBarSeries(histogramChart_);
    absenceBars->append(absencesObserved_);
    histogramChart_->addSeries(absenceBars);
    absenceLengthAxis_ = new QBarCategoryAxis(histogramChart_);
    // Up to 60 labels share this axis, so they need a small font.
    QFont small = absenceLengthAxis_->labelsFont();
    small.setPointSizeF(7.0);
    absenceLengthAxis_->setLabelsFont(small);
    absenceCountAxis_ = new QValueAxis(histogramChart_);
    absenceCountAxis_->setLabelFormat(QStringLiteral("%.0f"));
    histogramChart_->setLocalizeNumbers(true);
    histogramChart_->addAxis(absenceLengthAxis_, Qt::AlignBottom);
    histogramChart_->addAxis(absenceCountAxis_, Qt::AlignLeft);
    // A series can be attached only to an axis of its own chart, so the addSeries and addAxis
    // calls above must come first.
    absenceBars->attachAxis(absenceLengthAxis_);
    absenceBars->attachAxis(absenceCountAxis_);
    absencesExpected_ =
        AddLine(histogramChart_, QColor(0xc0, 0x30, 0x30), Qt::SolidLine, absenceLengthAxis_, absenceCountAxis_);
    // Retranslate sets the locale through this view, and SaveChartPng grabs it for the PNG.
    views_[kSleepersTab] = MakeView(histogramChart_, pages_[kSleepersTab]);
}

// Sets only the fixed texts. The column headers, bet names and chart title hold the language too,
// but the refresh functions rewrite them when their text differs.
void StatsWindow::RetranslateSleepersTab() {
    absencesObserved_->setLabel(Text(kObservedTextId));
    absencesExpected_->setName(Text(kGeometricTextId));
    sleepersNote_->setText(Text(kIndependentTextId));
    absenceCountAxis_->setTitleText(Text(kAbsencesAxisTextId));
    absenceLengthAxis_->setTitleText(Text(kAbsenceLengthAxisTextId));
}

// The category picks the text and the item completes it. The table of ids follows the category
// numbers, so its order must change with theirs.
QString StatsWindow::BetName(const TrackedBet& bet) const {
    static constexpr std::array<int, kCategoryCount> kTextIds{
        kBlackRowTextId,  kEvenRowTextId,   kLowRowTextId,   kDozenRowTextId,      kColumnRowTextId, kSixLineRowTextId,
        kCornerRowTextId, kStreetRowTextId, kSplitRowTextId, kCounterHeaderTextId, kGroupRowTextId};
    // Keeps an unexpected category inside the table of ids.
    const int k = std::clamp(bet.category, 0, kCategoryCount - 1);
    std::string name;
    if (k <= 2) {
        // The first three categories have two sides with neighbouring ids: item 0 takes the listed
        // id, any other item the one after it.
        name = resources_.Text(kTextIds[k] + (bet.item == 0 ? 0 : 1));
    } else if (k == 9) {
        // The lowest set bit is the number itself: a set with only bit 17 gives 17.
        name = SafeFormat(resources_.Text(kCounterHeaderTextId), {std::countr_zero(bet.numbers)});
    } else {
        // Items count from 0 and the names from 1, so item 0 is shown as 1.
        name = SafeFormat(resources_.Text(kTextIds[k]), {bet.item + 1});
    }
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).trimmed();
}
// Picks the rows, writes only the cells that changed, then settles which bet the histogram shows.
// The same index names a bet in Bets() and in the absence table, so the two must stay in step.
void StatsWindow::RefreshSleepers() {
    const AbsenceTable& absences = stats_.Absences();
    const std::vector<TrackedBet>& bets = stats_.Bets();
    const auto tracked = static_cast<std::int64_t>(bets.size());
    const QStringList headers{Text(kBetTextId), Text(kNowTextId), Text(kLongestTextId), Text(kChanceNowTextId),
                              Text(kChanceAnyTextId).arg(tracked)};
    bool resize = false;
    for (int column = 0; column < headers.size(); ++column) {
        const QTableWidgetItem* header = sleepers_->horizontalHeaderItem(column);
        // The last header carries the number of tracked bets, so it changes with that number as
        // well as with the language.
        if (header == nullptr || header->text() != headers[column]) {
            auto* item = new QTableWidgetItem(headers[column]);
            // The hints' ids must follow one another in column order.
            item->setToolTip(Text(kFirstSleeperHintTextId + column));
            sleepers_->setHorizontalHeaderItem(column, item);
            resize = true;
        }
    }
    // The longest current absences of each category.
    std::vector<int> rows;
    // Walks runs of equal category, so the bets of a category must stand together; a category
    // split in two runs would get its rows twice.
    for (std::size_t first = 0; first < bets.size();) {
        std::size_t end = first;
        while (end < bets.size() && bets[end].category == bets[first].category) ++end;
        std::vector<int> order(end - first);
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(first + i);
        // A category of two bets gives two rows, and partial_sort must not be given a middle past
        // the end.
        const auto shown = std::min<std::size_t>(kSleepersPerCategory, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                          [&](int a, int b) { return absences.Current(a) > absences.Current(b); });
        rows.insert(rows.end(), order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown));
        first = end;
    }
    // Set before the row count changes: dropping the current row can move the current cell, and
    // the handler then looks its row up here.
    sleeperBets_ = rows;
    // Must be compared before setRowCount makes the two equal.
    resize = resize || sleepers_->rowCount() != static_cast<int>(rows.size());
    sleepers_->setRowCount(static_cast<int>(rows.size()));
    const auto cell = [this](int row, int column, const QString& text) {
        QTableWidgetItem* item = sleepers_->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sleepers_->setItem(row, column, item);
        }
        if (item->text() != text) item->setText(text);
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const int b = rows[static_cast<std::size_t>(r)];
        const TrackedBet& bet = bets[static_cast<std::size_t>(b)];
        const double now = AbsenceProbability(SetSize(bet.numbers), absences.Current(b));
        cell(r, 0, BetName(bet));
        cell(r, 1, QString::number(absences.Current(b)));
        cell(r, 2, QString::number(absences.Longest(b)));
        cell(r, 3, Chance(now));
        cell(r, 4, Chance(AnyOfProbability(now, tracked)));
    }
    if (resize) sleepers_->resizeColumnsToContents();
    summaries_[kSleepersTab]->setText(bets.empty() ? Text(kNoBetsTextId) : QString());
    QWidget* box = summaryBoxes_[kSleepersTab];
    // Calls setVisible only when the box is in the wrong state: hidden with no bets, or showing
    // although there are some.
    if (box->isHidden() == bets.empty()) box->setVisible(bets.empty());
    // A chosen bet that has left the table gives way to the first row's bet; with no rows, -1
    // empties the chart.
    if (std::find(rows.begin(), rows.end(), chosenBet_) == rows.end()) chosenBet_ = rows.empty() ? -1 : rows.front();
    RefreshHistogram();
}
// Runs after each refresh of the table and when another row is chosen. It builds bars, expected
// points and labels side by side, one of each per length, then passes on to the chart only what
// differs.
void StatsWindow::RefreshHistogram() {
    const std::vector<TrackedBet>& bets = stats_.Bets();
    QList<qreal> observed;
    QList<QPointF> expected;
    QStringList lengths;
    if (chosenBet_ >= 0 && chosenBet_ < static_cast<int>(bets.size())) {
        const TrackedBet& bet = bets[static_cast<std::size_t>(chosenBet_)];
        const QString title = Text(kAbsencesOfTextId).arg(BetName(bet));
        if (histogramChart_->title() != title) histogramChart_->setTitle(title);
        const std::span<const std::uint8_t> spins = stats_.WheelSpins();
        // The builder reads on from where it stopped, which holds only for the same numbers and
        // the same revision, and while it has not read more spins than there are now. Otherwise it
        // starts again.
        if (histogram_.Bet() != bet.numbers || histogramRevision_ != stats_.Revision() ||
            histogram_.Read() > spins.size()) {
            histogram_.Reset(bet.numbers);
            histogramRevision_ = stats_.Revision();
        }
        histogram_.Extend(spins);
        const std::vector<std::int64_t>& histogram = histogram_.Histogram();
        // Summed over the whole histogram, beyond the drawn bars too, as the expectation scales
        // with all the completed absences.
        std::int64_t completed = 0;
        for (const std::int64_t c : histogram) completed += c;
        const int size = SetSize(bet.numbers);
        const int shown = std::min(static_cast<int>(histogram.size()), kMostAbsenceBars);
        for (int length = 0; length < shown; ++length) {
            // True only when all 60 bars are drawn. With 70 lengths, bar 59 adds up entries 59 to
            // 69; with 40, each bar holds its own length.
            const bool last = length == kMostAbsenceBars - 1;
            double count = static_cast<double>(histogram[static_cast<std::size_t>(length)]);
            // The last bar holds every longer absence, and so does its expectation.
            double fair = ExpectedAbsences(size, completed, length);
            if (last) {
                for (std::size_t l = static_cast<std::size_t>(length) + 1; l < histogram.size(); ++l) {
                    count += static_cast<double>(histogram[l]);
                }
                fair = static_cast<double>(completed) * AbsenceProbability(size, length);
            }
            observed.append(count);
            // The bar axis places its categories at 0, 1, 2 and so on, so the length as x puts the
            // point over its bar.
            expected.append({static_cast<double>(length), fair});
            lengths.append(last ? QStringLiteral("%1+").arg(length) : QString::number(length));
        }
    } else if (!histogramChart_->title().isEmpty()) {
        histogramChart_->setTitle(QString());
    }
    // Values change after a spin, lengths seldom: the axis is rebuilt only then.
    if (absenceLengthAxis_->categories() != lengths) {
        absencesObserved_->remove(0, absencesObserved_->count());
        absencesObserved_->append(observed);
        absenceLengthAxis_->clear();
        if (!lengths.isEmpty()) absenceLengthAxis_->append(lengths);
    } else {
        // Equal labels mean as many bars as before, so every index here is already in the set.
        for (int i = 0; i < observed.size(); ++i) {
            if (absencesObserved_->at(i) != observed[i]) absencesObserved_->replace(i, observed[i]);
        }
    }
    // An axis without categories draws its title at the chart's corner.
    if (absenceLengthAxis_->isTitleVisible() == lengths.isEmpty())
        absenceLengthAxis_->setTitleVisible(!lengths.isEmpty());
    if (absencesExpected_->points() != expected) absencesExpected_->replace(expected);
    // Starting at 1 keeps the axis from a range of no height when there is nothing to draw.
    double top = 1.0;
    for (const qreal v : observed) top = std::max(top, v);
    for (const QPointF& p : expected) top = std::max(top, p.y());
    RoundAxis(absenceCountAxis_, top);
}
// Writes every tracked bet in the order of Bets(), not only the rows of the table, and reads the
// statistics directly, so a stale tab does not matter.
QString StatsWindow::SleepersCsv() const {
    const AbsenceTable& absences = stats_.Absences();
    const std::vector<TrackedBet>& bets = stats_.Bets();
    const auto tracked = static_cast<std::int64_t>(bets.size());
    QString out = QStringLiteral("bet,numbers,now,longest,p_now,p_any\n");
    for (std::size_t b = 0; b < bets.size(); ++b) {
        const int i = static_cast<int>(b);
        const double now = AbsenceProbability(SetSize(bets[b].numbers), absences.Current(i));
        // QString::number ignores the window's language and writes a decimal point, so a decimal
        // comma cannot split a field.
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(CsvField(BetName(bets[b])))
                   .arg(SetSize(bets[b].numbers))
                   .arg(absences.Current(i))
                   .arg(absences.Longest(i))
                   .arg(QString::number(now, 'g', 9), QString::number(AnyOfProbability(now, tracked), 'g', 9));
    }
    return out;
}

}  // namespace vellantorium
