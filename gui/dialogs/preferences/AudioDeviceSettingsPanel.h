#pragma once

#include "gui/dialogs/preferences/AudioDeviceSelector.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The input level of a device manager as a small meter; while it exists the
// manager measures its input level.
class InputLevelMeter : public juce::Component, public juce::Timer
{
public:
    // Changes of the level at or below this do not repaint.
    static constexpr double kRepaintThreshold = 0.005;

    explicit InputLevelMeter(juce::AudioDeviceManager& manager);

    double getLevel() const noexcept { return m_dLevel; }

    void timerCallback() override;
    void paint(juce::Graphics&) override;

private:
    juce::AudioDeviceManager::LevelMeter::Ptr m_inputLevelGetter;
    double m_dLevel = 0.0;
};

// The settings of one device type: the output and input devices (with a test
// tone and an input level meter), the active channels, the sample rate and
// buffer size, and the device's own control panel. Every change goes to the
// device manager at once, and the panel reads everything again whenever the
// manager reports a change; it keeps no setting of its own.
//
// Message thread only.
class AudioDeviceSettingsPanel : public juce::Component,
                                 public juce::ChangeListener,
                                 public juce::ComboBox::Listener,
                                 public juce::Button::Listener
{
public:
    class ChannelSelectorListBox;

    AudioDeviceSettingsPanel(juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup,
                             bool hideAdvancedOptionsWithButton);
    ~AudioDeviceSettingsPanel() override;

    void updateAllControls();
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateControlPanelButton();
    void updateSampleRateComboBox(juce::AudioIODevice* device);
    void updateBufferSizeComboBox(juce::AudioIODevice* device);
    void addNamesToDeviceBox(juce::ComboBox& box, bool inputs);

    // Stands in for the asynchronous warning box that reports a device that
    // would not open (tests); an empty function brings the box back.
    using ErrorBox = std::function<void(const juce::String& message)>;
    static void setErrorBox(ErrorBox box);

    // The item text of a buffer size at a sample rate.
    static juce::String bufferSizeText(int size, double rate);

    // The controls, each null while absent.
    CTUComboBox* getOutputDeviceBox() const noexcept { return m_pOutputDeviceBox.get(); }
    CTUComboBox* getInputDeviceBox() const noexcept { return m_pInputDeviceBox.get(); }
    CTUComboBox* getSampleRateBox() const noexcept { return m_pSampleRateBox.get(); }
    CTUComboBox* getBufferSizeBox() const noexcept { return m_pBufferSizeBox.get(); }
    CTUTextButton* getTestButton() const noexcept { return m_pTestButton.get(); }
    InputLevelMeter* getInputLevelMeter() const noexcept { return m_pInputLevelMeter.get(); }
    juce::TextButton* getControlPanelButton() const noexcept { return m_pControlPanelButton.get(); }
    juce::TextButton* getShowAdvancedButton() const noexcept { return m_pShowAdvancedButton.get(); }
    ChannelSelectorListBox* getOutputChannelList() const noexcept { return m_pOutputChannelList.get(); }
    ChannelSelectorListBox* getInputChannelList() const noexcept { return m_pInputChannelList.get(); }

    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { updateAllControls(); }

private:
    juce::AudioDeviceManager& manager() const noexcept { return *m_setup.manager; }
    // A label left of the control, in the panel's style.
    std::unique_ptr<juce::Label> makeLabel(const char* key, juce::Component& control);
    std::unique_ptr<CTUComboBox> makeBox();
    void showCurrentDevice(juce::ComboBox* box, bool input);
    // Creates, refreshes or removes a channel list as the device needs one.
    void updateChannelList(std::unique_ptr<ChannelSelectorListBox>& list, std::unique_ptr<juce::Label>& label,
                           bool input);

    juce::AudioIODeviceType& m_type;
    const AudioDeviceSetupDetails m_setup;

    std::unique_ptr<CTUComboBox> m_pOutputDeviceBox;
    std::unique_ptr<CTUComboBox> m_pInputDeviceBox;
    std::unique_ptr<CTUComboBox> m_pSampleRateBox;
    std::unique_ptr<CTUComboBox> m_pBufferSizeBox;
    std::unique_ptr<juce::Label> m_pOutputDeviceLabel;
    std::unique_ptr<juce::Label> m_pInputDeviceLabel;
    std::unique_ptr<juce::Label> m_pSampleRateLabel;
    std::unique_ptr<juce::Label> m_pBufferSizeLabel;
    std::unique_ptr<juce::Label> m_pInputChannelsLabel;
    std::unique_ptr<juce::Label> m_pOutputChannelsLabel;
    std::unique_ptr<CTUTextButton> m_pTestButton;
    std::unique_ptr<InputLevelMeter> m_pInputLevelMeter;
    std::unique_ptr<juce::TextButton> m_pControlPanelButton;
    std::unique_ptr<juce::TextButton> m_pShowAdvancedButton;
    std::unique_ptr<ChannelSelectorListBox> m_pInputChannelList;
    std::unique_ptr<ChannelSelectorListBox> m_pOutputChannelList;
};

// A list of a device's input or output channels, each with a toggle that
// switches the channel on or off in the device manager's setup; in pairs
// when the setup asks for stereo pairs.
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public juce::ListBox, public juce::ListBoxModel
{
public:
    enum BoxType { audioInputType = 0, audioOutputType = 1 };

    ChannelSelectorListBox(const AudioDeviceSetupDetails& setup, BoxType type, const juce::String& noItemsMessage);
    ~ChannelSelectorListBox() override;

    void refresh();
    const juce::StringArray& getItems() const noexcept { return m_items; }
    // The height of the rows, at least two and at most what fits maxHeight.
    int getBestHeight(int maxHeight);

    int getNumRows() override { return m_items.size(); }
    void paint(juce::Graphics&) override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override { flipEnablement(row); }
    void returnKeyPressed(int row) override { flipEnablement(row); }
    void flipEnablement(int row);

    // Switches the bit at the index, keeping between minimum and maximum set
    // bits: a set bit stays when only the minimum is set; a new one first
    // clears the lowest set bit below it, else the highest, when the
    // maximum is reached.
    static void flipBit(juce::BigInteger& bits, int index, int minNumber, int maxNumber);
    // The row text of a pair of channel names: "Input 1" and "Input 2" give
    // "Input 1 + 2".
    static juce::String pairName(const juce::String& first, const juce::String& second);

private:
    bool isRowEnabled(int row) const;

    const AudioDeviceSetupDetails m_setup;
    const BoxType m_type;
    const juce::String m_sNoItemsMessage;
    juce::StringArray m_items;
    juce::Image m_toggle;
};
