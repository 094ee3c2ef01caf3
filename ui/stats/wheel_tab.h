#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "dealer_signature.h"
#include "sector_scan.h"
#include "play_stats.h"
#include "wheel_layout.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vellantorium {

class ActiveResources;

// What the wheel's picture shows: each pocket's hits against the expected
// count, the last number and its neighbours.
struct WheelPicture {
    WheelCounts counts{};
    double expected = 0.0;
    int last = -1;  // -1 before the first spin
    QString title, fewer, asExpected, more, marks;
};

// The pockets' distances to the next number against a fair wheel's.
struct DistancePicture {
    WheelCounts distances{};
    double expected = 0.0;
    int arcStart = 0;  // the most frequent arc of distances
    int arcLength = 0;
    QString title, expectedName, arcName;
};

// The "Колесо" tab of the statistics window: the wheel drawn in its order and
// shaded by hits, the racetrack's sectors, the scan of arcs for a sector that
// comes up too often, and the dealer's signature. Redrawn when in view; a
// refresh while hidden waits for the tab to be shown.
class WheelTab final : public QWidget {
public:
    // Both picture widgets paint from these alone.
    class WheelView;
    class DistanceView;

    WheelTab(PlayStats& stats, const ActiveResources& resources, std::filesystem::path logPath,
             std::function<QString(const QString& filter)> chooseFile, QWidget* parent = nullptr);
    ~WheelTab() override;

    void Refresh();
    void Retranslate();

    bool SavePng(const QString& path);
    bool SaveCsv(const QString& path);
    QString Csv() const;

    QLabel* summaryLabel() const { return summary_; }
    QTableWidget* sectorsTable() const { return sectors_; }
    const WheelPicture& wheelPicture() const { return wheel_; }
    const DistancePicture& distancePicture() const { return distances_; }
    QWidget* picture() const { return picture_; }
    QWidget* wheelView() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Update();
    QString Text(int id) const;
    QString Chance(double p) const;
    QString Count(double value) const;
    QString Percent(double value) const;
    QString ArcSentence(const ArcHits& arc) const;

    PlayStats& stats_;
    const ActiveResources& resources_;
    std::filesystem::path logPath_;
    std::function<QString(const QString&)> chooseFile_;
    QLocale locale_ = QLocale::c();
    bool stale_ = true;

    ScanNull null_;
    SignatureCounter signature_;
    std::uint64_t signatureRevision_ = 0;
    WheelPicture wheel_;
    DistancePicture distances_;

    QWidget* picture_ = nullptr;
    WheelView* wheelView_ = nullptr;
    DistanceView* distanceView_ = nullptr;
    QTableWidget* sectors_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* png_ = nullptr;
    QPushButton* csv_ = nullptr;
};

}  // namespace vellantorium
