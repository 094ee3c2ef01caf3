#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "background_job.h"
#include "settings_model.h"
#include "stop_rules.h"

class QLabel;
class QLineEdit;

namespace vellantorium {

class ActiveResources;

// CLimitsDialog, the limits dialog ("Лимиты"): the five limits as text
// fields, empty for off, and a risk card
// for the current settings, the table's la partage and the limits shown,
// worked out off the user-interface thread from random sessions of the risk
// runs.
class CLimitsDialog final : public QDialog {
    Q_OBJECT

public:
    CLimitsDialog(const StopLimits& limits, const SettingsModel& settings, bool laPartage,
                  const ActiveResources& resources, QWidget* parent);
    // Stops the risk card's job and waits for it.
    ~CLimitsDialog() override;

    // What the fields hold now; a field that is not a number above zero is off.
    StopLimits Limits() const;
    // The limits, or none with what is wrong with the first field that cannot
    // be read: nothing the player typed is ever dropped.
    std::optional<StopLimits> ReadLimits(QString* error) const;
    // What "OK" last found wrong, empty when nothing.
    QString ErrorText() const;
    QLineEdit* Edit(StopRule rule) const { return edits_[StopRuleIndex(rule)]; }
    QLabel* RiskCard() const { return risk_; }
    // Works the card out again for the fields as they are, in the background;
    // the card shows the figures once they come.
    void StartRiskCard();
    bool RiskCardReady() const { return ready_; }

    static constexpr int kRiskSessions = 1000;

    // "OK" closes only when every field reads; else it says why and stays.
    void accept() override;

private:
    void ShowRisk(const StopLimits& limits, const std::array<double, kStopRuleCount>& stopped, double belowZero,
                  double expectedLoss, double staked, long long spins);
    QString Money(double value) const;
    void FitContents();
    QString FieldName(int k) const;

    const ActiveResources& resources_;
    SettingsModel settings_;
    bool laPartage_ = false;
    char separator_ = '.';
    std::array<QLineEdit*, kStopRuleCount> edits_{};
    QLabel* error_ = nullptr;
    QLabel* risk_ = nullptr;
    bool ready_ = false;
    // The figures for the limits shown; not done when cancelled.
    struct CardFigures {
        StopLimits limits;
        std::int64_t spins = 0;
        bool done = false;
        std::array<double, kStopRuleCount> stopped{};
        double belowZero = 0.0;
        double expectedLoss = 0.0;
        double staked = 0.0;
    };
    BackgroundJob<CardFigures> riskJob_;
};

}  // namespace vellantorium
