/*
 * Reads a small text file through the port, taking at most one byte beyond the bound.
 */
#include "config_file_port.h"

namespace vellantorium {

std::string ReadWholeLines(ConfigFilePort& files, std::string_view name, std::size_t bound) {
    const std::unique_ptr<ConfigReadStream> in = files.OpenForReading(name);
    if (!in) return {};
    // One byte more tells a file that goes on past the bound.
    std::string text(bound + 1, '\0');
    std::size_t size = 0;
    while (size < text.size()) {
        const std::size_t read = in->Read(text.data() + size, text.size() - size);
        if (read == 0) break;
        size += read;
    }
    text.resize(size);
    if (text.size() > bound) {
        // With bound 5, "a=1\nb=22" is read as six bytes and cut back to "a=1\n". Bound 0 is
        // handled apart because bound - 1 would wrap.
        const std::size_t last = bound == 0 ? std::string::npos : text.rfind('\n', bound - 1);
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    return text;
}

}  // namespace vellantorium
