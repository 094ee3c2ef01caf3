#include "application.h"

#include <QApplication>
#include <QLocale>

#include "english_pack.h"
#include "qt_translations.h"

namespace vellantorium {

Application::Application(const TableWindow::Services& services, QString packDirectory)
    : services_(services), packDirectory_(std::move(packDirectory)) {}

Application::~Application() {
    // The frame's table window reads the active resources to its end.
    frame_.reset();
    services_.resources.SetActive(nullptr);
}

bool Application::Start() {
    // No display name: the desktop integration would append it to every
    // title, and each window's title is exactly its own text.
    int language = store_.ReadInt(kWorkspaceSection, "Language", 0) == 1 ? 1 : 0;
    englishLibrary_ = LoadEnglishPack(packDirectory_, &services_.resources.Builtin());
    if (englishLibrary_ == nullptr) {
        // A saved menu bar of an earlier run may hold the English menu.
        store_.RemoveSection(kMenuBarStateSection);
        language = 0;
    }
    store_.WriteInt(kWorkspaceSection, "Language", language);
    // Qt's own texts in the program's language from the first box on (the
    // question about two settings files comes before the frame).
    InstallQtTranslations(*qApp, QLocale(language == 1 ? QLocale::English : QLocale::Russian));
    store_.WriteInt(kPlacementSection, "ShowCmd", 0);

    frame_ =
        std::make_unique<MainWindow>(MainWindow::Context{services_, store_, appLook, [this] { SwitchLanguage(); }});
    frame_->useEnglish = language;
    services_.resources.SetActive(language == 1 ? englishLibrary_.get() : nullptr);
    frame_->Create();
    frame_->FitToTable();
    frame_->RestorePlacement();
    frame_->ShowWithTable();
    // The start's values, written together.
    store_.Flush();
    return true;
}

void Application::SwitchLanguage() {
    if (englishLibrary_ == nullptr) return;
    MainWindow& frame = *frame_;
    frame.useEnglish = frame.useEnglish != 0 ? 0 : 1;
    store_.WriteInt(kWorkspaceSection, "Language", frame.useEnglish);
    store_.Flush();
    frame.ChangeLanguage(
        [&] { services_.resources.SetActive(frame.useEnglish == 1 ? englishLibrary_.get() : nullptr); });
}

}  // namespace vellantorium
