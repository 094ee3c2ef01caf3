// The program: the application object over the real services of the platform.

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "active_resources.h"
#include "after_first_paint.h"
#include "application.h"
#include "config_file.h"
#include "english_pack_directories.h"
#include "log_file.h"
#include "message_boxes.h"
#include "quit_after_first_paint.h"
#include "system_clock.h"
#include "system_tone.h"
#include "termination_signal.h"
#include "vellantorium_version.h"

namespace {

bool HasDisplay() {
#if defined(__unix__) && !defined(__APPLE__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// A display that cannot be opened is fatal inside the toolkit; say so plainly.
QtMessageHandler gDefaultHandler = nullptr;
void StartUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "vellantorium: cannot open the display: %s\n", qPrintable(message));
        std::_Exit(1);
    }
    if (gDefaultHandler != nullptr) gDefaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before any display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vellantorium %s\n", vellantorium::kVersion);
        return 0;
    }
    if (!HasDisplay()) {
        std::fputs("vellantorium: no display to show the window on (DISPLAY is not set).\n", stderr);
        return 1;
    }
    gDefaultHandler = qInstallMessageHandler(StartUpMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(gDefaultHandler);
    vellantorium::QuitOnTerminationSignal(app);

    // Qt's own icons (the menu bar's) are PNG files, read without any plugin,
    // but guessing their format loads every image format plugin first. None is
    // needed to start; they are found again once the window is up.
    const QStringList pluginPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});

    vellantorium::ActiveResources resources;
    vellantorium::SystemTone tone(vellantorium::SystemTone::Opening::WhenAsked);
    vellantorium::QtMessageBoxes messages;
    vellantorium::ConfigFileDirectory configFiles;
    vellantorium::LogFile logFile;
    vellantorium::SystemClock clock;

    // The English pack lies beside the program or in its shared data folder; its
    // files in the working directory.
    vellantorium::Application application(
        {resources, tone, messages, configFiles, logFile, clock},
        vellantorium::FindEnglishPackDirectory(QCoreApplication::applicationDirPath()));
    if (!application.Start()) return 1;
    // The sound stream is not needed for the first frame either; it opens once
    // the window is up (a tone asked for sooner opens it at once).
    constexpr int kWindowUpMs = 200;
    vellantorium::AfterFirstPaint::Run(application.frame()->table(), kWindowUpMs, [&tone, pluginPaths] {
        QCoreApplication::setLibraryPaths(pluginPaths);
        tone.StartOpening();
    });

    vellantorium::QuitAfterFirstPaint::InstallIfAsked(application.frame()->table(), app);
    return app.exec();
}
