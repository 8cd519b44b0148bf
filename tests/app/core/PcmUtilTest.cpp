/*
 * Tests CPcmUtil's sample conversions, copying, gain, fades and peak metering, and CDsdUtil's
 * silence fill, against worked values. Audio is passed as an array of channel pointers in which a
 * null entry means that the channel is skipped, and most calls return the number of frames
 * handled. Outputs are often prefilled with a marker such as 0xAA, -1 or 9.0, so that samples
 * written by mistake or left out become visible. Integer samples are 32 bits wide and
 * left-justified, whatever the depth of the byte stream.
 */
#include <gtest/gtest.h>

#include "app/core/PcmUtil.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Planar float audio with its channel-pointer array.
struct FloatPlanes
{
    // Gives every channel its own copy of the samples. The pointers refer into this object's
    // vectors, so a copied FloatPlanes would still point at the original's audio.
    FloatPlanes(unsigned short channels, std::vector<float> samples)
        : data(channels, std::move(samples)), pointers(channels)
    {
        for (unsigned short i = 0; i < channels; ++i)
            pointers[i] = data[i].data();
    }
    float* const* planes() { return pointers.data(); }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

using Bytes = std::vector<unsigned char>;
} // namespace

TEST(CPcmUtil, PeakTableSpansMinus60ToPlus3Point5dB)
{
    const float* table = CPcmUtil::m_afdBToPeakValueTable;
    EXPECT_EQ(table[0], 0.001f);
    EXPECT_EQ(table[120], 1.0f);
    EXPECT_EQ(table[126], 1.4125376f);
    EXPECT_EQ(table[127], 1.4962356f);
    // Entry k stands for k * 0.5 - 60 dB: entry 120 is 0 dB, or 1.0, and entry 126 is +3 dB. The
    // tolerance scales with the entry, since the table spans more than three decades.
    for (int k = 0; k < 128; ++k)
        EXPECT_NEAR(table[k], std::pow(10.0, (k * 0.5 - 60.0) / 20.0), table[k] * 1e-7) << "entry " << k;
}

TEST(CPcmUtil, DecodesLeftJustifiedSamplesInBothByteOrders)
{
    const struct
    {
        Bytes bytes;
        unsigned short bits;
        bool msbFirst;
        unsigned int expected;
    } cases[] = {
        { { 0x34, 0x12 }, 16, false, 0x12340000u },
        { { 0x56, 0x34, 0x12 }, 24, false, 0x12345600u },
        { { 0x78, 0x56, 0x34, 0x12 }, 32, false, 0x12345678u },
        { { 0x80 }, 8, false, 0x80000000u }, // the bytes are taken as they are
        { { 0x12, 0x34 }, 16, true, 0x12340000u },
        { { 0x12, 0x34, 0x56 }, 24, true, 0x12345600u },
        { { 0x12, 0x34, 0x56, 0x78 }, 32, true, 0x12345678u },
    };
    for (const auto& c : cases)
    {
        int sample = 0;
        int* planes[] = { &sample };
        const unsigned int done = c.msbFirst ? CPcmUtil::DecodeStreamMsb1(c.bytes.data(), planes, 1, 1, c.bits, 0)
                                             : CPcmUtil::DecodeStreamLsb1(c.bytes.data(), planes, 1, 1, c.bits, 0);
        EXPECT_EQ(done, 1u);
        // Compared as unsigned, because 0x80000000 does not fit a positive int.
        EXPECT_EQ(static_cast<unsigned int>(sample), c.expected) << c.bits << " bits, msb first " << c.msbFirst;
    }
}

TEST(CPcmUtil, DecodeDeinterleavesFromTheOffsetAndSkipsMissingChannels)
{
    // Three 16-bit channels, two frames; the middle channel is not wanted.
    const Bytes bytes = { 0x01, 0x10, 0x02, 0x20, 0x03, 0x30, 0x04, 0x40, 0x05, 0x50, 0x06, 0x60 };
    // One entry more than the two frames decoded, so the offset of 1 must leave entry 0 at -1.
    std::vector<int> left(3, -1);
    std::vector<int> right(3, -1);
    int* planes[] = { left.data(), nullptr, right.data() };
    // The offset moves the place in the outputs, not in the stream: the first bytes, 01 10, land
    // in left[1] as 0x10010000. The unwanted channel's bytes are still stepped over, so right[1]
    // comes from 03 30.
    EXPECT_EQ(CPcmUtil::DecodeStreamLsb1(bytes.data(), planes, 2, 3, 16, 1), 2u);
    EXPECT_EQ(left, (std::vector<int> { -1, 0x10010000, 0x40040000 }));
    EXPECT_EQ(right, (std::vector<int> { -1, 0x30030000, 0x60060000 }));

    // Under 8 bits there is no byte to take: the outputs become silence.
    EXPECT_EQ(CPcmUtil::DecodeStreamMsb1(bytes.data(), planes, 2, 3, 4, 0), 2u);
    // Two frames from offset 0 clear entries 0 and 1; entry 2 keeps its value from the decode
    // before.
    EXPECT_EQ(left, (std::vector<int> { 0, 0, 0x40040000 }));

    // Wider than 32 bits is refused and leaves the outputs alone.
    EXPECT_EQ(CPcmUtil::DecodeStreamLsb1(bytes.data(), planes, 2, 3, 40, 0), 0u);
    EXPECT_EQ(CPcmUtil::DecodeStreamMsb1(bytes.data(), planes, 2, 3, 64, 0), 0u);
    EXPECT_EQ(left, (std::vector<int> { 0, 0, 0x40040000 }));
}

TEST(CPcmUtil, EncodeRoundsToTheTargetDepthAndLimitsAtFullScale)
{
    // Rounding adds half a step of the target depth and drops the lower bits. At 16 bits
    // 0x12348000 + 0x8000 gives 0x12350000, stored as 35 12; at 24 bits 0x12345680 + 0x80 gives
    // 0x12345700. Near positive full scale the sum would overflow, so it is limited to the largest
    // code.
    const struct
    {
        unsigned int sample;
        unsigned short bits;
        bool msbFirst;
        Bytes expected;
    } cases[] = {
        { 0x12348000u, 16, false, { 0x35, 0x12 } }, // half a step rounds up
        { 0x12347FFFu, 16, false, { 0x34, 0x12 } },
        { 0x7FFF8000u, 16, false, { 0xFF, 0x7F } }, // limited, not wrapped to negative
        { 0x7FFFFFFFu, 24, false, { 0xFF, 0xFF, 0x7F } },
        { 0x80000000u, 16, false, { 0x00, 0x80 } },
        { 0xFFFFFFFFu, 16, false, { 0x00, 0x00 } }, // -1 rounds to 0
        { 0x12345680u, 24, false, { 0x57, 0x34, 0x12 } },
        { 0x12345680u, 8, false, { 0x12 } },
        { 0x7FFFFFFFu, 32, false, { 0xFF, 0xFF, 0xFF, 0x7F } }, // 32 bits unrounded
        { 0x12348000u, 16, true, { 0x12, 0x35 } },
        { 0x12345680u, 24, true, { 0x12, 0x34, 0x57 } },
        { 0x12345678u, 32, true, { 0x12, 0x34, 0x56, 0x78 } },
    };
    for (const auto& c : cases)
    {
        const int sample = static_cast<int>(c.sample);
        const int* planes[] = { &sample };
        // The extra byte at the end must still be 0xAA afterwards, which catches a sample written
        // too wide.
        Bytes out(c.expected.size() + 1, 0xAA);
        const unsigned int done = c.msbFirst ? CPcmUtil::EncodeStreamMsb1(planes, out.data(), 1, 1, c.bits, 0)
                                             : CPcmUtil::EncodeStreamLsb1(planes, out.data(), 1, 1, c.bits, 0);
        EXPECT_EQ(done, 1u);
        Bytes expected = c.expected;
        expected.push_back(0xAA);
        EXPECT_EQ(out, expected) << std::hex << c.sample << std::dec << " at " << c.bits << " bits";
    }
}

TEST(CPcmUtil, EncodeInterleavesFromTheOffsetAndRefusesUnusableDepths)
{
    const int left[] = { 0, 0x11000000, 0x22000000 };
    const int right[] = { 0, 0x33000000, 0x44000000 };
    const int* planes[] = { left, right };
    Bytes out(4, 0xAA);
    EXPECT_EQ(CPcmUtil::EncodeStreamMsb1(planes, out.data(), 2, 2, 8, 1), 2u);
    // When encoding, the offset applies to the input planes: entries 1 and 2 are read, and the
    // stream is filled from its first byte.
    EXPECT_EQ(out, (Bytes { 0x11, 0x33, 0x22, 0x44 }));

    // Round trip through the decoder at 24 bits.
    const int samples[] = { 0x12345600, static_cast<int>(0x80000000u), -256 };
    // The samples have a zero low byte, so 24 bits hold them without loss and the round trip must
    // be exact.
    const int* in[] = { samples };
    Bytes stream(9);
    ASSERT_EQ(CPcmUtil::EncodeStreamLsb1(in, stream.data(), 3, 1, 24, 0), 3u);
    int decoded[3] = {};
    int* outPlanes[] = { decoded };
    ASSERT_EQ(CPcmUtil::DecodeStreamLsb1(stream.data(), outPlanes, 3, 1, 24, 0), 3u);
    EXPECT_EQ(std::memcmp(decoded, samples, sizeof(samples)), 0);

    Bytes untouched(4, 0xAA);
    // The return value does not show that anything was written: below 8 bits it is still the frame
    // count, while above 32 it is 0.
    EXPECT_EQ(CPcmUtil::EncodeStreamLsb1(planes, untouched.data(), 2, 2, 4, 0), 2u);  // below 8: nothing
    EXPECT_EQ(CPcmUtil::EncodeStreamLsb1(planes, untouched.data(), 2, 2, 40, 0), 0u); // above 32: refused
    EXPECT_EQ(CPcmUtil::EncodeStreamMsb1(planes, untouched.data(), 2, 2, 33, 0), 0u);
    EXPECT_EQ(untouched, Bytes(4, 0xAA));
}

TEST(CPcmUtil, ConvertsBetweenIntegerAndFloatAtFullScale)
{
    const float floats[] = { 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, 1e-10f, -1e-10f, -0.25f,
                             std::numeric_limits<float>::quiet_NaN() };
    // Positive and negative full scale are symmetric, so -1.0 gives -2147483647 and not the lowest
    // int. Values beyond full scale are limited to the same two ends, and NaN becomes 0.
    const int expected[] = { 2147483647, -2147483647, 1073741824, 2147483647, -2147483647, 0, 0, -536870912, 0 };
    int ints[9] = {};
    const float* floatIn[] = { floats };
    int* intOut[] = { ints };
    EXPECT_EQ(CPcmUtil::FloatToSignedInt(floatIn, intOut, 9, 1, 0, 0), 9u);
    EXPECT_EQ(std::memcmp(ints, expected, sizeof(ints)), 0);

    // In place, as the readers do it: the same words read as int, written as float.
    int words[] = { static_cast<int>(0x80000000u), 0x40000000, 0, 2147483647 };
    const int* wordIn[] = { words };
    // Works in place because int and float samples have the same size, so each result fits the
    // word it came from.
    float* wordOut[] = { reinterpret_cast<float*>(words) };
    EXPECT_EQ(CPcmUtil::SignedIntToFloat(wordIn, wordOut, 4, 1, 0, 0), 4u);
    float converted[4];
    std::memcpy(converted, words, sizeof(converted));
    // The lowest int is exactly -1.0 in this direction, although converting -1.0 back gives a
    // value one higher.
    EXPECT_EQ(converted[0], -1.0f);
    EXPECT_EQ(converted[1], 0.5f);
    EXPECT_EQ(converted[2], 0.0f);
    EXPECT_EQ(converted[3], 1.0f); // 1 - 2^-31 rounds to 1 in single precision
}

TEST(CPcmUtil, CopySilenceGainAndClipSkipMissingChannels)
{
    // Overlapping copy within one buffer.
    std::vector<int> ints { 1, 2, 3, 4, 5, 6 };
    int* intPlanes[] = { ints.data() };
    // Source entries 0 to 3 go to 2 to 5, so the ranges overlap. A plain front-to-back loop would
    // read entries it had already replaced and end in 1, 2, 1, 2, 1, 2.
    EXPECT_EQ(CPcmUtil::Copy(intPlanes, intPlanes, 4, 1, 0, 2), 4u);
    EXPECT_EQ(ints, (std::vector<int> { 1, 2, 1, 2, 3, 4 }));
    EXPECT_EQ(CPcmUtil::FillSilence(intPlanes, 2, 1, 3), 2u);
    EXPECT_EQ(ints, (std::vector<int> { 1, 2, 1, 0, 0, 4 }));

    FloatPlanes in(1, { 0.5f, -2.0f, 1.5f });
    std::vector<float> out(3, 9.0f);
    float* outPlanes[] = { out.data(), nullptr };
    // Both inputs are valid, so the null second output alone must make the functions skip that
    // channel.
    float* twoIn[] = { in.planes()[0], in.planes()[0] };
    EXPECT_EQ(CPcmUtil::ChangeAmplitude(twoIn, outPlanes, 3, 2, 0.5f), 3u);
    EXPECT_EQ(out, (std::vector<float> { 0.25f, -1.0f, 0.75f }));
    // Clips the original input, not the scaled output of the call before, hence 0.5 and not 0.25
    // in the first place.
    EXPECT_EQ(CPcmUtil::Clip(twoIn, outPlanes, 3, 2, -1.0f, 1.0f), 3u);
    EXPECT_EQ(out, (std::vector<float> { 0.5f, -1.0f, 1.0f }));
    // Reads from entry 1 and writes from entry 0, leaving the third output as the clip left it.
    EXPECT_EQ(CPcmUtil::Copy(twoIn, outPlanes, 2, 2, 1, 0), 2u);
    EXPECT_EQ(out, (std::vector<float> { -2.0f, 1.5f, 1.0f }));
    EXPECT_EQ(CPcmUtil::FillSilence(outPlanes, 2, 2, 1), 2u);
    EXPECT_EQ(out, (std::vector<float> { -2.0f, 0.0f, 0.0f }));

    // In place.
    EXPECT_EQ(CPcmUtil::ChangeAmplitude(in.planes(), in.planes(), 3, 1, -2.0f), 3u);
    // Gain is not limited: -2.0 times -2.0 gives 4.0, well beyond full scale.
    EXPECT_EQ(in.data[0], (std::vector<float> { -1.0f, 4.0f, -3.0f }));
}

namespace
{
// One fade call on a block of four ones, so that the output equals the gain curve.
struct FadeCase
{
    const char* name;
    bool fadeIn;
    int curve;
    unsigned int fadeLength;
    // Where the block's first sample lies, counted from the start of the fade; negative when the
    // block begins before it.
    long long position;
    std::vector<float> gains; // the output for a block of ones
};

// With t as position plus sample index, a linear fade-in has the gain t / length and a fade-out
// (length - 1 - t) / length, both held within 0 and 1; the quadratic curve squares that. A fade-in
// at position -2 with length 4 reaches t = 1 at its last sample, hence 0.25. A fade-out is already
// at 0.75 on its first sample and reaches 0 on its last.
const FadeCase kFadeCases[] = {
    { "in, linear", true, 0, 4, 0, { 0.0f, 0.25f, 0.5f, 0.75f } },
    { "in, quadratic", true, 1, 4, 0, { 0.0f, 0.0625f, 0.25f, 0.5625f } },
    { "in, curve above 1 is quadratic", true, 5, 4, 2, { 0.25f, 0.5625f, 1.0f, 1.0f } },
    { "in, ends within the block", true, 0, 4, 2, { 0.5f, 0.75f, 1.0f, 1.0f } },
    { "in, starts within the block", true, 0, 4, -2, { 0.0f, 0.0f, 0.0f, 0.25f } },
    { "in, wholly before", true, 0, 4, -5, { 0.0f, 0.0f, 0.0f, 0.0f } },
    { "in, wholly after", true, 1, 4, 5, { 1.0f, 1.0f, 1.0f, 1.0f } },
    { "in, length 0 is the block", true, 0, 0, 0, { 0.0f, 0.25f, 0.5f, 0.75f } },
    { "out, linear", false, 0, 4, 0, { 0.75f, 0.5f, 0.25f, 0.0f } },
    { "out, quadratic", false, 1, 4, 0, { 0.5625f, 0.25f, 0.0625f, 0.0f } },
    { "out, starts within the block", false, 0, 4, -2, { 1.0f, 1.0f, 0.75f, 0.5f } },
    { "out, wholly before", false, 1, 4, -5, { 1.0f, 1.0f, 1.0f, 1.0f } },
    { "out, wholly after", false, 0, 4, 5, { 0.0f, 0.0f, 0.0f, 0.0f } },
};
} // namespace

TEST(CPcmUtil, FadesFollowTheRampOnBothCurves)
{
    for (const auto& c : kFadeCases)
    {
        // Two channels: each starts the ramp afresh.
        FloatPlanes in(2, std::vector<float>(4, 1.0f));
        FloatPlanes out(2, std::vector<float>(4, 9.0f));
        const unsigned int done =
            c.fadeIn ? CPcmUtil::FadeIn(in.planes(), out.planes(), 4, 2, c.fadeLength, c.position, c.curve)
                     : CPcmUtil::FadeOut(in.planes(), out.planes(), 4, 2, c.fadeLength, c.position, c.curve);
        EXPECT_EQ(done, 4u) << c.name;
        // Exact comparison is possible because quarters and their squares have exact float values.
        EXPECT_EQ(out.data[0], c.gains) << c.name;
        EXPECT_EQ(out.data[1], c.gains) << c.name;
    }
}

TEST(CPcmUtil, FadeInBeforeItsStartIsSilentOnBothCurves)
{
    for (const int curve : { 0, 1 })
    {
        FloatPlanes block(1, std::vector<float>(20, 0.8f));
        // Length 0 stands for the block's 20 samples, and position -10 puts the start of the ramp
        // at sample 10. Input and output are the same planes.
        EXPECT_EQ(CPcmUtil::FadeIn(block.planes(), block.planes(), 20, 1, 0, -10, curve), 20u);
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(block.data[0][j], 0.0f) << "curve " << curve << " sample " << j;
        EXPECT_NEAR(block.data[0][10], 0.0f, 1e-6f);
        EXPECT_GT(block.data[0][11], 0.0f);
        // Sample 19 is nine steps into the ramp, a gain of 0.45, or 0.2025 when squared; with the
        // input of 0.8 that gives 0.36 and 0.162.
        const float ramp = 9.0f / 20.0f;
        EXPECT_NEAR(block.data[0][19], 0.8f * (curve < 1 ? ramp : ramp * ramp), 1e-6f) << "curve " << curve;
    }
}

TEST(CPcmUtil, FadesSkipMissingOutputsAndEmptyBlocks)
{
    FloatPlanes in(1, { 1.0f, 1.0f });
    float* outPlanes[] = { nullptr };
    // A skipped channel does not lower the returned count, which is of frames.
    EXPECT_EQ(CPcmUtil::FadeIn(in.planes(), outPlanes, 2, 1, 2, 0, 0), 2u);
    EXPECT_EQ(CPcmUtil::FadeOut(in.planes(), in.planes(), 0, 1, 2, 0, 0), 0u);
    EXPECT_EQ(in.data[0], (std::vector<float> { 1.0f, 1.0f }));
}

// The peak is rounded up to the next half-decibel step: 0.0011 is about -59.2 dB and reads -59. A
// peak equal to a step stays on it, while 1.0000001 already moves on to 0.5. Empty or silent input
// gives the bottom step of -60, and anything above the table its top step of 3.5.
TEST(CPcmUtil, PeakLevelIsTheSmallestTableStepAtOrAboveThePeak)
{
    const struct
    {
        std::vector<float> samples;
        float dB;
    } cases[] = {
        { {}, -60.0f },
        { { 0.0f, 0.0f }, -60.0f },
        { { 0.001f }, -60.0f },
        { { 0.0011f }, -59.0f },
        { { 0.1f, -0.5f, 0.2f }, -6.0f }, // the magnitude counts; 0.5 lies between -6.5 and -6 dB
        { { 0.5011872f }, -6.0f },
        { { 1.0f }, 0.0f },
        { { -1.0f }, 0.0f },
        { { 1.0000001f }, 0.5f },
        { { 1.4125376f }, 3.0f },
        { { 1.4125377f }, 3.5f },
        { { 100.0f }, 3.5f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPcmUtil::GetPeakLeveldB(c.samples.data(), static_cast<unsigned int>(c.samples.size())), c.dB)
            << (c.samples.empty() ? 0.0f : c.samples.back());
}

TEST(PcmUtilDsd, FillsTheIdlePatternInEitherBitOrder)
{
    Bytes first(4, 0);
    Bytes second(4, 0);
    unsigned char* planes[] = { first.data(), nullptr, second.data() };
    // Two bytes are filled from offset 1, so the outer bytes stay zero, and the null plane is
    // skipped.
    EXPECT_EQ(CDsdUtil::FillSilence(planes, 2, 3, 1, false), 2u);
    EXPECT_EQ(first, (Bytes { 0x00, 0x96, 0x96, 0x00 }));
    EXPECT_EQ(second, first);
    // The flag reverses the bits within the byte: 0x96 is 10010110, which read backwards is
    // 01101001, or 0x69.
    EXPECT_EQ(CDsdUtil::FillSilence(planes, 1, 3, 3, true), 1u);
    EXPECT_EQ(first, (Bytes { 0x00, 0x96, 0x96, 0x69 }));
}
