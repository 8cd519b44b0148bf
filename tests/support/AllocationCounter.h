#pragma once

// Counts the allocations made through the global operator new on the calling
// thread while an object lives, to show that a block of processing makes none.
// A test program that uses it gets the counting operator new with it.
namespace tumbra::test
{
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int count() const;
};
} // namespace tumbra::test
