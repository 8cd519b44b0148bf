#pragma once

// Pictures compiled into the program rather than read from the bundle; the
// artwork generator writes their bytes at build time.
namespace BinaryData
{
// The expression-pedal meter's LED segment (PNG).
extern const char* const expPedalMeterLed_png;
extern const int expPedalMeterLed_pngSize;
// The online page's logged-in mark (PNG, 21 x 21).
extern const char* const prefsCheckMark_png;
extern const int prefsCheckMark_pngSize;
} // namespace BinaryData
