#include "gui/dialogs/TUTextEditor.h"

CTUTextEditor::CTUTextEditor(const juce::String& name, juce::juce_wchar maskCharacter)
    : juce::TextEditor(name, maskCharacter),
      m_highlightColour(findColour(juce::TextEditor::highlightColourId))
{
}

void CTUTextEditor::colourChanged()
{
    juce::TextEditor::colourChanged();
    // Hiding the highlight sets it to transparent black; that must not
    // replace the colour it comes back in.
    const auto colour = findColour(juce::TextEditor::highlightColourId);
    if (colour != m_highlightColour && colour.getARGB() != 0)
        m_highlightColour = colour;
}

void CTUTextEditor::focusGained(FocusChangeType cause)
{
    juce::TextEditor::focusGained(cause);
    setColour(juce::TextEditor::highlightColourId, m_highlightColour);
    repaint();
}

void CTUTextEditor::focusLost(FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
    setColour(juce::TextEditor::highlightColourId, juce::Colour());
    repaint();
}
