#pragma once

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
//   quit                  click Quit
class CUpdaterTestHook : private juce::Timer
{
public:
    using WindowSource = std::function<CMainWindow*()>;

    static std::unique_ptr<CUpdaterTestHook> fromEnvironment(WindowSource window);
    ~CUpdaterTestHook() override;

private:
    CUpdaterTestHook(const juce::File& log, const juce::String& actions, WindowSource window);

    void timerCallback() override;
    void handleModalAlert(juce::AlertWindow& alert);
    // Runs the next action; false while it waits for something.
    bool runAction(const juce::String& action, CMainWindow& window);
    void log(const juce::String& line) const;

    juce::File m_log;
    juce::StringArray m_actions;
    WindowSource m_window;
    bool m_bWindowSeen = false;
};
