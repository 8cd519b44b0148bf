/*
 * Brings up the audio engine, library, effects and player area for a test and takes them down
 * afterwards. SetUp wires from the inside out: library into player, player and effects into the
 * processor, the processor into the JACK device, then the dispatcher and the doors, and last the
 * view in its window. TearDown stops playback and removes the view before the things it reaches
 * through those pointers. A test calls load() for a song and then uses waitFor(), which keeps the
 * message loop running while the player and the waveform finish their work.
 */
#pragma once

// The player area as the main window holds it (status, timeline with its
// auto-change lanes, footer), over the real song player playing through a
// dummy JACK server of the test's own, behind the application's doors, the
// real task dispatcher and the real menu-command actions.
#include "app/shell/PlayerViewDoors.h"
#include "app/shell/SongPlayerDoors.h"
#include "app/shell/actions/Actions.h"
#include "app/shell/actions/RecordingCountViewController.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "engine/TUAudioProcessor.h"
#include "gui/player/AutoChangeView.h"
#include "gui/player/PlayerView.h"
#include "gui/player/TimelineView.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/WaveformView.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "tests/support/GuiWait.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/engine/JackServer.h"
#include "tests/engine/JackSetup.h"
#include "tests/gui/player/LibrarySong.h"
#include "tests/gui/player/SongFiles.h"

#include <chrono>
#include <functional>

namespace playertest
{
class RealPlayerFixture : public shelltest::WindowFixture
{
protected:
    // Rate and period are used both for the server and for the saved device setup, so the two
    // agree. A period of 256 frames lasts about 5.3 ms.
    static constexpr int kRate = 48000;
    static constexpr int kPeriod = 256;
    // Opens whole in the 770-pixel timeline: 20 pixels a second.
    static constexpr double kSongSeconds = 38.5;

    // Fills the processor's audition and drum inputs, so that the song is the one source of sound
    // besides the effects.
    struct Silence : CTUPlayerPull
    {
        // Expects two planes with room for the given number of frames; zero frames leave them
        // untouched.
        void Process(float** planes, int frames) override
        {
            for (int k = 0; k < frames; ++k)
                planes[0][k] = planes[1][k] = 0.0f;
        }
    };

    // The menu commands reach the action classes as in the application.
    struct Actions : Tumbra::CommandActions
    {
        void perform(const char* actionClass, const char* operation, int argument) override
        {
            Tumbra::performAction(actionClass, operation, argument);
        }
    };

    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, yet gtest still runs TearDown. That is why player
        // and device are tested for null there.
        ASSERT_TRUE(server.isRunning()) << server.failure();
        gui->initialize();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        player = CTUAudioPlayerManager::CreateInstance();
        player->m_pDataProvider = library;
        effects->SetSongPlayer(player);
        processor = CTUAudioProcessor::CreateInstance();
        processor->setEffect(effects);
        processor->setPlayer(player);
        processor->setRecorder(player);
        processor->setAudition(&silence);
        processor->setDrum(&silence);
        processor->SetEnabled(true);
        // Saved before the device manager is opened, so that the setup is in place when the device
        // is chosen.
        tumbra::test::saveJackDeviceSetup(kRate, kPeriod);
        device = tumbra::test::openJackDeviceManager();
        // Done after the processor has its player, effects and inputs, because the audio thread
        // may call it from here on.
        device->SetProcessor(processor);
        ASSERT_NE(device->GetAudioDeviceManager()->getCurrentAudioDevice(), nullptr) << "the JACK device did not open";

        // The fixture owns the dispatcher. The command manager, the GUI manager and the view get
        // plain pointers to it.
        dispatcher.reset(Tumbra::createTaskDispatcher());
        // The command names, as the main window's registration reads them.
        juce::Array<juce::CommandID> ids;
        CommandManager::sm_pInstance->getAllCommandIDs(ids);
        CommandManager::sm_pInstance->setDispatcher(dispatcher.get());
        gui->setDispatcher(dispatcher.get());
        // A static pointer to a member of this fixture; left standing, it would dangle once the
        // test object is gone.
        Tumbra::ShellNeighbours::actions = &actions;
        songDoors = std::make_unique<SongPlayerDoors>(*player);
        viewDoors = std::make_unique<PlayerViewDoors>(*player);

        // Has to be set before the view is built, as the timeline gets its third lane from this
        // hook.
        Tumbra::TimelineView::makeAutoChangeLane = [] { return std::make_unique<Tumbra::AutoChangeView>(); };
        view = std::make_unique<Tumbra::PlayerView>();
        view->initialize();
        view->setDispatcher(dispatcher.get());
        window.setSize(view->getWidth(), view->getHeight());
        window.addAndMakeVisible(*view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        window.toFront(true);
        // Key events from a pointer script go to the focused window. A miss is reported here, but
        // the test still runs on.
        EXPECT_TRUE(tumbra::test::pumpUntilFocused(window)) << "the window never came to the front";
    }

    void TearDown() override
    {
        // Stopped first, with 200 ms of message loop after it, so that what stopping posts is
        // delivered while the view still exists.
        if (player != nullptr)
            player->Stop();
        pump(200);
        window.removeFromDesktop();
        // The view goes before the doors it reaches the player through, and the doors go before
        // the player they hold a reference to.
        view.reset();
        Tumbra::TimelineView::makeAutoChangeLane = nullptr;
        viewDoors.reset();
        songDoors.reset();
        Tumbra::ShellNeighbours::actions = nullptr;
        // Detached before the processor is destroyed, so the device has no pointer left to it.
        if (device != nullptr)
            device->SetProcessor(nullptr);
        tumbra::test::closeJackDeviceManager();
        CTUAudioProcessor::DestroyInstance();
        if (player != nullptr)
        {
            player->ShutDown();
            CTUAudioPlayerManager::DestroyInstance();
        }
        // Both managers outlive the dispatcher, so their pointers are cleared before it is
        // deleted.
        gui->setDispatcher(nullptr);
        CommandManager::sm_pInstance->setDispatcher(nullptr);
        dispatcher.reset();
        CTUEffectManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
    }

    // Runs the message loop until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& done, int limitMs = 8000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done() && std::chrono::steady_clock::now() < end)
            pump(10);
        // Asked once more, so a condition that came true in the last round still counts. It may be
        // called many times and should change nothing.
        return done();
    }

    static juce::File songsFolder()
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs");
    }

    // A generated song of the library made the player's song, its waveform
    // complete.
    CTUItemData* load(const char* name = "song.wav")
    {
        // A file already there under that name is used as it is, whatever its length.
        auto file = songsFolder().getChildFile(name);
        if (!file.existsAsFile())
            file = writeTone(file, kSongSeconds);
        auto* song = playertest::addLibrarySong(*library, file, name);
        EXPECT_NE(song, nullptr);
        EXPECT_TRUE(player->SetSong(song, false));
        // The id alone is not enough: the player may already name the new song while it is still
        // busy with it.
        EXPECT_TRUE(waitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy(); }));
        EXPECT_TRUE(waitFor([&] { return waveform().getThumbnail().isFullyLoaded(); }));
        pump(200);
        return song;
    }

    Tumbra::TimelineView& timeline() { return view->getTimeline(); }
    Tumbra::WaveformView& waveform() { return dynamic_cast<Tumbra::WaveformView&>(timeline().getLane(1)); }
    // The waveform lane's middle row, in the timeline's pixels.
    int laneY() { return timeline().getLane(1).getBounds().getCentreY(); }

    // The first of this class's own members, so the server is started before the others are built,
    // ahead of SetUp, and is shut down after they are gone.
    tumbra::test::JackServer server { kRate, kPeriod };
    Silence silence;
    Actions actions;
    CTULibraryManager* library = nullptr;
    CTUEffectManager* effects = nullptr;
    CTUAudioPlayerManager* player = nullptr;
    CTUAudioProcessor* processor = nullptr;
    CTUAudioDeviceManager* device = nullptr;
    std::unique_ptr<Tumbra::TaskDispatcher> dispatcher;
    std::unique_ptr<SongPlayerDoors> songDoors;
    std::unique_ptr<PlayerViewDoors> viewDoors;
    // Holds the view as a child without owning it. Declared before view, it also outlives it.
    juce::Component window;
    std::unique_ptr<Tumbra::PlayerView> view;
};
} // namespace playertest
