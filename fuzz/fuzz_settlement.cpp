/*
 * Plays one stream of commands on the Tracker and on a ReferenceTracker and traps at the first
 * difference. The leading bytes give the random seed, two settlement switches and the first rules;
 * the rest is read as commands until the input runs out. Both sides start from the same seed, and
 * draws counts what the tracker takes from its generator, so an extra or missing draw can be
 * noticed. Rules reach the model through CopyRules, which must follow each change of the tracker's
 * settings or monitor mode.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "reference/reference_tracker.h"
#include "tracker.h"
#include "tracker_edit.h"
#include "tracker_settings.h"

// Rules, group tables and commands from the input, run on the tracker's
// settlement and on the plain reference side by side: any difference in the
// score's bits, an item, a draw or a report is a crash.

namespace {

using namespace vellantorium;

// Builds settings that stay within the arrays but reach odd values on purpose. Input that runs dry
// still gives a full set, since the provider then returns the low end of each range.
std::unique_ptr<TrackerSettings> ReadSettings(FuzzedDataProvider& in) {
    auto s = std::make_unique<TrackerSettings>();
    const auto progression = [&](Progression& p) {
        const int length = in.ConsumeIntegralInRange<int>(0, 12);
        p.length = length;
        // The token count includes the closing -1 written at steps[length], so an empty
        // progression still has one token.
        p.tokenCount = length + 1;
        for (int i = 0; i < length; ++i) p.steps[i] = in.ConsumeIntegralInRange<std::int16_t>(-2, 3000);
        p.steps[length] = -1;
    };
    for (int k = 0; k < kCategoryCount; ++k) {
        CategoryRules& c = s->categories[k];
        const int capacity = kCatalogue[k].itemCapacity;
        c.enabled = in.ConsumeBool() ? 1 : 0;
        c.takeOffAll = in.ConsumeBool() ? 1 : 0;
        c.resetOnZero = in.ConsumeBool() ? 1 : 0;
        c.itemCount = in.ConsumeBool() ? capacity : in.ConsumeIntegralInRange<int>(0, capacity);
        // Goes one below zero and two above the item count, so limits that can't be met are tried
        // too.
        c.maxBets = in.ConsumeIntegralInRange<int>(-1, c.itemCount + 2);
        c.randomThreshold = in.ConsumeBool() ? 1 : 0;
        c.threshold1 = in.ConsumeIntegralInRange<int>(0, 5);
        // Adding to threshold1 keeps threshold2 from falling below it; the largest pair is 5 and
        // 11.
        c.threshold2 = c.threshold1 + in.ConsumeIntegralInRange<int>(0, 6);
        progression(c.progression);
    }
    const int groups = in.ConsumeIntegralInRange<int>(0, kMaxGroups);
    for (int g = 0; g < groups; ++g) {
        GroupRules& group = s->groups[g];
        group.index = g;
        group.threshold1 = in.ConsumeIntegralInRange<int>(0, 5);
        group.useGroupThreshold = in.ConsumeBool() ? 1 : 0;
        group.useGroupProgression = in.ConsumeBool() ? 1 : 0;
        if (group.useGroupProgression != 0) progression(group.progression);
        const int size = in.ConsumeIntegralInRange<int>(0, 8);
        for (int j = 0; j < size; ++j) {
            const int n = in.ConsumeIntegralInRange<int>(0, kNumberCount - 1);
            std::int32_t* row = &s->groupTable[static_cast<std::size_t>(n * kGroupRowWidth)];
            // row[0] counts the groups listed after it. The check keeps the write inside
            // kMaxGroups entries; a group drawn twice for the same number is listed twice.
            if (row[0] < kMaxGroups) row[1 + row[0]++] = g;
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint32_t seed = in.ConsumeIntegral<std::uint8_t>();
    const bool checked = in.ConsumeBool();
    const bool wide = in.ConsumeBool();
    std::int64_t draws = 0;
    // The generator holds a pointer to draws, which is declared first and so outlives the tracker.
    const auto tracker = std::make_unique<Tracker>(std::make_unique<reference::CountedRandom>(seed, &draws));
    Edit(*tracker).UseSettlement(checked, wide);
    const auto model = std::make_unique<reference::ReferenceTracker>(seed);
    // Half the seeds play a simulated table's: no undo ring, quiet categories.
    if ((seed & 0x80u) != 0) {
        tracker->KeepNoUndo();
        model->keepsUndo = false;
    }
    tracker->ApplySettings(*ReadSettings(in));
    // The model takes its rules from the tracker, not from the settings, so it starts from what
    // ApplySettings left there, along with the draws made so far.
    model->CopyRules(*tracker, draws);
    for (int command = 0; command < 4096 && in.remaining_bytes() > 0; ++command) {
        bool spin = false;
        // The ranges weight the commands: 37 of 64 values enter a valid number, 7 undo, and reset,
        // monitor mode and new settings get one each.
        const int op = in.ConsumeIntegralInRange<int>(0, 63);
        if (op < 37) {
            tracker->EnterNumber(op);
            model->EnterNumber(op);
            spin = true;
        } else if (op < 44) {
            tracker->Undo();
            model->Undo();
        } else if (op == 44) {
            tracker->Reset();
            model->Reset();
        } else if (op == 45) {
            // The new state is read before the switch, and SetMonitorMode comes before the
            // matching Enter or Leave call.
            const bool on = tracker->monitorMode == 0;
            tracker->SetMonitorMode(on);
            if (on) {
                tracker->EnterMonitorMode();
            } else {
                tracker->LeaveMonitorMode();
            }
            model->CopyRules(*tracker, draws);
        } else if (op < 50) {
            // Each option is stored in the model first and passed on from there, so both sides get
            // the same value from a single read.
            model->repeatLast = in.ConsumeBool();
            model->asyncReset = in.ConsumeBool();
            model->alwaysMaxBets = in.ConsumeBool();
            tracker->SetRepeatLast(model->repeatLast);
            tracker->SetAsyncReset(model->asyncReset);
            tracker->SetAlwaysMaxBets(model->alwaysMaxBets);
            model->laPartage = in.ConsumeBool();
            tracker->SetLaPartage(model->laPartage);
        } else if (op < 53) {
            model->chipValue = in.ConsumeFloatingPoint<float>();
            tracker->SetChipValue(model->chipValue);
        } else if (op < 56) {
            // Whole numbers near float's exact range as often as any float.
            model->score = in.ConsumeBool() ? static_cast<float>(in.ConsumeIntegral<std::int32_t>())
                                            : in.ConsumeFloatingPoint<float>();
            tracker->SetScore(model->score);
        } else if (op == 56) {
            tracker->ApplySettings(*ReadSettings(in));
            model->CopyRules(*tracker, draws);
        } else {
            // Includes numbers off the wheel, such as -2 or 40, which both sides must handle
            // alike.
            const int number = in.ConsumeIntegralInRange<int>(-2, 40);
            tracker->EnterNumber(number);
            model->EnterNumber(number);
            spin = true;
        }
        // Comparing after every command names the first one that diverges, before later commands
        // can hide or spread the difference.
        const std::string difference = reference::Difference(*tracker, draws, *model, spin);
        if (!difference.empty()) {
            std::fprintf(stderr, "command %d (op %d): %s\n", command, op, difference.c_str());
            __builtin_trap();
        }
    }
    return 0;
}
