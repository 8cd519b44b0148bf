#include "effects/manager/TUEffectFactory.h"
#include "tests/effects/digest/ModuleDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
const SModuleDigestRow* findExpected(int type, int kind)
{
    for (int i = 0; i < kNumExpectedModuleDigests; ++i)
        if (kExpectedModuleDigests[i].type == type && kExpectedModuleDigests[i].kind == kind)
            return &kExpectedModuleDigests[i];
    return nullptr;
}

// Every factory row's digests, taken on as many threads as the machine has; every
// instance is its own, so the rows do not share state.
std::vector<SModuleDigest> takeAll()
{
    const int numRows = CTUEffectFactory::GetNumRows();
    const CTUEffectFactory::Row* rows = CTUEffectFactory::GetRows();
    std::vector<SModuleDigest> digests(static_cast<std::size_t>(numRows));
    std::atomic<int> next { 0 };
    const auto work = [&] {
        for (int i = next++; i < numRows; i = next++)
            digests[static_cast<std::size_t>(i)] = TakeModuleDigest(rows[i].m_pCreate);
    };
    const unsigned numThreads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < numThreads; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return digests;
}
} // namespace

// Any change of a descriptor, a starting value, a text or a single output bit of any
// module fails here. A new module adds its row: run with TUMBRA_PRINT_DIGESTS=1 and
// paste its line into ModuleDigestTable.cpp.
// The noise, rates and settings stay as they are: every expected row depends on them.
TEST(ModuleDigest, EveryModuleKeepsItsDescriptorsStateAndOutputBits)
{
    const std::vector<SModuleDigest> digests = takeAll();
    const CTUEffectFactory::Row* rows = CTUEffectFactory::GetRows();
    const bool print = std::getenv("TUMBRA_PRINT_DIGESTS") != nullptr;
    for (int i = 0; i < CTUEffectFactory::GetNumRows(); ++i)
    {
        const int type = rows[i].m_iType;
        const int kind = rows[i].m_iKind;
        const SModuleDigest& actual = digests[static_cast<std::size_t>(i)];
        if (print)
            std::cout << FormatModuleDigestRow(type, kind, actual);
        const SModuleDigestRow* expected = findExpected(type, kind);
        if (expected == nullptr)
        {
            ADD_FAILURE() << "no expected digests for type " << type << " kind " << kind << "; its row:\n"
                          << FormatModuleDigestRow(type, kind, actual);
            continue;
        }
        const SModuleDigest& want = expected->digest;
        EXPECT_EQ(actual.descriptors, want.descriptors) << "descriptors of type " << type << " kind " << kind;
        EXPECT_EQ(actual.init, want.init) << "starting state of type " << type << " kind " << kind;
        static const char* const kSettings[] = { "defaults", "minimum", "maximum", "middle" };
        for (int r = 0; r < SModuleDigest::kNumRates; ++r)
            for (int s = 0; s < SModuleDigest::kNumSettings; ++s)
                EXPECT_EQ(actual.output[r][s], want.output[r][s])
                    << "output of type " << type << " kind " << kind << " at " << kModuleDigestRates[r] << " Hz, "
                    << kSettings[s];
    }
    EXPECT_EQ(kNumExpectedModuleDigests, CTUEffectFactory::GetNumRows()) << "rows without a factory row";
}
