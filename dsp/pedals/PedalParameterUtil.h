#pragma once

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/Sections.h"
#include "dsp/framework/TableModule.h"
#include "dsp/framework/EQCoefficients.h"
#include "dsp/framework/ParamDesc.h"

#include <cmath>
#include <cstdio>

// Helpers the pedal modules share for their parameter values and texts.
namespace PedalParameter
{
// Room the value texts may take in a caller's buffer (the label is appended after).
constexpr int kValueTextCapacity = 24;

// The value kept inside the row's range: a stored value beyond it acts as the nearer end.
inline int ClampToRow(int value, const SParamDesc& row)
{
    const int low = static_cast<int>(row.fMin);
    const int high = static_cast<int>(row.fMax);
    return value < low ? low : (value > high ? high : value);
}

// "%.1f" of value · 0.1 + 1: knobs that read 1.0 to 10.0.
inline void FormatTenthsPlusOne(int value, char* text)
{
    std::snprintf(text, kValueTextCapacity, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f + 1.0f));
}

// "%.1f" of value · 0.1: tenths of a dB, tenths of a width, knobs that read 0.0 to 10.0.
inline void FormatTenths(int value, char* text)
{
    std::snprintf(text, kValueTextCapacity, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f));
}

// The row formatter of a pedal whose every value reads "%.1f" of value · 0.1.
inline void FormatAllTenths(int, int value, char* text)
{
    FormatTenths(value, text);
}

inline void FormatInteger(int value, char* text)
{
    std::snprintf(text, kValueTextCapacity, "%d", value);
}

} // namespace PedalParameter
