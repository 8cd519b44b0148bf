#pragma once

#include <algorithm>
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
//
// Header only, so that the players and the views over them can derive from it
// without linking anything.
class StateChangeNotifier
{
public:
    virtual ~StateChangeNotifier() = default;

    // A listener already in the list is not added again.
    void addListener(StateChangeListener* listener)
    {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }

    // Removes every entry equal to the listener; the others keep their order.
    void removeListener(StateChangeListener* listener)
    {
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
    }

    // Calls every listener in registration order, skipping null entries.
    void notifyStateChanged()
    {
        for (auto* listener : m_listeners)
            if (listener != nullptr)
                listener->stateChanged();
    }

private:
    std::vector<StateChangeListener*> m_listeners;
};
