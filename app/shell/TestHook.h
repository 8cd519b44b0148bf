#pragma once

#include "foundation/gui/GRVTestHook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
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
//   show=<view>           show a temporary view ("about", "welcome", "browser", "overlay",
//                         "preview", "countin")
//   choose=<path>|cancel  answer the next file dialog with that file, or cancel it
//   upload=<status>       report a program upload's answer to the main pane
//   until=[!]<view>       wait until the view ("welcome", "about", "preferences") is
//                         shown, or with '!' until it is not
//   wait=<ms>             let the program run that long
//   await=<file>          hold the actions until the file exists (the test script's
//                         word that it has seen what it waits for on the display)
//   quit                  ask the application to quit
class CTUTestHook : public CGRVTestHook
{
public:
    using WindowSource = std::function<CTUMainWindow*()>;

    static std::unique_ptr<CTUTestHook> fromEnvironment(WindowSource window);
    ~CTUTestHook() override;

    // The number of distinct effect instances the effect manager holds.
    static int countEffectInstances();

private:
    CTUTestHook(const juce::File& log, const juce::String& actions, WindowSource window);

    juce::Component* getWindow() override;
    bool runAction(const juce::String& action) override;
    bool runOn(const juce::String& action, CTUMainWindow& window);
    void logState(CTUMainWindow& window) const;

    WindowSource m_window;
    std::deque<juce::String> m_asChoices;
    juce::uint32 m_uWaitUntil = 0;
};
