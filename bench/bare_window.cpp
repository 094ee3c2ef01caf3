// An empty Qt window of the table window's size, started and measured as the
// program is: with VELLANTORIUM_QUIT_AFTER_FIRST_PAINT=1 it ends after its
// first paint.
#include <QApplication>
#include <QWidget>

#include "quit_after_first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(672, 284);
    vellantorium::QuitAfterFirstPaint::InstallIfAsked(window, app);
    window.show();
    return app.exec();
}
