/*
 * Text labels, and a label that works as a numeric control. Dragging, wheel steps and typed text
 * all end in setValue, which limits the value to the range, drops an open editor, writes the
 * formatted text and tells the listener. setRange must supply a maximum above the minimum before a
 * drag, wheel step or single click has any effect. Editors are opened and closed through one pair
 * of helpers, so the listener hears of both.
 */
#include "gui/toolkit/TULabel.h"

#include "app/core/TUUtilities.h"
#include "app/core/TimeConverter.h"
#include "foundation/GRVNumberText.h"

#include <cmath>

CTULabel::CTULabel(const juce::String& name, const juce::String& text) : juce::Label(name)
{
    setText(text, false);
}

void CTULabel::setText(const juce::String& text, bool notify)
{
    juce::Label::setText(CTUUtilities::TranslateLinefeed(text),
                         notify ? juce::sendNotification : juce::dontSendNotification);
}

// The framework's setEnabled is not virtual, so a call through a juce::Component pointer changes
// the state but leaves the tooltip's visibility as it was.
void CTULabel::setEnabled(bool enabled)
{
    juce::Component::setEnabled(enabled);
    SetTooltipVisible(enabled);
}

void CTULabel::SetHint(const juce::String& hint)
{
    m_sHint = CTUUtilities::TranslateLinefeed(hint);
    // With no tooltip yet, an empty one is set so that the hint shows by itself. An existing
    // tooltip keeps its old heading until setTooltip is called again.
    if (getTooltip().isEmpty())
        setTooltip({});
}

void CTULabel::setTooltip(const juce::String& text)
{
    // Without a hint the label's name heads the tooltip.
    const auto head = m_sHint.isNotEmpty() ? m_sHint : getName();
    juce::Label::setTooltip(head + "\n" + text);
}

void CTULabel::ChangeColourWhileMouseOver(bool on, juce::Colour colour)
{
    m_bHoverMarking = on;
    m_hoverColour = colour;
}

void CTULabel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::Label::backgroundColourId));
    if (m_bHoverMarking && isMouseOver())
    {
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.fillRoundedRectangle(1.0f, 2.0f, (float) getWidth() - 3.0f, (float) getHeight() - 4.0f, 5.0f);
    }
    juce::Label::paint(g);
}

void CTULabel::mouseMove(const juce::MouseEvent& event)
{
    juce::Label::mouseMove(event);
    if (!m_bHoverMarking)
        return;
    setColour(juce::Label::backgroundColourId, juce::Colours::black.withAlpha(0.6f));
    repaint();
}

void CTULabel::mouseExit(const juce::MouseEvent& event)
{
    juce::Label::mouseExit(event);
    if (!m_bHoverMarking)
        return;
    // The colours after a hover are fixed: white text, with background and outline transparent,
    // whatever was set before.
    setColour(juce::Label::textColourId, juce::Colours::white);
    setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    repaint();
}

void CTULabel::PaintText(juce::Graphics& g)
{
    const auto labelFont = getFont();
    g.setFont(labelFont);
    const float alpha = isEnabled() ? 1.0f : 0.5f;
    const int width = getWidth() - 6;
    const int height = getHeight() - 2;
    // As many lines as fit the height, but at least one: a label 40 high with a font 15 high gets
    // 2, one 10 high still gets 1.
    const int lines = juce::jmax(1, (int) ((float) getHeight() / labelFont.getHeight()));
    const auto outline = findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha);
    if (m_bEmbossedText)
    {
        // The white copy lies one pixel right and down and must be drawn first, so that the real
        // text covers it except at the edges.
        g.setColour(juce::Colours::white.withMultipliedAlpha(alpha));
        g.drawFittedText(getText(), 4, 2, width, height, getJustificationType(), lines,
                         getMinimumHorizontalScale());
        g.setColour(outline);
        g.drawRect(getLocalBounds(), 1);
    }
    g.setColour(findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
    g.drawFittedText(getText(), 3, 1, width, height, getJustificationType(), lines, getMinimumHorizontalScale());
    g.setColour(outline);
    g.drawRect(getLocalBounds(), 1);
}

// The label takes ownership of the returned editor and deletes it on closing.
juce::TextEditor* CTULabel::createEditorComponent()
{
    auto* field = new juce::TextEditor(getName());
    field->applyFontToAllText(getFont());
    field->setFont(getFont());
    field->setPopupMenuEnabled(false);
    if (m_bNumericEditor)
    {
        const auto edges = field->getBorder();
        field->setBorder({ 1, edges.getLeft(), 4, edges.getRight() });
        // At most nine characters; the colon is allowed so that times can be typed.
        field->setInputRestrictions(9, "0123456789.:");
    }
    // The label's eight editor colours (background to shadow).
    for (int id = juce::TextEditor::backgroundColourId; id <= juce::TextEditor::shadowColourId; ++id)
        if (isColourSpecified(id))
            field->setColour(id, findColour(id));
    return field;
}

// ---------------------------------------------------------------------------

DragValueEditLabel::DragValueEditLabel(const juce::String& text) : CTULabel({}, text)
{
    setRepaintsOnMouseActivity(true);
    // The framework's own click editing stays off. mouseUp and mouseDoubleClick open the editor
    // through openEditor instead, which also tells the listener.
    setEditable(false, false, false);
    juce::Component::setEnabled(true);
}

int DragValueEditLabel::decimalsOfInterval(double interval)
{
    if (interval == 0.0)
        return 7;
    int n = std::abs((int) (interval * 10000000.0));
    int zeros = 0;
    while (n != 0 && n % 10 == 0)
    {
        n /= 10;
        ++zeros;
    }
    return 7 - zeros;
}

// Changes the range and pulls the value into it without telling the listener. The inner jmax keeps
// the limits in order when the maximum lies below the minimum.
void DragValueEditLabel::setRange(double minimum, double maximum, double interval, double dragStep)
{
    if (minimum == m_dMinimum && maximum == m_dMaximum && interval == m_dInterval && dragStep == m_dDragStep)
        return;
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_dInterval = interval;
    m_dDragStep = dragStep;
    m_iNumDecimals = decimalsOfInterval(interval);
    // Shown again with the new decimals; the value itself may not change.
    const double value = juce::jlimit(m_dMinimum, juce::jmax(m_dMinimum, m_dMaximum), m_dValue);
    m_dValue = value;
    CTULabel::setText(formatValue(value), false);
}

juce::String DragValueEditLabel::formatValue(double value) const
{
    // A time reads back as what was typed: minutes, seconds, thousandths.
    if (m_bTimeMode)
        return Tumbra::TimeConverter::ConvertSecondToTimeString2(value, Tumbra::TimeConverter::kTUTimeStringThousandths);
    if (m_iNumDecimals > 0)
        return juce::String(value, m_iNumDecimals);
    return juce::String(juce::roundToInt(value));
}

// The text on show is not rewritten here; it takes the new form the next time the value is
// formatted.
void DragValueEditLabel::timeMode(bool on)
{
    m_bTimeMode = on;
    setNumericEditor(on);
}

void DragValueEditLabel::setValue(double value, bool notify)
{
    // An empty or reversed range pins the value to the minimum.
    const double limited = m_dMaximum > m_dMinimum ? juce::jlimit(m_dMinimum, m_dMaximum, value) : m_dMinimum;
    // An unchanged value ends here: no listener call, no new text, and an open editor stays open.
    if (limited == m_dValue)
        return;
    closeEditor(false);
    // Stored before the text is set, so that a listener called from setText already reads the new
    // value.
    m_dValue = limited;
    CTULabel::setText(formatValue(limited), notify);
    if (notify && m_pListener != nullptr)
        m_pListener->dragValueChanged(this);
    repaint();
}

double DragValueEditLabel::valueOfText(const juce::String& text) const
{
    const auto trimmed = text.trimStart();
    // A text of no finite time leaves the value as it was.
    if (m_bTimeMode)
        return Tumbra::TimeConverter::ReadTimeString(trimmed).value_or(m_dValue);
    // A number too large for a double counts as no number, as "nan" would.
    return CGRVNumberText::ReadReal(trimmed.initialSectionContainingOnly("0123456789.-+")).value_or(0.0);
}

void DragValueEditLabel::closeEditor(bool keepText)
{
    hideEditor(!keepText);
    if (m_pListener != nullptr)
        m_pListener->textEditExit(this);
}

void DragValueEditLabel::openEditor()
{
    showEditor();
    if (m_pListener != nullptr)
        m_pListener->textEditEntered(this);
}

void DragValueEditLabel::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled() || !(m_dMaximum > m_dMinimum))
        return;
    closeEditor(false);
    m_iLastX = event.x;
    m_iLastY = event.y;
    // The drag adds up in its own variable, starting from the current value.
    m_dDragValue = m_dValue;
    m_bDragEventSeen = false;
}

void DragValueEditLabel::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled() || !(m_dMaximum > m_dMinimum))
        return;
    // The distance since the last drag event, not since the press, so the speed of the mouse
    // decides the change.
    const int dy = event.y - m_iLastY;
    const int d = juce::jlimit(-kDragRange, kDragRange, dy);
    const bool whole = m_dDragStep >= 1.0;
    if (d != 0)
    {
        // One step plus a share that grows with the square of the distance. For a range of 0 to
        // 100 and a step of 1, moving 1 pixel adds 0 and changes the value by 1; moving 30 pixels
        // gives 100 * 898 * 0.5 / 10000 = 4.49, rounded to 4, so the value changes by 5.
        double t = (m_dMaximum - m_dMinimum) * juce::jmax(double(d * d) - 2.0, 0.0) * 0.5
                   / double(kDragRange * kDragRange);
        if (whole)
            t = std::round(t);
        const double change = m_dDragStep + t;
        // Screen y grows downwards, so moving up raises the value.
        m_dDragValue += dy > 0 ? -change : change;
    }
    // The first drag event counts even without vertical movement, so a sideways drag does not open
    // the editor on release. dragStarted goes out before the first dragValueChanged.
    if (!m_bDragEventSeen)
    {
        m_bDragEventSeen = true;
        m_bDragging = true;
        if (m_pListener != nullptr)
            m_pListener->dragStarted(this);
    }
    // Limiting the running sum lets the value turn back at once when the mouse reverses at an end
    // of the range.
    m_dDragValue = juce::jlimit(m_dMinimum, m_dMaximum, m_dDragValue);
    if (whole)
        m_dDragValue = std::round(m_dDragValue);
    setValue(m_dDragValue, true);
    m_iLastX = event.x;
    m_iLastY = event.y;
}

void DragValueEditLabel::mouseUp(const juce::MouseEvent&)
{
    if (!isEnabled())
        return;
    if (m_bDragging)
    {
        m_bDragging = false;
        if (m_pListener != nullptr)
            m_pListener->dragEnded(this);
        return;
    }
    // A press without a drag is a click and opens the editor.
    if (m_dMaximum > m_dMinimum)
        openEditor();
}

void DragValueEditLabel::mouseDoubleClick(const juce::MouseEvent&)
{
    if (isEnabled())
        openEditor();
}

void DragValueEditLabel::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled() || !(m_dMaximum > m_dMinimum)
        || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    closeEditor(true);
    setValue(m_dValue + (wheel.deltaY < 0.0f ? -m_dInterval : m_dInterval), true);
}

void DragValueEditLabel::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    // Copied first, because closing the editor deletes the field.
    const auto typed = field.getText();
    // Closing hands the typed text to the label's listeners, which may take
    // it and show it in their own form ("87.5%"); that form then stays.
    closeEditor(true);
    const bool rewritten = getText() != typed;
    // With one decimal and a value of 5, typing "5.00" changes nothing here, so the check below
    // rewrites the text as "5.0".
    setValue(valueOfText(typed), true);
    // A typed number equal to the value but written otherwise shows as the value.
    if (!rewritten && getText() == typed)
        CTULabel::setText(formatValue(m_dValue), false);
}

void DragValueEditLabel::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    closeEditor(false);
    restoreOrRead();
}

void DragValueEditLabel::textEditorFocusLost(juce::TextEditor&)
{
    closeEditor(false);
    restoreOrRead();
}

// Runs after the editor has closed without keeping its text, so getText gives the label's own
// text, not what was typed. If focus is still inside the label, the current value is shown again;
// otherwise the value is read back from that text.
void DragValueEditLabel::restoreOrRead()
{
    if (hasKeyboardFocus(true))
    {
        grabKeyboardFocus();
        CTULabel::setText(formatValue(m_dValue), true);
    }
    else
        setValue(valueOfText(getText()), true);
}
