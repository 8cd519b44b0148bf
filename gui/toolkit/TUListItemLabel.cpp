#include "gui/toolkit/TUListItemLabel.h"

#include "gui/toolkit/Palette.h"

namespace
{
const juce::Colour kSeparatorColour { 0x50000000u };
} // namespace

CTUListItemLabel::CTUListItemLabel(const juce::String& text)
    : LabelWithInlineEditor({}, text)
{
}

CTUListItemLabel::~CTUListItemLabel()
{
    stopTimer();
}

void CTUListItemLabel::SetRowAndColumnId(int row, int column)
{
    m_iRow = row;
    m_iColumn = column;
}

bool CTUListItemLabel::isOnText(int x) const
{
    const int textWidth = juce::roundToInt(getFont().getStringWidthFloat(getText()));
    return x < (textWidth < 5 ? 8 : textWidth + 3);
}

void CTUListItemLabel::passToRow(const juce::MouseEvent& e,
                                 void (juce::Component::*operation)(const juce::MouseEvent&))
{
    if (auto* row = getParentComponent())
        (row->*operation)(e.getEventRelativeTo(row));
}

void CTUListItemLabel::mouseDown(const juce::MouseEvent& e)
{
    m_bEditPending = false;
    const bool plainClick = e.mods.isLeftButtonDown() && !e.mods.isAnyModifierKeyDown() && e.getNumberOfClicks() == 1;
    if (plainClick && isOnText(e.x))
        if (auto* list = findParentComponentOfClass<juce::ListBox>())
            if (list->getNumSelectedRows() == 1 && list->getSelectedRow(0) == m_iRow)
            {
                m_bEditPending = m_bClickEditEnabled;
                m_iClickX = e.x;
                m_iClickY = e.y;
            }
    if (e.mods.isRightButtonDown())
    {
        stopTimer();
        m_bEditing = false;
        if (!isEditableOnSingleClick())
        {
            setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
            setColour(juce::Label::textColourId, juce::Colours::black);
        }
    }
    passToRow(e, &juce::Component::mouseDown);
}

void CTUListItemLabel::mouseDrag(const juce::MouseEvent& e)
{
    m_bDragged = true;
    if (!m_bEditing)
        passToRow(e, &juce::Component::mouseDrag);
}

void CTUListItemLabel::mouseUp(const juce::MouseEvent& e)
{
    if (m_bEditPending)
    {
        m_bEditPending = false;
        if (!m_bDragged)
            startTimer(kClickEditDelayMs);
    }
    m_bDragged = false;
    if (!m_bEditing)
        passToRow(e, &juce::Component::mouseUp);
}

void CTUListItemLabel::timerCallback()
{
    stopTimer();
    showEditor();
    m_bEditing = true;
    setColour(juce::Label::backgroundColourId, juce::Colours::white);
    setColour(juce::Label::textColourId, juce::Colours::black);
}

void CTUListItemLabel::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (m_pListener == nullptr || !m_pListener->OnHbkComponentMouseDoubleClick(this, e))
        juce::Label::mouseDoubleClick(e);
    stopTimer();
    if (!m_bEditing)
        passToRow(e, &juce::Component::mouseDoubleClick);
}

void CTUListItemLabel::mouseMove(const juce::MouseEvent& e)
{
    passToRow(e, &juce::Component::mouseMove);
    CHbkCtrlLabel::mouseMove(e);
}

void CTUListItemLabel::mouseExit(const juce::MouseEvent& e)
{
    stopTimer();
    CHbkCtrlLabel::mouseExit(e);
}

void CTUListItemLabel::leaveEditing()
{
    m_bEditing = false;
    if (!isEditableOnSingleClick())
    {
        setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        setColour(juce::Label::textColourId, juce::Colours::black);
    }
}

void CTUListItemLabel::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    leaveEditing();
    CHbkCtrlLabel::textEditorReturnKeyPressed(field);
}

void CTUListItemLabel::textEditorEscapeKeyPressed(juce::TextEditor& field)
{
    leaveEditing();
    CHbkCtrlLabel::textEditorEscapeKeyPressed(field);
}

void CTUListItemLabel::textEditorFocusLost(juce::TextEditor& field)
{
    leaveEditing();
    juce::Label::textEditorFocusLost(field);
}

void CTUListItemLabel::paint(juce::Graphics& g)
{
    // In a list the name reads white on the list's dark rows. Only a change
    // is set: a colour change repaints, and this is the paint.
    if (!isEditableOnSingleClick() && findParentComponentOfClass<juce::ListBox>() != nullptr
        && findColour(juce::Label::textColourId) != juce::Colours::white)
        setColour(juce::Label::textColourId, juce::Colours::white);
    juce::Label::paint(g);
}

void CTUListItemLabel::paintOverChildren(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    if (m_bDrawLine)
    {
        g.setColour(kSeparatorColour);
        g.drawLine(static_cast<float>(w - 1), 0.0f, static_cast<float>(w - 1), static_cast<float>(h));
    }
    g.setColour(Tumbra::BackgroundColour);
    g.drawRect(3, h - 1, w - 6, h - 1, 1);
}
