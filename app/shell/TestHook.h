#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class CTUMainWindow;

// Lets the program tests and the screenshot script drive the application on
// a virtual display. It exists only when TUMBRA_TEST_LOG names a log file
// (an absolute path); otherwise the program is untouched.
//
// The hook logs every alert it sees ("alert <title>") and answers it with its
// first button, and logs the main window once it shows. TUMBRA_TEST_ACTIONS
// lists actions separated by ';', run one after another from then on:
//   state                 log the window, its menus, the views and the effect instances
//   snapshot=<png file>   render the main window into a PNG image
//   command=<name>        invoke the menu command of that name
//   key=<key>             deliver a key press to the main window ("ctrl + Q", "escape")
//   show=<view>           show a temporary view ("about")
//   upload=<status>       report a program upload's answer to the main pane
//   wait=<ms>             let the program run that long
//   quit                  ask the application to quit
class CTUTestHook : private juce::Timer
{
public:
    using WindowSource = std::function<CTUMainWindow*()>;

    static std::unique_ptr<CTUTestHook> fromEnvironment(WindowSource window);
    ~CTUTestHook() override;

    void log(const juce::String& line) const;
    // The number of distinct effect instances the effect manager holds.
    static int countEffectInstances();

private:
    CTUTestHook(const juce::File& log, const juce::String& actions, WindowSource window);

    void timerCallback() override;
    void handleModalAlert(juce::AlertWindow& alert);
    // Runs the next action; false while it waits.
    bool runAction(const juce::String& action, CTUMainWindow& window);
    void logState(CTUMainWindow& window) const;

    juce::File m_log;
    juce::StringArray m_actions;
    WindowSource m_window;
    bool m_bWindowSeen = false;
    juce::uint32 m_uWaitUntil = 0;
};
