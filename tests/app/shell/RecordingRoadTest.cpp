// The recording road end to end: the shell's machine, GUI manager and real
// views over the real song player behind its doors, the real library, and the
// audio callback on a dummy JACK server of the test's own; on a display, so
// that the take's conversion runs behind its real progress window.
#include "app/core/Preferences.h"
#include "app/shell/SongPlayerDoors.h"
#include "app/shell/actions/RecordingCountViewController.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioDeviceManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "engine/TUAudioProcessor.h"
#include "engine/TUPlayerTempFolder.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"
#include "tests/app/shell/RecordingWindows.h"
#include "tests/engine/JackServer.h"
#include "tests/engine/JackSetup.h"
#include "tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace
{
// Leaves the buffers as they are, so the audition and drum inputs add nothing to what the callback
// carries.
struct Silence : CTUPlayerPull
{
    void Process(float**, int) override {}
};

class RealRecordingRoad : public testing::Test
{
protected:
    static constexpr int kRate = 48000;
    static constexpr int kPeriod = 256;

    // The chain is built from the inside out: effects, processor, library, player and doors, then
    // the GUI manager, and the device last. A failed assertion returns early and GoogleTest still
    // calls TearDown, which is why the pointers start null and are tested there.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.failure();
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        tumbra::test::saveJackDeviceSetup(kRate, kPeriod);
        preferences->SetAttribute("Recording3", "Settings", "Format", 0); // WAVE

        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        processor = CTUAudioProcessor::CreateInstance();
        processor->setEffect(effects);
        processor->setAudition(&silence);
        processor->setDrum(&silence);
        processor->SetEnabled(true);
        library = CTULibraryManager::CreateInstance();
        library->Load();
        player = CTUAudioPlayerManager::CreateInstance();
        doors = std::make_unique<SongPlayerDoors>(*player);
        player->m_pDataProvider = library;
        processor->setPlayer(player);
        // The same object is both player and recorder, so TearDown has to clear both places before
        // destroying it.
        processor->setRecorder(player);
        GuiManager::CreateInstance()->setDispatcher(&dispatcher);

        manager = tumbra::test::openJackDeviceManager();
        // The processor is handed over only when its effect, player and recorder are set, so the
        // first audio callback meets a complete chain.
        manager->SetProcessor(processor);
        ASSERT_NE(device(), nullptr) << "the JACK device did not open";
        // The player announces its first stop once; the machine starts after it.
        pump(200);
        ASSERT_TRUE(dispatcher.isState("Initial"));
    }

    // Takes things down from the outside in: views, audio callback, GUI manager, doors, player,
    // and then what they stood on.
    void TearDown() override
    {
        // The views are dismissed while the player, the doors and the device are still there, and
        // 600 ms of messages let the dismissal finish before the manager goes.
        if (auto* gui = GuiManager::sm_pInstance)
        {
            gui->hideAllTemporaryViews(false);
            gui->setPreviewControlView(false, false);
            pump(600);
        }
        // The callback loses its processor before the device closes and long before the processor
        // is destroyed. The manager is null when SetUp stopped before opening the device.
        if (manager != nullptr)
            manager->SetProcessor(nullptr);
        tumbra::test::closeJackDeviceManager();
        GuiManager::DestroyInstance();
        if (processor != nullptr)
        {
            processor->setRecorder(nullptr);
            processor->setPlayer(nullptr);
        }
        // The doors were built on a reference to the player and so must go before it.
        doors.reset();
        if (player != nullptr)
        {
            player->ShutDown();
            CTUAudioPlayerManager::DestroyInstance();
        }
        CTULibraryManager::DestroyInstance();
        CTUAudioProcessor::DestroyInstance();
        CTUEffectManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    juce::AudioIODevice* device() const { return manager->GetAudioDeviceManager()->getCurrentAudioDevice(); }
    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }
    // Waits by the steady clock, which changes to the system time do not move. The condition is
    // tested once more after the deadline, so a change during the last 20 ms slice still counts.
    static bool pumpUntil(const std::function<bool()>& condition, int limitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!condition() && std::chrono::steady_clock::now() < end)
            pump(20);
        return condition();
    }
    juce::Component* view(Tumbra::TemporaryView kind) const
    {
        return GuiManager::sm_pInstance->getTemporaryView(kind);
    }

    // A library song of a 440 Hz tone.
    CTUItemData* toneSong(double seconds)
    {
        const juce::File file = folder.child("Tone.wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer(2, static_cast<int>(seconds * 44100.0));
        // The step of 0.0627 radians a sample gives 0.0627 * 44100 / 6.2832, about 440 Hz. Both
        // channels carry the same tone at half of full scale.
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, k, 0.5f * std::sin(0.0627f * static_cast<float>(k)));
        writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
        // Destroying the writer completes the WAV header and closes the stream it owns. The import
        // on the next line needs the finished file.
        writer.reset();
        return dynamic_cast<CTUItemData*>(library->importASong(file, nullptr, false, true));
    }

    bool songLoaded(CTUItemData* item)
    {
        // The id alone is not enough, as the player can name the new song while still busy with
        // it; both must hold within five seconds.
        return pumpUntil([&] { return player->GetSongID() == item->GetID() && !player->IsBusy(); }, 5000);
    }

    // The songs of "My Recordings" by their files.
    juce::StringArray recordings() const
    {
        // A missing list gives an empty array, the same as a list without songs. The tests compare
        // the whole array, so a duplicate or a stray entry fails them too.
        juce::StringArray paths;
        if (CTUListData* list = library->GetSpecialSourceListByID(CTULibraryManager::kMyRecordingsID, false))
            for (int i = 0; i < list->GetNumChildren(); ++i)
                if (auto* song = dynamic_cast<CTUSongData*>(list->GetChild(i)->GetOriginal(true)))
                    paths.add(song->GetPath());
        return paths;
    }

    // Records over the whole song, counted in, until its end stops the
    // take, which is then converted and previewed.
    void recordTheWholeSong(CTUItemData* song)
    {
        player->SetSong(song, false);
        ASSERT_TRUE(songLoaded(song));
        dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
        ASSERT_TRUE(dispatcher.isState("RecordingCounting"));
        // The count-in's own end starts the take with the song.
        auto* count = dynamic_cast<Tumbra::RecordingCountView*>(view(Tumbra::TemporaryView::recordingCount));
        ASSERT_NE(count, nullptr);
        // The count-in is shortened and then ticked by hand instead of waiting for its timer. Its
        // start event is posted, not fired inside the callback, so each tick is followed by a
        // short pump that lets the event reach the machine. Forty ticks bound the loop if it never
        // does.
        count->setPreCount(0);
        for (int tick = 0; tick < 40 && dispatcher.isState("RecordingCounting"); ++tick)
        {
            count->timerCallback();
            pump(5);
        }
        ASSERT_TRUE(dispatcher.isState("RecordingRecording"));
        // The tests here see recording status 1 while a take stands by, 2 while it runs and 0 once
        // it has ended.
        EXPECT_EQ(player->GetRecordingStatus(), 2);
        EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kPlaying);
        // No stop from the user: the song's end converts the take and the
        // preview follows.
        ASSERT_TRUE(pumpUntil([&] { return dispatcher.isState("RecordingPreviewStop"); }, 8000));
        EXPECT_EQ(player->GetRecordingStatus(), 0);
        ASSERT_TRUE(player->IsLastConversionSucceeded());
    }

    // Lists the raw captures in the player's temporary folder. There is one while a take stands
    // by, and none after it has been converted or discarded.
    juce::Array<juce::File> captures() const
    {
        return Tumbra::PlayerTempFolder().findChildFiles(juce::File::findFiles, false, "*.pcm");
    }

    // Members are built in this order and destroyed in reverse. The JACK server is therefore up
    // before anything that needs it and goes last, and the JUCE initialiser outlives the windows
    // and the dispatcher.
    tumbra::test::JackServer server { kRate, kPeriod };
    juce::ScopedJuceInitialiser_GUI juce;
    shelltest::ScopedPreferences preferences;
    tumbra::test::TempFolder folder;
    shelltest::RecordingWindows windows;
    // Points the shell at the windows declared just above, so it must follow them; on destruction
    // it puts the former pointer back while they still exist.
    shelltest::ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    Tumbra::RecordingCountViewController dispatcher;
    Silence silence;
    // These plain pointers refer to singletons that TearDown releases through their own
    // DestroyInstance calls, so nothing here deletes them.
    CTUEffectManager* effects = nullptr;
    CTUAudioProcessor* processor = nullptr;
    CTULibraryManager* library = nullptr;
    CTUAudioPlayerManager* player = nullptr;
    std::unique_ptr<SongPlayerDoors> doors;
    CTUAudioDeviceManager* manager = nullptr;
};

TEST_F(RealRecordingRoad, AGuitarTakeIsRecordedConvertedPreviewedAndKeptInMyRecordings)
{
    // No song is loaded, so the machine skips the count-in and goes straight to a take of the
    // guitar alone.
    dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
    EXPECT_TRUE(dispatcher.isState("RecordingOnlyGuitarRecording"));
    EXPECT_EQ(player->GetRecordingStatus(), 2);
    auto* overlay = view(Tumbra::TemporaryView::recordingInput);
    ASSERT_NE(dynamic_cast<Tumbra::OverlayView*>(overlay), nullptr);
    EXPECT_EQ(overlay->getBounds().getPosition(), juce::Point<int>(201, 285));
    pump(500); // half a second of callbacks into the take

    dispatcher.pushNotifyStateUpdated("ActionControlsStop");
    // Checked without pumping: the stop, the conversion and the change to preview are all done
    // when the push returns.
    EXPECT_TRUE(dispatcher.isState("RecordingOnlyGuitarPreviewStop"));
    EXPECT_EQ(player->GetRecordingStatus(), 0);
    ASSERT_TRUE(player->IsLastConversionSucceeded());
    const juce::File take = player->GetRecordedFile();
    EXPECT_TRUE(take.getFileName().startsWith("My Recording ")) << take.getFileName();
    // That is 44 header bytes plus 44100 bytes, at four bytes a frame. The half second pumped
    // above leaves room for callbacks lost at either end.
    EXPECT_GT(take.getSize(), 44 + 4 * 44100 / 4); // a quarter second at least
    EXPECT_TRUE(captures().isEmpty());
    EXPECT_TRUE(player->IsInPreview());
    auto* bar = dynamic_cast<Tumbra::PreviewController*>(view(Tumbra::TemporaryView::previewController));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(201, 380, 500, 100));
    EXPECT_EQ(recordings(), juce::StringArray(take.getFullPathName()));

    // triggerClick only posts the click, so the new state has to be waited for.
    bar->getButton(3).triggerClick(); // close
    ASSERT_TRUE(pumpUntil([&] { return dispatcher.isState("Initial"); }, 2000));
    EXPECT_FALSE(player->IsInPreview());
    // Closing the preview is not a discard: the file and its library entry both stay.
    EXPECT_TRUE(take.existsAsFile());
    EXPECT_EQ(recordings(), juce::StringArray(take.getFullPathName()));
    // The preview's song leaves the player later than the state changes, so it has a wait of its
    // own.
    ASSERT_TRUE(pumpUntil([&] { return player->isSongEmpty(true); }, 3000));
}

TEST_F(RealRecordingRoad, TheCountInsCloseDiscardsTheStandingByTake)
{
    CTUItemData* song = toneSong(5.0);
    ASSERT_NE(song, nullptr);
    player->SetSong(song, false);
    ASSERT_TRUE(songLoaded(song));

    dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
    ASSERT_TRUE(dispatcher.isState("RecordingCounting"));
    // The take already stands by during the count-in, with its capture file open for use, though
    // nothing is being recorded yet.
    EXPECT_EQ(player->GetRecordingStatus(), 1);
    EXPECT_EQ(captures().size(), 1);
    auto* count = dynamic_cast<Tumbra::RecordingCountView*>(view(Tumbra::TemporaryView::recordingCount));
    ASSERT_NE(count, nullptr);

    count->getCloseButton().triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return dispatcher.isState("Initial"); }, 2000));
    EXPECT_EQ(player->GetRecordingStatus(), 0);
    // A discarded take leaves no trace: no conversion, no capture, no library entry and no
    // preview. The song that was loaded stays in the player.
    EXPECT_FALSE(player->IsLastConversionSucceeded());
    EXPECT_TRUE(captures().isEmpty());
    EXPECT_TRUE(recordings().isEmpty());
    EXPECT_FALSE(player->IsInPreview());
    EXPECT_EQ(player->GetSongID(), song->GetID());
}

TEST_F(RealRecordingRoad, TheEndOfTheSongEndsTheTakeWithAutomaticStop)
{
    // The helper below never presses stop, so it depends on an empty preferences store having
    // automatic stop switched on.
    ASSERT_TRUE(preferences->IsAutoRecStopEnabled());
    // At 44100 Hz this is 66150 frames, or 264600 bytes of samples at four bytes each. The size
    // check below asks for one second, 176444 bytes with the header, which leaves half a second of
    // margin.
    CTUItemData* song = toneSong(1.5);
    ASSERT_NE(song, nullptr);
    recordTheWholeSong(song);
    const juce::File take = player->GetRecordedFile();
    EXPECT_TRUE(take.getFileName().startsWith("Tone ")) << take.getFileName();
    // The whole song is in the take, give or take the callback's blocks.
    EXPECT_GT(take.getSize(), 44 + 4 * 44100);
    EXPECT_EQ(recordings(), juce::StringArray(take.getFullPathName()));
    ASSERT_NE(view(Tumbra::TemporaryView::previewController), nullptr);
}

// A song named in 79 Japanese characters (its title tag) gave its take a
// file name past the file system's 255 bytes with the date and extension:
// the take did not appear and nothing was said. Its name now gives way.
TEST_F(RealRecordingRoad, ATakeOfASongWithALongJapaneseNameLandsInMyRecordings)
{
    CTUItemData* song = toneSong(1.0);
    ASSERT_NE(song, nullptr);
    // The character takes three bytes in UTF-8, so 90 of them make 270 bytes, over the limit even
    // before the date and extension are added.
    const auto name = juce::String::repeatedString(juce::String::fromUTF8("\xE5\xA4\x9C"), 90);
    // Renamed after the import, so the song's own file keeps its short name and only the take's
    // name is put to the test.
    song->SetName(name);
    recordTheWholeSong(song);
    const juce::File take = player->GetRecordedFile();
    // Only the first 20 characters are compared, since the end of the name is what may be cut.
    EXPECT_TRUE(take.getFileName().startsWith(name.substring(0, 20))) << take.getFileName();
    EXPECT_EQ(recordings(), juce::StringArray(take.getFullPathName()));
    // The limit counts bytes, not characters, so the name is measured in UTF-8.
    EXPECT_LE(CGRVPath::UTF8Bytes(take.getFileName()), CGRVPath::kMaxFileNameBytes);
}
} // namespace
