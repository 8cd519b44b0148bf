#pragma once

#include "gui/toolkit/TUComboBox.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioDeviceSettingsPanel;

namespace Tumbra
{
// A combo box of the device selector and its panel: the preference font and
// text colour.
std::unique_ptr<CTUComboBox> makeDeviceComboBox();
// The message of an empty list, in grey in the list's top half.
void paintEmptyListMessage(juce::Graphics& g, const juce::Component& list, const juce::String& message);
} // namespace Tumbra

// What the selector hands its settings panel and channel lists.
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0;
    int maxNumInputChannels = 0;
    int minNumOutputChannels = 0;
    int maxNumOutputChannels = 0;
    bool useStereoPairs = false;
};

class AudioDeviceSelector;

// Told when the selector's content no longer fits its height.
class AudioDeviceSelectorListener
{
public:
    virtual ~AudioDeviceSelectorListener() = default;
    virtual void audioDeviceSelectorSizeChanged(AudioDeviceSelector* selector) = 0;
};

// Picks the audio hardware on a JUCE device manager: the device type when
// there is more than one, and through the settings panel of that type the
// devices, channels, sample rate and buffer size. Every choice goes to the
// manager at once; the manager's change notifications rebuild the controls.
// Optional MIDI input list and MIDI output box below.
//
// Message thread only.
class AudioDeviceSelector : public juce::Component,
                            public juce::ComboBox::Listener,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    class MidiInputSelectorListBox;

    AudioDeviceSelector(juce::AudioDeviceManager& manager, int minInputChannels, int maxInputChannels,
                        int minOutputChannels, int maxOutputChannels, bool showMidiInputs,
                        bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                        bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSelector() override;

    // The owner sets it directly after construction.
    AudioDeviceSelectorListener* m_pListener = nullptr;

    void updateAllControls();
    // The height the content needs at the current size.
    int getPreferredHeight() const;

    CTUComboBox* getDeviceTypeBox() const noexcept { return m_pDeviceTypeBox.get(); }
    AudioDeviceSettingsPanel* getSettingsPanel() const noexcept { return m_pPanel.get(); }
    juce::ListBox* getMidiInputList() const noexcept;
    CTUComboBox* getMidiOutputBox() const noexcept { return m_pMidiOutputBox.get(); }

    void resized() override;
    void childBoundsChanged(juce::Component* child) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button*) override {}
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updateAllControls(); }

private:
    // The MIDI input list's height for the space below y.
    int midiListHeight(int y) const;

    juce::AudioDeviceManager& m_deviceManager;
    std::unique_ptr<CTUComboBox> m_pDeviceTypeBox;
    std::unique_ptr<juce::Label> m_pDeviceTypeLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> m_pPanel;
    juce::String m_sPanelType;
    const int m_iMinOutputChannels;
    const int m_iMaxOutputChannels;
    const int m_iMinInputChannels;
    const int m_iMaxInputChannels;
    const bool m_bShowChannelsAsStereoPairs;
    const bool m_bHideAdvancedOptionsWithButton;
    std::unique_ptr<MidiInputSelectorListBox> m_pMidiInputList;
    std::unique_ptr<CTUComboBox> m_pMidiOutputBox;
    std::unique_ptr<juce::Label> m_pMidiInputLabel;
    std::unique_ptr<juce::Label> m_pMidiOutputLabel;
    juce::Array<juce::MidiDeviceInfo> m_midiOutputs;
};
