#pragma once

// Counts the allocations through the global operator new made on the calling
// thread between start and stop, to show that a block of processing makes none.
namespace tumbra::test
{
void startCountingAllocations();
// The allocations since startCountingAllocations.
int stopCountingAllocations();
} // namespace tumbra::test
