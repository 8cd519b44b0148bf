#pragma once

#include <cmath>

namespace Tumbra
{
// The one mapping between song time and horizontal pixels that the time
// scale, the waveform and the lanes share: all of them span the timeline's
// full width, and the visible window (start, end) comes from the waveform's
// thumbnail.
struct TimeMapping
{
    double start = 0.0;
    double end = 0.0;
    int width = 0;

    double span() const noexcept { return end - start; }

    // No rounding.
    double timeAt(double x) const noexcept { return width > 0 ? start + x * span() / width : start; }
    double exactX(double seconds) const noexcept
    {
        const double s = span();
        return s != 0.0 ? (seconds - start) / s * width : 0.0;
    }
    // Rounded to the nearest pixel, ties to even: where a region begins or
    // ends (the loop).
    int roundedX(double seconds) const noexcept { return toPixel(std::nearbyint(exactX(seconds))); }
    // Truncated toward zero: a mark standing at a time (playhead, ticks).
    int truncatedX(double seconds) const noexcept { return toPixel(exactX(seconds)); }

private:
    // Far outside any screen, a pixel still has to fit an int.
    static int toPixel(double x) noexcept
    {
        constexpr double kLimit = 1.0e9;
        return static_cast<int>(x < -kLimit ? -kLimit : (x > kLimit ? kLimit : (x == x ? x : 0.0)));
    }
};
} // namespace Tumbra
