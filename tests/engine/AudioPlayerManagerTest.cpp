// The song player as a whole: its own thread, the streaming file player over
// real WAV files, the real effect manager's canceler, and the test thread as
// the audio callback.
#include "engine/TUAudioPlayerManager.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "engine/TUPlayerTempFolder.h"
#include "media/AudioRecorder.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"
#include "tests/engine/FakeDataProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestSupport.h"
#include "tests/media/RecordingSupport.h"
#include "tests/support/ScopedEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 44100.0;
constexpr float kLevel = 0.25f; // exact in 16 bits

// A stereo WAV of frames frames at kLevel.
juce::File WriteSong(const juce::File& file, int frames)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), kRate, 2, 16, {}, 0));
    juce::AudioBuffer<float> buffer(2, frames);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), kLevel, frames);
    writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    return file;
}

class Library : public FakeDataProvider
{
public:
    CTUSongData* Add(const juce::File& file)
    {
        juce::XmlElement xml("Item");
        xml.setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
        xml.setAttribute("Type", "Music");
        xml.setAttribute("Path", file.getFullPathName());
        return Keep(new CTUSongData(xml));
    }
};

// What the shell and the views hear, in order.
class Recorder : public CTUAudioPlayerHost, public CTUAudioPlayerManagerListener
{
public:
    void NotifyStateUpdated(const juce::String& event) override { Log("event " + event.toStdString()); }
    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override { Log("song changed"); }
    void OnTUAudioPlayerSeqPlayerChanged(CTUAudioPlayerManager*) override { Log("sequencer changed"); }
    void songStopped(CTUAudioPlayerManager*) override { Log("stopped"); }
    void OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int status) override
    {
        Log("status " + std::to_string(status));
    }
    void OnTUAudioPlayerABChanged(CTUAudioPlayerManager*, bool on) override { Log(on ? "ab on" : "ab off"); }
    void OnTUAudioPlayerRepeatModeChanged(CTUAudioPlayerManager*, int mode) override
    {
        Log("repeat " + std::to_string(mode));
    }
    void OnTUAudioPlayerRecordingStatusChanged(CTUAudioPlayerManager*, int status) override
    {
        Log("recording " + std::to_string(status));
    }
    void previewStatusChanged() override { Log("preview"); }
    void ShowPreviewControlView() override { Log("preview bar"); }
    void InvokeCommand(int id) override { Log("command " + std::to_string(id)); }
    void AlertRecordingNotSaved(const juce::String& file, const juce::String& reason) override
    {
        Log("not saved " + file.toStdString() + (reason.isNotEmpty() ? " with a reason" : ""));
    }
    std::vector<std::string> Starting(const std::string& prefix)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> result;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                result.push_back(line);
        return result;
    }

    void Log(const std::string& line)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    int Count(const std::string& line)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

// Serving the message queue meanwhile, unless the test is to decide when
// its messages are handled.
bool WaitFor(const std::function<bool()>& done, int ms = 5000, bool serveMessages = true)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (serveMessages)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AudioPlayerManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        Preferences::CreateInstance()->Load();
        effects = CTUEffectManager::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        player = CTUAudioPlayerManager::CreateInstance();
        player->SetHost(&recorder);
        player->AddListener(&recorder);
        player->m_pDataProvider = &library;
    }

    void TearDown() override
    {
        player->ShutDown();
        CTUAudioPlayerManager::DestroyInstance();
        CTUEffectManager::DestroyInstance();
        Preferences::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    CTUSongData* NewSong(double seconds)
    {
        const auto file = folder.child("song" + juce::String(++songs) + ".wav");
        return library.Add(WriteSong(file, static_cast<int>(seconds * kRate)));
    }

    // Sets the song and waits for the thread's switch.
    void Load(CTUItemData* song, bool play)
    {
        recorder.Clear();
        ASSERT_TRUE(player->SetSong(song, play));
        ASSERT_TRUE(WaitFor([&] { return recorder.Count("sequencer changed") == 1 && !player->IsBusy(); }));
        ASSERT_TRUE(WaitFor([&] { return !player->IsSeekPending() && !player->IsBusy(); }));
    }

    // One callback of frames, once the thread had its chance to fill and
    // stretch: the frames are ready, or the thread has served every wake
    // (what it could not stretch then, a device would not have heard
    // either). The frames that carried song audio.
    int Pull(int frames)
    {
        // Without serving the message queue: the tests decide when messages
        // are handled.
        EXPECT_TRUE(WaitFor(
            [&] {
                return player->GetPlayingStatus() != CTUSongPlayerControl::kPlaying
                       || player->GetStretchedRingFill() >= frames || player->AreWakesServed();
            },
            5000, false));
        std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
        float* planes[2] = { left.data(), right.data() };
        player->Process(planes, frames);
        return static_cast<int>(std::count_if(left.begin(), left.end(), [](float v) { return v != 0.0f; }));
    }

    // Callbacks until done, as a device's keep coming; the message queue is
    // left alone.
    bool PullUntil(const std::function<bool()>& done, int frames = 512)
    {
        return WaitFor(
            [&] {
                if (done())
                    return true;
                Pull(frames);
                return false;
            },
            5000, false);
    }

    // A song of seconds recorded to its end, with the end's message left
    // unhandled, and played to its end again: that second end waits for the
    // message, the song still playing. The thread has finished two looks
    // for an end since the song's audio, the canceler's tail with it, was
    // out (the first may have begun before).
    void PlayToAWaitingEnd(double seconds)
    {
        ASSERT_TRUE(Preferences::sm_pInstance->IsAutoRecStopEnabled());
        ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 1; }));
        Load(NewSong(seconds), true);
        player->SetRecordingStatus(2);
        recorder.Clear();
        ASSERT_TRUE(PullUntil([&] { return player->GetPlayingStatus() == CTUSongPlayerControl::kStopped; }));
        player->Play();
        const double heardEnd = player->GetTotalTimeAsSecond() + player->GetLatency() / kRate - 0.001;
        ASSERT_TRUE(PullUntil([&] {
            return player->GetPlayingStatus() != CTUSongPlayerControl::kPlaying
                   || player->GetCurPositionAsSecond() >= heardEnd;
        }));
        const long long checks = player->GetEndChecks();
        ASSERT_TRUE(PullUntil([&] { return player->GetEndChecks() >= checks + 2; }));
        ASSERT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kPlaying);
    }

    // Playing, the thread as far as it is in real time, where it serves
    // every wake before the next callback: the stretched ring holds the
    // lead, less the callbacks since the last wake, which are fewer frames
    // than a wake's. The message queue is left alone.
    bool ThreadInStep()
    {
        return WaitFor(
            [&] { return player->GetStretchedRingFill() > CTUSongPull::kLeadFrames - CTUSongPull::kWakeFrames; },
            5000, false);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    tumbra::test::TempFolder folder;
    Library library;
    Recorder recorder;
    CTUEffectManager* effects = nullptr;
    CTUAudioPlayerManager* player = nullptr;
    int songs = 0;
};

TEST_F(AudioPlayerManagerTest, StartsWithTheCancelersRingsAndAnnouncesTheEndOnce)
{
    EXPECT_EQ(player->GetLatency(), 8192);
    EXPECT_EQ(player->GetRingCapacity(), 34816);
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 1; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(recorder.Count("event PlayerReachEOF"), 1);
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
    EXPECT_TRUE(player->isSongEmpty(true));
}

TEST_F(AudioPlayerManagerTest, PlaysTheWholeSongAndStopsAtItsEnd)
{
    WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 1; });
    CTUSongData* song = NewSong(1.0);
    ASSERT_TRUE(player->SetSong(song, true));
    // Counted as loaded from the request on, before the thread has switched.
    EXPECT_FALSE(player->isSongEmpty(true));
    ASSERT_TRUE(WaitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy(); }));
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kPlaying);
    EXPECT_DOUBLE_EQ(player->GetTotalTimeAsSecond(), 1.0);
    // A new song gets both loop markers, at its start and its end.
    ASSERT_EQ(player->GetNumSeqData(false), 2);
    EXPECT_DOUBLE_EQ(player->GetSeqDataByIndex(0)->time, 0.0);
    EXPECT_DOUBLE_EQ(player->GetSeqDataByIndex(1)->time, 1.0);
    ASSERT_TRUE(WaitFor([&] { return !player->IsSeekPending() && !player->IsBusy(); }));

    // The dry ring (the QXR is off) starts with the canceler's latency in
    // silence; then the whole song, and the end once it is out.
    int audio = 0;
    int callbacks = 0;
    while (player->GetPlayingStatus() == CTUSongPlayerControl::kPlaying && callbacks++ < 400)
    {
        audio += Pull(512);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
    EXPECT_EQ(audio, 44100);
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 2; }));
    // Stopped at the end: rewound for the next play.
    ASSERT_TRUE(WaitFor([&] { return player->GetCurPositionAsSecond() == 0.0 && !player->IsBusy(); }));
}

TEST_F(AudioPlayerManagerTest, TimeAdvancesByFramesWithTempoChangeOff)
{
    Load(NewSong(3.0), true);
    player->SetTempoRatio(1.5);
    player->setTempoChangeEnabled(false);
    while (Pull(256) == 0) // the latency's silence
        ;
    const double start = player->GetCurPositionAsSecond();
    for (int i = 0; i < 40; ++i)
        Pull(256);
    EXPECT_NEAR(player->GetCurPositionAsSecond() - start, 40 * 256 / kRate, 1e-9);
}

// Stopped, the thread stretches the next play's first frames ahead: the
// first callback after Play moves the song (a take standing by starts with
// it), at a changed tempo and pitch as well. The callback only copies the
// stretched frames out: it allocates nothing.
TEST_F(AudioPlayerManagerTest, PlayStartsWithTheFirstCallbackAtEveryTempoAndPitch)
{
    for (const bool changed : { false, true })
    {
        SCOPED_TRACE(changed);
        Load(NewSong(3.0), false);
        // after the song, which brings its own ratios
        player->SetTempoRatio(0.7);
        player->SetPitchRatio(1.19);
        player->setTempoChangeEnabled(changed);
        player->setPitchChangeEnabled(changed);
        player->SetCurPositionBySecond(1.0);
        std::vector<float> left(256), right(256);
        float* planes[2] = { left.data(), right.data() };
        // The device calls back while stopped as well, and so wakes the thread.
        ASSERT_TRUE(WaitFor([&] {
            player->Process(planes, 256);
            return !player->IsSeekPending() && !player->IsBusy()
                   && player->GetStretchedRingFill() >= CTUSongPull::kLeadFrames;
        }));
        player->Play();
        player->Process(planes, 256);
        EXPECT_NEAR(player->GetCurPositionAsSecond(), 1.0 + (changed ? 0.7 : 1.0) * 256 / kRate, 1e-9);
        int allocations = 0;
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_TRUE(WaitFor([&] { return player->GetStretchedRingFill() >= 256; }));
            const tumbra::test::AllocationCounter counter;
            player->Process(planes, 256);
            allocations += counter.count();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(player->GetShortCallbacks(), 0);
        player->Stop();
    }
}

TEST_F(AudioPlayerManagerTest, ASeekToNoFiniteTimeIsRefusedWhoeverAsks)
{
    Load(NewSong(3.0), false);
    player->SetCurPositionBySecond(2.0);
    ASSERT_TRUE(WaitFor([&] { return !player->IsSeekPending() && !player->IsBusy(); }));
    const double inf = std::numeric_limits<double>::infinity();
    for (const double t : { std::numeric_limits<double>::quiet_NaN(), inf, -inf })
    {
        player->SetCurPositionBySecond(t);
        EXPECT_FALSE(player->IsSeekPending()) << t;
        EXPECT_DOUBLE_EQ(player->GetCurPositionAsSecond(), 2.0) << t;
        player->SetABStartPositionBySecond(t);
        player->SetABEndPositionBySecond(t, false);
        EXPECT_TRUE(std::isfinite(player->GetABStartPositionAsSecond())) << t;
        EXPECT_TRUE(std::isfinite(player->GetABEndPositionAsSecond())) << t;
    }
    player->Play();
    for (int i = 0; i < 20; ++i)
        Pull(512);
    EXPECT_TRUE(std::isfinite(player->GetCurPositionAsSecond()));
    EXPECT_GE(player->GetCurPositionAsSecond(), 2.0);
}

TEST_F(AudioPlayerManagerTest, AQxrSwitchWhilePlayingLandsAfterTheCancelersDelay)
{
    effects->EnableQXRBypass(true);
    Load(NewSong(5.0), true);
    for (int i = 0; i < 40; ++i)
        Pull(256);
    // The file read ahead and the rings topped up: they hold more than the
    // count below takes, also where the file's reading lags a while.
    ASSERT_TRUE(PullUntil([&] { return player->GetDryRingFill() > CTUSongFill::kHighWater; }, 256));
    ASSERT_TRUE(ThreadInStep());
    effects->DisableQXRBypass(true);
    // 8,196 frames of the song with nothing held in the stretcher at tempo
    // 1, counted where the thread stretches: up to a lead ahead of the
    // callback, noticed at the next wake. The thread keeps in step with the
    // callbacks as it does in real time, whatever else the machine runs.
    int callbacks = 0;
    bool pending = false;
    do
    {
        Pull(256);
        ++callbacks;
        ASSERT_TRUE(ThreadInStep());
        pending = pending || player->IsRingSwitchPending();
    } while ((!pending || player->IsRingSwitchPending()) && callbacks < 100);
    EXPECT_TRUE(pending);
    EXPECT_GE(callbacks * 256, 8196 - CTUSongPull::kLeadFrames - 256);
    EXPECT_LE(callbacks * 256, 8196 + 2 * CTUSongPull::kWakeFrames + 256);
}

TEST_F(AudioPlayerManagerTest, AnEndWhileRecordingWaitsUntilItsMessageIsHandled)
{
    ASSERT_NO_FATAL_FAILURE(PlayToAWaitingEnd(0.3));
    EXPECT_EQ(recorder.Count("event PlayerReachEOF"), 0);

    // Handled: the recording's end is announced, then the waiting end stops
    // the player again, at once: not at the thread's time-out.
    ASSERT_TRUE(WaitFor([&] { return player->GetPlayingStatus() == CTUSongPlayerControl::kStopped; },
                        CTUAudioPlayerManager::kWaitMs / 2));
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 2; }));
}

// The end that waits for the recording's message belongs to where the song
// stood: a seek away from it while it waits leaves the song playing on from
// the new position once the message is handled.
TEST_F(AudioPlayerManagerTest, ASeekAwayFromAWaitingEndPlaysOnAfterItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(PlayToAWaitingEnd(1.0));
    // The callbacks go on at the old end until the thread takes the seek.
    player->SetCurPositionBySecond(0.25);
    ASSERT_TRUE(PullUntil([&] { return !player->IsSeekPending() && !player->IsBusy(); }));
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") >= 1; }));
    // The thread's looks for an end after the message's wake.
    const long long checks = player->GetEndChecks();
    ASSERT_TRUE(PullUntil([&] { return player->GetEndChecks() >= checks + 2; }));
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kPlaying);
    EXPECT_GE(player->GetCurPositionAsSecond(), 0.25);
    EXPECT_LT(player->GetCurPositionAsSecond(), 1.0);
    EXPECT_EQ(recorder.Count("event PlayerReachEOF"), 1);
}

// From the request until the song is there, the position reads as the
// seek's target, also while the thread is taking the seek: a caller that
// waits for a place (a view, the tests) never sees the one being left.
TEST_F(AudioPlayerManagerTest, ASeekReadsAsItsTargetUntilTheSongIsThere)
{
    Load(NewSong(3.0), false);
    int otherReads = 0;
    for (int i = 0; i < 60; ++i)
    {
        const double target = i % 2 == 0 ? 2.0 : 1.0;
        player->SetCurPositionBySecond(target);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // As often as it can: taking a seek is short.
        while (player->IsSeekPending() || player->IsBusy())
        {
            if (player->GetCurPositionAsSecond() != target)
                ++otherReads;
            ASSERT_LT(std::chrono::steady_clock::now(), end);
        }
        ASSERT_EQ(player->GetCurPositionAsSecond(), target);
    }
    EXPECT_EQ(otherReads, 0);
}

TEST_F(AudioPlayerManagerTest, TransportRules)
{
    Load(NewSong(10.0), false);

    // Stop when stopped still tells the listeners and rewinds.
    recorder.Clear();
    player->Stop();
    EXPECT_EQ(recorder.Count("stopped"), 1);
    EXPECT_EQ(recorder.Count("status 0"), 0);

    // The points keep their order.
    EXPECT_DOUBLE_EQ(player->SetABEndPositionBySecond(6.0, true), 6.0);
    EXPECT_DOUBLE_EQ(player->SetABStartPositionBySecond(8.0), 5.0);
    EXPECT_DOUBLE_EQ(player->SetABStartPositionBySecond(2.0), 2.0);
    EXPECT_DOUBLE_EQ(player->SetABEndPositionBySecond(1.0, true), 2.0);
    // The loop markers stay 0.01 s apart, and B follows its marker.
    EXPECT_DOUBLE_EQ(player->GetABEndPositionAsSecond(), 2.01);
    EXPECT_DOUBLE_EQ(player->SetABEndPositionBySecond(7.0, true), 7.0);
    // ... and their loop markers follow them.
    EXPECT_DOUBLE_EQ(player->GetSeqDataByIndex(player->GetSeqPlayer()->GetLoopStartIndex())->time, 2.0);
    EXPECT_DOUBLE_EQ(player->GetSeqDataByIndex(player->GetSeqPlayer()->GetLoopEndIndex())->time, 7.0);
    // A loop marker moved in a view moves its point.
    player->ChangeSeqDataTime(player->GetSeqPlayer()->GetLoopEndIndex(), 8.5);
    EXPECT_DOUBLE_EQ(player->GetABEndPositionAsSecond(), 8.5);
    player->SetABEndPositionBySecond(7.0, true);

    // A seek past B lands on A only while A-B repeats.
    player->EnableAB(true);
    EXPECT_EQ(player->GetRepeatMode(), 2);
    player->SetCurPositionBySecond(9.0);
    EXPECT_DOUBLE_EQ(player->GetCurPositionAsSecond(), 2.0);
    player->SetRepeatMode(1);
    player->SetCurPositionBySecond(9.0);
    EXPECT_DOUBLE_EQ(player->GetCurPositionAsSecond(), 9.0);
    player->SetRepeatMode(7); // ignored
    EXPECT_EQ(player->GetRepeatMode(), 1);

    // A marker beyond the song lands at its end.
    const int index = player->AddSeqData(99.0, juce::Uuid::null(), juce::Uuid::null(), 0, 0, false, false);
    EXPECT_DOUBLE_EQ(player->GetSeqDataByIndex(index)->time, 10.0);

    // The tempo is kept as given; the stretch stops at its limits.
    const struct { double tempo, stretch; } tempos[] = { { 0.25, 2.0 }, { 4.0, 0.5 }, { 1.25, 0.8 } };
    for (const auto& t : tempos)
    {
        player->SetTempoRatio(t.tempo);
        EXPECT_DOUBLE_EQ(player->GetTempoRatio(), t.tempo);
        EXPECT_DOUBLE_EQ(player->GetStretchFactor(), t.stretch);
    }
    player->SetPitchRatio(3.0);
    EXPECT_DOUBLE_EQ(player->GetPitchRatio(), 2.0);

    // Every new song starts with A-B off and no repeat.
    player->SetRepeatMode(2);
    Load(NewSong(2.0), false);
    EXPECT_FALSE(player->IsABEnabled());
    EXPECT_EQ(player->GetRepeatMode(), 0);
}

TEST_F(AudioPlayerManagerTest, LeavingASongSavesItsMarkersAndRatios)
{
    CTUSongData* first = NewSong(4.0);
    Load(first, false);
    player->SetABStartPositionBySecond(1.0);
    player->SetABEndPositionBySecond(3.0, true);
    player->AddSeqData(2.0, juce::Uuid::null(), juce::Uuid::null(), 0, 0, false, false);
    player->SetPitchRatio(1.5);
    player->SetTempoRatio(0.8);

    Load(NewSong(2.0), false);
    const auto* xml = first->GetXml();
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("StartTime"), 1.0);
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("EndTime"), 3.0);
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("PitchChange"), 1.5);
    EXPECT_DOUBLE_EQ(xml->getDoubleAttribute("TempoChange"), 0.8);
    ASSERT_NE(first->GetSeq(false), nullptr);
    int markers = 0;
    for (auto* data : first->GetSeq(false)->getChildWithTagNameIterator("Data"))
        markers += data != nullptr ? 1 : 0;
    EXPECT_EQ(markers, 3);

    // Back again, the song brings its points and ratios along.
    Load(first, false);
    EXPECT_DOUBLE_EQ(player->GetABStartPositionAsSecond(), 1.0);
    EXPECT_DOUBLE_EQ(player->GetABEndPositionAsSecond(), 3.0);
    EXPECT_EQ(player->GetNumSeqData(false), 3);
    EXPECT_DOUBLE_EQ(player->GetPitchRatio(), 1.5);
    EXPECT_DOUBLE_EQ(player->GetTempoRatio(), 0.8);

    // A song that cannot be opened is refused and the current one stays.
    juce::XmlElement broken("Item");
    broken.setAttribute("Type", "Music");
    broken.setAttribute("Path", folder.child("missing.wav").getFullPathName());
    CTUSongData missing(broken);
    EXPECT_FALSE(player->SetSong(&missing, false));
    EXPECT_EQ(player->GetSongID(), first->GetID());
    EXPECT_FALSE(player->isSongEmpty(true));
}

TEST_F(AudioPlayerManagerTest, SongInformationGoesBothWays)
{
    EXPECT_EQ(player->saveInformation(), nullptr);
    CTUSongData* song = NewSong(2.0);
    Load(song, false);

    // Taken over whole, empty values included.
    song->GetXml()->setAttribute("Artist", "Before");
    juce::XmlElement edited("Item");
    edited.setAttribute("Name", "Night Drive");
    CTUItemData source(edited);
    player->updateSongAttributes(&source);
    EXPECT_EQ(song->GetXml()->getStringAttribute("Name"), "Night Drive");
    EXPECT_TRUE(song->GetXml()->hasAttribute("Artist"));
    EXPECT_EQ(song->GetXml()->getStringAttribute("Artist"), "");

    player->SetABEndPositionBySecond(1.5, true);
    player->SetPitchRatio(0.75);
    CTUItemData* copy = player->saveInformation();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetID(), song->GetID());
    EXPECT_DOUBLE_EQ(copy->GetXml()->getDoubleAttribute("EndTime"), 1.5);
    EXPECT_DOUBLE_EQ(copy->GetXml()->getDoubleAttribute("PitchChange"), 0.75);
    EXPECT_DOUBLE_EQ(song->GetXml()->getDoubleAttribute("PitchChange"), 0.75);
    copy->Release();
}

TEST_F(AudioPlayerManagerTest, ASongStillPendingWhenClearedNeverComesIn)
{
    CTUSongData* song = NewSong(1.0);
    {
        // Holding the class lock keeps the thread from switching meanwhile.
        const juce::ScopedLock lock(CTUAudioPlayerManager::sm_mCritical);
        ASSERT_TRUE(player->SetSong(song, true));
        player->ClearSong();
        recorder.Clear();
    }
    // The thread's switches come in order: once a later song is in, the
    // cleared one would have come before it.
    EXPECT_TRUE(player->isSongEmpty(true));
    EXPECT_EQ(player->getSong(), nullptr);
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
    CTUSongData* later = NewSong(1.0);
    ASSERT_TRUE(player->SetSong(later, false));
    ASSERT_TRUE(WaitFor([&] {
        return player->getSong() == later && !player->IsBusy() && recorder.Count("sequencer changed") >= 1;
    }));
    // Its news is posted by then; a message posted after it comes after it.
    std::atomic<bool> flushed { false };
    juce::MessageManager::callAsync([&flushed] { flushed = true; });
    ASSERT_TRUE(WaitFor([&] { return flushed.load(); }));
    EXPECT_EQ(recorder.Count("sequencer changed"), 1) << "only the later song came in";
    EXPECT_EQ(recorder.Count("song changed"), 1);
}

TEST_F(AudioPlayerManagerTest, SettingsGoThroughThePreferences)
{
    player->EnableShuffle(true);
    player->EnableAutoChange(false);
    player->EnableAB(true);
    player->SetRepeatMode(1);
    player->SavePlayerSettingsToPrefs();
    auto* preferences = Preferences::sm_pInstance;
    EXPECT_EQ(preferences->GetIntAttribute("Player", "Settings", "Loop", -1), 1);
    EXPECT_EQ(preferences->GetIntAttribute("Player", "Settings", "Repeat", -1), 1);

    player->EnableShuffle(false);
    player->EnableAutoChange(true);
    player->EnableAB(false);
    player->LoadPlayerSettingsFromPrefs();
    EXPECT_TRUE(player->IsShuffleEnabled());
    EXPECT_FALSE(player->IsAutoChangeEnabled());
    EXPECT_TRUE(player->IsABEnabled());
    // The stored repeat wins over the one the loop brings.
    EXPECT_EQ(player->GetRepeatMode(), 1);
}

// The recording side over the real library: the take lands in its
// "My Recordings" list and the preview goes through its "Music" list.
class PlayerRecordingTest : public AudioPlayerManagerTest
{
protected:
    static constexpr int kBlock = 1024;

    void SetUp() override
    {
        AudioPlayerManagerTest::SetUp();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        player->m_pDataProvider = library;
        // WAVE: the quickest conversion; the compressed ones have their own
        // end-to-end test.
        Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", 0);
        ASSERT_TRUE(WaitFor([&] { return recorder.Count("event PlayerReachEOF") == 1; }));
    }

    void TearDown() override
    {
        AudioPlayerManagerTest::TearDown();
        CTULibraryManager::DestroyInstance();
    }

    CTUItemData* LibrarySong(double seconds)
    {
        const auto file = folder.child("Take Me" + juce::String(++songs) + ".wav");
        WriteSong(file, static_cast<int>(seconds * kRate));
        return dynamic_cast<CTUItemData*>(library->importASong(file, nullptr, false, true));
    }

    // Blocks of the final mix at the level, as the audio callback hands
    // them; the allocations the passes made.
    int Mix(int blocks, float level)
    {
        std::vector<float> left(kBlock, level), right(kBlock, -level);
        const float* planes[2] = { left.data(), right.data() };
        const tumbra::test::AllocationCounter allocations;
        for (int i = 0; i < blocks; ++i)
            player->masterOutputRecording(planes, 2, kBlock);
        return allocations.count();
    }

    juce::Array<juce::File> Captures() const
    {
        return Tumbra::PlayerTempFolder().findChildFiles(juce::File::findFiles, false, "*.pcm");
    }

    CTULibraryManager* library = nullptr;
};

TEST_F(PlayerRecordingTest, ATakeStandsByStartsWithPlayAndIsPreviewedFromMyRecordings)
{
    CTUItemData* song = LibrarySong(5.0);
    ASSERT_NE(song, nullptr);
    Load(song, false);
    effects->DisableQXRBypass(true);
    recorder.Clear();

    // Stopped, a take waits: nothing of the mix is taken yet.
    player->ToggleRecording();
    EXPECT_EQ(player->GetRecordingStatus(), 1);
    EXPECT_FALSE(player->IsBusy());
    Mix(3, 0.9f);
    player->SetCurPositionBySecond(1.0);
    ASSERT_TRUE(WaitFor([&] { return !player->IsSeekPending() && !player->IsBusy(); }));
    player->Play();
    EXPECT_EQ(player->GetRecordingStatus(), 2);
    EXPECT_DOUBLE_EQ(player->GetRecordingStartPosition(), 1.0);
    EXPECT_EQ(Mix(10, 0.5f), 0); // the callback's side allocates nothing
    player->ToggleRecording(); // never leaves a running take
    EXPECT_EQ(player->GetRecordingStatus(), 2);

    player->StopRecording();
    EXPECT_EQ(recorder.Count("preview bar"), 0); // posted, for the message thread
    EXPECT_EQ(recorder.Starting("recording "),
              (std::vector<std::string> { "recording 1", "recording 2", "recording 0" }));
    ASSERT_TRUE(player->IsLastConversionSucceeded());
    const juce::File take = player->GetRecordedFile();
    // Named after the song, kept beside the user's other recordings, and
    // holding exactly the frames pushed while recording.
    EXPECT_EQ(take.getParentDirectory().getFullPathName(), CTUUtilities::GetMyRecordingsFolderPath(false));
    EXPECT_TRUE(take.getFileName().startsWith("Take Me1 ")) << take.getFileName();
    EXPECT_EQ(take.getFileExtension(), ".wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(take.createInputStream().release(), true));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->lengthInSamples, 10 * kBlock);
        juce::AudioBuffer<float> buffer(2, 1);
        reader->read(&buffer, 0, 1, 0, true, true);
        EXPECT_NEAR(buffer.getSample(0, 0), 0.5f, 1e-4f);
        EXPECT_NEAR(buffer.getSample(1, 0), -0.5f, 1e-4f);
    }
    EXPECT_TRUE(Captures().isEmpty());

    // In "My Recordings", playing in place of the song with the QXR off.
    CTUListData* recordings = library->GetSpecialSourceListByID(CTULibraryManager::kMyRecordingsID, false);
    ASSERT_NE(recordings, nullptr);
    bool listed = false;
    for (int i = 0; i < recordings->GetNumChildren(); ++i)
        if (auto* item = dynamic_cast<CTUSongData*>(recordings->GetChild(i)->GetOriginal(true)))
            listed = listed || item->GetPath() == take.getFullPathName();
    EXPECT_TRUE(listed);
    EXPECT_TRUE(player->IsInPreview());
    EXPECT_TRUE(effects->GetQXRSettings().isBypass());
    ASSERT_TRUE(WaitFor([&] {
        auto* current = player->getSong();
        return current != nullptr && current->GetPath() == take.getFullPathName() && !player->IsBusy();
    }));
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("preview bar") == 1; }));

    player->exitPreview();
    EXPECT_FALSE(player->IsInPreview());
    EXPECT_FALSE(effects->GetQXRSettings().isBypass());
    ASSERT_TRUE(WaitFor([&] { return player->GetSongID() == song->GetID() && !player->IsBusy(); }));
    recorder.Clear();
    player->exitPreview(); // none active: nothing changes
    EXPECT_EQ(recorder.Count("preview"), 0);
    EXPECT_EQ(player->GetSongID(), song->GetID());
}

// On a full disk the capture's writes were refused in silence and the cut
// capture was converted and called the take. The user now hears of it while
// still playing (from the writer thread), and the capture is left for the
// next start to recover instead of being converted on the full disk.
TEST_F(PlayerRecordingTest, AFullDiskDuringATakeIsToldAtOnceAndTheCaptureIsKept)
{
    CTUItemData* song = LibrarySong(5.0);
    ASSERT_NE(song, nullptr);
    Load(song, true);
    player->ToggleRecording();
    ASSERT_EQ(player->GetRecordingStatus(), 2);
    ASSERT_EQ(Captures().size(), 1);
    const auto capture = Captures()[0];
    const std::string told = "not saved " + capture.getFileName().toStdString() + " with a reason";
    {
        const tumbra::test::FileSizeLimit fullDisk(16 * 1024);
        // The writer takes the mix in blocks; the disk refuses it once the
        // stream's buffer goes out.
        for (int i = 0; i < 40 && recorder.Count(told) == 0; ++i)
        {
            Mix(4, 0.25f);
            WaitFor([&] { return recorder.Count(told) == 1; }, 200);
        }
        ASSERT_EQ(recorder.Count(told), 1) << "told while the take still runs";
        player->StopRecording();
    }
    EXPECT_FALSE(player->IsLastConversionSucceeded());
    EXPECT_FALSE(player->IsInPreview());
    EXPECT_TRUE(capture.existsAsFile()) << "kept for the next start";
    EXPECT_EQ(juce::File(CTUUtilities::GetMyRecordingsFolderPath(false)).getNumberOfChildFiles(juce::File::findFiles), 0);
}

// A 600 KB Music folder on another file system once got a cut copy of a
// larger take through the framework's move, which called it a success and
// deleted the take. The take now stays whole where it was, nothing cut is
// left in the Music folder, and the user is told.
TEST_F(PlayerRecordingTest, ATakeThatDoesNotFitIntoMyRecordingsStaysWholeAndTheUserIsTold)
{
    const tumbra::test::ScopedTmpfs music(600 * 1024);
    if (!music.mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const tumbra::test::ScopedEnvironment musicFolder("XDG_MUSIC_DIR", music.folder().getFullPathName().toStdString());
    CTUItemData* song = LibrarySong(10.0);
    ASSERT_NE(song, nullptr);
    Load(song, true);
    player->ToggleRecording();
    ASSERT_EQ(Captures().size(), 1);
    const auto capture = Captures()[0];
    // About 1 MB of capture, in steps the writer keeps up with.
    for (int step = 1; step <= 8; ++step)
    {
        Mix(32, 0.25f);
        ASSERT_TRUE(WaitFor([&] { return capture.getSize() >= step * 32 * kBlock * 4 - 64 * 1024; }));
    }
    player->StopRecording();

    EXPECT_FALSE(player->IsLastConversionSucceeded());
    EXPECT_FALSE(player->IsInPreview());
    const auto takes = Tumbra::PlayerTempFolder().findChildFiles(juce::File::findFiles, false, "*.wav");
    ASSERT_EQ(takes.size(), 1) << "the converted take stays, for the next start to recover";
    EXPECT_EQ(tumbra::test::framesOf(takes[0]), 8 * 32 * kBlock);
    EXPECT_EQ(recorder.Count("not saved " + takes[0].getFileName().toStdString() + " with a reason"), 1);
    EXPECT_TRUE(juce::File(CTUUtilities::GetMyRecordingsFolderPath(false))
                    .findChildFiles(juce::File::findFiles, true)
                    .isEmpty())
        << "no cut copy";
}

TEST_F(PlayerRecordingTest, WhilePlayingATakeStartsAtOnceAndTheNamesStayApart)
{
    effects->EnableQXRBypass(true);
    CTUItemData* song = LibrarySong(5.0);
    song->GetXml()->setAttribute("Name", "AC/DC: Live");
    juce::StringArray names;
    for (int take = 0; take < 2; ++take)
    {
        Load(song, true);
        player->ToggleRecording();
        EXPECT_EQ(player->GetRecordingStatus(), 2);
        Mix(4, 0.25f);
        player->StopRecording();
        ASSERT_TRUE(player->IsInPreview());
        names.add(player->GetRecordedFile().getFileNameWithoutExtension());
        player->exitPreview();
        // The QXR was off before the preview and stays so.
        EXPECT_TRUE(effects->GetQXRSettings().isBypass());
    }
    for (const auto& name : names)
    {
        EXPECT_TRUE(name.startsWith("ACDC Live ")) << name;
        EXPECT_FALSE(name.containsAnyOf("/:")) << name;
    }
    // Within one minute the second take of the song gets its own number.
    if (names[1].startsWith(names[0]))
    {
        EXPECT_EQ(names[1], names[0] + "-1");
    }
}

TEST_F(PlayerRecordingTest, WithoutASongTheTakeIsMyRecordingWithoutTagsAndAnEmptyOneIsDropped)
{
    // Standing by and closed again (the count-in's close): nothing recorded,
    // nothing kept, nothing converted.
    player->StandByRecording(true);
    ASSERT_EQ(player->GetRecordingStatus(), 1);
    EXPECT_EQ(Captures().size(), 1);
    player->StopRecording();
    EXPECT_EQ(player->GetRecordingStatus(), 0);
    EXPECT_TRUE(Captures().isEmpty());
    EXPECT_FALSE(player->IsLastConversionSucceeded());
    EXPECT_FALSE(player->IsInPreview());

    player->StandByRecording(true);
    player->StartRecording();
    Mix(2, 0.5f);
    player->StopRecording();
    ASSERT_TRUE(player->IsLastConversionSucceeded());
    const juce::String name = player->GetRecordedFile().getFileName();
    EXPECT_TRUE(name.startsWith("My Recording ")) << name;
    ASSERT_TRUE(WaitFor([&] { return player->getSong() != nullptr && !player->IsBusy(); }));
    const juce::XmlElement* xml = player->getSong()->GetXml();
    for (const char* tag : { "Artist", "Album", "Genre" })
        EXPECT_FALSE(xml->hasAttribute(tag)) << tag;
    // The preview of a take made without a song leaves none behind.
    player->exitPreview();
    EXPECT_TRUE(player->isSongEmpty(true));
}

TEST_F(PlayerRecordingTest, ARecordersLengthLimitAsksTheShellForItsCommandOnce)
{
    // A recorder of a one-minute limit filled past it, as a capture at its
    // limit is: the command reaches the player's host.
    const juce::File file = folder.child("limit.pcm");
    auto limited = TUCreateAudioRecorder("PCM", file.getFullPathName(), kRate, 2, 1);
    ASSERT_NE(limited, nullptr);
    limited->Start();
    std::vector<float> left(kBlock, 0.1f), right(left);
    const float* planes[2] = { left.data(), right.data() };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (limited->GetFramesAccepted() < 60 * 44100 && std::chrono::steady_clock::now() < end)
        if (limited->Push(planes, kBlock) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("command 200") == 1; }));
    EXPECT_EQ(limited->Push(planes, kBlock), 0);
    limited->Stop();
    EXPECT_EQ(recorder.Count("command 200"), 1);
}

TEST_F(PlayerRecordingTest, AutoChangeIsAssignedByMarkersWithProgramsExceptInTheDemoSong)
{
    EXPECT_FALSE(player->isAutoChangeAssigned()); // no song
    struct Case
    {
        const char* name;
        const char* author;
        bool guitar, qxr, assigned;
    };
    const Case cases[] = {
        { "Take", "", false, false, false },
        { "Take", "", true, false, true },
        { "Take", "", false, true, true },
        { "Tumbra Blues", "Someone", true, false, true },
        { "Tumbra Blues", "Norb", true, true, false },
    };
    for (const auto& c : cases)
    {
        CTUItemData* song = LibrarySong(2.0);
        song->GetXml()->setAttribute("Name", c.name);
        song->GetXml()->setAttribute("Author", c.author);
        Load(song, false);
        if (c.guitar || c.qxr)
        {
            const juce::Uuid guitar = c.guitar ? juce::Uuid() : juce::Uuid::null();
            const juce::Uuid qxr = c.qxr ? juce::Uuid() : juce::Uuid::null();
            player->AddSeqData(1.0, guitar, qxr, 0, 0, false, false);
        }
        EXPECT_EQ(player->isAutoChangeAssigned(), c.assigned) << c.name << " " << c.author << c.guitar << c.qxr;
    }
}
} // namespace
