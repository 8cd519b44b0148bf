/*
 * Builds the General preferences page and moves values between its controls and two singletons:
 * GuiManager for the knob mode and the hint switch, Preferences for the browser address. A user's
 * edit arrives in a listener callback, is written to its singleton, and then update() reads the
 * values back into the controls. update() sets the controls without notifying, so the read-back
 * does not start another round of callbacks. Either singleton may be null, in which case writes
 * are dropped and reads use a fallback.
 */
#include "gui/dialogs/preferences/PreferencesGeneral.h"

#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace Tumbra
{
// Gives the toggle's caption the same preferences font that the labels receive through setFont().
juce::Font PreferencesGeneral::PreferencesToggle::getFont() const
{
    return FontManager::preferences();
}

PreferencesGeneral::PreferencesGeneral()
    : juce::Component("PreferencesGeneral"),
      m_restoreAddress("ButtonInitializeURL", Tumbra::preferencesText("Preferences_General_BasicOperation_InitializeURL"))
{
    initialize();
}

PreferencesGeneral::~PreferencesGeneral()
{
    if (auto* preferences = Preferences::sm_pInstance)
    {
        // Listeners are told under the store's lock.
        const juce::ScopedLock lock(*preferences->ObtainCriticalSection());
        // Without this the store would keep a pointer to a destroyed page. Taking the lock makes
        // the removal wait for a notification still running on another thread.
        preferences->RemoveListener(this);
    }
}

void PreferencesGeneral::initialize()
{
    // This covers the page's own background only; the address field can still take the focus.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);

    const auto font = FontManager::preferences();
    for (auto* caption : { &m_knobModeLabel, &m_addressLabel })
    {
        caption->setFont(font);
        caption->setJustificationType(juce::Justification::centredRight);
        caption->setEditable(false, false, false);
        caption->setColour(juce::Label::textColourId, Tumbra::TextColour);
        addAndMakeVisible(*caption);
    }
    m_knobModeLabel.setText(Tumbra::preferencesText("Preferences_General_BasicOperation_KnobMode"), juce::dontSendNotification);
    m_addressLabel.setText(Tumbra::preferencesText("Preferences_General_BasicOperation_TabSearch"), juce::dontSendNotification);

    m_knobMode.m_font = font;
    m_knobMode.setJustificationType(juce::Justification::centredLeft);
    m_knobMode.setEditableText(false);
    m_knobMode.setColour(juce::ComboBox::textColourId, Tumbra::TextColour);
    // Item ids start at 1 because a combo box reserves 0 for "nothing selected". The item index,
    // id minus one, is the knob mode itself, so the order of these two lines must match the mode
    // numbers.
    m_knobMode.addItem(Tumbra::preferencesText("Menu_Preferences_General_BasicOperation_KnobMode_Linear"), 1);
    m_knobMode.addItem(Tumbra::preferencesText("Menu_Preferences_General_BasicOperation_KnobMode_Rorary"), 2);
    m_knobMode.addListener(this);
    addAndMakeVisible(m_knobMode);

    m_address.setFont(FontManager::defaultFont(12.0f));
    m_address.setJustificationType(juce::Justification::centredLeft);
    // Leaving the field keeps what was typed.
    m_address.setEditable(true, false, false);
    m_address.setColour(juce::Label::backgroundColourId, juce::Colours::white);
    m_address.setColour(juce::Label::textColourId, juce::Colours::black);
    m_address.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    m_address.setColour(juce::TextEditor::highlightColourId, Tumbra::SelectedColour.withAlpha(0.7f));
    m_address.setColour(juce::TextEditor::focusedOutlineColourId, Tumbra::SelectedColour);
    m_address.addListener(this);
    addAndMakeVisible(m_address);

    m_restoreAddress.addListener(this);
    addAndMakeVisible(m_restoreAddress);
    m_showHints.setButtonText(Tumbra::preferencesText("Preferences_General_View_ShowHints"));
    m_showHints.setColour(juce::ToggleButton::textColourId, Tumbra::TextColour);
    m_showHints.addListener(this);
    addAndMakeVisible(m_showHints);

    update();
    // Triggers resized(), which measures the caption texts, so they have to be set before this.
    setSize(610, 190);
    // Registered last, so a notification finds a page whose controls are already filled.
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->AddListener(this);
}

void PreferencesGeneral::update()
{
    auto* gui = GuiManager::sm_pInstance;
    // Without a GUI manager the mode falls back to 0, the first item. A mode outside the list,
    // such as 2 with two items, clears the selection instead of showing a wrong one.
    const int mode = gui != nullptr ? gui->getKnobMode(false) : 0;
    if (mode >= 0 && mode < m_knobMode.getNumItems())
        m_knobMode.setSelectedItemIndex(mode, juce::dontSendNotification);
    else
        m_knobMode.setSelectedId(0, juce::dontSendNotification);

    auto* preferences = Preferences::sm_pInstance;
    m_address.setText(preferences != nullptr
                          ? preferences->GetStringAttribute(PrefsWebsiteSection, {}, PrefsWebsiteURL, {})
                          : juce::String(),
                      juce::dontSendNotification);
    m_showHints.setToggleState(gui != nullptr && gui->IsTooltipEnabled(), juce::dontSendNotification);
}

void PreferencesGeneral::resized()
{
    const auto font = m_addressLabel.getFont();
    const int widest = juce::jmax(font.getStringWidth(m_knobModeLabel.getText()),
                                  font.getStringWidth(m_addressLabel.getText()));
    // The caption column is at least 180 wide: with texts up to 170 the controls start at x 185
    // and the address field ends at 607, inside the 610 page. Longer translations push the
    // controls to the right.
    const int captionWidth = juce::jmax(widest, 170) + 10;
    m_knobModeLabel.setBounds(0, 24, captionWidth, 24);
    m_addressLabel.setBounds(0, 70, captionWidth, 24);
    const int x = captionWidth + 5;
    m_knobMode.setBounds(x, 22, 170, 28);
    m_address.setBounds(x, 70, 422, 24);
    m_restoreAddress.setBounds(x, 100, 170, 28);
    m_showHints.setBounds(captionWidth, 141, 180, 24);
}

void PreferencesGeneral::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &m_knobMode)
        return;
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setKnobMode(m_knobMode.getSelectedItemIndex());
    update();
}

// Shared by typing in the field and by the restore button. It does not touch the field, so callers
// run update() afterwards.
void PreferencesGeneral::storeAddress(const juce::String& text)
{
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(PrefsWebsiteSection, {}, PrefsWebsiteURL, text);
}

void PreferencesGeneral::labelTextChanged(juce::Label* label)
{
    if (label != &m_address)
        return;
    storeAddress(m_address.getText());
    update();
}

void PreferencesGeneral::buttonClicked(juce::Button* button)
{
    if (button == &m_showHints)
    {
        // The toggle has already flipped when the click is reported, so its state is the new
        // setting.
        if (auto* gui = GuiManager::sm_pInstance)
            gui->SetTooltipEnabled(m_showHints.getToggleState());
    }
    else if (button == &m_restoreAddress)
        storeAddress(PrefsWebsiteURLDefault.toString(false));
    else
        return;
    update();
}

// The arguments are ignored: whichever attribute changed, the whole page is read again.
void PreferencesGeneral::attributeChanged(const juce::String&, const juce::String&, const juce::String&)
{
    update();
}
} // namespace Tumbra
