#pragma once

#include <juce_core/juce_core.h>

namespace Tumbra
{
// The one router of transport and recording events. Whatever should move the
// transport or the recording (commands, buttons, the key handler, the song
// player) is a named event pushed here; views ask which state or state group
// is current to enable, tick and blink their controls.
class TaskDispatcher
{
public:
    // A command that joins the state machine's actions through addAction.
    class ActionCommand
    {
    public:
        virtual ~ActionCommand() = default;
        virtual const char* getName() = 0;
        virtual void perform() = 0;
        virtual void setDispatcher(TaskDispatcher* dispatcher) = 0;
    };

    virtual ~TaskDispatcher() = default;

    // Replaces the list of registered names.
    virtual void registerNames(const juce::String* names, int count);
    // The index of the name in that list; -1 when absent.
    virtual int getIDFromName(const juce::String& name);
    // The name at an index; empty out of range.
    virtual juce::String getNameFromId(int id);
    virtual void pushNotifyStateUpdated(const juce::String& event) = 0;
    virtual void pushNotifyStateUpdated(int eventId) = 0;
    virtual bool isState(const juce::String& state);
    // Hands the command this dispatcher.
    virtual void addAction(ActionCommand* command);
    virtual bool isStateGroup(const juce::String& group);

protected:
    juce::StringArray m_asNames;
};

// The base of everything that fires transport or recording events. Firing
// without a dispatcher does nothing.
class TaskFirer
{
public:
    virtual ~TaskFirer() = default;
    virtual void setDispatcher(TaskDispatcher* dispatcher) { m_pDispatcher = dispatcher; }

protected:
    void notifyStateUpdated(const juce::String& event);
    void notifyStateUpdatedById(int eventId);
    // The EVENT id of the name (the dispatcher registers it when new); -1
    // without a dispatcher.
    int getStateIdByName(const juce::String& name);
    bool isStateGroup(const juce::String& group);

    TaskDispatcher* m_pDispatcher = nullptr;
};
} // namespace Tumbra
