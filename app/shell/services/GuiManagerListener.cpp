/*
 * Requests only set flags, and CheckUpdates clears each flag before acting on it, so a refresh
 * requested from inside OnTUGuiRefresh survives for the next tick.
 */
#include "app/shell/services/GuiManagerListener.h"

void GuiManagerListener::RequireChangeMouseCursor(const juce::MouseCursor& cursor, bool /*immediately*/)
{
    // Every caller defers the change to the next tick.
    m_pendingCursor = cursor;
    m_bCursorPending = true;
}

void GuiManagerListener::CheckUpdates()
{
    // For other listeners the repaint and cursor flags simply stay set.
    if (auto* component = dynamic_cast<juce::Component*>(this))
    {
        if (m_bRepaintPending)
        {
            m_bRepaintPending = false;
            component->repaint();
        }
        if (m_bCursorPending)
        {
            m_bCursorPending = false;
            component->setMouseCursor(m_pendingCursor);
        }
    }
    if (m_bRefreshPending)
    {
        m_bRefreshPending = false;
        OnTUGuiRefresh(m_iRefreshCode);
    }
}
