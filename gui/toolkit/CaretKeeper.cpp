#include "gui/toolkit/CaretKeeper.h"

CaretKeeper::CaretKeeper(juce::Component& dialog) : m_dialog(dialog)
{
    m_dialog.addComponentListener(this);
    watch();
}

CaretKeeper::~CaretKeeper()
{
    m_dialog.removeComponentListener(this);
}

void CaretKeeper::check()
{
    if (!m_dialog.isShowing())
    {
        // Shown again later, it opens with the caret in its first field again.
        m_bPlaced = false;
        return;
    }
    // Cheap first: a window with a focused component is asked nothing of the
    // display.
    if (m_bPlaced && m_dialog.getTopLevelComponent()->hasKeyboardFocus(true))
        return;
    auto* peer = m_dialog.getPeer();
    // Only a window the display has given the focus is asked: asking another
    // one would take the focus from where the window manager put it.
    if (peer == nullptr || m_dialog.isCurrentlyBlockedByAnotherModalComponent() || !peer->isFocused())
        return;
    m_bPlaced = true;
    // The dialog takes no focus itself: the toolkit hands it to the first
    // component in focus order that does.
    m_dialog.grabKeyboardFocus();
}

void CaretKeeper::timerCallback()
{
    check();
    // A dialog hidden with its window, or taken off it, is looked at again
    // when it comes back.
    if (!m_dialog.isVisible() || m_dialog.getPeer() == nullptr)
        stopTimer();
}

void CaretKeeper::handleAsyncUpdate()
{
    check();
}

void CaretKeeper::componentVisibilityChanged(juce::Component&)
{
    watch();
}

void CaretKeeper::componentParentHierarchyChanged(juce::Component&)
{
    watch();
}

void CaretKeeper::watch()
{
    check();
    if (!m_dialog.isVisible())
        return;
    startTimer(kLookIntervalMs);
    // Again once whoever showed it has finished (a sheet made visible after
    // its content was added), so that the caret does not wait for the timer.
    triggerAsyncUpdate();
}
