// The auto-change lanes over the real song player: its thread opens a
// generated song of the real library, the lanes read and edit its marker
// sequencer through the player area's door.
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/player/AutoChangeLanes.h"
#include "gui/player/AutoChangeView.h"
#include "gui/player/PlayerAreaSongPlayer.h"
#include "library/TULibData.h"
#include "tests/gui/player/AutoChangeFixture.h"
#include "tests/gui/player/FixedWindow.h"
#include "tests/gui/player/PointerScript.h"
#include "tests/gui/player/LibrarySong.h"
#include "tests/gui/player/SongFiles.h"

#include <functional>

namespace
{
constexpr int kWidth = autochangetest::kWidth;
// With the whole song in view, the 500 px wide lanes show 25 px a second, so a click at x 300
// means 12.0 s.
constexpr double kSong = 20.0;

// Checks the condition about every 10 ms and runs the message loop in between, so queued
// notifications can arrive during the wait. The default of 8000 ms makes up to 800 rounds, with
// one more check after the last. A timeout only returns false, so the caller has to assert the
// result.
bool waitFor(const std::function<bool()>& done, int ms = 8000)
{
    for (int waited = 0; waited < ms; waited += 10)
    {
        if (done())
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return done();
}

// Builds the chain from the library up to the view and takes it down from the view again. No song
// is loaded at the start, so each test calls load first.
class RealPlayerLanes : public shelltest::WindowFixture
{
protected:
    RealPlayerLanes()
    {
        gui->initialize();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        effects = CTUEffectManager::CreateInstance();
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failure here is
        // recorded and the set-up carries on.
        EXPECT_TRUE(effects->initialize());
        player = CTUAudioPlayerManager::CreateInstance();
        player->m_pDataProvider = library;
        door = std::make_unique<Tumbra::PlayerAreaSongPlayer>(*player);
        // The fixture's unique_ptr owns the door; the static pointer only borrows it. It is set
        // before the view is created and cleared before the door goes.
        Tumbra::PlayerAreaPlayer::instance = door.get();
        gui->setThumbnail(&visible);

        view = std::make_unique<Tumbra::AutoChangeView>();
        view->initialize();
        window.setSize(kWidth, 60);
        view->setBounds(0, 0, kWidth, 60);
        window.addAndMakeVisible(*view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        window.toFront(true);
        pump(300);
    }
    ~RealPlayerLanes() override
    {
        // Messages still queued by the test are delivered here, while the view, the door and the
        // player all exist.
        pump(400);
        window.removeFromDesktop();
        // The view goes before the door it reads through, the door before the player it refers to,
        // and the library last because the player holds it as its data provider.
        view.reset();
        Tumbra::PlayerAreaPlayer::instance = nullptr;
        door.reset();
        player->ShutDown();
        CTUAudioPlayerManager::DestroyInstance();
        gui->setThumbnail(nullptr);
        CTUEffectManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
    }

    // A generated song in the library's song list, made the player's song.
    CTUItemData* load(const char* name)
    {
        const auto file = playertest::writeTone(
            juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs").getChildFile(name),
            kSong);
        auto* song = playertest::addLibrarySong(*library, file, name);
        EXPECT_NE(song, nullptr);
        EXPECT_TRUE(player->SetSong(song, false));
        // The two records are the loop start and loop end that a song without markers of its own
        // still has. Waiting for them as well as for the song's ID ensures the sequencer is filled
        // before a test adds anything.
        EXPECT_TRUE(waitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy()
                                         && player->GetNumSeqData(false) == 2; }));
        pump(300); // the lanes take the song at their tick
        return song;
    }
    // The index counts the loop start too and holds only until a marker with an earlier time is
    // added.
    int addMarker(double t, bool qxr)
    {
        const int index = autochangetest::addMarkerTo(*door, *library, *effects, t, qxr);
        pump(100);
        return index;
    }
    tagTUSeqData record(int index) { return autochangetest::recordAt(*door, index); }
    AutoChange& guitarLane() { return *view->getEffectLane(); }
    AutoChange& qxrLane() { return *view->getQXRLane(); }
    Tumbra::Marker* buttonOf(AutoChange& lane, int index) { return autochangetest::buttonShowing(lane, *door, index); }

    CTULibraryManager* library = nullptr;
    CTUEffectManager* effects = nullptr;
    CTUAudioPlayerManager* player = nullptr;
    std::unique_ptr<Tumbra::PlayerAreaSongPlayer> door;
    playertest::FixedWindow visible { kSong };
    juce::Component window;
    std::unique_ptr<Tumbra::AutoChangeView> view;
};
} // namespace

TEST_F(RealPlayerLanes, MarkersStandAtTheirTimesRegionsKeepTheirMinimumAndTheLeadColourEntersFromTheLeft)
{
    load("lanes.wav");
    gui->setThumbnailStartEndTime(0.0, 10.0); // 50 px a second
    addMarker(0.0, false);
    addMarker(2.0, false);
    addMarker(2.1, false); // 5 px on
    addMarker(10.0, false);
    pump(100);
    EXPECT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 0, 100, 105, kWidth }));
    juce::Image picture(juce::Image::ARGB, kWidth, 19, true);
    {
        juce::Graphics g(picture);
        guitarLane().paint(g);
    }
    // The region at x 100 keeps 13 px and so covers x 100 to 112, while the next one already
    // starts at 105. Two fills lie over each other at 111, the outline's edge adds to them at 112,
    // and a single fill is left at 113.
    EXPECT_GT(picture.getPixelAt(112, 9).getAlpha(), picture.getPixelAt(111, 9).getAlpha());
    EXPECT_GT(picture.getPixelAt(111, 9).getAlpha(), picture.getPixelAt(113, 9).getAlpha());

    gui->setThumbnailStartEndTime(4.0, 8.0);
    pump(100);
    EXPECT_TRUE(guitarLane().getRegionStarts().empty());
    // Index 0 is the loop start, so index 3 is the marker at 2.1 s, the last one before the
    // window's 4.0 s. The marker at 10.0 s comes later and has no say.
    EXPECT_EQ(guitarLane().getLeadColour(), record(3).colour);
}

TEST_F(RealPlayerLanes, AClickSelectsAndSeeksPastTheMarkerAndNewMarkersStoreTheQXRSwitch)
{
    load("click.wav");
    const int index = addMarker(6.0, false);
    auto* button = buttonOf(guitarLane(), index);
    ASSERT_TRUE(button != nullptr && button->isVisible());
    const auto centre = view->getLocalPoint(button, button->getLocalBounds().getCentre());
    playertest::PointerScript(*view).at(centre.x, centre.y).down().up().run();
    EXPECT_TRUE(record(index).selected);
    // The selection can be read at once, but the real player's position has to be waited for.
    EXPECT_TRUE(waitFor([&] { return std::abs(player->GetCurPositionAsSecond() - 6.000001) < 0.01; }));

    effects->EnableQXRBypass(true);
    // At 25 px a second the three clicks fall at 16.0, 18.0 and 12.0 s, more than a second from
    // any marker of the other lane, so no snap comes into play.
    playertest::PointerScript(*view).at(400, qxrLane().getY() + 9).down().up().run();
    effects->DisableQXRBypass(true);
    playertest::PointerScript(*view).at(450, qxrLane().getY() + 9).down().up().run();
    playertest::PointerScript(*view).at(300, guitarLane().getY() + 9).down().up().run();
    pump(100);
    std::vector<int> switches;
    tagTUSeqData r;
    // Flags 1 and 2 mark the loop start and end, which are skipped, and the time limit leaves out
    // the marker at 6.0 s. The reading stops at the first index without a record.
    for (int i = 0; door->GetSeqDataByIndex(i, r); ++i)
        if ((r.flags & 3) == 0 && r.time > 10.0)
            switches.push_back(r.qxrSwitch);
    EXPECT_EQ(switches, (std::vector<int> { 0, 2, 1 })) << "in time order: guitar, bypassed, on";
}

TEST_F(RealPlayerLanes, MarkersSavedWithTheSongComeBackOnBothLanes)
{
    CTUItemData* song = load("saved.wav");
    addMarker(4.0, false);
    addMarker(12.0, true);
    player->ClearSong(); // saves the markers into the song's library item
    pump(300);
    ASSERT_TRUE(player->SetSong(song, false));
    // Four records are the loop start and end plus the two markers read back from the library
    // item.
    ASSERT_TRUE(waitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy()
                                     && player->GetNumSeqData(false) == 4; }));
    pump(300);
    EXPECT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 100 }));
    EXPECT_EQ(qxrLane().getRegionStarts(), (std::vector<int> { 300 }));
}
