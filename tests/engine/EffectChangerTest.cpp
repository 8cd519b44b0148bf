/*
 * Checks that background changers load a chosen program through a switcher, and that they do so
 * under the message manager's lock. Start hands a changer to the task manager, so that must exist
 * first; the changer then waits for the lock, which it gets while the test thread runs its
 * dispatch loop. Most tests use a fake switcher that records loads and alerts, and the last one
 * goes through to the real effect manager.
 */
#include "engine/TUEffectChanger.h"

#include "effects/items/TUFXData.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "tests/effects/manager/ManagerFixture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
// The effect manager's part: the current programs and what was loaded.
class FakeSwitcher : public CTUProgramSwitcher
{
public:
    juce::Uuid GetCurrentProgramID(bool qxr) override { return current[qxr ? 1 : 0]; }
    bool SetProgram(CTUItemData* item, bool qxr) override
    {
        // This runs on the changer's own thread, which is why the lock is checked here, while the
        // alert below must arrive on the message thread itself.
        EXPECT_TRUE(juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager());
        ++loads;
        // The load is counted before it is refused, so a test can wait for refused loads too.
        if (refuse)
            return false;
        current[qxr ? 1 : 0] = item->GetID();
        return true;
    }
    void AlertItemNotCompatible(CTUItemData*) override
    {
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        ++alerts;
    }

    juce::Uuid current[2] { juce::Uuid::null(), juce::Uuid::null() };
    // Atomic because changer threads raise it while the test thread polls it in its wait loops.
    std::atomic<int> loads { 0 };
    bool refuse = false;
    int alerts = 0;
};

// Each item gets a new ID, so it differs from the null IDs that the fake starts with and does not
// pass for the program already loaded.
std::unique_ptr<CTUItemData> MakeItem(const char* type)
{
    auto element = juce::parseXML(juce::String("<Item ID=\"") + Tumbra::IdentifierToText(CTUGuidManager::NewID())
                                  + "\" Type=\"" + type + "\"/>");
    return std::make_unique<CTUItemData>(*element);
}

class EffectChangerTest : public testing::Test
{
protected:
    void SetUp() override { tasks = CTUTaskManager::CreateInstance(); }
    // Destroyed here, before the fixture's members go, because changers still running use the
    // switcher and the items.
    void TearDown() override { CTUTaskManager::DestroyInstance(); }

    // Runs the message loop until the task manager has reaped every changer.
    bool RunUntilReaped(int ms = 3000)
    {
        for (int waited = 0; waited < ms; waited += 20)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            if (tasks->GetNumThreads() == 0)
                return true;
        }
        return false;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    CTUTaskManager* tasks = nullptr;
    FakeSwitcher switcher;
    std::unique_ptr<CTUItemData> guitar = MakeItem("Effect");
    std::unique_ptr<CTUItemData> qxr = MakeItem("QXR");
    std::unique_ptr<CTUItemData> song = MakeItem("Song");
};

TEST_F(EffectChangerTest, ChangersForOneProgramLoadItOnceAndAreReaped)
{
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(CTUEffectChanger::Start(guitar.get(), &switcher));
        ASSERT_TRUE(CTUEffectChanger::Start(qxr.get(), &switcher));
    }
    ASSERT_TRUE(CTUEffectChanger::Start(song.get(), &switcher)); // neither family: nothing
    ASSERT_TRUE(RunUntilReaped());
    // Six changers but two loads: once a program is current, later changers for it have nothing to
    // do. Guitar and QXR programs are current side by side, so neither displaces the other.
    EXPECT_EQ(switcher.loads, 2);
    EXPECT_EQ(switcher.current[0], guitar->GetID());
    EXPECT_EQ(switcher.current[1], qxr->GetID());
}

TEST_F(EffectChangerTest, NothingLoadsWhileAModalComponentIsOpen)
{
    juce::Component alert;
    alert.enterModalState(false);
    ASSERT_NE(juce::Component::getCurrentlyModalComponent(), nullptr);
    ASSERT_TRUE(CTUEffectChanger::Start(guitar.get(), &switcher));
    // The changer has to end without loading, not wait for the modal component to close.
    EXPECT_TRUE(RunUntilReaped());
    EXPECT_EQ(switcher.loads, 0);
    alert.exitModalState(0);
}

TEST_F(EffectChangerTest, ARefusedGuitarProgramAlertsOnTheMessageThread)
{
    switcher.refuse = true;
    ASSERT_TRUE(CTUEffectChanger::Start(qxr.get(), &switcher)); // refused silently
    ASSERT_TRUE(CTUEffectChanger::Start(guitar.get(), &switcher));
    // A changer loads and posts its alert while it holds the message
    // thread: once this thread runs after the second load, both alerts that
    // could come are queued, ahead of a message posted now.
    for (int i = 0; i < 300 && switcher.loads < 2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    ASSERT_EQ(switcher.loads, 2);
    bool served = false;
    juce::MessageManager::callAsync([&served] { served = true; });
    for (int i = 0; i < 300 && !served; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    ASSERT_TRUE(served);
    // Exactly one alert for two refusals shows that the QXR one stayed silent, whichever changer
    // ran first.
    EXPECT_EQ(switcher.alerts, 1);
}

TEST(EffectChangerShutdownTest, StopsChangersWaitingForTheMessageThread)
{
    juce::ScopedJuceInitialiser_GUI gui;
    FakeSwitcher switcher;
    auto guitar = MakeItem("Effect");
    // A plain TEST without the fixture, because this check needs the task manager to be absent.
    EXPECT_FALSE(CTUEffectChanger::Start(guitar.get(), &switcher)) << "no task manager yet";
    CTUTaskManager::CreateInstance();
    // The message thread never dispatches here, so the changer waits for its
    // lock until shut-down stops it.
    ASSERT_TRUE(CTUEffectChanger::Start(guitar.get(), &switcher));
    for (int i = 0; i < 5000 && CTUEffectChanger::GetNumWaitingForMessageThread() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(CTUEffectChanger::GetNumWaitingForMessageThread(), 1);
    const auto started = juce::Time::getMillisecondCounter();
    // This thread is the message thread and is now blocked in the shut-down, so a changer that
    // went on waiting for the lock would never get it. The bound of 1000 ms shows that the wait is
    // broken off.
    CTUTaskManager::DestroyInstance();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);
    EXPECT_EQ(switcher.loads, 0);
}
} // namespace

namespace
{
// The changer through the switcher into the application's effect manager.
class EffectManagerChangerTest : public ManagerFixture
{
};

TEST_F(EffectManagerChangerTest, AMarkerProgramBecomesTheWorkingProgram)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto* tasks = CTUTaskManager::CreateInstance();
    CTUEffectManagerSwitcher switcher;
    CTUFXData* program = manager->GetGuitarProgram(true); // a program with an id of its own
    ASSERT_NE(program, nullptr);
    // If the program were current already, the changer would skip it and the checks below would
    // prove nothing.
    ASSERT_NE(switcher.GetCurrentProgramID(false), program->GetID());

    ASSERT_TRUE(CTUEffectChanger::Start(program, &switcher));
    for (int i = 0; i < 300 && tasks->GetNumThreads() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(switcher.GetCurrentProgramID(false), program->GetID());
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), program->GetID());
    // The task manager goes first, so no changer can still be using the program when it is
    // released.
    CTUTaskManager::DestroyInstance();
    program->Release();
}
} // namespace
