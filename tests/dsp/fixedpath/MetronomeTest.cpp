#include "dsp/framework/ModuleCommands.h"
#include "dsp/fixedpath/MetronomeVst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Metronome = CKSFXMetronomeVst;

// Eight sounds of ten samples each; slot k holds the constant (k + 1) · 1000, so the
// output tells which slot sounded.
struct SSounds
{
    std::vector<std::int16_t> slot[Metronome::kNumSlots];

    explicit SSounds(Metronome& metronome)
    {
        for (int k = 0; k < Metronome::kNumSlots; ++k)
        {
            slot[k].assign(10, static_cast<std::int16_t>((k + 1) * 1000));
            metronome.SetPCMData(k, slot[k].data(), 10);
        }
    }
};

// A sound start: the sample where it begins and the slot it came from.
struct SOnset
{
    int sample;
    int slot;
    bool operator==(const SOnset& o) const { return sample == o.sample && slot == o.slot; }
};

std::ostream& operator<<(std::ostream& os, const SOnset& o)
{
    return os << "{" << o.sample << ", slot " << o.slot << "}";
}

void setGui(Metronome& metronome, int index, float value)
{
    metronome.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, 0.0f);
}

// Runs in blocks of 1000 samples and lists every sound start.
std::vector<SOnset> onsets(Metronome& metronome, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int start = 0; start < frames; start += 1000)
    {
        float* planes[1] = { out.data() + start };
        metronome.processReplacing(nullptr, planes, std::min(1000, frames - start));
    }
    std::vector<SOnset> found;
    for (int i = 0; i < frames; ++i)
    {
        const float y = out[static_cast<std::size_t>(i)];
        const float before = i > 0 ? out[static_cast<std::size_t>(i - 1)] : 0.0f;
        if (y != 0.0f && y != before)
            found.push_back({ i, static_cast<int>(y * 32768.0f / 1000.0f + 0.5f) - 1 });
    }
    return found;
}

std::string text(Metronome& metronome, int index)
{
    char buffer[64] = "junk";
    metronome.vendorSpecific(ModuleCommands::kOpGetParameterString, index, buffer, 0.0f);
    return buffer;
}
} // namespace

// At 120 BPM and 44.1 kHz a quarter note is 22,050 samples; each pattern divides it
// (a sixteenth is 5,512.5 samples, so its clicks fall on the next whole sample), omits
// what its table says and starts each bar with the accent (slot 0).
TEST(Metronome, ClicksLandOnTheTempoGrid)
{
    struct Case
    {
        const char* name;
        float rhythm;
        float beats;
        std::vector<SOnset> expected; // over two beats
    };
    const Case cases[] = {
        { "1/4", 0, 4, { { 0, 0 }, { 22050, 1 } } },
        { "1/8", 1, 4, { { 0, 0 }, { 11025, 2 }, { 22050, 1 }, { 33075, 2 } } },
        { "1/8T", 2, 4, { { 0, 0 }, { 7350, 2 }, { 14700, 3 }, { 22050, 1 }, { 29400, 2 }, { 36750, 3 } } },
        { "1/8T MidBeatOmitted", 3, 4, { { 0, 0 }, { 14700, 3 }, { 22050, 1 }, { 36750, 3 } } },
        { "1/16", 4, 4,
          { { 0, 0 }, { 5513, 2 }, { 11025, 3 }, { 16538, 4 }, { 22050, 1 }, { 27563, 2 }, { 33075, 3 }, { 38588, 4 } } },
        { "1/16 MidBeatsOmitted", 5, 4, { { 0, 0 }, { 16538, 4 }, { 22050, 1 }, { 38588, 4 } } },
        { "BEAT 0: no accent", 0, 0, { { 0, 1 }, { 22050, 1 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Metronome metronome(nullptr);
        SSounds sounds(metronome);
        for (int v = 1; v < 4; ++v)
            setGui(metronome, Metronome::kRhythm1stInst + v, static_cast<float>(v + 1)); // voices 2 to 4: slots 2 to 4
        setGui(metronome, Metronome::kRhythm, c.rhythm);
        setGui(metronome, Metronome::kBeat, c.beats);
        setGui(metronome, Metronome::kStartSwitch, 1.0f);
        EXPECT_EQ(onsets(metronome, 44100), c.expected);
    }
}

TEST(Metronome, AccentOnTheFirstBeatOfEachBarAndTheBeatPosition)
{
    Metronome metronome(nullptr);
    SSounds sounds(metronome);
    setGui(metronome, Metronome::kStartSwitch, 1.0f);
    const std::vector<SOnset> expected = { { 0, 0 }, { 22050, 1 }, { 44100, 1 }, { 66150, 1 }, { 88200, 0 } };
    EXPECT_EQ(onsets(metronome, 88300), expected);

    // The position in the bar reads 0, 0.25, 0.5, 0.75 on the four beats.
    Metronome fresh(nullptr);
    setGui(fresh, Metronome::kStartSwitch, 1.0f);
    for (int beat = 0; beat < 4; ++beat)
    {
        float position = -1.0f;
        fresh.vendorSpecific(ModuleCommands::kOpGetDspValue, 1, &position, 0.0f);
        EXPECT_FLOAT_EQ(position, 0.25f * static_cast<float>(beat));
        onsets(fresh, 22050);
    }
    float phase = -1.0f;
    fresh.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &phase, 0.0f);
    EXPECT_FLOAT_EQ(phase, 0.0f);
    onsets(fresh, 11025);
    fresh.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &phase, 0.0f);
    EXPECT_FLOAT_EQ(phase, 0.5f);

    // Switched off, the output is silent and the clock stands still.
    setGui(fresh, Metronome::kStartSwitch, 0.0f);
    EXPECT_TRUE(onsets(fresh, 30000).empty());
    fresh.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &phase, 0.0f);
    EXPECT_FLOAT_EQ(phase, 0.0f);
}

// Full-scale samples with every level at 1 reach 0.99997; OUTPUT LEVEL 0.5 scales by 0.25 / 32768.
TEST(Metronome, LevelsScaleTheSound)
{
    Metronome metronome(nullptr);
    std::vector<std::int16_t> loud(4, 32767);
    metronome.SetPCMData(0, loud.data(), 4);
    metronome.setParameter(Metronome::kStartSwitch, 1.0f);
    float out[8] = {};
    float* planes[1] = { out };
    metronome.processReplacing(nullptr, planes, 8);
    EXPECT_FLOAT_EQ(out[0], 32767.0f / 32768.0f);
    EXPECT_EQ(out[4], 0.0f); // the sound plays its length, then stops

    metronome.setParameter(Metronome::kOutputLevel, 0.5f);
    metronome.setParameter(Metronome::kAccentLevel, 0.5f);
    metronome.setParameter(Metronome::kStartSwitch, 0.0f);
    metronome.setParameter(Metronome::kStartSwitch, 1.0f);
    metronome.processReplacing(nullptr, planes, 8);
    EXPECT_FLOAT_EQ(out[0], 32767.0f * 0.25f * 0.25f / 32768.0f);
}

// Slot numbers from outside never index past the table of eight sounds.
TEST(Metronome, SoundSlotsAreBounded)
{
    Metronome metronome(nullptr);
    SSounds sounds(metronome);
    setGui(metronome, Metronome::kAccentInst, 1000.0f);
    EXPECT_EQ(text(metronome, Metronome::kAccentInst), "HI-HAT        ");
    metronome.setParameter(Metronome::kAccentInst, -5.0f);
    EXPECT_EQ(text(metronome, Metronome::kAccentInst), "CLICK ACC     ");
    metronome.setParameter(Metronome::kAccentInst, 1.0e9f);
    setGui(metronome, Metronome::kStartSwitch, 1.0f);
    const std::vector<SOnset> hihat = { { 0, 7 } };
    EXPECT_EQ(onsets(metronome, 100), hihat);

    // Slot 8 and beyond change nothing; a slot in use plays its new sound from its next start.
    std::vector<std::int16_t> other(10, 500);
    metronome.SetPCMData(8, other.data(), 10);
    metronome.SetPCMData(-1, other.data(), 10);
    metronome.setParameter(Metronome::kStartSwitch, 0.0f);
    metronome.setParameter(Metronome::kStartSwitch, 1.0f);
    EXPECT_EQ(onsets(metronome, 100), hihat);
    metronome.SetPCMData(7, other.data(), 10);
    metronome.setParameter(Metronome::kStartSwitch, 0.0f);
    metronome.setParameter(Metronome::kStartSwitch, 1.0f);
    float out[4] = {};
    float* planes[1] = { out };
    metronome.processReplacing(nullptr, planes, 4);
    EXPECT_FLOAT_EQ(out[0], 500.0f / 32768.0f);

    // Until sounds are installed every slot is silent.
    Metronome bare(nullptr);
    setGui(bare, Metronome::kStartSwitch, 1.0f);
    EXPECT_TRUE(onsets(bare, 50000).empty());
}

TEST(Metronome, ParameterTextsAndCounts)
{
    Metronome metronome(nullptr);
    EXPECT_EQ(text(metronome, Metronome::kTempo), "120.0");
    EXPECT_EQ(text(metronome, Metronome::kBeat), "4");
    EXPECT_EQ(text(metronome, Metronome::kRhythm), "1/4");
    EXPECT_EQ(text(metronome, Metronome::kOutputLevel), "10.0");
    EXPECT_EQ(text(metronome, Metronome::kStartSwitch), "OFF");
    EXPECT_EQ(text(metronome, Metronome::kAccentInst), "CLICK ACC     ");
    EXPECT_EQ(text(metronome, Metronome::kRhythm1stInst), "CLICK         ");
    EXPECT_EQ(text(metronome, 15), "");
    setGui(metronome, Metronome::kTempo, 60.0f);
    EXPECT_EQ(text(metronome, Metronome::kTempo), "60.00");
    setGui(metronome, Metronome::kRhythm, 5.0f);
    EXPECT_EQ(text(metronome, Metronome::kRhythm), "1/16 MidBeatsOmitted");
    metronome.setParameter(Metronome::kAccentLevel, 0.5f);
    EXPECT_EQ(text(metronome, Metronome::kAccentLevel), "5.00");

    float value = 0.0f;
    metronome.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, Metronome::kTempo, &value, 0.0f);
    EXPECT_NEAR(value, 60.0f, 1e-4f);
    char name[64] = {};
    metronome.getParameterName(Metronome::kAccentInst, name);
    EXPECT_STREQ(name, "Accent Inst.    ");
    metronome.vendorSpecific(ModuleCommands::kOpGetParameterDescription, Metronome::kAccentInst, name, 1.0f);
    EXPECT_STREQ(name, "Accent Inst.");
    int count = 0;
    metronome.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 5);
    metronome.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(metronome.getAeffect()->numInputs, 0);
    EXPECT_EQ(metronome.getAeffect()->numOutputs, 1);
}
