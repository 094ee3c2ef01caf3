/*
 * Drives a real table window through its limits and table rules and checks what reaches the
 * settings files, the tracker, the message boxes, the tones and the log. A runner callback stands
 * in for the user at each dialog: it fills in the fields, and its result decides between saving
 * and cancelling. Each test starts on a fresh harness with its own folder, and a second window
 * made on the same harness plays the part of a restart. Scores after a stop are also compared with
 * a backtest and the replay tool run over the same log.
 */
#include <QCheckBox>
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
#include "table_rules_dialog.h"
#include "ui_test_support.h"

// Limits are written with designated initializers: the ones left out are off.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vellantorium {

namespace {

// A file that can't be opened reads as empty, so tests that care whether it exists ask
// QFile::exists as well.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each tone is a pair of frequency and duration, and the duration plays no part in the count.
int CountOf(const std::vector<std::pair<int, int>>& tones, int frequency) {
    int n = 0;
    for (const auto& [f, ms] : tones) n += f == frequency ? 1 : 0;
    return n;
}

}  // namespace

// The harness is replaced around every test, the window is made by the test itself. Files a window
// should find at its start have to be written before MakeShown.
class LimitsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowHarness> harness_;
    // Declared after the harness, so it is also destroyed before it when the test object goes.
    std::unique_ptr<TableWindow> window_;

    // A failed QVERIFY here returns from this helper alone: the test is marked as failed, but its
    // next lines still run.
    void MakeShown() {
        window_ = harness_->Make();
        window_->MakeFromTemplate();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    QString LimitsPath() const { return harness_->directory.filePath(QStringLiteral("vellantorium-limits.ini")); }
    // The click lands at (100, 10) in the window, the second column's top row. Every spin is thus
    // the same black number, which makes the course of the bets repeatable.
    void Spin() { QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(100, 10)); }  // 6
    // The card the limits dialog works out with only the stop-loss typed in.
    QString RiskCard(const QString& stopLoss) {
        QString text;
        // The runner returns false, as for "Cancel", so the stop-loss typed here is used for the
        // card and not saved. It refers to locals of this call, so a later OpenLimits needs a
        // runner of its own.
        window_->SetLimitsRunner([&](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::StopLoss)->setText(stopLoss);
            dialog.StartRiskCard();
            // On failure QVERIFY expands to a plain return, which a lambda returning bool can't
            // contain; the inner void lambda gives it a place. qWaitFor keeps the event loop
            // running for up to 60 seconds until the card is ready.
            [&] { QVERIFY(QTest::qWaitFor([&dialog] { return dialog.RiskCardReady(); }, 60000)); }();
            text = dialog.RiskCard()->text();
            return false;
        });
        window_->OpenLimits();
        return text;
    }
    // The money of the card's line that starts with head; -1 without it.
    static double CardMoney(const QString& card, const QString& head) {
        const qsizetype at = card.indexOf(head);
        return at < 0 ? -1.0 : card.mid(at + head.size()).section(QLatin1Char('\n'), 0, 0).replace(',', '.').toDouble();
    }

private slots:
    // Qt Test calls this before every test and every data row, so no limits file is carried over.
    void init() { harness_ = std::make_unique<test::WindowHarness>(); }
    void cleanup() {
        // The window goes first, while the harness that made it still exists.
        window_.reset();
        harness_.reset();
    }

    void OffByDefaultNothingStopsAndNoFileIsWritten() {
        MakeShown();
        for (int i = 0; i < 30; ++i) Spin();
        // All 30 spins are counted, no box appears and bets stay on.
        QCOMPARE(window_->tracker().spinCount, 30);
        QVERIFY(harness_->boxes.informed.empty());
        QCOMPARE(window_->tracker().showBets, 1);
        QVERIFY(!QFile::exists(LimitsPath()));
    }

    // "Правила стола": la partage is off by default, saved beside the
    // settings, and on in the tracker at once and at the next start.
    void TheTableRulesDialogTurnsLaPartageOnForGood() {
        MakeShown();
        const QString path = harness_->directory.filePath(QStringLiteral("vellantorium-table.ini"));
        QCOMPARE(window_->tracker().laPartage, 0);
        bool shownOff = false;
        window_->SetTableRulesRunner([&shownOff](CTableRulesDialog& dialog) {
            // Starting from false, shownOff also proves that the runner was called at all.
            shownOff = !dialog.LaPartage()->isChecked();
            dialog.LaPartage()->setChecked(true);
            return true;
        });
        window_->OpenTableRules();
        QVERIFY(shownOff);
        QCOMPARE(ReadAll(path), QByteArray("la-partage=1\n"));
        QCOMPARE(window_->tracker().laPartage, 1);
        // The harness and its folder stay, so the next window starts from the file just saved.
        window_.reset();
        MakeShown();
        QCOMPARE(window_->tracker().laPartage, 1);
        // Cancel changes nothing.
        window_->SetTableRulesRunner([](CTableRulesDialog& dialog) {
            // The box is cleared but the runner returns false; neither the tracker nor the file
            // may follow it.
            dialog.LaPartage()->setChecked(false);
            return false;
        });
        window_->OpenTableRules();
        QCOMPARE(window_->tracker().laPartage, 1);
        QCOMPARE(ReadAll(path), QByteArray("la-partage=1\n"));
    }

    void TheDialogSavesTheLimitsAndTheWindowStopsOnceAtThem() {
        MakeShown();
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("3"));
            return true;
        });
        window_->OpenLimits();
        // Limits that are off are left out of the file, so a single line is expected.
        QCOMPARE(ReadAll(LimitsPath()), QByteArray("max-spins=3\n"));

        // Two spins stay below the limit of 3 without a box; the third one reaches it and stops
        // the bets at once.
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
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(harness_->tone.Tones(), TableWindow::kStopToneHz), 1, 5000);
        for (int k = 0; k < kCategoryCount; ++k) QVERIFY(ToneFrequency(k) != TableWindow::kStopToneHz);

        // Spins go on being counted and logged, without another box.
        const qsizetype lines = ReadAll(harness_->LogPath()).count("\r\n");
        Spin();
        QCOMPARE(window_->tracker().spinCount, 4);
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        QCOMPARE(ReadAll(harness_->LogPath()).count("\r\n"), lines + 1);

        // "Сброс" starts the limits over.
        QVERIFY(window_->session().ResetCommand());
        // The count starts again from zero, so it takes three more spins to bring the second box,
        // although seven have been made by then.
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
        // The bound of 20 ends the loop if no stop comes, and the check on the box then fails
        // instead of the test hanging.
        while (harness_->boxes.informed.empty() && spins < 20) {
            Spin();
            // Counted after the click, so at the end spins is the one-based number of the spin
            // that brought the box; stopSpin is compared with it below.
            ++spins;
        }
        QCOMPARE(harness_->boxes.informed.size(), std::size_t{1});
        const float stopped = window_->tracker().score;
        QVERIFY(stopped > -5.0f);  // the stakes the limit refused were not played
        // Four spins after the stop: they must raise the spin count and leave the score alone.
        for (int i = 0; i < 4; ++i) Spin();
        QCOMPARE(window_->tracker().spinCount, spins + 4);
        QCOMPARE(window_->tracker().score, stopped);
        QCOMPARE(window_->tracker().showBets, 0);

        const std::string folder = harness_->directory.path().toStdString();
        BacktestJob job(harness_->configFiles, true, 0);
        // The log these clicks wrote is the input, including the four spins after the stop, so the
        // backtest has to stop by itself at the same place.
        BacktestSpins log;
        log.file = harness_->LogPath().toStdString();
        const BacktestResult window = job.Run(log, nullptr);
        QCOMPARE(window.status, BacktestResult::Status::Done);
        QCOMPARE(window.figures.finalScore, stopped);
        QCOMPARE(window.figures.stopSpin, static_cast<std::int64_t>(spins));

        // The limits are not among the arguments; the tool gets the folder through --dir and has
        // to find them there.
        const ParsedOptions parsed =
            ParseReplayOptions({"--dir", folder, "--spins", *log.file, "--summary", "--no-log", "--seed", "0"});
        QCOMPARE(parsed.error, std::string());
        // Left empty, as the spins come from the log file and not from standard input.
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(RunReplay(parsed.options, in, out, err), 0);
        // The tool's whole output must equal the summary of the window's backtest, not just the
        // score.
        QCOMPARE(QString::fromStdString(out.str()), QString::fromStdString(window.Summary()));
        QVERIFY2(out.str().find("  final score     " + FormatFloat9(stopped) + "\n") != std::string::npos,
                 out.str().c_str());
    }

    void CancelKeepsTheFileAndDamagedLinesAreSkipped() {
        // Written before MakeShown, because the new window must already hold the limits read from
        // it.
        QFile file(harness_->directory.filePath(QStringLiteral("vellantorium-limits.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One line of five is usable. The others hold a letter for a number, bytes that are not
        // valid UTF-8, a decimal comma where the file uses a point, and 1e999, which is beyond the
        // range of a double.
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
        // The damaged first line is still there, so neither loading nor a cancelled dialog
        // rewrites the file.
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
            // Kept in a variable and checked after OpenLimits, since QVERIFY can't return from
            // this lambda. The wait runs the event loop, through which the dialog gets its result.
            ready = QTest::qWaitFor([&dialog] { return dialog.RiskCardReady(); }, 60000);
            card = dialog.RiskCard()->text();
            return false;
        });
        window_->OpenLimits();
        QVERIFY(ready);
        QVERIFY2(card.contains(QStringLiteral("1000 случайных сессий по 40 спинов")), qPrintable(card));
        QVERIFY(card.contains(QStringLiteral("Остановлено лимитом «стоп-лосс»: ")));
        QVERIFY(card.contains(QStringLiteral("Остановлено лимитом «тейк-профит»: ")));
        QVERIFY(card.contains(QStringLiteral("Остановлено лимитом «число спинов»: ")));
        QVERIFY(card.contains(QStringLiteral("Итог ниже нуля: ")));
        QVERIFY(card.contains(QStringLiteral("Ожидаемый проигрыш: ")));
        // With both limits at 5 a session of 40 spins on the defaults often reaches one.
        QVERIFY2(!card.contains(QStringLiteral("«стоп-лосс»: 0,00 %")), qPrintable(card));
    }

    // The card shows only the limits that are set, and says how limits act on
    // the loss: they change the money staked, not the loss per chip staked.
    void TheRiskCardShowsWhatAppliesAndLimitsCutTheMoneyStaked() {
        MakeShown();
        const auto staked = [](const QString& text) {
            return CardMoney(text, QStringLiteral("Поставлено в среднем: "));
        };
        // An empty field means the limit is off, so this card is for unlimited play and serves as
        // the yardstick for the limited one.
        const QString free = RiskCard(QString());
        QVERIFY2(!free.contains(QStringLiteral("Остановлено")) && !free.contains(QStringLiteral("Стоп-лосс раньше")),
                 qPrintable(free));
        QVERIFY(
            free.contains(QStringLiteral("Лимиты меняют сумму ставок, а с ней и проигрыш; с каждой поставленной "
                                         "фишки зеро забирает в среднем 1/37.")));
        QVERIFY(!free.contains(QStringLiteral("не ожидаемый проигрыш")));
        const QString limited = RiskCard(QStringLiteral("5"));
        QVERIFY2(limited.contains(QStringLiteral("Остановлено лимитом «стоп-лосс»: ")), qPrintable(limited));
        QVERIFY(!limited.contains(QStringLiteral("тейк-профит")));
        // Rules out -1 for a missing line and 0 for an unreadable one; either would make the
        // comparison below meaningless.
        QVERIFY2(staked(free) > 0.0 && staked(limited) > 0.0, qPrintable(free + limited));
        // Half is a wide margin: the sessions are random, and the test needs a clear drop rather
        // than an exact figure.
        QVERIFY2(staked(limited) < staked(free) / 2.0, qPrintable(free + limited));
    }

    // At a table with la partage the card plays it as the player's spins do:
    // the same sessions stake the same, a zero gives back half of the
    // defaults' even-chance stakes, so they lose less; the last line says so.
    void TheRiskCardPlaysTheTablesLaPartage() {
        MakeShown();
        // Worked out before the rule is switched on; the runner cancels, so both cards start from
        // the same empty limits.
        const QString off = RiskCard(QString());
        window_->SetTableRulesRunner([](CTableRulesDialog& dialog) {
            dialog.LaPartage()->setChecked(true);
            return true;
        });
        window_->OpenTableRules();
        const QString on = RiskCard(QString());
        const QString loss = QStringLiteral("Ожидаемый проигрыш: ");
        const QString staked = QStringLiteral("Поставлено в среднем: ");
        // The stakes must agree exactly as printed: la partage changes what a zero pays back, not
        // what is bet.
        QVERIFY2(CardMoney(on, staked) > 0.0 && CardMoney(on, staked) == CardMoney(off, staked), qPrintable(off + on));
        QVERIFY2(CardMoney(on, loss) >= 0.0 && CardMoney(on, loss) < CardMoney(off, loss), qPrintable(off + on));
        QVERIFY2(off.endsWith(QStringLiteral("с каждой поставленной фишки зеро забирает в среднем 1/37.")),
                 qPrintable(off));
        // Zero comes once in 37 spins, and giving half of an even-chance stake back halves the
        // cost from 1/37 to 1/74.
        QVERIFY2(on.endsWith(QStringLiteral("с «ла партаж» зеро забирает в среднем 1/74 фишки на равном шансе и "
                                            "1/37 любой другой.")),
                 qPrintable(on));
    }

    // What a player types is saved as meant, or "OK" says what is wrong and
    // nothing is saved: never a file that drops a value.
    void OkSavesWhatThePlayerMeantOrSaysWhatIsWrong_data() {
        // The rule travels through the table as an int and is cast back to StopRule in the test.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");  // empty: nothing saved
        QTest::addColumn<QString>("error");
        const auto rule = [](StopRule r) { return static_cast<int>(r); };
        // A floor of -5 and a stop-loss of 5 mean the same, so the sign is dropped and 5 is saved.
        QTest::newRow("floor") << rule(StopRule::StopLoss) << "-5" << QByteArray("stop-loss=5\n") << QString();
        QTest::newRow("comma") << rule(StopRule::StopLoss) << "50,5" << QByteArray("stop-loss=50.5\n") << QString();
        // The space groups the thousands: the file gets 1000, not 1.
        QTest::newRow("grouped") << rule(StopRule::MaxSpins) << "1 000" << QByteArray("max-spins=1000\n") << QString();
        QTest::newRow("small") << rule(StopRule::MaxStake) << "0,001" << QByteArray("max-stake=0.001\n") << QString();
        QTest::newRow("letters") << rule(StopRule::TakeProfit) << "abc" << QByteArray()
                                 << QStringLiteral(
                                        "«Тейк-профит (счет до +Y)»: «abc» - не число. Пишите цифры, "
                                        "дробную часть через запятую: 50,5.");
        // As a double 1e308 would be in range; the dialog refuses it for its notation, with the
        // same message as for letters.
        QTest::newRow("exponent") << rule(StopRule::MaxStake) << "1e308" << QByteArray()
                                  << QStringLiteral(
                                         "«Наибольшая ставка спина»: «1e308» - не число. Пишите цифры, "
                                         "дробную часть через запятую: 50,5.");
        QTest::newRow("zero") << rule(StopRule::StopLoss) << "0" << QByteArray()
                              << QStringLiteral("«Стоп-лосс (счет не ниже -X)»: нужно число больше нуля.");
        // The same 0,001 is accepted as a stake above; a count of spins has to be whole.
        QTest::newRow("fraction of a spin") << rule(StopRule::MaxSpins) << "0,001" << QByteArray()
                                            << QStringLiteral("«Число спинов»: нужно целое число.");
        QTest::newRow("too long") << rule(StopRule::Minutes) << "2000000" << QByteArray()
                                  << QStringLiteral("«Минут игры»: слишком большое число, не больше 1000000.");
    }

    void OkSavesWhatThePlayerMeantOrSaysWhatIsWrong() {
        QFETCH(int, rule);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        QFETCH(QString, error);
        MakeShown();
        QString shown;
        window_->SetLimitsRunner([&](CLimitsDialog& dialog) {
            // As pasted: the field's validator keeps letters from being typed one by one.
            dialog.Edit(static_cast<StopRule>(rule))->setText(typed);
            dialog.accept();  // what "OK" does
            shown = dialog.ErrorText();
            // With a bad value accept() leaves the dialog open, its result is not Accepted, and
            // the runner reports a cancel.
            return dialog.result() == QDialog::Accepted;
        });
        window_->OpenLimits();
        QCOMPARE(shown, error);
        // The file exists exactly when the row expects saved text.
        QCOMPARE(QFile::exists(LimitsPath()), !saved.isEmpty());
        if (!saved.isEmpty()) QCOMPARE(ReadAll(LimitsPath()), saved);
        // The error is shown in the dialog itself, not in a message box.
        QVERIFY(harness_->boxes.informed.empty());
    }

    void TheFieldsTakeNoLetterAndShowTheLanguagesComma() {
        QFile file(LimitsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("max-stake=12.5\n");
        file.close();
        MakeShown();
        QString shown;
        QString typed;
        window_->SetLimitsRunner([&](CLimitsDialog& dialog) {
            shown = dialog.Edit(StopRule::MaxStake)->text();
            QLineEdit* edit = dialog.Edit(StopRule::TakeProfit);
            // Typed key by key, so the validator sees each character: it refuses e and x, and 13,5
            // is left.
            QTest::keyClicks(edit, QStringLiteral("1e3x,5"));
            typed = edit->text();
            return true;
        });
        window_->OpenLimits();
        QCOMPARE(shown, QStringLiteral("12,5"));
        QCOMPARE(typed, QStringLiteral("13,5"));
        // The file uses points, lists the limits in its own order and keeps the maximum stake that
        // nobody touched.
        QCOMPARE(ReadAll(LimitsPath()), QByteArray("take-profit=13.5\nmax-stake=12.5\n"));
    }

    void ClosingTheDialogWhileTheCardIsWorkedOutWaitsForNothing() {
        MakeShown();
        window_->SetLimitsRunner([](CLimitsDialog& dialog) {
            // So many spins per session keep the card busy while the dialog closes.
            dialog.Edit(StopRule::MaxSpins)->setText(QStringLiteral("100000"));
            dialog.StartRiskCard();  // not waited for: the close cancels it
            return false;
        });
        window_->OpenLimits();
        QVERIFY(!QFile::exists(LimitsPath()));
    }
};

}  // namespace vellantorium

// Creates a QApplication, which the windows and dialogs here need.
QTEST_MAIN(vellantorium::LimitsWindowTest)
#include "limits_window_test.moc"
