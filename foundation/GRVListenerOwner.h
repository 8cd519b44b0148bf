#pragma once

#include <juce_core/juce_core.h>

// An ordered list of listener pointers of one listener interface L. The list
// does not own its listeners and rejects neither null nor duplicate entries:
// a listener added twice is called twice.
//
// Notification is written by the owning class: it walks the list by index,
// re-reading the size before every call, under the lock that its
// ObtainCriticalSection returns, so that a listener may remove itself (or
// add another) from inside its callback:
//
//   const juce::ScopedLock lock(*ObtainCriticalSection());
//   for (int i = 0; i < GetNumListeners(); ++i)
//       GetListener(i)->OnSomethingChanged(*this);
template <class L>
class CGRVListenerOwner
{
public:
    virtual ~CGRVListenerOwner() = default;

    void AddListener(L* listener)
    {
        const juce::ScopedLock lock(m_mListenerLock);
        m_apListeners.add(listener);
    }

    // Removes the first entry equal to the listener; later entries move down.
    void RemoveListener(L* listener)
    {
        const juce::ScopedLock lock(m_mListenerLock);
        const int index = m_apListeners.indexOf(listener);
        if (index >= 0)
            m_apListeners.remove(index);
    }

    // The lock the owner notifies under.
    virtual juce::CriticalSection* ObtainCriticalSection() = 0;

protected:
    CGRVListenerOwner() = default;

    int GetNumListeners() const
    {
        const juce::ScopedLock lock(m_mListenerLock);
        return m_apListeners.size();
    }

    // The listener at an index, or null past the end.
    L* GetListener(int index) const
    {
        const juce::ScopedLock lock(m_mListenerLock);
        return m_apListeners[index];
    }

    // The list's own lock, which guards additions and removals.
    juce::CriticalSection& GetListenerLock() const noexcept { return m_mListenerLock; }

private:
    juce::Array<L*> m_apListeners;
    mutable juce::CriticalSection m_mListenerLock;

    CGRVListenerOwner(const CGRVListenerOwner&) = delete;
    CGRVListenerOwner& operator=(const CGRVListenerOwner&) = delete;
};
