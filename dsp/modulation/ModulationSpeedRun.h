#pragma once

// The rotary and the textrem keep a run of the modulation speed table: count
// entries from entry first. Taps and value texts go through the whole table and
// are shifted into the run.

#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/framework/SpeedTable.h"

namespace KSFXMod
{
// The greatest run index whose rate is not above the tapped rate; a rate below the
// run's first entry gives 0, one above its last entry the last index.
inline int SpeedRunIndexFromTap(int first, int count, int samples, int factorIndex, float sampleRate)
{
    return ClampInt(KSFX::SpeedIndexFromTap(KSFX::kSpeedTable, samples, factorIndex, sampleRate) - first, 0, count - 1);
}

// The text of run index (clamped into the run) for a given value.
inline void FormatSpeedRunIndex(int first, int count, int index, char* text)
{
    KSFX::FormatSpeedIndex(KSFX::kSpeedTable, first + ClampInt(index, 0, count - 1), text);
}
} // namespace KSFXMod
