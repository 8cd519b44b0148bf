/*
 * Steps the tuner manager by hand, one timerCallback at a time, and checks which events reach a
 * listener and in what order. The first tests use a fake module whose note and deviation become
 * started, stopped, note and cents events, while the shown cents glide towards their target. The
 * last test sends a sine through the audio callback instead and leaves the reading to the engine's
 * own module. The manager is one shared instance, so a test creates it, removes its listener and
 * destroys it before the next one starts.
 */
#include "EngineFixture.h"

#include "engine/TUTunerManager.h"

#include "platform/vst/AudioEffectX.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace
{
// A tuner module that reports the note and deviation a test sets.
struct FixedReadings : AudioEffectX
{
    FixedReadings() : AudioEffectX(nullptr, 0, 0) {}

    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float) override
    {
        // Index 1 asks for the note and any other index for the deviation, written as one float
        // through data. A null pointer or another opcode leaves the caller's value as it was.
        if (opcode == 4 && data != nullptr)
            *static_cast<float*>(data) = index == 1 ? note : deviation;
        return 0;
    }
    void processReplacing(float**, float**, VstInt32) override {}

    // Together these are the rest state: no note, and a deviation that the manager shows as -0.5 *
    // 100 = -50 cents.
    float note = -1.0f;
    float deviation = -0.5f;
};

struct TunerEvents : CTUTunerManagerListener
{
    void OnTUTunerDetectionStarted(CTUTunerManager*) override { log.push_back("started"); }
    void OnTUTunerDetectionStopped(CTUTunerManager*) override { log.push_back("stopped"); }
    void OnTUTunerNoteChanged(CTUTunerManager*, int note, int previous) override
    {
        log.push_back("note " + std::to_string(note) + " " + std::to_string(previous));
    }
    void OnTUTunerCentChanged(CTUTunerManager*, float cents, float previous) override
    {
        log.push_back("cents");
        values.emplace_back(cents, previous);
    }

    std::vector<std::string> log;
    std::vector<std::pair<float, float>> values;
};

class TunerManager : public testing::Test
{
protected:
    void SetUp() override
    {
        tuner = CTUTunerManager::CreateInstance();
        tuner->SetTunerModule(&module);
        tuner->AddListener(&events);
    }
    void TearDown() override
    {
        // The listener is taken out while the instance it is registered with still exists.
        tuner->RemoveListener(&events);
        CTUTunerManager::DestroyInstance();
    }

    // Plays one timer step. The readings are set before the callback, which fetches them, and the
    // records are cleared so that they hold the events of this step alone.
    void tick(float note, float deviation)
    {
        module.note = note;
        module.deviation = deviation;
        events.log.clear();
        events.values.clear();
        tuner->timerCallback();
    }

    // Declared first and so destroyed last: JUCE's message system is up for as long as the other
    // members live.
    juce::ScopedJuceInitialiser_GUI juce;
    FixedReadings module;
    TunerEvents events;
    CTUTunerManager* tuner = nullptr;
};
} // namespace

TEST_F(TunerManager, ANoteGlidesFromRestTowardsItsDeviation)
{
    EXPECT_FALSE(tuner->IsDetecting());
    EXPECT_EQ(tuner->GetCents(), -50.0f);

    tick(9.0f, 0.2f);
    EXPECT_EQ(events.log, (std::vector<std::string> { "started", "note 9 -1", "cents", "cents" }));
    // A step covers a tenth of the remaining way. The target is 20 cents, so the first step gives
    // -50 + 0.1 * 70 = -43 and the second -43 + 0.1 * 63 = -36.7.
    EXPECT_FLOAT_EQ(events.values[0].first, -43.0f);
    EXPECT_FLOAT_EQ(events.values[0].second, -50.0f);
    EXPECT_TRUE(tuner->IsDetecting());

    tick(9.0f, 0.2f);
    EXPECT_EQ(events.log, (std::vector<std::string> { "cents" }));
    EXPECT_NEAR(tuner->GetCents(), -36.7f, 1e-4f);

    for (int i = 0; i < 300; ++i)
        tick(9.0f, 0.2f);
    EXPECT_NEAR(tuner->GetCents(), 20.0f, 1e-3f);
    tick(4.0f, 0.2f);
    EXPECT_EQ(events.log.front(), "note 4 9");
}

TEST_F(TunerManager, TheShownDeviationStopsAtFiftyCents)
{
    // A deviation of 0.8 would be 80 cents. The steps are enough to arrive at the limit exactly,
    // after which nothing changes and no event is due.
    for (int i = 0; i < 200; ++i)
        tick(2.0f, 0.8f);
    EXPECT_EQ(tuner->GetCents(), 50.0f);
    tick(2.0f, 0.8f);
    EXPECT_TRUE(events.log.empty()) << "the same note and value send nothing";
}

TEST_F(TunerManager, ALostNoteStopsDetectionOnceAndGlidesBackToRest)
{
    tick(9.0f, 0.2f);
    tick(9.0f, 0.2f);
    const float before = tuner->GetCents();
    tick(-1.0f, -0.5f);
    EXPECT_EQ(events.log, (std::vector<std::string> { "stopped", "cents" }));
    EXPECT_FALSE(tuner->IsDetecting());
    // The way back uses the same tenth: from -36.7 the step leads to -36.7 + 0.1 * -13.3 = -38.03.
    EXPECT_FLOAT_EQ(tuner->GetCents(), before + 0.1f * (-50.0f - before));
    tick(-1.0f, -0.5f);
    EXPECT_EQ(events.log, (std::vector<std::string> { "cents" })) << "stopped is sent once";
}

// The whole road: a guitar's A string through the audio callback's tuner
// stage, read by the manager from the effect manager's own tuner module.
class TunerOnTheAudioPath : public EngineFixture
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F(TunerOnTheAudioPath, ATwoHundredTwentyHertzInputReadsAsNoteA)
{
    CTUTunerManager* tuner = CTUTunerManager::CreateInstance();
    TunerEvents events;
    tuner->AddListener(&events);

    processor->SetBlockSize(512);
    processor->SetSampleRate(48000.0);
    processor->Resume();
    processor->SetEnabled(true);
    std::vector<float> guitar(256), voice(256, 0.0f), left(256), right(256);
    const float* in[2] = { guitar.data(), voice.data() };
    float* out[2] = { left.data(), right.data() };
    // Runs on across the passes, so the sine has no jump where one block meets the next.
    long sample = 0;
    for (int pass = 0; pass < 400; ++pass)
    {
        for (float& v : guitar)
            v = 0.3f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(sample++) / 48000.0f);
        processor->OnIOCallback(in, 2, out, 2, 256);
        // Four passes are 1024 frames, or 21.3 ms at 48 kHz; the 400 passes make 100 callbacks
        // over some 2.1 seconds.
        if (pass % 4 == 3)
            tuner->timerCallback(); // about every 20 ms of audio
    }
    EXPECT_TRUE(tuner->IsDetecting());
    // Pitch classes count up from C as 0, and the octave is dropped.
    EXPECT_EQ(tuner->GetNote(), 9) << "pitch class A";
    EXPECT_NEAR(tuner->GetCents(), 0.0f, 10.0f);
    ASSERT_FALSE(events.log.empty());
    EXPECT_EQ(events.log.front(), "started");

    // Switched off, the module no longer runs and its last reading stays:
    // the manager reports the note lost all the same.
    effects->bypassTuner(true);
    events.log.clear();
    tuner->timerCallback();
    EXPECT_FALSE(tuner->IsDetecting());
    ASSERT_FALSE(events.log.empty());
    EXPECT_EQ(events.log.front(), "stopped");
    effects->bypassTuner(false);
    tuner->timerCallback();
    EXPECT_TRUE(tuner->IsDetecting()) << "on again, the standing tone is read again";

    tuner->RemoveListener(&events);
    CTUTunerManager::DestroyInstance();
}
