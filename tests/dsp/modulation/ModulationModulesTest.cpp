// What every module of the family shares: names and descriptors, defaults, tap
// tempo and the beat LED, value texts.

#include "dsp/framework/ModuleCommands.h"
#include "dsp/modulation/KSFXModBiChorusVst.h"
#include "dsp/modulation/KSFXModChorusVst.h"
#include "dsp/modulation/KSFXModDuoPhaseVst.h"
#include "dsp/modulation/KSFXModMultiTapChorusVst.h"
#include "dsp/modulation/KSFXModPitchShifterVst.h"
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/dsp/modulation/ModulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace modtest;

namespace
{
// Yields a captureless maker rather than a live module, so a table row can be copied freely and
// each test gets a fresh instance with no state left by an earlier row. The host callback is
// handed on unchanged.
template <typename Module>
ModuleFactory factoryOf()
{
    return [](audioMasterCallback host) { return std::make_unique<Module>(host); };
}

} // namespace

namespace
{
// One module's expected identity. names lists every parameter in index order, so its length has to
// equal allParams; the test checks that before it indexes the list.
struct Identity
{
    const char* row;
    ModuleFactory factory;
    const char* name;
    VstInt32 uniqueId;
    // The user parameters come first and the remaining ones follow: BI CHORUS counts 7 up to
    // FACTOR and 11 with START, END, HpfFc and LfoLpfFc. A new user parameter therefore shifts the
    // index of those behind it.
    int userParams;
    int allParams;
    std::vector<const char*> names;
};

std::vector<Identity> identities()
{
    return {
        { "BiChorus", factoryOf<CKSFXModBiChorusVst>(), "BI CHORUS", 0x4D434243, 7, 11,
          { "SPEED1", "DEPTH", "RESONANCE", "SPEED2", "MODE", "MIX", "FACTOR", "START", "END", "HpfFc", "LfoLpfFc" } },
        { "ClassicFlanger", factoryOf<CKSFXModChorusClassicFlangerVst>(), "CLASSIC FLANGER", 0x4D434346, 8, 9,
          { "SPEED", "DEPTH", "RESONANCE", "MANUAL", "OFFSET", "MIX", "TRIGGER", "FACTOR", "LfoLpfFc" } },
        { "ClassicChorus", factoryOf<CKSFXModChorusClassicVst>(), "CLASSIC CHORUS", 0x4D434343, 5, 6,
          { "SPEED", "DEPTH", "MANUAL", "MODE", "FACTOR", "LfoLpfFc" } },
        { "ModDelay", factoryOf<CKSFXModChorusDelayVst>(), "MOD DELAY", 0x4D43444C, 7, 8,
          { "SPEED", "DEPTH", "FEEDBACK", "TIME", "MODE", "MIX", "FACTOR", "LfoLpfFc" } },
        { "StereoChorus", factoryOf<CKSFXModChorusStereoVst>(), "STEREO CHORUS", 0x4D435354, 5, 6,
          { "SPEED", "DEPTH", "MANUAL", "MIX", "FACTOR", "LfoLpfFc" } },
        { "DuoPhase", factoryOf<CKSFXModDuoPhaseVst>(), "DUO PHASE", vstFourCharId("MDPS"), 6, 7,
          { "SPEED1", "DEPTH", "RESONANCE", "SPEED2", "MODE", "FACTOR", "LfoLpfFc" } },
        { "MultiTapChorus", factoryOf<CKSFXModMultiTapChorusVst>(), "MULTI TAP CHORUS", vstFourCharId("MMTC"), 5, 6,
          { "SPEED", "DEPTH", "TIME", "MIX", "FACTOR", "LfoLpfFc" } },
        { "PitchShifter", factoryOf<CKSFXModPitchShifterVst>(), "PITCH SHIFTER", vstFourCharId("MPST"), 5, 6,
          { "PITCH", "FINE", "TRACKING", "DIRECT", "EFFECT", "PEDAL PITCH" } },
    };
}

// Builds each module without a host callback and compares what it reports with its row.
// SCOPED_TRACE adds the row's name to any failure, as the same lines run for every module.
TEST(ModulationModules, NamesCountsAndDefaultsAreAsTabled)
{
    for (const Identity& m : identities())
    {
        SCOPED_TRACE(m.row);
        auto effect = m.factory(nullptr);
        char text[64] = {};
        effect->getEffectName(text);
        EXPECT_STREQ(text, m.name);
        effect->getProductString(text);
        EXPECT_STREQ(text, m.name);
        EXPECT_EQ(effect->getAeffect()->uniqueID, m.uniqueId);
        EXPECT_EQ(effect->getAeffect()->numInputs, 2);
        EXPECT_EQ(effect->getAeffect()->numOutputs, 2);
        EXPECT_EQ(effect->getVendorVersion(), 0x01000000);

        // Starts at -1, which no row expects, so a command that leaves the pointer unwritten
        // fails. Index 0 asks for the user count, index 1 for the full count.
        int count = -1;
        effect->vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
        EXPECT_EQ(count, m.userParams);
        effect->vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
        // Fatal checks, because the loop below runs to count and indexes names with it; a mismatch
        // would read past the vector. A failure here also ends the test for the rows that follow.
        ASSERT_EQ(count, m.allParams);
        ASSERT_EQ(m.names.size(), static_cast<std::size_t>(m.allParams));

        for (int i = 0; i < count; ++i)
        {
            effect->getParameterName(i, text);
            EXPECT_STREQ(text, m.names[static_cast<std::size_t>(i)]);
            float defaultValue = 0.0f;
            // The default comes back through the pointer and has to equal the current value
            // exactly: a new module starts on its described defaults.
            effect->vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &defaultValue, 7.0f);
            EXPECT_EQ(GetGuiValue(*effect, i), defaultValue) << m.names[static_cast<std::size_t>(i)];
            // A one-position row (the flanger's TRIGGER) reads a defined position too.
            const float position = effect->getParameter(i);
            // Written as two comparisons so that a NaN, which a division by an empty range would
            // give, fails as well.
            EXPECT_TRUE(position >= 0.0f && position <= 1.0f) << m.names[static_cast<std::size_t>(i)] << " " << position;
        }
        // count is the first index past the end. text still holds the last parameter's name here,
        // so the empty string proves that the call writes the buffer.
        effect->getParameterName(count, text);
        EXPECT_STREQ(text, "");
        // For an unknown index the value handed in has to come back untouched.
        EXPECT_EQ(GetGuiValue(*effect, count, -12345.0f), -12345.0f);
    }
}

// A module whose speed can be tapped. The pitch shifter has no SPEED and no FACTOR, so it has no
// row.
struct TapRow
{
    const char* row;
    ModuleFactory factory;
    int factorIndex; // parameter number of FACTOR
};

// The plain numbers are the positions of FACTOR in the name lists of identities(), for example 7
// for CLASSIC FLANGER, and have to move with them.
std::vector<TapRow> tapRows()
{
    return {
        { "BiChorus", factoryOf<CKSFXModBiChorusVst>(), CKSFXModBiChorusVst::kFactor },
        { "ClassicFlanger", factoryOf<CKSFXModChorusClassicFlangerVst>(), 7 },
        { "ClassicChorus", factoryOf<CKSFXModChorusClassicVst>(), 4 },
        { "ModDelay", factoryOf<CKSFXModChorusDelayVst>(), 6 },
        { "StereoChorus", factoryOf<CKSFXModChorusStereoVst>(), 4 },
        { "DuoPhase", factoryOf<CKSFXModDuoPhaseVst>(), CKSFXModDuoPhaseVst::kFactor },
        { "MultiTapChorus", factoryOf<CKSFXModMultiTapChorusVst>(), CKSFXModMultiTapChorusVst::kFactor },
    };
}

// Tap 0 starts a measurement, Tap 1 ends it and returns the speed index or -1, and Tap 2 cancels.
// Time passes only through processed samples. The steps share one instance, so each relies on the
// speed, FACTOR and tap state left by the one before.
TEST(ModulationModules, TapTempoSetsTheSpeedIndexThroughTheFactor)
{
    for (const TapRow& m : tapRows())
    {
        SCOPED_TRACE(m.row);
        auto effect = m.factory(nullptr);
        // Fixes the rate that turns the sample counts below into seconds: 44100 samples are 1 s.
        effect->setSampleRate(44100.0f);

        EXPECT_EQ(Tap(*effect, 1), -1) << "a second tap without a first";
        EXPECT_EQ(Tap(*effect, 0), 0);
        // DSP value 0 tells whether a first tap is waiting; value 1 is the LED.
        EXPECT_EQ(DspValue(*effect, 0), 1.0f);
        process(*effect, Stereo(44100));
        EXPECT_EQ(DspValue(*effect, 1), 1.0f) << "the LED is lit while a tap waits";
        EXPECT_EQ(Tap(*effect, 1), 50) << "1 Hz";
        // The index is not just returned but also stored in parameter 0, the speed. The second tap
        // uses up the first, so the waiting flag drops.
        EXPECT_EQ(GetGuiValue(*effect, 0), 50.0f);
        EXPECT_EQ(DspValue(*effect, 0), 0.0f);

        // A FACTOR of 1/6 divides the measured period by six: the same 1 s gap that gave 1 Hz now
        // gives 6 Hz.
        SetGuiValue(*effect, m.factorIndex, 0.0f); // 1/6
        Tap(*effect, 0);
        process(*effect, Stereo(44100));
        EXPECT_EQ(Tap(*effect, 1), 90) << "6 Hz";

        // FACTOR 6 is "1". 44100 / 100 = 441 Hz lies far above the speed range, so the index stops
        // at its top, 100.
        SetGuiValue(*effect, m.factorIndex, 6.0f);
        Tap(*effect, 0);
        process(*effect, Stereo(100));
        EXPECT_EQ(Tap(*effect, 1), 100) << "441 Hz";

        Tap(*effect, 0);
        Tap(*effect, 2);
        EXPECT_EQ(Tap(*effect, 1), -1) << "after a cancel";

        // A first tap waits 441,000 samples; one more and it has expired.
        Tap(*effect, 0);
        process(*effect, Stereo(441001));
        EXPECT_EQ(DspValue(*effect, 0), 0.0f);
        EXPECT_EQ(Tap(*effect, 1), -1) << "after the time-out";
        // Neither the cancelled nor the expired tap touched the speed; it still holds the 100 of
        // the 441 Hz measurement.
        EXPECT_EQ(GetGuiValue(*effect, 0), 100.0f);
    }
}

// SPEED1 33 is 0.46 Hz: a beat period of trunc(44100 / 0.46) = 95,869 samples, the LED lit for
// its first 0.1 s. Once running, a period starts on the sample after the count reaches the period
// and that sample is lit as well.
TEST(ModulationModules, BeatLedLightsTheFirstTenthOfEveryPeriod)
{
    // Runs on the defaults, where SPEED1 is 33. The blocks are one sample long because the LED is
    // read between blocks; a longer block would hide the exact sample of a change.
    CKSFXModBiChorusVst effect(nullptr);
    float left = 0.0f;
    float right = 0.0f;
    float* in[2] = { &left, &right };
    std::vector<int> rises;
    std::vector<int> litRuns;
    float previous = 0.0f;
    for (int i = 0; i < 200000; ++i)
    {
        effect.processReplacing(in, in, 1);
        const float led = DspValue(effect, 1);
        // previous starts at 0, so an LED lit on the very first sample counts as a rise. Each rise
        // opens a new entry in litRuns, which keeps the two vectors parallel and back() valid
        // below.
        if (led == 1.0f && previous == 0.0f)
        {
            rises.push_back(i);
            litRuns.push_back(0);
        }
        if (led == 1.0f)
            ++litRuns.back();
        previous = led;
    }
    // Counted from the first rise, periods start at 0, 95,869 and 191,739; a fourth would start
    // near 287,609, beyond the 200,000 samples. Fatal, since the lines below index the vectors.
    ASSERT_EQ(rises.size(), 3u);
    EXPECT_EQ(rises[1] - rises[0], 95869);
    EXPECT_EQ(rises[2] - rises[1], 95870);
    EXPECT_EQ(litRuns[0], 4410);
    EXPECT_EQ(litRuns[1], 4411);
}

// value is in the parameter's own units, not a 0 to 1 position, and need not be in range.
struct TextCase
{
    const char* row;
    ModuleFactory factory;
    int index;
    float value;
    const char* text;
};

// Formats belong to the module as much as to the parameter: LfoLpfFc 93 reads "0.93" in the
// BiChorus and "0.93Hz" in the flanger.
TEST(ModulationModules, ValueTextsFollowEachParameterFormat)
{
    // Worked rows: DEPTH counts tenths (43 is 4.3), PITCH is centred on 24 (31 - 24 = +7), FINE on
    // 50 (100 - 50 = +50cent), and TRACKING counts steps of 2 ms (40 is 80ms). A MODE or FACTOR
    // outside its list gives an empty text and is not clamped to the nearest entry.
    const TextCase kCases[] = {
        { "BiChorus SPEED1 33", factoryOf<CKSFXModBiChorusVst>(), 0, 33.0f, "0.46Hz" },
        { "BiChorus SPEED2 9", factoryOf<CKSFXModBiChorusVst>(), 3, 9.0f, "0.145Hz" },
        { "BiChorus SPEED1 60", factoryOf<CKSFXModBiChorusVst>(), 0, 60.0f, "1.5Hz" },
        { "BiChorus DEPTH", factoryOf<CKSFXModBiChorusVst>(), 1, 43.0f, "4.3" },
        { "BiChorus MODE", factoryOf<CKSFXModBiChorusVst>(), 4, 3.0f, "PARA3" },
        { "BiChorus MODE outside", factoryOf<CKSFXModBiChorusVst>(), 4, 7.0f, "" },
        { "BiChorus FACTOR", factoryOf<CKSFXModBiChorusVst>(), 6, 0.0f, "1/6" },
        { "BiChorus FACTOR outside", factoryOf<CKSFXModBiChorusVst>(), 6, 12.0f, "" },
        { "BiChorus HpfFc", factoryOf<CKSFXModBiChorusVst>(), 9, 80.0f, "80" },
        { "BiChorus LfoLpfFc", factoryOf<CKSFXModBiChorusVst>(), 10, 93.0f, "0.93" },
        { "BiChorus beyond", factoryOf<CKSFXModBiChorusVst>(), 11, 1.0f, "" },
        { "Flanger MANUAL", factoryOf<CKSFXModChorusClassicFlangerVst>(), 3, 90.0f, "10.0" },
        { "Flanger TRIGGER", factoryOf<CKSFXModChorusClassicFlangerVst>(), 6, 1.0f, "" },
        { "Flanger LfoLpfFc", factoryOf<CKSFXModChorusClassicFlangerVst>(), 8, 93.0f, "0.93Hz" },
        { "Classic MODE", factoryOf<CKSFXModChorusClassicVst>(), 3, 0.0f, "1" },
        { "Classic LfoLpfFc", factoryOf<CKSFXModChorusClassicVst>(), 5, 466.0f, "4.66" },
        { "ModDelay TIME", factoryOf<CKSFXModChorusDelayVst>(), 3, 0.0f, "1.0" },
        { "ModDelay MODE", factoryOf<CKSFXModChorusDelayVst>(), 4, 2.0f, "3" },
        { "DuoPhase SPEED1", factoryOf<CKSFXModDuoPhaseVst>(), 0, 40.0f, "0.60Hz" },
        { "DuoPhase MODE", factoryOf<CKSFXModDuoPhaseVst>(), 4, 1.0f, "SERIAL2" },
        { "DuoPhase LfoLpfFc", factoryOf<CKSFXModDuoPhaseVst>(), 6, 320.0f, "3.20Hz" },
        { "MultiTap TIME", factoryOf<CKSFXModMultiTapChorusVst>(), 2, 25.0f, "2.5" },
        { "MultiTap SPEED", factoryOf<CKSFXModMultiTapChorusVst>(), 0, 100.0f, "10.0Hz" },
        { "Pitch +7", factoryOf<CKSFXModPitchShifterVst>(), 0, 31.0f, "+7" },
        { "Pitch 0", factoryOf<CKSFXModPitchShifterVst>(), 0, 24.0f, "0" },
        { "Pitch -12", factoryOf<CKSFXModPitchShifterVst>(), 0, 12.0f, "-12" },
        { "Pitch FINE", factoryOf<CKSFXModPitchShifterVst>(), 1, 100.0f, "+50cent" },
        { "Pitch TRACKING", factoryOf<CKSFXModPitchShifterVst>(), 2, 40.0f, "80ms" },
        { "Pitch EFFECT", factoryOf<CKSFXModPitchShifterVst>(), 4, 80.0f, "8.0" },
        { "Pitch PEDAL PITCH", factoryOf<CKSFXModPitchShifterVst>(), 5, 63.0f, "63" },
    };
    for (const TextCase& c : kCases)
    {
        auto effect = c.factory(nullptr);
        EXPECT_EQ(ValueString(*effect, c.index, c.value), c.text) << c.row;
    }

    // The current value, with its label and without.
    CKSFXModDuoPhaseVst duo(nullptr);
    EXPECT_EQ(ParameterString(duo, CKSFXModDuoPhaseVst::kSpeed1), "0.60Hz");
    EXPECT_EQ(ParameterString(duo, CKSFXModDuoPhaseVst::kLfoLpfFc), "3.20Hz");
    char text[64] = {};
    duo.getParameterDisplay(CKSFXModDuoPhaseVst::kDepth, text);
    EXPECT_STREQ(text, "7.6");
    CKSFXModBiChorusVst bi(nullptr);
    // The neighbour of index 9, which needs three decimals (0.145Hz); a value that two decimals
    // hold exactly must not gain a trailing zero.
    SetGuiValue(bi, CKSFXModBiChorusVst::kSpeed1, 10.0f); // exactly 0.15 Hz
    EXPECT_EQ(ParameterString(bi, CKSFXModBiChorusVst::kSpeed1), "0.15Hz");
}
} // namespace
