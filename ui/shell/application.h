#pragma once

#include <QString>
#include <memory>

#include "main_window.h"
#include "table_window.h"
#include "user_store.h"

namespace vellantorium {

class ResourceSource;

// Application, the application object: the per-user store, the
// English pack, the frame, and the
// switch between the two languages. One per process, made after QApplication.
class Application {
public:
    // The English pack is looked for in packDirectory (the program's folder).
    Application(const TableWindow::Services& services, QString packDirectory);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up up to the shown frame; false when the program is to end at once.
    bool Start();
    // "To English" and back; nothing without the English pack.
    void SwitchLanguage();

    MainWindow* frame() { return frame_.get(); }
    bool englishLoaded() const { return englishLibrary_ != nullptr; }
    int appLook = kDefaultLook;

private:
    TableWindow::Services services_;
    QString packDirectory_;
    UserStore store_;
    std::unique_ptr<ResourceSource> englishLibrary_;
    std::unique_ptr<MainWindow> frame_;
};

}  // namespace vellantorium
