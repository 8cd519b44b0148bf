#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <map>
#include <set>
#include <vector>

// A table-driven state machine whose states, events, actions and groups of
// states are known by name. Every name is registered on first use and
// numbered from 0 in its own list, so asking about a name never fails.
//
// Firing an event scans the transitions in registration order; the first row
// for the current state and that event moves the machine to the row's next
// state and queues the row's action. An action runs its registered command
// or, without one, the machine's own action(name). Actions may fire follow-up
// events: they are matched against the state the row has just entered and
// drained inside the same outside call, so a chain of passing states (whose
// names begin with "_" by convention) ends before the first push returns.
//
// Message thread only; no lock.
class GenericStateMachine
{
public:
    // One table row: state, event, next state, action.
    struct RegisterInfo
    {
        const char* state;
        const char* event;
        const char* nextState;
        const char* action;
    };

    struct TransitionInfo
    {
        int state;
        int nextState;
        int event;
        int action;
    };

    // A named action the machine owns once it is added.
    class ActionCommand
    {
    public:
        virtual ~ActionCommand() = default;
        // The action name the table uses.
        virtual const char* getName() = 0;
        virtual void perform() = 0;

        // Fires an event by name into the machine the command was added to;
        // nothing before it is added.
        void triger(const char* event);

    private:
        friend class GenericStateMachine;
        GenericStateMachine* m_pMachine = nullptr;
    };

    GenericStateMachine() = default;
    virtual ~GenericStateMachine();

    int registerState(const char* name);
    int registerEvent(const char* name);
    int registerAction(const char* name);
    int registerStateGroup(const char* name);

    int getStateId(const char* name) { return registerState(name); }
    int getEventId(const char* name) { return registerEvent(name); }
    // Empty for a negative or unknown id.
    juce::String getEventName(int id) const;
    juce::String getStateName(int id) const;

    void registerStateInfo(const RegisterInfo* rows, int count);
    // Adds the states to the group (registering the group when new); a group
    // registered twice keeps the members of both calls.
    void addStateGroupInfo(const char* group, const char** states, int count);

    // Takes ownership. A command already registered under the same name is
    // deleted first.
    void addAction(ActionCommand* command);
    // Deletes the command registered under the command's name.
    void removeAction(ActionCommand* command);

    void triger(const char* event);
    void triger(int event);

    bool isState(const char* name);
    bool isStateGroup(const char* name);

    int getCurrentStateId() const noexcept { return m_iCurrentState; }
    int getNumStates() const noexcept { return m_asStates.size(); }
    int getNumEvents() const noexcept { return m_asEvents.size(); }
    int getNumActions() const noexcept { return m_asActions.size(); }
    int getNumGroups() const noexcept { return m_asGroups.size(); }
    int getNumTransitions() const noexcept { return (int) m_transitions.size(); }

protected:
    // Runs an action for which no command is registered.
    virtual void action(const char* name) = 0;

private:
    static int registerName(juce::StringArray& names, const char* name);
    void processEvent(int event);
    void drainActions();

    juce::StringArray m_asStates;
    juce::StringArray m_asEvents;
    juce::StringArray m_asActions;
    juce::StringArray m_asGroups;
    std::vector<TransitionInfo> m_transitions;
    int m_iCurrentState = 0;
    std::deque<int> m_eventQueue;
    std::deque<int> m_actionQueue;
    std::map<int, ActionCommand*> m_commands;
    std::vector<std::set<int>> m_groupMembers;

    JUCE_DECLARE_NON_COPYABLE(GenericStateMachine)
};
