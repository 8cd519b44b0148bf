#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The interface through which the GUI manager drives the views: seven idle
// ticks instead of timers of their own, view-state changes, and deferred
// repaint, cursor and refresh requests that the 20 ms tick applies once, so
// any number of requests between two ticks cost one repaint.
class GuiManagerListener
{
public:
    virtual ~GuiManagerListener() = default;

    virtual void guiIdle20() {}
    virtual void guiIdle50() {}
    virtual void guiIdle100() {}
    virtual void guiIdle200() {}
    virtual void guiIdle500() {}
    virtual void guiIdle5000() {}
    virtual void guiIdle100000() {}
    virtual void knobModeChanged() {}
    virtual void tooltipOnOffChanged() {}
    // The title bar height changed.
    virtual void viewSizeChanged() {}
    virtual void editorChanged() {}
    virtual void catalogChanged(int /*catalog*/, bool /*shown*/) {}
    virtual void aboutViewChanged() {}
    virtual void welcomeViewChanged() {}
    virtual void programListChanged() {}
    virtual void thumbnailZoomChanged() {}
    virtual void thumbnailStartTimeChanged() {}
    virtual void thumbnailSizeChanged() {}
    virtual void previewControllerViewChanged() {}
    virtual void itemInfoViewChanged() {}
    virtual void webBrowserViewChanged() {}
    // The refresh asked for with RequireRefresh, with the latest code.
    virtual void OnTUGuiRefresh(int /*code*/) {}

    void RequireRepaint() noexcept { m_bRepaintPending = true; }
    void RequireChangeMouseCursor(const juce::MouseCursor& cursor, bool immediately);
    void RequireRefresh(int code) noexcept
    {
        m_iRefreshCode = code;
        m_bRefreshPending = true;
    }

    // Applies what was asked since the last tick: repaint and cursor when
    // this listener is a component, then the refresh.
    void CheckUpdates();

private:
    bool m_bRepaintPending = false;
    bool m_bCursorPending = false;
    juce::MouseCursor m_pendingCursor;
    bool m_bRefreshPending = false;
    int m_iRefreshCode = 0;
};
