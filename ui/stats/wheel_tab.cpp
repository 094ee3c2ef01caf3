/*
 * Builds and paints the wheel tab: a roulette wheel shaded by hits, a sector table, a bar chart of
 * distances and a summary in words. Data flows from the PlayStats object through Update, which
 * fills the wheel_ and distances_ structs, the table cells and the summary; the two view widgets
 * hold references to those structs and paint from them. Refresh marks the tab stale, and the work
 * is done at once if it is visible, otherwise when it is shown or saved. Retranslate must run
 * before the tab has captions, since the constructor leaves texts empty, and it ends in Refresh.
 * The two save methods bring stale data up to date before they write.
 */
#include "wheel_tab.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "active_resources.h"
#include "chart_parts.h"
#include "outside_file.h"
#include "text_numbers.h"
#include "ui_ids.h"
#include "wheel_text_ids.h"

namespace vellantorium {

namespace {

// Counted on each side of the last number, so five pockets get a frame in all.
constexpr int kNeighboursMarked = 2;
// Sector name, hits, expected hits, and the share with a fair wheel's share in brackets.
constexpr int kSectorColumns = 4;
// Shades run from a fair count to this many standard deviations either way.
constexpr double kShadeSpread = 3.0;
// The habit the signature's sentence prices: a quarter of the wheel one throw in three.
constexpr int kHabitArc = 9;
constexpr double kHabitShare = 1.0 / 3.0;

const QColor kCold(0x2e, 0x6f, 0xb5);
const QColor kHot(0xc0, 0x30, 0x30);
const QColor kMark(0xe8, 0xa0, 0x10);

// Blends each channel in a straight line from a at t = 0 to b at t = 1. Callers keep t within 0 to
// 1, or a channel could leave 0 to 255. Halfway from white to kCold the red is 255 + (46 - 255) *
// 0.5 = 150.5, rounded to 151.
QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

// Shades in steps: a long session's spin seldom moves a pocket to the next,
// and the wheel is drawn again only when one moves.
constexpr int kShadeSteps = 20;

// 0 at the expected count, down to -kShadeSteps below it, up to kShadeSteps above.
int ShadeStep(std::int64_t hits, double expected) {
    // With no spins the formula below would divide zero by zero.
    if (expected <= 0.0) return 0;
    // A pocket's count is binomial with chance 1/37, so its variance is expected * (1 - 1/37).
    // After 370 spins 10 hits are expected with a deviation of about 3.12; 16 hits give z = 1.92,
    // and 1.92 / 3 * 20 rounds to step 13. Beyond three deviations the clamp holds the step at 20
    // either way.
    const double z = (static_cast<double>(hits) - expected) / std::sqrt(expected * (1.0 - 1.0 / kWheelNumbers));
    return static_cast<int>(std::lround(std::clamp(z / kShadeSpread, -1.0, 1.0) * kShadeSteps));
}

// White at the expected count, blue below it, red above.
QColor Shade(int step) {
    const double t = static_cast<double>(step) / kShadeSteps;
    return t < 0.0 ? Mix(Qt::white, kCold, -t) : Mix(Qt::white, kHot, t);
}

QColor PocketColour(int number) {
    static constexpr std::array<int, 18> kReds{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    // Zero is answered before the search: it is not in the red list and would come out black.
    if (number == 0) return {0x1f, 0x7a, 0x3a};
    return std::find(kReds.begin(), kReds.end(), number) != kReds.end() ? QColor(0xb0, 0x20, 0x20)
                                                                        : QColor(0x20, 0x20, 0x20);
}

// One pocket's ring segment between two radii; zero at the top, clockwise.
QPainterPath Pocket(QPointF centre, double inner, double outer, int position) {
    const double span = 360.0 / kWheelNumbers;
    const double middle = 90.0 - position * span;  // Qt counts degrees anticlockwise from three o'clock
    const QRectF out(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF in(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
    QPainterPath path;
    // The outline starts at the outer arc's anticlockwise end and runs clockwise, then back along
    // the inner arc. arcTo joins the two arcs with a straight line, which makes one side, and
    // closing the path makes the other. Position 0 is centred on 90 degrees, position 1 on about
    // 80.3.
    path.arcMoveTo(out, middle + span / 2);
    path.arcTo(out, middle + span / 2, -span);
    path.arcTo(in, middle - span / 2, span);
    path.closeSubpath();
    return path;
}

// Holds the wrapped summary apart from the page's layout: a new text asks the
// layouts above it again, and the tab would then be laid out and repainted
// whole on every spin. Here only the label repaints, and the page is laid out
// again only when the text needs more height, or at another width.
class SummaryBox final : public QWidget {
public:
    SummaryBox(QLabel* label, QWidget* parent) : QWidget(parent), label_(label) {
        // The label comes without a parent and is owned by this box from here on. It is in no
        // layout, so resizeEvent has to give it its geometry.
        label_->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // With a fixed vertical policy this height is what the page's layout grants, so height_ alone
    // decides how tall the summary is.
    QSize sizeHint() const override { return {label_->sizeHint().width(), height_}; }
    QSize minimumSizeHint() const override { return {0, height_}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        label_->setGeometry(rect());
        // A change of height alone, such as the one Fit asks for through updateGeometry, leaves
        // the text's wrapping as it was and needs no new measure.
        if (width() != width_) Fit(true);
    }
    bool event(QEvent* event) override {
        // Since the box has no layout of its own, Qt posts this event here when the label's size
        // hint changes. Handling it here keeps the request from travelling up to the page.
        if (event->type() == QEvent::LayoutRequest) {
            Fit(false);
            return true;
        }
        return QWidget::event(event);
    }

private:
    // Grows with the text; shrinks only when the width changed.
    void Fit(bool newWidth) {
        const int needed = label_->heightForWidth(width());
        // When the text drops from five lines to four at the same width, the box keeps the height
        // of five, so the wheel above does not jump. A new width takes the measured height in both
        // directions.
        if (needed == height_ || (!newWidth && needed < height_)) return;
        width_ = width();
        height_ = needed;
        updateGeometry();
    }

    QLabel* label_;
    // No widget is this wide, so the first resize always measures the text.
    int width_ = -1;
    int height_ = 0;
};

}  // namespace

// Paints in two layers: the shaded wheel with its legend, kept in a pixmap, and over it the frames
// and the large last number, drawn afresh on each paint. A spin that moves no shade therefore
// costs one pixmap copy and a few outlines.
class WheelTab::WheelView final : public QWidget {
public:
    WheelView(const WheelPicture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        setMinimumSize(300, 340);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Painted whole: nothing beneath it is painted again on each spin.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        std::array<int, kWheelNumbers> steps{};
        for (int n = 0; n < kWheelNumbers; ++n) {
            steps[static_cast<std::size_t>(n)] =
                ShadeStep(picture_.counts[static_cast<std::size_t>(n)], picture_.expected);
        }
        // The wheel and its legend as they were unless a shade, the size or a text moved.
        const QStringList texts{picture_.title, picture_.fewer, picture_.asExpected, picture_.more, picture_.marks};
        // Steps are compared rather than counts, so a hit that rounds to the same shade keeps the
        // pixmap. The size is compared in device pixels, by the same expression that creates the
        // pixmap, so a move to a screen of another scale also redraws. At first kept_ is null and
        // its size cannot match. keptSteps_ must be stored before DrawWheel, which takes its
        // shades from there.
        if (steps != keptSteps_ || texts != keptTexts_ || kept_.size() != size() * devicePixelRatioF()) {
            keptSteps_ = steps;
            keptTexts_ = texts;
            kept_ = QPixmap(size() * devicePixelRatioF());
            // With the ratio set, DrawWheel can work in the widget's own units while the pixmap
            // holds the finer pixels.
            kept_.setDevicePixelRatio(devicePixelRatioF());
            QPainter painter(&kept_);
            DrawWheel(painter);
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, kept_);
        if (picture_.last < 0) return;
        const Geometry g = Measure();
        // The same limit as in DrawWheel: where no pockets are drawn there is nothing to frame.
        if (g.outer <= 20) return;
        painter.setRenderHint(QPainter::Antialiasing);
        // The last spin is a number, while Pocket wants its place on the wheel.
        const int at = WheelPosition(picture_.last);
        painter.setBrush(Qt::NoBrush);
        for (int d = -kNeighboursMarked; d <= kNeighboursMarked; ++d) {
            painter.setPen(QPen(d == 0 ? kMark : kMark.lighter(130), d == 0 ? 4 : 2));
            // Adding the wheel's size keeps the remainder from going negative: at position 0 the
            // second neighbour back is (0 - 2 + 37) % 37 = 35.
            painter.drawPath(Pocket(g.centre, g.inner, g.outer, (at + d + kWheelNumbers) % kWheelNumbers));
        }
        QFont big = font();
        big.setPointSizeF(std::max(10.0, g.inner / 3.0));
        big.setBold(true);
        painter.setFont(big);
        painter.setPen(PocketColour(picture_.last));
        painter.drawText(QRectF(g.centre.x() - g.inner, g.centre.y() - g.inner, 2 * g.inner, 2 * g.inner),
                         Qt::AlignCenter, QString::number(picture_.last));
    }

private:
    struct Geometry {
        QPointF centre;
        double outer = 0.0;
        double band = 0.0;  // the numbers in their own colours outside, the shades inside
        double inner = 0.0;
        double legendTop = 0.0;
    };

    // Shared by paintEvent and DrawWheel, so that the frames fall exactly on the pockets in the
    // pixmap. Three text lines and 14 pixels are set aside for the legend. In a 400 by 400 widget
    // with 16 pixel lines, side is min(400, 338) - 8 = 330, so outer is 165, band 138.6, inner
    // 85.8 and the legend starts at 340.
    Geometry Measure() const {
        const int line = fontMetrics().height();
        const double side = std::min(width(), height() - (3 * line + 14)) - 8;
        Geometry g;
        g.centre = QPointF(width() / 2.0, 4 + side / 2);
        g.outer = side / 2;
        g.band = g.outer * 0.84;
        g.inner = g.outer * 0.52;
        g.legendTop = 4 + side + 6;
        return g;
    }

    void DrawWheel(QPainter& painter) const {
        painter.setRenderHint(QPainter::Antialiasing);
        // A new pixmap's contents are undefined, and the widget promises to paint every pixel, so
        // the whole area is filled first.
        painter.fillRect(rect(), palette().window());
        const int line = fontMetrics().height();
        const Geometry g = Measure();
        if (g.outer > 20) {
            QFont numbers = font();
            numbers.setPointSizeF(std::max(6.0, g.outer / 18.0));
            numbers.setBold(true);
            painter.setFont(numbers);
            for (int i = 0; i < kWheelNumbers; ++i) {
                const int number = kWheelOrder[static_cast<std::size_t>(i)];
                painter.setPen(QPen(Qt::lightGray, 0));
                // The loop goes by position on the wheel, but counts and steps are indexed by
                // number; mixing the two would shade the wrong pockets.
                painter.setBrush(Shade(keptSteps_[static_cast<std::size_t>(number)]));
                painter.drawPath(Pocket(g.centre, g.inner, g.band, i));
                painter.setBrush(PocketColour(number));
                painter.drawPath(Pocket(g.centre, g.band, g.outer, i));
                const double angle = (90.0 - i * 360.0 / kWheelNumbers) * M_PI / 180.0;
                const double at = (g.band + g.outer) / 2;
                // The angle runs anticlockwise while the screen's y grows downwards, hence the
                // minus before the sine. Position 0 lands straight above the centre, midway
                // through the coloured band.
                const QPointF spot(g.centre.x() + at * std::cos(angle), g.centre.y() - at * std::sin(angle));
                painter.setPen(Qt::white);
                painter.drawText(QRectF(spot.x() - 14, spot.y() - 8, 28, 16), Qt::AlignCenter, QString::number(number));
            }
        }
        // The legend: what a shade means, then what the frames mark.
        painter.setFont(font());
        painter.setPen(palette().windowText().color());
        const double top = g.legendTop;
        painter.drawText(QRectF(4, top, width() - 8, line), Qt::AlignHCenter | Qt::AlignVCenter, picture_.title);
        const double barWidth = std::min(260.0, width() - 16.0);
        const QRectF bar((width() - barWidth) / 2, top + line + 2, barWidth, line * 0.6);
        // The same three colours as Shade, so the bar's ends stand for kShadeSpread deviations or
        // more.
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0.0, kCold);
        gradient.setColorAt(0.5, Qt::white);
        gradient.setColorAt(1.0, kHot);
        painter.setPen(QPen(Qt::gray, 0));
        painter.setBrush(gradient);
        painter.drawRect(bar);
        painter.setPen(palette().windowText().color());
        const double labels = bar.bottom() + 1;
        const double third = width() / 3.0;
        // Each of the three boxes is two thirds of the widget wide and centred on its point of the
        // bar: left end, middle, right end.
        painter.drawText(QRectF(bar.left() - third, labels, 2 * third, line), Qt::AlignHCenter, picture_.fewer);
        painter.drawText(QRectF(width() / 2.0 - third, labels, 2 * third, line), Qt::AlignHCenter, picture_.asExpected);
        painter.drawText(QRectF(bar.right() - third, labels, 2 * third, line), Qt::AlignHCenter, picture_.more);
        painter.drawText(QRectF(4, labels + line, width() - 8, line), Qt::AlignHCenter, picture_.marks);
    }

    mutable std::array<int, kWheelNumbers> keptSteps_{};
    QStringList keptTexts_;
    QPixmap kept_;

private:
    // A reference to the tab's own struct: Update changes it in place and then calls update() to
    // have it painted.
    const WheelPicture& picture_;
};

// Draws one bar for each distance from 0 to 36, with a line at the fair wheel's level and the
// strongest arc in the marking colour. Nothing is kept between paints.
class WheelTab::DistanceView final : public QWidget {
public:
    DistanceView(const DistancePicture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        setMinimumSize(280, 150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        const QFontMetrics metrics(font());
        const int line = metrics.height();
        painter.setPen(palette().windowText().color());
        painter.drawText(QRectF(4, 2, width() - 8, line), Qt::AlignHCenter, picture_.title);
        const QRectF plot(24, line + 6, width() - 32, height() - 2 * line - 12);
        // Below one pixel per bar, or with almost no height, only the title is shown.
        if (plot.height() < 20 || plot.width() < 37) return;
        // Starting from the expected count keeps its line inside the plot, and the floor of 1
        // avoids a division by zero before any distance is counted. The tenth added below leaves
        // headroom: a tallest bar of 20 gives a top of 22 and fills about 91 % of the height.
        double top = std::max(1.0, picture_.expected);
        for (const std::int64_t c : picture_.distances) top = std::max(top, static_cast<double>(c));
        top *= 1.1;
        const double step = plot.width() / kWheelNumbers;
        for (int d = 0; d < kWheelNumbers; ++d) {
            // The arc may run past 36 back to 0. With start 35 and length 4, distance 0 gives (0 -
            // 35 + 37) % 37 = 2, inside; distance 2 gives 4, outside. A length of 0 marks no bar.
            const bool inArc =
                picture_.arcLength > 0 && (d - picture_.arcStart + kWheelNumbers) % kWheelNumbers < picture_.arcLength;
            const double h = plot.height() * static_cast<double>(picture_.distances[static_cast<std::size_t>(d)]) / top;
            painter.fillRect(QRectF(plot.left() + d * step + 1, plot.bottom() - h, std::max(1.0, step - 2), h),
                             inArc ? kMark : kCold);
        }
        const double y = plot.bottom() - plot.height() * picture_.expected / top;
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        painter.setPen(palette().windowText().color());
        for (const int d : {0, 9, 18, 27, 36}) {
            const double x = plot.left() + (d + 0.5) * step;
            painter.drawText(QRectF(x - 15, plot.bottom() + 1, 30, line), Qt::AlignHCenter, QString::number(d));
        }
        painter.drawText(QRectF(plot.left(), plot.top(), plot.width() - 2, line), Qt::AlignRight,
                         picture_.expectedName);
        painter.setPen(kMark.darker(130));
        painter.drawText(QRectF(plot.left(), plot.top() + line, plot.width() - 2, line), Qt::AlignRight,
                         picture_.arcName);
    }

private:
    const DistancePicture& picture_;
};

// The stats and resources are kept by reference and must outlive the tab. Widgets are built here
// without captions, and locale_ stays the C locale until Retranslate sets it.
WheelTab::WheelTab(PlayStats& stats, const ActiveResources& resources, std::filesystem::path logPath,
                   std::function<QString(const QString&)> chooseFile, QWidget* parent)
    : QWidget(parent),
      stats_(stats),
      resources_(resources),
      logPath_(std::move(logPath)),
      chooseFile_(std::move(chooseFile)) {
    // This container is what SavePng grabs: the wheel, the table and the distance chart. The
    // summary and the buttons lie outside it and do not appear in the picture.
    picture_ = new QWidget(this);
    picture_->setAutoFillBackground(true);
    wheelView_ = new WheelView(wheel_, picture_);
    distanceView_ = new DistanceView(distances_, picture_);
    sectors_ = new QTableWidget(kWheelSectors, kSectorColumns, picture_);
    sectors_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sectors_->setSelectionMode(QAbstractItemView::NoSelection);
    sectors_->setFocusPolicy(Qt::NoFocus);
    sectors_->verticalHeader()->setVisible(false);
    // Sized when a text grows longer, not on every change of a count: sizing to
    // contents measures every cell again on each change.
    sectors_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sectors_->horizontalHeader()->setStretchLastSection(true);
    sectors_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell gets its item here, once; Retranslate and Update use the items without a null
    // check.
    for (int row = 0; row < kWheelSectors; ++row) {
        for (int column = 0; column < kSectorColumns; ++column) {
            auto* item = new QTableWidgetItem;
            if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sectors_->setItem(row, column, item);
        }
    }
    // Rows as tall as their text: the tab shares its height with the wheel and the summary.
    sectors_->verticalHeader()->setDefaultSectionSize(sectors_->fontMetrics().height() + 6);
    sectors_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int rows = sectors_->verticalHeader()->defaultSectionSize() * kWheelSectors;
    // The vertical scroll bar is off, so the fixed height has to hold the header, all rows and the
    // frame at top and bottom.
    sectors_->setFixedHeight(rows + sectors_->horizontalHeader()->sizeHint().height() + 2 * sectors_->frameWidth());

    auto* right = new QVBoxLayout;
    right->addWidget(sectors_);
    right->addWidget(distanceView_, 1);
    auto* top = new QHBoxLayout(picture_);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(wheelView_, 5);
    top->addLayout(right, 6);

    summary_ = new QLabel;
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setAutoFillBackground(true);  // opaque: its new text repaints only itself
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    png_ = new QPushButton(this);
    csv_ = new QPushButton(this);
    // An empty path from the chooser means nothing is saved and nothing is said; a false result
    // from SavePng brings up a warning with the path.
    connect(png_, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile_(QStringLiteral("PNG (*.png)"));
        if (!path.isEmpty() && !SavePng(path))
            QMessageBox::warning(this, window()->windowTitle(), Text(kCannotSaveTextId).arg(path));
    });
    connect(csv_, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile_(QStringLiteral("CSV (*.csv)"));
        if (!path.isEmpty() && !SaveCsv(path))
            QMessageBox::warning(this, window()->windowTitle(), Text(kCannotSaveTextId).arg(path));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(png_);
    buttons->addWidget(csv_);
    auto* page = new QVBoxLayout(this);
    page->addWidget(picture_, 1);
    page->addWidget(new SummaryBox(summary_, this));
    page->addLayout(buttons);
}

WheelTab::~WheelTab() = default;

QWidget* WheelTab::wheelView() const {
    return wheelView_;
}

QString WheelTab::Text(int id) const {
    return resources_.QText(id);
}

// "1 из 6", or a percentage when likely, as the numbers tab says it.
QString WheelTab::Chance(double p) const {
    if (!std::isfinite(p)) return QStringLiteral("—");
    // Odds lose their meaning for likely events, where "1 in" would round to 1 or 2, so these
    // become a percentage, capped at 100. A p of 0.02 goes on to the line below and gives 1 in 50.
    if (p >= 0.5) return locale_.toString(std::min(100.0, p * 100.0), 'f', 0) + QStringLiteral(" %");
    return Text(kOddsTextId).arg(locale_.toString(static_cast<qlonglong>(std::llround(1.0 / p))));
}

QString WheelTab::Percent(double value) const {
    return locale_.toString(value, 'f', 1) + QStringLiteral(" %");
}

// An expected count: whole from ten up, one decimal below.
QString WheelTab::Count(double value) const {
    // The choice is made before rounding, so 9.96 still takes one decimal and reads 10.0.
    return locale_.toString(value, 'f', value >= 10.0 ? 0 : 1);
}

QString WheelTab::ArcSentence(const ArcHits& arc) const {
    // The end is inclusive and may wrap: start 35 with length 4 ends at 38 % 37 = 1. Both ends are
    // positions, turned into pocket numbers through kWheelOrder below. The arguments fill the
    // text's place markers in rising order, so the translated texts must number them in this
    // sequence.
    const int last = (arc.start + arc.length - 1) % kWheelNumbers;
    return Text(arc.familyWise.below ? kArcScanBelowTextId : kArcScanTextId)
        .arg(CountOf(resources_, kPocketFormsTextId, arc.length))
        .arg(kWheelOrder[static_cast<std::size_t>(arc.start)])
        .arg(kWheelOrder[static_cast<std::size_t>(last)])
        .arg(CountOf(resources_, kTimesFormsTextId, arc.hits), Count(arc.expected), Chance(arc.familyWise.p));
}

void WheelTab::Retranslate() {
    // Set first, because the Refresh at the end may format numbers with it at once.
    locale_ = TextLocale(resources_);
    const QStringList headers{Text(kSectorColumnTextId), Text(kHitsColumnTextId), Text(kExpectedColumnTextId),
                              Text(kShareColumnTextId)};
    sectors_->setHorizontalHeaderLabels(headers);
    // The sector names must have consecutive text ids, in the same order as the rows that
    // HitsBySector fills.
    for (int s = 0; s < kWheelSectors; ++s) sectors_->item(s, 0)->setText(Text(kVoisinsTextId + s));
    // Needed here because Update resizes the columns only when one of its own cells grows, which
    // takes no account of headers and names.
    sectors_->resizeColumnsToContents();
    wheel_.title = Text(kShadeLegendTextId);
    wheel_.fewer = Text(kFewerTextId);
    wheel_.asExpected = Text(kAsExpectedTextId);
    wheel_.more = Text(kMoreTextId);
    wheel_.marks = Text(kMarkLegendTextId);
    distances_.title = Text(kDistancesTitleTextId);
    distances_.expectedName = QStringLiteral("— ") + Text(kExpectedTextId);
    distances_.arcName = Text(kArcColourTextId);
    png_->setText(Text(kSavePngTextId));
    csv_->setText(Text(kSaveCsvTextId));
    Refresh();
}

void WheelTab::Refresh() {
    // Marked before the visibility check, so that a hidden tab remembers the change until
    // showEvent or a save picks it up.
    stale_ = true;
    if (isVisible()) Update();
}

void WheelTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) Update();
}

// Recomputes everything shown: the structs the views paint from, then the table, then the summary
// text. The distance counter is the one part that continues from its earlier state; totals and
// scans are worked out anew each time.
void WheelTab::Update() {
    stale_ = false;
    const WheelCounts& counts = stats_.Counts();
    const std::span<const std::uint8_t> spins = stats_.WheelSpins();
    // The distances read on from the last spin seen, and again from the start
    // after an undo, a reset of the log switch or anything else but a spin.
    if (signatureRevision_ != stats_.Revision() || signature_.Read() > spins.size()) {
        signature_.Reset();
        signatureRevision_ = stats_.Revision();
    }
    // The whole list is passed each time; the counter goes on from where its last read ended, or
    // from the start after the Reset above.
    signature_.Extend(spins);
    std::int64_t total = 0;
    for (const std::int64_t c : counts) total += c;

    wheel_.counts = counts;
    wheel_.expected = static_cast<double>(total) / kWheelNumbers;
    // back() is undefined on an empty span, and -1 tells WheelView to draw no frames and no
    // number.
    wheel_.last = spins.empty() ? -1 : spins.back();
    const auto sectors = HitsBySector(counts);
    bool longer = false;
    for (int s = 0; s < kWheelSectors; ++s) {
        const SectorHits& hits = sectors[static_cast<std::size_t>(s)];
        const QString fair = Percent(100.0 * hits.pockets / kWheelNumbers);
        // The share column pairs the observed share with the fair one: a sector of 12 pockets has
        // 100 * 12 / 37 = 32.4 % in its brackets. Without spins the observed share is a dash.
        const QStringList cells{QString::number(hits.hits), locale_.toString(hits.expected, 'f', 1),
                                (total > 0 ? Percent(hits.share * 100.0) : QStringLiteral("—")) + QStringLiteral(" (") +
                                    fair + QLatin1Char(')')};
        // Starts at 1 because column 0 holds the name set by Retranslate; cells are therefore read
        // at column - 1.
        for (int column = 1; column <= cells.size(); ++column) {
            QTableWidgetItem* item = sectors_->item(s, column);
            if (item->text() == cells[column - 1]) continue;
            // The number of characters stands in for the width, which avoids measuring text on
            // every spin. It is compared before setText replaces the old text.
            longer = longer || cells[column - 1].size() > item->text().size();
            item->setText(cells[column - 1]);
        }
    }
    if (longer) sectors_->resizeColumnsToContents();

    const DealerSignature signature = ReadSignature(signature_.Distances(), null_);
    distances_.distances = signature.distances;
    distances_.expected = static_cast<double>(signature.test.spins) / kWheelNumbers;
    // Without distances there is no strongest arc to mark, and the zero length leaves all bars in
    // the plain colour.
    distances_.arcStart = signature.test.spins > 0 ? signature.scan.Strongest().start : 0;
    distances_.arcLength = signature.test.spins > 0 ? signature.scan.Strongest().length : 0;
    wheelView_->update();
    distanceView_->update();

    QString text;
    if (total == 0) {
        text = Text(kNoSpinsTextId);
    } else {
        const ArcScan scan = ScanArcs(CountsByPosition(counts), null_);
        text = ArcSentence(scan.Strongest());
        const DetectableArc detectable = null_.Detectable(total);
        const QString spinCount = CountOf(resources_, kSpinFormsTextId, total);
        // The share is not finite when there are too few spins for an arc to be detectable, and
        // the summary then says so instead of giving a figure.
        if (std::isfinite(detectable.share)) {
            text += QLatin1Char('\n') +
                    Text(kSectorDetectableTextId)
                        .arg(spinCount, CountOf(resources_, kPocketFormsTextId, detectable.length),
                             locale_.toString(static_cast<qlonglong>(std::llround(detectable.Excess() * 100.0))));
        } else {
            text += QLatin1Char('\n') + Text(kSectorScanTooFewTextId).arg(spinCount);
        }
    }
    // There can be hits while no distance has been counted yet; with no hits at all the text above
    // has already said enough.
    if (signature.test.spins == 0) {
        if (total > 0) text += QLatin1Char('\n') + Text(kNoSignatureTextId);
    } else {
        const ArcHits& arc = signature.scan.Strongest();
        // This arc is made of distances, not wheel positions, so its ends are printed as they are,
        // without the kWheelOrder lookup that ArcSentence needs.
        text += QLatin1Char('\n') + Text(arc.familyWise.below ? kSignatureBelowTextId : kSignatureTextId)
                                        .arg(locale_.toString(signature.test.chiSquare, 'g', 4),
                                             locale_.toString(signature.test.pValue, 'g', 3))
                                        .arg(arc.start)
                                        .arg((arc.start + arc.length - 1) % kWheelNumbers)
                                        .arg(CountOf(resources_, kTimesFormsTextId, arc.hits), Count(arc.expected),
                                             Chance(arc.familyWise.p));
    }
    if (total > 0) {
        // Worked out once, at the first update that has hits, and kept for the life of the
        // program.
        static const double lambda = DetectableNoncentrality();
        const double needed = SpinsToSeeSignature(kHabitArc, kHabitShare, lambda);
        // Two significant digits: a round figure, and "спинов" whatever it is.
        const double scale = std::pow(10.0, std::floor(std::log10(needed)) - 1);
        // For needed = 12345 the scale is 10^(4 - 1) = 1000, 12.345 rounds to 12 and the text
        // shows 12000. A value of 9960 has scale 100, rounds to 100 and becomes 10000.
        text += QLatin1Char('\n') +
                Text(kSignatureMeaningTextId)
                    .arg(locale_.toString(static_cast<qlonglong>(std::llround(needed / scale) * std::llround(scale))));
    }
    // An unchanged summary is left alone, which spares the label a repaint and SummaryBox a
    // measure.
    if (summary_->text() != text) summary_->setText(text);
}

QString WheelTab::Csv() const {
    // These distances are as the last Update left them, while the hits are read from the stats
    // now. A caller that needs the two to agree must have the tab up to date, as SaveCsv does.
    WheelCounts distances = signature_.Distances();
    std::int64_t total = 0;
    std::int64_t intervals = 0;
    for (const std::int64_t c : stats_.Counts()) total += c;
    for (const std::int64_t c : distances) intervals += c;
    QString out = QStringLiteral("position,number,hits,expected,sectors,distance,distance_hits,distance_expected\n");
    // Fixed keys, independent of the language; their order must match the WheelSector values the
    // loop casts to.
    static constexpr std::array<const char*, kWheelSectors> kKeys{"voisins", "tiers", "orphelins", "jeu_zero"};
    // Each row uses i in two unrelated roles: in the first five columns as a position on the
    // wheel, in the last three as a distance.
    for (int i = 0; i < kWheelNumbers; ++i) {
        const int number = kWheelOrder[static_cast<std::size_t>(i)];
        QStringList in;
        for (int s = 0; s < kWheelSectors; ++s) {
            const auto numbers = SectorNumbers(static_cast<WheelSector>(s));
            // A number may belong to several sectors or to none. The keys are joined with spaces
            // so that they stay within one comma-separated field.
            if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
                in.append(QLatin1String(kKeys[static_cast<std::size_t>(s)]));
        }
        // QString::number ignores the tab's locale and writes a decimal point, so a decimal comma
        // cannot split a field.
        out += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                   .arg(i)
                   .arg(number)
                   .arg(stats_.Counts()[static_cast<std::size_t>(number)])
                   .arg(QString::number(static_cast<double>(total) / kWheelNumbers, 'g', 9), in.join(QLatin1Char(' ')))
                   .arg(i)
                   .arg(distances[static_cast<std::size_t>(i)])
                   .arg(QString::number(static_cast<double>(intervals) / kWheelNumbers, 'g', 9));
    }
    return out;
}

bool WheelTab::SavePng(const QString& path) {
    if (stale_) Update();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image is encoded in memory first, and the chain stops at the first failure, so
    // WriteBytes is not called for a picture that could not be encoded.
    return buffer.open(QIODevice::WriteOnly) && picture_->grab().save(&buffer, "PNG") &&
           WriteBytes(path, bytes, logPath_);
}

bool WheelTab::SaveCsv(const QString& path) {
    // The distances as the tab shows them, brought up to date first.
    if (stale_) Update();
    return WriteBytes(path, Csv().toUtf8(), logPath_);
}

}  // namespace vellantorium
