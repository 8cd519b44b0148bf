/*
 * Drives a SettingsUpdateChecker through a host that only records. The checker joins three
 * notifiers when built and leaves them when destroyed; in between, notifications mark the library
 * changed, and the next guiIdle100000 tick saves the cache once. The tests call the tick directly,
 * so no timer is involved and no file is written. The host is declared before the checker because
 * the checker still calls it while being destroyed.
 */
#include "app/core/UpdateChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Stands in for the GUI manager, the library, the song player and the
// application: records what the checker asks of them.
class FakeHost : public Tumbra::AutosaveHost
{
public:
    void AddGuiManagerListener(UpdateChecker& c) override { log("add gui", c); }
    void RemoveGuiManagerListener(UpdateChecker& c) override { log("remove gui", c); }
    void AddLibraryListener(UpdateChecker& c) override { log("add library", c); }
    void RemoveLibraryListener(UpdateChecker& c) override { log("remove library", c); }
    void AddPlayerListener(UpdateChecker& c) override { log("add player", c); }
    void RemovePlayerListener(UpdateChecker& c) override { log("remove player", c); }
    juce::String GetLibraryCacheFilePath() override { return "/data/.Libraries3.xml"; }
    void SaveLibrary(const juce::String& path) override
    {
        // Recorded before the hook runs, so the count already includes the save during which the
        // hook acts.
        saves.push_back(path);
        if (onSave)
            onSave();
    }

    void log(const char* what, UpdateChecker& checker)
    {
        calls.push_back(what);
        registered = &checker;
    }

    std::vector<std::string> calls;
    std::vector<juce::String> saves;
    // Set by removals as well as additions, and only ever compared; once the checker is destroyed
    // it points at nothing usable.
    UpdateChecker* registered = nullptr;
    // Empty in most tests, hence the check before the call: calling an empty std::function throws.
    std::function<void()> onSave;
};
} // namespace

TEST(UpdateCheckerTest, JoinsAndLeavesTheNotifiersInOrder)
{
    FakeHost host;
    {
        // The inner block ends the checker's life before the calls are compared, so the list holds
        // the removals too.
        SettingsUpdateChecker checker(host);
        EXPECT_EQ(host.registered, &checker);
    }
    EXPECT_THAT(host.calls, ::testing::ElementsAre("add gui", "add library", "add player", "remove library",
                                                   "remove player", "remove gui"));
}

TEST(UpdateCheckerTest, ManyChangesSaveTheCacheOnceOnTheNextTickAndAQuietTickSavesNothing)
{
    FakeHost host;
    SettingsUpdateChecker checker(host);

    // Building the checker does not count as a change, so this first tick has nothing to save.
    checker.guiIdle100000();
    EXPECT_TRUE(host.saves.empty());

    // Ten notifications in all reach the checker before the tick, yet one save is expected. Null
    // arguments will do, since it is the notification itself that counts.
    for (int i = 0; i < 5; ++i)
        checker.OnTULibraryItemChanged(nullptr, nullptr);
    checker.OnTULibraryChanged(nullptr);
    checker.OnTULibraryItemAdded(nullptr, nullptr, nullptr);
    checker.OnTUAudioPlayerSeqDataAdded(nullptr, 0, juce::Uuid());
    checker.OnTUAudioPlayerSeqDataChanged(nullptr, 0, juce::Uuid());
    checker.OnTUAudioPlayerSeqDataRemoved(nullptr, 0, juce::Uuid());
    checker.guiIdle100000();
    EXPECT_THAT(host.saves, ::testing::ElementsAre("/data/.Libraries3.xml"));

    checker.guiIdle100000();
    EXPECT_EQ(host.saves.size(), 1u);
}

TEST(UpdateCheckerTest, EveryNotificationMarksTheLibraryChanged)
{
    using Notify = void (*)(SettingsUpdateChecker&);
    // Lambdas without captures convert to plain function pointers, which lets one array hold them
    // all. A new notification has to be added here by hand to be covered.
    const Notify notifications[] = {
        [](SettingsUpdateChecker& c) { c.OnTULibraryChanged(nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryLibraryChanged(nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryLibraryAdded(nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryLibraryRemoved(nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryItemAdded(nullptr, nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryItemRemoved(nullptr, nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTULibraryItemChanged(nullptr, nullptr); },
        [](SettingsUpdateChecker& c) { c.OnTUAudioPlayerSeqDataAdded(nullptr, 1, juce::Uuid()); },
        [](SettingsUpdateChecker& c) { c.OnTUAudioPlayerSeqDataRemoved(nullptr, 1, juce::Uuid()); },
        [](SettingsUpdateChecker& c) { c.OnTUAudioPlayerSeqDataChanged(nullptr, 1, juce::Uuid()); },
    };
    FakeHost host;
    SettingsUpdateChecker checker(host);
    std::size_t expectedSaves = 0;
    for (const auto notify : notifications)
    {
        notify(checker);
        checker.guiIdle100000();
        // The expected count rises even when a save is missing, so one silent notification makes
        // the later rounds fail as well; the first failure names the culprit.
        EXPECT_EQ(host.saves.size(), ++expectedSaves);
    }
}

TEST(UpdateCheckerTest, AChangeDuringTheSaveIsWrittenOnTheNextTick)
{
    FakeHost host;
    SettingsUpdateChecker checker(host);
    host.onSave = [&] {
        host.onSave = nullptr;
        // An import thread adds an item while the cache is being written.
        std::thread([&] { checker.OnTULibraryItemAdded(nullptr, nullptr, nullptr); }).join();
    };
    checker.somethingUpdated();
    // The change arrives inside this tick's save, and the join makes sure it is complete before
    // SaveLibrary returns. The checker must therefore clear its mark before saving: cleared
    // afterwards, the new item's mark would be lost and the second tick would save nothing. A lock
    // held over the save and needed by the notification would hang at the join.
    checker.guiIdle100000();
    checker.guiIdle100000();
    EXPECT_EQ(host.saves.size(), 2u);
    // With no further change the third tick stays quiet, so the count remains 2.
    checker.guiIdle100000();
    EXPECT_EQ(host.saves.size(), 2u);
}
