#include "tests/dsp/isolation/AllocationCounter.h"

#include <cstdlib>
#include <new>

// The replacement lives in a file of its own, so that the compiler never sees a
// malloc-backed operator new paired with a call site's delete.
namespace
{
thread_local bool t_counting = false;
thread_local int t_allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    if (t_counting)
        ++t_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace tumbra::test
{
void startCountingAllocations()
{
    t_allocations = 0;
    t_counting = true;
}

int stopCountingAllocations()
{
    t_counting = false;
    return t_allocations;
}
} // namespace tumbra::test
