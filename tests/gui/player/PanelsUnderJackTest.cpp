// The header meters and the practice panels on the real engine: the device
// manager plays through a dummy JACK server of the test's own, and a JACK
// client of the test feeds the program's inputs and records its outputs.
#include "app/core/Preferences.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "engine/TUAudioDeviceManager.h"
#include "engine/TUAudioProcessor.h"
#include "engine/TUTunerManager.h"
#include "gui/player/DrumPlayerView.h"
#include "gui/player/LevelMeterHolder.h"
#include "gui/player/MetronomeView.h"
#include "foundation/GRVResource.h"
#include "gui/player/TunerView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/engine/JackServer.h"
#include "tests/engine/JackSetup.h"
#include "tests/gui/player/JackProbe.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
// A song of one sine whose peak the test sets while the callback pulls it.
struct SineSong : CTUPlayerPull
{
    void Process(float** planes, int frames) override
    {
        const float level = peak.load();
        for (int k = 0; k < frames; ++k)
        {
            planes[0][k] = planes[1][k] = level * std::sin(phase);
            phase = std::fmod(phase + 0.0627f, 6.2831853f);
        }
    }
    std::atomic<float> peak { 0.0f };
    float phase = 0.0f;
};

double rms(const std::vector<float>& x, std::size_t from, std::size_t count)
{
    double sum = 0.0;
    const std::size_t end = std::min(x.size(), from + count);
    for (std::size_t i = from; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return end > from ? std::sqrt(sum / static_cast<double>(end - from)) : 0.0;
}

class PanelsUnderJack : public shelltest::WindowFixture
{
protected:
    static constexpr int kRate = 48000;
    static constexpr int kPeriod = 256;

    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.failure();
        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        processor = CTUAudioProcessor::CreateInstance();
        processor->setEffect(effects);
        processor->setPlayer(&song);
        processor->setAudition(&silence);
        processor->setDrum(&silence);
        processor->SetEnabled(true);
        tuner = CTUTunerManager::CreateInstance();

        tumbra::test::saveJackDeviceSetup(kRate, kPeriod);
        manager = tumbra::test::openJackDeviceManager();
        manager->SetProcessor(processor);
        ASSERT_NE(device(), nullptr) << "the JACK device did not open";
        probe = std::make_unique<playertest::JackProbe>("probe", 5.0);
        ASSERT_TRUE(probe->isOpen());
        ASSERT_TRUE(probe->connectToProgram());
    }

    void TearDown() override
    {
        if (manager != nullptr)
            manager->SetProcessor(nullptr);
        tumbra::test::closeJackDeviceManager();
        probe.reset();
        processor = nullptr;
        CTUAudioProcessor::DestroyInstance();
        DrumPlayer::deleteInstance();
        juce::File(DrumPlayer::getXmlFilePath()).deleteFile();
        CTUTunerManager::DestroyInstance();
        CTUEffectManager::DestroyInstance();
    }

    juce::AudioIODevice* device() const { return manager->GetAudioDeviceManager()->getCurrentAudioDevice(); }

    // Runs the message loop until the condition holds or the time is up.
    bool pumpUntil(const std::function<bool()>& condition, int limitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!condition() && std::chrono::steady_clock::now() < end)
            pump(20);
        return condition();
    }

    // The program's left output over that many seconds from now.
    std::vector<float> recordOutput(double seconds)
    {
        probe->startRecording(seconds);
        EXPECT_TRUE(probe->waitForRecording(seconds + 3.0)) << "the callback stopped";
        return probe->recorded(0);
    }

    tumbra::test::JackServer server { kRate, kPeriod };
    CTUEffectManager* effects = nullptr;
    CTUAudioProcessor* processor = nullptr;
    CTUTunerManager* tuner = nullptr;
    CTUAudioDeviceManager* manager = nullptr;
    std::unique_ptr<playertest::JackProbe> probe;
    SineSong song;
    SineSong silence;
};

// Lit pixels along the middle row of a meter's picture: those that show
// the lit image and not the dark one.
int litPixels(Tumbra::SegmentedLevelMeter& meter)
{
    const auto on = CGRVResource::sm_pInstance->LoadImage("LevelMeterOn", "png");
    const auto off = CGRVResource::sm_pInstance->LoadImage("LevelMeterOff", "png");
    const auto picture = meter.createComponentSnapshot(meter.getLocalBounds(), false);
    const int y = picture.getHeight() / 2;
    int lit = 0;
    for (int x = 0; x < picture.getWidth(); ++x)
        lit += picture.getPixelAt(x, y) == on.getPixelAt(x, y) && on.getPixelAt(x, y) != off.getPixelAt(x, y) ? 1 : 0;
    return lit;
}
} // namespace

TEST_F(PanelsUnderJack, AHalfScaleSongLightsTheMasterMetersNearMinusSixAndSilenceDarkensThem)
{
    juce::Component header;
    Tumbra::LevelMeterHolderMaster master;
    header.addAndMakeVisible(master);
    master.initialize();

    // One 100 ms poll of the levels with its five 20 ms steps of fall.
    const auto tick = [&master] {
        master.guiIdle100();
        for (int k = 0; k < 5; ++k)
            for (int i = 0; i < 2; ++i)
                master.meter(i).guiIdle20();
    };

    song.peak.store(0.5f);
    pump(400);
    for (int poll = 0; poll < 10; ++poll)
    {
        pump(100);
        tick();
    }
    master.guiIdle100();
    for (int i = 0; i < 2; ++i)
    {
        auto& meter = master.meter(i);
        EXPECT_NEAR(meter.getLevel(), -6.0, 1.0) << "meter " << i;
        EXPECT_NEAR(litPixels(meter), meter.litWidth(-6.0), 2) << "meter " << i;
    }

    // Silence: after the peak hold and the fall every segment is dark.
    song.peak.store(0.0f);
    pump(300);
    for (int poll = 0; poll < 25; ++poll)
    {
        pump(20);
        tick();
    }
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(master.meter(i).getLevel(), Tumbra::SegmentedLevelMeter::kFloorDb) << "meter " << i;
        EXPECT_EQ(litPixels(master.meter(i)), 0) << "meter " << i;
    }
}

TEST_F(PanelsUnderJack, A446HzSineAtTheInputShowsASharpAOnTheTuner)
{
    TunerView view;
    view.initialize();
    probe->feedSine(446.0, 0.3f);
    constexpr int kR2 = 7;
    const bool shown = pumpUntil([&] { return tuner->GetNote() == 9 && view.currentLed() == kR2; }, 5000);
    EXPECT_TRUE(shown) << "note " << tuner->GetNote() << ", cents " << tuner->GetCents() << ", LED "
                       << view.currentLed();
    EXPECT_TRUE(view.led(kR2).isVisible());
    // A letter is drawn, without a sharp.
    const auto notes = CGRVResource::sm_pInstance->LoadImage("TunerLedNote", "png");
    const int width = notes.getWidth();
    const auto letter = view.createComponentSnapshot({ TunerView::kNoteX, TunerView::kNoteY, width, notes.getHeight() / 7 },
                                                     false);
    const auto sharp = view.createComponentSnapshot({ TunerView::kNoteX + width, TunerView::kNoteY - 1, 12, 12 }, false);
    const auto opaque = [](const juce::Image& image) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(opaque(letter), 0);
    EXPECT_EQ(opaque(sharp), 0);
}

TEST_F(PanelsUnderJack, TheMetronomeAt120In44ClicksEveryHalfSecondWithTheAccentOnEveryFourth)
{
    MetronomeView view;
    view.initialize();
    ASSERT_DOUBLE_EQ(effects->GetParameter(MetronomeView::kGroup, MetronomeView::kTempo, -1), 120.0);
    ASSERT_EQ(effects->GetParameter(MetronomeView::kGroup, MetronomeView::kBeat, -1), 4.0);
    ASSERT_EQ(effects->GetParameter(MetronomeView::kGroup, MetronomeView::kRhythm, -1), 0.0);
    view.buttonClicked(view.getPowerButton());
    ASSERT_EQ(effects->GetParameter(MetronomeView::kGroup, MetronomeView::kStart, -1), 1.0);

    // The intervals are measured to the sample: a take during which the
    // server ran late (a loaded machine) is not the output as played, and
    // another is taken.
    std::vector<float> heard;
    for (int take = 0; take < 5; ++take)
    {
        const int late = probe->xruns();
        heard = recordOutput(4.4);
        if (probe->xruns() == late)
            break;
    }
    const double rate = probe->rate();
    // A click starts where the output leaves a stretch of silence.
    std::vector<std::size_t> onsets;
    const auto quiet = static_cast<std::size_t>(0.1 * rate);
    std::size_t lastLoud = 0;
    bool anyLoud = false;
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (std::abs(heard[i]) > 0.01f)
        {
            if (!anyLoud || i - lastLoud > quiet)
                onsets.push_back(i);
            lastLoud = i;
            anyLoud = true;
        }
    // A recording that started inside a click does not see its start.
    if (!onsets.empty() && onsets.front() < quiet)
        onsets.erase(onsets.begin());
    ASSERT_GE(onsets.size(), 8u);

    std::vector<double> loudness;
    for (std::size_t k = 0; k < onsets.size(); ++k)
    {
        if (k > 0)
        {
            EXPECT_NEAR((onsets[k] - onsets[k - 1]) * 1000.0 / rate, 500.0, 1.0) << "click " << k;
        }
        loudness.push_back(rms(heard, onsets[k], static_cast<std::size_t>(0.03 * rate)));
    }

    // The accent's sound stands apart: the clicks fall into two kinds, and
    // the rarer kind comes on every fourth click and only there.
    const auto [low, high] = std::minmax_element(loudness.begin(), loudness.end());
    ASSERT_GT(*high - *low, 0.1 * *low) << "all clicks sound alike";
    const double middle = 0.5 * (*low + *high);
    std::vector<int> kinds;
    for (const double l : loudness)
        kinds.push_back(l > middle ? 1 : 0);
    const int accentKind = std::count(kinds.begin(), kinds.end(), 1) * 2 < static_cast<int>(kinds.size()) ? 1 : 0;
    const auto firstAccent = static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), accentKind) - kinds.begin());
    ASSERT_LT(firstAccent, 4u);
    for (std::size_t k = 0; k < kinds.size(); ++k)
        EXPECT_EQ(kinds[k] == accentKind, k % 4 == firstAccent) << "click " << k << ", loudness " << loudness[k];
    // Each kind sounds the same every time.
    for (std::size_t k = 4; k < loudness.size(); ++k)
        EXPECT_NEAR(loudness[k], loudness[k - 4], 0.02 * loudness[k - 4]) << "click " << k;
}

TEST_F(PanelsUnderJack, TheDrumPanelPlaysThePatternFileThroughTheCallback)
{
    juce::File(DrumPlayer::getXmlFilePath()).deleteFile();
    DrumPlayerView view;
    view.initialize();
    processor->setDrum(DrumPlayer::getInstance());
    auto* drums = DrumPlayer::getInstance();
    ASSERT_EQ(view.rhythmButton().getButtonText(), "Rock 1  [120]");

    EXPECT_LT(rms(recordOutput(0.3), 0, 100000), 1e-6) << "a stopped loop is silent";
    view.buttonClicked(view.getPowerButton());
    ASSERT_TRUE(drums->isPlaying());
    EXPECT_EQ(view.getPowerButton()->GetState(), 1);
    pump(200);
    EXPECT_GT(rms(recordOutput(1.0), 0, 100000), 0.01) << "the loop plays";

    // The level slider at its minimum mutes the drum channel.
    view.levelSlider().setValue(view.levelSlider().getMinimum(), juce::sendNotificationSync);
    pump(200);
    EXPECT_LT(rms(recordOutput(0.5), 0, 100000), 1e-4);
    view.levelSlider().setValue(0.795, juce::sendNotificationSync);

    view.buttonClicked(view.getPowerButton());
    EXPECT_FALSE(drums->isPlaying());
    EXPECT_EQ(view.getPowerButton()->GetState(), 0);
    pump(200);
    EXPECT_LT(rms(recordOutput(0.3), 0, 100000), 1e-6) << "stopped again";
    processor->setDrum(&silence);
}
