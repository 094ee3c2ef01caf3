/*
 * Serves configuration files from a map in memory. Saving replaces a name's bytes for later
 * openings, while streams already open go on with their own copy.
 */
#include "memory_config_store.h"

#include <algorithm>
#include <cstring>

namespace vellantorium {

namespace {

// Reads a copy, so a later save cannot change a file being read.
class MemoryStream final : public ConfigReadStream {
public:
    explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        // position_ never passes the data's size, so the subtraction cannot wrap; at the end n is
        // 0.
        const std::size_t n = std::min(size, data_.size() - position_);
        // An empty vector's data may be null, which memcpy must not be given.
        if (n != 0) std::memcpy(buffer, data_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<ConfigReadStream> MemoryConfigStore::OpenForReading(std::string_view name) {
    const auto found = files_.find(name);
    // A name not held gives a null stream.
    if (found == files_.end()) return nullptr;
    return std::make_unique<MemoryStream>(found->second);
}

SaveResult MemoryConfigStore::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    files_[std::string(name)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return {};
}

}  // namespace vellantorium
