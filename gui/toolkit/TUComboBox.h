#pragma once

#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The framework combo box with a font of its own, which the look and feel
// uses for the box's text instead of one derived from the box's height, and a
// hint that follows the enabled state.
class CTUComboBox : public juce::ComboBox, public TooltipCustomizer
{
public:
    explicit CTUComboBox(const juce::String& name) : juce::ComboBox(name) {}

    virtual void setEnabled(bool enabled)
    {
        juce::Component::setEnabled(enabled);
        SetTooltipVisible(enabled);
    }
    juce::Component* GetComponentForTooltip() override { return this; }

    // Owners assign it before filling the items.
    juce::Font m_font;
};
