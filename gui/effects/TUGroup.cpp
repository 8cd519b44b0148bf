#include "gui/effects/TUGroup.h"

#include "gui/toolkit/Palette.h"
#include "platform/FontAliases.h"

CTUGroup::CTUGroup(const juce::String& name, const juce::String& title) : juce::GroupComponent(name, title) {}

juce::Rectangle<float> CTUGroup::boxFor(int width, int height)
{
    // The box starts below the ascent of the title font the group would use,
    // so it lines up with framed groups elsewhere.
    const float ascent = juce::Font(platform::fontFamilyAlias("Arial"), 13.0f, juce::Font::bold).getAscent();
    const float top = ascent - 3.0f;
    return { 3.0f, top, juce::jmax((float) width - 6.0f, 0.0f), juce::jmax((float) height - top - 3.0f, 0.0f) };
}

void CTUGroup::paint(juce::Graphics& g)
{
    const auto box = boxFor(getWidth(), getHeight());
    g.setColour(Tumbra::SelectedColour.withAlpha(0.5f));
    g.fillRoundedRectangle(box, 3.0f);
}
