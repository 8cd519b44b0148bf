/*
 * Shows the recording format, bit rate and automatic stop setting, and writes changes to the
 * preferences store. A choice in either box is stored as an item index, after which a posted
 * message makes handleMessage() call Refresh(), which reads the store again. Layout calls
 * Refresh() too, and that is how the controls get their first values. The controls are filled
 * without notification, so reading never causes a write.
 */
#include "gui/dialogs/preferences/PreferencesRecording.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace
{
constexpr const char* kSection = "Recording3";
constexpr const char* kParameter = "Settings";
constexpr int kWidth = 610;
constexpr int kBottomMargin = 20;


// Without a store the index is 0, which selects WAV and the lowest bit rate.
int storedIndex(const char* attribute)
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences != nullptr ? preferences->GetIntAttribute(kSection, kParameter, attribute, 0) : 0;
}

void store(const char* attribute, int index)
{
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(kSection, kParameter, attribute, index);
}

// Selects the item at the index, or none when the index is out of range.
void showIndex(juce::ComboBox& box, int index)
{
    if (index >= 0 && index < box.getNumItems())
        box.setSelectedItemIndex(index, juce::dontSendNotification);
    else
        box.setSelectedId(0, juce::dontSendNotification);
}
} // namespace

// The position in this table is what gets stored, so reordering it would change the meaning of
// saved settings. RefreshAudioFormat() also relies on the uncompressed formats being 0 and 1. The
// bit rates below are stored by position as well: 2 means 128 kbps.
const char* const PreferencesRecording::sm_asFormats[kNumFormats] = { "WAV", "AIFF", "AAC", "MP3" };
const char* const PreferencesRecording::sm_asBitRateLocalizedKeys[kNumBitRates] = {
    "Menu_Preferences_Recording_BitRate_64kbps",  "Menu_Preferences_Recording_BitRate_96kbps",
    "Menu_Preferences_Recording_BitRate_128kbps", "Menu_Preferences_Recording_BitRate_160kbps",
    "Menu_Preferences_Recording_BitRate_192kbps", "Menu_Preferences_Recording_BitRate_256kbps",
    "Menu_Preferences_Recording_BitRate_320kbps",
};

PreferencesRecording::PreferencesRecording() : juce::Component("TUPreferencesRecordingPane")
{
    const auto font = FontManager::preferences();
    for (auto* label : { &m_formatLabel, &m_bitRateLabel, &m_note })
    {
        label->setFont(font);
        label->setColour(juce::Label::textColourId, Tumbra::TextColour);
        addAndMakeVisible(*label);
    }
    m_formatLabel.setText(Tumbra::preferencesText("Preferences_Rec_AudioFormat"), juce::dontSendNotification);
    m_bitRateLabel.setText(Tumbra::preferencesText("Preferences_Rec_SoundQuality"), juce::dontSendNotification);
    m_formatLabel.setJustificationType(juce::Justification::centredRight);
    m_bitRateLabel.setJustificationType(juce::Justification::centredRight);
    m_note.setText(Tumbra::preferencesText("Preferences_Rec_FormatBitRate_Note"), juce::dontSendNotification);
    m_note.setJustificationType(juce::Justification::topLeft);
    m_note.setColour(juce::Label::textColourId, Tumbra::AnnotationColour);

    for (auto* box : { &m_format, &m_bitRate })
    {
        box->m_font = font;
        box->setEditableText(false);
        box->setJustificationType(juce::Justification::centredLeft);
        box->setColour(juce::ComboBox::textColourId, Tumbra::TextColour);
        box->setTextWhenNothingSelected({});
        box->addListener(this);
        addAndMakeVisible(*box);
    }
    // Ids are the index plus one, as id 0 means that nothing is selected.
    for (int i = 0; i < kNumFormats; ++i)
        m_format.addItem(juce::String(" ") + sm_asFormats[i], i + 1);
    for (int i = 0; i < kNumBitRates; ++i)
        m_bitRate.addItem(" " + Tumbra::preferencesText(sm_asBitRateLocalizedKeys[i]), i + 1);

    m_autoRecStop.setButtonText(Tumbra::preferencesText("Preferences_Rec_AutoRecStop"));
    m_autoRecStop.setColour(juce::ToggleButton::textColourId, Tumbra::TextColour);
    m_autoRecStop.addListener(this);
    addAndMakeVisible(m_autoRecStop);

    // Laid out on a large page first: the page is as high as its lowest
    // control and a margin.
    setSize(kWidth, 500);
    int bottom = 0;
    for (auto* child : getChildren())
        if (child->isVisible())
            bottom = juce::jmax(bottom, child->getBottom());
    // The automatic stop toggle is lowest, ending at 137 + 24 = 161, so the page becomes 181 high.
    setSize(kWidth, bottom + kBottomMargin);
}

PreferencesRecording::~PreferencesRecording()
{
    m_format.removeListener(this);
    m_bitRate.removeListener(this);
    m_autoRecStop.removeListener(this);
}

void PreferencesRecording::resized()
{
    m_formatLabel.setBounds(42, 24, 158, 24);
    m_format.setBounds(208, 20, 210, 30);
    m_bitRateLabel.setBounds(42, 64, 158, 24);
    m_bitRate.setBounds(208, 60, 210, 30);
    m_note.setBounds(208, 96, 392, 40);
    m_autoRecStop.setBounds(205, 137, 360, 24);
    Refresh();
}

void PreferencesRecording::Refresh()
{
    RefreshAudioFormat();
    RefreshBitRate();
    auto* preferences = Preferences::sm_pInstance;
    // Automatic stop shows as on when there is no store to ask.
    m_autoRecStop.setToggleState(preferences == nullptr || preferences->IsAutoRecStopEnabled(),
                                 juce::dontSendNotification);
}

// WAV and AIFF, 0 and 1, disable the bit rate box, while AAC and MP3, 2 and 3, enable it.
// Disabling leaves the stored rate alone, so it is still there when a compressed format is chosen
// again.
void PreferencesRecording::RefreshAudioFormat()
{
    const int index = storedIndex("Format");
    showIndex(m_format, index);
    // Only the compressed formats have a bit rate; a format out of range
    // leaves the choice open rather than hiding a stored rate.
    m_bitRate.setEnabled(index > 1 || index < 0);
}

// With seven rates, a stored 6 shows 320 kbps and a stored 7 shows no selection.
void PreferencesRecording::RefreshBitRate()
{
    showIndex(m_bitRate, storedIndex("BitRate"));
}

void PreferencesRecording::SetAudioFormat(int index)
{
    store("Format", index);
    // Posted instead of calling Refresh() directly, so the controls are updated from the message
    // loop, after the combo box has finished its own callback. The bit rate box is enabled or
    // disabled at that point.
    postMessage(new CGRVMessage(kRefreshMessage, 0, 0, this));
}

void PreferencesRecording::SetBitRate(int index)
{
    store("BitRate", index);
    postMessage(new CGRVMessage(kRefreshMessage, 0, 0, this));
}

void PreferencesRecording::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &m_format)
        SetAudioFormat(m_format.getSelectedItemIndex());
    else if (box == &m_bitRate)
        SetBitRate(m_bitRate.getSelectedItemIndex());
}

void PreferencesRecording::buttonClicked(juce::Button* button)
{
    // No refresh is posted here: the toggle already shows its new state, and no other control
    // depends on it.
    if (button == &m_autoRecStop)
        if (auto* preferences = Preferences::sm_pInstance)
            preferences->SetAutoRecStopEnabled(m_autoRecStop.getToggleState());
}

void PreferencesRecording::handleMessage(const juce::Message& message)
{
    // Messages of another type or with another code are ignored.
    if (const auto* grv = dynamic_cast<const CGRVMessage*>(&message))
        if (grv->m_iCode == kRefreshMessage)
            Refresh();
}
