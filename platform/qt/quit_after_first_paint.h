#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <cstdlib>
#include <cstring>

namespace vellantorium {

// For start-up measurements: with VELLANTORIUM_QUIT_AFTER_FIRST_PAINT=1 the
// application ends right after the watched widget's first paint. The program
// and the bare window it is measured against use the same probe.
class QuitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;

    static void InstallIfAsked(QObject& watched, QCoreApplication& app) {
        const char* probe = std::getenv("VELLANTORIUM_QUIT_AFTER_FIRST_PAINT");
        if (probe != nullptr && std::strcmp(probe, "1") == 0) watched.installEventFilter(new QuitAfterFirstPaint(&app));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace vellantorium
