#pragma once

#include "dsp/framework/KSFXVst.h"

#include <cstdio>
#include <cstring>

// Text and descriptor helpers shared by the guitar-path modules.
namespace GuitarPath
{
// Capacity of the parameter texts these modules write (value and label).
constexpr int kParamTextCapacity = 32;

// text = value followed by the row's label (at most 8 characters).
inline void JoinValueAndLabel(char* text, const char* value, const SParamDesc& row)
{
    std::size_t length = strnlen(value, kParamTextCapacity - 1);
    std::memmove(text, value, length);
    std::size_t label = strnlen(row.szLabel, CKSFXVst::kParamLabelCapacity);
    if (label > kParamTextCapacity - 1 - length)
        label = kParamTextCapacity - 1 - length;
    std::memcpy(text + length, row.szLabel, label);
    text[length + label] = 0;
}

// Clamps v to [min, max]; a value that is no number becomes fallback.
inline float ClampToRange(float v, float min, float max, float fallback)
{
    if (v != v)
        return fallback;
    return v < min ? min : (v > max ? max : v);
}

// trunc(v) limited to [min, max] without an out-of-range conversion (NaN gives min).
inline int TruncToRange(float v, int min, int max)
{
    if (!(v >= static_cast<float>(min)))
        return min;
    if (v >= static_cast<float>(max))
        return max;
    return static_cast<int>(v);
}
} // namespace GuitarPath

namespace GuitarPath
{
// The row index a one-parameter module answers a description field from:
// fields 0 to 3 (and 8 to 10 where the module answers them) are the row's
// constants whatever the index, fields 4 to 7 come from the table, so only
// index 0 answers them; −1 answers nothing.
inline int SingleRowIndex(int index, int field, bool answerFlags)
{
    if ((field >= 0 && field <= 3) || (answerFlags && field >= 8 && field <= 10))
        return 0;
    return field >= 4 && field <= 7 ? index : -1;
}
} // namespace GuitarPath
