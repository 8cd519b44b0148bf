#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/TaskDispatcher.h"
#include "engine/TUAudioProcessRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class CTUTextButton;

namespace Tumbra
{
// The framed plate of the recording overlay and the preview bar: eight
// border pieces around a dark fill. A missing piece counts as empty.
class ModalFrame
{
public:
    ModalFrame();
    void paint(juce::Graphics& g, int width, int height) const;

private:
    std::array<juce::Image, 8> m_aImages;
};

// One live level trace of the recording overlay. The audio thread feeds it
// through a recording tap; the 20 ms GUI tick repaints it.
//
// A point is the mean absolute sample of its frames, over the channels the
// tap hands over, shown on a decibel scale: kFloorDb and below on the centre
// line, 0 dBFS at the view's edges. A guitar straight into the interface
// peaks near -36 dBFS and a song near 0: on a linear scale the one is flat
// while the other fills the view, and a stereo mix stands twice as tall as
// the same level on one channel.
class LiveAudioInputView : public juce::Component, public CTUAudioProcessRecorder, public GuiManagerListener
{
public:
    enum Input : int
    {
        kGuitar = 0,
        kMusicAndGuitar = 1
    };
    static constexpr int kRingSize = 1024;
    // One point per this many frames plus one.
    static constexpr int kFramesPerPoint = 100;
    // The level at the centre line.
    static constexpr float kFloorDb = -60.0f;

    // The share of the half height a mean absolute level stands out of the
    // centre line: 0 at kFloorDb and below, 1 at 0 dBFS and above.
    static float heightOf(float meanAbsolute) noexcept;

    explicit LiveAudioInputView(int input);
    ~LiveAudioInputView() override;

    void guitarEffectRecording(const float* const* channels, int numChannels, int numFrames) override;
    void masterOutputRecording(const float* const* channels, int numChannels, int numFrames) override;
    void guiIdle20() override;
    void paint(juce::Graphics& g) override;

    const juce::String& getLabel() const noexcept { return m_sLabel; }
    // The newest point and the one age points older (0 the newest), as the
    // share of the half height it is drawn with.
    float getPoint(int age) const noexcept;
    // The tallest column the view draws now, in pixels from the centre line.
    int getTallestColumn() const noexcept;
    int getWriteIndex() const noexcept { return m_iWriteIndex.load(std::memory_order_relaxed); }

private:
    // Runs on the audio thread: no allocation, no lock.
    void meter(const float* const* channels, int numChannels, int numFrames) noexcept;

    const int m_iInput;
    std::array<float, kRingSize> m_afLevels {};
    std::atomic<int> m_iWriteIndex { 0 };
    int m_iCountdown = 0;
    float m_fAccumulator = 0.0f;
    int m_iSamples = 0; // in the accumulator
    juce::String m_sLabel;
};

// The framed overlay with the guitar trace and the mix trace while a take is
// recorded.
class OverlayView : public juce::Component, public juce::MessageListener, private juce::Button::Listener
{
public:
    OverlayView();
    ~OverlayView() override;

    void handleMessage(const juce::Message&) override {}
    void paint(juce::Graphics& g) override;
    void resized() override;

    LiveAudioInputView& getGuitarTrace() const { return *m_pGuitarTrace; }
    LiveAudioInputView& getMixTrace() const { return *m_pMixTrace; }
    CTUTextButton& getCloseButton() const { return *m_pCloseButton; }

private:
    void buttonClicked(juce::Button* button) override;

    std::unique_ptr<LiveAudioInputView> m_pGuitarTrace;
    std::unique_ptr<LiveAudioInputView> m_pMixTrace;
    ModalFrame m_frame;
    std::unique_ptr<CTUTextButton> m_pCloseButton;
};

// The bar after a successful take: re-take, export, folder and close; each
// button fires its component ID.
class PreviewController : public juce::Component,
                          public juce::DeletedAtShutdown,
                          private juce::Button::Listener,
                          public TaskFirer
{
public:
    PreviewController();
    ~PreviewController() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // In the order re-take, export, close picture, close, folder.
    CTUTextButton& getButton(int index) const { return *m_apButtons[static_cast<std::size_t>(index)]; }

private:
    void buttonClicked(juce::Button* button) override;

    std::array<std::unique_ptr<CTUTextButton>, 5> m_apButtons;
    ModalFrame m_frame;
};

// "Are You Ready?" and a four-beat count at the song's tempo before a take
// with count-in; then it fires the event that starts the recording.
class RecordingCountView : public juce::Component,
                           private juce::Timer,
                           private juce::Button::Listener,
                           public TaskFirer,
                           public RecordingCountControl
{
public:
    RecordingCountView();
    ~RecordingCountView() override;

    void setPreCount(int beats) override { m_iPreCount = beats; }
    void startBeats(int periodMs) override { startTimer(periodMs); }
    void handleCommandMessage(int commandId) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    static constexpr const char* kGreeting = "Are You Ready?";
    static constexpr float kGreetingHeight = 125.0f;
    static constexpr float kCountHeight = 400.0f;
    // The panel under a text drawn at that height.
    juce::Rectangle<int> panelFor(const juce::String& text, float height) const;

    bool isCounting() const noexcept { return m_bCounting; }
    // What the view shows over its dimming: "Are You Ready?", the count, or
    // nothing while it has no beat.
    juce::String getShownText() const;
    int getCount() const noexcept { return m_iCount; }
    int getPreCount() const noexcept { return m_iPreCount; }
    CTUTextButton& getCloseButton() const { return *m_pCloseButton; }

private:
    void buttonClicked(juce::Button* button) override;
    static constexpr int kPanelPadding = 24;
    static constexpr int kPanelMargin = 16;
    juce::Font fontFor(const juce::String& text, float height) const;
    juce::Rectangle<int> textBox(const juce::String& text, float height) const;
    void drawCentred(juce::Graphics& g, const juce::String& text, float height) const;

    std::unique_ptr<CTUTextButton> m_pCloseButton;
    bool m_bCounting = false;
    int m_iCount = 4;
    int m_iPreCount = 0;
};
} // namespace Tumbra
