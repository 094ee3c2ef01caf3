/*
 * Gives a test a folder of its own that lives as long as the object, and helpers that read and
 * write whole files byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellantorium::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents, even where a test took its permissions away.
class TempDirectory {
public:
    TempDirectory() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() / ("vt-test-" + std::to_string(random()));
            // False means the name is already taken, so another number is tried rather than
            // sharing a folder. Other failures throw.
            if (std::filesystem::create_directory(path_)) return;
        }
        throw std::runtime_error("no temporary directory");
    }
    ~TempDirectory() {
        std::error_code error;
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // come back first. Both calls take an error code because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(path_, error);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder and a file in it as plain strings, for command lines.
    std::string PathText() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::filesystem::path LogPath() const { return path_ / "log.txt"; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode keeps line ends as given; earlier contents are dropped.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vellantorium::testing
