/*
 * A list cell label whose text can be edited by clicking it in a row that is already selected. The
 * press arms the edit, the release starts a delay, and the timer opens the editor; a drag, a
 * double-click, a right press or the pointer leaving the label calls it off. Mouse events are also
 * handed to the parent row so that the list can select and drag, though drags, releases and
 * double-clicks stay here during an edit. Painting keeps its own glyph layout.
 */
#include "gui/toolkit/TUListItemLabel.h"

#include "gui/toolkit/Palette.h"

namespace
{
// Black at alpha 0x50, about 31 percent, so the row's colour shows through.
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

// mouseDown compares this row with the list's selected row, so it must be set again when the label
// comes to stand for another row.
void CTUListItemLabel::SetRowAndColumnId(int row, int column)
{
    m_iRow = row;
    m_iColumn = column;
}

// Text 40 pixels wide accepts x below 43. Text narrower than 5 pixels accepts x below 8, so that
// an empty or tiny name can still be clicked.
bool CTUListItemLabel::isOnText(int x) const
{
    const int textWidth = juce::roundToInt(getFont().getStringWidthFloat(getText()));
    return x < (textWidth < 5 ? 8 : textWidth + 3);
}

// Calls the given handler on the parent with the position converted to the parent's coordinates;
// without a parent the event is dropped.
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
        // The delay leaves time for a second click, which makes this a double-click and stops the
        // timer.
        if (!m_bDragged)
            startTimer(kClickEditDelayMs);
    }
    m_bDragged = false;
    if (!m_bEditing)
        passToRow(e, &juce::Component::mouseUp);
}

void CTUListItemLabel::timerCallback()
{
    // Timers repeat, so it is stopped first to open the editor just once.
    stopTimer();
    showEditor();
    m_bEditing = true;
    setColour(juce::Label::backgroundColourId, juce::Colours::white);
    setColour(juce::Label::textColourId, juce::Colours::black);
}

void CTUListItemLabel::mouseDoubleClick(const juce::MouseEvent& e)
{
    // A listener that returns true replaces the label's own handling, but the row still hears of
    // the double-click unless an edit is running.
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
    // Leaving the label before the delay has passed cancels the waiting edit.
    stopTimer();
    CHbkCtrlLabel::mouseExit(e);
}

// Puts back the colours that timerCallback changed. The black text turns white at the next paint
// if the label is in a list. Labels editable on a single click keep their colours.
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
    // Goes straight to juce::Label, unlike the return and escape handlers, which go through
    // CHbkCtrlLabel.
    juce::Label::textEditorFocusLost(field);
}

void CTUListItemLabel::parentHierarchyChanged()
{
    LabelWithInlineEditor::parentHierarchyChanged();
    // Kept here so that paint need not search the parents each time.
    m_bInList = findParentComponentOfClass<juce::ListBox>() != nullptr;
}

void CTUListItemLabel::paint(juce::Graphics& g)
{
    // In a list the name reads white on the list's dark rows. Only a change
    // is set: a colour change repaints, and this is the paint.
    auto textColour = findColour(juce::Label::textColourId);
    if (!isEditableOnSingleClick() && m_bInList && textColour != juce::Colours::white)
    {
        textColour = juce::Colours::white;
        setColour(juce::Label::textColourId, textColour);
    }
    if (isBeingEdited())
    {
        juce::Label::paint(g);
        return;
    }
    paintText(g, textColour);
}

void CTUListItemLabel::paintText(juce::Graphics& g, juce::Colour textColour)
{
    // What the look and feel's label drawing paints, with the text's glyphs
    // laid out once for each text, font and area: the shared layout cache
    // holds fewer texts than a list shows, so a full list laid out every
    // glyph again at every paint. Colours that paint nothing are skipped.
    auto& look = getLookAndFeel();
    const auto background = findColour(juce::Label::backgroundColourId);
    if (!background.isTransparent())
        g.fillAll(background);
    const float alpha = isEnabled() ? 1.0f : 0.5f;
    const juce::Font labelFont(look.getLabelFont(*this));
    const auto area = look.getLabelBorderSize(*this).subtractedFrom(getLocalBounds());
    const auto& text = getText();
    // Everything the layout depends on is compared. The text colour is left out because it is set
    // on the graphics context at drawing, so a new colour needs no new layout.
    if (m_layoutText != text || m_layoutFont != labelFont || m_layoutArea != area
        || m_layoutJustification != getJustificationType() || m_layoutScale != getMinimumHorizontalScale())
    {
        m_layoutText = text;
        m_layoutFont = labelFont;
        m_layoutArea = area;
        m_layoutJustification = getJustificationType();
        m_layoutScale = getMinimumHorizontalScale();
        // addFittedText appends glyphs, so the old ones must go first. With empty text or no area
        // the layout stays empty.
        m_layout.clear();
        const int lines = juce::jmax(1, static_cast<int>(static_cast<float>(area.getHeight()) / labelFont.getHeight()));
        if (text.isNotEmpty() && !area.isEmpty())
            m_layout.addFittedText(labelFont, text, static_cast<float>(area.getX()), static_cast<float>(area.getY()),
                                   static_cast<float>(area.getWidth()), static_cast<float>(area.getHeight()),
                                   m_layoutJustification, lines, m_layoutScale);
    }
    g.setColour(textColour.withMultipliedAlpha(alpha));
    g.setFont(labelFont);
    if (text.isNotEmpty() && !area.isEmpty() && g.clipRegionIntersects(area))
        m_layout.draw(g);
    const auto outline = findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha);
    if (!outline.isTransparent())
    {
        g.setColour(outline);
        g.drawRect(getLocalBounds());
    }
}

// Drawn after the children, so that an open editor cannot cover the lines.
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
    g.fillRect(3, h - 1, w - 6, 1);
}
