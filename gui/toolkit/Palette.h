#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours of the whole GUI, defined once. The look and feel, the
// image-strip controls and the views all take them from here.
namespace Tumbra
{
namespace
{
const juce::Colour TextColour { 0xFFCCCCCCu };       // normal text
const juce::Colour SelectedColour { 0xFFFFAC00u };   // focus, highlight, selection, tooltip frame
const juce::Colour BackgroundColour { 0xFF3C3C3Cu }; // buttons, combo boxes, menus, alert boxes
const juce::Colour AnnotationColour { 0xFFAAAAAAu }; // secondary text
} // namespace

// Six colours a control may be drawn with, kept in the order they are given.
class ControlColourSet
{
public:
    ControlColourSet(juce::uint32 c0, juce::uint32 c1, juce::uint32 c2, juce::uint32 c3, juce::uint32 c4,
                     juce::uint32 c5)
        : m_colours { c0, c1, c2, c3, c4, c5 }
    {
    }
    virtual ~ControlColourSet() = default;

    static constexpr int kNumColours = 6;
    juce::Colour getColour(int index) const { return juce::Colour(m_colours[index]); }

private:
    juce::uint32 m_colours[kNumColours];
};

// A hue circle from green over yellow, orange, red, magenta and violet to
// blue and teal, for things the user tells apart by colour.
struct ColourPalette
{
    static constexpr int kNumColours = 16;
    static constexpr juce::uint32 Colours[kNumColours] = {
        0xFF85A33F, 0xFFADB100, 0xFFD3B406, 0xFFF8B62C, 0xFFF29100, 0xFFE86C00, 0xFFEB6134, 0xFFBB3542,
        0xFFC34476, 0xFFB862A3, 0xFF8564A9, 0xFF475AA7, 0xFF5C86C4, 0xFF0090D4, 0xFF00ACCA, 0xFF00A19C,
    };
};

// What editor pages and panes offer besides being a component: initialize()
// builds the children and is called once by the parent right after
// construction; update() refreshes them.
class View
{
public:
    virtual ~View() = default;
    virtual void initialize() = 0;
    virtual void update() {}
};
} // namespace Tumbra
