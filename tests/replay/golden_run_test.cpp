// A few thousand random commands over several configurations (damaged files
// and random thresholds among them), played through the replay tool's script
// runner. The state line after every command, the log, the settings files, the
// CSV rows and the summary are folded into one digest per configuration; the
// digests were recorded with the tracker as it was before its rules moved
// behind the engine's interface, so any change of behaviour shows here.
//
// VT_GOLDEN_DIR=DIR writes each configuration's whole output there, to
// compare two builds line by line when a digest differs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "answering_question.h"
#include "builtin_strings.h"
#include "clock.h"
#include "configuration.h"
#include "fixed_clock.h"
#include "log_file_port.h"
#include "memory_config_files.h"
#include "memory_log_file.h"
#include "progression_text.h"
#include "random.h"
#include "replay.h"
#include "session_log.h"
#include "summary_report.h"
#include "temp_directory.h"
#include "text_fields.h"

namespace vellantorium {
namespace {

using testing::AnsweringQuestion;
using testing::FixedClock;
using testing::MemoryConfigFiles;
using testing::MemoryLogFile;

// Its own generator, so the commands never depend on a library's distributions.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t state_;
};

struct Scenario {
    std::uint64_t seed;
    int maxGroups;  // groups drawn in the settings, 0 to this
    int damage;     // 0 whole file, 1 bytes changed, 2 cut short, 3 no file
    int commands;
    std::uint64_t expected;
};

std::string DrawProgression(Draw& draw) {
    static const char* const kTexts[] = {
        "1,Q",           "1,2,4,8,Q", "1,1,2,3,5,8", "2,3",        "1,2,3,4,5,6,7,8,Q", "5", "1,0,2,Q", "3,2,1",
        "1,2,4,8,16,32", "q",         "1,x,2,Q",     "10,20,40,Q", "1,1,1,1",           "",  "4,Q"};
    return kTexts[draw.Below(static_cast<int>(std::size(kTexts)))];
}

SettingsModel DrawSettings(Draw& draw, int maxGroups) {
    SettingsModel model;
    for (int k = 0; k < kCategoryCount; ++k) {
        CategorySettings& c = model.categories[k];
        c.enabled = draw.Chance(65) ? 1 : 0;
        c.takeOffAll = draw.Chance(50) ? 1 : 0;
        c.resetOnZero = draw.Chance(50) ? 1 : 0;
        c.soundSignal = draw.Chance(50) ? 1 : 0;
        const int capacity = k == kCustomGroupCategory ? kMaxGroups : kCatalogue[k].itemCapacity;
        c.maxBets = k < 3 ? 1 : draw.Between(1, capacity);
        c.randomThreshold = draw.Chance(40) ? 1 : 0;
        c.threshold1 = draw.Between(1, 6);
        c.threshold2 = c.threshold1 + draw.Between(0, 8);
        c.progressionText = DrawProgression(draw);
    }
    const int groups = maxGroups == 0 ? 0 : draw.Between(0, maxGroups);
    model.categories[kCustomGroupCategory].itemCount = groups;
    for (int s = 0; s < groups; ++s) {
        GroupSettings& g = model.groups[s];
        g.useGroupProgression = draw.Chance(50) ? 1 : 0;
        g.useGroupThreshold = draw.Chance(50) ? 1 : 0;
        g.item.threshold1 = draw.Between(1, 9);
        g.item.progression = ParseProgression(DrawProgression(draw));
        const int size = draw.Between(0, 8);
        for (int i = 0; i < size; ++i) AddNumberToGroup(model.groupTable, draw.Below(kNumberCount), s);
    }
    return model;
}

std::vector<std::uint8_t> DrawFile(Draw& draw, int maxGroups, int damage) {
    std::vector<std::uint8_t> bytes = ConfigurationBytes(DrawSettings(draw, maxGroups));
    if (damage == 1) {
        // Words of the categories, the thresholds and the table.
        for (int i = 0; i < 12; ++i) {
            const std::size_t at = 66 + static_cast<std::size_t>(draw.Below(static_cast<int>(bytes.size()) - 66));
            bytes[at] = static_cast<std::uint8_t>(draw.Next());
        }
    } else if (damage == 2) {
        bytes.resize(static_cast<std::size_t>(draw.Below(static_cast<int>(bytes.size()))));
    }
    return bytes;
}

std::string DrawCommand(Draw& draw) {
    static const char* const kChips[] = {"chip 1",   "chip 0.5", "chip 2.25", "chip abc", "chip 3x",
                                         "chip 1e3", "chip -1",  "chip 0.1",  "chip 7"};
    const int roll = draw.Below(1000);
    if (roll < 760) return std::to_string(draw.Below(kNumberCount));
    if (roll < 800) return kChips[draw.Below(static_cast<int>(std::size(kChips)))];
    if (roll < 860) return "undo";
    if (roll < 875) return "reset";
    if (roll < 895) return "monitor";
    if (roll < 910) return "repeat";
    if (roll < 925) return "async";
    if (roll < 945) return draw.Chance(50) ? "version 1" : "version 2";
    if (roll < 955) return "bets";
    if (roll < 975) return "settings";
    return "new settings";
}

std::uint64_t Fold(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string PlayScenario(const Scenario& scenario) {
    Draw draw(scenario.seed);
    MemoryConfigFiles files;
    if (scenario.damage != 3) {
        files.files[std::string(kCurrentConfigurationName)] = DrawFile(draw, scenario.maxGroups, scenario.damage);
    }
    AnsweringQuestion question;
    std::ostringstream out;
    std::ostringstream err;
    TextFields fields(out, BuiltinStrings().Text(kNotANumberTextId));
    TableSession session(
        std::make_unique<Tracker>(std::make_unique<CrtRandom>(static_cast<std::uint32_t>(scenario.seed & 0xffu))),
        fields, files, question);
    MemoryLogFile logFile;
    FixedClock clock;
    CSessionLog log(logFile, BuiltinStrings(), clock);
    session.tracker().SetSessionLog(&log);
    session.LoadSettings();
    session.WriteFields();

    const testing::TempDirectory csvFolder;
    const std::unique_ptr<OutputFile> csvFile = OutputFile::Create(csvFolder.File("run.csv"), OutputGuard());
    EXPECT_NE(csvFile, nullptr);
    if (!csvFile) return {};
    std::optional<CsvWriter> csv;
    csv.emplace(*csvFile);
    Replay replay(session, fields, out, err);
    replay.KeepSummary();
    replay.WriteCsv(&*csv);

    std::string script;
    for (int i = 0; i < scenario.commands; ++i) {
        std::string command = DrawCommand(draw);
        if (command == "new settings") {
            // The file changed behind the program's back: the next opening of
            // the settings reads it and applies it, refunding what it must.
            files.files[std::string(kCurrentConfigurationName)] =
                DrawFile(draw, scenario.maxGroups, draw.Chance(20) ? 1 : 0);
            session.SetReloadBeforeOpen(true);
            command = "settings";
        }
        out << "> " << command << '\n';
        std::istringstream line(command + "\ndump\n");
        EXPECT_TRUE(replay.RunScript(line, ""));
    }
    SpinGenerator generator(scenario.seed);
    replay.RunRandom(200, generator);
    std::istringstream last("dump\n");
    replay.RunScript(last, "");
    log.EndSession();
    EXPECT_TRUE(csv->Finish());

    std::string all = out.str();
    all += "\n--- error\n" + err.str();
    // The money summed apart from the field came after the recording: the
    // digest takes the field's figures, which large chip values make drift.
    SummaryFigures fieldFigures = replay.Figures();
    fieldFigures.money = {fieldFigures.finalScore, fieldFigures.lowestScore, fieldFigures.lowestSpin,
                          fieldFigures.highestScore, fieldFigures.highestSpin};
    // The stop member came after the recording too; without limits it is null.
    std::string summary = SummaryJson(fieldFigures, scenario.seed);
    const std::string noStop = ",\"stop\":null}";
    EXPECT_TRUE(summary.ends_with(noStop)) << summary;
    if (summary.ends_with(noStop)) summary.replace(summary.size() - noStop.size(), noStop.size(), "}");
    all += "\n--- summary\n" + summary;
    all += "\n--- csv\n" + testing::ReadBytes(csvFolder.File("run.csv"));
    all += "\n--- log\n" + logFile.content;
    for (const auto& [name, bytes] : files.files) {
        all += "\n--- " + name + "\n";
        all.append(bytes.begin(), bytes.end());
    }
    return all;
}

class GoldenRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(GoldenRun, GivesTheRecordedBytes) {
    const Scenario& scenario = GetParam();
    const std::string all = PlayScenario(scenario);
    if (const char* dir = std::getenv("VT_GOLDEN_DIR")) {
        std::ofstream(std::string(dir) + "/golden-" + std::to_string(scenario.seed) + ".txt", std::ios::binary) << all;
    }
    EXPECT_EQ(Fold(0xcbf29ce484222325ull, all), scenario.expected) << std::hex << Fold(0xcbf29ce484222325ull, all);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, GoldenRun,
    ::testing::Values(Scenario{1, 0, 0, 600, 0x4824eb33c6647bcfull}, Scenario{2, 6, 0, 600, 0x14d6ca339dc066dbull},
                      Scenario{3, 30, 1, 500, 0xe0aea79d27a84163ull}, Scenario{4, 12, 2, 500, 0xd55b8a6b194baab2ull},
                      Scenario{5, 0, 3, 500, 0x1732cee3eb019f11ull}, Scenario{6, 20, 0, 500, 0xf0e8386603a71f4eull},
                      Scenario{7, 40, 1, 400, 0x87401076c3107ff0ull}, Scenario{8, 8, 0, 400, 0xcc86e71329d9c00full}));

}  // namespace
}  // namespace vellantorium
