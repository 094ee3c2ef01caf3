#include "ready_session.h"

#include "limits_file.h"
#include "table_rules.h"

namespace vellantorium {

ReadySession::ReadySession(std::unique_ptr<Tracker> tracker, const SessionServices& services)
    : log_(services.logFile, services.texts, services.clock),
      session_(tracker ? std::move(tracker) : std::make_unique<Tracker>(), services.fields, services.configFiles,
               services.question),
      configFiles_(services.configFiles) {
    if (services.logSpins) session_.tracker().SetSessionLog(&log_);
    session_.tracker().SetTone(services.tone);
    if (services.milliseconds) session_.SetMilliseconds(services.milliseconds);
}

void ReadySession::Start() {
    session_.LoadSettings();
    session_.stops().SetLimits(LoadLimits(configFiles_));
    session_.tracker().SetLaPartage(LoadTableRules(configFiles_).laPartage);
    session_.WriteFields();
}

}  // namespace vellantorium
