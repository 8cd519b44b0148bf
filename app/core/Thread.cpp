#include "app/core/Thread.h"

#include <cerrno>
#include <ctime>

namespace
{
constexpr int kPollIntervalMs = 10;
constexpr int kRestartTimeoutMs = 5000;
} // namespace

CThread::CThread() = default;

CThread::~CThread()
{
    m_bShouldExit = true;
    if (m_bHasThread && pthread_equal(pthread_self(), m_hThread))
    {
        // Deleted from its own Run: nobody is left to join the thread.
        pthread_detach(m_hThread);
        return;
    }
    StopThread(kRestartTimeoutMs);
}

void* CThread::ThreadMain(void* self)
{
    auto* thread = static_cast<CThread*>(self);
    thread->Run();
    // Not reached when the thread is cancelled: a cancelled worker has
    // already been forgotten and must not touch the object again.
    thread->m_bRunning = false;
    return nullptr;
}

void CThread::StartThread(int priority)
{
    StopThread(kRestartTimeoutMs);
    m_bShouldExit = false;

    m_bRunning = true;
    if (pthread_create(&m_hThread, nullptr, &CThread::ThreadMain, this) != 0)
    {
        m_bRunning = false;
        return;
    }
    m_bHasThread = true;

    // Under the default time-sharing policy the platform refuses any priority
    // but 0; as with creation, a refusal is not reported.
    int policy = 0;
    sched_param param {};
    if (pthread_getschedparam(m_hThread, &policy, &param) == 0)
    {
        param.sched_priority = SchedulingPriority(priority);
        pthread_setschedparam(m_hThread, policy, &param);
    }
}

void CThread::StopThread(int timeoutMs)
{
    m_bShouldExit = true;
    if (!m_bHasThread)
        return;
    if (pthread_equal(pthread_self(), m_hThread))
        return;

    if (timeoutMs < 0)
    {
        ForgetThread(true);
        return;
    }

    for (int poll = 0; poll <= timeoutMs / kPollIntervalMs; ++poll)
    {
        Sleep(kPollIntervalMs);
        if (!m_bRunning)
        {
            ForgetThread(true);
            return;
        }
    }

    pthread_cancel(m_hThread);
    ForgetThread(false);
}

void CThread::ForgetThread(bool join)
{
    if (join)
        pthread_join(m_hThread, nullptr);
    else
        pthread_detach(m_hThread); // the cancelled thread frees itself when it ends
    m_bHasThread = false;
    m_bRunning = false;
}

void CThread::Sleep(int ms)
{
    if (ms < 0)
        return;
    timespec request {};
    request.tv_sec = ms / 1000;
    request.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal cuts nanosleep short; sleep what is left.
    timespec remaining {};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

int CThread::SchedulingPriority(int priority)
{
    if (priority <= 0)
        return 1;
    if (priority < 10)
        return priority * 10;
    return 99;
}

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    // The file player's locks are taken on the audio side too: a holder of
    // normal priority runs at the waiting callback's priority until it lets
    // go, so a busy machine cannot park it and the callback with it.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&m_mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&m_mMutex);
}

void CCriticalSection::Enter()
{
    pthread_mutex_lock(&m_mMutex);
}

void CCriticalSection::Exit()
{
    pthread_mutex_unlock(&m_mMutex);
}
