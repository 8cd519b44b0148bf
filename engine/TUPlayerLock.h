#pragma once

#include <juce_core/juce_core.h>

#include <pthread.h>

// The short lock a player shares with the audio callback. Recursive, and
// with priority inheritance: a thread of normal priority that holds it while
// the real-time callback waits runs at the callback's priority until it lets
// go, so a busy machine cannot park the holder and with it the callback.
class CTUPlayerLock
{
public:
    using ScopedLock = juce::GenericScopedLock<CTUPlayerLock>;

    CTUPlayerLock() noexcept
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~CTUPlayerLock() { pthread_mutex_destroy(&m_mutex); }

    CTUPlayerLock(const CTUPlayerLock&) = delete;
    CTUPlayerLock& operator=(const CTUPlayerLock&) = delete;

    void enter() const noexcept { pthread_mutex_lock(&m_mutex); }
    bool tryEnter() const noexcept { return pthread_mutex_trylock(&m_mutex) == 0; }
    void exit() const noexcept { pthread_mutex_unlock(&m_mutex); }

private:
    mutable pthread_mutex_t m_mutex;
};
