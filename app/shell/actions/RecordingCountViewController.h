#pragma once

#include "app/shell/actions/RecordingState.h"
#include "app/shell/services/TaskDispatcher.h"

#include <memory>

namespace Tumbra
{
// The application's task dispatcher: every push and question goes to its
// transport and recording machine, synchronously, on the message thread.
// Names not yet known are registered on first use, so lookups never fail.
class RecordingCountViewController : public TaskDispatcher
{
public:
    RecordingCountViewController();
    ~RecordingCountViewController() override;

    int getIDFromName(const juce::String& name) override;
    juce::String getNameFromId(int id) override;
    void pushNotifyStateUpdated(const juce::String& event) override;
    void pushNotifyStateUpdated(int eventId) override;
    bool isState(const juce::String& state) override;
    // Hands the command this dispatcher, then adds it to the machine in a
    // wrapper that deletes it, replacing a command of the same name.
    void addAction(ActionCommand* command) override;
    bool isStateGroup(const juce::String& group) override;
    virtual void stateUpdated(const juce::String& event);
    virtual void stateUpdatedById(int eventId);
    virtual int getStateIdByName(const juce::String& state);

    GenericStateMachine& getMachine() noexcept { return *m_pMachine; }

private:
    std::unique_ptr<TURecordingAction> m_pMachine;
};

TaskDispatcher* createTaskDispatcher();
} // namespace Tumbra
