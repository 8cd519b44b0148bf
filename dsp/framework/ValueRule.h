#pragma once

#include <cmath>

// The one rule for a value that comes from outside (a program file, the preferences,
// a host) and cannot be meant: NaN gives the row's default; ±inf and magnitudes
// beyond 2^24, where a float no longer holds every whole number and so no stored
// value can be meant, give the row's end on their side. Every other value passes as
// it is: a module's own laws keep a finite value inside its row.
namespace KSFX
{
constexpr float kLargestMeantValue = 16777216.0f; // 2^24

inline bool IsMeantValue(float value)
{
    return std::fabs(value) <= kLargestMeantValue; // false for NaN and ±inf too
}

inline float GuardValue(float value, float minimum, float maximum, float fallback)
{
    if (IsMeantValue(value))
        return value;
    if (std::isnan(value))
        return fallback;
    return value > 0.0f ? maximum : minimum;
}
} // namespace KSFX
