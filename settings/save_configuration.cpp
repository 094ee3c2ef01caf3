/*
 * Builds the current configuration file in memory from the settings model and hands it to the file
 * port in one call. The order of the writes is the file format: header, categories, group table,
 * then one record for each group in use.
 */
#include <algorithm>

#include "configuration.h"
#include "little_endian.h"
#include "progression_text.h"

namespace vellantorium {

namespace {

constexpr int kGroups = kCustomGroupCategory;
// 66 header bytes, 4 reserved, 11 categories of 576, 8 for the flag and slot count and 14948 for
// the table make 21362. The figure only sizes the reservation, but should follow any change of
// layout.
constexpr std::size_t kFileBytesWithoutGroups = 21362;
constexpr std::size_t kGroupBytes = 564;

}  // namespace

std::vector<std::uint8_t> ConfigurationBytes(const SettingsModel& model) {
    // Bounded because it limits the index into model.groups. The same value goes into the groups
    // category below, so the count in the file agrees with the records that follow.
    const int groupCount = std::clamp<std::int32_t>(model.categories[kGroups].itemCount, 0, kMaxGroups);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kFileBytesWithoutGroups + kGroupBytes * static_cast<std::size_t>(groupCount));
    ByteWriter out(bytes);

    for (char16_t unit : SettingsModel::kHeaderText) out.Int16(static_cast<std::int16_t>(unit));
    out.Int32(0);  // reserved

    for (int k = 0; k < kCategoryCount; ++k) {
        const CategorySettings& c = model.categories[k];
        out.Int32(c.index);
        out.Int32(c.enabled);
        out.Int32(c.takeOffAll);
        out.Int32(c.resetOnZero);
        out.Int32(c.soundSignal);
        out.Int32(k == kGroups ? groupCount : c.itemCount);
        out.Int32(c.payout);
        out.Int32(c.maxBets);
        out.Int32(c.membershipWidth);
        // References mean nothing outside a running program.
        out.Int32(0);
        out.Int32(0);
        out.Int32(c.randomThreshold);
        out.Int32(c.threshold1);
        out.Int32(c.threshold2);
        // The file holds parsed entries, not the typed text; an empty text is written as the
        // default progression.
        out.WriteProgression(ParseProgression(c.progressionText));
    }

    out.Int32(1);    // the group table follows
    out.Int32(100);  // slots
    for (std::int32_t word : model.groupTable.words) out.Int32(word);

    for (int g = 0; g < groupCount; ++g) {
        const GroupSettings& group = model.groups[g];
        out.WriteItem(group.item);
        out.Int32(group.useGroupProgression);
        out.Int32(group.useGroupThreshold);
    }
    return bytes;
}

SaveResult SaveConfiguration(const SettingsModel& model, ConfigFilePort& files) {
    const std::vector<std::uint8_t> bytes = ConfigurationBytes(model);
    return files.ReplaceAtomically(kCurrentConfigurationName, bytes);
}

}  // namespace vellantorium
