/*
 * Draws one frame of an image strip as a button and turns mouse gestures into calls on its
 * listener. The mouse handlers offer an event to the listener before acting on it; what it
 * declines moves m_bHover and m_bPressed, which GetFrameIndex combines with the state to pick the
 * frame. Nothing is drawn until SetImage has supplied a valid image.
 */
#include "foundation/gui/HbkCtrlButton.h"

CHbkCtrlButton::CHbkCtrlButton(const juce::String& name)
    : juce::Component(name)
{
}

void CHbkCtrlButton::SetImage(const juce::Image& image, int numStates, bool hasPressedFrames, bool resize,
                              int frameWidth, int frameHeight)
{
    // Keeps the message thread from painting with a half-changed set of frame fields when the
    // caller runs on another thread.
    const juce::MessageManagerLock lock;
    m_image = image;
    m_iNumStates = std::max(1, numStates);
    // SetState clamps to the new count, which must be stored first: state 3 with two states left
    // becomes 1.
    if (m_iState >= m_iNumStates)
        SetState(m_iNumStates - 1);
    m_bHasPressedFrames = hasPressedFrames;
    m_iNumFrames = hasPressedFrames ? m_iNumStates * 2 : m_iNumStates;
    m_iFrameWidth = frameWidth != 0 ? frameWidth : image.getWidth();
    // A strip 120 pixels high with three states and pressed frames has six frames of 20 pixels
    // each.
    m_iFrameHeight = frameHeight != 0 ? frameHeight : image.getHeight() / m_iNumFrames;
    if (resize)
    {
        setSize(m_iFrameWidth, m_iFrameHeight);
        // setSize calls resized only when the size changes; this call runs it in either case.
        resized();
    }
    repaint();
}

void CHbkCtrlButton::SetNumStates(int numStates)
{
    numStates = std::max(1, numStates);
    if (numStates == m_iNumStates)
        return;
    m_iNumStates = numStates;
    if (m_iState >= m_iNumStates)
        SetState(m_iNumStates - 1);
}

void CHbkCtrlButton::SetState(int state, bool, bool)
{
    state = juce::jlimit(0, m_iNumStates - 1, state);
    if (state == m_iState)
        return;
    m_iState = state;
    repaint();
}

void CHbkCtrlButton::SetMouseArea(int x, int y, int width, int height)
{
    m_mouseArea = { x, y, width, height };
    m_bMouseAreaSet = true;
}

void CHbkCtrlButton::resized()
{
    // An area given through SetMouseArea stays as it is when the size changes; without one the
    // whole component is clickable.
    if (!m_bMouseAreaSet)
        m_mouseArea = getLocalBounds();
}

void CHbkCtrlButton::enablementChanged()
{
    // A press cut short by disabling would otherwise keep its pressed look.
    if (!isEnabled())
        m_bPressed = false;
    repaint();
}

int CHbkCtrlButton::GetFrameIndex() const noexcept
{
    int index = m_iState;
    // State 2 gives frame 4, or 5 while pressed with the mouse in the area; dragging out shows the
    // normal frame again. Before any image is set the limit below yields 0.
    if (m_bHasPressedFrames)
        index = m_iState * 2 + ((m_bPressed && m_bHover) ? 1 : 0);
    return juce::jlimit(0, std::max(0, m_iNumFrames - 1), index);
}

void CHbkCtrlButton::paint(juce::Graphics& g)
{
    if (m_iNumFrames < 1 || m_iFrameWidth < 1 || m_iFrameHeight < 1 || !m_image.isValid())
        return;
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    g.drawImage(m_image, 0, 0, getWidth(), getHeight(), 0, GetFrameIndex() * m_iFrameHeight, m_iFrameWidth,
                m_iFrameHeight);
}

bool CHbkCtrlButton::IsInMouseArea(juce::Point<int> position) const noexcept
{
    return m_mouseArea.contains(position);
}

void CHbkCtrlButton::UpdateHover(const juce::MouseEvent& e)
{
    m_bHover = IsInMouseArea(e.getPosition());
}

void CHbkCtrlButton::mouseMove(const juce::MouseEvent& e)
{
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseMove(this, e))
        return;
    UpdateHover(e);
}

void CHbkCtrlButton::mouseEnter(const juce::MouseEvent& e)
{
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseEnter(this, e))
        return;
    UpdateHover(e);
}

void CHbkCtrlButton::mouseExit(const juce::MouseEvent& e)
{
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseExit(this, e))
        return;
    UpdateHover(e);
}

void CHbkCtrlButton::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseDown(this, e))
        return;
    if (!IsInMouseArea(e.getPosition()))
    {
        // mouseUp tests m_bHover before a release action, and mouseDrag leaves it alone without a
        // press, so a press begun outside must clear it here.
        m_bHover = false;
        return;
    }
    m_bHover = true;
    if (!isEnabled())
        return;
    m_bPressed = true;
    if (m_bHasPressedFrames)
        repaint();
    if (m_pListener != nullptr)
    {
        m_pListener->OnHbkComponentBeginEdit(this);
        if (m_iTriggerMode == kTriggerOnPress)
            m_pListener->OnHbkComponentButtonAction(this);
    }
}

void CHbkCtrlButton::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseDrag(this, e))
        return;
    if (!m_bPressed)
        return;
    const bool wasHover = m_bHover;
    UpdateHover(e);
    if (m_bHover != wasHover)
        repaint();
}

void CHbkCtrlButton::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (m_pListener != nullptr && m_pListener->OnHbkComponentMouseUp(this, e))
        return;
    if (!isEnabled())
        return;
    m_bPressed = false;
    if (m_bHasPressedFrames)
        repaint();
    if (m_pListener != nullptr)
    {
        // The edit ends before a release action, whereas a press action falls between begin and
        // end.
        m_pListener->OnHbkComponentEndEdit(this);
        if (m_iTriggerMode == kTriggerOnRelease && m_bHover)
            m_pListener->OnHbkComponentButtonAction(this);
    }
}
