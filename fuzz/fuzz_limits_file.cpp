#include <cstddef>
#include <cstdint>
#include <string_view>

#include "limits_file.h"

// Whatever is read writes back to text that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vellantorium::StopLimits limits =
        vellantorium::ParseLimits(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!(vellantorium::ParseLimits(vellantorium::FormatLimits(limits)) == limits)) __builtin_trap();
    return 0;
}
