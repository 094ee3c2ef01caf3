/*
 * Reads the list of configurations a sweep will run. Each line that is not blank or a # comment is
 * either a path, loaded through ReadPath, or a grid, which ExpandGrid multiplies into variants of
 * the base configuration. Both append to the same vector in the order of the lines. The first bad
 * line ends the reading with its number in the error, and entries added before it stay in the
 * vector.
 */
#include "sweep_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "configuration.h"
#include "line_input.h"

namespace vellantorium {

namespace {

// No sweep needs more; a typo in a grid should not start a week of runs.
constexpr std::size_t kMostConfigurations = 1000;
constexpr std::size_t kLongestLine = 4096;

// Empty parts are kept: "a||b" gives three parts and an empty text gives one. So "threshold="
// still yields a value, which the parser then refuses.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The whole text must be one number: "12x" fails because the conversion stops before the x, and
// "+5" because from_chars takes no plus sign. The value may have been changed even when the result
// is false, as with a number outside low to high.
bool ParseInt(std::string_view text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

// The largest stake a configuration file can hold; a larger one would be
// saved as another stake.
constexpr int kLargestStake = 32767;

// Stakes as whole numbers separated by commas or blanks, at most one "Q" at the end.
bool ValidProgression(std::string_view text) {
    int stakes = 0;
    bool ended = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ',' || text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ',' && text[end] != ' ') ++end;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        // Nothing may follow the Q, not even a second one: "1,2,4,Q" passes with three stakes,
        // "1,Q,2" fails.
        if (ended) return false;
        int stake = 0;
        if (token == "Q") {
            ended = true;
        } else if (ParseInt(token, 1, kLargestStake, stake)) {
            ++stakes;
        } else {
            return false;
        }
    }
    // A lone "Q" or an empty text has no stake and is refused.
    return stakes > 0 && stakes < kMaxProgressionSteps;
}

// A fixed threshold has low equal to high. The dash in the text sets random, not the two values,
// so "5-5" is random all the same.
struct Threshold {
    int low = 1;
    int high = 1;
    bool random = false;
};

// "7" gives 7 for both ends and "10-20" a random threshold between two ends. "20-10" fails on the
// order, and "-5" because the part before the dash is empty.
bool ParseThreshold(std::string_view text, Threshold& t) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        t.random = false;
        // The comma expression copies low to high only once low has been parsed.
        return ParseInt(text, 0, 1000000, t.low) && (t.high = t.low, true);
    }
    t.random = true;
    return ParseInt(text.substr(0, dash), 0, 1000000, t.low) && ParseInt(text.substr(dash + 1), 0, 1000000, t.high) &&
           t.low <= t.high;
}

// u8string gives UTF-8 whatever the platform's own path encoding is; its char8_t units are copied
// one by one into a plain string.
std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A folder's configuration or a configuration file, which must load whole:
// anything else would run as the default settings under the line's name.
bool ReadPath(const std::filesystem::path& path, RiskConfiguration& c, std::vector<std::string>* read,
              std::string& error) {
    // The escaped form is for messages only; the folder is opened and the files are recorded under
    // the real path.
    const std::string shown = EscapeControlBytes(Utf8Text(path));
    const std::string text = Utf8Text(path);
    std::error_code ec;
    // With the error code form a path that does not exist throws nothing and counts as no folder,
    // so it goes on to the file branch.
    if (std::filesystem::is_directory(path, ec)) {
        if (!ReadConfigurationFolder(text, c, error)) return false;
        if (c.files.empty()) {
            error = "no configuration file in " + shown;
            return false;
        }
        if (read != nullptr) {
            for (const auto& [name, bytes] : c.files) read->push_back(Utf8Text(path / name));
        }
    } else {
        // A file in the old layout keeps its name, so it is read as one.
        const bool old = path.filename() == kOldConfigurationName;
        if (!ReadConfigurationFile(path, old ? kOldConfigurationName : kCurrentConfigurationName, c, error)) {
            return false;
        }
        if (read != nullptr) read->push_back(text);
    }
    if (LoadRiskSettings(c).loadStatus != LoadStatus::Complete) {
        error = shown + " is not a configuration file";
        return false;
    }
    return true;
}

// Collects and checks the words of the line first, then builds one configuration for each
// combination: threshold=5|10-20 with maxbets=1|2|3 makes 2 x 1 x 3 = 6. Nothing is added to out
// unless the whole line is valid.
bool ExpandGrid(std::string_view rest, const RiskConfiguration& base, std::vector<RiskConfiguration>& out,
                std::string& error) {
    int category = -1;
    std::vector<Threshold> thresholds;
    std::vector<std::string> progressions;
    std::vector<int> maxBets;
    std::istringstream words{std::string(rest)};
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) {
            error = QuoteForMessage(word) + " is not KEY=VALUE";
            return false;
        }
        const std::string key = word.substr(0, equals);
        const std::vector<std::string> values = Split(std::string_view(word).substr(equals + 1), '|');
        for (const std::string& value : values) {
            // Stays false for an unknown key, which therefore ends in the same error as a bad
            // value.
            bool ok = false;
            if (key == "category") {
                // Exactly one category per grid: "category=1|2" fails on the count and a second
                // category= word on the value already set. The other keys may be repeated, and
                // their values simply join the list.
                ok = values.size() == 1 && category < 0 && ParseInt(value, 0, kCustomGroupCategory - 1, category);
            } else if (key == "threshold") {
                Threshold t;
                ok = ParseThreshold(value, t);
                thresholds.push_back(t);
            } else if (key == "progression") {
                ok = ValidProgression(value);
                progressions.push_back(value);
            } else if (key == "maxbets") {
                int m = 0;
                ok = ParseInt(value, 1, kMaxGroups, m);
                maxBets.push_back(m);
            }
            if (!ok) {
                error = "cannot use " + EscapeControlBytes(key + "=" + value);
                return false;
            }
        }
    }
    if (category < 0) {
        error = "a grid needs category=K, K from 0 to " + std::to_string(kCustomGroupCategory - 1);
        return false;
    }
    if (thresholds.empty() && progressions.empty() && maxBets.empty()) {
        error = "a grid needs threshold=, progression= or maxbets=";
        return false;
    }
    // A key that was not given counts as one value, here and in the loops, so the base's own
    // setting is used for it. The limit is checked before any variant is built and includes the
    // entries of earlier lines.
    const std::size_t count = std::max<std::size_t>(thresholds.size(), 1) *
                              std::max<std::size_t>(progressions.size(), 1) * std::max<std::size_t>(maxBets.size(), 1);
    if (out.size() + count > kMostConfigurations) {
        error = "more than " + std::to_string(kMostConfigurations) + " configurations";
        return false;
    }

    const SettingsModel loaded = LoadRiskSettings(base);
    for (std::size_t t = 0; t < std::max<std::size_t>(thresholds.size(), 1); ++t) {
        for (std::size_t p = 0; p < std::max<std::size_t>(progressions.size(), 1); ++p) {
            for (std::size_t m = 0; m < std::max<std::size_t>(maxBets.size(), 1); ++m) {
                // A fresh copy for every combination, so no setting carries over from the one
                // before.
                SettingsModel model = loaded;
                CategorySettings& c = model.categories[category];
                // The varied category is switched on even if the base has it off; the other
                // categories keep the base's settings.
                c.enabled = 1;
                // The name lists only the keys that were given, in this fixed order whatever their
                // order in the line, so it tells the variants of a grid apart.
                std::string name = "category=" + std::to_string(category);
                if (!thresholds.empty()) {
                    const Threshold& th = thresholds[t];
                    c.threshold1 = th.low;
                    c.threshold2 = th.high;
                    c.randomThreshold = th.random ? 1 : 0;
                    name += " threshold=" + std::to_string(th.low);
                    if (th.random) name += "-" + std::to_string(th.high);
                }
                if (!progressions.empty()) {
                    c.progressionText = progressions[p];
                    name += " progression=" + progressions[p];
                }
                if (!maxBets.empty()) {
                    c.maxBets = maxBets[m];
                    name += " maxbets=" + std::to_string(maxBets[m]);
                }
                RiskConfiguration configuration;
                configuration.name = std::move(name);
                // The settings go back into file bytes, so a variant carries its content in files
                // just as a configuration read from disk does.
                configuration.files[std::string(kCurrentConfigurationName)] = ConfigurationBytes(model);
                out.push_back(std::move(configuration));
            }
        }
    }
    return true;
}

}  // namespace

// The vector is added to, not cleared, so entries it already holds count towards the limit. Paths
// of the files that were read go to read when it is not null; grids add none there.
bool ReadSweepFile(std::istream& in, const std::string& folder, const RiskConfiguration& base,
                   std::vector<RiskConfiguration>& configurations, std::string& error, std::vector<std::string>* read) {
    // The bound is checked as the line is read, never after it is whole.
    LineInput lines(in, UINT64_MAX, kLongestLine);
    const auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lines.LineNumber()) + ": " + what;
        return false;
    };
    for (;;) {
        const LineInput::Status status = lines.Next();
        if (status == LineInput::Status::End) break;
        if (status == LineInput::Status::TooLong) return fail("too long");
        if (status == LineInput::Status::ReadError) {
            error = "cannot be read";
            return false;
        }
        std::string_view line = lines.Text();
        // With CRLF line ends the carriage return would otherwise stay in the path and the name,
        // as the trimming below takes off only blanks and tabs.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        const std::size_t last = line.find_last_not_of(" \t");
        const std::string text(line.substr(first, last - first + 1));
        std::string why;
        // The blank after the word matters: "gridiron" is taken as a path. A bare "grid" passes an
        // empty rest to ExpandGrid, which answers that a category is needed.
        if (text.rfind("grid ", 0) == 0 || text == "grid") {
            if (!ExpandGrid(std::string_view(text).substr(4), base, configurations, why)) return fail(why);
            continue;
        }
        // Checked before the path is read; ExpandGrid makes the same check for its whole product.
        if (configurations.size() >= kMostConfigurations) {
            return fail("more than " + std::to_string(kMostConfigurations) + " configurations");
        }
        std::filesystem::path path(std::u8string(text.begin(), text.end()));
        // Relative paths start at the given folder, not at the working directory. The
        // configuration's name stays the text of the line.
        if (path.is_relative()) path = std::filesystem::path(std::u8string(folder.begin(), folder.end())) / path;
        RiskConfiguration configuration;
        configuration.name = text;
        if (!ReadPath(path, configuration, read, why)) return fail(why);
        configurations.push_back(std::move(configuration));
    }
    // A list of nothing but blank lines and comments is an error, not an empty sweep.
    if (configurations.empty()) {
        error = "lists no configuration";
        return false;
    }
    return true;
}

}  // namespace vellantorium
