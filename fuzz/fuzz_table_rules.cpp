#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table_rules.h"

// Whatever is read writes back to text that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vellantorium::TableRules rules =
        vellantorium::ParseTableRules(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!(vellantorium::ParseTableRules(vellantorium::FormatTableRules(rules)) == rules)) __builtin_trap();
    return 0;
}
