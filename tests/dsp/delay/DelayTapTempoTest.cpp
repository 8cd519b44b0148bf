/*
 * Checks tap tempo on eleven delay models through one table, and the beat LED on the stereo model.
 * Tap with 0 starts a measurement, 1 ends it and 2 cancels it; the samples processed in between
 * are the clock, so the tests pass time by processing silence. The ending tap returns the new TIME
 * in milliseconds, or −1 when no first tap is waiting. DspValue 0 reports a waiting tap and
 * DspValue 1 the LED.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/delay/KSFXDlyDelayModels.h"
#include "dsp/delay/KSFXDlyEcho1Models.h"
#include "dsp/delay/KSFXDlyHoldDelayModels.h"
#include "dsp/delay/KSFXDlyMultiHeadVst.h"
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/dsp/delay/DelayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tumbra::test::delay;

namespace
{
using Factory = std::function<std::unique_ptr<CKSFXVst>()>;

template <typename Model>
Factory factory()
{
    return [] { return std::make_unique<Model>(nullptr); };
}

// Every delay-slot model: its tap window and TIME limits, and where FACTOR and INPUT sit.
struct TapRow
{
    const char* name;
    Factory make;
    int timeoutSamples;
    int minMs;
    int maxMs;
    int factorIndex;
    int inputIndex;
};

void PrintTo(const TapRow& row, std::ostream* os)
{
    *os << row.name;
}

// Most windows equal the longest TIME, for example 176400 samples for 4000 ms. ReverseDelay waits
// 4 s but allows 8000 ms, so its maximum is reached through a FACTOR above 1.
const TapRow kTapRows[] = {
    { "StereoDelay", factory<CKSFXDlyDelayStereoVst>(), 176400, 1, 4000, 5, 6 },
    { "CrossDelay", factory<CKSFXDlyDelayCrossVst>(), 176400, 1, 4000, 5, 6 },
    { "TwoTapDelay", factory<CKSFXDlyDelay2TapVst>(), 176400, 1, 4000, 6, 7 },
    { "RhythmDelay", factory<CKSFXDlyDelayRhythmVst>(), 176400, 1, 4000, 6, 7 },
    { "AnalogDelay", factory<CKSFXDlyEcho1AnalogDelayVst>(), 88200, 1, 2000, 4, 5 },
    { "EchoPlus", factory<CKSFXDlyEcho1EchoPlusVst>(), 88200, 26, 2000, 5, 6 },
    { "ModDelay", factory<CKSFXDlyEcho1ModDelayVst>(), 88200, 3, 2000, 5, 6 },
    { "SweepDelay", factory<CKSFXDlyEcho1SweepDelayVst>(), 88200, 26, 2000, 5, 6 },
    { "HoldDelay", factory<CKSFXDlyHoldDelayHoldVst>(), 352800, 1, 8000, 5, 6 },
    { "ReverseDelay", factory<CKSFXDlyHoldDelayReverseVst>(), 176400, 26, 8000, 4, 5 },
    { "MultiHead", factory<CKSFXDlyMultiHeadVst>(), 88200, 1, 2000, 5, 6 },
};

class DelayTapTempo : public ::testing::TestWithParam<TapRow>
{
};

TEST_P(DelayTapTempo, SecondTapSetsTimeWithTheFactor)
{
    auto module = GetParam().make();
    const float before = GetGuiValue(*module, 0);
    EXPECT_EQ(Tap(*module, 1), -1); // no first tap
    EXPECT_EQ(GetGuiValue(*module, 0), before);

    EXPECT_EQ(Tap(*module, 0), 0);
    EXPECT_EQ(DspValue(*module, 0), 1.0f);
    processSilence(*module, 22050);
    EXPECT_EQ(DspValue(*module, 1), 1.0f); // the beat LED is lit while the tap waits
    SetGuiValue(*module, GetParam().factorIndex, 3.0f); // 1/2
    // 22050 samples are 500 ms, and the factor of 1/2 makes that 250. FACTOR is read at the second
    // tap, since it was changed after the first.
    EXPECT_EQ(Tap(*module, 1), 250);
    EXPECT_EQ(GetGuiValue(*module, 0), 250.0f);
    EXPECT_EQ(DspValue(*module, 0), 0.0f);
    // The second tap used up the measurement, so another needs a new first tap.
    EXPECT_EQ(Tap(*module, 1), -1);

    Tap(*module, 0);
    Tap(*module, 2); // cancel
    EXPECT_EQ(Tap(*module, 1), -1);
}

TEST_P(DelayTapTempo, TappedTimeIsClampedToTimesRange)
{
    const TapRow& row = GetParam();
    auto module = row.make();
    Tap(*module, 0);
    // No samples pass between the taps, so the measured time is 0 and the result is raised to the
    // model's minimum.
    EXPECT_EQ(Tap(*module, 1), row.minMs);
    EXPECT_EQ(GetGuiValue(*module, 0), static_cast<float>(row.minMs));

    SetGuiValue(*module, row.factorIndex, 11.0f); // × 4
    Tap(*module, 0);
    // One sample short of the window is nearly the longest interval that still counts. For
    // StereoDelay it is about 4000 ms, times 4 is 16000, cut to 4000.
    processSilence(*module, static_cast<std::size_t>(row.timeoutSamples - 1));
    EXPECT_EQ(Tap(*module, 1), row.maxMs);
    EXPECT_EQ(GetGuiValue(*module, 0), static_cast<float>(row.maxMs));
}

TEST_P(DelayTapTempo, AWaitingTapExpiresAfterItsWindow)
{
    const TapRow& row = GetParam();
    auto module = row.make();
    Tap(*module, 0);
    processSilence(*module, static_cast<std::size_t>(row.timeoutSamples));
    // The window is inclusive: after exactly timeoutSamples the tap is still waiting, and the next
    // sample ends it.
    EXPECT_EQ(DspValue(*module, 0), 1.0f);
    processSilence(*module, 1);
    EXPECT_EQ(DspValue(*module, 0), 0.0f);
    EXPECT_EQ(Tap(*module, 1), -1);
}

TEST_P(DelayTapTempo, InitializeBringsInputBackToFull)
{
    const TapRow& row = GetParam();
    auto module = row.make();
    SetGuiValue(*module, row.inputIndex, 20.0f);
    ModuleCommands::Initialize(*module);
    EXPECT_EQ(GetGuiValue(*module, row.inputIndex), 100.0f);
    EXPECT_TRUE(module->IsDspRamInitialized());
}

INSTANTIATE_TEST_SUITE_P(Models, DelayTapTempo, ::testing::ValuesIn(kTapRows),
                         [](const ::testing::TestParamInfo<TapRow>& row) { return std::string(row.param.name); });

TEST(DelayBeatLed, LightsForATenthOfASecondAtEveryPeriodStart)
{
    CKSFXDlyDelayStereoVst module(nullptr);
    SetGuiValue(module, 0, 500.0f); // 22,050 samples
    // Clear comes after the TIME change so that the samples counted below start at the beginning
    // of a period.
    ModuleCommands::Clear(module);
    processSilence(module, 100);
    EXPECT_EQ(DspValue(module, 1), 1.0f);
    processSilence(module, 4400);
    EXPECT_EQ(DspValue(module, 1), 0.0f);
    // Brings the total to 22060, ten samples into the second period, where the LED is lit again.
    // Another 4410 reach 4420 into it, just past the lit tenth of a second.
    processSilence(module, 22050 - 4500 + 10);
    EXPECT_EQ(DspValue(module, 1), 1.0f);
    processSilence(module, 4410);
    EXPECT_EQ(DspValue(module, 1), 0.0f);
}

template <typename Model>
ModuleConformanceRow row(const char* name)
{
    return { name, [](audioMasterCallback host) { return std::make_unique<Model>(host); } };
}

} // namespace

