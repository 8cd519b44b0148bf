#pragma once

#include <juce_core/juce_core.h>

// Adds or removes a listener under the lock its owner notifies under, so a
// registration never races a notification in flight. A null owner is
// ignored.
namespace Tumbra
{
template <typename Listener, typename Owner>
void addListenerLocked(Owner* owner, Listener* listener)
{
    if (owner == nullptr)
        return;
    const juce::ScopedLock lock(*owner->ObtainCriticalSection());
    owner->AddListener(listener);
}

template <typename Listener, typename Owner>
void removeListenerLocked(Owner* owner, Listener* listener)
{
    if (owner == nullptr)
        return;
    const juce::ScopedLock lock(*owner->ObtainCriticalSection());
    owner->RemoveListener(listener);
}
} // namespace Tumbra
