#pragma once

#include "gui/dialogs/preferences/AudioDeviceSelector.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CTUEffectManager;

// The Hardware page on the platform-device path: the device selector on top
// and, below a separator, the microphone's level, echo send and on/off. The
// microphone controls act on the final mixer's channel 2 and the vocal echo
// through the effect manager, which keeps their values; the page stores
// nothing itself.
class PreferencesHardware : public juce::Component,
                            public juce::ChangeListener,
                            public juce::Button::Listener,
                            public juce::Slider::Listener,
                            public AudioDeviceSelectorListener
{
public:
    // The final five-channel mixer, four parameters per channel, and the
    // vocal echo's send.
    static constexpr int kMixerGroup = 8;
    static constexpr int kMicVolume = 4;
    static constexpr int kMicSwitch = 6;
    static constexpr int kEchoGroup = 5;
    static constexpr int kEchoSend = 0;
    // Room below the selector for the separator and the microphone controls.
    static constexpr int kControlsHeight = 110;

    PreferencesHardware(juce::AudioDeviceManager& devices, CTUEffectManager& effects);
    ~PreferencesHardware() override;

    // The preferences view, which lays out again when the page's height
    // changes.
    void setParent(juce::Component* parent) { m_pParent = parent; }
    void update();

    AudioDeviceSelector& getSelector() noexcept { return *m_pSelector; }
    CTUKnob& getMicLevelKnob() noexcept { return *m_pMicLevel; }
    CTUKnob& getMicEchoKnob() noexcept { return *m_pMicEcho; }
    CTUToggleButton& getMicOnOffToggle() noexcept { return *m_pMicOnOff; }

    void audioDeviceSelectorSizeChanged(AudioDeviceSelector* selector) override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override {}
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<CTULabel> makeLabel(const char* key);
    std::unique_ptr<CTUKnob> makeKnob(double initialValue);

    juce::AudioDeviceManager& m_devices;
    CTUEffectManager& m_effects;
    juce::Component* m_pParent = nullptr;
    std::unique_ptr<AudioDeviceSelector> m_pSelector;
    std::unique_ptr<CTUKnob> m_pMicLevel;
    std::unique_ptr<CTUKnob> m_pMicEcho;
    std::unique_ptr<CTUToggleButton> m_pMicOnOff;
    std::unique_ptr<CTULabel> m_pMicLevelLabel;
    std::unique_ptr<CTULabel> m_pMicEchoLabel;
};

// The Hardware page on the interface's own driver path: one "Response"
// slider whose positions stand for the buffer sizes the driver offers, from
// faster response on the left to slower on the right.
class PreferencesHardwareEgosys : public juce::Component,
                                  public juce::Slider::Listener,
                                  public juce::ComboBox::Listener
{
public:
    static constexpr int kStartPosition = 3;

    using SizeList = std::function<juce::Array<int>()>;
    using SizeSetter = std::function<void(int)>;

    // The device manager's buffer sizes and setter.
    PreferencesHardwareEgosys();
    PreferencesHardwareEgosys(SizeList sizes, SizeSetter setter);
    ~PreferencesHardwareEgosys() override;

    void init();
    void refresh();

    juce::Slider& getResponseSlider() noexcept { return m_responseSlider; }

    void sliderValueChanged(juce::Slider* slider) override;
    void responseSliderValueChanged(juce::Slider* slider);
    void comboBoxChanged(juce::ComboBox*) override {}
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    SizeList m_sizes;
    SizeSetter m_setSize;
    juce::Array<juce::Component*> m_items;
    CTUSlider m_responseSlider;
    CTULabel m_response;
    CTULabel m_faster;
    CTULabel m_slower;
};
