#include "tests/support/LockCounter.h"

#include <pthread.h>

// The program's pthread_mutex_lock: it counts, then locks through the C
// library's own entry point under its other name (bound to its version, as
// the name is kept for old programs only). Only in programs that link this
// library: any program that locks a mutex would take it from an archive.
extern "C" int libraryMutexLock(pthread_mutex_t* mutex);
__asm__(".symver libraryMutexLock,__pthread_mutex_lock@GLIBC_2.2.5");

namespace
{
thread_local bool t_counting = false;
thread_local int t_plainLocks = 0;

// The C library marks a priority-inheriting mutex in its kind word.
constexpr int kPriorityInheritKind = 32;

bool inheritsPriority(const pthread_mutex_t* mutex) { return (mutex->__data.__kind & kPriorityInheritKind) != 0; }
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (t_counting && !inheritsPriority(mutex))
        ++t_plainLocks;
    return libraryMutexLock(mutex);
}

namespace tumbra::test
{
PlainLockCounter::PlainLockCounter()
{
    t_plainLocks = 0;
    t_counting = true;
}

PlainLockCounter::~PlainLockCounter() { t_counting = false; }

int PlainLockCounter::count() const { return t_plainLocks; }
} // namespace tumbra::test
