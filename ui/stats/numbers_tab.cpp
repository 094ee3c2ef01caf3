// The statistics window's numbers tab: the hits of each number against the
// expected count and its band, and the test of a fair wheel.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "active_resources.h"
#include "chart_parts.h"
#include "round_axis.h"
#include "stats_window.h"
#include "text_numbers.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

constexpr double kUnusualP = 0.05;
constexpr int kMostTiedNumbers = 6;
constexpr std::int64_t kFewestSpinsToTest = 5 * kWheelNumbers;

// Qt Charts asks the holder of a series' bars to repaint its whole rectangle
// when one bar changes, and so every bar, the background and the axes beneath
// it. The holder paints nothing itself and each bar asks for its own
// rectangle, so the holder's request can go. False while Qt has not made the
// bars yet.
bool QuietBarHolder(QGraphicsScene* scene, int bars) {
    if (scene == nullptr) return false;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
        const QList<QGraphicsItem*> children = item->childItems();
        const auto rects = std::count_if(children.begin(), children.end(), [](const QGraphicsItem* child) {
            return child->type() == QGraphicsRectItem::Type;
        });
        if (rects == bars) {
            item->setFlag(QGraphicsItem::ItemHasNoContents);
            return true;
        }
    }
    return false;
}

}  // namespace

void StatsWindow::BuildNumbersTab() {
    // Numbers: the hits of each number against the expected count and its band.
    auto* numbersChart = new QChart;
    hits_ = new QBarSet(QString(), numbersChart);
    hits_->setColor(QColor(0x2e, 0x6f, 0xb5));
    hits_->setPen(Qt::NoPen);  // filled only: an outlined bar is stroked on every repaint
    for (int n = 0; n < kWheelNumbers; ++n) hits_->append(0.0);
    auto* bars = new QBarSeries(numbersChart);
    bars->append(hits_);
    bars->setBarWidth(0.8);
    numbersChart->addSeries(bars);
    // The numbers on a value axis, bar n at n: a category axis shortens all 37
    // labels to dots when a bar is narrower than about 20 pixels; this one
    // labels every other number then.
    numbersAxis_ = new QValueAxis(numbersChart);
    numbersAxis_->setRange(-0.5, kWheelNumbers - 0.5);
    numbersAxis_->setTickType(QValueAxis::TicksDynamic);
    numbersAxis_->setTickAnchor(0.0);
    numbersAxis_->setTickInterval(1.0);
    numbersAxis_->setLabelFormat(QStringLiteral("%.0f"));
    QFont small = numbersAxis_->labelsFont();
    small.setPointSizeF(7.0);
    numbersAxis_->setLabelsFont(small);
    numbersAxis_->setGridLineVisible(false);  // the bars are labelled; 37 lines more to repaint on every spin
    hitsAxis_ = new QValueAxis(numbersChart);
    hitsAxis_->setLabelFormat(QStringLiteral("%.0f"));
    numbersChart->setLocalizeNumbers(true);
    numbersChart->addAxis(numbersAxis_, Qt::AlignBottom);
    numbersChart->addAxis(hitsAxis_, Qt::AlignLeft);
    bars->attachAxis(numbersAxis_);
    bars->attachAxis(hitsAxis_);
    expectedLine_ = AddLine(numbersChart, QColor(0x20, 0x20, 0x20), Qt::SolidLine, numbersAxis_, hitsAxis_);
    bandLow_ = AddLine(numbersChart, QColor(0xc0, 0x30, 0x30), Qt::DashLine, numbersAxis_, hitsAxis_);
    bandHigh_ = AddLine(numbersChart, QColor(0xc0, 0x30, 0x30), Qt::DashLine, numbersAxis_, hitsAxis_);
    views_[kNumbersTab] = MakeView(numbersChart, pages_[kNumbersTab]);
}

void StatsWindow::RetranslateNumbersTab() {
    hits_->setLabel(Text(kHitsTextId));
    expectedLine_->setName(Text(kExpectedTextId));
    bandLow_->setName(Text(kBandTextId));
    bandHigh_->setName(QString());
    numbersAxis_->setTitleText(Text(kNumberTextId));
    for (QLegendMarker* marker : views_[kNumbersTab]->chart()->legend()->markers(bandHigh_)) marker->setVisible(false);
    hitsAxis_->setTitleText(Text(kHitsAxisTextId));
}

// "число 4", or "числа 4, 7, 11 и еще 8".
QString StatsWindow::NumbersOf(const WheelCounts& counts, std::int64_t count) const {
    QStringList numbers;
    int tied = 0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        if (counts[n] != count) continue;
        if (++tied <= kMostTiedNumbers) numbers.append(QString::number(n));
    }
    if (tied <= 1) return Text(kOneNumberTextId).arg(numbers.value(0));
    QString list = numbers.join(QStringLiteral(", "));
    if (tied > kMostTiedNumbers) list = Text(kAndMoreTextId).arg(list).arg(tied - kMostTiedNumbers);
    return Text(kTiedNumbersTextId).arg(list, locale_.toString(tied));
}
void StatsWindow::RefreshNumbers() {
    const WheelCounts& counts = stats_.Counts();
    const WheelTest test = TestWheel(counts);
    double highest = 0.0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        const auto count = static_cast<double>(counts[n]);
        if (hits_->at(n) != count) hits_->replace(n, count);
        highest = std::max(highest, count);
    }
    const ExpectedBand band = ExpectedCountBand(test.spins);
    const auto flat = [](QLineSeries* line, double value) {
        const QList<QPointF> points{{-0.5, value}, {kWheelNumbers - 0.5, value}};
        if (line->points() != points) line->replace(points);
    };
    flat(expectedLine_, band.expected);
    flat(bandLow_, band.low);
    flat(bandHigh_, band.high);
    RoundAxis(hitsAxis_, std::max({highest, band.high, 1.0}));
    if (!barHolderQuiet_) barHolderQuiet_ = QuietBarHolder(views_[kNumbersTab]->scene(), kWheelNumbers);

    if (test.spins == 0) {
        summaries_[kNumbersTab]->setText(Text(kNoSpinsTextId));
        return;
    }
    const QLocale& locale = locale_;
    QString text =
        Text(kChiSquareTextId).arg(locale.toString(static_cast<qlonglong>(test.spins)), Figure(test.chiSquare));
    text += QLatin1Char(' ');
    // The test's chances hold from about five spins a number; before that a
    // verdict either way would mislead.
    const bool fewSpins = test.spins < kFewestSpinsToTest;
    if (fewSpins) {
        text += Text(kTooFewToTestTextId)
                    .arg(CountOf(resources_, kSpinFormsTextId, test.spins), locale.toString(kFewestSpinsToTest));
    } else {
        text += Text(test.pValue < kUnusualP ? kUnusualTextId : kFairTextId).arg(Figure(test.pValue));
    }
    const ExtremeNumber hot = HottestNumber(counts);
    const ExtremeNumber cold = ColdestNumber(counts);
    const auto hits = [this](std::int64_t n) { return CountOf(resources_, kHitFormsTextId, n); };
    text += QLatin1Char('\n') +
            Text(kHottestTextId).arg(NumbersOf(counts, hot.count), hits(hot.count), Chance(hot.familyWiseP));
    text += QLatin1Char('\n') +
            Text(kColdestTextId).arg(NumbersOf(counts, cold.count), hits(cold.count), Chance(cold.familyWiseP));
    // The band holds each number alone 95 times in 100: a fair wheel leaves one
    // or two of 37 outside it, which the whole test weighs.
    int outside = 0;
    for (int n = 0; n < kWheelNumbers; ++n) {
        const auto c = static_cast<double>(counts[n]);
        if (c < band.low || c > band.high) ++outside;
    }
    if (outside > 0 && (fewSpins || test.pValue >= kUnusualP)) {
        text += QLatin1Char('\n') + Text(kBandPerNumberTextId).arg(CountOf(resources_, kNumberFormsTextId, outside));
    }
    static const double lambda = DetectableNoncentrality();
    const double chance = DetectableChance(test.spins, lambda);
    text += QLatin1Char('\n') + Text(kDetectableTextId)
                                    .arg(CountOf(resources_, kSpinFormsTextId, test.spins),
                                         locale.toString(static_cast<qlonglong>(std::llround(1.0 / chance))));
    summaries_[kNumbersTab]->setText(text);
}
QString StatsWindow::NumbersCsv() const {
    const WheelCounts& counts = stats_.Counts();
    std::int64_t spins = 0;
    for (const std::int64_t c : counts) spins += c;
    const ExpectedBand band = ExpectedCountBand(spins);
    QString out = QStringLiteral("number,hits,expected,low95,high95\n");
    for (int n = 0; n < kWheelNumbers; ++n) {
        out += QStringLiteral("%1,%2,%3,%4,%5\n")
                   .arg(n)
                   .arg(counts[n])
                   .arg(QString::number(band.expected, 'g', 9), QString::number(band.low, 'g', 9),
                        QString::number(band.high, 'g', 9));
    }
    return out;
}

}  // namespace vellantorium
