/*
 * Drives a window from a timer for tests: each tick answers a modal alert if one is open, then
 * logs the window's size once and tries the first queued action. Progress is appended to a log
 * file as lines of text. Actions run one at a time in the order given, and one leaves the queue
 * only when runAction reports it done.
 */
#include "foundation/gui/GRVTestHook.h"

#include "foundation/TestDoors.h"

bool CGRVTestHook::hasProgressBar(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr)
            return true;
    return false;
}

juce::TextButton* CGRVTestHook::firstTextButton(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            return button;
    return nullptr;
}

bool CGRVTestHook::readEnvironment(const char* logVariable, const char* actionsVariable, juce::File& log,
                                   juce::String& actions)
{
    // A test door: in the programs users run the variables read empty.
    const auto logPath = TestDoors::variable(logVariable);
    // On failure log and actions are left as they were. An empty action list is accepted.
    if (logPath.isEmpty() || !juce::File::isAbsolutePath(logPath))
        return false;
    log = juce::File(logPath);
    actions = TestDoors::variable(actionsVariable);
    return true;
}

CGRVTestHook::CGRVTestHook(const juce::File& logFile, const juce::String& actions)
    : m_log(logFile)
{
    // "a; b;;c" becomes the three actions a, b and c.
    m_actions.addTokens(actions, ";", {});
    m_actions.trim();
    m_actions.removeEmptyStrings();
    startTimer(50);
}

CGRVTestHook::~CGRVTestHook()
{
    stopTimer();
}

void CGRVTestHook::log(const juce::String& line) const
{
    m_log.appendText(line + "\n", false, false, "\n");
}

void CGRVTestHook::handleModalAlert(juce::AlertWindow& alert)
{
    auto& properties = alert.getProperties();
    if (properties.contains("testHookSeen"))
        return;
    // The mark lives on the alert itself, so an alert that stays open over many ticks is logged
    // and clicked once.
    properties.set("testHookSeen", true);

    const juce::String onTop = alert.isAlwaysOnTop() ? " on-top" : "";
    // An alert with a progress bar is only logged, since clicking its button could cancel the work
    // it shows.
    if (hasProgressBar(alert))
    {
        log("progress " + alert.getName() + onTop);
        return;
    }
    log("alert " + alert.getName() + onTop);
    if (auto* button = firstTextButton(alert))
        button->triggerClick();
}

void CGRVTestHook::timerCallback()
{
    if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()))
        handleModalAlert(*alert);

    auto* window = getWindow();
    if (window == nullptr || !window->isVisible())
        return;
    if (!m_bWindowSeen)
    {
        m_bWindowSeen = true;
        log("window " + juce::String(window->getWidth()) + "x" + juce::String(window->getHeight()));
    }
    // An action may run a modal loop in which this timer still ticks. The flag keeps such a tick
    // from starting the action again, while alerts are still handled above.
    if (m_actions.isEmpty() || m_bInAction)
        return;
    const juce::String action = m_actions[0];
    bool done = false;
    {
        const juce::ScopedValueSetter<bool> running(m_bInAction, true);
        done = runAction(action);
    }
    // An action that is not done stays first in the queue and is tried again on the next tick.
    if (done)
    {
        log("done " + action);
        m_actions.remove(0);
    }
}
