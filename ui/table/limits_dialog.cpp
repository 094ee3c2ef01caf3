/*
 * Edits the five stop limits and shows what they would do in random play. The constructor fills
 * the fields and starts the first risk card; a finished edit starts it again. StartRiskCard drops
 * the running job, takes a snapshot of the fields and plays sessions in the background, and
 * ShowRisk writes the figures once they are complete. Limits treats an unreadable field as off,
 * which suits the card, while ReadLimits reports it, which is what accept needs. Index k stands
 * for the same rule in the fields, the values and the text ids, and the rule's own enum value is k
 * + 1.
 */
#include "limits_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <vector>

#include "active_resources.h"
#include "limit_field.h"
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
// With 1000 sessions this caps the card's work at two million spins.
constexpr std::int64_t kLongestCardSpins = 2000;
constexpr std::uint64_t kCardSeed = 1;

QString Fixed(double value, const char* unit) {
    return QString::number(value, 'f', 2) + QLatin1String(unit);
}

// Lets through what could become a number as the player types it, so a
// letter never gets in; the last word on the text is ReadLimitField's.
class LimitValidator final : public QValidator {
public:
    LimitValidator(StopRule rule, char separator, QObject* parent)
        : QValidator(parent), rule_(rule), separator_(separator) {}

    // Invalid makes the edit refuse the keystroke. Intermediate lets the text stand but keeps
    // editingFinished from firing, so half-typed input starts no risk card.
    State validate(QString& input, int& /*pos*/) const override {
        for (const QChar c : input) {
            const bool allowed = c.isDigit() || c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) ||
                                 c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(',') ||
                                 c == QLatin1Char('.');
            // isDigit also accepts the digits of other scripts, such as Arabic-Indic ones, so
            // digits above 0x7f are turned away here.
            if (!allowed || (c.isDigit() && c.unicode() > 0x7f)) return Invalid;
        }
        const LimitField read = ReadLimitField(input.toStdString(), rule_, separator_);
        return read.status == LimitField::Status::Off || read.status == LimitField::Status::Set ? Acceptable
                                                                                                : Intermediate;
    }

private:
    StopRule rule_;
    char separator_;
};

}  // namespace

CLimitsDialog::CLimitsDialog(const StopLimits& limits, const SettingsModel& settings, bool laPartage,
                             const ActiveResources& resources, QWidget* parent)
    : QDialog(parent), resources_(resources), settings_(settings), laPartage_(laPartage) {
    const std::string separator = resources.Text(kDecimalSeparatorTextId);
    // Any separator text other than a comma gives a point.
    separator_ = separator == "," ? ',' : '.';
    setWindowTitle(resources.QText(kLimitsTitleTextId));
    setProperty(kManualChapterProperty, QStringLiteral("limits"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("limitError"));
    error_->setWordWrap(true);
    // The message can quote what the player typed, so it is shown as it is and not read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: #b00000;"));
    error_->hide();

    // In rule order, one value per field; the spin count is widened to double so that all five
    // share one type.
    const std::array<std::optional<double>, kStopRuleCount> values{
        limits.stopLoss, limits.takeProfit, limits.maxStake,
        limits.maxSpins ? std::optional<double>(static_cast<double>(*limits.maxSpins)) : std::nullopt, limits.minutes};
    for (int k = 0; k < kStopRuleCount; ++k) {
        edits_[k] = new QLineEdit(this);
        const auto rule = static_cast<StopRule>(k + 1);
        edits_[k]->setObjectName(QString::fromLatin1(StopRuleName(rule).data()));
        // The edit is the validator's parent and deletes it.
        edits_[k]->setValidator(new LimitValidator(rule, separator_, edits_[k]));
        if (values[k]) edits_[k]->setText(QString::fromStdString(FormatLimitField(*values[k], separator_)));
        // The hint ids, like the label ids below, run on in rule order, so the text for field k is
        // the first id plus k.
        edits_[k]->setToolTip(resources.QText(kFirstLimitHintTextId + k));
        form->addRow(resources.QText(kFirstLimitLabelTextId + k), edits_[k]);
        connect(edits_[k], &QLineEdit::editingFinished, this, &CLimitsDialog::StartRiskCard);
        // What "OK" found wrong goes once the player changes a field.
        connect(edits_[k], &QLineEdit::textEdited, error_, &QLabel::hide);
    }
    layout->addLayout(form);
    auto* hint = new QLabel(resources.QText(kLimitsHintTextId), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(error_);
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
    // The job's result callback holds this and writes to the labels, so the job must end before
    // the dialog's parts go.
    riskJob_.Drop();
}

namespace {

LimitField ReadEdit(const QLineEdit* edit, int k, char separator) {
    return ReadLimitField(edit->text().toStdString(), static_cast<StopRule>(k + 1), separator);
}

StopLimits ToLimits(const std::array<LimitField, kStopRuleCount>& fields) {
    // Off and the unreadable statuses alike become no limit.
    const auto value = [&fields](StopRule rule) -> std::optional<double> {
        const LimitField& f = fields[StopRuleIndex(rule)];
        return f.status == LimitField::Status::Set ? std::optional<double>(f.value) : std::nullopt;
    };
    StopLimits limits;
    limits.stopLoss = value(StopRule::StopLoss);
    limits.takeProfit = value(StopRule::TakeProfit);
    limits.maxStake = value(StopRule::MaxStake);
    if (const auto spins = value(StopRule::MaxSpins)) limits.maxSpins = static_cast<std::int64_t>(*spins);
    limits.minutes = value(StopRule::Minutes);
    return limits;
}

}  // namespace

StopLimits CLimitsDialog::Limits() const {
    std::array<LimitField, kStopRuleCount> fields;
    for (int k = 0; k < kStopRuleCount; ++k) fields[k] = ReadEdit(edits_[k], k, separator_);
    return ToLimits(fields);
}

QString CLimitsDialog::FieldName(int k) const {
    QString name = resources_.QText(kFirstLimitLabelTextId + k).trimmed();
    // A label "Stop loss:" becomes "Stop loss", ready to stand inside a sentence.
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

// Stops at the first field that cannot be read and writes its message to error, which may be null.
// When every field reads, error is left untouched.
std::optional<StopLimits> CLimitsDialog::ReadLimits(QString* error) const {
    std::array<LimitField, kStopRuleCount> fields;
    for (int k = 0; k < kStopRuleCount; ++k) {
        fields[k] = ReadEdit(edits_[k], k, separator_);
        const std::string name = FieldName(k).toStdString();
        const std::string typed = edits_[k]->text().trimmed().toStdString();
        std::string message;
        switch (fields[k].status) {
            case LimitField::Status::Off:
            case LimitField::Status::Set:
                // This continues the for loop with the next field; the breaks below only leave the
                // switch and so reach the failing return.
                continue;
            case LimitField::Status::NotANumber:
                message = SafeFormat(resources_.Text(kNotANumberLimitTextId),
                                     {std::string_view(name), std::string_view(typed)});
                break;
            case LimitField::Status::NotAboveZero:
                message = SafeFormat(resources_.Text(kNotAboveZeroLimitTextId), {std::string_view(name)});
                break;
            case LimitField::Status::NotWhole:
                message = SafeFormat(resources_.Text(kNotWholeLimitTextId), {std::string_view(name)});
                break;
            case LimitField::Status::TooLarge: {
                // The bound is written with the same separator as the field, so the player sees it
                // in the form the field uses.
                const std::string largest = FormatLimitField(LargestLimit(static_cast<StopRule>(k + 1)), separator_);
                message = SafeFormat(resources_.Text(kTooLargeLimitTextId),
                                     {std::string_view(name), std::string_view(largest)});
                break;
            }
        }
        if (error != nullptr) *error = QString::fromStdString(message);
        return std::nullopt;
    }
    return ToLimits(fields);
}

QString CLimitsDialog::ErrorText() const {
    // isHidden asks about the label's own state, so the text is found even while the dialog itself
    // is not on screen.
    return error_->isHidden() ? QString() : error_->text();
}

void CLimitsDialog::accept() {
    QString error;
    // The fields are read again here because the validator lets Intermediate text stay in them.
    if (ReadLimits(&error)) {
        QDialog::accept();
        return;
    }
    error_->setText(error);
    error_->show();
    FitContents();
    for (int k = 0; k < kStopRuleCount; ++k) {
        // Relies on the order of Status: Off and Set come first, and a greater value is an error.
        // Both loops run upwards, so the field selected here is the one ReadLimits reported.
        if (ReadEdit(edits_[k], k, separator_).status > LimitField::Status::Set) {
            edits_[k]->setFocus();
            edits_[k]->selectAll();
            break;
        }
    }
}

void CLimitsDialog::StartRiskCard() {
    riskJob_.Drop();  // the figures of fields changed since are of no use
    // Stays false until ShowRisk has written the new figures, so a cancelled job does not pass for
    // a finished card.
    ready_ = false;
    risk_->setText(resources_.QText(kRiskWorkingTextId));
    CardFigures card;
    card.limits = Limits();
    card.limits.minutes.reset();  // random sessions have no time of play
    // No limit gives 500 spins, a limit of 120 gives 120, and one of 3000 is cut to 2000.
    card.spins = std::min(card.limits.maxSpins.value_or(kCardSpins), kLongestCardSpins);
    // The same sessions as "--runs 1000 --random N --seed 1" with these limits
    // in a folder holding this table's settings and rules.
    const TableSetup table = MakeTableSetup(settings_, card.limits, laPartage_);
    // The lambda captures table and card by value and not this, so the worker touches no widget.
    auto work = [table, card](JobProgress& progress) {
        CardFigures result = card;
        std::vector<SessionResult> results;
        results.reserve(kRiskSessions);
        RiskTable sessions(table);
        for (int s = 0; s < kRiskSessions; ++s) {
            // result.done is still false here, so the callback shows nothing for a cancelled run.
            if (progress.Cancelled()) return result;
            // The seeds run from 1 for s = 0 to 1000 for s = 999, the same ones for every card.
            results.push_back(sessions.Play(static_cast<std::uint64_t>(s), kCardSeed + s,
                                            static_cast<std::uint64_t>(card.spins), std::nullopt));
            progress.SetFraction(static_cast<double>(s + 1) / kRiskSessions);
        }
        const RiskFigures f = ComputeRiskFigures(results, false, true);
        result.done = true;
        result.stopped = f.shareStopped;
        result.belowZero = f.shareBelowZero;
        // The mean is a result, so its sign turns: a mean of -12.5 is shown as a loss of 12.50,
        // and a mean gain as a negative loss.
        result.expectedLoss = -f.mean;
        result.staked = f.stakedMean;
        return result;
    };
    // The callback uses the limits in card, those the figures were played with, and not what the
    // fields hold by then.
    riskJob_.Start(work, [this](const CardFigures& card) {
        if (card.done) ShowRisk(card.limits, card.stopped, card.belowZero, card.expectedLoss, card.staked, card.spins);
    });
}

void CLimitsDialog::FitContents() {
    // Wrapped labels ask for their height only at their width: grow to show every line.
    for (QLabel* label : {error_, risk_}) label->setMinimumHeight(label->heightForWidth(label->width()));
    adjustSize();
}

QString CLimitsDialog::Money(double value) const {
    // With a comma as separator 1234.5 becomes "1234,50". QString::number puts in no group
    // separators, so the only point to replace is the decimal one.
    return Fixed(value, "").replace(QLatin1Char('.'), QLatin1Char(separator_));
}

void CLimitsDialog::ShowRisk(const StopLimits& limits, const std::array<double, kStopRuleCount>& stopped,
                             double belowZero, double expectedLoss, double staked, long long spins) {
    const auto line = [this](int id, const QString& value) {
        // The temporary string lives until the whole expression ends, so the view into it holds
        // while SafeFormat runs.
        return QString::fromStdString(SafeFormat(resources_.Text(id), {std::string_view(value.toStdString())}));
    };
    // A share of 0.125 becomes "12.50 %", or "12,50 %" with a comma.
    const auto percent = [this](double share) { return Money(share * 100.0) + QStringLiteral(" %"); };
    QStringList lines;
    // The cast loses nothing, as StartRiskCard passes at most 2000 spins.
    lines << QString::fromStdString(SafeFormat(resources_.Text(kRiskHeadTextId), {static_cast<int>(spins)}));
    // Only the limits that are set, and of them only those the random sessions
    // play: they have no time of play.
    const std::array<bool, kStopRuleCount> set{limits.stopLoss.has_value(), limits.takeProfit.has_value(),
                                               limits.maxStake.has_value(), limits.maxSpins.has_value(), false};
    for (int k = 0; k < kStopRuleCount; ++k) {
        if (!set[k]) continue;
        const std::string rule = resources_.Text(kFirstRuleTextId + k);
        const std::string share = percent(stopped[k]).toStdString();
        lines << QString::fromStdString(
            SafeFormat(resources_.Text(kStoppedByTextId), {std::string_view(rule), std::string_view(share)}));
    }
    lines << line(kBelowZeroTextId, percent(belowZero));
    lines << line(kStakedTextId, Money(staked));
    lines << line(kLimitsExpectedLossTextId, Money(expectedLoss));
    lines << resources_.QText(laPartage_ ? kLaPartageShapeTextId : kShapeTextId);
    risk_->setText(lines.join(QLatin1Char('\n')));
    FitContents();
    ready_ = true;
}

}  // namespace vellantorium
