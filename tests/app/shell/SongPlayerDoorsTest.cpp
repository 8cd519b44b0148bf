// The real song player behind the doors of the views, the shell services and
// the autoload manager: what its thread does reaches the other layers, and
// the shell's services are called on the message thread only.
#include "app/shell/SongPlayerDoors.h"
#include "app/shell/Doors.h"

#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "engine/TUAudioPlayerManager.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/effects/ToolbarView.h"
#include "gui/library/ListSongTransport.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace
{
// Stands in for the shell's dispatcher and records what arrives, so that the test can check both
// the event names and the thread they came in on.
class Dispatcher : public Tumbra::TaskDispatcher
{
public:
    void pushNotifyStateUpdated(const juce::String& event) override
    {
        // The result is and-ed with the earlier ones, so a single call from another thread leaves
        // the flag false for the rest of the test.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        events.add(event);
    }
    void pushNotifyStateUpdated(int) override {}

    juce::StringArray events;
    bool onMessageThread = true;
};

// Hears the player through two doors at once.
class Listener : public ListSongTransportListener, public Tumbra::SongPlayerEvents
{
public:
    void OnTUAudioPlayerManagerSongChanged() override { ++listSongChanges; }
    void songChanged() override { ++shellSongChanges; }
    void playingStatusChanged(int status) override { lastStatus = status; }

    // The counters are atomic so that the test may read them while another thread raises them.
    std::atomic<int> listSongChanges { 0 };
    std::atomic<int> shellSongChanges { 0 };
    std::atomic<int> lastStatus { -1 };
};

bool WaitFor(const std::function<bool()>& done)
{
    // The steady clock keeps the five-second limit right even if the system time is changed
    // meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The test itself runs on the message thread, so it waits by running the message loop in 2
        // ms slices. A plain sleep would hold back the very messages that done() waits for.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

TEST(SongPlayerDoors, OpenWithThePlayerCarryItsThreadsEventsAndCloseWithIt)
{
    // Declared first and so destroyed last: JUCE stays initialised until the managers below are
    // gone.
    juce::ScopedJuceInitialiser_GUI gui;
    auto* manager = GuiManager::CreateInstance();
    Dispatcher dispatcher;
    manager->setDispatcher(&dispatcher);
    auto* player = CTUAudioPlayerManager::CreateInstance();
    // The doors are the ones the test hook reports on, open for as long as
    // the player's doors live.
    const juce::StringArray ours { "autoload.songPlayer", "import.songPlayer", "itemInfo.player",
                                   "list.transport",      "shell.songPlayer",  "toolbar.songPlayer" };
    // Picks from the test's own six names those reported closed, in the order of the list. A
    // result equal to the list therefore means all six are closed, and an empty one that all are
    // open; other doors do not matter.
    const auto closedOfOurs = [&] {
        juce::StringArray closed;
        for (const auto& name : ours)
            if (Tumbra::Door::closedDoors().contains(name))
                closed.add(name);
        return closed;
    };
    EXPECT_EQ(closedOfOurs(), ours);
    {
        // The doors live exactly as long as this block, so the checks after it see the slots
        // emptied while the player still exists.
        SongPlayerDoors doors(*player);
        EXPECT_TRUE(closedOfOurs().isEmpty()) << closedOfOurs().joinIntoString(" ");
        ASSERT_NE(Tumbra::ShellNeighbours::songPlayer, nullptr);
        ASSERT_NE(ListSongTransport::Get(), nullptr);
        ASSERT_NE(Tumbra::ToolbarNeighbours::songPlayer, nullptr);
        ASSERT_NE(Tumbra::ItemInfoPlayer::instance, nullptr);

        // The thread's first pass announces the end of the empty player, on
        // the message thread.
        ASSERT_TRUE(WaitFor([&] { return dispatcher.events.contains("PlayerReachEOF"); }));
        EXPECT_TRUE(dispatcher.onMessageThread);

        Listener listener;
        ListSongTransport::Get()->AddListener(&listener);
        Tumbra::ShellNeighbours::songPlayer->AddEventsListener(&listener);
        const juce::File riff =
            juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources/Rhythm Patterns/Rock1.wav");
        juce::XmlElement xml("Item");
        xml.setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
        xml.setAttribute("Type", "Music");
        xml.setAttribute("Path", riff.getFullPathName());
        auto* song = new CTUSongData(xml);
        ASSERT_TRUE(player->SetSong(song, false));
        EXPECT_FALSE(Tumbra::ToolbarNeighbours::songPlayer->isSongEmpty(true));
        // Both counters must stand at one together. A change announced twice through either door
        // before the check would keep the condition false until the wait runs out.
        ASSERT_TRUE(WaitFor([&] { return listener.listSongChanges == 1 && listener.shellSongChanges == 1; }));
        EXPECT_EQ(ListSongTransport::Get()->GetSongOriginalID(), song->GetOriginalID());
        EXPECT_EQ(Tumbra::ItemInfoPlayer::instance->GetSongID(), song->GetID());
        Tumbra::ShellNeighbours::songPlayer->Play();
        // Nothing is waited for here: the status has to reach the listener before Play() returns.
        EXPECT_EQ(listener.lastStatus, CTUSongPlayerControl::kPlaying);
        Tumbra::ShellNeighbours::songPlayer->Stop();
        EXPECT_EQ(listener.lastStatus, CTUSongPlayerControl::kStopped);

        // The listener is a local of this block, so it is taken off both lists before it goes out
        // of scope.
        ListSongTransport::Get()->RemoveListener(&listener);
        Tumbra::ShellNeighbours::songPlayer->RemoveEventsListener(&listener);
        song->Release();
    }
    EXPECT_EQ(Tumbra::ShellNeighbours::songPlayer, nullptr);
    EXPECT_EQ(ListSongTransport::Get(), nullptr);
    EXPECT_EQ(Tumbra::ToolbarNeighbours::songPlayer, nullptr);
    EXPECT_EQ(Tumbra::ItemInfoPlayer::instance, nullptr);
    EXPECT_EQ(closedOfOurs(), ours);
    // The player is shut down and destroyed while the dispatcher is still attached, then the
    // dispatcher, a local, is detached before the GUI manager goes.
    player->ShutDown();
    CTUAudioPlayerManager::DestroyInstance();
    manager->setDispatcher(nullptr);
    GuiManager::DestroyInstance();
}
} // namespace
