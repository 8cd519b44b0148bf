#pragma once

#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

// A player that fills its planes with a tone and remembers how much it was
// asked for, without allocating.
struct TonePull : CTUPlayerPull
{
    explicit TonePull(float level) : m_level(level) {}

    // The phase runs on between calls, so the tone has no jump at block edges; one period is about
    // 100 frames. The second plane is the first inverted, which makes a swap or a mono sum show.
    void Process(float** planes, int frames) override
    {
        for (int k = 0; k < frames; ++k)
        {
            const float v = m_level * std::sin(0.0627f * static_cast<float>(m_phase++));
            planes[0][k] = v;
            planes[1][k] = -v;
        }
        // Calls past the 4096th are counted but their frames are not kept, so framesOfCall takes
        // indices 0 to 4095 only.
        if (m_calls < static_cast<int>(m_frames.size()))
            m_frames[static_cast<std::size_t>(m_calls)] = frames;
        ++m_calls;
    }

    int calls() const { return m_calls; }
    int framesOfCall(int call) const { return m_frames[static_cast<std::size_t>(call)]; }

    float m_level;
    long m_phase = 0;
    int m_calls = 0;
    std::array<int, 4096> m_frames {};
};

// A recorder tap that keeps the loudest sample it was given and its calls.
struct PeakTap : CTUAudioProcessRecorder
{
    void masterOutputRecording(const float* const* planes, int channels, int frames) override
    {
        ++masterCalls;
        masterChannels = channels;
        masterPeak = peak(planes, frames);
        // Taps that share one log show the order in which they were called.
        if (log != nullptr)
            log->push_back(name);
    }
    void guitarEffectRecording(const float* const* planes, int channels, int frames) override
    {
        ++guitarCalls;
        guitarChannels = channels;
        guitarPeak = peak(planes, frames);
    }
    // Reads two planes whatever channel count was reported, so callers must supply at least two.
    static float peak(const float* const* planes, int frames)
    {
        float p = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < frames; ++k)
                p = std::max(p, std::abs(planes[c][k]));
        return p;
    }

    int masterCalls = 0, guitarCalls = 0, masterChannels = -1, guitarChannels = -1;
    float masterPeak = 0.0f, guitarPeak = 0.0f;
    std::vector<std::string>* log = nullptr;
    std::string name;
};

// The effect manager over the build tree's application bundle and the
// processor wired to it with tone players.
class EngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
        // A failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(effects->initialize());
        processor = CGRVSingleton<CTUAudioProcessor>::CreateInstance();
        processor->setEffect(effects);
        processor->setPlayer(&song);
        processor->setAudition(&riff);
        processor->setDrum(&drum);
    }

    void TearDown() override
    {
        // The reverse of the order in SetUp, as the processor refers to the effect manager.
        CGRVSingleton<CTUAudioProcessor>::DestroyInstance();
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    CTUEffectManager* effects = nullptr;
    CTUAudioProcessor* processor = nullptr;
    TonePull song { 0.5f };
    // Level 0 keeps the riff and the drum silent while their calls are still counted, so only the
    // song is heard.
    TonePull riff { 0.0f };
    TonePull drum { 0.0f };
};
