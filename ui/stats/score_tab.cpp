// The statistics window's score tab: the score, what a fair wheel would leave
// on average with its band, and the largest drawdown.
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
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

constexpr int kMostCurvePoints = 300;  // buckets of the score curve, up to three points each
constexpr int kSmoothEvery = 5;        // the expected score and its band are smooth: every fifth bucket
// Below this a score says little of luck: its spread rests on too few, skewed results.
constexpr std::int64_t kFewestSpinsToJudge = 100;

}  // namespace

void StatsWindow::BuildScoreTab() {
    // Score: the curve, what a fair wheel would leave on average, its band, the drawdown.
    auto* scoreChart = new QChart;
    spinAxis_ = new QValueAxis(scoreChart);
    spinAxis_->setLabelFormat(QStringLiteral("%.0f"));
    moneyAxis_ = new QValueAxis(scoreChart);
    scoreChart->setLocalizeNumbers(true);
    scoreChart->addAxis(spinAxis_, Qt::AlignBottom);
    scoreChart->addAxis(moneyAxis_, Qt::AlignLeft);
    const QColor band(0x90, 0x90, 0x90);
    const QColor mean(0x20, 0x20, 0x20);
    const QColor score(0x2e, 0x6f, 0xb5);
    scoreLow_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    scoreHigh_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    expectedScore_ = AddLine(scoreChart, mean, Qt::SolidLine, spinAxis_, moneyAxis_);
    scoreLine_ = AddLine(scoreChart, score, Qt::SolidLine, spinAxis_, moneyAxis_);
    lowTail_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    highTail_ = AddLine(scoreChart, band, Qt::DashLine, spinAxis_, moneyAxis_);
    expectedTail_ = AddLine(scoreChart, mean, Qt::SolidLine, spinAxis_, moneyAxis_);
    scoreTail_ = AddLine(scoreChart, score, Qt::SolidLine, spinAxis_, moneyAxis_);
    drawdownMarks_ = new QScatterSeries(scoreChart);
    drawdownMarks_->setColor(QColor(0xd0, 0x20, 0x20));
    drawdownMarks_->setMarkerSize(10);
    scoreChart->addSeries(drawdownMarks_);
    drawdownMarks_->attachAxis(spinAxis_);
    drawdownMarks_->attachAxis(moneyAxis_);
    views_[kScoreTab] = MakeView(scoreChart, pages_[kScoreTab]);
}

void StatsWindow::RetranslateScoreTab() {
    scoreLine_->setName(Text(kScoreTabTextId));
    expectedScore_->setName(Text(kExpectedScoreTextId));
    scoreLow_->setName(Text(kTwoSdTextId));
    // The second band line and the tails are drawn without a legend entry of their own.
    for (QLineSeries* line : {scoreHigh_, scoreTail_, expectedTail_, lowTail_, highTail_}) {
        line->setName(QString());
        for (QLegendMarker* marker : views_[kScoreTab]->chart()->legend()->markers(line)) marker->setVisible(false);
    }
    drawdownMarks_->setName(Text(kDrawdownTextId));
    spinAxis_->setTitleText(Text(kSpinNumberAxisTextId));
    moneyAxis_->setTitleText(Text(kMoneyAxisTextId));
}

void StatsWindow::RefreshScore() {
    const SpinHistory& session = stats_.Session();
    const std::span<const double> scores = session.Scores();
    const std::span<const double> loss = session.ExpectedLoss();
    const std::span<const double> variance = session.LossVariance();
    const auto n = static_cast<std::size_t>(session.Size());
    const double start = session.StartScore();
    // Thinned to buckets of spins, each drawn by its lowest and highest score, so
    // that a long session keeps its swings without drawing every spin. Whole
    // buckets are kept from one refresh to the next, and drawn by series that
    // change only when a bucket fills: a series lays out and strokes all its
    // points again on any change. The bucket since then is a short tail of its
    // own. Buckets double in size, so that they seldom have to be read again.
    std::size_t bucket = 1;
    while (n > bucket * kMostCurvePoints) bucket *= 2;
    CurveCache& cache = curveCache_;
    bool settledChanged = false;
    if (cache.revision != session.Revision() || cache.bucket != bucket || cache.read > n || cache.start != start) {
        cache = {};
        cache.revision = session.Revision();
        cache.bucket = bucket;
        cache.start = start;
        cache.curve = cache.mean = cache.low = cache.high = {{0.0, start}};
        cache.lowest = cache.highest = start;
        settledChanged = true;
    }
    const auto addBucket = [&](std::size_t first, std::size_t end, bool smooth, QList<QPointF>& curve,
                               QList<QPointF>& mean, QList<QPointF>& low, QList<QPointF>& high, double& lowest,
                               double& highest) {
        std::size_t minAt = first;
        std::size_t maxAt = first;
        for (std::size_t i = first + 1; i < end; ++i) {
            if (scores[i] < scores[minAt]) minAt = i;
            if (scores[i] > scores[maxAt]) maxAt = i;
        }
        const std::size_t a = std::min(minAt, maxAt);
        const std::size_t b = std::max(minAt, maxAt);
        curve.append({static_cast<double>(a + 1), scores[a]});
        if (b != a) curve.append({static_cast<double>(b + 1), scores[b]});
        if (end - 1 != b) curve.append({static_cast<double>(end), scores[end - 1]});
        lowest = std::min(lowest, scores[minAt]);
        highest = std::max(highest, scores[maxAt]);
        if (!smooth) return;
        const std::size_t i = end - 1;
        const double expectedScore = start - loss[i];
        const double spread = 2.0 * std::sqrt(variance[i]);
        mean.append({static_cast<double>(end), expectedScore});
        low.append({static_cast<double>(end), expectedScore - spread});
        high.append({static_cast<double>(end), expectedScore + spread});
        lowest = std::min(lowest, expectedScore - spread);
        highest = std::max(highest, expectedScore + spread);
    };
    for (; cache.read + bucket <= n; cache.read += bucket) {
        addBucket(cache.read, cache.read + bucket, (cache.read / bucket) % kSmoothEvery == 0, cache.curve, cache.mean,
                  cache.low, cache.high, cache.lowest, cache.highest);
        settledChanged = true;
    }
    // Each tail starts where its whole buckets end.
    QList<QPointF> curve{cache.curve.back()};
    QList<QPointF> mean{cache.mean.back()};
    QList<QPointF> low{cache.low.back()};
    QList<QPointF> high{cache.high.back()};
    double lowest = cache.lowest;
    double highest = cache.highest;
    if (cache.read < n) {
        addBucket(cache.read, n, true, curve, mean, low, high, lowest, highest);
    } else if (n > 0 && mean.back().x() != static_cast<double>(n)) {
        // The expectation always reaches the last spin.
        QList<QPointF> none;
        addBucket(n - 1, n, true, none, mean, low, high, lowest, highest);
    }
    if (settledChanged) {
        scoreLine_->replace(cache.curve);
        expectedScore_->replace(cache.mean);
        scoreLow_->replace(cache.low);
        scoreHigh_->replace(cache.high);
    }
    const auto tail = [](QLineSeries* line, QList<QPointF> points) {
        if (points.size() < 2) points.clear();  // a lone point draws nothing
        if (line->points() != points) line->replace(points);
    };
    tail(scoreTail_, std::move(curve));
    tail(expectedTail_, std::move(mean));
    tail(lowTail_, std::move(low));
    tail(highTail_, std::move(high));
    const Drawdown& fall = session.LargestFall();
    QList<QPointF> marks;
    if (fall.depth > 0.0) {
        const auto at = [&](std::int64_t spin) {
            return spin == 0 ? start : scores[static_cast<std::size_t>(spin - 1)];
        };
        marks = {{static_cast<double>(fall.peakSpin), at(fall.peakSpin)},
                 {static_cast<double>(fall.troughSpin), at(fall.troughSpin)}};
    }
    if (drawdownMarks_->points() != marks) drawdownMarks_->replace(marks);
    // Ranges move in steps, not with every spin: a new range lays every series out again.
    RoundAxis(spinAxis_, std::max<double>(1.0, static_cast<double>(n)));
    const double margin = std::max(1.0, (highest - lowest) * 0.05);
    if (moneyAxis_->min() > lowest || moneyAxis_->max() < highest ||
        moneyAxis_->max() - moneyAxis_->min() > 2.0 * (highest - lowest + 2.0 * margin)) {
        moneyAxis_->setRange(lowest - 2.0 * margin, highest + 2.0 * margin);
        moneyAxis_->applyNiceNumbers();
    }

    if (n == 0) {
        summaries_[kScoreTab]->setText(Text(kNoSpinsTextId));
        return;
    }
    const double expectedLoss = loss[n - 1];
    const double spread = 2.0 * std::sqrt(variance[n - 1]);
    const double expectedScore = start - expectedLoss;
    const double score = scores[n - 1];
    QString text =
        Text(kDrawdownLineTextId).arg(Money(score), Money(fall.depth)).arg(fall.peakSpin).arg(fall.troughSpin);
    text += QLatin1Char('\n') + Text(kExpectedLossTextId)
                                    .arg(Money(expectedLoss), Money(expectedLoss * kWheelNumbers),
                                         Money(expectedScore - spread), Money(expectedScore + spread));
    if (static_cast<std::int64_t>(n) < kFewestSpinsToJudge) {
        text += QLatin1Char('\n') + Text(kTooFewToJudgeTextId)
                                        .arg(CountOf(resources_, kSpinFormsTextId, static_cast<std::int64_t>(n)),
                                             locale_.toString(kFewestSpinsToJudge));
    } else {
        text += QLatin1Char('\n') +
                Text(std::fabs(score - expectedScore) <= spread ? kWithinLuckTextId : kBeyondLuckTextId);
    }
    summaries_[kScoreTab]->setText(text);
}
QString StatsWindow::ScoreCsv() const {
    const SpinHistory& session = stats_.Session();
    QString out = QStringLiteral("spin,number,score,expected_score,low2sd,high2sd\n");
    for (std::int64_t i = 0; i < session.Size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double expected = session.StartScore() - session.ExpectedLoss()[at];
        const double spread = 2.0 * std::sqrt(session.LossVariance()[at]);
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                   .arg(i + 1)
                   .arg(session.Numbers()[at])
                   .arg(QString::number(session.Scores()[at], 'g', 9), QString::number(expected, 'g', 9),
                        QString::number(expected - spread, 'g', 9), QString::number(expected + spread, 'g', 9));
    }
    return out;
}

}  // namespace vellantorium
