/*
 * Moves audio between interleaved bytes, left-justified integers and floats, and applies gain,
 * limits, fades and level measurement to the float form. The public functions are thin: each pair
 * or overload set shares one helper in the unnamed namespace, and the two byte orders differ only
 * in the shift function handed to it. Most per-channel work runs through forEachChannel, which
 * skips a channel lacking either buffer. A typical path decodes bytes to integers, converts them
 * to float, processes them, then converts and encodes them back. No state is kept between calls,
 * so a fade spanning several blocks depends on the position the caller passes.
 */
#include "app/core/PcmUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The nearest single-precision values of 10^((k / 2 - 60) / 20), eight
// entries (4 dB) a row, from -60 dB up.
const float CPcmUtil::m_afdBToPeakValueTable[128] = {
    0.001f, 0.0010592537f, 0.0011220184f, 0.0011885022f, 0.0012589254f, 0.0013335214f, 0.0014125375f, 0.0014962356f,
    0.0015848932f, 0.001678804f, 0.0017782794f, 0.001883649f, 0.0019952622f, 0.002113489f, 0.0022387211f, 0.0023713738f,
    0.0025118864f, 0.002660725f, 0.002818383f, 0.0029853827f, 0.0031622776f, 0.0033496544f, 0.003548134f, 0.0037583741f,
    0.0039810715f, 0.004216965f, 0.004466836f, 0.0047315126f, 0.0050118724f, 0.0053088446f, 0.0056234132f, 0.0059566214f,
    0.0063095735f, 0.006683439f, 0.007079458f, 0.0074989423f, 0.007943282f, 0.008413952f, 0.008912509f, 0.009440608f,
    0.01f, 0.010592537f, 0.011220184f, 0.011885022f, 0.012589254f, 0.013335214f, 0.014125375f, 0.014962357f,
    0.015848933f, 0.01678804f, 0.017782794f, 0.01883649f, 0.019952623f, 0.02113489f, 0.022387212f, 0.023713738f,
    0.025118865f, 0.02660725f, 0.028183829f, 0.029853826f, 0.031622775f, 0.033496544f, 0.035481337f, 0.037583742f,
    0.039810717f, 0.04216965f, 0.044668358f, 0.047315124f, 0.050118722f, 0.053088445f, 0.056234132f, 0.059566215f,
    0.06309573f, 0.06683439f, 0.070794575f, 0.07498942f, 0.07943282f, 0.08413951f, 0.0891251f, 0.09440609f,
    0.1f, 0.105925374f, 0.11220185f, 0.11885022f, 0.12589253f, 0.13335215f, 0.14125375f, 0.14962357f,
    0.15848932f, 0.1678804f, 0.17782794f, 0.18836491f, 0.19952624f, 0.2113489f, 0.22387211f, 0.23713738f,
    0.25118864f, 0.2660725f, 0.2818383f, 0.29853827f, 0.31622776f, 0.33496544f, 0.3548134f, 0.37583742f,
    0.39810717f, 0.4216965f, 0.4466836f, 0.47315127f, 0.5011872f, 0.53088444f, 0.56234133f, 0.5956621f,
    0.63095737f, 0.6683439f, 0.70794576f, 0.7498942f, 0.7943282f, 0.84139514f, 0.8912509f, 0.94406086f,
    1.0f, 1.0592537f, 1.1220185f, 1.1885022f, 1.2589254f, 1.3335215f, 1.4125376f, 1.4962356f,
};

namespace
{
// The bit at which byte k of a b-byte sample lands in the left-justified
// 32-bit word, for the two byte orders.
using ByteShift = unsigned int (*)(unsigned int bytes, unsigned int k);

// The last byte is the most significant one and has to reach bit 24 whatever the width. For 3
// bytes the shifts are 8, 16 and 24; for 2 bytes they are 16 and 24.
unsigned int lsbFirstShift(unsigned int bytes, unsigned int k)
{
    return 32u - 8u * bytes + 8u * k;
}

// The first byte is the top one at every width, so the shifts are 24, 16, 8 and 0 and the byte
// count plays no part. The parameter is there to match ByteShift.
unsigned int msbFirstShift(unsigned int /*bytes*/, unsigned int k)
{
    return 24u - 8u * k;
}

// Wider samples would need shifts of a negative amount; they are refused.
constexpr unsigned short kMaxBitsPerSample = 32;

// Works channel by channel rather than frame by frame, stepping through the interleaved bytes with
// a stride, so an absent output channel costs nothing and does not disturb the position of the
// others.
unsigned int decodeStream(const unsigned char* source, int* const* destination, unsigned int frames,
                          unsigned short channels, unsigned short bitsPerSample, unsigned int destinationOffset,
                          ByteShift shift)
{
    if (bitsPerSample > kMaxBitsPerSample)
        return 0;
    if (destination == nullptr)
        return frames;

    // Whole bytes only: 24 bits give 3, and anything under 8 gives 0, which the loop below answers
    // with zeros.
    const unsigned int bytes = bitsPerSample / 8u;
    const std::size_t frameStride = std::size_t(bytes) * channels;
    for (unsigned int i = 0; i < channels; ++i)
    {
        int* out = destination[i];
        if (out == nullptr)
            continue;
        out += destinationOffset;
        if (bytes == 0)
        {
            std::fill(out, out + frames, 0);
            continue;
        }
        // With no input the channel keeps what it held, and the sample count is still returned.
        if (source == nullptr)
            continue;
        // Channel i starts i samples into the first frame and moves on by one whole frame at a
        // time. In 16-bit stereo, channel 1 starts at byte 2 and steps by 4.
        const unsigned char* in = source + std::size_t(bytes) * i;
        for (unsigned int j = 0; j < frames; ++j, in += frameStride)
        {
            std::uint32_t word = 0;
            // Bits below the sample's width stay 0. The 16-bit bytes 34 12, least significant
            // first, are shifted by 16 and 24 and give 0x12340000.
            for (unsigned int k = 0; k < bytes; ++k)
                word |= std::uint32_t(in[k]) << shift(bytes, k);
            // The sample's sign bit now sits in bit 31, so the signed type gives the right sign
            // with no separate extension: the 16-bit bytes 00 80, least significant first, become
            // -2147483648.
            out[j] = static_cast<std::int32_t>(word);
        }
    }
    return frames;
}

// Mirrors decodeStream with the same strides and shifts, so bytes decoded at 8, 16, 24 or 32 bits
// come back unchanged: their low bits are zero and the rounding does not carry into the bytes
// written.
unsigned int encodeStream(const int* const* source, unsigned char* destination, unsigned int frames,
                          unsigned short channels, unsigned short bitsPerSample, unsigned int sourceOffset,
                          ByteShift shift)
{
    if (bitsPerSample > kMaxBitsPerSample)
        return 0;
    // Of the refusals only a width above 32 bits shows in the return value; these cases return the
    // full count with nothing written.
    if (bitsPerSample < 8 || source == nullptr || destination == nullptr)
        return frames;

    const unsigned int bytes = bitsPerSample / 8u;
    const std::size_t frameStride = std::size_t(bytes) * channels;
    // Half a step of the target depth; full 32-bit words are written as they are.
    const long long half = bitsPerSample < 32 ? 1LL << (31 - bitsPerSample) : 0;
    for (unsigned int i = 0; i < channels; ++i)
    {
        const int* in = source[i];
        if (in == nullptr)
            continue;
        in += sourceOffset;
        unsigned char* out = destination + std::size_t(bytes) * i;
        for (unsigned int j = 0; j < frames; ++j, out += frameStride)
        {
            // The sum is formed in 64 bits because a sample near full scale plus half would
            // overflow an int. At 16 bits half is 32768: 0x12348000 becomes 0x12350000 and is
            // written as 0x1235, while 0x7FFFFFFF is held at the maximum and gives 0x7FFF instead
            // of wrapping to a negative value. The lower end needs no limit, as half is not
            // negative.
            const long long rounded = std::min(static_cast<long long>(in[j]) + half, 2147483647LL);
            const auto word = static_cast<std::uint32_t>(static_cast<std::int32_t>(rounded));
            // Bits below the written bytes are dropped here, which completes the rounding begun by
            // adding half.
            for (unsigned int k = 0; k < bytes; ++k)
                out[k] = static_cast<unsigned char>(word >> shift(bytes, k));
        }
    }
    return frames;
}

// Sample access through memcpy: the readers convert integer planes to float
// in place, so the same memory is reached through int* and float*.
template <typename T>
T loadSample(const void* address)
{
    // Reading through a pointer of the other type would break the language's aliasing rule, and
    // the compiler could then reorder the accesses. The copy has a fixed size of one sample.
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

template <typename T>
void storeSample(void* address, T value)
{
    std::memcpy(address, &value, sizeof(T));
}

// Calls process(in, out) for every channel that has both buffers.
template <typename In, typename Out, typename Process>
unsigned int forEachChannel(const In* const* source, Out* const* destination, unsigned int frames,
                            unsigned short channels, Process process)
{
    // A missing pointer array counts as having no channels to process; the caller still gets its
    // sample count back.
    if (source == nullptr || destination == nullptr)
        return frames;
    for (unsigned int i = 0; i < channels; ++i)
        if (source[i] != nullptr && destination[i] != nullptr)
            process(source[i], destination[i]);
    return frames;
}

template <typename T>
unsigned int copyPlanes(const T* const* source, T* const* destination, unsigned int frames,
                        unsigned short channels, unsigned int sourceOffset, unsigned int destinationOffset)
{
    // The offsets are added here because forEachChannel hands over the start of each buffer.
    return forEachChannel(source, destination, frames, channels, [&](const T* in, T* out) {
        // The byte count is formed in std::size_t, so that a large sample count times the sample
        // size does not wrap in unsigned int on a 64-bit build.
        std::memmove(out + destinationOffset, in + sourceOffset, std::size_t(frames) * sizeof(T));
    });
}

// Serves the float, integer and one-bit silence functions. T is deduced from both the buffers and
// the value, so the two must agree exactly: 0.0f for float buffers, 0 for int buffers.
template <typename T>
unsigned int fillPlanes(T* const* destination, unsigned int frames, unsigned short channels, unsigned int offset,
                        T value)
{
    if (destination == nullptr)
        return frames;
    for (unsigned int i = 0; i < channels; ++i)
        if (destination[i] != nullptr)
            std::fill(destination[i] + offset, destination[i] + offset + frames, value);
    return frames;
}

// Limiting comes first, so samples beyond either end of the fade get exactly 0 or 1 and a negative
// ramp is not squared into a positive gain. Halfway through, the linear curve gives 0.5 and the
// quadratic one 0.25.
float fadeGain(float ramp, int curve)
{
    const float g = std::min(std::max(ramp, 0.0f), 1.0f);
    return curve < 1 ? g : g * g;
}

// Multiplies each channel by the ramp start, start + step, ... formed by
// adding the step sample by sample in single precision.
unsigned int applyRamp(const float* const* source, float* const* destination, unsigned int frames,
                       unsigned short channels, float start, float step, int curve)
{
    return forEachChannel(source, destination, frames, channels, [&](const float* in, float* out) {
        // Started afresh for each channel, so that all channels get the same gain at the same
        // sample.
        float ramp = start;
        for (unsigned int j = 0; j < frames; ++j)
        {
            out[j] = in[j] * fadeGain(ramp, curve);
            // The unlimited ramp is what advances; a block that begins before the fade counts up
            // through negative values and becomes audible at the right sample.
            ramp += step;
        }
    });
}

// The two fades are mirrors: a fade-in is silent before its start and passes
// the block after its end, a fade-out the reverse. The fade-out's ramp starts
// one sample further on, so its last sample within the fade reads 0.
unsigned int fade(const float* const* source, float* const* destination, unsigned int frames,
                  unsigned short channels, unsigned int fadeLength, long long position, int curve, bool fadeIn)
{
    // Leaves before the step is formed: with fadeLength also 0 the length would be 0 and the
    // division below would not give a finite step.
    if (frames == 0)
        return 0;
    const unsigned int length = fadeLength != 0 ? fadeLength : frames;
    // The block lies wholly ahead of the fade: at position -600, 512 samples end at -88. A block
    // that only touches the start or the end of the fade takes the ramp path instead, where
    // fadeGain keeps the gain within 0 to 1.
    const bool before = position + static_cast<long long>(frames) < 0;
    const bool after = !before && position > static_cast<long long>(length);
    if (before || after)
    {
        // Equal in two of the four cases, both silent: a fade-in that has not begun and a fade-out
        // that is over. The other two copy the block at full level.
        if (before == fadeIn)
            return CPcmUtil::FillSilence(destination, frames, channels, 0);
        return CPcmUtil::Copy(source, destination, frames, channels, 0, 0);
    }

    const float step = 1.0f / static_cast<float>(length);
    if (fadeIn)
        return applyRamp(source, destination, frames, channels, step * static_cast<float>(position), step, curve);
    // With length 4 and position 0 the fade-in multiplies by 0, 0.25, 0.5, 0.75 and this ramp by
    // 0.75, 0.5, 0.25, 0.
    return applyRamp(source, destination, frames, channels, 1.0f - step * static_cast<float>(position + 1), -step,
                     curve);
}
} // namespace

unsigned int CPcmUtil::DecodeStreamLsb1(const unsigned char* source, int* const* destination, unsigned int frames,
                                        unsigned short channels, unsigned short bitsPerSample,
                                        unsigned int destinationOffset)
{
    return decodeStream(source, destination, frames, channels, bitsPerSample, destinationOffset, lsbFirstShift);
}

unsigned int CPcmUtil::DecodeStreamMsb1(const unsigned char* source, int* const* destination, unsigned int frames,
                                        unsigned short channels, unsigned short bitsPerSample,
                                        unsigned int destinationOffset)
{
    return decodeStream(source, destination, frames, channels, bitsPerSample, destinationOffset, msbFirstShift);
}

unsigned int CPcmUtil::EncodeStreamLsb1(const int* const* source, unsigned char* destination, unsigned int frames,
                                        unsigned short channels, unsigned short bitsPerSample,
                                        unsigned int sourceOffset)
{
    return encodeStream(source, destination, frames, channels, bitsPerSample, sourceOffset, lsbFirstShift);
}

unsigned int CPcmUtil::EncodeStreamMsb1(const int* const* source, unsigned char* destination, unsigned int frames,
                                        unsigned short channels, unsigned short bitsPerSample,
                                        unsigned int sourceOffset)
{
    return encodeStream(source, destination, frames, channels, bitsPerSample, sourceOffset, msbFirstShift);
}

unsigned int CPcmUtil::SignedIntToFloat(const int* const* source, float* const* destination, unsigned int frames,
                                        unsigned short channels, unsigned int sourceOffset,
                                        unsigned int destinationOffset)
{
    return forEachChannel(source, destination, frames, channels, [&](const int* in, float* out) {
        for (unsigned int j = 0; j < frames; ++j)
        {
            // A double holds every 32-bit integer exactly, so rounding happens once, on the way to
            // float. 0x40000000 gives 0.5, and 2147483647 rounds up to 1.0.
            const double value = static_cast<double>(loadSample<int>(in + sourceOffset + j)) * m_fCoeffIntToFloat;
            // Both sample types take four bytes and each sample is read before its slot is
            // written, so converting in place with equal offsets does not overwrite input still to
            // be read.
            storeSample<float>(out + destinationOffset + j, static_cast<float>(value));
        }
    });
}

unsigned int CPcmUtil::FloatToSignedInt(const float* const* source, int* const* destination, unsigned int frames,
                                        unsigned short channels, unsigned int sourceOffset,
                                        unsigned int destinationOffset)
{
    return forEachChannel(source, destination, frames, channels, [&](const float* in, int* out) {
        for (unsigned int j = 0; j < frames; ++j)
        {
            // 0.5 gives 1073741824, but 1.0 gives 2147483648, one more than an int can hold, which
            // is why full scale needs the limit below.
            double value = static_cast<double>(loadSample<float>(in + sourceOffset + j)) * m_fCoeffFloatToInt;
            // The limits must come before the cast, since converting a NaN or an out-of-range
            // double to int is undefined. NaN fails both comparisons and so reaches the third
            // test.
            if (value > m_fFloatToIntMax)
                value = m_fFloatToIntMax;
            else if (value < m_fFloatToIntMin)
                value = m_fFloatToIntMin;
            else if (std::isnan(value))
                value = 0.0;
            storeSample<int>(out + destinationOffset + j, static_cast<int>(value));
        }
    });
}

unsigned int CPcmUtil::Copy(const float* const* source, float* const* destination, unsigned int frames,
                            unsigned short channels, unsigned int sourceOffset, unsigned int destinationOffset)
{
    return copyPlanes(source, destination, frames, channels, sourceOffset, destinationOffset);
}

unsigned int CPcmUtil::Copy(const int* const* source, int* const* destination, unsigned int frames,
                            unsigned short channels, unsigned int sourceOffset, unsigned int destinationOffset)
{
    return copyPlanes(source, destination, frames, channels, sourceOffset, destinationOffset);
}

unsigned int CPcmUtil::FillSilence(float* const* destination, unsigned int frames, unsigned short channels,
                                   unsigned int offset)
{
    return fillPlanes(destination, frames, channels, offset, 0.0f);
}

unsigned int CPcmUtil::FillSilence(int* const* destination, unsigned int frames, unsigned short channels,
                                   unsigned int offset)
{
    return fillPlanes(destination, frames, channels, offset, 0);
}

unsigned int CPcmUtil::ChangeAmplitude(const float* const* source, float* const* destination, unsigned int frames,
                                       unsigned short channels, float gain)
{
    return forEachChannel(source, destination, frames, channels, [&](const float* in, float* out) {
        for (unsigned int j = 0; j < frames; ++j)
            out[j] = in[j] * gain;
    });
}

unsigned int CPcmUtil::Clip(const float* const* source, float* const* destination, unsigned int frames,
                            unsigned short channels, float minimum, float maximum)
{
    // The upper limit is applied last and wins should minimum exceed maximum.
    return forEachChannel(source, destination, frames, channels, [&](const float* in, float* out) {
        for (unsigned int j = 0; j < frames; ++j)
            out[j] = std::min(std::max(in[j], minimum), maximum);
    });
}

unsigned int CPcmUtil::FadeIn(const float* const* source, float* const* destination, unsigned int frames,
                              unsigned short channels, unsigned int fadeLength, long long position, int curve)
{
    return fade(source, destination, frames, channels, fadeLength, position, curve, true);
}

unsigned int CPcmUtil::FadeOut(const float* const* source, float* const* destination, unsigned int frames,
                               unsigned short channels, unsigned int fadeLength, long long position, int curve)
{
    return fade(source, destination, frames, channels, fadeLength, position, curve, false);
}

float CPcmUtil::GetPeakLeveldB(const float* samples, unsigned int frames)
{
    float peak = 0.0f;
    if (samples != nullptr)
        for (unsigned int j = 0; j < frames; ++j)
            peak = std::max(peak, std::fabs(samples[j]));

    int k = 0;
    // Finds the first entry not below the peak; stopping at 127 keeps the index inside the table.
    // A peak of 0.5 passes entry 107 (0.473) and stops at 108 (0.501), which gives -60 + 54 = -6
    // dB.
    while (k < 127 && m_afdBToPeakValueTable[k] < peak)
        ++k;
    return -60.0f + 0.5f * static_cast<float>(k);
}

unsigned int CDsdUtil::FillSilence(unsigned char* const* destination, unsigned int byteCount,
                                   unsigned short channels, unsigned int byteOffset, bool otherBitOrder)
{
    // Each pattern has four of its eight bits set, so ones and zeros balance. The type must be
    // unsigned char for fillPlanes to deduce a single T.
    const unsigned char pattern = otherBitOrder ? 0x69 : 0x96;
    return fillPlanes(destination, byteCount, channels, byteOffset, pattern);
}
