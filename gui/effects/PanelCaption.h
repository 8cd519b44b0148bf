#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a parameter panel's picture carries a control's caption: a strip
// under the control, wider than it on both sides. The artwork draws the
// captions there and places the controls by it; the panel's controls keep
// clear of one another and of one another's strips.
namespace Tumbra::PanelCaption
{
constexpr int kHeight = 14;
constexpr int kOverhang = 12;

inline juce::Rectangle<int> areaUnder(juce::Rectangle<int> control)
{
    return { control.getX() - kOverhang, control.getBottom(), control.getWidth() + 2 * kOverhang, kHeight };
}

// Whether two controls, or one and the other's caption, lie on each other.
inline bool collide(juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    return a.intersects(b) || a.intersects(areaUnder(b)) || b.intersects(areaUnder(a));
}

// Whether a control and its caption lie on a panel of that size; the
// caption's overhang may run over the side edges, where its centred text
// does not reach.
inline bool onPanel(juce::Rectangle<int> control, juce::Rectangle<int> panel)
{
    return panel.contains(control) && areaUnder(control).getBottom() <= panel.getBottom();
}
} // namespace Tumbra::PanelCaption
