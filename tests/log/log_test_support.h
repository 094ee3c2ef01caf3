#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "log_file_port.h"
#include "text_source.h"

namespace vellantorium::testing {

// A fresh directory under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = std::filesystem::temp_directory_path() / ("vt-log-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) return;
        }
        throw std::runtime_error("no temporary directory");
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path LogPath() const { return path_ / "log.txt"; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FixedClock final : public Clock {
public:
    LocalTime Now() override { return now; }
    LocalTime now{2026, 12, 17, 14, 3, 27};
};

class MapTexts final : public TextSource {
public:
    explicit MapTexts(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    std::string Text(int id) const override {
        const auto found = texts_.find(id);
        return found == texts_.end() ? std::string() : found->second;
    }

private:
    std::map<int, std::string> texts_;
};

// An in-memory file that remembers every write call.
class MemoryLogFile final : public LogFilePort {
public:
    bool Open() override {
        if (refuseOpen) return false;
        open = true;
        position = content.size();
        return true;
    }
    void Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        if (!open) return;
        content.replace(position, bytes.size(), bytes);
        position += bytes.size();
    }
    std::uint64_t Position() override { return position; }
    void TruncateTo(std::uint64_t at) override {
        content.resize(at);
        position = at;
    }
    void Close() override {
        open = false;
        ++closes;
    }

    bool refuseOpen = false;
    bool open = false;
    int closes = 0;
    std::string content;
    std::uint64_t position = 0;
    std::vector<std::string> writes;
};

// Log records in Windows-1251, written out by hand for the clock above.
namespace bytes {
inline const std::string kTime = "14:03:27";
inline const std::string kStamp = "14:03:27  17:12:2026";
// CR LF "Начало сессии - " and "Конец  сессии - "
inline const std::string kHeaderText = "\r\n\xcd\xe0\xf7\xe0\xeb\xee \xf1\xe5\xf1\xf1\xe8\xe8 - ";
inline const std::string kEndText = "\xca\xee\xed\xe5\xf6  \xf1\xe5\xf1\xf1\xe8\xe8 - ";
inline const std::string kBlack = "\xd7\xe5\xf0\xed\xee\xe5";        // Черное
inline const std::string kRed = "\xca\xf0\xe0\xf1\xed\xee\xe5";      // Красное
inline const std::string kEven = "\xd7\xe5\xf2\xed\xee\xe5";         // Четное
inline const std::string kOdd = "\xcd\xe5\xf7\xe5\xf2\xed\xee\xe5";  // Нечетное
inline const std::string kDozen = "\xc4\xfe\xe6\xe8\xed\xe0";        // Дюжина
inline const std::string kColumn = "\xd0\xff\xe4";                   // Ряд

inline const std::string kHeader = kHeaderText + kStamp + "\r\n";
inline const std::string kEnd = kEndText + kStamp + "\r\n\r\n\r\n";

// The spin lines of the numbers the tests use.
inline const std::map<int, std::string> kSpinLines{
    {0, " 0 - " + kTime + "\r\n"},
    {1, " 1  " + kRed + "," + kOdd + ", 1-18, 1 " + kDozen + ", 1 " + kColumn + " - " + kTime + "\r\n"},
    {5, " 5  " + kRed + "," + kOdd + ", 1-18, 1 " + kDozen + ", 2 " + kColumn + " - " + kTime + "\r\n"},
    {18, "18  " + kRed + ",  " + kEven + ", 1-18, 2 " + kDozen + ", 3 " + kColumn + " - " + kTime + "\r\n"},
    {19, "19  " + kRed + "," + kOdd + ",19-36, 2 " + kDozen + ", 1 " + kColumn + " - " + kTime + "\r\n"},
    {20, "20   " + kBlack + ",  " + kEven + ",19-36, 2 " + kDozen + ", 2 " + kColumn + " - " + kTime + "\r\n"},
    {36, "36  " + kRed + ",  " + kEven + ",19-36, 3 " + kDozen + ", 3 " + kColumn + " - " + kTime + "\r\n"},
};
inline const std::string& Spin(int number) {
    return kSpinLines.at(number);
}
}  // namespace bytes

}  // namespace vellantorium::testing
