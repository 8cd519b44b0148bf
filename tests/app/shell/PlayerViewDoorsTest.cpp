// The real song player behind the doors of the player area, the QXR page and
// the library tables' song commands.
#include "app/shell/PlayerViewDoors.h"
#include "app/shell/SongPlayerDoors.h"
#include "gui/isolation/QXRSongPlayer.h"
#include "gui/library/ListSongTransport.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "tests/app/shell/PlayerFixture.h"

#include <atomic>

namespace
{
// Keeps the names of string events in the order they were pushed, so the test can look one up
// afterwards. The integer overload drops its value because nothing here checks it.
class Events : public Tumbra::TaskDispatcher
{
public:
    void pushNotifyStateUpdated(const juce::String& event) override { events.add(event); }
    void pushNotifyStateUpdated(int) override {}
    juce::StringArray events;
};

// One object listens on both the player area's interface and the QXR page's. The counters are
// separate, so a notification through one door cannot pass for the other.
class Heard : public Tumbra::PlayerAreaPlayerListener, public Tumbra::QXRSongPlayer::Listener
{
public:
    void OnTUAudioPlayerManagerSongChanged() override { ++areaSongs; }
    void songChanged() override { ++qxrSongs; }
    std::atomic<int> areaSongs { 0 };
    std::atomic<int> qxrSongs { 0 };
};

class PlayerViewDoorsTest : public shelltest::PlayerFixture
{
protected:
    // Pumps the message loop in 20 ms slices, up to 250 of them, so about five seconds. The
    // condition is tested before each slice, so one that already holds costs no wait.
    static bool waitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 250 && !done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return done();
    }
    static juce::String riff(const char* name)
    {
        return juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources/Rhythm Patterns").getChildFile(name)
            .getFullPathName();
    }
};
} // namespace

TEST_F(PlayerViewDoorsTest, TheViewsFollowTheRealPlayersSongAndTheTablesSwitchItAndAddMarkers)
{
    auto* player = CTUAudioPlayerManager::sm_pInstance;
    Events events;
    GuiManager::sm_pInstance->setDispatcher(&events);
    auto* first = addSong("Rock", riff("Rock1.wav"));
    auto* second = addSong("Funk", riff("Funk1.wav"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        // The doors live in an inner block so that their registrations can be checked again once
        // they are destroyed.
        SongPlayerDoors songDoors(*player);
        PlayerViewDoors viewDoors(*player);
        auto* area = Tumbra::PlayerAreaPlayer::instance;
        ASSERT_NE(area, nullptr);
        ASSERT_NE(Tumbra::QXRSongPlayer::registered, nullptr);
        EXPECT_TRUE(area->isSongEmpty(true));
        EXPECT_TRUE(area->getSongPath().isEmpty());

        Heard heard;
        area->addListener(&heard);
        Tumbra::QXRSongPlayer::registered->addSongListener(&heard);
        auto* tables = ListSongTransport::Get();
        tables->SwitchAudioFile(first);
        EXPECT_TRUE(events.events.contains("ActionFileSwitchAudioFile"));
        ASSERT_TRUE(waitFor([&] { return area->getSongPath() == riff("Rock1.wav"); }));
        // The path may already be new before the listeners have heard of it, so this is a second
        // wait. It asks for at least one call each and accepts repeats.
        EXPECT_TRUE(waitFor([&] { return heard.areaSongs >= 1 && heard.qxrSongs >= 1; }));
        EXPECT_EQ(tables->GetSongPath(), riff("Rock1.wav"));
        EXPECT_FALSE(tables->IsSongEmpty());

        // A marker from the tables, with auto-change switched on.
        const juce::Uuid program;
        // A default-constructed juce::Uuid is a fresh random id, so the marker names a program
        // while the next argument is null.
        const int index = tables->AddSeqData(0.5, program, juce::Uuid::null(), 0, 0, false, true);
        EXPECT_GE(index, 0);
        EXPECT_EQ(player->GetNumSeqData(true), 1);
        EXPECT_TRUE(player->IsAutoChangeEnabled());
        EXPECT_TRUE(area->IsAutoChangeEnabled());

        // The tempo and pitch editors' and the status column's part of the door.
        EXPECT_EQ(area->GetSongID(), player->GetSongID());
        area->SetTempoRatio(0.8);
        EXPECT_DOUBLE_EQ(area->GetTempoRatio(), 0.8);
        area->SetTempoRatio(1.0);
        area->SetPitchRatio(2.0);
        EXPECT_DOUBLE_EQ(area->GetPitchRatio(), player->GetPitchRatio());
        area->SetPitchRatio(1.0);

        tables->SwitchAudioFile(second);
        ASSERT_TRUE(waitFor([&] { return area->getSongPath() == riff("Funk1.wav"); }));
        // The listener is declared after the doors and dies before them at the end of the block,
        // so it must be taken off both lists first.
        Tumbra::QXRSongPlayer::registered->removeSongListener(&heard);
        area->removeListener(&heard);
    }
    EXPECT_EQ(Tumbra::PlayerAreaPlayer::instance, nullptr);
    EXPECT_EQ(Tumbra::QXRSongPlayer::registered, nullptr);
    // The dispatcher is a local of this test and must not stay registered after it returns.
    GuiManager::sm_pInstance->setDispatcher(nullptr);
}
