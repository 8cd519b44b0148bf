#include "dsp/framework/ModuleCommands.h"
#include "dsp/fixedpath/Pm50Vst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
float dspValue(CKSFXPm50Vst& tuner, int index)
{
    float value = 12345.0f;
    tuner.vendorSpecific(ModuleCommands::kOpGetDspValue, index, &value, 0.0f);
    return value;
}

// Runs a signal through the tuner in blocks of 512 and returns the output.
std::vector<float> run(CKSFXPm50Vst& tuner, std::vector<float> signal)
{
    std::vector<float> out(signal.size());
    for (std::size_t start = 0; start < signal.size(); start += 512)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(512, signal.size() - start));
        float* in[1] = { signal.data() + start };
        float* o[1] = { out.data() + start };
        tuner.processReplacing(in, o, frames);
    }
    return out;
}

std::vector<float> sine(double frequency, int frames, float level = 0.5f)
{
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] =
            level * static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * frequency * i / 44100.0));
    return s;
}

void setGui(CKSFXPm50Vst& tuner, int index, float value)
{
    tuner.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, 0.0f);
}
} // namespace

// Pitch class and deviation of steady tones at calibration 440 (and a shifted one),
// read every 512 samples over a second and a half once the tone has settled. One sample
// of the period sum is about 1.1 cents, and a period written twice (after an evaluation
// between two crossings) can shift the sum by a sample or two, so a single reading may
// sit up to 3 cents off; the readings average within 0.01 semitone.
TEST(Tuner, DetectsTheNoteOfASteadyTone)
{
    struct Case
    {
        double frequency;
        float calibration;
        int note;
        float deviation; // semitones
    };
    const Case cases[] = {
        { 110.0, 440.0f, 9, 0.0f },                 // A2
        { 82.406889, 440.0f, 4, 0.0f },             // E2, the low string
        { 146.832384, 440.0f, 2, 0.0f },            // D3
        { 110.0 * std::pow(2.0, 0.3 / 12.0), 440.0f, 9, 0.3f },
        { 111.25, 445.0f, 9, 0.0f },                // A at 445
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frequency);
        CKSFXPm50Vst tuner(nullptr);
        setGui(tuner, CKSFXPm50Vst::kCalibration, c.calibration);
        const std::vector<float> tone = sine(c.frequency, 2 * 44100);
        double sum = 0.0;
        int readings = 0;
        for (std::size_t start = 0; start + 512 <= tone.size(); start += 512)
        {
            run(tuner, std::vector<float>(tone.begin() + static_cast<long>(start), tone.begin() + static_cast<long>(start) + 512));
            if (start < 22050)
                continue;
            ASSERT_EQ(dspValue(tuner, 1), static_cast<float>(c.note)) << start;
            const float deviation = dspValue(tuner, 2);
            ASSERT_NEAR(deviation, c.deviation, 0.03f) << start;
            sum += deviation;
            ++readings;
            // The note number lies in the octave of 27 to 54 Hz.
            ASSERT_GT(dspValue(tuner, 0), 19.0f);
            ASSERT_LT(dspValue(tuner, 0), 33.0f);
        }
        EXPECT_NEAR(sum / readings, c.deviation, 0.01);
    }
}

TEST(Tuner, SilenceReportsNoPitch)
{
    CKSFXPm50Vst tuner(nullptr);
    EXPECT_EQ(dspValue(tuner, 1), -1.0f);
    EXPECT_EQ(dspValue(tuner, 2), -0.5f);
    const std::vector<float> out = run(tuner, std::vector<float>(20000, 0.0f));
    EXPECT_EQ(dspValue(tuner, 1), -1.0f);
    EXPECT_EQ(dspValue(tuner, 2), -0.5f);
    for (float y : out)
        ASSERT_EQ(y, 0.0f);
    EXPECT_EQ(dspValue(tuner, 3), 12345.0f); // other indices leave the destination alone

    // After a note, InitializeDspRam forgets it (and restores the defaults).
    setGui(tuner, CKSFXPm50Vst::kCalibration, 450.0f);
    run(tuner, sine(110.0, 44100));
    EXPECT_EQ(dspValue(tuner, 1), 9.0f);
    ModuleCommands::Initialize(tuner);
    EXPECT_EQ(dspValue(tuner, 1), -1.0f);
    float calibration = 0.0f;
    tuner.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CKSFXPm50Vst::kCalibration, &calibration, 0.0f);
    EXPECT_EQ(calibration, 440.0f);
}

// A note that stops, cut off or dying away into digital silence, is lost
// within a tenth of a second: the reading does not hold the last note.
TEST(Tuner, ANoteThatStopsIsLost)
{
    for (const bool dyingAway : { false, true })
    {
        SCOPED_TRACE(dyingAway ? "dying away" : "cut off");
        CKSFXPm50Vst tuner(nullptr);
        std::vector<float> note = sine(82.406889, 44100);
        if (dyingAway)
            for (std::size_t i = 0; i < note.size(); ++i)
                note[i] *= static_cast<float>(std::exp(-static_cast<double>(i) / 4410.0));
        run(tuner, std::vector<float>(note.begin(), note.begin() + 22050));
        ASSERT_EQ(dspValue(tuner, 1), 4.0f) << "E while it sounds";
        run(tuner, std::vector<float>(note.begin() + 22050, note.end()));
        run(tuner, std::vector<float>(4410, 0.0f));
        EXPECT_EQ(dspValue(tuner, 1), -1.0f);
        EXPECT_EQ(dspValue(tuner, 2), -0.5f);
    }
}

// With Mute the gain falls by 0.99 per sample and is exactly 0 on the sample after it
// drops below 1e−5; without, it climbs as 0.99·g + 0.01. The output starts faded out.
TEST(Tuner, MuteRamp)
{
    CKSFXPm50Vst tuner(nullptr);
    std::vector<float> out = run(tuner, std::vector<float>(3000, 1.0f));
    EXPECT_NEAR(out[0], 0.01f, 1e-7f);
    EXPECT_NEAR(out[1], 0.0199f, 1e-7f);
    ASSERT_NEAR(tuner.MuteGain(), 1.0, 1e-12);

    setGui(tuner, CKSFXPm50Vst::kMute, 1.0f);
    double g = tuner.MuteGain();
    out = run(tuner, std::vector<float>(1200, 1.0f));
    int firstZero = -1;
    for (int i = 0; i < 1200; ++i)
    {
        g = g < 1e-5 ? 0.0 : 0.99 * g;
        ASSERT_EQ(out[static_cast<std::size_t>(i)], static_cast<float>(g)) << i;
        if (firstZero < 0 && out[static_cast<std::size_t>(i)] == 0.0f)
            firstZero = i + 1;
    }
    EXPECT_EQ(firstZero, 1147);

    setGui(tuner, CKSFXPm50Vst::kMute, 0.0f);
    out = run(tuner, std::vector<float>(2, 1.0f));
    EXPECT_NEAR(out[0], 0.01f, 1e-7f);
    EXPECT_NEAR(out[1], 0.0199f, 1e-7f);
}

TEST(Tuner, CalibrationAndParameterRules)
{
    CKSFXPm50Vst tuner(nullptr);
    setGui(tuner, CKSFXPm50Vst::kCalibration, 445.0f);
    EXPECT_EQ(tuner.ModuleRam().fCalibRatio, 1.0f);
    setGui(tuner, CKSFXPm50Vst::kCalibration, 440.7f);
    float value = 0.0f;
    tuner.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CKSFXPm50Vst::kCalibration, &value, 0.0f);
    EXPECT_EQ(value, 440.0f);
    EXPECT_FLOAT_EQ(tuner.getParameter(CKSFXPm50Vst::kCalibration), 30.0f / 70.0f);
    tuner.setParameter(CKSFXPm50Vst::kCalibration, 1.0f);
    tuner.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CKSFXPm50Vst::kCalibration, &value, 0.0f);
    EXPECT_EQ(value, 480.0f);

    // Calibration 0 scales every period to 0: no pitch, even on a clean tone.
    setGui(tuner, CKSFXPm50Vst::kCalibration, 0.0f);
    run(tuner, sine(110.0, 44100));
    EXPECT_EQ(dspValue(tuner, 1), -1.0f);
    EXPECT_EQ(tuner.ModuleRam().fScaledPeriod, 0.0f);

    int count = 0;
    tuner.vendorSpecific(ModuleCommands::kOpGetNumParameters, 0, &count, 0.0f);
    EXPECT_EQ(count, 2);
    tuner.vendorSpecific(ModuleCommands::kOpGetNumParameters, 1, &count, 0.0f);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(tuner.getAeffect()->uniqueID, vstFourCharId("PRGM"));
    EXPECT_EQ(tuner.getVendorVersion(), 16777216);
}

TEST(Tuner, ParameterStringsAtTheDefaults)
{
    CKSFXPm50Vst tuner(nullptr);
    const char* const expected[] = { "440Hz", "OFF", "239Hz", "10Hz", "20ms", "3581Hz", "0.0dB", "" };
    for (int i = 0; i < 8; ++i)
    {
        char text[64] = "junk";
        tuner.vendorSpecific(ModuleCommands::kOpGetParameterString, i, text, 0.0f);
        EXPECT_STREQ(text, expected[i]) << i;
    }
    char name[64] = {};
    tuner.getEffectName(name);
    EXPECT_STREQ(name, "Pm50");
}
