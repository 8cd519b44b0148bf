#pragma once

#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The dialogs' text field: its selection highlight shows only while it has
// the keyboard focus, in the colour set last (a transparent colour set while
// it is unfocused is not taken as the new one).
//
// Message thread only.
class CTUTextEditor : public juce::TextEditor, public TooltipCustomizer
{
public:
    CTUTextEditor(const juce::String& name, juce::juce_wchar maskCharacter);

    juce::Component* GetComponentForTooltip() override { return this; }
    // The colour the highlight takes at the next focus.
    juce::Colour getRememberedHighlight() const noexcept { return m_highlightColour; }

protected:
    void colourChanged() override;
    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;

private:
    juce::Colour m_highlightColour;
};
