#pragma once

#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TULabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The Recording page: the format a finished recording is converted to, the
// bit rate of the two compressed formats and whether recording stops by
// itself. It writes the preferences section "Recording3", parameter
// "Settings", and reads the store again on every refresh.
class PreferencesRecording : public juce::Component,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener,
                             public juce::MessageListener
{
public:
    static constexpr int kNumFormats = 4;
    static constexpr int kNumBitRates = 7;
    static const char* const sm_asFormats[kNumFormats];
    static const char* const sm_asBitRateLocalizedKeys[kNumBitRates];
    // The code of the message a change posts the page to show the store again.
    static constexpr int kRefreshMessage = 0x1233210;

    PreferencesRecording();
    ~PreferencesRecording() override;

    void Refresh();
    void RefreshAudioFormat();
    void RefreshBitRate();
    void SetAudioFormat(int index);
    void SetBitRate(int index);

    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* button) override;
    void handleMessage(const juce::Message& message) override;
    void resized() override;

private:
    CTULabel m_formatLabel { "LabelFormat", {} };
    CTUComboBox m_format { "ComboBoxFormat" };
    CTULabel m_bitRateLabel { "LabelBitRate", {} };
    CTUComboBox m_bitRate { "ComboBoxBitRate" };
    CTULabel m_note { "LabelNote", {} };
    juce::ToggleButton m_autoRecStop { "ButtonAutoRecStop" };
};
