/*
 * Drives a reference-counted singleton template through small managers whose constructors and
 * destructors leave traces in static counters. The tests read the template's instance pointer and
 * reference count directly between create and release calls. That state is static and outlives a
 * test, so the fixture zeroes the counters beforehand and releases leftover references afterwards.
 */
#include "foundation/GRVSingleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class CountedManager : public CGRVSingleton<CountedManager>
{
public:
    CountedManager() { ++sm_constructed; }
    ~CountedManager() override { ++sm_destroyed; }

    inline static int sm_constructed = 0;
    inline static int sm_destroyed = 0;
};

class FailingManager : public CGRVSingleton<FailingManager>
{
public:
    FailingManager()
    {
        if (sm_fail)
            throw std::runtime_error("construction failed");
    }
    // Static, because the switch has to be set before any object exists: the constructor itself
    // reads it.
    inline static bool sm_fail = true;
};

// A manager whose constructor needs another manager, as start-up does.
class DependentManager : public CGRVSingleton<DependentManager>
{
public:
    DependentManager() : m_pOther(CountedManager::CreateInstance()) {}
    // Gives back the reference the constructor took. Without it the count of CountedManager would
    // stay at 1 after the dependent object is gone.
    ~DependentManager() override { CountedManager::DestroyInstance(); }
    CountedManager* m_pOther;
};

class SingletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CountedManager::sm_constructed = 0;
        CountedManager::sm_destroyed = 0;
    }
    void TearDown() override
    {
        // A loop, since a test may end with references held. The recreation test stops at a count
        // of 1, for example.
        while (CountedManager::sm_iRefCount > 0)
            CountedManager::DestroyInstance();
    }
};
} // namespace

TEST_F(SingletonTest, CountsEveryCreateAndDeletesOnTheLastRelease)
{
    auto* first = CountedManager::CreateInstance();
    auto* second = CountedManager::CreateInstance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountedManager::sm_pInstance, first);
    EXPECT_EQ(CountedManager::sm_iRefCount, 2);
    EXPECT_EQ(CountedManager::sm_constructed, 1);

    CountedManager::DestroyInstance();
    EXPECT_EQ(CountedManager::sm_pInstance, first);
    EXPECT_EQ(CountedManager::sm_destroyed, 0);

    CountedManager::DestroyInstance();
    EXPECT_EQ(CountedManager::sm_pInstance, nullptr);
    EXPECT_EQ(CountedManager::sm_iRefCount, 0);
    EXPECT_EQ(CountedManager::sm_destroyed, 1);
}

TEST_F(SingletonTest, ReleaseWithoutReferencesDoesNothingAndRecreationMakesAFreshObject)
{
    // Releases at count zero must not push the count negative. After two of them it is still 0, so
    // one create later gives exactly 1.
    CountedManager::DestroyInstance();
    CountedManager::DestroyInstance();
    EXPECT_EQ(CountedManager::sm_iRefCount, 0);
    EXPECT_EQ(CountedManager::sm_destroyed, 0);

    CountedManager::CreateInstance();
    CountedManager::DestroyInstance();
    CountedManager::CreateInstance();
    EXPECT_EQ(CountedManager::sm_constructed, 2);
    EXPECT_EQ(CountedManager::sm_iRefCount, 1);
}

TEST_F(SingletonTest, FailedConstructionLeavesTheSingletonAbsent)
{
    FailingManager::sm_fail = true;
    EXPECT_THROW(FailingManager::CreateInstance(), std::runtime_error);
    // A throwing constructor must leave neither a counted reference nor a pointer, so that the
    // create after the switch is cleared builds a real object.
    EXPECT_EQ(FailingManager::sm_iRefCount, 0);
    EXPECT_EQ(FailingManager::sm_pInstance, nullptr);

    FailingManager::sm_fail = false;
    EXPECT_NE(FailingManager::CreateInstance(), nullptr);
    FailingManager::DestroyInstance();
}

TEST_F(SingletonTest, ConstructorMayCreateOtherSingletons)
{
    auto* dependent = DependentManager::CreateInstance();
    EXPECT_EQ(dependent->m_pOther, CountedManager::sm_pInstance);
    DependentManager::DestroyInstance();
    EXPECT_EQ(CountedManager::sm_pInstance, nullptr);
}

TEST_F(SingletonTest, InstanceHasTheNullIdentifierAndTheTypeLock)
{
    auto* manager = CountedManager::CreateInstance();
    EXPECT_TRUE(manager->GetInstanceID().isNull());
    EXPECT_EQ(manager->GetInstanceID().toString(), "00000000000000000000000000000000");
    EXPECT_EQ(manager->ObtainCriticalSection(), &CountedManager::sm_mCritical);
    // Statics of a class template exist once per instantiation, so the two managers lock
    // independently.
    EXPECT_NE(&CountedManager::sm_mCritical, &DependentManager::sm_mCritical);
}
