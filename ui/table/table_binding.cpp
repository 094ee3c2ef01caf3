/*
 * Wires the field and question ports, the services and the tracker into a ready session, with the
 * notifier built last because it takes its session reference from ready_.
 */
#include "table_binding.h"

#include <chrono>

namespace vellantorium {

TableBinding::TableBinding(const TableServices& services, std::unique_ptr<Tracker> tracker)
    : fields_(services.resources, services.messages),
      question_(services.resources, services.messages),
      ready_(std::move(tracker), SessionServices{fields_, question_, services.configFiles, services.logFile,
                                                 services.resources, services.clock, &services.tone, true,
                                                 [] {
                                                     // A steady clock never jumps when the system time is
                                                     // changed, so differences between its millisecond
                                                     // readings stay valid.
                                                     return std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                std::chrono::steady_clock::now().time_since_epoch())
                                                         .count();
                                                 }}),
      notifier_(ready_.session()) {}

}  // namespace vellantorium
