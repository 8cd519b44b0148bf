/*
 * Drives CThread and CCriticalSection with real threads and the steady clock. Small workers
 * derived from CThread each answer a stop in their own way and report through atomics, because the
 * test thread reads what the worker thread writes. A typical test starts a worker, waits for a
 * known state, stops it, then checks the time taken and the state left behind.
 */
#include <gtest/gtest.h>

#include "app/core/Thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

namespace
{
using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The condition is looked at before the clock, so one that already holds returns true without a
// sleep, whatever the timeout. Running out of time gives false instead of hanging the test run.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto start = Clock::now();
    while (!condition())
    {
        if (millisecondsSince(start) > timeoutMs)
            return false;
        CThread::Sleep(1);
    }
    return true;
}

// Runs until told to stop, looking at the flag every millisecond.
class CooperativeWorker : public CThread
{
public:
    // Stops the thread while the atomics below still exist. Left to ~CThread, the stop would come
    // after they were destroyed, with Run still using them.
    ~CooperativeWorker() override { StopThread(-1); }

    void Run() override
    {
        // Stored before m_iStarts is raised, so a test that has seen the new count also sees the
        // flag of that same run.
        m_bFlagAtStart = ThreadShouldExit();
        ++m_iStarts;
        while (!ThreadShouldExit())
            Sleep(1);
        ++m_iFinishes;
    }

    std::atomic<int> m_iStarts { 0 };
    std::atomic<int> m_iFinishes { 0 };
    // Begins as true so that a false can only come from Run having found the flag cleared.
    std::atomic<bool> m_bFlagAtStart { true };
};

// Takes a fixed time and never looks at the flag.
class SlowWorker : public CThread
{
public:
    ~SlowWorker() override { StopThread(-1); }
    void Run() override
    {
        // Long enough for a stop to arrive while Run is busy: m_bDone is then true after
        // StopThread(-1) only if the stop waited for Run.
        Sleep(60);
        m_bDone = true;
    }
    std::atomic<bool> m_bDone { false };
};

// Ignores the flag for ever. It touches nothing of the object, because a
// cancelled worker outlives the stop; its unwinding is reported through a
// global.
std::atomic<bool> g_bStubbornUnwound { false };

class StubbornWorker : public CThread
{
public:
    void Run() override
    {
        // The loop below has no exit, so this destructor can run only when the thread's stack is
        // unwound from outside.
        struct Unwinding
        {
            ~Unwinding() { g_bStubbornUnwound = true; }
        } unwinding;
        for (;;)
            Sleep(1);
    }
};

// Relies on ~CThread alone to stop it.
std::atomic<bool> g_bBareFinished { false };

// Has no destructor of its own, so Run may still be going when ~CThread begins. It therefore
// touches only the base's flag and a global, no member of this class.
class BareWorker : public CThread
{
public:
    void Run() override
    {
        while (!ThreadShouldExit())
            Sleep(1);
        g_bBareFinished = true;
    }
};
} // namespace

TEST(CThread, CooperativeWorkerStopsWithinTheTimeout)
{
    CooperativeWorker worker;
    EXPECT_FALSE(worker.IsThreadRunning());
    worker.StartThread(3);
    EXPECT_TRUE(worker.IsThreadRunning());
    // IsThreadRunning is already true when StartThread returns, which does not prove that Run was
    // entered; the count does.
    ASSERT_TRUE(waitUntil([&] { return worker.m_iStarts == 1; }));
    EXPECT_FALSE(worker.ThreadShouldExit());

    const auto start = Clock::now();
    worker.StopThread(5000);
    // The worker looks at the flag every millisecond. A stop that sat out its full 5000 ms would
    // fail here.
    EXPECT_LT(millisecondsSince(start), 1000);
    EXPECT_FALSE(worker.IsThreadRunning());
    EXPECT_TRUE(worker.ThreadShouldExit());
    EXPECT_EQ(worker.m_iFinishes, 1); // Run returned: not cancelled

    worker.StopThread(0); // nothing runs: returns at once
}

TEST(CThread, StartingAgainStopsTheRunningThreadAndClearsTheFlag)
{
    CooperativeWorker worker;
    worker.StartThread(0);
    ASSERT_TRUE(waitUntil([&] { return worker.m_iStarts == 1; }));
    // No StopThread comes first: StartThread itself has to end the first Run, which m_iFinishes ==
    // 1 confirms, and clear the flag for the second.
    worker.StartThread(12);
    ASSERT_TRUE(waitUntil([&] { return worker.m_iStarts == 2; }));
    EXPECT_EQ(worker.m_iFinishes, 1);
    EXPECT_FALSE(worker.m_bFlagAtStart);
    EXPECT_FALSE(worker.ThreadShouldExit());
    EXPECT_TRUE(worker.IsThreadRunning());
}

TEST(CThread, RunReturningByItselfEndsTheRunningStateAndAllowsARestart)
{
    SlowWorker worker;
    worker.StartThread(1);
    EXPECT_TRUE(worker.IsThreadRunning());
    ASSERT_TRUE(waitUntil([&] { return !worker.IsThreadRunning(); }));
    EXPECT_TRUE(worker.m_bDone);

    worker.m_bDone = false;
    worker.StartThread(1);
    EXPECT_TRUE(worker.IsThreadRunning());
}

TEST(CThread, NegativeTimeoutWaitsAsLongAsRunTakes)
{
    SlowWorker worker;
    worker.StartThread(5);
    worker.StopThread(-1);
    EXPECT_TRUE(worker.m_bDone);
    EXPECT_FALSE(worker.IsThreadRunning());
}

TEST(CThread, WorkerIgnoringTheFlagIsCancelledAfterOnePoll)
{
    // Globals outlive a test, so a repeated run in the same process would otherwise find the old
    // true.
    g_bStubbornUnwound = false;
    StubbornWorker worker;
    worker.StartThread(2);
    CThread::Sleep(20); // let it reach its loop

    const auto start = Clock::now();
    worker.StopThread(0);
    EXPECT_LT(millisecondsSince(start), 500);
    EXPECT_FALSE(worker.IsThreadRunning());
    EXPECT_TRUE(waitUntil([] { return g_bStubbornUnwound.load(); })) << "the thread was not cancelled";
}

TEST(CThread, DestructorStopsTheWorker)
{
    g_bBareFinished = false;
    {
        BareWorker worker;
        worker.StartThread(3);
        // Lets the thread enter Run before the block ends. Once ~CThread is running, a virtual
        // call no longer reaches BareWorker's Run.
        CThread::Sleep(5);
    }
    EXPECT_TRUE(g_bBareFinished);
}

TEST(CThread, PriorityMapsToSchedulingPriority)
{
    // Ten per step, held within 1 to 99: 3 gives 30, 0 gives 1, and 10 gives 99 instead of 100.
    // The last case would overflow an int if it were multiplied by ten before being limited.
    const struct
    {
        int priority;
        int scheduling;
    } cases[] = { { -5, 1 }, { 0, 1 }, { 1, 10 }, { 3, 30 }, { 9, 90 }, { 10, 99 }, { 2000000000, 99 } };
    for (const auto& c : cases)
        EXPECT_EQ(CThread::SchedulingPriority(c.priority), c.scheduling) << c.priority;
}

TEST(CThread, SleepBlocksForTheGivenMilliseconds)
{
    auto start = Clock::now();
    CThread::Sleep(-5);
    EXPECT_LT(millisecondsSince(start), 5);

    start = Clock::now();
    CThread::Sleep(20);
    EXPECT_GE(millisecondsSince(start), 20);

    // Beyond a second the time is split into seconds and nanoseconds.
    start = Clock::now();
    CThread::Sleep(1005);
    EXPECT_GE(millisecondsSince(start), 1005);
}

TEST(CCriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection lock;
    lock.Enter();
    lock.Enter();
    lock.Exit();

    // Still held once: another thread has to wait.
    auto other = std::async(std::launch::async, [&] {
        lock.Enter();
        lock.Exit();
    });
    // An EXPECT, not an ASSERT: leaving the test here would keep the lock held, and the future's
    // destructor would wait for ever for a thread that cannot enter.
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    lock.Exit();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}
