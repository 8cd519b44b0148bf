#pragma once

#include "gui/toolkit/CaretKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A window of its own with the platform's title bar that shows one content
// component and blocks its caller: the constructor returns only when the
// window's modal state has ended. The caller then reads the outcome from the
// content and deletes the window. Menu commands keep working while it is up,
// because the window answers as a command target through the command manager.
// The caret waits in the content's first field whenever the window holds the
// focus (see CaretKeeper).
//
// Message thread only.
class CTUModalNativeWindow : public juce::DialogWindow, public juce::ApplicationCommandTarget
{
public:
    // The window takes ownership of the content. A non-empty, well-formed
    // web address is opened in the default browser as the window opens.
    CTUModalNativeWindow(juce::Component* content, const juce::String& title, const juce::String& address);
    ~CTUModalNativeWindow() override;

    // Escape, or W (either case) with the command modifier: the keys that
    // close a dialog.
    static bool isCloseKey(const juce::KeyPress& key);

    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;
    // Escape and Command+W end the modal state with 0; every other key goes
    // to the application's key handler. Never consumes a key.
    bool keyPressed(const juce::KeyPress& key) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& ids) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

private:
    CaretKeeper m_caret { *this };

    JUCE_DECLARE_NON_COPYABLE(CTUModalNativeWindow)
};
