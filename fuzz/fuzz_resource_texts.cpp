// The readers of a language pack's texts and templates: a pack found beside
// the program is outside input. Every numbered text is also run through the
// formatter with the arguments the program gives it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialog_template.h"
#include "safe_format.h"
#include "string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const vellantorium::StringTable table = vellantorium::StringTable::Parse(input);
    for (int id : {127, 131, 137, 144, 145, 146, 151, 152, 153, 154}) {
        const std::string text = table.Text(id);
        (void)vellantorium::SafeFormat(text, {7, std::string_view("Красное"), std::string_view("Нечетное"), 36});
    }
    (void)vellantorium::ParseDialogTemplate(input);
    return 0;
}
