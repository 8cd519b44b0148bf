/*
 * Holds plain pointers it does not own, so a listener must be removed before it is destroyed.
 */
#include "app/shell/services/StateChangeNotifier.h"

#include <algorithm>

void StateChangeNotifier::addListener(StateChangeListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void StateChangeNotifier::removeListener(StateChangeListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void StateChangeNotifier::notifyStateChanged()
{
    // Adding or removing inside stateChanged could invalidate this loop's iterators.
    for (auto* listener : m_listeners)
        if (listener != nullptr)
            listener->stateChanged();
}
