#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What every program's test hook shares: the log file named by an
// environment variable, the ';'-separated action list named by another, the
// answering of alert windows and the run of the actions once the program's
// window shows. A program derives its hook, says which window counts and
// runs its own actions. Message thread only; it exists only when the log
// variable names an absolute path, so a program without the variables is
// untouched, and only in a build with the test doors open (TestDoors.h), so
// a program users run never has one.
class CGRVTestHook : private juce::Timer
{
public:
    ~CGRVTestHook() override;

    void log(const juce::String& line) const;

protected:
    // The log file and the actions the two variables name; false when the
    // log variable names no absolute path.
    static bool readEnvironment(const char* logVariable, const char* actionsVariable, juce::File& log,
                                juce::String& actions);
    CGRVTestHook(const juce::File& log, const juce::String& actions);

    static bool hasProgressBar(const juce::Component& component);
    static juce::TextButton* firstTextButton(const juce::Component& component);

    // The window the actions wait for (null while there is none).
    virtual juce::Component* getWindow() = 0;
    // Runs one action ("name=argument"); false while it waits for something.
    virtual bool runAction(const juce::String& action) = 0;

private:
    void timerCallback() override;
    // Logs a modal alert once, "alert <name>" ("progress <name>" for a
    // progress window, which is left to run), " on-top" added for a box
    // that stays on top, and answers a plain alert with its first button.
    void handleModalAlert(juce::AlertWindow& alert);

    juce::File m_log;
    juce::StringArray m_actions;
    bool m_bWindowSeen = false;
    // An action is running: a modal loop it started (an alert, a dialog)
    // ticks the timer again, and must not start the next action, nor the
    // same one a second time.
    bool m_bInAction = false;
};
