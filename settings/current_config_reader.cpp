/*
 * Decodes the current configuration format into the model in one forward pass: header, a reserved
 * word, the categories, then optionally the group table and the group records. Nothing is sought
 * or skipped, so each read must take exactly its record's size or all later fields shift. The
 * custom group category's count, read early, later decides how many group records are read.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "configuration.h"
#include "little_endian.h"
#include "progression_text.h"
#include "record_reader.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;
constexpr std::int32_t kGroupSlotCount = 100;

// Compares 16-bit units, low byte first, and stops at the first that differs.
bool HeaderMatches(const std::array<std::uint8_t, 66>& bytes) {
    for (std::size_t i = 0; i < SettingsModel::kHeaderText.size(); ++i) {
        const auto unit = static_cast<std::uint16_t>(LoadInt16(bytes.data() + 2 * i));
        if (unit != SettingsModel::kHeaderText[i]) return false;
    }
    return true;
}

// Index to maxBets come from the file; the width and the references stay the
// model's own.
void ReadCategory(RecordReader& in, CategorySettings& c, int k) {
    // All eleven words have to be consumed to stay in step with the file, though only the first
    // eight are taken over below.
    std::array<std::int32_t, 11> block = {c.index,           c.enabled,   c.takeOffAll,   c.resetOnZero,
                                          c.soundSignal,     c.itemCount, c.payout,       c.maxBets,
                                          c.membershipWidth, c.itemsRef,  c.membershipRef};
    in.Words(block);
    c.index = block[0];
    c.enabled = block[1];
    c.takeOffAll = block[2];
    c.resetOnZero = block[3];
    c.soundSignal = block[4];
    c.itemCount = block[5];
    c.payout = block[6];
    c.maxBets = block[7];
    // The model has 100 group slots; the group records are read by this count.
    if (k == kGroups) c.itemCount = std::clamp<std::int32_t>(c.itemCount, 0, kMaxGroups);

    in.Word(c.randomThreshold);
    in.Word(c.threshold1);
    in.Word(c.threshold2);
    Progression progression = Progression::Default();
    in.ReadProgression(progression);
    // The file holds the steps as numbers while the model keeps them as text.
    c.progressionText = FormatProgression(progression);
}

bool ReadTable(RecordReader& in, GroupMembershipTable& table) {
    std::vector<std::uint8_t> bytes(sizeof table.words);
    // The buffer starts as the present table, so bytes that a short read leaves untouched turn
    // back into the words they came from.
    for (std::size_t i = 0; i < table.words.size(); ++i) {
        StoreInt32(bytes.data() + 4 * i, table.words[i]);
    }
    const bool whole = in.Bytes(bytes);
    for (std::size_t i = 0; i < table.words.size(); ++i) table.words[i] = LoadInt32(bytes.data() + 4 * i);
    return whole;
}

}  // namespace

LoadStatus ReadCurrentConfiguration(SettingsModel& model, ConfigReadStream& file) {
    RecordReader in(file);
    std::array<std::uint8_t, 66> header;
    if (!in.Bytes(header)) return LoadStatus::HeaderTooShort;
    if (!HeaderMatches(header)) return LoadStatus::HeaderDiffers;
    std::int32_t reserved = 0;
    in.Word(reserved);

    for (int k = 0; k < kCategoryCount; ++k) ReadCategory(in, model.categories[k], k);

    std::int32_t flag = 0;
    // The category reads above are not checked one by one; a file that ends among them is noticed
    // here.
    if (!in.Word(flag)) return LoadStatus::EndsBeforeGroupTableFlag;
    if (flag == 0) return LoadStatus::Complete;
    std::int32_t slots = 0;
    if (!in.Word(slots)) return LoadStatus::EndsBeforeSlotCount;
    // Any other slot count ends the reading as Complete, with the group table and the groups left
    // as they were.
    if (slots != kGroupSlotCount) return LoadStatus::Complete;

    const int groupCount = model.categories[kGroups].itemCount;
    // A nonzero flag other than 1 means no table is read, but the group records still are.
    if (flag == 1) {
        const bool whole = ReadTable(in, model.groupTable);
        // This runs before the check for a short read, because a partly read table stays in the
        // model too.
        DropInvalidGroupEntries(model.groupTable, groupCount);
        if (!whole) return LoadStatus::EndsInsideTable;
    }
    for (int g = 0; g < groupCount; ++g) {
        GroupSettings& group = model.groups[g];
        const bool whole = in.ReadItem(group.item);
        // Bounded before the early return for the same reason: a cut record remains in the model.
        BoundProgressionCounts(group.item.progression);
        if (!whole) return LoadStatus::EndsInsideGroupRecord;
        if (!in.Word(group.useGroupProgression)) return LoadStatus::EndsAtUseGroupProgression;
        if (!in.Word(group.useGroupThreshold)) return LoadStatus::EndsAtUseGroupThreshold;
    }
    return LoadStatus::Complete;
}

}  // namespace vellantorium
