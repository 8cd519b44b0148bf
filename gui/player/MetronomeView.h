#pragma once

#include "gui/player/SidebarTemplate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>
#include <utility>

class CTUSlider;
class DragValueEditLabel;

// Turns a series of button taps into a tempo: the mean of up to the 14
// newest gaps of the series; a pause longer than one beat at the lowest
// tempo plus a second starts a new series.
class TapTempo
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRingSize = 16;
    static constexpr int kMaxAveraged = 14;

    // The clock taps are timed by, in seconds of a monotonic clock (the
    // steady clock unless another is set, as a test sets its own).
    using Now = double (*)(void* context);
    void setClock(Now now, void* context) noexcept
    {
        m_now = now;
        m_pClockContext = context;
    }

    // A tap at the clock's present; true when it gave a new tempo.
    bool Tap();
    // A tap at a given time in seconds of a monotonic clock.
    bool TapAt(double seconds);
    // A tempo set elsewhere: the next tap starts a new series.
    void Reset(float tempo);
    float getTempo() const noexcept { return m_fTempo; }

private:
    float m_fLowestTempo = 20.0f;
    float m_fHighestTempo = 400.0f;
    double m_dLastTapTime = 0.0;
    double m_adIntervals[kRingSize] = {};
    int m_iIntervalCount = 0;
    double m_dIntervalSum = 0.0;
    int m_iWriteIndex = 0;
    float m_fTempo = 120.0f;
    Now m_now = nullptr;
    void* m_pClockContext = nullptr;
};

// The metronome panel: tempo (typed, dragged, stepped or tapped), the beat
// pattern with or without accent, the click sound, the level and on/off.
// Every value lives in the effect manager's metronome (group 3).
class MetronomeView : public SidebarTemplateView, public juce::Slider::Listener, public juce::Label::Listener
{
public:
    static constexpr int kGroup = 3;
    enum Param
    {
        kTempo = 0,
        kBeat = 1,
        kRhythm = 2,
        kLevel = 3,
        kStart = 4,
        kAccentSound = 5,
        kFirstRhythmSound = 6,
    };
    static constexpr int kNumBeatSets = 11;
    static constexpr int kNumBeatSets2 = 3;
    static const std::pair<int, int> m_beatSets[kNumBeatSets];
    static const std::pair<int, int> m_beatSets2[kNumBeatSets2];
    // Pair i of the table that matches the current BEAT (accent or not).
    static std::pair<int, int> getBeatSet(int i);

    class BeatSelector;
    class SoundSelector;

    MetronomeView();
    ~MetronomeView() override;

    void customize() override;
    void update() override;
    void updatePowerButton() override;
    void powerButtonClicked(juce::Button*) override;
    int getDefaultHeight() const override { return 142; }

    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override;
    void labelTextChanged(juce::Label*) override;
    void resized() override;
    void OnTUEffectMetronomeProgramChanged(CTUEffectManager*) override;
    void OnTUEffectSetParameterSend(CTUEffectManager*, int group, int parameter, int, double, double) override;

    // For the tests.
    DragValueEditLabel& tempoLabel() { return *m_pTempoLabel; }
    CTUTextButton& upButton() { return *m_pUpButton; }
    CTUTextButton& downButton() { return *m_pDownButton; }
    CTUTextButton& tapButton() { return *m_pTapButton; }
    CTUTextButton& accentButton() { return *m_pAccentButton; }
    CTUSlider& levelSlider() { return *m_pLevelSlider; }
    SidebarTemplateSelector& beatSelector();
    SidebarTemplateSelector& soundSelector();
    TapTempo& tapTempo() { return m_tapTempo; }

private:
    double get(int param) const;
    void set(int param, double value);
    double clampTempo(double tempo) const;
    void accentClicked();

    std::unique_ptr<DragValueEditLabel> m_pTempoLabel;
    std::unique_ptr<CTUTextButton> m_pUpButton;
    std::unique_ptr<CTUTextButton> m_pDownButton;
    std::unique_ptr<CTUTextButton> m_pTapButton;
    std::unique_ptr<CTUTextButton> m_pAccentButton;
    std::unique_ptr<CTUSlider> m_pLevelSlider;
    std::unique_ptr<BeatSelector> m_pBeatSelector;
    std::unique_ptr<SoundSelector> m_pSoundSelector;
    juce::MouseCursor m_cursor;
    TapTempo m_tapTempo;
};
