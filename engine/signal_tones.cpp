/*
 * Collects one tone, in category order, for each enabled category with its sound on and an open
 * bet.
 */
#include "signal_tones.h"

namespace vellantorium {

SpinTones TonesFor(const Tracker& tracker) {
    SpinTones tones;
    for (int k = 0; k < kCategoryCount; ++k) {
        const BetCategory& category = tracker.categories[k];
        if (category.enabled == 0 || category.soundSignal == 0 || category.itemCount <= 0) continue;
        for (const BetItem& item : tracker.ItemsInUse(k)) {
            if (item.step != -1) {
                tones.frequencies[tones.count++] = ToneFrequency(k);
                // One open bet is enough; stopping here keeps it to one tone per category.
                break;
            }
        }
    }
    return tones;
}

}  // namespace vellantorium
