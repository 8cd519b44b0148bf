#pragma once

#include "gui/toolkit/TooltipCustomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A group component drawn as a translucent orange rounded box instead of an
// outlined frame; it marks the selected module behind its picture. The title
// is kept but never drawn.
class CTUGroup : public juce::GroupComponent, public TooltipCustomizer
{
public:
    CTUGroup(const juce::String& name, const juce::String& title);

    juce::Component* GetComponentForTooltip() override { return this; }
    void paint(juce::Graphics&) override;

    // The box painted for a group of this size; empty (never negative) when
    // the group is too small.
    static juce::Rectangle<float> boxFor(int width, int height);
};
