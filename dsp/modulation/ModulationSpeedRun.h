#pragma once

// The rotary and the textrem keep a run of the modulation speed table: count
// entries from entry first. Taps and value texts go through the whole table and
// are shifted into the run.

#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedTable.h"

#include <cstring>

namespace KSFXMod
{
inline void CopySpeedRun(float* run, int first, int count)
{
    std::memcpy(run, kSpeedTable + first, static_cast<std::size_t>(count) * sizeof(float));
}

// The greatest run index whose rate is not above the tapped rate; a rate below the
// run's first entry gives 0, one above its last entry the last index.
inline int SpeedRunIndexFromTap(int first, int count, int samples, int factorIndex, float sampleRate)
{
    return ClampInt(SpeedIndexFromTap(kSpeedTable, samples, factorIndex, sampleRate) - first, 0, count - 1);
}

// The text of run index (clamped into the run) for a given value.
inline void FormatSpeedRunIndex(int first, int count, int index, char* text)
{
    FormatSpeedIndex(kSpeedTable, first + ClampInt(index, 0, count - 1), text);
}
} // namespace KSFXMod
