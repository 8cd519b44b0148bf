#pragma once

#include "foundation/gui/GRVTestHook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CMainWindow;

// Lets the program tests drive the window on a virtual display. It exists
// only when the environment variable TUMBRA_UPDATER_TEST_LOG names a log
// file; the program is otherwise untouched.
//
// The hook writes a line to the log for every message box it sees (and
// closes the box with its button) and for the window once it is shown.
// TUMBRA_UPDATER_TEST_ACTIONS then lists actions, separated by ';', run one
// after another once the window shows:
//   state                 log the rows, their ticks and whether Download is enabled
//   snapshot=<png file>   render the window into a PNG image
//   tick=<row>            click the row's tick box
//   select=<row>          select the row (its description shows)
//   download              click Download
//   cancel=<file>         once the file exists, click the progress window's Cancel
//   cancelled             wait until that progress window is gone: its download
//                         thread has ended, and whatever the window does after
//                         the download (a message box) has begun
//   quit                  click Quit
class CUpdaterTestHook : public CGRVTestHook
{
public:
    using WindowSource = std::function<CMainWindow*()>;

    static std::unique_ptr<CUpdaterTestHook> fromEnvironment(WindowSource window);

private:
    CUpdaterTestHook(const juce::File& log, const juce::String& actions, WindowSource window);

    juce::Component* getWindow() override;
    bool runAction(const juce::String& action) override;

    WindowSource m_window;
    juce::Component::SafePointer<juce::Component> m_cancelledProgress;
};
