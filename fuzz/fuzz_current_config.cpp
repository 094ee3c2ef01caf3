/*
 * Runs each fuzz input through RunConfigurationPath under the current configuration's name.
 */
#include "config_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellantorium::fuzzing::RunConfigurationPath(data, size, vellantorium::kCurrentConfigurationName);
    return 0;
}
