#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/SegmentedLevelMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

class CTUKnob;

namespace Tumbra
{
// A header strip for one pair of the final mixer's live levels: a label
// picture, a knob for the matching level parameter and one segmented meter
// per level. The levels are read on the 100 ms tick; the meters animate on
// their own 20 ms tick.
class LevelMeterHolderBase : public juce::Component,
                             public juce::Slider::Listener,
                             public GuiManagerListener,
                             public PlayerAreaPlayerListener
{
public:
    // The final mixer of the effect manager.
    static constexpr int kMixerGroup = 8;
    static constexpr int kNumSegments = 36;

    LevelMeterHolderBase() = default;
    ~LevelMeterHolderBase() override;

    virtual juce::String getLabelText() const = 0;
    // One linear level per meter.
    virtual std::vector<double> getValues() const = 0;
    virtual int getNumMeters() const = 0;
    virtual juce::String getImageLabelName() const = 0;
    virtual int getLevelParamIndex() const = 0;

    // Builds the meters and the knob and sizes the holder; called once after
    // the holder was added to its parent.
    void initialize();
    void refresh();

    // A new song: the meters start from the floor at the next poll, so the
    // old song's peak does not linger over the new one. Safe from any thread
    // (the song player announces a new song from its own).
    void resetOnNextPoll() noexcept { m_bResetPending.store(true); }
    void OnTUAudioPlayerManagerSongChanged() override { resetOnNextPoll(); }

    void knobModeChanged() override;
    void sliderValueChanged(juce::Slider*) override;
    void guiIdle100() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // For the tests.
    SegmentedLevelMeter& meter(int index) { return *m_apMeters[static_cast<size_t>(index)]; }
    CTUKnob& knob() { return *m_pKnob; }

private:
    void updateKnob();

    std::vector<std::unique_ptr<SegmentedLevelMeter>> m_apMeters;
    std::unique_ptr<CTUKnob> m_pKnob;
    juce::Image m_backImage;
    juce::Image m_labelImage;
    std::atomic<bool> m_bResetPending { false };
    bool m_bRegistered = false;
    PlayerAreaPlayer* m_pPlayer = nullptr;
};

// The guitar's level before the final mix, left and right.
class LevelMeterHolderGuitar : public LevelMeterHolderBase
{
public:
    juce::String getLabelText() const override { return "Guitar"; }
    std::vector<double> getValues() const override;
    int getNumMeters() const override { return 2; }
    juce::String getImageLabelName() const override { return "LabelGuitar"; }
    int getLevelParamIndex() const override { return 0; }
};

// The master output, left and right.
class LevelMeterHolderMaster : public LevelMeterHolderBase
{
public:
    juce::String getLabelText() const override { return "Master Out"; }
    std::vector<double> getValues() const override;
    int getNumMeters() const override { return 2; }
    juce::String getImageLabelName() const override { return "LabelMaster"; }
    int getLevelParamIndex() const override { return 20; }
};
} // namespace Tumbra
