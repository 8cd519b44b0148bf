#pragma once

#include "app/core/Preferences.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
// The General page: how knobs follow the mouse, the in-app browser's start
// address (with a button back to the built-in one) and whether hints show.
// It keeps nothing itself and listens to the preferences store, so it always
// shows what is stored.
class PreferencesGeneral : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Label::Listener,
                           public juce::ComboBox::Listener,
                           public PreferencesListener
{
public:
    PreferencesGeneral();
    ~PreferencesGeneral() override;

    void update();

    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void labelTextChanged(juce::Label* label) override;
    void buttonClicked(juce::Button* button) override;
    void attributeChanged(const juce::String& section, const juce::String& parameter,
                          const juce::String& attribute) override;

private:
    class PreferencesToggle : public CTUToggleButton
    {
    public:
        using CTUToggleButton::CTUToggleButton;
        juce::Font getFont() const override;
    };

    void initialize();
    static void storeAddress(const juce::String& text);

    CTULabel m_knobModeLabel { "LabelKnobMode", {} };
    CTUComboBox m_knobMode { "ComboBoxKnobMode" };
    CTULabel m_addressLabel { "LabelTabSearch", {} };
    CTULabel m_address { "LabelURL", {} };
    CTUTextButton m_restoreAddress;
    PreferencesToggle m_showHints { "ButtonShowHints" };
};
} // namespace Tumbra
