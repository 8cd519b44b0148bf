/*
 * Turns names into list positions and runs a transition table on those numbers. registerStateInfo
 * fills the table; triger queues an event, processEvent matches it against the current state, and
 * drainActions performs the queued actions through m_commands or the virtual action. Both queues
 * are members, so a triger made from inside an action works on the same queues as the outer call.
 * The machine owns the commands in m_commands and deletes them.
 */
#include "app/shell/services/GenericStateMachine.h"

void GenericStateMachine::ActionCommand::triger(const char* event)
{
    if (m_pMachine != nullptr)
        m_pMachine->triger(event);
}

GenericStateMachine::~GenericStateMachine()
{
    for (auto& entry : m_commands)
        delete entry.second;
    m_commands.clear();
}

int GenericStateMachine::registerName(juce::StringArray& names, const char* name)
{
    const juce::String text = juce::String::fromUTF8(name != nullptr ? name : "");
    const int index = names.indexOf(text); // exact, case-sensitive
    if (index >= 0)
        return index;
    names.add(text);
    return names.size() - 1;
}

int GenericStateMachine::registerState(const char* name) { return registerName(m_asStates, name); }
int GenericStateMachine::registerEvent(const char* name) { return registerName(m_asEvents, name); }
int GenericStateMachine::registerAction(const char* name) { return registerName(m_asActions, name); }

int GenericStateMachine::registerStateGroup(const char* name)
{
    const int id = registerName(m_asGroups, name);
    // Keeps m_groupMembers as long as the list of group names, so a group's id can be used as an
    // index straight away, even for a group without members.
    if (id >= (int) m_groupMembers.size())
        m_groupMembers.resize((size_t) id + 1);
    return id;
}

juce::String GenericStateMachine::getEventName(int id) const
{
    return juce::isPositiveAndBelow(id, m_asEvents.size()) ? m_asEvents[id] : juce::String();
}

juce::String GenericStateMachine::getStateName(int id) const
{
    return juce::isPositiveAndBelow(id, m_asStates.size()) ? m_asStates[id] : juce::String();
}

void GenericStateMachine::registerStateInfo(const RegisterInfo* rows, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Registration order matters: m_iCurrentState starts at 0, so in a fresh machine the first
        // row's state gets id 0 and is where the machine begins.
        TransitionInfo info {};
        info.state = registerState(rows[i].state);
        info.nextState = registerState(rows[i].nextState);
        info.event = registerEvent(rows[i].event);
        info.action = registerAction(rows[i].action);
        m_transitions.push_back(info);
    }
}

void GenericStateMachine::addStateGroupInfo(const char* group, const char** states, int count)
{
    const int id = registerStateGroup(group);
    for (int i = 0; i < count; ++i)
        m_groupMembers[(size_t) id].insert(registerState(states[i]));
}

void GenericStateMachine::addAction(ActionCommand* command)
{
    if (command == nullptr)
        return;
    const int id = registerAction(command->getName());
    auto found = m_commands.find(id);
    if (found != m_commands.end())
    {
        // Adding the same object twice must not delete it, since it is stored again below.
        if (found->second != command)
            delete found->second;
        m_commands.erase(found);
    }
    command->m_pMachine = this;
    m_commands[id] = command;
}

void GenericStateMachine::removeAction(ActionCommand* command)
{
    if (command == nullptr)
        return;
    const int id = registerAction(command->getName());
    auto found = m_commands.find(id);
    if (found == m_commands.end())
        return;
    delete found->second;
    m_commands.erase(found);
}

void GenericStateMachine::triger(const char* event)
{
    triger(registerEvent(event));
}

void GenericStateMachine::triger(int event)
{
    m_eventQueue.push_back(event);
    while (!m_eventQueue.empty())
    {
        const int next = m_eventQueue.front();
        // Taken off the queue before it is processed: an action may call triger again, and that
        // inner loop must not meet this event a second time.
        m_eventQueue.pop_front();
        processEvent(next);
    }
}

void GenericStateMachine::processEvent(int event)
{
    if (event < 0)
        return;

    // An event with no row for the current state is dropped: the state stays and no action is
    // queued.
    for (const auto& row : m_transitions)
    {
        if (row.state == m_iCurrentState && row.event == event)
        {
            m_actionQueue.push_back(row.action);
            m_iCurrentState = row.nextState;
            break;
        }
    }
    drainActions();
}

void GenericStateMachine::drainActions()
{
    while (!m_actionQueue.empty())
    {
        const int id = m_actionQueue.front();
        m_actionQueue.pop_front();
        const auto found = m_commands.find(id);
        if (found != m_commands.end())
            found->second->perform();
        else
            action(m_asActions[id].toRawUTF8());
    }
}

bool GenericStateMachine::isState(const char* name)
{
    return registerState(name) == m_iCurrentState;
}

bool GenericStateMachine::isStateGroup(const char* name)
{
    // An unknown group is registered here with an empty set, so the answer is false.
    const int id = registerStateGroup(name);
    return m_groupMembers[(size_t) id].count(m_iCurrentState) > 0;
}
