#pragma once

// What the modulation modules share besides the speed table: the tap window of the
// tempo-driven ones, the value texts, and the 32-bit phase and ring-position
// arithmetic, which wraps.

#include "dsp/framework/KSFXVst.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace KSFXMod
{
// A first tap waits 10 s at the processing rate for its second.
constexpr int kTapWindowSamples = 441000;

inline int ClampInt(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The tempo-factor text of index; empty outside 0 to 11.
inline void FormatFactor(int index, char* text)
{
    const bool known = index >= 0 && index < CKSFXVst::kNumTempoFactors;
    std::snprintf(text, 24, "%s", known ? CKSFXVst::m_asFactorValueString[index] : "");
}

// "%.1f" of value × 0.1 plus offset (the 0.0 … 10.0 and 1.0 … 10.0 knobs).
inline void FormatTenths(int value, float offset, char* text)
{
    std::snprintf(text, 24, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f + offset));
}

// "%.2f" of value × 0.01 (the LFO smoothing corner in Hz).
inline void FormatHundredths(int value, char* text)
{
    std::snprintf(text, 24, "%.2f", static_cast<double>(static_cast<float>(value) * 0.01f));
}

// trunc(x) of a phase step or position in 2^31 units, wrapped into 32 bits; values
// beyond the int range (a full cycle written as 2^31) wrap instead of overflowing.
inline std::int32_t PhaseWord(float x)
{
    const double clamped = std::fmax(-4.0e9, std::fmin(static_cast<double>(x), 4.0e9));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(clamped)));
}

// 32-bit wrapping sum of a phase and a step.
inline std::int32_t WrapAdd(std::int32_t phase, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(phase) + static_cast<std::uint32_t>(step));
}

// pos − back masked into a ring: positions count up for ever and wrap in 32 bits.
inline std::int32_t RingIndex(std::int32_t pos, std::int32_t back, std::int32_t mask)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(pos) - static_cast<std::uint32_t>(back))
                                     & static_cast<std::uint32_t>(mask));
}

// |phase × 2^−31|: the 0 … 1 triangle of a phase word.
inline float Triangle(std::int32_t phase)
{
    return std::fabs(static_cast<float>(phase) * 4.656612873077393e-10f);
}
} // namespace KSFXMod
