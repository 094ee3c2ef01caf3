#include "builtin_strings.h"

#include <cstddef>

namespace vellantorium {

namespace embedded {
// Written at build time from resources/ru/strings.txt (see embed.cmake).
extern const unsigned char kBuiltinStringsData[];
extern const std::size_t kBuiltinStringsSize;
}  // namespace embedded

std::string_view BuiltinStringsSource() {
    return {reinterpret_cast<const char*>(embedded::kBuiltinStringsData),
            embedded::kBuiltinStringsSize};
}

const StringTable& BuiltinStrings() {
    static const StringTable table = StringTable::Parse(BuiltinStringsSource());
    return table;
}

}  // namespace vellantorium
