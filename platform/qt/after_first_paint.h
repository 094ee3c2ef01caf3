#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

namespace vellantorium {

// Runs work a moment after the watched widget has been painted for the first
// time: what the first frame does not need then waits for it, and for the
// paints and events that follow at once, instead of competing with them.
class AfterFirstPaint final : public QObject {
public:
    static void Run(QObject& watched, int delayMs, std::function<void()> work) {
        watched.installEventFilter(new AfterFirstPaint(watched, delayMs, std::move(work)));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(delayMs_, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    AfterFirstPaint(QObject& watched, int delayMs, std::function<void()> work)
        : QObject(&watched), delayMs_(delayMs), work_(std::move(work)) {}

    int delayMs_;
    std::function<void()> work_;
};

}  // namespace vellantorium
