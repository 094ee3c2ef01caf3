#include "limits_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <vector>

#include "active_resources.h"
#include "configuration.h"
#include "limits_file.h"
#include "risk_figures.h"
#include "risk_session.h"
#include "safe_format.h"
#include "ui_ids.h"

namespace vellantorium {

namespace {

// A session of the card without a spin limit, and the longest one: the card
// must come within a few seconds.
constexpr std::int64_t kCardSpins = 500;
constexpr std::int64_t kLongestCardSpins = 2000;
constexpr std::uint64_t kCardSeed = 1;

QString Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString Fixed(double value, const char* unit) {
    return QString::number(value, 'f', 2) + QLatin1String(unit);
}

}  // namespace

CLimitsDialog::CLimitsDialog(const StopLimits& limits, const SettingsModel& settings, const ActiveResources& resources,
                             QWidget* parent)
    : QDialog(parent), resources_(resources), settings_(settings) {
    setWindowTitle(resources.QText(kLimitsTitleTextId));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const std::array<std::optional<double>, kStopRuleCount> values{
        limits.stopLoss, limits.takeProfit, limits.maxStake,
        limits.maxSpins ? std::optional<double>(static_cast<double>(*limits.maxSpins)) : std::nullopt, limits.minutes};
    for (int k = 0; k < kStopRuleCount; ++k) {
        edits_[k] = new QLineEdit(this);
        edits_[k]->setObjectName(QString::fromLatin1(StopRuleName(static_cast<StopRule>(k + 1)).data()));
        if (values[k]) edits_[k]->setText(Number(*values[k]));
        form->addRow(resources.QText(kFirstLimitLabelTextId + k), edits_[k]);
        connect(edits_[k], &QLineEdit::editingFinished, this, &CLimitsDialog::StartRiskCard);
    }
    layout->addLayout(form);
    auto* hint = new QLabel(resources.QText(kLimitsHintTextId), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    risk_ = new QLabel(this);
    risk_->setObjectName(QStringLiteral("riskCard"));
    risk_->setWordWrap(true);
    risk_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    risk_->setMinimumWidth(340);
    layout->addWidget(risk_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    StartRiskCard();
}

CLimitsDialog::~CLimitsDialog() {
    StopWorker();
}

StopLimits CLimitsDialog::Limits() const {
    const auto text = [this](int k) { return edits_[k]->text().trimmed().toStdString(); };
    StopLimits limits;
    limits.stopLoss = ParseLimitMoney(text(0));
    limits.takeProfit = ParseLimitMoney(text(1));
    limits.maxStake = ParseLimitMoney(text(2));
    limits.maxSpins = ParseLimitCount(text(3));
    limits.minutes = ParseLimitMoney(text(4));
    return limits;
}

void CLimitsDialog::StopWorker() {
    if (cancel_) cancel_->store(true);
    if (worker_.joinable()) worker_.join();
}

void CLimitsDialog::StartRiskCard() {
    StopWorker();
    ready_ = false;
    risk_->setText(resources_.QText(kRiskWorkingTextId));
    StopLimits limits = Limits();
    limits.minutes.reset();  // random sessions have no time of play
    const std::int64_t spins = std::min(limits.maxSpins.value_or(kCardSpins), kLongestCardSpins);
    RiskConfiguration configuration;
    configuration.files[std::string(kCurrentConfigurationName)] = ConfigurationBytes(settings_);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++generation_;
    QPointer<CLimitsDialog> self(this);
    // The same sessions as "--runs 1000 --random N --seed 1" with these limits.
    worker_ = std::thread([self, cancel = cancel_, configuration, limits, spins, generation] {
        std::vector<SessionResult> results;
        results.reserve(kRiskSessions);
        for (int s = 0; s < kRiskSessions; ++s) {
            if (cancel->load()) return;
            results.push_back(RunRiskSession(configuration, static_cast<std::uint64_t>(s), kCardSeed + s,
                                             static_cast<std::uint64_t>(spins), std::nullopt, limits));
        }
        const RiskFigures f = ComputeRiskFigures(results, false, true);
        const double stopLossFirst = f.shareStopped[StopRuleIndex(StopRule::StopLoss)];
        QMetaObject::invokeMethod(
            self,
            [self, f, stopLossFirst, spins, generation] {
                if (self && self->generation_ == generation)
                    self->ShowRisk(stopLossFirst, f.shareBelowZero, -f.mean, spins);
            },
            Qt::QueuedConnection);
    });
}

void CLimitsDialog::ShowRisk(double stopLossFirst, double belowZero, double expectedLoss, long long spins) {
    const auto line = [this](int id, const QString& value) {
        return QString::fromStdString(SafeFormat(resources_.Text(id), {std::string_view(value.toStdString())}));
    };
    QStringList lines;
    lines << QString::fromStdString(SafeFormat(resources_.Text(kRiskHeadTextId), {static_cast<int>(spins)}));
    lines << line(kStopLossFirstTextId, Fixed(stopLossFirst * 100.0, " %"));
    lines << line(kBelowZeroTextId, Fixed(belowZero * 100.0, " %"));
    lines << line(kLimitsExpectedLossTextId, Fixed(expectedLoss, ""));
    lines << resources_.QText(kShapeTextId);
    risk_->setText(lines.join(QLatin1Char('\n')));
    ready_ = true;
}

}  // namespace vellantorium
