#pragma once

// The real song player as the audio processor's player over the real effect
// manager, with the test thread as the device's callback at 44,100 Hz: a song
// file is heard as the final mix hands it to the device.
#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"
#include "tests/engine/FakeDataProvider.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

// Two planes of the final mix as the device got them.
struct HeardMix
{
    std::vector<float> left, right;

    const std::vector<float>& channel(int c) const { return c == 0 ? left : right; }
    // The RMS of a channel over [from, to) seconds.
    double rms(int c, double from, double to) const
    {
        const auto& plane = channel(c);
        const auto a = static_cast<std::size_t>(from * 44100.0);
        const auto b = std::min(plane.size(), static_cast<std::size_t>(to * 44100.0));
        double sum = 0.0;
        for (std::size_t k = a; k < b; ++k)
            sum += static_cast<double>(plane[k]) * plane[k];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
    bool loud(std::size_t k, float threshold) const
    {
        return std::abs(left[k]) > threshold || std::abs(right[k]) > threshold;
    }
    // Seconds from the start to the first and past the last sample louder
    // than the threshold.
    double soundedFrom(float threshold = 1e-3f) const
    {
        for (std::size_t k = 0; k < left.size(); ++k)
            if (loud(k, threshold))
                return static_cast<double>(k) / 44100.0;
        return 0.0;
    }
    double soundedUntil(float threshold = 1e-3f) const
    {
        for (std::size_t k = left.size(); k-- > 0;)
            if (loud(k, threshold))
                return static_cast<double>(k + 1) / 44100.0;
        return 0.0;
    }
};

class SongMixFixture : public testing::Test
{
protected:
    static constexpr int kBlock = 512;

    struct Silence : CTUPlayerPull
    {
        void Process(float** planes, int frames) override
        {
            for (int k = 0; k < frames; ++k)
                planes[0][k] = planes[1][k] = 0.0f;
        }
    };

    // What the shell hears of the player.
    struct Host : CTUAudioPlayerHost
    {
        void NotifyStateUpdated(const juce::String& event) override
        {
            if (event == "PlayerReachEOF")
                ++ends;
        }
        void AlertSongFileUnreadable() override { ++unreadable; }
        std::atomic<int> ends { 0 };
        std::atomic<int> unreadable { 0 };
    };

    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        Preferences::CreateInstance()->Load();
        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        player = CTUAudioPlayerManager::CreateInstance();
        player->m_pDataProvider = &library;
        player->SetHost(&host);
        // The empty player announces its end once at start-up.
        ASSERT_TRUE(waitFor([&] { return host.ends.load() == 1; }));
        host.ends.store(0);
        effects->SetSongPlayer(player);
        processor = CTUAudioProcessor::CreateInstance();
        processor->setEffect(effects);
        processor->setPlayer(player);
        processor->setRecorder(player);
        processor->setAudition(&silence);
        processor->setDrum(&silence);
        processor->SetBlockSize(kBlock);
        processor->SetSampleRate(44100.0);
        processor->Resume();
        processor->SetEnabled(true);
    }

    void TearDown() override
    {
        processor->setPlayer(&silence);
        processor->setRecorder(nullptr);
        effects->SetSongPlayer(nullptr);
        player->ShutDown();
        CTUAudioPlayerManager::DestroyInstance();
        CTUAudioProcessor::DestroyInstance();
        CTUEffectManager::DestroyInstance();
        Preferences::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 8000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        }
        return true;
    }

    CTUSongData* addSong(const juce::File& file)
    {
        juce::XmlElement xml("Item");
        xml.setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
        xml.setAttribute("Type", "Music");
        xml.setAttribute("Path", file.getFullPathName());
        return library.Keep(new CTUSongData(xml));
    }

    // Makes the file the player's song and starts it, once the player's
    // thread has switched to it.
    ::testing::AssertionResult play(const juce::File& file)
    {
        CTUSongData* song = addSong(file);
        if (!player->SetSong(song, true))
            return ::testing::AssertionFailure() << "the player refused " << file.getFullPathName();
        if (!waitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy() && !player->IsSeekPending(); }))
            return ::testing::AssertionFailure() << "the player never switched to the song";
        return ::testing::AssertionSuccess();
    }

    // Device callbacks of kBlock frames for that many seconds, each once the
    // player's thread has filled ahead (or has finished the song). A hook
    // may run between callbacks, with the seconds heard. Listening ends
    // early when the player stays starved: it is stuck.
    HeardMix listen(double seconds, const std::function<void(double)>& between = {})
    {
        HeardMix mix;
        const auto total = static_cast<std::size_t>(seconds * 44100.0);
        std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock);
        const float* input[2] = { in.data(), in.data() };
        float* output[2] = { left.data(), right.data() };
        int starved = 0;
        while (mix.left.size() < total && starved < 5)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            while (!filledAhead() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            starved = filledAhead() || player->GetPlayingStatus() != CTUSongPlayerControl::kPlaying ? 0 : starved + 1;
            processor->OnIOCallback(input, 2, output, 2, kBlock);
            mix.left.insert(mix.left.end(), left.begin(), left.end());
            mix.right.insert(mix.right.end(), right.begin(), right.end());
            if (between)
                between(static_cast<double>(mix.left.size()) / 44100.0);
        }
        return mix;
    }

    // The stretched ring holds the next callback, or the song has nothing
    // more to stretch, or is not playing (the thread stretches only then).
    bool filledAhead()
    {
        return player->GetStretchedRingFill() >= kBlock || player->GetPlayingStatus() != CTUSongPlayerControl::kPlaying
               || (player->IsDecodingFinished() && player->GetProcessedRingFill() == 0);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    FakeDataProvider library;
    Silence silence;
    Host host;
    CTUEffectManager* effects = nullptr;
    CTUAudioPlayerManager* player = nullptr;
    CTUAudioProcessor* processor = nullptr;
};
