#pragma once

#include <juce_core/juce_core.h>

namespace Tumbra
{
// A list of listeners of a door's interface, told on whatever thread the
// notifier behind the door tells its own.
template <typename Listener>
class ListenerRelay
{
public:
    void Add(Listener* listener)
    {
        const juce::ScopedLock lock(m_lock);
        m_listeners.addIfNotAlreadyThere(listener);
    }
    void Remove(Listener* listener)
    {
        const juce::ScopedLock lock(m_lock);
        m_listeners.removeFirstMatchingValue(listener);
    }
    template <typename Call>
    void Tell(Call&& call)
    {
        const juce::ScopedLock lock(m_lock);
        for (int i = 0; i < m_listeners.size(); ++i)
            call(*m_listeners.getUnchecked(i));
    }

private:
    juce::CriticalSection m_lock;
    juce::Array<Listener*> m_listeners;
};
} // namespace Tumbra
