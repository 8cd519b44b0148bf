#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Puts the caret of a dialog that asks for a text in its first field (the
// first component, in focus order, that takes the keyboard focus): once the
// dialog is on the screen with its window holding the display's focus, and
// again whenever that window holds the display's focus while none of its
// components holds the keyboard focus.
//
// The toolkit gives the focus itself when the focus comes to a window, but it
// judges each focus event by the focus the display holds when it reads the
// event: a focus that leaves a new window and comes back while those events
// wait (a window manager activating it on a busy machine) leaves the window
// focused for the display and for the toolkit, with no component focused, and
// the later focus-in is passed over. So the keeper also looks every
// kLookIntervalMs while the dialog shows; a field the user chose anywhere in
// the window keeps the focus, and a dialog blocked by a box over it is left
// alone.
//
// Message thread only. The dialog outlives its keeper.
class CaretKeeper : private juce::Timer, private juce::AsyncUpdater, private juce::ComponentListener
{
public:
    static constexpr int kLookIntervalMs = 50;

    explicit CaretKeeper(juce::Component& dialog);
    ~CaretKeeper() override;

    // Looks now: the window became active, or the dialog was shown.
    void check();

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void componentVisibilityChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void watch();

    juce::Component& m_dialog;
    // Whether the dialog had its first caret since it last came on the screen.
    bool m_bPlaced = false;

    JUCE_DECLARE_NON_COPYABLE(CaretKeeper)
};
