#include "resource_pack_check.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vellantorium {

namespace {

// The layout, all numbers big-endian: "qres", version, then the offsets of
// the tree, the data and the names, and from version 3 a word of flags. A
// tree node is 14 bytes (22 from version 2, with a time): name offset, flags,
// then for a directory the number of children and the index of the first,
// for a file the locale and the data offset. A name is its length in UTF-16
// units, a hash and the units; an entry's data is its size and its bytes.
constexpr std::uint16_t kCompressedZlib = 0x01;
constexpr std::uint16_t kDirectory = 0x02;
constexpr std::uint16_t kCompressedZstd = 0x04;
constexpr std::uint16_t kKnownFlags = kCompressedZlib | kDirectory | kCompressedZstd;
// No pack of ours nests this deep; a deeper one is made to exhaust the stack.
constexpr int kMaxDepth = 32;
constexpr char kTooMuch[] = "entries that decompress to too much together";

class PackReader {
public:
    PackReader(std::span<const std::uint8_t> bytes, const ResourcePackLimits& limits)
        : bytes_(bytes), limits_(limits) {}

    std::optional<std::string> Check();

private:
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint32_t Word(std::uint64_t at) const {
        return std::uint32_t{bytes_[at]} << 24 | std::uint32_t{bytes_[at + 1]} << 16 |
               std::uint32_t{bytes_[at + 2]} << 8 | bytes_[at + 3];
    }
    std::uint16_t Half(std::uint64_t at) const { return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]); }

    std::optional<std::string> Node(std::uint32_t index, int depth);
    std::optional<std::string> Entry(std::uint64_t node, bool picture);
    std::optional<std::string> Zlib(std::span<const std::uint8_t> payload, std::size_t limit);
    std::optional<std::string> Zstd(std::span<const std::uint8_t> payload, std::size_t limit);
    // Counts an entry's size towards the total; false beyond it.
    bool Spend(std::uint64_t size) {
        spent_ += size;
        return spent_ <= limits_.total;
    }

    std::span<const std::uint8_t> bytes_;
    const ResourcePackLimits& limits_;
    std::uint32_t version_ = 0;
    std::uint64_t tree_ = 0;
    std::uint64_t data_ = 0;
    std::uint64_t names_ = 0;
    std::uint64_t nodeSize_ = 0;
    std::uint64_t nodeCount_ = 0;
    std::vector<bool> seen_;
    std::uint64_t spent_ = 0;
};

std::optional<std::string> PackReader::Check() {
    if (bytes_.size() > limits_.pack) return "larger than " + std::to_string(limits_.pack) + " bytes";
    constexpr std::array<std::uint8_t, 4> kMagic{'q', 'r', 'e', 's'};
    if (!Has(0, 20) || !std::equal(kMagic.begin(), kMagic.end(), bytes_.begin())) return "not a resource file";
    version_ = Word(4);
    if (version_ < 1 || version_ > 3) return "unknown version " + std::to_string(version_);
    if (version_ >= 3 && !Has(0, 24)) return "header cut short";
    tree_ = Word(8);
    data_ = Word(12);
    names_ = Word(16);
    nodeSize_ = version_ >= 2 ? 22 : 14;
    if (!Has(tree_, nodeSize_)) return "tree outside the file";
    if (data_ > bytes_.size() || names_ > bytes_.size()) return "data or names outside the file";
    nodeCount_ = (bytes_.size() - tree_) / nodeSize_;
    seen_.assign(static_cast<std::size_t>(nodeCount_), false);
    if ((Half(tree_ + 4) & kDirectory) == 0) return "the root is not a folder";
    return Node(0, 0);
}

std::optional<std::string> PackReader::Node(std::uint32_t index, int depth) {
    if (index >= nodeCount_) return "node " + std::to_string(index) + " outside the file";
    // A tree: every node has one parent, so no walk loops or repeats.
    if (seen_[index]) return "node " + std::to_string(index) + " reached twice";
    seen_[index] = true;
    const std::uint64_t node = tree_ + std::uint64_t{index} * nodeSize_;
    const std::uint16_t flags = Half(node + 4);
    if ((flags & ~kKnownFlags) != 0) return "node " + std::to_string(index) + " has unknown flags";

    // The root's name is not read; every other node's is.
    bool picture = false;
    if (index != 0) {
        const std::uint64_t name = names_ + Word(node);
        if (!Has(name, 6)) return "name of node " + std::to_string(index) + " outside the file";
        const std::uint64_t units = Half(name);
        if (!Has(name + 6, units * 2)) return "name of node " + std::to_string(index) + " outside the file";
        // A name is one step of a path: a listing of the folders (the
        // toolkit's own) would go round ".", ".." or a name with "/" forever.
        bool dots = units <= 2;
        for (std::uint64_t i = 0; i < units; ++i) {
            const std::uint16_t unit = Half(name + 6 + i * 2);
            if (unit == '/') return "node " + std::to_string(index) + " has a name with \"/\"";
            dots = dots && unit == '.';
        }
        if (dots) return "node " + std::to_string(index) + " has an empty name or a name of dots";
        constexpr std::array<char, 4> kPng{'.', 'p', 'n', 'g'};
        if (units >= kPng.size()) {
            picture = true;
            for (std::size_t i = 0; i < kPng.size(); ++i) {
                const std::uint64_t at = name + 6 + (units - kPng.size() + i) * 2;
                const std::uint16_t unit = Half(at);
                if (unit != static_cast<std::uint16_t>(kPng[i]) &&
                    unit != static_cast<std::uint16_t>(kPng[i] - ('a' - 'A'))) {
                    picture = false;
                }
            }
        }
    }

    if ((flags & kDirectory) == 0) return Entry(node, picture);
    if (depth >= kMaxDepth) return "folders nested too deep";
    const std::uint64_t count = Word(node + 6);
    const std::uint64_t first = Word(node + 10);
    if (count > nodeCount_ || first > nodeCount_ - count)
        return "children of node " + std::to_string(index) + " outside the file";
    for (std::uint64_t child = first; child < first + count; ++child) {
        if (child <= index) return "node " + std::to_string(index) + " is its own ancestor";
        if (auto problem = Node(static_cast<std::uint32_t>(child), depth + 1)) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> PackReader::Entry(std::uint64_t node, bool picture) {
    const std::uint16_t flags = Half(node + 4);
    const std::uint64_t at = data_ + Word(node + 10);
    if (!Has(at, 4)) return "an entry outside the file";
    const std::uint64_t size = Word(at);
    if (!Has(at + 4, size)) return "an entry outside the file";
    const std::span<const std::uint8_t> payload = bytes_.subspan(static_cast<std::size_t>(at + 4), size);
    const std::size_t limit = picture ? limits_.picture : limits_.text;
    if ((flags & kCompressedZlib) != 0 && (flags & kCompressedZstd) != 0) return "an entry compressed twice";
    if ((flags & kCompressedZlib) != 0) return Zlib(payload, limit);
    if ((flags & kCompressedZstd) != 0) return Zstd(payload, limit);
    if (size > limit) return "an entry of more than " + std::to_string(limit) + " bytes";
    if (!Spend(size)) return kTooMuch;
    return std::nullopt;
}

// The size it declares, then a zlib stream. The toolkit grows its buffer when
// the stream gives more than declared, so the stream itself is run through
// (into a small scratch buffer) and must stay within the bound too.
std::optional<std::string> PackReader::Zlib(std::span<const std::uint8_t> payload, std::size_t limit) {
    if (payload.size() < 4) return "a compressed entry cut short";
    const std::uint64_t declared =
        std::uint64_t{payload[0]} << 24 | std::uint64_t{payload[1]} << 16 | std::uint64_t{payload[2]} << 8 | payload[3];
    if (declared > limit) return "an entry that decompresses to more than " + std::to_string(limit) + " bytes";
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "cannot check a compressed entry";
    stream.next_in = const_cast<Bytef*>(payload.data() + 4);
    stream.avail_in = static_cast<uInt>(payload.size() - 4);
    std::array<Bytef, 16384> scratch;
    std::uint64_t total = 0;
    int result = Z_OK;
    // Checking costs at most the entry's bound, and the total bounds them all.
    while (result == Z_OK && total <= limit) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        result = inflate(&stream, Z_NO_FLUSH);
        total += scratch.size() - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // the stream ends early
    }
    inflateEnd(&stream);
    if (total > limit) return "an entry that decompresses to more than " + std::to_string(limit) + " bytes";
    if (!Spend(total)) return kTooMuch;
    return std::nullopt;
}

// A zstd frame: the toolkit decompresses into exactly the content size that
// the frame's header declares, so that size is the bound; a frame without
// one is refused.
std::optional<std::string> PackReader::Zstd(std::span<const std::uint8_t> payload, std::size_t limit) {
    constexpr std::array<std::uint8_t, 4> kMagic{0x28, 0xB5, 0x2F, 0xFD};
    if (payload.size() < 5 || !std::equal(kMagic.begin(), kMagic.end(), payload.begin())) {
        return "a compressed entry that is not a zstd frame";
    }
    const std::uint8_t descriptor = payload[4];
    const int sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor & 0x20) != 0;
    constexpr std::array<std::size_t, 4> kDictionaryBytes{0, 1, 2, 4};
    constexpr std::array<std::size_t, 4> kSizeBytes{0, 2, 4, 8};
    const std::size_t sizeBytes = sizeFlag == 0 && singleSegment ? 1 : kSizeBytes[static_cast<std::size_t>(sizeFlag)];
    if (sizeBytes == 0) return "a compressed entry of unknown size";
    const std::size_t at = 5 + (singleSegment ? 0 : 1) + kDictionaryBytes[descriptor & 3];
    if (payload.size() < at + sizeBytes) return "a compressed entry cut short";
    std::uint64_t declared = 0;
    for (std::size_t i = sizeBytes; i-- > 0;) declared = declared << 8 | payload[at + i];
    if (sizeBytes == 2) declared += 256;
    if (declared > limit) return "an entry that decompresses to more than " + std::to_string(limit) + " bytes";
    if (!Spend(declared)) return kTooMuch;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckResourcePack(std::span<const std::uint8_t> bytes, const ResourcePackLimits& limits) {
    return PackReader(bytes, limits).Check();
}

}  // namespace vellantorium
