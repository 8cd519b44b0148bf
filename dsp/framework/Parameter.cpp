/*
 * Turns table values into 0 to 1 positions and back; the integer paths clamp while still in float
 * or 64-bit arithmetic, so the final conversion cannot overflow.
 */
#include "dsp/framework/Parameter.h"

#include <cstdint>

namespace
{
// clamp(trunc(v), 0, top) without an out-of-range float to int conversion:
// NaN and everything below 1 give 0 (trunc of (−1, 0) is 0 as well).
int truncClamp(float v, int top)
{
    if (top <= 0 || !(v >= 1.0f))
        return 0;
    if (v >= static_cast<float>(top))
        return top;
    const int n = static_cast<int>(v);
    return n > top ? top : n;
}
} // namespace

float CParameter::Regulate(float x, float min, float max)
{
    return (x - min) / (max - min);
}

float CParameter::Convert(float x01, float min, float max)
{
    return x01 * (max - min) + min;
}

int CParameter::Quantize(float x01, int steps, int offset)
{
    const float product = static_cast<float>(steps) * x01;
    return offset + truncClamp(product, steps - 1);
}

int CParameter::QuantizeToInt(float x01, int steps, int min)
{
    // Lowers the product slightly, by less than the margin RegulateFromInt leaves: with 5 steps it
    // places 1 at 0.25, and 5 · 0.25 − 0.1 = 1.15 truncates back to 1.
    const float bias = -1.0f / static_cast<float>(2 * steps);
    const float product = static_cast<float>(steps) * x01;
    return min + truncClamp(product + bias, steps - 1);
}

float CParameter::RegulateFromInt(int v, int steps, int min)
{
    // A single step would divide 0 by 0 below.
    if (steps < 2)
        return 0.0f;
    const std::int64_t top = static_cast<std::int64_t>(steps) - 1;
    std::int64_t n = static_cast<std::int64_t>(v) - min;
    if (n < 0)
        n = 0;
    else if (n > top)
        n = top;
    return static_cast<float>(n) / static_cast<float>(top);
}
