// The signal thread alone, with this thread as its user-interface thread.
#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <atomic>
#include <memory>

#include "signal_thread.h"
#include "ui_test_support.h"

namespace vellantorium {

namespace {

SpinTones Tones(std::initializer_list<int> frequencies) {
    SpinTones tones;
    for (const int f : frequencies) tones.frequencies[tones.count++] = f;
    return tones;
}

}  // namespace

class SignalThreadTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RecordingTone> tone_;
    std::atomic<int> requests_{0};
    SpinTones painted_;
    std::unique_ptr<SignalThread> thread_;

    // Repaints come to this thread through its event loop, as to the window.
    void Start(bool answer = true) {
        requests_ = 0;
        thread_ = std::make_unique<SignalThread>(*tone_, [this, answer] {
            ++requests_;
            if (!answer) return;
            QMetaObject::invokeMethod(this, &SignalThreadTest::Repaint, Qt::QueuedConnection);
        });
    }
    void Repaint() {
        if (thread_->AwaitingRepaint()) thread_->TablePainted(painted_);
    }

private slots:
    void init() { tone_ = std::make_unique<test::RecordingTone>(); }
    void cleanup() {
        thread_.reset();
        tone_.reset();
    }

    void TonesFollowInCategoryOrder() {
        painted_ = Tones({500, 1000, 3000, 4000});
        Start();
        thread_->SetSpinEvent();
        QTRY_COMPARE(tone_->Count(), 4);
        QCOMPARE(tone_->Tones(), (std::vector<std::pair<int, int>>{{500, 50}, {1000, 50}, {3000, 50}, {4000, 50}}));
        QCOMPARE(requests_.load(), 1);
    }

    void NoOpenBetRepaintsWithoutTones() {
        painted_ = Tones({});
        Start();
        thread_->SetSpinEvent();
        QTRY_COMPARE(requests_.load(), 1);
        QTest::qWait(100);
        QCOMPARE(tone_->Count(), 0);
    }

    // Spins a few microseconds apart: one pass, or two when the worker woke
    // between them; never one per spin.
    void QuickSpinsAreMerged() {
        painted_ = Tones({2000});
        Start();
        for (int i = 0; i < 3; ++i) thread_->SetSpinEvent();
        QTRY_VERIFY(requests_.load() >= 1);
        QTest::qWait(300);
        QVERIFY(requests_.load() <= 2);
        QCOMPARE(tone_->Count(), requests_.load());
    }

    // A repaint that comes after the worker stopped waiting is not an answer.
    void PaintWithoutRequestIsIgnored() {
        painted_ = Tones({500});
        Start();
        QVERIFY(!thread_->AwaitingRepaint());
        thread_->TablePainted(Tones({500}));
        QTest::qWait(100);
        QCOMPARE(tone_->Count(), 0);
    }

    void StopWhileTonesPlayReturnsAfterTheCurrentTone() {
        test::RecordingTone slow(40);
        auto thread = std::make_unique<SignalThread>(slow, [] {});
        // Answer the repaint from here as soon as the worker asks for it.
        thread->SetSpinEvent();
        QTRY_VERIFY(thread->AwaitingRepaint());
        thread->TablePainted(Tones({500, 500, 500, 1000, 1000, 1500, 2000, 2500, 3000, 3500, 4000}));
        QVERIFY(slow.WaitFor(1));
        thread.reset();  // returns once the sounding tone ends
        QVERIFY(slow.Count() <= 2);
    }

    void StopWhileWaitingForARepaintDoesNotDeadlock() {
        Start(false);  // the repaint never comes
        thread_->SetSpinEvent();
        QTRY_COMPARE(requests_.load(), 1);
        QVERIFY(thread_->AwaitingRepaint());
        thread_.reset();
    }

    void StopDuringTheSettleWaitSoundsNothing() {
        Start();
        thread_->SetSpinEvent();
        thread_.reset();
        QCOMPARE(tone_->Count(), 0);
    }
};

}  // namespace vellantorium

QTEST_GUILESS_MAIN(vellantorium::SignalThreadTest)
#include "signal_thread_test.moc"
