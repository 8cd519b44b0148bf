#pragma once

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/ParamDesc.h"

#include <cmath>
#include <cstddef>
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
        return static_cast<int>(row.fDefault); // the value rule, for a caller inside the module
    const float clamped = std::fmin(std::fmax(value, row.fMin), row.fMax);
    return static_cast<int>(clamped);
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

// The delay memory that follows a record in the DSP RAM, on the next 16-byte boundary
// (the record starts 4 bytes past one). recordBytes is the record's size rounded up to 16.
inline float* DelayMemoryAfter(void* record, std::size_t recordBytes)
{
    auto* after = static_cast<unsigned char*>(record) + recordBytes;
    const auto misalign = reinterpret_cast<std::uintptr_t>(after) % 16;
    return reinterpret_cast<float*>(after + (misalign == 0 ? 0 : 16 - misalign));
}

// Bytes of DSP RAM for the common part, a record and a delay memory of the given words.
constexpr std::size_t DspRamBytes(std::size_t commonBytes, std::size_t recordBytes, std::size_t delayWords)
{
    return commonBytes + 12 + recordBytes + delayWords * sizeof(float);
}

// A record's size rounded up to 16 bytes.
constexpr std::size_t RecordBytes(std::size_t size)
{
    return (size + 15) / 16 * 16;
}

// The word offset of a region from a byte distance held in a record, kept within largest words.
inline int RegionWords(std::int32_t bytes, int largest)
{
    const int words = bytes / 4;
    return words < 0 ? 0 : (words > largest ? largest : words);
}

// Texts are written into the host's buffers; every text of these modules fits in 24 characters.
constexpr int kTextCapacity = 24;
} // namespace KSFXReverb
