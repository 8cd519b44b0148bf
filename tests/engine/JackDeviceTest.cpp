// The device manager on a real device: a dummy JACK server of the test's own.
#include "EngineFixture.h"
#include "JackServer.h"
#include "JackSetup.h"

#include "app/core/Preferences.h"
#include "engine/TUAudioDeviceManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "library/TUGuidManager.h"
#include "tests/engine/FakeDataProvider.h"
#include "media/AudioRecorder.h"
#include "media/RecordingConverter.h"
#include "tests/media/RecordingSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Counts the passes the real callback runs, from the device's thread.
struct PassCounter : CTUAudioProcessRecorder
{
    void masterOutputRecording(const float* const*, int channels, int) override
    {
        // Stored before the count goes up, so a thread that has seen the pass counted also finds
        // its channel number.
        lastChannels.store(channels);
        ++passes;
    }
    std::atomic<int> passes { 0 };
    // -1 until a first pass has run.
    std::atomic<int> lastChannels { -1 };
};

// Keeps the latest start alone, and the zeros stand for none reported.
struct StartEvents : CTUAudioDeviceListener
{
    void OnTUAudioDeviceAboutToStart(CTUAudioDeviceManager*, double r, int b) override
    {
        rate = r;
        buffer = b;
    }
    double rate = 0.0;
    int buffer = 0;
};

class JackDevice : public testing::Test
{
protected:
    static constexpr int kRate = 48000;
    static constexpr int kPeriod = 256;

    void SetUp() override
    {
        // Without a server there is nothing to test, and the assertion leaves before the processor
        // is made.
        ASSERT_TRUE(server.isRunning()) << server.failure();
        Preferences::CreateInstance()->Load();
        processor = CGRVSingleton<CTUAudioProcessor>::CreateInstance();
        processor->setPlayer(&song);
        processor->setAudition(&silence);
        processor->setDrum(&silence);
        processor->setRecorder(&counter);
        // Enabled last, when each source and the recorder are in place. No device is open yet, so
        // no pass can see a half-built processor.
        processor->SetEnabled(true);
    }

    void TearDown() override
    {
        // The device must let go of the processor before the processor is destroyed, or a pass
        // could still run into it.
        closeManager();
        CGRVSingleton<CTUAudioProcessor>::DestroyInstance();
        Preferences::DestroyInstance();
    }

    // A saved setup for the server's system ports.
    static void saveSetup(const char* inputName = "system")
    {
        tumbra::test::saveJackDeviceSetup(kRate, kPeriod, inputName);
    }

    void openManager()
    {
        manager = tumbra::test::openJackDeviceManager();
        manager->AddListener(&started);
        manager->SetProcessor(processor);
    }

    void closeManager()
    {
        // A test may close the manager itself; the pointer is then null and the call from TearDown
        // does nothing.
        if (manager == nullptr)
            return;
        // The processor and the listener come off while the manager still exists, since neither
        // belongs to it.
        manager->SetProcessor(nullptr);
        manager->RemoveListener(&started);
        tumbra::test::closeJackDeviceManager();
        manager = nullptr;
    }

    // Waits up to three seconds for that many more passes.
    bool passesArrive(int more)
    {
        // Counted from now, so passes from before a restart or a change do not help.
        const int target = counter.passes.load() + more;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Ten passes of 256 frames at 48 kHz take about 53 ms; the three seconds are there for a
        // busy machine.
        while (counter.passes.load() < target && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return counter.passes.load() >= target;
    }

    // Null when no device is open. It needs a manager, so it is for use between openManager and
    // closeManager.
    juce::AudioIODevice* device() const { return manager->GetAudioDeviceManager()->getCurrentAudioDevice(); }

    // Declared first, so the server runs before JUCE is initialised and outlasts every other
    // member.
    tumbra::test::JackServer server { kRate, kPeriod };
    juce::ScopedJuceInitialiser_GUI juce;
    CTUAudioProcessor* processor = nullptr;
    CTUAudioDeviceManager* manager = nullptr;
    TonePull song { 0.25f };
    TonePull silence { 0.0f };
    // The device's thread writes here, which is fine as long as the manager is closed in TearDown,
    // before the members go.
    PassCounter counter;
    StartEvents started;
};
} // namespace

TEST_F(JackDevice, ASavedSetupReopensTwoInTwoOutUnderTheRealCallbackAndRoundTrips)
{
    saveSetup();
    openManager();
    ASSERT_NE(device(), nullptr) << "the saved setup was not restored";
    EXPECT_EQ(manager->GetAudioDeviceManager()->getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ(device()->getActiveInputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ(device()->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ(manager->GetSampleRate(), kRate);
    EXPECT_EQ(manager->GetBufferSize(), kPeriod);
    EXPECT_EQ(processor->GetBlockSize(), 2u * kPeriod);
    // 512 × 44100 / 48000 = 470.4, rounded up.
    EXPECT_EQ(processor->GetStride(), 471u);
    ASSERT_TRUE(passesArrive(20)) << "the callback does not run";
    // Read after the passes have arrived, as it is -1 before the first.
    EXPECT_EQ(counter.lastChannels.load(), 2);
    EXPECT_TRUE(manager->checkAudioDeviceSelected(true));

    // The state saved on the way out opens the same device again.
    Preferences::sm_pInstance->ReplaceSection(new juce::XmlElement("AudioDevice"));
    // The stored section was just replaced by an empty one, so a setup found below can only have
    // been written by this close.
    closeManager();
    const juce::XmlElement* saved = Preferences::sm_pInstance->GetSection("AudioDevice", false);
    ASSERT_NE(saved, nullptr);
    const juce::XmlElement* setup = saved->getChildByName("DEVICESETUP");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getStringAttribute("deviceType"), "JACK");
    openManager();
    ASSERT_NE(device(), nullptr);
    EXPECT_EQ(device()->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_TRUE(passesArrive(10));
}

TEST_F(JackDevice, PanicReopensTheDevice)
{
    saveSetup();
    openManager();
    ASSERT_TRUE(passesArrive(5));
    {
        // The panic closes and opens the device's client again.
        const tumbra::test::JackClientLock clients;
        // The lock covers this call alone and is released before the test waits for new passes.
        manager->panic();
    }
    EXPECT_EQ(started.rate, kRate) << "the restart is reported to the listeners";
    EXPECT_EQ(started.buffer, kPeriod);
    ASSERT_NE(device(), nullptr);
    // An open device is not enough: it must have been started again, and the passes below show
    // that the processor is attached to it too.
    EXPECT_TRUE(device()->isPlaying());
    EXPECT_TRUE(passesArrive(10)) << "the callback runs again after panic";
}

TEST_F(JackDevice, AnEmulationLayerSetupIsNotRestored)
{
    // The name is put in as the input device, and that is enough for the setup as a whole to be
    // left closed.
    saveSetup(CTUAudioDeviceManager::kUnusableDeviceName);
    openManager();
    EXPECT_EQ(device(), nullptr);
    EXPECT_FALSE(manager->checkAudioDeviceSelected(false));
}

TEST_F(JackDevice, TapsComeAndGoWhilePassesRun)
{
    saveSetup();
    openManager();
    ASSERT_TRUE(passesArrive(5));
    // A local that the device's thread calls, so it has to be off the processor again before the
    // test returns.
    PassCounter extra;
    // Most of the 200 rounds add and remove at once and so fall at chance points of a pass. Each
    // twentieth waits 6 ms, longer than the 5.3 ms of one period, so that passes also run with the
    // tap in.
    for (int i = 0; i < 200; ++i)
    {
        processor->addRecorderCallback(&extra);
        if (i % 20 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(6));
        processor->removeRecorderCallback(&extra);
    }
    processor->addRecorderCallback(&extra);
    // Waits on the fixture's counter while the extra tap stays in, which gives it passes of its
    // own to count.
    EXPECT_TRUE(passesArrive(10));
    EXPECT_GT(extra.passes.load(), 0);
    processor->removeRecorderCallback(&extra);
}

TEST_F(JackDevice, AConnectedInterfaceThatNoDriverListsLeavesThePlayingDevice)
{
    saveSetup();
    openManager();
    ASSERT_NE(device(), nullptr);
    manager->OnTUAudioIODeviceConnected(manager->GetInterfaceState());
    // Runs the message loop for 200 ms, so that work the call may have posted to this thread is
    // done before the device is looked at again.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    ASSERT_NE(device(), nullptr);
    EXPECT_EQ(manager->GetAudioDeviceManager()->getAudioDeviceSetup().outputDeviceName, "system");
    EXPECT_TRUE(passesArrive(10));
}

TEST_F(JackDevice, TheFinalMixIsCapturedAndConvertedToMp3AndAac)
{
    // A recording's road under the real callback: the final mix into the
    // capture recorder, then into the compressed formats with the real
    // encoders, read back by our compressed reader and by ffprobe.
    struct CaptureTap : CTUAudioProcessRecorder
    {
        explicit CaptureTap(CTUAudioRecorder& r) : recorder(r) {}
        void masterOutputRecording(const float* const* planes, int channels, int frames) override
        {
            // The recorder takes two planes, so a narrower mix is passed over. Frames that Push
            // did not accept add up in dropped, which has to stay 0.
            if (channels >= 2)
                dropped += frames - recorder.Push(planes, frames);
        }
        CTUAudioRecorder& recorder;
        // Added to on the device's thread and read on the test's.
        std::atomic<int> dropped { 0 };
    };

    // The application's own bundle: its resources for the effect chain, and
    // the encoder program the build linked into it.
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    // Order matters here: bundle folder, resources, effect manager, and only then is the chain
    // given to the processor. The end of the test undoes it backwards.
    CGRVResource::CreateInstance();
    CTUEffectManager* effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
    ASSERT_TRUE(effects->initialize());
    processor->setEffect(effects);

    tumbra::test::TempFolder folder;
    const juce::File capture = folder.child("take.pcm");
    saveSetup();
    openManager();
    ASSERT_NE(device(), nullptr);
    auto recorder = TUCreateAudioRecorder("PCM", capture.getFullPathName(), 44100.0, 2, 360);
    ASSERT_NE(recorder, nullptr);
    // Started before the tap is added, so that the first frames pushed find it recording.
    recorder->Start();
    CaptureTap tap(*recorder);
    processor->addRecorderCallback(&tap);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // One second of sound at the recorder's rate, with five seconds of real time to get it.
    while (recorder->GetFramesAccepted() < 44100 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The tap comes off before the count is read, so the number is final and can be compared with
    // the file.
    processor->removeRecorderCallback(&tap);
    const long long accepted = recorder->GetFramesAccepted();
    recorder->Stop();
    // The recorder is gone before the file is measured, so nothing can be left to write.
    recorder.reset();
    ASSERT_GE(accepted, 44100);
    EXPECT_EQ(tap.dropped.load(), 0);
    // Two channels of 16 bits make four bytes a frame: 44,100 frames are 176,400 bytes.
    EXPECT_EQ(capture.getSize(), accepted * 4);
    // The song's tone reached the mix.
    {
        const auto bytes = tumbra::test::readFile(capture);
        const auto* samples = static_cast<const std::int16_t*>(bytes.getData());
        int peak = 0;
        for (std::size_t i = 0; i < bytes.getSize() / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // About 3% of full scale, enough to tell a tone from silence without tying the test to the
        // chain's exact level.
        EXPECT_GT(peak, 1000);
    }

    const std::tuple<int, const char*, int> formats[] = { { 3, "mp3", 192000 }, { 2, "aac", 192000 } };
    for (const auto& [format, codec, bitRate] : formats)
    {
        // Each format gets its own copy, so the capture is intact for the second one whatever the
        // conversion does with its input.
        const juce::File copy = folder.child("copy.pcm");
        ASSERT_TRUE(capture.copyFileTo(copy));
        const auto outcome = TUConvertCapture(copy, format, 4, nullptr, "Jam", folder.file(), false);
        ASSERT_TRUE(outcome.result.existsAsFile()) << codec;
        EXPECT_EQ(outcome.formatWord, format == 3 ? "MP3" : "AAC");
        const long long frames = tumbra::test::framesOf(outcome.result);
        // MP3 and AAC store sound in blocks of 1,152 and 1,024 frames and pad it, so the length
        // comes back close but not exact.
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(accepted), 2000.0) << codec;
        const auto [probedCodec, probedRate] = tumbra::test::probe(outcome.result);
        EXPECT_EQ(probedCodec, codec);
        EXPECT_NEAR(probedRate, bitRate, 40000) << codec;
    }

    // The callback must be over before the effects are taken out and destroyed under it.
    closeManager();
    processor->setEffect(nullptr);
    CGRVSingleton<CTUEffectManager>::DestroyInstance();
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}

TEST_F(JackDevice, ThePlayersTakesOfTheFinalMixBecomeMp3AndAac)
{
    // The song player as the processor's player and recorder under the real
    // callback: a playing song's takes converted by the real encoders, read
    // back by our compressed reader and by ffprobe.
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    CTUEffectManager* effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
    ASSERT_TRUE(effects->initialize());
    processor->setEffect(effects);
    CTUAudioPlayerManager* player = CTUAudioPlayerManager::CreateInstance();
    FakeDataProvider library;
    // The player gets its songs through this local library, which has to live until the player has
    // shut down at the end.
    player->m_pDataProvider = &library;
    processor->setPlayer(player);
    // The player is both ends of the road: it supplies the song and, as recorder, is handed the
    // final mix.
    processor->setRecorder(player);

    // Ten seconds of a 440 Hz tone at half scale.
    tumbra::test::TempFolder folder;
    const juce::File songFile = folder.child("Tone.wav");
    {
        // The inner block destroys the writer, which completes the file before the player opens
        // it. The writer owns the stream it is given.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(songFile), 44100.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer(2, 441000);
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(c, k, 0.5f * std::sin(2.0f * juce::MathConstants<float>::pi * 440.0f * k / 44100.0f));
        writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
    }
    juce::XmlElement element("Item");
    element.setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
    element.setAttribute("Type", "Music");
    element.setAttribute("Name", "Tone");
    element.setAttribute("Path", songFile.getFullPathName());
    // Keep takes over the new item's one reference, and the library's destructor gives it back.
    CTUSongData* tone = library.Keep(new CTUSongData(element));
    ASSERT_TRUE(player->SetSong(tone, false));
    saveSetup();
    openManager();
    ASSERT_NE(device(), nullptr);

    const std::tuple<int, const char*, const char*> formats[] = { { 3, "mp3", ".mp3" }, { 2, "aac", ".m4a" } };
    for (const auto& [format, codec, extension] : formats)
    {
        // Written before each take, since the format is to change from one take to the next
        // without a new player.
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", format);
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "BitRate", 4); // 192 kbit/s
        // The first take stands by and starts with playback; the second
        // starts at once in the playing song.
        player->ToggleRecording();
        // True in the first round alone: status 1 is standing by, and Play turns it into 2,
        // recording. In the second round the song still plays from the first, and the toggle leads
        // straight to 2.
        if (player->GetPlayingStatus() != CTUSongPlayerControl::kPlaying)
        {
            EXPECT_EQ(player->GetRecordingStatus(), 1);
            player->Play();
        }
        ASSERT_EQ(player->GetRecordingStatus(), 2) << codec;
        // The second take starts well into the song, so its length is measured from here and not
        // from zero.
        const double start = player->GetCurPositionAsSecond();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (player->GetCurPositionAsSecond() < start + 1.5 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(player->GetCurPositionAsSecond(), start + 1.5) << codec;
        player->StopRecording();

        // Asked right after StopRecording, so the conversion has to be finished by the time that
        // call returns.
        ASSERT_TRUE(player->IsLastConversionSucceeded()) << codec;
        const juce::File take = player->GetRecordedFile();
        EXPECT_EQ(take.getFileExtension(), extension);
        EXPECT_TRUE(take.getFileName().startsWith("Tone ")) << take.getFileName();
        const long long frames = tumbra::test::framesOf(take);
        // At least 1.5 s were played during the take; 1.4 s is the floor, and 3 s leaves room for
        // the stop to take effect and for the encoder's padding.
        EXPECT_GT(frames, 1.4 * 44100) << codec;
        EXPECT_LT(frames, 3.0 * 44100) << codec;
        // The song is in the take.
        std::unique_ptr<CAudioPlayerInput> input(TUCreateAudioPlayerInput(take.getFullPathName().toWideCharPointer()));
        ASSERT_NE(input, nullptr);
        std::vector<float> left(32768), right(32768);
        float* planes[2] = { left.data(), right.data() };
        // Skips the first 0.19 s, where an encoder may put silence. Together with the 32,768
        // frames read next this ends at frame 40,960, inside even the shortest take accepted
        // above.
        input->SetCurSamplePosition(8192);
        const unsigned got = input->ReadAudioData(planes, 32768, 0);
        float peak = 0.0f;
        // Looks at the frames really read, as a compressed file may give fewer than asked.
        for (unsigned k = 0; k < got; ++k)
            peak = std::max(peak, std::abs(left[k]));
        // The tone was written at 0.5, so a fifth of that proves the song without fixing the
        // level.
        EXPECT_GT(peak, 0.1f) << codec;
        const auto [probedCodec, probedRate] = tumbra::test::probe(take);
        EXPECT_EQ(probedCodec, codec);
        EXPECT_NEAR(probedRate, 192000, 40000) << codec;
    }

    // The device closes first, so no pass runs while the parts are taken away.
    closeManager();
    // The fixture's own recorder and tone go back in, so the processor, which lives until
    // TearDown, keeps no pointer to the player destroyed below.
    processor->setRecorder(&counter);
    processor->setPlayer(&song);
    player->ShutDown();
    CTUAudioPlayerManager::DestroyInstance();
    processor->setEffect(nullptr);
    CGRVSingleton<CTUEffectManager>::DestroyInstance();
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}
