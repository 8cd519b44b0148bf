/*
 * Pins down how two listener lists behave when entries repeat, are unknown or change while a pass
 * is running. The owner template keeps duplicates and walks its live list by index, so a change
 * made inside a callback affects the pass under way. The state change notifier calls a listener
 * once however often it was added. Listeners write their names to a shared log, whose order is
 * what the tests compare.
 */
#include "foundation/GRVListenerOwner.h"
#include "foundation/StateChangeNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
struct EventListener
{
    virtual ~EventListener() = default;
    virtual void OnEvent() {}
};

class Notifier : public CGRVListenerOwner<EventListener>
{
public:
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mLock; }

    void Notify()
    {
        // Held for the whole pass. A JUCE critical section is re-entrant, so a callback on this
        // thread may take it again.
        const juce::ScopedLock lock(*ObtainCriticalSection());
        // The count is read anew in each round, which lets the list grow or shrink under the loop.
        for (int i = 0; i < GetNumListeners(); ++i)
            GetListener(i)->OnEvent();
    }

private:
    juce::CriticalSection m_mLock;
};

struct RecordingListener : EventListener
{
    RecordingListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnEvent() override
    {
        m_log.push_back(m_name);
        // The name is logged before the hook runs, so a listener that removes itself still shows
        // up in that pass.
        if (m_onEvent)
            m_onEvent();
    }
    std::string m_name;
    std::vector<std::string>& m_log;
    std::function<void()> m_onEvent;
};

class ListenerOwnerTest : public ::testing::Test
{
protected:
    // Comes before the listeners because they keep a reference to it.
    std::vector<std::string> log;
    Notifier owner;
    RecordingListener a { "a", log }, b { "b", log }, c { "c", log };
};
} // namespace

TEST_F(ListenerOwnerTest, NotifiesInRegistrationOrderAndNobodyWhenEmpty)
{
    owner.Notify();
    EXPECT_TRUE(log.empty());

    owner.AddListener(&b);
    owner.AddListener(&a);
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a" }));
}

TEST_F(ListenerOwnerTest, DuplicateIsCalledTwiceAndOneRemovalTakesOnlyTheFirstEntry)
{
    owner.AddListener(&a);
    owner.AddListener(&b);
    owner.AddListener(&a);
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "a" }));

    log.clear();
    owner.RemoveListener(&a);
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a" }));
}

TEST_F(ListenerOwnerTest, RemovingAnUnknownListenerChangesNothing)
{
    owner.AddListener(&a);
    owner.RemoveListener(&c);
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "a" }));
}

TEST_F(ListenerOwnerTest, SelfRemovalDuringAPassSkipsTheEntryThatMovesIntoItsPlace)
{
    owner.AddListener(&a);
    owner.AddListener(&b);
    owner.AddListener(&c);
    // Removing a at index 0 moves b there, and the loop goes on with index 1, which is now c. The
    // second pass finds b and c in their new places.
    a.m_onEvent = [this] { owner.RemoveListener(&a); };
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "a", "c" }));

    log.clear();
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "b", "c" }));
}

TEST_F(ListenerOwnerTest, ListenerAddedDuringAPassIsCalledInTheSamePass)
{
    owner.AddListener(&a);
    a.m_onEvent = [this] {
        owner.AddListener(&b);
        a.m_onEvent = nullptr;
    };
    // The pass starts with one entry; after the first callback the count is 2, so index 1 reaches
    // b.
    owner.Notify();
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b" }));
}

TEST(StateChangeNotifierTest, NotifiesEachListenerOnceInOrderAndRemovesEveryEntry)
{
    struct Listener : StateChangeListener
    {
        Listener(juce::StringArray& log, const char* name)
            : m_log(log),
              m_name(name)
        {
        }
        void stateChanged() override { m_log.add(m_name); }
        juce::StringArray& m_log;
        const char* m_name;
    };

    juce::StringArray log;
    Listener a(log, "a"), b(log, "b");
    StateChangeNotifier notifier;
    notifier.notifyStateChanged(); // empty: nothing happens
    notifier.addListener(&a);
    notifier.addListener(&b);
    notifier.addListener(&a);
    // A null entry is accepted without effect: the pass below calls a and b and nothing else.
    notifier.addListener(nullptr);
    notifier.notifyStateChanged();
    EXPECT_EQ(log, juce::StringArray({ "a", "b" }));

    log.clear();
    Listener stranger(log, "x");
    notifier.removeListener(&stranger);
    // One call takes a out completely although it was added twice, unlike the owner above, which
    // drops one entry per call.
    notifier.removeListener(&a);
    notifier.notifyStateChanged();
    EXPECT_EQ(log, juce::StringArray({ "b" }));
}
