#pragma once

// Pictures compiled into the program rather than read from the bundle; the
// artwork generator writes their bytes at build time.
namespace BinaryData
{
// The expression-pedal meter's LED segment (PNG).
extern const char* const expPedalMeterLed_png;
extern const int expPedalMeterLed_pngSize;
} // namespace BinaryData
