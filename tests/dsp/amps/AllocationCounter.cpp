/*
 * Replaces the global operator new and delete with malloc and free, tallying allocations in a
 * shared atomic while a counter has switched counting on.
 */
#include "tests/dsp/amps/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> g_counting { false };
std::atomic<int> g_allocations { 0 };
} // namespace

AllocationCounter::AllocationCounter()
{
    g_allocations.store(0);
    g_counting.store(true);
}

AllocationCounter::~AllocationCounter()
{
    g_counting.store(false);
}

int AllocationCounter::count() const
{
    return g_allocations.load();
}

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
