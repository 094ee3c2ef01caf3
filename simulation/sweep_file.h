#pragma once

#include <istream>
#include <string>
#include <vector>

#include "risk_session.h"

namespace vellantorium {

// The configurations of a sweep file. Each line is one of:
//   # a comment, or a blank line
//   PATH       a folder with configuration files, or one configuration file
//              (relative to the sweep file's folder)
//   grid category=K [threshold=T|A-B|...] [progression=P|P|...] [maxbets=M|...]
//              the base configuration with category K on and every
//              combination of the values listed, one configuration each
// The base is the configuration of the folder the run works in. A PATH must
// hold a configuration that loads whole. The paths of the files read are
// added to read when given.
// False with "line N: ..." in error at the first line that cannot be used.
bool ReadSweepFile(std::istream& in, const std::string& folder, const RiskConfiguration& base,
                   std::vector<RiskConfiguration>& configurations, std::string& error,
                   std::vector<std::string>* read = nullptr);

}  // namespace vellantorium
