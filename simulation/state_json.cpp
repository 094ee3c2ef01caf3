/*
 * Builds the state object by appending to a single string, from the tracker's own numbers, through
 * the texts of the score and chip fields, down to each category and its items. Commas are placed
 * by hand: IntMember ends with one, so an object's last member has to be written another way.
 */
#include "state_json.h"

#include <string_view>

#include "json_text.h"
#include "progression_text.h"
#include "signal_tones.h"

namespace vellantorium {

namespace {

// The key is not escaped, so it must hold no quote, backslash or control character; the callers
// here pass plain literals.
void Key(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// Flags pass through here too and come out as numbers, not as true or false.
void IntMember(std::string& out, std::string_view key, std::int64_t value) {
    Key(out, key);
    AppendJsonInt(out, value);
    out += ',';
}

void AppendItem(std::string& out, const BetItem& item) {
    out += '{';
    IntMember(out, "absenceCount", item.absenceCount);
    IntMember(out, "step", item.step);
    IntMember(out, "lockedUntilHit", item.lockedUntilHit);
    IntMember(out, "randomThreshold", item.randomThreshold);
    IntMember(out, "threshold", item.threshold);
    IntMember(out, "threshold1", item.threshold1);
    IntMember(out, "threshold2", item.threshold2);
    // Written last and without IntMember, so that no comma stands before the closing brace.
    Key(out, "progression");
    AppendJsonString(out, FormatProgression(item.progression));
    out += '}';
}

void AppendCategory(std::string& out, const Tracker& tracker, int k) {
    const BetCategory& c = tracker.categories[k];
    out += '{';
    IntMember(out, "index", c.index);
    IntMember(out, "enabled", c.enabled);
    IntMember(out, "takeOffAll", c.takeOffAll);
    IntMember(out, "resetOnZero", c.resetOnZero);
    IntMember(out, "soundSignal", c.soundSignal);
    IntMember(out, "itemCount", c.itemCount);
    IntMember(out, "payout", c.payout);
    IntMember(out, "maxBets", c.maxBets);
    Key(out, "items");
    out += '[';
    bool first = true;
    // Only the items in use are listed; with none the array is [].
    for (const BetItem& item : tracker.ItemsInUse(k)) {
        if (!first) out += ',';
        first = false;
        AppendItem(out, item);
    }
    out += "]}";
}

}  // namespace

std::string StateJson(const Tracker& tracker, const FieldPort& fields) {
    std::string out;
    out.reserve(32 * 1024);
    out += '{';
    IntMember(out, "spinCount", tracker.spinCount);
    Key(out, "score");
    AppendJsonFloat(out, tracker.score);
    out += ',';
    Key(out, "chipValue");
    AppendJsonFloat(out, tracker.chipValue);
    out += ',';
    Key(out, "scoreText");
    // This text comes from the field and "score" from the tracker, so a reader can compare the
    // two.
    AppendJsonString(out, fields.Text(Field::Score));
    out += ',';
    Key(out, "chipText");
    AppendJsonString(out, fields.Text(Field::Chip));
    out += ',';
    Key(out, "recentText");
    AppendJsonString(out, tracker.RecentText());
    out += ',';
    IntMember(out, "showBets", tracker.showBets);
    IntMember(out, "undoUnavailable", tracker.undoUnavailable);
    IntMember(out, "monitorMode", tracker.monitorMode);
    IntMember(out, "repeatLast", tracker.repeatLast);
    IntMember(out, "asyncReset", tracker.asyncReset);
    IntMember(out, "alwaysMaxBets", tracker.alwaysMaxBets);
    Key(out, "tones");
    out += '[';
    // The tones are worked out from the tracker at this moment; a count of 0 gives an empty array.
    const SpinTones tones = TonesFor(tracker);
    for (int i = 0; i < tones.count; ++i) {
        if (i > 0) out += ',';
        AppendJsonInt(out, tones.frequencies[i]);
    }
    out += "],";
    Key(out, "categories");
    out += '[';
    for (int k = 0; k < kCategoryCount; ++k) {
        if (k > 0) out += ',';
        AppendCategory(out, tracker, k);
    }
    out += "]}";
    return out;
}

}  // namespace vellantorium
