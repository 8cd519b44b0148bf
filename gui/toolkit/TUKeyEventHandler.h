#pragma once

#include "app/shell/services/TaskDispatcher.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CTUKeyEventHandler;

// What the toolbar and the auto-change lane hear of the key handler.
class CTUKeyEventHandlerListener
{
public:
    virtual ~CTUKeyEventHandlerListener() = default;
    virtual void onKeyEventHandlerGoToMarkerCalled(CTUKeyEventHandler*, int /*marker*/) {}
    virtual void onKeyEventHandlerUploadGuitarProgramCalled(CTUKeyEventHandler*) {}
};

// The one place that decides what the close keys do anywhere in the
// application: Escape or Ctrl+W closes the topmost temporary view over the
// main pane, else the floating pedal pane, else the preferences window. The
// windows pass it the keys they do not handle themselves. Before it closes
// anything it tells the task dispatcher, so a running state machine can
// react to the key.
//
// Message thread only; the listener list has its own lock.
class CTUKeyEventHandler : public CGRVSingleton<CTUKeyEventHandler>,
                           public CGRVListenerOwner<CTUKeyEventHandlerListener>,
                           public Tumbra::TaskFirer
{
public:
    static constexpr const char* kCloseWindowEvent = "CTUKeyEventHandler::closeWindow";

    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

    // True when the key was consumed.
    bool processKeyEvent(const juce::KeyPress& key, juce::Component* origin);
    // Escape, whatever modifiers are held, or W (either case) with the
    // command key: the keys that close a window.
    static bool isCloseKey(const juce::KeyPress& key);
    // True when something was closed.
    bool closeWindow(juce::Component* origin);

private:
    friend class CGRVSingleton<CTUKeyEventHandler>;
    CTUKeyEventHandler() = default;
};
