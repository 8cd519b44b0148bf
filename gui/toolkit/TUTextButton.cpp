/*
 * Draws buttons from image strips and keeps their tooltips in step with their enabled state. The
 * text button picks a cell by mouse condition and state, and paints its caption over it. Blinking
 * is driven by GuiManager ticks, which advance a counter that decides which row is shown. The
 * simple image button uses a strip with one frame per condition instead, and the toggle button
 * adds just the tooltip handling.
 */
#include "gui/toolkit/TUTextButton.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/Palette.h"

CTUTextButton::CTUTextButton(const juce::String& name, const juce::String& caption)
    : juce::TextButton(name)
{
    setButtonText(caption);
    setColour(juce::TextButton::textColourOffId, Tumbra::TextColour);
    setColour(juce::TextButton::textColourOnId, Tumbra::SelectedColour);
    // Both calls are needed so that neither tabbing nor clicking takes the keyboard focus away
    // from where it was.
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

CTUTextButton::~CTUTextButton()
{
    // Only a button that has registered through SetBlink has anything to remove. The manager is
    // looked up afresh, so one that no longer exists is skipped.
    if (m_bRegistered)
        if (auto* gui = GuiManager::sm_pInstance)
        {
            const juce::ScopedLock lock(*gui->ObtainCriticalSection());
            gui->RemoveListener(this);
        }
}

void CTUTextButton::SetImage(const juce::Image& strip, int numStates)
{
    m_imageStrip = strip;
    m_iNumStates = numStates;
    // The strip holds three columns and one row per state, and the button takes the size of one
    // cell: 300 x 120 with 4 states gives 100 x 30. Without a valid image or states the size stays
    // as it was.
    if (numStates > 0 && strip.isValid())
        setSize(strip.getWidth() / 3, strip.getHeight() / numStates);
}

void CTUTextButton::SetState(int state)
{
    m_iState = state;
    repaint();
}

void CTUTextButton::SetBlink(int blinkState, int periodMs)
{
    m_iBlinkState = blinkState;
    m_iBlinkPeriod = periodMs;
    // Starting at the full period shows the blink row at once instead of after half a period.
    m_iBlinkCounter = periodMs;
    // Registers once and stays registered until destruction. If there is no manager yet, the next
    // call tries again.
    if (!m_bRegistered)
        if (auto* gui = GuiManager::sm_pInstance)
        {
            gui->AddListener(this);
            m_bRegistered = true;
        }
    repaint();
}

int CTUTextButton::getShownRow() const
{
    // A period of 0 or 1 makes half zero, so that test must come before the division. With a
    // period of 1000, counts below 500 show the normal row and the others the blink row.
    const int half = m_iBlinkPeriod / 2;
    if (isBlinking() && half > 0 && m_iBlinkCounter / half != 0)
        return m_iBlinkState;
    return m_iState;
}

void CTUTextButton::SetJustificationType(juce::Justification justification)
{
    m_justification = justification;
    repaint();
}

void CTUTextButton::SetHint(const juce::String& hint)
{
    m_sHint = CTUUtilities::TranslateLinefeed(hint);
    // The virtual call looks redundant, but our setTooltip puts the hint in. If a tooltip is
    // already set, the new hint appears with the next setTooltip.
    if (getTooltip().isEmpty())
        setTooltip({});
}

void CTUTextButton::setTooltip(const juce::String& tooltip)
{
    juce::TextButton::setTooltip(Tumbra::joinHintAndTooltip(m_sHint, tooltip));
}

void CTUTextButton::setEnabled(bool enabled)
{
    juce::Component::setEnabled(enabled);
    SetTooltipVisible(enabled);
}

void CTUTextButton::guiIdle200()
{
    if (!isBlinking())
        return;
    // Repaints only when the counter enters another half. With a period of 1000 and ticks of 200,
    // 400 to 600 changes the phase from 0 to 1 and repaints; 1200 wraps to 200.
    const int half = juce::jmax(1, m_iBlinkPeriod / 2);
    const int oldPhase = m_iBlinkCounter / half;
    const int interval = GuiManager::sm_pInstance != nullptr ? GuiManager::sm_pInstance->getTickInterval() : 20;
    m_iBlinkCounter += interval;
    if (m_iBlinkCounter > m_iBlinkPeriod && m_iBlinkPeriod > 0)
        m_iBlinkCounter %= m_iBlinkPeriod;
    if (m_iBlinkCounter / half != oldPhase)
        repaint();
}

juce::Colour CTUTextButton::captionColour(bool isButtonDown) const
{
    bool on = isButtonDown;
    // With two states the press previews the result: pressing a button that is on shows the off
    // colour, and the reverse.
    if (m_iNumStates == 2)
        on = (m_iState != 0) != isButtonDown;
    auto colour = findColour(on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    colour = colour.withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f);
    // Replaces the alpha set above, so a pressed caption has 0.5 whether enabled or not.
    if (isButtonDown)
        colour = colour.withAlpha(0.5f);
    return colour;
}

void CTUTextButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (m_imageStrip.isValid() && m_iNumStates > 0)
    {
        const int cellWidth = m_imageStrip.getWidth() / 3;
        const int cellHeight = m_imageStrip.getHeight() / m_iNumStates;
        const int column = isButtonDown ? 2 : (isMouseOver ? 1 : 0);
        // The clamp keeps a state or blink state beyond the strip from reading outside it.
        const int row = juce::jlimit(0, m_iNumStates - 1, getShownRow());
        if (!isEnabled())
            g.setOpacity(m_fDisabledOpacity);
        g.drawImage(m_imageStrip, 0, 0, getWidth(), getHeight(), column * cellWidth, row * cellHeight, cellWidth,
                    cellHeight);
        // Ends the fading of the image; captionColour does its own for the caption.
        g.setOpacity(1.0f);
    }
    else
        juce::TextButton::paintButton(g, isMouseOver, isButtonDown);
    paintCaption(g, isButtonDown);
}

void CTUTextButton::paintCaption(juce::Graphics& g, bool isButtonDown)
{
    const auto caption = getButtonText();
    if (caption.isEmpty())
        return;
    g.setFont(m_captionFont);
    g.setColour(captionColour(isButtonDown));

    const int width = getWidth();
    const int height = getHeight();
    const float fontHeight = m_captionFont.getHeight();
    // For a 100 x 24 button and a font height of 15, yIndent is 4, corner 12 and m 9. Free sides
    // get a margin of min(9, 8) = 8, connected ones 5, and the text box is 16 high.
    const int yIndent = juce::jmin(4, juce::roundToInt(0.3 * height));
    const int corner = juce::jmin(width, height) / 2;
    const int m = juce::roundToInt(0.6f * fontHeight);
    const int left = juce::jmin(m, isConnectedOnLeft() ? 2 + corner / 4 : 2 + corner / 2);
    const int right = juce::jmin(m, isConnectedOnRight() ? 2 + corner / 4 : 2 + corner / 2);
    const int y = (int) ((height - fontHeight) * 0.5f) + m_captionOffset.y;
    g.drawFittedText(caption, left + m_captionOffset.x, y, width - left - right, height - 2 * yIndent, m_justification,
                     2, 0.0f);
}

// ---------------------------------------------------------------------------

juce::SimpleImageButton::SimpleImageButton(const juce::String& name, const juce::Image& strip, int numFrames,
                                           int mouseOverFrame, int pressedFrame, int disabledFrame, int onFrame,
                                           float disabledOpacity)
    : juce::Button(name), m_strip(strip), m_fDisabledOpacity(disabledOpacity)
{
    // Frame numbers become pixel offsets here: a strip 100 high with 5 frames has frames of 20, so
    // frame 2 starts at 40. No frames or no image leaves the height at 0.
    m_iFrameHeight = numFrames > 0 && strip.isValid() ? strip.getHeight() / numFrames : 0;
    m_iMouseOverOffset = mouseOverFrame * m_iFrameHeight;
    m_iPressedOffset = pressedFrame * m_iFrameHeight;
    m_iDisabledOffset = disabledFrame * m_iFrameHeight;
    m_iOnOffset = onFrame * m_iFrameHeight;
    setSize(strip.isValid() ? strip.getWidth() : 0, m_iFrameHeight);
    setWantsKeyboardFocus(false);
}

// The order sets the priority: disabled, pressed, toggled on, mouse over, then frame 0. A disabled
// button that is on keeps its on frame.
int juce::SimpleImageButton::sourceOffset(bool isMouseOver, bool isButtonDown) const
{
    if (!isEnabled())
        return getToggleState() ? m_iOnOffset : m_iDisabledOffset;
    if (isButtonDown)
        return m_iPressedOffset;
    if (getToggleState())
        return m_iOnOffset;
    return isMouseOver ? m_iMouseOverOffset : 0;
}

void juce::SimpleImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (!m_strip.isValid())
        return;
    if (!isEnabled())
        g.setOpacity(m_fDisabledOpacity);
    // The source height is the button's own height, so the button has to keep the height given by
    // the constructor to show exactly one frame.
    g.drawImage(m_strip, 0, 0, getWidth(), getHeight(), 0, sourceOffset(isMouseOver, isButtonDown),
                m_strip.getWidth(), getHeight());
}

// ---------------------------------------------------------------------------

CTUToggleButton::CTUToggleButton(const juce::String& name) : juce::ToggleButton(name) {}

// Component::setEnabled is not virtual, so a call through a Component pointer changes the state
// without the tooltip.
void CTUToggleButton::setEnabled(bool enabled)
{
    juce::Component::setEnabled(enabled);
    SetTooltipVisible(enabled);
}
