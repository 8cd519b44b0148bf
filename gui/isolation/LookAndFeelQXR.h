#pragma once

#include "gui/toolkit/TULookAndFeel.h"

namespace Tumbra
{
// The QXR field container's look: text editors without an outline, combo
// boxes that show only their text, flat dark popup menus, and the editor's
// palette for sliders, text editors and combo-box texts. Everything else is
// the application's look.
class LookAndFeelQXR : public CTULookAndFeel
{
public:
    static constexpr juce::uint32 kPopupMenuBackground = 0xFF323232;

    LookAndFeelQXR();
    ~LookAndFeelQXR() override;

    void drawTextEditorOutline(juce::Graphics&, int, int, juce::TextEditor&) override {}
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}
};
} // namespace Tumbra
