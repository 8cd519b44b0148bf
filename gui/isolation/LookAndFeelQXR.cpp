/*
 * Sets the palette in the constructor and fills popup menus with one flat colour. Components using
 * this look fetch the entries by colour id, so a changed entry affects each widget that reads that
 * id.
 */
#include "gui/isolation/LookAndFeelQXR.h"

namespace Tumbra
{
namespace
{
// The alpha byte as the integer part of factor x 255.996, so that a half
// gives 0x7F rather than the framework's rounded 0x80.
juce::Colour withAlphaFactor(juce::Colour colour, float factor)
{
    // The cast to a byte selects the overload that takes alpha as 0 to 255. The factor must lie in
    // 0 to 1: 0.75 gives 191, and 1 gives 255 without overflowing the byte.
    return colour.withAlpha(static_cast<juce::uint8>(factor * 255.996f));
}
} // namespace

LookAndFeelQXR::LookAndFeelQXR()
{
    const auto grey = juce::Colours::grey;
    const auto selected = juce::Colour(SelectedColour);
    const auto text = juce::Colour(TextColour);
    // The cast is needed because a plain 0 converts equally well to the byte and the float
    // overload, which makes the call ambiguous.
    setColour(juce::ComboBox::buttonColourId, grey.withAlpha(static_cast<juce::uint8>(0)));
    setColour(juce::ComboBox::outlineColourId, grey.withAlpha(static_cast<juce::uint8>(0)));
    setColour(juce::ComboBox::backgroundColourId, juce::Colours::black.withAlpha(static_cast<juce::uint8>(0)));
    setColour(juce::ComboBox::textColourId, withAlphaFactor(grey, 0.9f));
    setColour(juce::TextButton::buttonColourId, juce::Colours::black.withAlpha(static_cast<juce::uint8>(0)));
    setColour(juce::ListBox::outlineColourId, juce::Colour(0x00000000));
    // DummySlider::paint takes its focus tint from this entry when the slider uses this look.
    setColour(juce::Slider::thumbColourId, selected);
    setColour(juce::TextEditor::textColourId, text);
    setColour(juce::TextEditor::focusedOutlineColourId, withAlphaFactor(selected, 0.75f));
    setColour(juce::TextEditor::highlightColourId, withAlphaFactor(selected, 0.5f));
    setColour(juce::TextEditor::highlightedTextColourId, text);
    setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
    setColour(juce::CaretComponent::caretColourId, selected);
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0x00000000));
}

LookAndFeelQXR::~LookAndFeelQXR() = default;

void LookAndFeelQXR::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setColour(juce::Colour(kPopupMenuBackground));
    g.fillRect(0, 0, width, height);
}
} // namespace Tumbra
