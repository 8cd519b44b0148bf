#pragma once

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/ParamDesc.h"

#include <cmath>
#include <cstdint>

// Small helpers the reverb family's modules share.
namespace KSFXReverb
{
// A value from the command protocol as the integer a module stores: truncated
// and kept inside the row's range, so that a damaged program value (NaN, huge,
// negative) can neither overflow the conversion nor reach a delay length.
inline int TruncateToRow(float value, const SParamDesc& row)
{
    if (std::isnan(value))
        return static_cast<int>(row.fMin);
    const float clamped = std::fmin(std::fmax(value, row.fMin), row.fMax);
    return static_cast<int>(clamped);
}

// A value to format: truncated toward zero, far-out values kept well inside int range
// (a text may scale the value by a small factor).
inline int TruncateForText(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::fmin(std::fmax(value, -1.0e8f), 1.0e8f));
}

// Saturation to [−1, 1] after the flush, the fixed-point signal processor's rounding.
inline float SatFlush(float v)
{
    return KSFX::Limit(KSFX::Guard(v));
}

// One lattice all-pass step: u = x − c·tap is the line's write value, y = tap + c·u the output.
inline float LatticeAllPass(float x, float tap, float c, float& write)
{
    write = SatFlush(x - c * tap);
    return SatFlush(tap + c * write);
}

// e^(−2π·f / fs) in double precision on float arguments, rounded to single: the pole of a one-pole filter at f.
inline float OnePolePole(float frequency, float fs)
{
    return static_cast<float>(std::exp(-6.283185307179586 * static_cast<double>(frequency) / static_cast<double>(fs)));
}

// Texts are written into the host's buffers; every text of these modules fits in 24 characters.
constexpr int kTextCapacity = 24;
} // namespace KSFXReverb
