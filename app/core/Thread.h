#pragma once

#include <atomic>

#include <pthread.h>

// A worker thread over POSIX threads. The subclass supplies Run, which is
// expected to poll ThreadShouldExit and return soon after it turns true.
// A worker that does not is cancelled through the platform once a stop's
// timeout has passed; that is the last resort, not the way to stop.
//
// The subclass's destructor should stop the thread itself: by the time
// ~CThread runs, the subclass's members are already gone.
class CThread
{
public:
    CThread();
    // Stops a running thread as StopThread(5000) does.
    virtual ~CThread() = 0;

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The thread body.
    virtual void Run() = 0;

    // Stops a running thread as StopThread(5000) does, clears the exit flag
    // and starts a new thread that calls Run, at the scheduling priority
    // SchedulingPriority(priority) within the thread's own policy. A thread
    // that cannot be created leaves IsThreadRunning false.
    virtual void StartThread(int priority);

    // Sets the exit flag and waits for Run to return: without limit for a
    // negative timeout; otherwise polling every 10 ms, floor(timeout / 10) + 1
    // times, and then cancelling a thread that still runs. Called from the
    // worker itself it only sets the flag.
    void StopThread(int timeoutMs);

    // Blocks the calling thread for ms milliseconds; returns at once for a
    // negative value.
    static void Sleep(int ms);

    // The scheduling priority a StartThread priority maps to: 1 for 0 or
    // less, priority * 10 below 100, 99 above.
    static int SchedulingPriority(int priority);

    bool ThreadShouldExit() const { return m_bShouldExit.load(); }
    // True from StartThread until Run returns or the thread is cancelled.
    bool IsThreadRunning() const { return m_bRunning.load(); }

private:
    static void* ThreadMain(void* self);
    void ForgetThread(bool join);

    // The handle is touched by the controlling thread only.
    pthread_t m_hThread {};
    bool m_bHasThread = false;

    std::atomic<bool> m_bShouldExit { false };
    std::atomic<bool> m_bRunning { false };
};

// A recursive mutex with priority inheritance: the owning thread may enter
// again, and each Enter needs its Exit.
class CCriticalSection
{
public:
    CCriticalSection();
    virtual ~CCriticalSection();

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter();
    void Exit();

private:
    pthread_mutex_t m_mMutex;
};
