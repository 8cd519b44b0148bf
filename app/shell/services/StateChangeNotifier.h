#pragma once

#include <vector>

class StateChangeListener
{
public:
    virtual ~StateChangeListener() = default;
    virtual void stateChanged() = 0;
};

// The lightest listener list there is: no lock and no arguments. Adding,
// removing and notifying all happen on one thread, and listeners do not add
// or remove themselves from inside stateChanged.
class StateChangeNotifier
{
public:
    virtual ~StateChangeNotifier() = default;

    // A listener already in the list is not added again.
    void addListener(StateChangeListener* listener);
    // Removes every entry equal to the listener; the others keep their order.
    void removeListener(StateChangeListener* listener);
    // Calls every listener in registration order, skipping null entries.
    void notifyStateChanged();

private:
    std::vector<StateChangeListener*> m_listeners;
};
