/*
 * Checks the echo models that read their delay line at a gliding distance: the analog, echo-plus,
 * modulated and sweep variants. Parameter tests compare coefficients in module RAM straight after
 * a set, while the audio tests first run seconds of silence so that the distance arrives near
 * TIME. readDistance turns the module's stored position back into samples, which lets the sweep
 * and modulation tests follow the movement directly instead of inferring it from the sound.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/delay/KSFXDlyEcho1Models.h"
#include "tests/dsp/delay/DelayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace tumbra::test::delay;

namespace
{
using Factory = std::function<std::unique_ptr<CKSFXDlyEcho1Vst>()>;

// The read distance glides to TIME through a guarded one-pole filter whose step
// falls below the guard's resolution a few dozen samples before it arrives.
constexpr std::size_t kGlideShortfall = 60;

template <typename Model>
Factory factory()
{
    return [] { return std::make_unique<Model>(nullptr); };
}

TEST(EchoEngine, TimeBecomesDelayLengthInsideEachModelsRange)
{
    // Milliseconds × 44.1 with the fraction dropped: 315 gives 13891.5, so 13891. Each model
    // clamps to its own minimum first, so EchoPlus turns 10 into 26 ms (1146) and ModDelay turns
    // −40 into 3 ms (132).
    const struct
    {
        Factory make;
        float ms;
        std::int32_t samples;
    } cases[] = {
        { factory<CKSFXDlyEcho1AnalogDelayVst>(), 378, 16669 },
        { factory<CKSFXDlyEcho1AnalogDelayVst>(), 1, 44 },
        { factory<CKSFXDlyEcho1AnalogDelayVst>(), 2000, 88200 },
        { factory<CKSFXDlyEcho1AnalogDelayVst>(), 5000, 88200 },
        { factory<CKSFXDlyEcho1EchoPlusVst>(), 315, 13891 },
        { factory<CKSFXDlyEcho1EchoPlusVst>(), 26, 1146 },
        { factory<CKSFXDlyEcho1EchoPlusVst>(), 10, 1146 },
        { factory<CKSFXDlyEcho1ModDelayVst>(), 457, 20153 },
        { factory<CKSFXDlyEcho1ModDelayVst>(), 3, 132 },
        { factory<CKSFXDlyEcho1ModDelayVst>(), -40, 132 },
        { factory<CKSFXDlyEcho1SweepDelayVst>(), 457, 20153 },
    };
    for (const auto& c : cases)
    {
        auto module = c.make();
        SetGuiValue(*module, 0, c.ms);
        EXPECT_EQ(module->ModuleRam().iDelayLength, c.samples) << c.ms;
    }
}

TEST(EchoEngine, ModelsWriteTheirFixedAndOwnCoefficients)
{
    CKSFXDlyEcho1AnalogDelayVst analog(nullptr);
    CKSFXDlyEcho1EchoPlusVst echoPlus(nullptr);
    CKSFXDlyEcho1ModDelayVst mod(nullptr);
    CKSFXDlyEcho1SweepDelayVst sweep(nullptr);
    EXPECT_NEAR(analog.ModuleRam().fHpfPoleTarget, 0.99857628f, 1e-7f);
    EXPECT_EQ(analog.ModuleRam().iLfoInc, 4480);
    EXPECT_EQ(echoPlus.ModuleRam().iLfoInc, 4480);
    EXPECT_EQ(sweep.ModuleRam().iLfoInc, 0);
    EXPECT_NEAR(analog.ModuleRam().fLfoLpfCoef, 0.99985754f, 1e-7f);
    EXPECT_NEAR(mod.ModuleRam().fLfoLpfCoef, 0.99975783f, 1e-7f);
    EXPECT_NEAR(sweep.ModuleRam().fLfoLpfCoef, 0.99990171f, 1e-7f);

    // These are the pole values at low damping 0 and 100. The default lies between them with
    // weight 0.9639 on the first: 0.86721 + 0.9639 × 0.13265 ≈ 0.99507.
    const float low = 0.99985754f;
    const float high = 0.86720848f;
    EXPECT_NEAR(echoPlus.ModuleRam().fHpfPoleTarget, high + 0.9639f * (low - high), 1e-6f);
    SetGuiValue(echoPlus, CKSFXDlyEcho1EchoPlusVst::kLoDampIndex, 0.0f);
    EXPECT_NEAR(echoPlus.ModuleRam().fHpfPoleTarget, low, 1e-7f);
    SetGuiValue(echoPlus, CKSFXDlyEcho1EchoPlusVst::kLoDampIndex, 100.0f);
    EXPECT_NEAR(echoPlus.ModuleRam().fHpfPoleTarget, high, 1e-7f);

    EXPECT_EQ(mod.ModuleRam().iLfoInc, 20452);
    // The increments equal Hz × 2³² / 44100: 0.1 Hz gives 9739 and 10 Hz gives 973915. Speed 250
    // is clamped to 100 and so gives the same increment.
    for (auto [speed, increment] : { std::pair { 0.0f, 9739 }, { 100.0f, 973915 }, { 250.0f, 973915 } })
    {
        SetGuiValue(mod, CKSFXDlyEcho1ModDelayVst::kSpeedIndex, speed);
        EXPECT_EQ(mod.ModuleRam().iLfoInc, increment) << speed;
    }

    // The coefficient runs the opposite way to the one in the plain delay models: here TONE 90
    // gives 1 and lower settings reduce it.
    SetGuiValue(analog, 2, 90.0f);
    EXPECT_EQ(analog.ModuleRam().fToneCoefTarget, 1.0f);
    SetGuiValue(analog, 2, 0.0f);
    EXPECT_EQ(analog.ModuleRam().fToneCoefTarget, 0.0703125074505806f);
}

TEST(EchoEngine, AnalogImpulseGivesOneEchoOnBothSides)
{
    CKSFXDlyEcho1AnalogDelayVst module(nullptr);
    SetGuiValue(module, 0, 100.0f);
    SetGuiValue(module, 1, 0.0f);
    SetGuiValue(module, 2, 90.0f);
    SetGuiValue(module, 3, 100.0f);
    processSilence(module, 3 * 44100); // the read distance glides to TIME first
    const std::size_t d = 4410;
    const Stereo out = process(module, impulse(4 * d), impulse(4 * d));
    EXPECT_EQ(out.left[0], 1.0f);
    // The guarded glide of the read distance settles a little short of TIME.
    const std::vector<std::size_t> hits = nonZero(out.left);
    // Stops the test before hits[1] is read if no echo came back.
    ASSERT_GT(hits.size(), 1u);
    // With d = 4410 the first echo may begin anywhere from 4350 to 4412.
    EXPECT_GE(hits[1], d - kGlideShortfall);
    EXPECT_LE(hits[1], d + 2);
    EXPECT_EQ(out.left, out.right);
    float peak = 0.0f;
    // Starts at 1 because the dry impulse at index 0 has height 1 and would hide the echo's peak.
    for (std::size_t i = 1; i < out.left.size(); ++i)
        peak = std::fmax(peak, std::fabs(out.left[i]));
    EXPECT_LE(peak, 0.5f); // the soft clipper's ceiling
    EXPECT_GT(peak, 0.1f);
}

TEST(EchoEngine, SoftClipperCeilsAtHalfAndPassesSmallEchoes)
{
    EXPECT_EQ(KSFXDly::SoftClipEcho(1.0f), 0.5f);
    EXPECT_EQ(KSFXDly::SoftClipEcho(-1.0f), -0.5f);
    // For a positive input the curve is x − x² / 2: 0.1 gives 0.095, and 1 gives the ceiling of
    // 0.5.
    EXPECT_FLOAT_EQ(KSFXDly::SoftClipEcho(0.1f), 0.1f - 0.5f * 0.01f);
}

TEST(EchoEngine, SpeedTextsSwitchPrecisionAtTheirLimits)
{
    CKSFXDlyEcho1ModDelayVst module(nullptr);
    // Values below 10 show three decimals, 10 up to 59 show two, and from 60 on one. The pairs 9
    // and 10, and 59 and 60, sit on either side of each switch.
    const struct
    {
        float value;
        const char* text;
    } cases[] = { { 9, "0.145Hz" }, { 10, "0.15Hz" }, { 59, "1.45Hz" }, { 60, "1.5Hz" }, { 0, "0.100Hz" } };
    char text[64];
    for (const auto& c : cases)
    {
        module.vendorSpecific(ModuleCommands::kOpGetParameterValueString, CKSFXDlyEcho1ModDelayVst::kSpeedIndex, text, c.value);
        EXPECT_STREQ(text, c.text);
    }
    module.getParameterDisplay(CKSFXDlyEcho1ModDelayVst::kSpeedIndex, text);
    EXPECT_STREQ(text, "0.21");
    module.vendorSpecific(ModuleCommands::kOpGetParameterString, 0, text, 0.0f);
    EXPECT_STREQ(text, "457ms");
}

// The read distance in samples, as the module holds it.
float readDistance(const CKSFXDlyEcho1Vst& module)
{
    return module.ModuleRam().fModDelay * CKSFXDlyEcho1Vst::kRead23;
}

TEST(EchoEngine, SweepShortensTheReadWhileTheSideChainIsLoud)
{
    for (float sens : { 0.0f, 100.0f })
    {
        CKSFXDlyEcho1SweepDelayVst module(nullptr);
        SetGuiValue(module, CKSFXDlyEcho1SweepDelayVst::kSensIndex, sens);
        const float tolerance = static_cast<float>(kGlideShortfall);
        // The default TIME of 457 ms is 20153 samples, and three seconds let the glide come within
        // the tolerance of it.
        processSilence(module, 3 * 44100);
        EXPECT_NEAR(readDistance(module), 20153.0f, tolerance);
        // The main input is silent and serves to set the length; the steady 1/32 on the side chain
        // does the work. At full sensitivity it shortens the read by 1113 samples, to 19040.
        process(module, Signal(3 * 44100), {}, Signal(3 * 44100, 1.0f / 32.0f));
        EXPECT_NEAR(readDistance(module), sens == 0.0f ? 20153.0f : 20153.0f - 1113.0f, tolerance) << sens;
        processSilence(module, 6 * 44100);
        EXPECT_NEAR(readDistance(module), 20153.0f, tolerance) << sens;
    }
}

TEST(EchoEngine, ModSwingsTheReadAroundTime)
{
    CKSFXDlyEcho1ModDelayVst module(nullptr);
    SetGuiValue(module, CKSFXDlyEcho1ModDelayVst::kSpeedIndex, 100.0f); // 10 Hz
    processSilence(module, 2 * 44100);
    float lowest = 1.0e9f;
    float highest = 0.0f;
    // 441 blocks of 10 samples are 4410 samples, one full cycle at 10 Hz, with the distance
    // sampled after each block.
    for (int block = 0; block < 441; ++block)
    {
        processSilence(module, 10);
        lowest = std::fmin(lowest, readDistance(module));
        highest = std::fmax(highest, readDistance(module));
    }
    // ±133.5 samples, less what the 1.7 Hz smoothing takes off a 10 Hz swing.
    EXPECT_GT(highest - lowest, 20.0f);
    EXPECT_LT(highest - lowest, 267.0f);
}

// At 3 ms the swing of ±133.5 samples would take the read distance below zero; it
// is read at zero then, never outside the memory, and the fraction stays in [0, 1).
TEST(EchoEngine, ModAtItsShortestTimeReadsNoFurtherThanNow)
{
    CKSFXDlyEcho1ModDelayVst module(nullptr);
    // 3 ms is 132 samples, so the lowest point of the swing would be 132 − 133.5 = −1.5 without
    // the limit at zero.
    SetGuiValue(module, 0, 3.0f);
    SetGuiValue(module, 1, 100.0f);
    SetGuiValue(module, CKSFXDlyEcho1ModDelayVst::kSpeedIndex, 0.0f);
    Signal noise(2 * 44100);
    std::uint32_t seed = 1;
    for (float& x : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly, so the noise spans −1 up to just
        // below 1.
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    float lowest = 1e9f;
    // At speed 0 a cycle of 0.1 Hz lasts 10 s. 120 blocks of 4410 samples run for 12 s, so the
    // swing passes its lowest point at least once.
    for (int block = 0; block < 120; ++block)
    {
        const Stereo out = process(module, Signal(noise.begin(), noise.begin() + 4410));
        lowest = std::fmin(lowest, readDistance(module));
        for (float y : out.left)
            ASSERT_TRUE(std::isfinite(y) && std::fabs(y) <= 1.0f);
        EXPECT_GE(module.ModuleRam().fFrac, 0.0f);
        EXPECT_LT(module.ModuleRam().fFrac, 1.0f);
    }
    EXPECT_LT(lowest, 30.0f); // the swing reaches close to the write position
}
} // namespace
