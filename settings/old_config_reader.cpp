/*
 * Reads the old configuration file as a run of 32-bit words in fixed order: ten category blocks
 * with their progressions, the reset and sound words, then the custom groups. Each buffer holds
 * starting values before it is read, because a short read leaves the rest of it untouched. Up to
 * the sound words a short file is simply read on with those values. After that, a short groups
 * block, count or size list ends the reading and leaves the group count as it was.
 */
#include <algorithm>
#include <array>
#include <span>

#include "configuration.h"
#include "progression_text.h"
#include "record_reader.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;
constexpr int kOldCategories = 10;
// Stands in for words the file does not supply. By the positions TakeBlock uses, both thresholds
// and maxBets start at 1, while enabled, randomThreshold and takeOffAll start at 0.
constexpr std::array<std::int32_t, 10> kBlockStart = {0, 1, 1, 1, 0, 0, 0, 0, 1, 0};
// Old group record: 8 unused words, the progression, useGroupProgression.
constexpr int kOldGroupWords = 267;
constexpr int kOldGroupProgression = 8;
// The length and token count take words 8 and 9 and the 256 steps words 10 to 265, so the switch
// is at 8 + 2 + 256 = 266.
constexpr int kOldUseGroupProgression = 266;

void TakeBlock(const std::array<std::int32_t, 10>& block, CategorySettings& c) {
    c.enabled = block[0];
    c.threshold1 = block[2];
    c.threshold2 = block[3];
    c.randomThreshold = block[4];
    c.takeOffAll = block[5];
    c.maxBets = block[8];
}

void ReadGroupProgression(RecordReader& in, GroupSettings& group) {
    std::array<std::int32_t, kOldGroupWords> record{};
    const LegacyProgression start = LegacyProgression::Default();
    record[kOldGroupProgression] = start.length;
    record[kOldGroupProgression + 1] = start.tokenCount;
    std::copy(start.steps.begin(), start.steps.end(), record.begin() + kOldGroupProgression + 2);
    in.Words(record);

    Progression& p = group.item.progression;
    p.length = record[kOldGroupProgression];
    p.tokenCount = record[kOldGroupProgression + 1];
    // Must come before the loop: the token count is straight from the file and bounds the index
    // into the steps.
    BoundProgressionCounts(p);
    for (int j = 0; j < p.tokenCount; ++j) {
        // Stakes are 16-bit now: keep the low half.
        const auto low = static_cast<std::uint16_t>(record[kOldGroupProgression + 2 + j]);
        // An entry of -1 becomes 65535 and then -1 again, so a Q survives; 65537 becomes 1.
        p.steps[j] = static_cast<std::int16_t>(low);
    }
    group.useGroupProgression = record[kOldUseGroupProgression];
}

void ReadOld(SettingsModel& model, RecordReader& in) {
    // The buffers carry over from one category to the next, so a file that
    // ends early repeats the last values read.
    std::array<std::int32_t, 10> block = kBlockStart;
    LegacyProgression progression = LegacyProgression::Default();
    for (int k = 0; k < kOldCategories; ++k) {
        in.Words(block);
        TakeBlock(block, model.categories[k]);
        in.ReadLegacyProgression(progression);
        model.categories[k].progressionText = FormatLegacyProgression(progression);
    }

    std::array<std::int32_t, kOldCategories> resetOnZero;
    // Starting from the model's own values means that words missing from the file change nothing.
    for (int k = 0; k < kOldCategories; ++k) resetOnZero[k] = model.categories[k].resetOnZero;
    in.Words(resetOnZero);
    for (int k = 0; k < kOldCategories; ++k) model.categories[k].resetOnZero = resetOnZero[k];
    std::array<std::int32_t, kCategoryCount> soundSignal;
    soundSignal.fill(1);
    in.Words(soundSignal);
    for (int k = 0; k < kCategoryCount; ++k) model.categories[k].soundSignal = soundSignal[k];

    // A count of 0 empties a row whatever slot numbers remain behind it. This comes before the
    // early returns, so a file without groups also leaves an empty table.
    for (int n = 0; n < kNumberCount; ++n) model.groupTable.Row(n)[0] = 0;

    CategorySettings& groups = model.categories[kGroups];
    block = kBlockStart;
    if (!in.Words(block)) return;
    TakeBlock(block, groups);
    progression = LegacyProgression::Default();
    if (!in.ReadLegacyProgression(progression)) return;
    groups.progressionText = FormatLegacyProgression(progression);
    groups.resetOnZero = 1;
    if (!in.Word(groups.resetOnZero)) return;

    std::int32_t count = 0;
    if (!in.Word(count)) return;
    // More groups than the model holds, or fewer than none: no groups.
    if (count > kMaxGroups || count < 0) count = 0;
    std::array<std::int32_t, kMaxGroups> sizes{};
    // The sizes of all groups stand together ahead of the first group's numbers, and only count of
    // them are in the file.
    if (!in.Words(std::span(sizes).first(static_cast<std::size_t>(count)))) return;

    for (int i = 0; i < count; ++i) {
        // A size beyond 37 still reads all its numbers, so the records after
        // them stay in place; repeats and numbers outside 0 to 36 are dropped.
        for (std::int32_t j = 0; j < sizes[i] && !in.AtEnd(); ++j) {
            std::int32_t number = -1;
            if (!in.Word(number)) break;
            AddNumberToGroup(model.groupTable, number, i);
        }
    }
    for (int i = 0; i < count; ++i) ReadGroupProgression(in, model.groups[i]);
    for (int i = 0; i < count; ++i) {
        std::int32_t useGroupThreshold = 0;
        in.Word(useGroupThreshold);
        model.groups[i].useGroupThreshold = useGroupThreshold;
    }
    // Stored last, so an early return above never announces groups whose records were not reached.
    groups.itemCount = count;
}

}  // namespace

// Takes over the stream and releases it on return; without a stream the model stays as it is.
void ReadOldConfiguration(SettingsModel& model, std::unique_ptr<ConfigReadStream> file) {
    if (!file) return;
    RecordReader in(*file);
    ReadOld(model, in);
}

}  // namespace vellantorium
