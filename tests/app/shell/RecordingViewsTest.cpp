#include "app/shell/RecordingViews.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/Bundle.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace
{
// Collects the events the views fire.
class EventLog : public Tumbra::TaskDispatcher
{
public:
    void pushNotifyStateUpdated(const juce::String& event) override { events.add(event); }
    void pushNotifyStateUpdated(int) override {}
    juce::StringArray events;
};

void feed(Tumbra::LiveAudioInputView& view, bool guitarTap, float value, int channels, int frames)
{
    std::vector<float> left(static_cast<std::size_t>(frames), value), right(left);
    const float* planes[2] = { left.data(), right.data() };
    if (guitarTap)
        view.guitarEffectRecording(planes, channels, frames);
    else
        view.masterOutputRecording(planes, channels, frames);
}

TEST(LiveInputMeter, WritesOnePointPer101FramesOfItsOwnTap)
{
    Tumbra::LiveAudioInputView guitar(Tumbra::LiveAudioInputView::kGuitar);
    EXPECT_EQ(guitar.getLabel(), "Guitar");
    feed(guitar, true, 0.0f, 1, 1); // the first frame writes at once
    ASSERT_EQ(guitar.getWriteIndex(), 1);
    EXPECT_EQ(guitar.getPoint(0), 0.0f);

    feed(guitar, true, 1.0f, 1, 101);
    EXPECT_EQ(guitar.getWriteIndex(), 2);
    EXPECT_EQ(guitar.getPoint(0), 1.0f);

    // Both channels count, as their mean; the mix tap is not this view's.
    feed(guitar, true, -0.1f, 2, 101);
    EXPECT_NEAR(guitar.getPoint(0), 1.0f - 20.0f / 60.0f, 1e-5f);
    feed(guitar, false, 1.0f, 2, 1010);
    EXPECT_EQ(guitar.getWriteIndex(), 3);

    // With no channels the countdown still runs and writes silence.
    feed(guitar, true, 1.0f, 0, 303);
    EXPECT_EQ(guitar.getWriteIndex(), 6);
    EXPECT_EQ(guitar.getPoint(0), 0.0f);

    Tumbra::LiveAudioInputView mix(Tumbra::LiveAudioInputView::kMusicAndGuitar);
    EXPECT_EQ(mix.getLabel(), "Music + Guitar");
    feed(mix, true, 1.0f, 2, 1010);
    EXPECT_EQ(mix.getWriteIndex(), 0);
    // The ring wraps: 1025 points later the index is one past the start.
    feed(mix, false, 0.25f, 1, 1 + 1024 * 101);
    EXPECT_EQ(mix.getWriteIndex(), 1);
}

// What a guitarist records, as the overlay's two traces show it side by
// side (60 px from the centre line to an edge): a quiet guitar straight into
// the interface stands out of the line, a guitar as loud as the song stands
// about as tall as the mix of the two, and nothing reaches beyond the view.
TEST(LiveInputMeter, ShowsAQuietGuitarAndTheMixSideBySideInsideTheView)
{
    constexpr int kFrames = 48000;
    // A sine of the given peak (dBFS) on one or two channels, and a second
    // sine under it at another frequency (the song) when songDb is given.
    const auto tallest = [&](Tumbra::LiveAudioInputView::Input input, int channels, float peakDb, float songDb) {
        Tumbra::LiveAudioInputView view(input);
        view.setSize(400, 120);
        std::vector<float> plane(kFrames);
        for (int k = 0; k < kFrames; ++k)
        {
            const double t = k / 48000.0;
            double v = std::pow(10.0, peakDb / 20.0) * std::sin(2.0 * 3.14159265358979 * 196.0 * t);
            if (songDb > -200.0f)
                v += std::pow(10.0, songDb / 20.0) * std::sin(2.0 * 3.14159265358979 * 110.0 * t);
            plane[static_cast<std::size_t>(k)] = static_cast<float>(v);
        }
        const float* planes[2] = { plane.data(), plane.data() };
        if (input == Tumbra::LiveAudioInputView::kGuitar)
            view.guitarEffectRecording(planes, channels, kFrames);
        else
            view.masterOutputRecording(planes, channels, kFrames);
        return view.getTallestColumn();
    };
    constexpr auto kGuitar = Tumbra::LiveAudioInputView::kGuitar;
    constexpr auto kMix = Tumbra::LiveAudioInputView::kMusicAndGuitar;
    constexpr float kNone = -300.0f;

    EXPECT_GE(tallest(kGuitar, 1, -36.0f, kNone), 15) << "a quiet guitar";
    EXPECT_EQ(tallest(kGuitar, 1, -300.0f, kNone), 0) << "silence";
    EXPECT_EQ(tallest(kGuitar, 2, 6.0f, kNone), 60) << "beyond full scale, up to the edge";

    // One channel or two of the same level stand alike.
    EXPECT_EQ(tallest(kGuitar, 1, -12.0f, kNone), tallest(kGuitar, 2, -12.0f, kNone));
    const int guitar = tallest(kGuitar, 2, -12.0f, kNone);
    const int mixed = tallest(kMix, 2, -12.0f, -12.0f);
    EXPECT_GE(guitar, mixed * 4 / 5) << "the guitar " << guitar << " px, the mix " << mixed << " px";
    EXPECT_LT(mixed, 60);
}

TEST(LiveInputMeter, DrawsTheNewestPointsFromTheRight)
{
    for (const int width : { 1500, 300 })
    {
        Tumbra::LiveAudioInputView view(Tumbra::LiveAudioInputView::kGuitar);
        feed(view, true, 0.0f, 1, 1);
        feed(view, true, 1.0f, 1, 101); // full scale: the newest point reaches the edges
        view.setBounds(0, 0, width, 100);
        const auto image = view.createComponentSnapshot(view.getLocalBounds(), false, 1.0f);
        const int newest = juce::jmin(width, 1024) - 1;
        // Near the top edge, away from the centre line and the label.
        EXPECT_GT(image.getPixelAt(newest, 95).getRed(), 100) << width;
        EXPECT_LT(image.getPixelAt(newest - 1, 95).getRed(), 30) << width;
        if (width > 1024)
        {
            EXPECT_LT(image.getPixelAt(1024, 95).getRed(), 30);
        }
    }
}

TEST(RecordingCountView, CountsInAndFiresTheStartOnce)
{
    EventLog log;
    Tumbra::RecordingCountView view;
    view.setDispatcher(&log);
    view.setPreCount(6);
    for (int tick = 1; tick <= 7; ++tick)
    {
        view.timerCallback();
        EXPECT_FALSE(view.isCounting()) << tick;
    }
    for (int tick = 8, expected = 4; tick <= 11; ++tick, --expected)
    {
        view.timerCallback();
        ASSERT_TRUE(view.isCounting()) << tick;
        EXPECT_EQ(view.getCount(), expected) << tick;
    }
    view.timerCallback();
    EXPECT_FALSE(view.isCounting());
    EXPECT_TRUE(log.events.isEmpty()); // posted, not fired from the callback
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(log.events, juce::StringArray({ "RecordingCountViewRecStart", "RecordingCountViewExit" }));

    log.events.clear();
    view.getCloseButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(log.events, juce::StringArray({ "RecordingCountViewClose" }));
}

// The greeting stands on a dark panel inside the view, whatever lies behind.
TEST(RecordingCountView, TheGreetingStandsOnAPanelInsideTheView)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Tumbra::RecordingCountView view;
    view.setSize(770, 420);
    view.setPreCount(6);
    view.startBeats(100000); // running, never ticking here
    const auto panel = view.panelFor(Tumbra::RecordingCountView::kGreeting, Tumbra::RecordingCountView::kGreetingHeight);
    EXPECT_TRUE(view.getLocalBounds().contains(panel)) << panel.toString();
    juce::Image picture(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    {
        juce::Graphics g(picture);
        g.fillAll(juce::Colours::white); // the brightest pane behind
        view.paintEntireComponent(g, false);
    }
    // Inside the panel, beside the words, it is dark; outside, the pane
    // shows through the light veil.
    const auto inside = picture.getPixelAt(panel.getX() + 6, panel.getCentreY());
    const auto outside = picture.getPixelAt(2, 2);
    EXPECT_LT(inside.getBrightness(), 0.4f);
    EXPECT_GT(outside.getBrightness(), 0.6f);
}

TEST(PreviewController, EveryButtonFiresItsEvent)
{
    EventLog log;
    Tumbra::PreviewController bar;
    bar.setDispatcher(&log);
    bar.setBounds(201, 380, 500, 100);
    for (int i = 0; i < 5; ++i)
        bar.getButton(i).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(log.events, juce::StringArray({ "PreviewControllerRetake", "PreviewControllerExport",
                                              "PreviewControllerExitClose", "PreviewControllerExitClose",
                                              "PreviewControllerFolder" }));
    EXPECT_EQ(bar.getButton(4).getBounds(), juce::Rectangle<int>(250, 30, 80, 30));
    EXPECT_EQ(bar.getButton(3).getBounds(), juce::Rectangle<int>(350, 30, 80, 30));
}
} // namespace

#include "app/core/TUUtilities.h"
#include "app/shell/actions/RecordingCountViewController.h"
#include "app/shell/services/FileChooserSeam.h"
#include "app/shell/services/GuiManager.h"
#include "tests/app/shell/RecordingWindows.h"
#include "tests/support/FakeXdgOpen.h"
#include "tests/support/TestSupport.h"

namespace
{
// The recording road through the real machine and GUI manager with the real
// views, over a stand-in song player.
class RecordingRoad : public testing::Test
{
protected:
    RecordingRoad()
    {
        GuiManager::CreateInstance()->setDispatcher(&dispatcher);
    }
    ~RecordingRoad() override
    {
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
        GuiManager::sm_pInstance->setPreviewControlView(false, false);
        pump(1200);
        GuiManager::DestroyInstance();
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }
    juce::Component* view(Tumbra::TemporaryView kind) const
    {
        return GuiManager::sm_pInstance->getTemporaryView(kind);
    }

    shelltest::RecordingWindows windows;
    shelltest::ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    shelltest::FakeSongPlayer player;
    shelltest::ScopedNeighbour<Tumbra::ShellSongPlayer> playerSlot { Tumbra::ShellNeighbours::songPlayer, &player };
    Tumbra::RecordingCountViewController dispatcher;
};

TEST_F(RecordingRoad, AGuitarTakeIsRecordedPreviewedAndClosed)
{
    dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
    EXPECT_TRUE(dispatcher.isState("RecordingOnlyGuitarRecording"));
    auto* overlay = view(Tumbra::TemporaryView::recordingInput);
    ASSERT_NE(dynamic_cast<Tumbra::OverlayView*>(overlay), nullptr);
    EXPECT_EQ(overlay->getBounds(), juce::Rectangle<int>(201, 285, 770, 195));
    EXPECT_TRUE(player.calls.contains("StartRecording")) << player.calls.joinIntoString("|");

    player.conversionSucceeded = true;
    dispatcher.pushNotifyStateUpdated("ActionControlsStop");
    EXPECT_TRUE(dispatcher.isState("RecordingOnlyGuitarPreviewStop"));
    EXPECT_TRUE(player.calls.contains("StopRecording"));
    auto* bar = dynamic_cast<Tumbra::PreviewController*>(view(Tumbra::TemporaryView::previewController));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(201, 380, 500, 100));

    // Export and folder leave the preview as it is.
    tumbra::test::TempFolder folder;
    const auto take = folder.child("take.wav");
    take.replaceWithText("RIFF");
    player.recordedFile = take;
    const auto exported = folder.child("exported");
    Tumbra::setFileChoiceAnswerer([&](const Tumbra::FileChoice&) -> std::optional<juce::File> { return exported; });
    bar->getButton(1).triggerClick();
    pump(50);
    Tumbra::setFileChoiceAnswerer(nullptr);
    EXPECT_EQ(folder.child("exported.wav").loadFileAsString(), "RIFF");

    {
        tumbra::test::FakeXdgOpen desktop;
        bar->getButton(4).triggerClick();
        pump(50);
        EXPECT_EQ(desktop.starts(),
                  juce::StringArray({ "1|" + CTUUtilities::GetMyRecordingsFolderPath(false) + "|" }));
    }
    EXPECT_TRUE(dispatcher.isState("RecordingOnlyGuitarPreviewStop"));

    player.calls.clear();
    bar->getButton(3).triggerClick();
    pump(50);
    EXPECT_TRUE(dispatcher.isState("Initial"));
    EXPECT_TRUE(player.calls.contains("exitPreview")) << player.calls.joinIntoString("|");
}

TEST_F(RecordingRoad, TheCountInsCloseButtonDiscardsTheStandingByTake)
{
    player.songLoaded = true;
    dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
    ASSERT_TRUE(dispatcher.isState("RecordingCounting"));
    auto* count = dynamic_cast<Tumbra::RecordingCountView*>(view(Tumbra::TemporaryView::recordingCount));
    ASSERT_NE(count, nullptr);
    EXPECT_NE(view(Tumbra::TemporaryView::recordingInput), nullptr);
    EXPECT_TRUE(player.calls.contains("ToggleRecording"));

    player.calls.clear();
    count->getCloseButton().triggerClick();
    pump(50);
    EXPECT_TRUE(dispatcher.isState("Initial"));
    EXPECT_EQ(view(Tumbra::TemporaryView::recordingCount), nullptr);
    EXPECT_EQ(player.calls, juce::StringArray({ "Stop", "StopRecording" }));
}
} // namespace
