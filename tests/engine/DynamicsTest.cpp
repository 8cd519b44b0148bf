// The file player's output chain: gain, pan, DC cut, fades and meters, and
// the phono equaliser with its biquad cascade.
#include "engine/DynamicControl.h"
#include "engine/PhonoEQ.h"
#include "platform/biquad/BiquadIIRFilterIPP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// A few channels of frames samples, each plane with its own values.
struct Planes
{
    // The pointers are taken once data has its final size. They point into its planes, so no plane
    // may be resized later, and a copied Planes would still point at the original's samples.
    Planes(int channels, int frames) : data(static_cast<std::size_t>(channels), std::vector<float>(frames))
    {
        for (auto& plane : data)
            pointers.push_back(plane.data());
    }
    float** get() { return pointers.data(); }
    float* operator[](int c) { return pointers[static_cast<std::size_t>(c)]; }
    void fill(float v)
    {
        for (auto& plane : data)
            std::fill(plane.begin(), plane.end(), v);
    }
    // A linear congruential generator with a fixed seed, so every run gets the same samples; s
    // runs on from plane to plane, which makes the planes differ. s >> 8 keeps 24 bits, which a
    // float holds exactly, and dividing by 2^23 and taking off 1 maps them to -1 up to just below
    // 1.
    void noise()
    {
        unsigned s = 12345;
        for (auto& plane : data)
            for (float& v : plane)
            {
                s = s * 1664525u + 1013904223u;
                v = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
            }
    }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

// Compares bytes, not values, so even 0.0 turning into -0.0 counts as a difference.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
} // namespace

TEST(DynamicControl, NeutralChainPassesSamplesBitIdenticalAndReportsFullLevel)
{
    CDynamicControl chain(2);
    chain.SetTotalTimeSecond(10.0);
    Planes block(2, 512);
    block.noise();
    const auto before = block.data;
    chain.Process(block.get(), 512);
    EXPECT_TRUE(sameBits(before[0], block.data[0]));
    EXPECT_TRUE(sameBits(before[1], block.data[1]));
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 2);

    chain.SetGaindB(-3.0f);
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 1);
    // The gain goes back to neutral first, so the status of 1 that follows is due to the equaliser
    // alone.
    chain.SetGaindB(0.0f);
    chain.SetPhonoEQType(1);
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 1);
}

TEST(DynamicControl, ChainOfSixChannelsProcessesAndMetersFour)
{
    CDynamicControl chain(6);
    EXPECT_EQ(chain.GetNumChannels(), 4);
    chain.SetGaindB(-6.0206f); // one half
    Planes block(6, 64);
    block.fill(1.0f);
    chain.Process(block.get(), 64);
    EXPECT_NEAR(block[3][10], 0.5f, 1e-4f);
    EXPECT_EQ(block[4][10], 1.0f);
    // 20 * log10(0.5) is -6.02, so the exact -6.0 expected here is a rounded level. Channel 4 lies
    // past the four metered ones and reads -200; its samples above stay at 1.0.
    EXPECT_EQ(chain.GetPeakLeveldB(3), -6.0f);
    EXPECT_EQ(chain.GetPeakLeveldB(4), -200.0f);
}

TEST(DynamicControl, PanIsConstantPowerOnStereoAndIgnoredOnMono)
{
    CPanControl stereo(2);
    stereo.SetPan(0.5f);
    // The pan range -1 to 1 covers a quarter turn: 0.5 lies at 67.5 degrees, and sqrt(2) times its
    // cosine and sine gives 0.541 and 1.307. The squares of the two gains add up to 2 here and at
    // the hard left below.
    EXPECT_NEAR(stereo.GetGain(0), 0.541f, 5e-4f);
    EXPECT_NEAR(stereo.GetGain(1), 1.307f, 5e-4f);
    stereo.SetPan(-4.0f);
    EXPECT_EQ(stereo.GetPan(), -1.0f);
    EXPECT_NEAR(stereo.GetGain(0), std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(stereo.GetGain(1), 0.0f);

    CDynamicControl mono(1);
    mono.SetPan(0.5f);
    EXPECT_EQ(mono.GetPan(), 0.0f);
}

TEST(DynamicControl, PeaksMeterTheLoudestBlockOnceThenRead200Below)
{
    CDynamicControl chain(2);
    Planes square(2, 256);
    for (int i = 0; i < 256; ++i)
        square[0][i] = square[1][i] = (i / 16) % 2 == 0 ? 1.0f : -1.0f;
    chain.Process(square.get(), 256);
    EXPECT_EQ(chain.GetPeakLeveldB(0), 0.0f);
    // Reading a peak uses it up, so a second read without a new block gives -200.
    EXPECT_EQ(chain.GetPeakLeveldB(0), -200.0f);

    chain.ResetPeakLeveldB();
    Planes zeros(2, 256);
    chain.Process(zeros.get(), 256);
    // -60 is the floor for a block that was metered but silent, unlike -200, which means that
    // nothing was metered for the channel.
    EXPECT_EQ(chain.GetPeakLeveldB(1), -60.0f);
    EXPECT_EQ(chain.GetPeakLeveldB(2), -200.0f);
}

TEST(DynamicControl, FadeInScalesByItsCurve)
{
    struct Case
    {
        int type;
        float expected;
    };
    // Two seconds are 88200 samples at 44100 Hz, so sample 44100 is halfway up the ramp: 0.5 for
    // type 1, and its square, 0.25, for type 2.
    for (const Case c : { Case { 1, 0.5f }, Case { 2, 0.25f } })
    {
        CDynamicControl chain(2);
        chain.SetTotalTimeSecond(10.0);
        chain.SetFadeParams(c.type, 2.0f, 0, 0.0f);
        chain.SetCurTimeSecond(0.0);
        Planes block(2, 44101);
        block.fill(1.0f);
        EXPECT_EQ(chain.GetCurrentSignalStatus(), 1);
        chain.Process(block.get(), 44101);
        // The ramp is summed sample by sample in single precision.
        EXPECT_NEAR(block[0][44100], c.expected, 5e-4f) << "type " << c.type;
        EXPECT_EQ(block[0][0], 0.0f);
    }
}

TEST(DynamicControl, DelayOffsetKeepsTheStartSilentUnderAFadeIn)
{
    CDynamicControl chain(2);
    chain.SetTotalTimeSecond(10.0);
    chain.SetFadeParams(1, 1.0f, 0, 0.0f);
    // The extra nanosecond lifts the product with 44100 just above 12, so that a conversion which
    // truncates gives 12 samples and not 11.
    chain.SetDelayOffsetSeconds(12.0 / 44100.0 + 1e-9);
    chain.SetCurTimeSecond(0.0);
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 0);
    Planes block(2, 32);
    block.fill(1.0f);
    chain.Process(block.get(), 32);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(block[0][i], 0.0f) << i;
    // Sample 12 is left out: the fade starts there and its first gain may still be 0.
    EXPECT_GT(block[0][13], 0.0f);
}

TEST(DynamicControl, FadeOutSilencesTheEndAndFadesFitTheSong)
{
    CDynamicControl chain(1);
    chain.SetTotalTimeSecond(10.0);
    chain.SetFadeParams(0, 0.0f, 1, 1.0f);
    chain.SetCurTimeSecond(9.5);
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 1);
    chain.SetCurTimeSecond(10.0);
    EXPECT_EQ(chain.GetCurrentSignalStatus(), 0);
    Planes block(1, 16);
    block.fill(1.0f);
    chain.Process(block.get(), 16);
    EXPECT_EQ(block[0][5], 0.0f);

    // 0.2 s and 9 s exceed the song less one second (9 s): both shrink alike.
    CFadeControl fades(2);
    fades.SetTotalTimeSecond(10.0);
    fades.SetFadeInType(1);
    fades.SetFadeOutType(2);
    fades.SetFadeInTimeSecond(0.2);
    fades.SetFadeOutTimeSecond(9.0);
    EXPECT_GE(fades.GetFadeInLength(), 0);
    // 0.2 s is 8820 samples and 9 s is 396900, together 8820 over the limit of 396900. Taking 4410
    // off each leaves 4410 and 392490, which just fit.
    EXPECT_LE(fades.GetFadeInLength() + fades.GetFadeOutLength(), 9 * 44100);
    EXPECT_EQ(9 * 44100 - fades.GetFadeOutLength(), static_cast<int>(0.2 * 44100) - fades.GetFadeInLength());
    // One far too long for the song leaves the other at zero, never below.
    fades.SetFadeOutTimeSecond(30.0);
    EXPECT_EQ(fades.GetFadeInLength(), 0);
    EXPECT_EQ(fades.GetFadeOutLength(), 9 * 44100);
}

TEST(DynamicControl, DcCutPolePerRateAndStateClearedOnChange)
{
    CDcCutFilter filter(2);
    filter.SetSampleRate(96000);
    filter.SetDcCutMode(1);
    EXPECT_EQ(filter.GetPole(), 0.99987f);
    Planes block(2, 4096);
    block.fill(0.5f);
    filter.Process(block.get(), 4096);
    EXPECT_NEAR(block[0][0], 0.5f, 1e-6f);
    // A constant input decays by the pole at each sample: 0.99987^4095 is about 0.59, which is
    // below the 0.7 allowed.
    EXPECT_LT(block[0][4095], 0.5f * 0.7f);

    filter.SetSampleRate(384000);
    EXPECT_EQ(filter.GetPole(), 0.9999978f);
    block.fill(0.5f);
    // With the old state kept, the unchanged input of 0.5 would continue the decay at about 0.29;
    // only a cleared filter answers with 0.5 again.
    filter.Process(block.get(), 1);
    EXPECT_NEAR(block[0][0], 0.5f, 1e-6f); // starts afresh: no memory of the old input
}

TEST(PhonoEQ, CurveZeroPassesBitIdentical)
{
    CPhonoEQControl phono(2);
    Planes block(2, 300);
    block.noise();
    const auto before = block.data;
    phono.Process(block.get(), 300);
    EXPECT_TRUE(sameBits(before[0], block.data[0]));
}

TEST(PhonoEQ, FirstCurveHasItsGainAtDcAndTheSecondDecaysToZero)
{
    CPhonoEQControl riaa(2);
    riaa.SetPhonoEQType(1);
    EXPECT_EQ(riaa.GetEqualizer(0)->GetSectionOfBand(0), 0);
    EXPECT_EQ(riaa.GetEqualizer(0)->GetSectionOfBand(1), -1);
    Planes dc(2, 200000);
    dc.fill(0.001f);
    riaa.Process(dc.get(), 200000);
    // 25 dB is a factor of 17.78, so 0.001 settles near 0.0178. The block is long enough for the
    // slow poles to die away before its last sample is read.
    EXPECT_NEAR(dc[1][199999] / 0.001f, std::pow(10.0f, 25.0f / 20.0f), 0.05f);

    CPhonoEQControl highPassed(2);
    highPassed.SetPhonoEQType(2);
    EXPECT_EQ(highPassed.GetEqualizer(1)->GetSectionOfBand(1), 1);
    // Process works in place, so the input has to be written again before the second curve.
    dc.fill(0.001f);
    highPassed.Process(dc.get(), 200000);
    EXPECT_LT(std::fabs(dc[0][199999]), 1e-6f);
}

TEST(PhonoEQ, CurvesWithoutThirdPoleBelowTwoMegahertz)
{
    // At 44100 Hz, 2 * pi * 50000 / 44100 would make k3 7.12 and put a pole at 1 - 7.12 = -6.12,
    // outside the unit circle, so k3 = 1 takes that pole out. At 2822400 Hz k3 is 0.111 and the
    // pole stays.
    for (int band : { 9, 10 })
    {
        CEqualizerCoefficient low;
        low.SetBandType(band);
        EQCoefficients c;
        low.GetCoefficients(&c);
        // k3 = 1 leaves (1 - k3) = 0: a2 vanishes and a1 is 1 - k1.
        EXPECT_EQ(c.a2, -0.0);
        EXPECT_NEAR(c.a1, 1.0 - 1.0 / (3180e-6 * 44100.0), 1e-12);

        CEqualizerCoefficient high;
        high.SetSampleRate(2822400.0);
        high.SetBandType(band);
        high.GetCoefficients(&c);
        const double k3 = 2.0 * 3.14159265358979323846 * 50000.0 / 2822400.0;
        const double k1 = 1.0 / (3180e-6 * 2822400.0);
        EXPECT_NEAR(c.a2, -(1.0 - k1) * (1.0 - k3), 1e-12);
    }
}

TEST(PhonoEQ, FourChannelStageFiltersOnlyTheFirstTwoAndSameCurveKeepsItsMemory)
{
    CPhonoEQControl phono(4);
    phono.SetPhonoEQType(3);
    Planes block(4, 64);
    block.fill(0.25f);
    phono.Process(block.get(), 64);
    EXPECT_NE(block[0][63], 0.25f);
    EXPECT_NE(block[1][63], 0.25f);
    EXPECT_EQ(block[2][63], 0.25f);
    EXPECT_EQ(block[3][63], 0.25f);

    const CPhonoEqualizer* before = phono.GetEqualizer(0);
    phono.SetPhonoEQType(3);
    // The same object means that the equaliser was not rebuilt; a new one would start with an
    // empty delay line and break the running signal.
    EXPECT_EQ(phono.GetEqualizer(0), before);
}

TEST(BiquadCascade, MatchesTheDirectFormWithAStatePerChannel)
{
    BiquadFilterCoeffs sections[2] = { { 0.2, 0.3, 0.1, 2.0, -0.5, 0.1 }, { 1.0, -1.0, 0.0, 1.0, -0.99, 0.0 } };
    BiquadIIRFilterIPP filter(2, 2);
    filter.SetupFilter(sections);
    Planes block(2, 100);
    block.noise();
    const auto input = block.data;
    // Channel 1 is fed in two calls: the delay line carries over.
    float* first[2] = { block[0], block[1] };
    filter.Process(first, 60);
    float* rest[2] = { block[0] + 60, block[1] + 60 };
    filter.Process(rest, 40);

    for (int c = 0; c < 2; ++c)
    {
        // The state is declared inside the channel loop, so each channel starts from zero, as it
        // must in the filter. The reference divides by a0, so sections need not come normalised.
        double x1[2] {}, x2[2] {}, y1[2] {}, y2[2] {};
        for (int i = 0; i < 100; ++i)
        {
            double v = input[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
            for (int s = 0; s < 2; ++s)
            {
                const auto& t = sections[s];
                const double y = (t.b0 * v + t.b1 * x1[s] + t.b2 * x2[s] - t.a1 * y1[s] - t.a2 * y2[s]) / t.a0;
                // The older sample has to move to x2 and y2 before x1 and y1 are overwritten, and
                // v then carries this section's output into the next.
                x2[s] = x1[s];
                x1[s] = v;
                y2[s] = y1[s];
                y1[s] = y;
                v = y;
            }
            EXPECT_NEAR(block[c][i], static_cast<float>(v), 1e-6f) << c << " " << i;
        }
    }
}
