#pragma once

#include "gui/toolkit/TUInlineEditLabel.h"

// The name in a library list cell: it passes all mouse work to its list row
// and opens its editor only after a slow second click on the already
// selected row (or at once on a double-click, where the label edits on
// double-click).
class CTUListItemLabel : public LabelWithInlineEditor, private juce::Timer
{
public:
    static constexpr int kClickEditDelayMs = 500;

    explicit CTUListItemLabel(const juce::String& text);
    ~CTUListItemLabel() override;

    void SetRowAndColumnId(int row, int column);
    void EnableClickEdit(bool enabled) noexcept { m_bClickEditEnabled = enabled; }
    void SetSelected(bool selected) noexcept { m_bSelected = selected; }
    void SetDrawLineEnabled(bool enabled) noexcept { m_bDrawLine = enabled; }

    bool isEditPending() const noexcept { return m_bEditPending; }
    bool isWaitingToEdit() const noexcept { return isTimerRunning(); }
    bool isEditing() const noexcept { return m_bEditing; }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;

    // The editor opens now, as the timer would open it.
    void timerCallback() override;

protected:
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

private:
    // Whether a press at x lies on the label's text.
    bool isOnText(int x) const;
    void passToRow(const juce::MouseEvent& e, void (juce::Component::*operation)(const juce::MouseEvent&));
    void leaveEditing();
    void paintText(juce::Graphics&, juce::Colour textColour);

    int m_iRow = -1;
    int m_iColumn = -1;
    bool m_bEditPending = false;
    int m_iClickX = 0;
    int m_iClickY = 0;
    bool m_bClickEditEnabled = false;
    bool m_bSelected = false;
    bool m_bDrawLine = true;
    bool m_bDragged = false;
    bool m_bEditing = false;
    // Whether a list box holds the label, followed as it is moved.
    bool m_bInList = false;
    // The text's glyphs as last laid out, and what they were laid out for.
    juce::GlyphArrangement m_layout;
    juce::String m_layoutText;
    juce::Font m_layoutFont;
    juce::Rectangle<int> m_layoutArea;
    juce::Justification m_layoutJustification { juce::Justification::left };
    float m_layoutScale = 0.0f;
};
