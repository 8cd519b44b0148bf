#pragma once

// Counts the mutexes locked on the calling thread while an object lives that
// do not inherit priority: what the audio callback must never wait on (a
// holder of normal priority could keep the callback waiting behind any busy
// thread). A test program that links tumbra_lock_counter gets the counting
// pthread_mutex_lock with it. Under ThreadSanitizer, which owns that
// function, nothing is counted: the plain test build does the counting.
namespace tumbra::test
{
#if defined(__SANITIZE_THREAD__)
class PlainLockCounter
{
public:
    int count() const { return 0; }
};
#else
class PlainLockCounter
{
public:
    PlainLockCounter();
    ~PlainLockCounter();
    PlainLockCounter(const PlainLockCounter&) = delete;
    PlainLockCounter& operator=(const PlainLockCounter&) = delete;

    int count() const;
};
#endif
} // namespace tumbra::test
