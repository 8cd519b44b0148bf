/*
 * Puts the dispatcher interface in front of a single TURecordingAction, which holds all the state.
 * Calls by name and by id end in the same machine, and names are passed on as UTF-8 pointers that
 * live only as long as the caller's string. Commands added from outside join the built-in ones
 * through a small owning adapter.
 */
#include "app/shell/actions/RecordingCountViewController.h"

namespace Tumbra
{
namespace
{
// Lets a dispatcher command join the machine's own commands; the machine
// deletes the wrapper, which deletes the command.
class ActionCommandWrapper : public GenericStateMachine::ActionCommand
{
public:
    // Takes ownership, so nobody else may delete the command afterwards.
    explicit ActionCommandWrapper(TaskDispatcher::ActionCommand* command)
        : m_pCommand(command)
    {
    }

    const char* getName() override { return m_pCommand->getName(); }
    void perform() override { m_pCommand->perform(); }

private:
    std::unique_ptr<TaskDispatcher::ActionCommand> m_pCommand;
};
} // namespace

RecordingCountViewController::RecordingCountViewController()
    : m_pMachine(std::make_unique<TURecordingAction>())
{
}

RecordingCountViewController::~RecordingCountViewController() = default;

int RecordingCountViewController::getIDFromName(const juce::String& name)
{
    return m_pMachine->getEventId(name.toRawUTF8());
}

juce::String RecordingCountViewController::getNameFromId(int id)
{
    return m_pMachine->getEventName(id);
}

void RecordingCountViewController::pushNotifyStateUpdated(const juce::String& event)
{
    m_pMachine->triger(event.toRawUTF8());
}

void RecordingCountViewController::pushNotifyStateUpdated(int eventId)
{
    m_pMachine->triger(eventId);
}

bool RecordingCountViewController::isState(const juce::String& state)
{
    return m_pMachine->isState(state.toRawUTF8());
}

void RecordingCountViewController::addAction(ActionCommand* command)
{
    // The wrapper calls through its pointer without a test, so null has to be stopped here.
    if (command == nullptr)
        return;
    // Runs first, so the command has its dispatcher before the machine can perform it.
    TaskDispatcher::addAction(command);
    m_pMachine->addAction(new ActionCommandWrapper(command));
}

bool RecordingCountViewController::isStateGroup(const juce::String& group)
{
    return m_pMachine->isStateGroup(group.toRawUTF8());
}

void RecordingCountViewController::stateUpdated(const juce::String& event)
{
    // Goes through the virtual push, so a subclass that overrides the push sees these events as
    // well.
    pushNotifyStateUpdated(event);
}

void RecordingCountViewController::stateUpdatedById(int eventId)
{
    pushNotifyStateUpdated(eventId);
}

int RecordingCountViewController::getStateIdByName(const juce::String& state)
{
    return m_pMachine->getStateId(state.toRawUTF8());
}

TaskDispatcher* createTaskDispatcher()
{
    // The caller receives a raw pointer and owns the dispatcher.
    return new RecordingCountViewController();
}
} // namespace Tumbra
