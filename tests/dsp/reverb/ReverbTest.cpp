/*
 * Checks eleven reverb models against one table of identities, coefficients, line lengths and
 * defaults, then tests the engine they share through its audio and its SReverbRam. Setting a
 * parameter writes a target or a length at once, whereas the smoothed levels move only as frames
 * are processed, so the tests of the parameter laws run no audio. Clear is expected to silence the
 * tail, and Initialize to restart the smoothed levels from 0 as well. A reference to the RAM taken
 * early shows later changes.
 */
#include "dsp/framework/ModuleCommands.h"
#include "dsp/reverb/RvbReverbModels.h"
#include "tests/dsp/reverb/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace reverbtest;

namespace
{
using Factory = std::function<std::unique_ptr<CKSFXRvbReverbVst>()>;

// Wraps a model type in a function that builds a new instance without a host at each call, so no
// test sees parameters or delay lines left by another.
template <typename Model>
Factory make()
{
    return [] { return std::make_unique<Model>(nullptr); };
}

struct ModelRow
{
    const char* name;
    // Exactly four ASCII characters, packed by fourCc.
    const char* id;
    Factory factory;
    // Compared for exact equality with the RAM, so the literals need enough digits to give the
    // same float.
    float f, c1, c2, c3, c4;
    std::array<int, 8> lengths;
    std::array<int, 5> defaults; // TIME, LO DAMP, HI DAMP, PRE DELAY, MIX
    // The decay target at TIME 0 and at TIME 90, the ends of its range.
    float gmin, gmax;
    float lowCutAtLoDamp0; // the pole of the model's low corner
};

// Poles of one-pole filters at 44,100 Hz, exp(−2π f / 44100). For 160 Hz the exponent is
// −0.022796, which gives 0.977462.
constexpr float kPole1Hz = 0.99985754f;
constexpr float kPole160Hz = 0.97746176f;
constexpr float kPole1000Hz = 0.86720848f;

// Some rows share their structure: CHAMBER 1 and 2 have equal lengths and equal c1 to c4, and
// differ in f and the defaults. Equal numbers in two rows are therefore no copying slip.
const ModelRow kModels[] = {
    { "SLAP", "RSLP", make<CKSFXRvbReverbSlapVst>(), 0.639999926f, 0.333313018f, 0.363616973f, 0.401489317f, 0.242431670f,
      { 248, 496, 1086, 341, 900, 504, 86, 72 }, { 53, 37, 54, 0, 46 }, 0.0f, 0.625f, kPole1Hz },
    { "SPRING 1", "RSP1", make<CKSFXRvbReverbSpring1Vst>(), 0.592899859f, 0.272705078f, 0.325744629f, 0.280303955f, 0.303009033f,
      { 621, 496, 541, 622, 680, 806, 2079, 2110 }, { 60, 16, 26, 0, 42 }, 0.5f, 0.875f, kPole160Hz },
    { "SPRING 2", "RSP2", make<CKSFXRvbReverbSpring2Vst>(), 0.592899859f, 0.310607940f, 0.280303985f, 0.348480254f, 0.409088194f,
      { 589, 745, 1032, 2730, 1464, 3103, 3692, 3878 }, { 50, 16, 26, 0, 42 }, 0.25f, 0.75f, kPole160Hz },
    { "PLATE 1", "RPL1", make<CKSFXRvbReverbPlate1Vst>(), 0.722499907f, 0.5f, 0.5f, 0.5f, 0.5f,
      { 621, 496, 541, 622, 680, 806, 1738, 1862 }, { 33, 17, 25, 30, 42 }, 0.125f, 0.75f, kPole160Hz },
    { "PLATE 2", "RPL2", make<CKSFXRvbReverbPlate2Vst>(), 0.592899859f, 0.628753722f, 0.628753722f, 0.5f, 0.5f,
      { 589, 745, 1032, 2730, 1464, 3103, 3692, 3878 }, { 42, 0, 30, 46, 43 }, 0.125f, 0.75f, kPole160Hz },
    { "CHAMBER 1", "RCH1", make<CKSFXRvbReverbChamber1Vst>(), 0.592899859f, 0.545440733f, 0.507568419f, 0.515136778f, 0.492401183f,
      { 341, 620, 1303, 1799, 1086, 1551, 3754, 4095 }, { 44, 18, 13, 42, 39 }, 0.125f, 0.625f, kPole1Hz },
    { "CHAMBER 2", "RCH2", make<CKSFXRvbReverbChamber2Vst>(), 0.722499907f, 0.545440733f, 0.507568419f, 0.515136778f, 0.492401183f,
      { 341, 620, 1303, 1799, 1086, 1551, 3754, 4095 }, { 51, 0, 32, 42, 39 }, 0.125f, 0.625f, kPole1Hz },
    { "ROOM 1", "RRM1", make<CKSFXRvbReverbRoom1Vst>(), 0.722499907f, 0.0833435133f, 0.113647476f, 0.409088194f, 0.439392149f,
      { 379, 277, 672, 1489, 908, 2079, 2885, 2544 }, { 35, 46, 25, 0, 59 }, 0.125f, 0.5f, kPole1Hz },
    { "ROOM 2", "RRM2", make<CKSFXRvbReverbRoom2Vst>(), 0.592899859f, 0.424224913f, 0.386352599f, 0.5f, 0.5f,
      { 589, 745, 1032, 2606, 1464, 2761, 3164, 3878 }, { 64, 0, 12, 32, 58 }, 0.125f, 0.5f, kPole1Hz },
    { "HALL 1", "RHL1", make<CKSFXRvbReverbHall1Vst>(), 0.592899859f, 0.189392120f, 0.174224868f, 0.416656554f, 0.393920958f,
      { 1675, 1985, 993, 1799, 1954, 776, 3816, 4002 }, { 59, 0, 17, 0, 44 }, 0.25f, 0.75f, kPole1Hz },
    { "HALL 2", "RHL2", make<CKSFXRvbReverbHall2Vst>(), 0.592899859f, 0.348480254f, 0.234832793f, 0.560577452f, 0.583313048f,
      { 1923, 1241, 807, 1923, 869, 2141, 3785, 4033 }, { 63, 18, 21, 23, 43 }, 0.25f, 0.75f, kPole1Hz },
};

VstInt32 fourCc(const char* id)
{
    // The first character lands in the top byte: "RSLP" becomes 0x52534C50. ASCII stays below
    // 0x80, so the shift does not reach the sign bit.
    return (id[0] << 24) | (id[1] << 16) | (id[2] << 8) | id[3];
}

std::array<int, 8> lineLengths(const SReverbRam& ram)
{
    // Two diffusers, four tank all-passes, then two tank delays; ModelRow::lengths must keep this
    // order.
    return { ram.aiDiffuserLength[0], ram.aiDiffuserLength[1], ram.aiTankAllPassLength[0], ram.aiTankAllPassLength[1],
             ram.aiTankAllPassLength[2], ram.aiTankAllPassLength[3], ram.aiTankDelayLength[0], ram.aiTankDelayLength[1] };
}
} // namespace

TEST(ReverbModels, NamesIdsDefaultsImagesAndLineLengths)
{
    for (const ModelRow& row : kModels)
    {
        SCOPED_TRACE(row.name);
        auto model = row.factory();
        EXPECT_EQ(effectName(*model), row.name);
        char product[64] = {};
        EXPECT_TRUE(model->getProductString(product));
        EXPECT_STREQ(product, row.name);
        EXPECT_EQ(model->getAeffect()->uniqueID, fourCc(row.id));
        // The same for each model, unlike uniqueID, which tells them apart.
        EXPECT_EQ(model->GetUniqueId(), 0x6568706C);
        EXPECT_EQ(model->getVendorVersion(), 0x01000000);
        EXPECT_EQ(model->getAeffect()->numInputs, 2);
        EXPECT_EQ(model->getAeffect()->numOutputs, 2);
        EXPECT_EQ(NumParameters(*model, 0), 5);
        // The sixth parameter is INPUT, which the first count and the defaults row leave out, so
        // its start value is checked separately.
        EXPECT_EQ(NumParameters(*model, 1), 6);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GetGuiValue(*model, i), static_cast<float>(row.defaults[static_cast<std::size_t>(i)])) << "parameter " << i;
        EXPECT_EQ(GetGuiValue(*model, CKSFXRvbReverbVst::kInput), 100.0f);

        const SReverbRam& ram = model->ReverbRam();
        EXPECT_EQ(ram.fInputFrequency, row.f);
        EXPECT_EQ(ram.afAllPassCoef[0], row.c1);
        EXPECT_EQ(ram.afAllPassCoef[1], row.c2);
        EXPECT_EQ(ram.afAllPassCoef[2], row.c3);
        EXPECT_EQ(ram.afAllPassCoef[3], row.c4);
        EXPECT_EQ(ram.fInputGain, 0.70794576f);
        EXPECT_EQ(ram.fInputDamping, 1.0f);
        // Each mask is a power of two minus one, so an index can wrap with a bitwise and. The
        // lines leave room to spare: the longest tank delay in the table is 4095 frames, the
        // longest tank all-pass 3103.
        EXPECT_EQ(ram.aiTankDelayMask[0], 32767);
        EXPECT_EQ(ram.aiAllPassMask[3], 8191);
        EXPECT_EQ(ram.aiRegionDistance[2], 131072);
        EXPECT_EQ(lineLengths(ram), row.lengths);

        // The TIME law's ends and the low corner.
        SetGuiValue(*model, CKSFXRvbReverbVst::kTime, 0.0f);
        EXPECT_FLOAT_EQ(ram.fDecayTarget, row.gmin);
        SetGuiValue(*model, CKSFXRvbReverbVst::kTime, 90.0f);
        EXPECT_FLOAT_EQ(ram.fDecayTarget, row.gmax);
        SetGuiValue(*model, CKSFXRvbReverbVst::kLoDamp, 0.0f);
        EXPECT_FLOAT_EQ(ram.fLowCutTarget, row.lowCutAtLoDamp0);
        // At the top of LO DAMP the models agree on 1000 Hz, whatever their corner at 0.
        SetGuiValue(*model, CKSFXRvbReverbVst::kLoDamp, 100.0f);
        EXPECT_FLOAT_EQ(ram.fLowCutTarget, kPole1000Hz);
    }
}

TEST(ReverbEngine, ParameterLawsWriteTheirTargets)
{
    CKSFXRvbReverbHall1Vst hall(nullptr);
    const SReverbRam& ram = hall.ReverbRam();
    // The law rises steeply at first. With t = 59 / 90 the gain is gmin + (gmax − gmin)(1 − (1 −
    // t)²) = 0.25 + 0.5 × 0.88136 = 0.69068; a straight line would give 0.578.
    EXPECT_NEAR(ram.fDecayTarget, 0.69068f, 1e-5f); // the default TIME 59

    struct Case
    {
        int index;
        float value;
        const float* field;
        float expected;
    };
    // For HI DAMP, 1.0 is a fully open filter and 0.06876 is 1 − exp(−2π × 500 / 44100), a corner
    // at 500 Hz. MIX and INPUT are squared: 50 gives 0.25 and 30 gives 0.09.
    const Case cases[] = {
        { CKSFXRvbReverbVst::kHiDamp, 0.0f, &ram.fHighCutTarget, 1.0f },
        { CKSFXRvbReverbVst::kHiDamp, 100.0f, &ram.fHighCutTarget, 0.06875968f },
        { CKSFXRvbReverbVst::kMix, 50.0f, &ram.fMixTarget, 0.25f },
        { CKSFXRvbReverbVst::kMix, 100.0f, &ram.fMixTarget, 1.0f },
        { CKSFXRvbReverbVst::kInput, 30.0f, &ram.fInputTarget, 0.09f },
    };
    for (const Case& c : cases)
    {
        SetGuiValue(hall, c.index, c.value);
        EXPECT_FLOAT_EQ(*c.field, c.expected) << "parameter " << c.index << " at " << c.value;
    }

    // There are 44.1 frames to a millisecond and the fraction is dropped: 23 ms is 1014.3, so
    // 1014.
    const std::pair<float, int> preDelays[] = { { 0.0f, 0 }, { 23.0f, 1014 }, { 100.0f, 4410 } };
    for (const auto& [ms, frames] : preDelays)
    {
        SetGuiValue(hall, CKSFXRvbReverbVst::kPreDelay, ms);
        EXPECT_EQ(ram.iPreDelayLength, frames) << ms << " ms";
    }
}

TEST(ReverbEngine, ValuesFromOutsideAreClampedToTheirRows)
{
    CKSFXRvbReverbRoom1Vst room(nullptr);
    SetGuiValue(room, CKSFXRvbReverbVst::kPreDelay, 1.0e9f);
    EXPECT_EQ(GetGuiValue(room, CKSFXRvbReverbVst::kPreDelay), 100.0f);
    EXPECT_EQ(room.ReverbRam().iPreDelayLength, 4410);
    // NaN fails every ordered comparison, so a plain clamp may let it through to the conversion to
    // int, which is undefined for NaN. The expected length is 0.
    SetGuiValue(room, CKSFXRvbReverbVst::kPreDelay, std::nanf(""));
    EXPECT_EQ(room.ReverbRam().iPreDelayLength, 0);
    SetGuiValue(room, CKSFXRvbReverbVst::kTime, -7.0f);
    EXPECT_EQ(GetGuiValue(room, CKSFXRvbReverbVst::kTime), 0.0f);
    // setParameter takes a fraction of the range, so 2 is held at 1, which is 90 in GUI units.
    room.setParameter(CKSFXRvbReverbVst::kTime, 2.0f);
    EXPECT_EQ(GetGuiValue(room, CKSFXRvbReverbVst::kTime), 90.0f);
    EXPECT_FLOAT_EQ(room.getParameter(CKSFXRvbReverbVst::kTime), 1.0f);
    // Indexes outside the table change and report nothing.
    SetGuiValue(room, 6, 50.0f);
    // The third argument comes back when the module reports no value, so an unlikely number makes
    // that visible.
    EXPECT_EQ(GetGuiValue(room, 6, -12345.0f), -12345.0f);
    EXPECT_EQ(room.getParameter(6), 0.0f);
}

TEST(ReverbEngine, TextsNamesAndLabels)
{
    CKSFXRvbReverbHall1Vst hall(nullptr);
    // TIME is shown as 1 + value / 10, so 59 reads 6.9.
    EXPECT_EQ(ParameterString(hall, CKSFXRvbReverbVst::kTime), "6.9");
    EXPECT_EQ(ParameterString(hall, CKSFXRvbReverbVst::kPreDelay), "0ms");
    struct Case
    {
        int index;
        float value;
        const char* expected;
    };
    // The fraction is cut before the division by ten: 17.9 counts as 17 and reads 1.7, not 1.8.
    // Indexes on either side of the table give an empty text.
    const Case cases[] = {
        { CKSFXRvbReverbVst::kTime, 0.0f, "1.0" },   { CKSFXRvbReverbVst::kTime, 90.0f, "10.0" },
        { CKSFXRvbReverbVst::kMix, 100.0f, "10.0" }, { CKSFXRvbReverbVst::kHiDamp, 17.9f, "1.7" },
        { CKSFXRvbReverbVst::kPreDelay, 42.0f, "42ms" }, { 6, 10.0f, "" }, { -1, 10.0f, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueString(hall, c.index, c.value), c.expected) << "parameter " << c.index << " at " << c.value;

    char display[32] = {};
    SetGuiValue(hall, CKSFXRvbReverbVst::kPreDelay, 42.0f);
    // The display leaves out the unit, which a host fetches through getParameterLabel;
    // ParameterString returns both together.
    hall.getParameterDisplay(CKSFXRvbReverbVst::kPreDelay, display);
    EXPECT_STREQ(display, "42");

    const char* names[] = { "TIME", "LO DAMP", "HI DAMP", "PRE DELAY", "MIX", "INPUT" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(name(hall, i), names[i]);
    EXPECT_EQ(name(hall, 6), "");

    // A label is at most 8 characters, even into a wider buffer.
    char label[32];
    // A write past the limit would replace an x. label[8] is the first byte that must survive, so
    // the terminator has to fit in the first eight bytes too.
    std::fill(std::begin(label), std::end(label), 'x');
    hall.getParameterLabel(CKSFXRvbReverbVst::kPreDelay, label);
    EXPECT_STREQ(label, "ms");
    EXPECT_EQ(label[8], 'x');
    EXPECT_EQ(label[31], 'x');
}

// A value computed in frame n enters its line at the start of frame n + 1 and comes back
// as a tap in frame n + D + 2: input filter, diffuser 1 and 2, the damping stage and
// all-pass A put the first wet frame 5 frames after the impulse, plus the pre-delay.
TEST(ReverbEngine, ImpulseReachesTheOutputsAtTheStaggeredOffsetPlusThePreDelay)
{
    const std::pair<float, long> cases[] = { { 0.0f, 5 }, { 23.0f, 1014 + 5 }, { 100.0f, 4410 + 5 } };
    for (const ModelRow& row : kModels)
        for (const auto& [ms, first] : cases)
        {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(ms) + " ms");
            auto model = row.factory();
            SetGuiValue(*model, CKSFXRvbReverbVst::kPreDelay, ms);
            // A second of silence brings the gliding levels to their targets. Clear then empties
            // the lines, so the first wet frame can only come from the impulse.
            settle(*model);
            ModuleCommands::Clear(*model);
            Stereo impulse(6000);
            // Only the left input gets the impulse, yet both outputs must answer in the same
            // frame.
            impulse.inL[0] = 0.5f;
            impulse.run(*model);
            EXPECT_EQ(impulse.outL[0], 0.5f);
            // Frame 0 carries the dry impulse, so the search starts at frame 1.
            EXPECT_EQ(firstNonZero(impulse, 1), first);
            EXPECT_NE(impulse.outL[static_cast<std::size_t>(first)], 0.0f);
            EXPECT_NE(impulse.outR[static_cast<std::size_t>(first)], 0.0f);
        }
}

// The guard keeps a gliding mix from ever reaching exactly 0 (it settles near 1.2e-7), so
// the dry signal passes exactly while the smoothed mix is 0: in a new instance, or after
// InitializeDspRam, with MIX at 0.
TEST(ReverbEngine, MixZeroPassesTheLimitedDryInput)
{
    for (bool reinitialised : { false, true })
    {
        SCOPED_TRACE(reinitialised ? "after InitializeDspRam" : "new instance");
        CKSFXRvbReverbPlate2Vst plate(nullptr);
        if (reinitialised)
        {
            // Running at the default MIX moves the smoothed mix away from 0, which gives
            // Initialize something to reset. MIX must be 0 before that call, because Initialize
            // keeps it as the target.
            Stereo build(8192);
            build.inL = noise(8192, 1);
            build.run(plate);
            SetGuiValue(plate, CKSFXRvbReverbVst::kMix, 0.0f);
            ModuleCommands::Initialize(plate);
        }
        else
            SetGuiValue(plate, CKSFXRvbReverbVst::kMix, 0.0f);

        Stereo loud(8192);
        loud.inL = noise(8192, 5, 1.5f);
        loud.inR = noise(8192, 6, 0.001f);
        loud.inL[10] = 1.0e-10f; // below 2^−31: flushed, also in the input buffer
        loud.run(plate);
        // The exact comparisons below hold only while no wet signal is mixed in.
        ASSERT_EQ(plate.ReverbRam().fMixSmooth, 0.0f);
        for (std::size_t i = 0; i < loud.inL.size(); ++i)
        {
            ASSERT_EQ(loud.outL[i], KSFX::Limit(loud.inL[i])) << i;
            ASSERT_EQ(loud.outR[i], loud.inR[i]) << i;
        }
        // processReplacing writes the flushed value back into the caller's input, so the
        // comparisons above read the input as it stands after the call.
        EXPECT_EQ(loud.inL[10], 0.0f);
        EXPECT_EQ(loud.outL[10], 0.0f);
    }
}

TEST(ReverbEngine, ClearDspRamStopsTheTailAtOnce)
{
    CKSFXRvbReverbHall2Vst hall(nullptr);
    SetGuiValue(hall, CKSFXRvbReverbVst::kTime, 90.0f);
    SetGuiValue(hall, CKSFXRvbReverbVst::kMix, 100.0f);
    Stereo build(44100);
    build.inL = noise(44100, 7);
    build.inR = noise(44100, 8);
    build.run(hall);
    Stereo tail(4096);
    tail.run(hall);
    ASSERT_NE(firstNonZero(tail, 4000), -1) << "a tail rings on";

    ModuleCommands::Clear(hall);
    Stereo silence(44100);
    silence.run(hall);
    EXPECT_EQ(firstNonZero(silence), -1);
    // The memory itself must hold exact zeros after a second of silence, so neither an old tail
    // nor a tiny offset may circulate unheard.
    for (float word : std::vector<float>(hall.DelayMemory(), hall.DelayMemory() + CKSFXRvbReverbVst::kDelayMemoryWords))
        ASSERT_EQ(word, 0.0f);

    // New input is heard dry until it has passed the network (23 ms pre-delay + 5 frames).
    ModuleCommands::Clear(hall);
    // Different constants on the two sides make a swap or a leak between channels show. Even at
    // MIX 100 the dry signal keeps its full level until the wet one arrives.
    Stereo dry(2048, 0.25f, -0.125f);
    dry.run(hall);
    for (std::size_t i = 0; i < 1014 + 5; ++i)
    {
        ASSERT_EQ(dry.outL[i], 0.25f) << i;
        ASSERT_EQ(dry.outR[i], -0.125f) << i;
    }
    EXPECT_NE(dry.outL[1014 + 5], 0.25f);
}

TEST(ReverbEngine, InitializeDspRamRestoresInputAndFadesTheWetSignalIn)
{
    CKSFXRvbReverbChamber1Vst chamber(nullptr);
    SetGuiValue(chamber, CKSFXRvbReverbVst::kInput, 0.0f);
    SetGuiValue(chamber, CKSFXRvbReverbVst::kTime, 80.0f);
    SetGuiValue(chamber, CKSFXRvbReverbVst::kMix, 70.0f);
    Stereo build(8192);
    build.inL = noise(8192, 9);
    build.run(chamber);
    const float decay = chamber.ReverbRam().fDecayTarget;
    const float highCut = chamber.ReverbRam().fHighCutTarget;

    // Initialize treats the parameters differently: INPUT returns to 100, while TIME and MIX keep
    // the values set above and their targets come out the same again.
    ModuleCommands::Initialize(chamber);
    const SReverbRam& ram = chamber.ReverbRam();
    EXPECT_TRUE(chamber.IsDspRamInitialized());
    EXPECT_EQ(GetGuiValue(chamber, CKSFXRvbReverbVst::kInput), 100.0f);
    EXPECT_EQ(ram.fInputTarget, 1.0f);
    EXPECT_EQ(GetGuiValue(chamber, CKSFXRvbReverbVst::kTime), 80.0f);
    EXPECT_EQ(GetGuiValue(chamber, CKSFXRvbReverbVst::kMix), 70.0f);
    EXPECT_EQ(ram.fDecayTarget, decay);
    EXPECT_EQ(ram.fHighCutTarget, highCut);
    EXPECT_FLOAT_EQ(ram.fMixTarget, 0.49f);
    EXPECT_EQ(ram.iPreDelayLength, 1852); // CHAMBER 1's default 42 ms
    EXPECT_EQ(lineLengths(ram), (std::array<int, 8> { 341, 620, 1303, 1799, 1086, 1551, 3754, 4095 }));
    EXPECT_EQ(ram.fMixSmooth, 0.0f);
    EXPECT_EQ(ram.fInputSmooth, 0.0f);
    EXPECT_EQ(ram.uWriteIndex, 0u);
    EXPECT_EQ(name(chamber, CKSFXRvbReverbVst::kPreDelay), "PRE DELAY");

    // The wet level glides in over about 40 ms.
    settle(chamber, 1);
    EXPECT_LT(ram.fMixSmooth, 0.01f);
    settle(chamber, 1764);
    EXPECT_GT(ram.fMixSmooth, 0.998f * 0.49f);
}

TEST(ReverbEngine, NoFramesLeaveOutputsAndStateUntouched)
{
    CKSFXRvbReverbSpring1Vst spring(nullptr);
    // Moves the write index on first, so that a reset would show as well as an advance.
    settle(spring, 100);
    const std::uint32_t index = spring.ReverbRam().uWriteIndex;
    // Each channel has room for one frame only, so a count of −5 taken as unsigned would run far
    // past it. The 7s mark the outputs as unwritten.
    float in[2] = { 0.5f, 0.5f };
    float out[2] = { 7.0f, 7.0f };
    float* inputs[2] = { &in[0], &in[1] };
    float* outputs[2] = { &out[0], &out[1] };
    spring.processReplacing(inputs, outputs, 0);
    spring.processReplacing(inputs, outputs, -5);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 7.0f);
    EXPECT_EQ(spring.ReverbRam().uWriteIndex, index);
}
