/*
 * Keeps configuration files in a map and serves them through streams that read from their own copy
 * of the bytes, so a later replacement does not disturb an open stream.
 */
#include "memory_config_files.h"

#include <algorithm>
#include <cstring>

namespace vellantorium::testing {

namespace {

class MemoryStream final : public ConfigReadStream {
public:
    // The counter is shared, so a stream that outlives the files object can still count itself
    // out.
    MemoryStream(std::vector<std::uint8_t> data, std::size_t piece, std::shared_ptr<int> openStreams)
        : data_(std::move(data)), piece_(piece), openStreams_(std::move(openStreams)) {
        ++*openStreams_;
    }
    ~MemoryStream() override { --*openStreams_; }
    // A copy would be counted out without having been counted in.
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override {
        std::size_t n = std::min(size, data_.size() - position_);
        // With a piece of 4, ten bytes come as 4, 4, 2 and then 0 for the end.
        if (piece_ != 0) n = std::min(n, piece_);
        if (n != 0) std::memcpy(buffer, data_.data() + position_, n);
        position_ += n;
        return n;
    }

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    std::size_t piece_;
    std::shared_ptr<int> openStreams_;
};

}  // namespace

std::unique_ptr<ConfigReadStream> MemoryConfigFiles::OpenForReading(std::string_view name) {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<MemoryStream>(found->second, readPiece, openStreams_);
}

SaveResult MemoryConfigFiles::ReplaceAtomically(std::string_view name, std::span<const std::uint8_t> bytes) {
    // Counted before the refusal, so failed attempts count too and the old bytes stay.
    ++replaceCount;
    if (failReplace) return {SaveFailure::DiskFull, 0};
    files[std::string(name)] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return {};
}

}  // namespace vellantorium::testing
