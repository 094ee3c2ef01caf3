#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <sstream>

#include "backtest_job.h"
#include "json_text.h"
#include "limits_dialog.h"
#include "replay_options.h"
#include "replay_run.h"
#include "ui_test_support.h"

// Limits are written with designated initializers: the ones left out are off.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vellantorium {

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int CountOf(const std::vector<std::pair<int, int>>& tones, int frequency) {
    int n = 0;
    for (const auto& [f, ms] : tones) n += f == frequency ? 1 : 0;
    return n;
}

}  // namespace

class LimitsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowHarness> harness_;
    std::unique_ptr<CVellantoriumDlg> window_;

    void MakeShown() {
        window_ = harness_->Make();
        window_->OnInitDialog();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    QString LimitsPath() const { return harness_->directory.filePath(QStringLiteral("vellantorium-limits.ini")); }
    void Spin() { QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10)); }  // 6

private slots:
    void init() { harness_ = std::make_unique<test::WindowHarness>(); }
    void cleanup() {
        window_.reset();
        harness_.reset();
    }

    void OffByDefaultNothingStopsAndNoFileIsWritten() {
        MakeShown();
        for (int i = 0; i < 30; ++i) Spin();
        QCOMPARE(window_->tracker().spinCount, 30);
        QVERIFY(harness_->boxes.informed.empty());
        QCOMPARE(window_->tracker().showBets, 1);
        QVERIFY(!QFile::exists(LimitsPath()));
    }

    void TheDialogSavesTheLimitsAndTheWindowStopsOnceAtThem() {
        MakeShown();
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("3"));
            dialog.Edit(StopRule::StopLoss)->setText(QStringLiteral("abc"));  // not a number: off
            return true;
        });
        window_->OpenLimits();
        QCOMPARE(ReadAll(LimitsPath()), QByteArray("max-spins=3\n"));

        Spin();
        Spin();
        QVERIFY(harness_->boxes.informed.empty());
        Spin();
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        QCOMPARE(harness_->boxes.informed[0],
                 QStringLiteral("Vellantorium: Достигнут лимит: число спинов, спин 3. Ставки остановлены: спины только "
                                "считаются до «Продолжить после лимита» (Настройки)."));
        QCOMPARE(window_->tracker().showBets, 0);
        // The stop tone sounds once, at none of the categories' pitches.
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(harness_->tone.Tones(), CVellantoriumDlg::kStopToneHz), 1, 5000);
        for (int k = 0; k < kCategoryCount; ++k) QVERIFY(ToneFrequency(k) != CVellantoriumDlg::kStopToneHz);

        // Spins go on being counted and logged, without another box.
        const qsizetype lines = ReadAll(harness_->LogPath()).count("\r\n");
        Spin();
        QCOMPARE(window_->tracker().spinCount, 4);
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        QCOMPARE(ReadAll(harness_->LogPath()).count("\r\n"), lines + 1);

        // "Сброс" starts the limits over.
        QVERIFY(window_->session().ResetCommand());
        for (int i = 0; i < 3; ++i) Spin();
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{2});
    }

    // After a stop the table bets no more: its score is the one a backtest of
    // its own log with the same limits ends at, in the tool and the window.
    void AfterAStopTheScoreIsTheBacktestsFinalScore() {
        MakeShown();
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::StopLoss)->setText(QStringLiteral("5"));
            return true;
        });
        window_->OpenLimits();
        // Black 6 again and again: the default colour bet loses and doubles.
        int spins = 0;
        while (harness_->boxes.informed.empty() && spins < 20) {
            Spin();
            ++spins;
        }
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        const float stopped = window_->tracker().score;
        QVERIFY(stopped > -5.0f);  // the stakes the limit refused were not played
        for (int i = 0; i < 4; ++i) Spin();
        QCOMPARE(window_->tracker().spinCount, spins + 4);
        QCOMPARE(window_->tracker().score, stopped);
        QCOMPARE(window_->tracker().showBets, 0);

        const std::string folder = harness_->directory.path().toStdString();
        BacktestJob job(harness_->configFiles, true, 0);
        BacktestSpins log;
        log.file = harness_->LogPath().toStdString();
        const BacktestResult window = job.Run(log, nullptr);
        QCOMPARE(window.status, BacktestResult::Status::Done);
        QCOMPARE(window.figures.finalScore, stopped);
        QCOMPARE(window.figures.stopSpin, static_cast<std::int64_t>(spins));

        const ParsedOptions parsed =
            ParseReplayOptions({"--dir", folder, "--spins", *log.file, "--summary", "--no-log", "--seed", "0"});
        QCOMPARE(parsed.error, std::string());
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(RunReplay(parsed.options, in, out, err), 0);
        QCOMPARE(QString::fromStdString(out.str()), QString::fromStdString(window.Summary()));
        QVERIFY2(out.str().find("  final score     " + FormatFloat9(stopped) + "\n") != std::string::npos,
                 out.str().c_str());
    }

    void CancelKeepsTheFileAndDamagedLinesAreSkipped() {
        QFile file(harness_->directory.filePath(QStringLiteral("vellantorium-limits.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("max-spins=x\n\xff\xfe garbage\nmax-stake=2,5\nstop-loss=1e999\ntake-profit=0.5\n");
        file.close();
        MakeShown();
        QCOMPARE(window_->session().stops().Limits(), (StopLimits{.takeProfit = 0.5}));
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("1"));
            return false;
        });
        window_->OpenLimits();
        QCOMPARE(window_->session().stops().Limits(), (StopLimits{.takeProfit = 0.5}));
        QVERIFY(ReadAll(LimitsPath()).startsWith("max-spins=x\n"));
    }

    void TheRiskCardComesFromRandomSessionsOffTheUserInterfaceThread() {
        MakeShown();
        bool ready = false;
        QString card;
        window_->SetLimitsRunner([&](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::StopLoss)->setText(QStringLiteral("5"));
            dialog.Edit(StopRule::TakeProfit)->setText(QStringLiteral("5"));
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("40"));
            dialog.StartRiskCard();
            ready = QTest::qWaitFor([&dialog] { return dialog.RiskCardReady(); }, 60000);
            card = dialog.RiskCard()->text();
            return false;
        });
        window_->OpenLimits();
        QVERIFY(ready);
        QVERIFY2(card.contains(QStringLiteral("1000 случайных сессий по 40 спинов")), qPrintable(card));
        QVERIFY(card.contains(QStringLiteral("Стоп-лосс раньше тейк-профита: ")));
        QVERIFY(card.contains(QStringLiteral("Итог ниже нуля: ")));
        QVERIFY(card.contains(QStringLiteral("Ожидаемый проигрыш: ")));
        QVERIFY(card.contains(QStringLiteral("Лимиты меняют форму исходов, но не ожидаемый проигрыш.")));
        // With both limits at 5 a session of 40 spins on the defaults often reaches one.
        QVERIFY2(!card.contains(QStringLiteral("профита: 0.00 %")), qPrintable(card));
    }

    void ClosingTheDialogWhileTheCardIsWorkedOutWaitsForNothing() {
        MakeShown();
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("100000"));
            dialog.StartRiskCard();  // not waited for: the close cancels it
            return false;
        });
        window_->OpenLimits();
        QVERIFY(!QFile::exists(LimitsPath()));
    }
};

}  // namespace vellantorium

QTEST_MAIN(vellantorium::LimitsWindowTest)
#include "limits_window_test.moc"
