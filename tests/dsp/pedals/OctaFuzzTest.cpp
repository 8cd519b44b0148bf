#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

using namespace pedaltest;

// Rectification folds the wave: a 200 Hz sine comes out an octave up, with the
// fundamental itself gone.
TEST(OctaFuzz, SineComesOutAnOctaveUp)
{
    CKSFXPdlDriveOctaFuzzVst module(silentHost);
    std::vector<float> x = sine(200.0, 0.5, 2 * 44100);
    process(module, x);
    const std::size_t begin = 44100;
    const std::size_t end = 2 * 44100;
    const double octave = amplitudeAt(x, 400.0, begin, end);
    ASSERT_GT(octave, 0.01);
    EXPECT_LT(20.0 * std::log10(amplitudeAt(x, 200.0, begin, end) / octave), -80.0);
    for (int harmonic = 3; harmonic <= 40; ++harmonic)
        EXPECT_LT(amplitudeAt(x, 200.0 * harmonic, begin, end), octave) << harmonic * 200 << " Hz";
}

TEST(OctaFuzz, DirectCurrentSettlesToZero)
{
    CKSFXPdlDriveOctaFuzzVst module(silentHost);
    std::vector<float> x(44100, 0.5f);
    process(module, x);
    EXPECT_GT(peak(x), 0.0) << "the step passes at first";
    std::vector<float> tail(x.end() - 4410, x.end());
    EXPECT_LT(peak(tail), 1e-6);
}

// The knobs are not smoothed: LEVEL 0 silences from the next sample, and nothing fades
// in after InitializeDspRam.
TEST(OctaFuzz, ControlsActAtOnce)
{
    CKSFXPdlDriveOctaFuzzVst module(silentHost);
    std::vector<float> x = sine(200.0, 0.5, 8192);
    process(module, x);
    ASSERT_GT(peak(x), 0.01);
    SetGuiValue(module, 1, 0.0f);
    std::vector<float> y = sine(200.0, 0.5, 8192);
    process(module, y);
    EXPECT_EQ(peak(y), 0.0);

    CKSFXPdlDriveOctaFuzzVst reference(silentHost);
    SetGuiValue(module, 1, 65.0f);
    module.InitializeDspRam();
    std::vector<float> a = sine(200.0, 0.5, 2048);
    std::vector<float> b = a;
    process(module, a);
    process(reference, b);
    EXPECT_EQ(a, b) << "after InitializeDspRam it sounds like a fresh instance, from the first sample";
}

// Rows 4 to 6 are placeholders: stored and read back, but they leave the sound alone
// (the pre EQ words keep the fixed low-pass).
TEST(OctaFuzz, PlaceholderRowsChangeNothing)
{
    CKSFXPdlDriveOctaFuzzVst module(silentHost);
    CKSFXPdlDriveOctaFuzzVst reference(silentHost);
    for (int i = 4; i <= 6; ++i)
        SetGuiValue(module, i, 7.0f);
    for (int i = 4; i <= 6; ++i)
        EXPECT_EQ(GetGuiValue(module, i), 7.0f);
    EXPECT_EQ(std::memcmp(&module.DriveRam(), &reference.DriveRam(), sizeof(CKSFXPdlDriveVst::SDriveRam)), 0);
    std::vector<float> a = noise(4096);
    std::vector<float> b = a;
    process(module, a);
    process(reference, b);
    EXPECT_EQ(a, b);
}

TEST(OctaFuzz, ClearDspRamZeroesItsOwnHistories)
{
    CKSFXPdlDriveOctaFuzzVst module(silentHost);
    std::vector<float> x = noise(2048);
    process(module, x);
    module.ClearDspRam();
    std::vector<float> silence(2048, 0.0f);
    process(module, silence);
    EXPECT_EQ(peak(silence), 0.0);
}
