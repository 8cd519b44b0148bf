#pragma once

#include <atomic>
#include <cerrno>
#include <ctime>

#include <semaphore.h>

// Wakes a player's worker thread from the audio callback. The callback
// posts a semaphore: a counter the kernel wakes a waiter on, which never
// takes a lock or blocks (a condition variable's signal takes its mutex, one
// without priority inheritance, and can wait for it). The worker waits on it
// with a time-out, so a wake that finds it busy is only a shorter wait.
class CTUWorkerWake
{
public:
    CTUWorkerWake() noexcept { sem_init(&m_semaphore, 0, 0); }
    ~CTUWorkerWake() { sem_destroy(&m_semaphore); }
    CTUWorkerWake(const CTUWorkerWake&) = delete;
    CTUWorkerWake& operator=(const CTUWorkerWake&) = delete;

    // From any thread, the audio callback included. Wakes already pending
    // are not counted up: one wake serves them all.
    void post() noexcept
    {
        m_llPosted.fetch_add(1);
        int pending = 0;
        if (sem_getvalue(&m_semaphore, &pending) == 0 && pending > 0)
            return;
        sem_post(&m_semaphore);
    }

    // The worker's wait: returns on a wake or after ms milliseconds, and
    // takes every wake that was pending.
    void wait(int ms) noexcept
    {
        timespec deadline {};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L)
        {
            ++deadline.tv_sec;
            deadline.tv_nsec -= 1000000000L;
        }
        while (sem_clockwait(&m_semaphore, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR)
        {
        }
        while (sem_trywait(&m_semaphore) == 0)
        {
        }
    }

    // The worker's round: the wakes posted before it begins (after its
    // wait) are the ones it serves; it says so when it is over.
    long long posted() const noexcept { return m_llPosted.load(); }
    void served(long long posted) noexcept { m_llServed.store(posted); }
    // Every wake posted so far has had a whole round of the worker after it.
    bool allServed() const noexcept { return m_llServed.load() >= m_llPosted.load(); }

private:
    sem_t m_semaphore;
    // Lock-free counters: the callback posts too.
    std::atomic<long long> m_llPosted { 0 };
    std::atomic<long long> m_llServed { 0 };
};
