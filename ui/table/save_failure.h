#pragma once

#include <QString>

#include "config_file_port.h"

namespace vellantorium {

class ActiveResources;

// What the player is told when the settings file could not be written: the
// file and the reason, in the active language.
QString SaveFailureText(const ActiveResources& resources, const SaveResult& result);

}  // namespace vellantorium
