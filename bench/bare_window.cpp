// An empty Qt window of the table window's size, started and measured as the
// program is: with VELLANTORIUM_QUIT_AFTER_FIRST_PAINT=1 it ends after its
// first paint.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

class QuitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(672, 284);
    const char* probe = std::getenv("VELLANTORIUM_QUIT_AFTER_FIRST_PAINT");
    if (probe != nullptr && std::strcmp(probe, "1") == 0) window.installEventFilter(new QuitAfterFirstPaint(&app));
    window.show();
    return app.exec();
}
