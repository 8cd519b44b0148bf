// The streaming file player over a stand-in source whose every sample names
// its frame, driven from the test thread as an owner's thread drives it.
#include "engine/AudioFilePlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LockCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int kRate = 44100;

// Frame i carries (i mod 65,536) / 131,072 on the left and its negation on
// the right: exact in single precision.
float sampleOf(long long frame)
{
    // The divisor is a power of two and the numerator stays below 65,536, so values lie from 0 up
    // to just under 0.5. They repeat: frame 65,636 gives the same 100 / 131,072 as frame 100, so a
    // slip of exactly 65,536 frames would go unseen.
    return static_cast<float>(frame % 65536) / 131072.0f;
}

// The player's reader thread calls this source while the test thread flips its flags, so the flags
// and the position are atomic.
class RampSource : public CAudioPlayerInput
{
public:
    RampSource(unsigned rate, long long frames) : m_rate(rate), m_frames(frames) {}

    unsigned GetSampleRate() override { return m_rate; }
    unsigned short GetBitsPerSample() override { return 16; }
    unsigned short GetNumChannels() override { return 2; }
    long long GetNumSamples() override { return m_frames; }
    long long GetCurSamplePosition() override { return m_position.load(); }
    // Returns the position really taken: anything below 0 becomes 0, and anything past the end
    // becomes m_frames, from where the next read gives nothing.
    long long SetCurSamplePosition(long long position) override
    {
        m_position.store(std::clamp(position, 0LL, m_frames));
        return m_position.load();
    }
    bool AudioDataReadErrorOccured() override { return m_failing.load(); }
    using CAudioPlayerInput::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override
    {
        // The position stays put and no error is raised, so once the gate opens the song goes on
        // at the very frame where it waited.
        if (m_gated.load())
            return 0;
        const long long start = m_position.load();
        // Shrinks the last read: at frame 9,000 of 10,000 a request for 4,096 gives 1,000, and the
        // one after it 0.
        const auto n = static_cast<unsigned>(std::min<long long>(frames, m_frames - start));
        for (unsigned i = 0; i < n; ++i)
        {
            // The offset counts frames already in the planes, so the new ones go behind them.
            planes[0][offset + i] = sampleOf(start + i);
            planes[1][offset + i] = -sampleOf(start + i);
        }
        m_position.store(start + n);
        return n;
    }

    // ReadAudioData does not look at this flag and still delivers frames while it is set; the
    // failure shows through AudioDataReadErrorOccured alone.
    std::atomic<bool> m_failing { false };
    // While set nothing arrives, as from a slow disk.
    std::atomic<bool> m_gated { false };

private:
    unsigned m_rate;
    long long m_frames;
    std::atomic<long long> m_position { 0 };
};

struct StopCounter : CAudioFileTransportListener
{
    void OnAudioFileTransportStopped(CAudioFileTransport*) override { ++stopped; }
    void OnAudioFileTransportReadFailed(CAudioFileTransport*) override { ++failed; }
    std::atomic<int> stopped { 0 };
    std::atomic<int> failed { 0 };
};

// The condition may do work of its own: several tests pull a block in it, so each try moves the
// song on. Returns false on a timeout, and callers that drop the result rely on the checks after
// it to fail.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct FilePlayer : ::testing::Test
{
    // Room for 4,096 frames a channel, the largest block asked for here; a larger one would be
    // written past the end.
    std::vector<float> left = std::vector<float>(4096), right = std::vector<float>(4096);
    float* out[2] = { left.data(), right.data() };
    // The sources outlive the player, whose reader thread reads them until
    // it stops.
    std::vector<std::unique_ptr<RampSource>> sources;
    // Declared after the sources because members are destroyed in reverse order: the player goes
    // first, its sources after it.
    CAudioFilePlayerPcmOutput player { 2 };

    // Each source sits in its own allocation, so the returned reference stays good when a second
    // song makes the vector grow.
    RampSource& makeSong(unsigned rate, long long frames)
    {
        sources.push_back(std::make_unique<RampSource>(rate, frames));
        return *sources.back();
    }

    // Pulls blocks until the player plays again after its prefill.
    unsigned pull(unsigned frames)
    {
        // Holds the size of the last block tried: 0 when the player stopped or the wait ran out,
        // otherwise the first frames heard.
        unsigned got = 0;
        waitFor([&] {
            got = player.Process(nullptr, out, frames);
            return got > 0 || player.GetState() == 0;
        });
        return got;
    }
    // Plays until the time passes t (or the transport stops).
    void playTo(double t)
    {
        waitFor([&] {
            player.Process(nullptr, out, 1024);
            return player.GetCurTimeSecond() >= t || player.GetState() == 0;
        });
    }
    // Continuous mode is set before playback begins, so even a very short song meets its end in
    // the right mode. A second call changes songs.
    void start(RampSource& source, bool continuous = false)
    {
        player.SetContinuousPlayback(continuous);
        player.SetPlayerInput(&source);
        player.Play();
    }
};
} // namespace

TEST_F(FilePlayer, SilentUntilThePrefillOrTheWholeShortFileIsBuffered)
{
    RampSource& song = makeSong(kRate, 10 * kRate);
    // The gate closes before the player starts; otherwise the reader thread could fill the prefill
    // before the first Process call.
    song.m_gated.store(true);
    start(song);
    // A marker value, to show that a held player writes silence and does not just leave the block
    // alone.
    left[0] = 9.0f;
    EXPECT_EQ(player.Process(nullptr, out, 256), 0u);
    EXPECT_EQ(left[0], 0.0f);
    song.m_gated.store(false);
    ASSERT_TRUE(waitFor([&] { return !player.IsHeld(); }));
    // The hold lasts until 65,536 frames, about 1.49 s, are buffered; this song has 441,000, so
    // the whole-file rule cannot end it.
    EXPECT_GE(player.GetBufferedFrames(), 65536u);
    ASSERT_EQ(player.Process(nullptr, out, 256), 256u);
    EXPECT_EQ(left[100], sampleOf(100)); // unconverted: bit for bit
    EXPECT_EQ(right[100], -sampleOf(100));
    EXPECT_FALSE(player.IsConverting());
    EXPECT_EQ(player.GetDynamics().GetFade().GetDelayOffset(), 0u);

    RampSource& shortSong = makeSong(kRate, 10000);
    start(shortSong);
    ASSERT_TRUE(waitFor([&] { return !player.IsHeld(); }));
    // 10,000 frames are below the prefill, so here it is the end of the file that lifts the hold.
    // Nothing has been pulled yet, hence the exact count.
    EXPECT_EQ(player.GetBufferedFrames(), 10000u);
}

TEST_F(FilePlayer, SourceAt48kPlaysThroughTheConverterWithFadesOffsetByItsDelay)
{
    RampSource& song = makeSong(48000, 5 * 48000);
    start(song);
    EXPECT_TRUE(player.IsConverting());
    // Source frames used for each output frame, about 1.088.
    EXPECT_NEAR(player.GetRateRatio(), 48000.0 / 44100.0, 1e-12);
    EXPECT_GT(player.GetDynamics().GetFade().GetDelayOffset(), 0u);
    ASSERT_GT(pull(4096), 0u);
    // One second of source makes one second at the output rate.
    playTo(1.0);
    // playTo ends on the first block that reaches the time, so it can overshoot by 1024 / 44100 =
    // 0.023 s, which the tolerance covers.
    EXPECT_NEAR(player.GetCurTimeSecond(), 1.0, 0.03);
}

TEST_F(FilePlayer, FastForwardStartsFromZeroOrTwoSecondsOnAndCuesHalfASecondPerThreeAndAHalf)
{
    RampSource& song = makeSong(kRate, 60 * kRate);
    start(song);
    // From a stopped player fast-forward begins at zero; from the paused one below it first skips
    // two seconds, 10 to 12.
    player.Stop();
    player.FastForward();
    EXPECT_EQ(player.GetState(), 4);
    EXPECT_EQ(player.GetCurTimeSecond(), 0.0);

    player.Play();
    player.SetCurTimeSecond(10.0);
    player.Pause();
    player.FastForward();
    EXPECT_DOUBLE_EQ(player.GetCurTimeSecond(), 12.0);

    long long heard = 0;
    waitFor([&] {
        heard += player.Process(nullptr, out, 1024);
        return heard >= 2 * kRate;
    });
    // Two seconds heard: the time moved 14 s on, give or take a block.
    EXPECT_NEAR(player.GetCurTimeSecond(), 12.0 + 14.0, 3.1 + 1024.0 / kRate);
    // Two seconds heard are four cues of half a second, set 3.5 s apart. At the end of the fourth
    // the time is 12 + 3 × 3.5 + 0.5 = 23 s, and with the next cue begun it is 26 s, so both sides
    // of that jump must pass.
    EXPECT_GT(player.GetCurTimeSecond(), 12.0 + 11.0);
}

TEST_F(FilePlayer, PreviewsPlayTheirSpanThenStopOrPause)
{
    RampSource& song = makeSong(kRate, 10 * kRate);
    StopCounter listener;
    // The listener is a local and goes before the fixture's player, hence the RemoveListener at
    // the end of the test.
    player.AddListener(&listener);
    start(song);
    player.Pause();
    player.SetCurTimeSecond(8.5);
    player.PlayFrom();
    EXPECT_TRUE(player.IsPlayingFrom());
    long long heard = 0;
    waitFor([&] {
        heard += player.Process(nullptr, out, 1000);
        return player.GetState() == 0;
    });
    // 1.5 s × 44,100 frames, which is also all that is left of the ten seconds after 8.5: 66 full
    // blocks and one of 150. Afterwards the time is back where the preview began.
    EXPECT_EQ(heard, 66150);
    EXPECT_DOUBLE_EQ(player.GetCurTimeSecond(), 8.5);
    EXPECT_EQ(listener.stopped.load(), 1);

    player.SetCurTimeSecond(1.0);
    // This preview leads up to the current time: from 1.0 s it starts at 0, plays 44,100 frames
    // and ends at 1.0 again.
    player.PlayTo();
    EXPECT_EQ(player.GetCurTimeSecond(), 0.0);
    heard = 0;
    waitFor([&] {
        heard += player.Process(nullptr, out, 1000);
        return player.GetState() == 0;
    });
    EXPECT_EQ(heard, kRate);
    EXPECT_NEAR(player.GetCurTimeSecond(), 1.0, 1e-9);
    player.RemoveListener(&listener);
}

TEST_F(FilePlayer, MarkersJumpBackFurtherWhenTheLastOneWasJustHeard)
{
    RampSource& song = makeSong(kRate, 30 * kRate);
    start(song);
    // With no markers set index 0 is refused, while -1 still means the start of the song.
    EXPECT_FALSE(player.JumpToMarker(0));
    player.SetCurTimeSecond(3.0);
    EXPECT_TRUE(player.JumpToMarker(-1));
    EXPECT_EQ(player.GetCurTimeSecond(), 0.0);

    player.GetMarkerPtr()->SetMarkerTimes({ 10.0, 20.0 });
    struct Case
    {
        double at, expected;
    };
    // At 20.5 the marker at 20 is half a second old and is skipped in favour of 10; at 21.5 it is
    // 1.5 s old and is the target.
    for (const Case c : { Case { 20.5, 10.0 }, Case { 21.5, 20.0 } })
    {
        player.SetCurTimeSecond(c.at);
        player.Play();
        EXPECT_TRUE(player.JumpToPreviousMarker());
        EXPECT_DOUBLE_EQ(player.GetCurTimeSecond(), c.expected) << c.at;
    }
    player.Pause();
    EXPECT_EQ(player.GetCurrentMarkerIndex(), 1);
    // The last jump left the player on the marker at 20, index 1 of two, so there is none to go on
    // to.
    EXPECT_FALSE(player.JumpToNextMarker());
}

TEST_F(FilePlayer, EndOfFileStopsAtTheStartOrWaitsForTheNextSong)
{
    RampSource& song = makeSong(kRate, kRate / 2);
    StopCounter listener;
    player.AddListener(&listener);
    start(song);
    // The reader thread tells the listeners once it has stopped and gone back.
    waitFor([&] {
        player.Process(nullptr, out, 1024);
        return listener.stopped.load() >= 1;
    });
    EXPECT_EQ(player.GetState(), 0);
    EXPECT_EQ(player.GetCurTimeSecond(), 0.0);
    EXPECT_EQ(player.GetDynamics().GetPeakLeveldB(0), -200.0f);
    EXPECT_FALSE(player.WantsNextSong());

    RampSource& next = makeSong(kRate, kRate / 2);
    start(next, true);
    EXPECT_TRUE(waitFor([&] {
        player.Process(nullptr, out, 1024);
        return player.WantsNextSong();
    }));
    // In continuous mode the player does not stop at the end: it stays in the playing state and
    // asks for the next song.
    EXPECT_EQ(player.GetState(), 1);
    player.RemoveListener(&listener);
}

TEST_F(FilePlayer, AReadErrorEndsThePlayAfterWhatWasBufferedAndTellsTheListenersOnce)
{
    // A file that goes away mid-song: what was read before is still heard
    // in order, then the player is at its end as after the last frame.
    RampSource& song = makeSong(kRate, 60 * kRate);
    StopCounter listener;
    player.AddListener(&listener);
    start(song);
    ASSERT_GT(pull(512), 0u);
    // Enough is buffered before the failure that the play-out has over 100,000 frames to show.
    ASSERT_TRUE(waitFor([&] { return player.GetBufferedFrames() > 100000; }));
    song.m_failing.store(true);
    ASSERT_TRUE(waitFor([&] { return listener.failed.load() == 1; }));
    // Begins with the 512 frames pull took, so it is both the count heard and the number of the
    // frame expected next in left[0].
    long long heard = 512;
    bool inOrder = true;
    waitFor([&] {
        const unsigned got = player.Process(nullptr, out, 1024);
        for (unsigned k = 0; k < got; ++k)
            inOrder = inOrder && left[k] == sampleOf(heard + k);
        heard += got;
        return listener.stopped.load() >= 1;
    });
    EXPECT_TRUE(inOrder);
    EXPECT_GT(heard, 100000);
    // Fewer than the song's 2,646,000 frames: the play ended at the failure and not at the real
    // end.
    EXPECT_LT(heard, 60 * kRate);
    EXPECT_EQ(player.GetState(), 0);
    EXPECT_EQ(listener.failed.load(), 1);
    EXPECT_TRUE(player.HasReadFailed());
    player.RemoveListener(&listener);
}

TEST_F(FilePlayer, OutputRateChangeStopsAtTheStart)
{
    RampSource& song = makeSong(kRate, 10 * kRate);
    start(song);
    player.SetCurTimeSecond(4.0);
    // Makes sure the player is really running from 4 s before the rate changes under it.
    ASSERT_GT(pull(512), 0u);
    EXPECT_EQ(player.SetOutputSampleRate(48000.0f), 48000.0f);
    EXPECT_EQ(player.GetState(), 0);
    EXPECT_EQ(player.GetCurTimeSecond(), 0.0);
    EXPECT_TRUE(player.IsConverting());
}

// The output side runs on the audio callback: no allocation, and only locks
// that inherit priority.
TEST_F(FilePlayer, ProcessAllocatesNothingAndTakesOnlyPriorityInheritingLocks)
{
    RampSource& song = makeSong(kRate, 10 * kRate);
    start(song);
    // Fade, equaliser and DC cut get settings first, so the counted calls run with them.
    player.GetDynamicControlParamsPtr()->SetFadeParams(1, 1.0f, 2, 1.0f);
    player.GetDynamicControlParamsPtr()->SetPhonoEQType(2);
    player.GetDynamicControlParamsPtr()->SetDcCutMode(1);
    ASSERT_GT(pull(512), 0u);
    // Counting starts after the pull, because waitFor builds a std::function, which may allocate.
    // The 50 blocks take 51,200 frames, less than the prefill.
    const tumbra::test::AllocationCounter allocations;
    const tumbra::test::PlainLockCounter plainLocks;
    for (int i = 0; i < 50; ++i)
        player.Process(nullptr, out, 1024);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(plainLocks.count(), 0);
}
