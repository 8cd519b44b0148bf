#pragma once

// Counts the mutexes locked on the calling thread while an object lives that
// do not inherit priority: what the audio callback must never wait on (a
// holder of normal priority could keep the callback waiting behind any busy
// thread). A test program that uses it gets the counting pthread_mutex_lock
// with it.
namespace tumbra::test
{
class PlainLockCounter
{
public:
    PlainLockCounter();
    ~PlainLockCounter();
    PlainLockCounter(const PlainLockCounter&) = delete;
    PlainLockCounter& operator=(const PlainLockCounter&) = delete;

    int count() const;
};
} // namespace tumbra::test
