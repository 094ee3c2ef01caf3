// The windows' background jobs, with this thread as their user-interface thread.
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "background_job.h"

namespace vellantorium {

class BackgroundJobTest : public QObject {
    Q_OBJECT

private slots:
    // The result comes on the thread that made the job, from its event loop,
    // never inside Start; the job stays busy until then and refuses a second.
    void theResultComesOnTheMakersThreadFromItsLoop() {
        BackgroundJob<int> job;
        std::atomic<bool> release{false};
        QThread* workThread = nullptr;
        std::vector<int> got;
        QThread* doneThread = nullptr;
        QVERIFY(job.Start(
            [&](JobProgress& progress) {
                workThread = QThread::currentThread();
                progress.SetFraction(0.5);
                while (!release) QThread::msleep(1);
                return 7;
            },
            [&](int result) {
                got.push_back(result);
                doneThread = QThread::currentThread();
            }));
        QVERIFY(job.Busy());
        QVERIFY(!job.Start([](JobProgress&) { return 1; }, [&](int result) { got.push_back(result); }));
        QTRY_COMPARE(job.Fraction(), 0.5);
        release = true;
        QThread::msleep(20);
        QVERIFY(got.empty());  // not before the loop runs
        QTRY_COMPARE(got, std::vector<int>{7});
        QVERIFY(!job.Busy());
        QCOMPARE(doneThread, QThread::currentThread());
        QVERIFY(workThread != QThread::currentThread());
    }

    // Cancel: the work is told and its result still comes, with what it did;
    // Drop: the result never comes, and a newer job's does.
    void aCancelledJobEndsWithItsResultADroppedOneWithout() {
        std::atomic<bool> running{false};
        const auto untilCancelled = [&running](JobProgress& progress) {
            int rounds = 0;
            while (!progress.Cancelled()) {
                ++rounds;
                running = true;
                QThread::msleep(1);
            }
            return rounds > 0 ? -1 : -2;
        };
        BackgroundJob<int> job;
        std::vector<int> got;
        QVERIFY(job.Start(untilCancelled, [&](int result) { got.push_back(result); }));
        QTRY_VERIFY(running.load());  // a busy machine may start the work late
        job.Cancel();
        QTRY_COMPARE(got, std::vector<int>{-1});

        QVERIFY(job.Start(untilCancelled, [&](int result) { got.push_back(result); }));
        job.Drop();
        QVERIFY(!job.Busy());
        QVERIFY(job.Start([](JobProgress&) { return 3; }, [&](int result) { got.push_back(result); }));
        QTRY_VERIFY(!job.Busy());
        QTest::qWait(20);  // the dropped one had its chance to come
        QCOMPARE(got, (std::vector<int>{-1, 3}));
    }

    // A job that goes while its work runs stops it and waits for it: what the
    // work uses may go right after, and no result comes to a job that is gone.
    void aJobThatGoesStopsAndWaitsForItsWork() {
        std::vector<int> got;
        auto used = std::make_unique<std::atomic<int>>(0);
        {
            BackgroundJob<int> job;
            QVERIFY(job.Start(
                [counter = used.get()](JobProgress& progress) {
                    while (!progress.Cancelled()) {
                        ++*counter;
                        QThread::msleep(1);
                    }
                    ++*counter;
                    return 1;
                },
                [&](int result) { got.push_back(result); }));
            QTRY_VERIFY(*used > 0);
        }
        used.reset();  // ASan tells a work still running
        QTest::qWait(20);
        QVERIFY(got.empty());
    }
};

}  // namespace vellantorium

QTEST_GUILESS_MAIN(vellantorium::BackgroundJobTest)
#include "background_job_test.moc"
