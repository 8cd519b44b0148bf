/*
 * Checks how decoded song frames and their canceled copies fill two rings, using sources and a
 * canceler whose output can be predicted to the sample. A source writes a ramp, so a sample's
 * value tells which song frame it is; the canceler merely delays the ramp. Fill takes frames from
 * the source, runs them through the canceler and feeds the dry and the processed ring, which the
 * tests then drain and compare. Clear comes before the first Fill of a song, as it gives the dry
 * ring its lead.
 */
#include "engine/TUSongFill.h"

#include "platform/vst/AudioEffect.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
constexpr int kLatency = 8192;
constexpr int kRing = 34816;

// A song whose frame n (from 0) is n + 1, on both channels.
class RampSource : public CTUSongSource
{
public:
    explicit RampSource(int frames) : length(frames) {}
    int Decode(float** planes, int frames) override
    {
        // The inner difference is negative when a seek went past the end; the outer max turns that
        // into 0 frames.
        const int count = std::max(0, std::min(frames, length - position));
        for (int i = 0; i < count; ++i)
            planes[0][i] = planes[1][i] = static_cast<float>(position + i + 1);
        position += count;
        return count;
    }
    double GetCurTimeSecond() override { return position / 44100.0; }
    void SetCurTimeSecond(double seconds) override
    {
        // Rounded, not truncated, so that a time made from n / 44100.0 leads back to frame n even
        // when the product falls a hair below it.
        position = static_cast<int>(std::lround(seconds * 44100.0));
        seeks.push_back(seconds);
    }
    int length;
    int position = 0;
    std::vector<double> seeks;
};

// A ramp whose file goes away after readable frames: the frames before
// are decoded, then nothing is, wherever it is sought.
class FailingSource : public RampSource
{
public:
    FailingSource(int frames, int readableFrames) : RampSource(frames), readable(readableFrames) {}
    int Decode(float** planes, int frames) override
    {
        // The failure shows only once a decode is tried at or past readable, and it then sticks:
        // seeking back moves position but does not clear failed.
        if (failed || position >= readable)
        {
            failed = true;
            return 0;
        }
        // Stops short at the last readable frame: at 66,000 of 66,150, a request for 512 gives
        // 150, and the next call fails.
        return RampSource::Decode(planes, std::min(frames, readable - position));
    }
    bool HasEnded() override { return failed; }
    bool HasFailed() override { return failed; }
    int readable;
    bool failed = false;
};

// The canceler's timing without its work: the input, kLatency frames late.
class DelayCanceler : public AudioEffect
{
public:
    DelayCanceler() : AudioEffect(nullptr, 1, 0) { resume(); }
    void resume() override { line.assign(kLatency, 0.0f); }
    void processReplacing(float** in, float** out, VstInt32 frames) override
    {
        for (int i = 0; i < frames; ++i)
        {
            // Pushing before reading the front makes the delay exactly kLatency frames. The input
            // is read before the outputs are written, so both may share a buffer.
            line.push_back(in[0][i]);
            out[0][i] = out[1][i] = line.front();
            line.pop_front();
        }
    }
    std::deque<float> line;
};

class SongFillTest : public testing::Test
{
protected:
    std::vector<float> Drain(CGRVRingBuffer<float>& ring)
    {
        // Both channels are taken out, but only the left is returned, as the ramp is the same on
        // both.
        std::vector<float> left(static_cast<size_t>(ring.GetFill())), right(left.size());
        float* planes[2] = { left.data(), right.data() };
        ring.Read(planes, ring.GetFill());
        return left;
    }

    CGRVRingBuffer<float> dry { 2, kRing };
    CGRVRingBuffer<float> processed { 2, kRing };
    CTUPlayerLock lock;
    // Declared after the rings and the lock, because members are constructed in that order and
    // this one is given them.
    CTUSongFill fill { dry, processed, kLatency, lock };
    DelayCanceler canceler;
    TUSongFillRange range;
};

TEST_F(SongFillTest, TheRingsStaySampleAligned)
{
    RampSource song(44100 * 10);
    range.length = 10.0;
    fill.Clear(&canceler);
    // This lead makes up for the canceler's delay. Without it, dry sample 8192 would be song frame
    // 8192 while the processed one is frame 0.
    EXPECT_EQ(dry.GetFill(), kLatency);
    EXPECT_EQ(processed.GetFill(), 0);
    EXPECT_TRUE(fill.Fill(song, &canceler, range, 3));
    EXPECT_EQ(dry.GetFill(), processed.GetFill() + kLatency);
    EXPECT_GT(dry.GetFill(), CTUSongFill::kHighWater);
    // Filling goes on until the mark is passed, so it may overshoot by up to one block.
    EXPECT_LE(dry.GetFill(), CTUSongFill::kHighWater + CTUSongFill::kBlockFrames);

    const auto d = Drain(dry);
    const auto p = Drain(processed);
    for (size_t i = 0; i < p.size(); ++i)
        ASSERT_EQ(d[i], p[i]) << i;
    EXPECT_EQ(p[kLatency], 1.0f) << "the song starts after the canceler's latency in both";
}

TEST_F(SongFillTest, TheCancelersTailIsPushedOutWithSilence)
{
    RampSource song(22050);
    range.length = 0.5;
    fill.Clear(&canceler);
    std::vector<float> heard;
    bool more = true;
    // The limit of 100 passes turns a filling that never ends into a failed expectation instead of
    // a hang.
    for (int pass = 0; pass < 100 && more; ++pass)
    {
        more = fill.Fill(song, &canceler, range, 1);
        dry.Reset(); // only the canceled ring is listened to here
        for (float sample : Drain(processed))
            heard.push_back(sample);
    }
    EXPECT_FALSE(more);
    // 22,050 + 8,192 = 30,242 samples: the canceler's initial zeros, then the whole song.
    ASSERT_EQ(heard.size(), static_cast<size_t>(22050 + kLatency));
    EXPECT_EQ(heard.back(), 22050.0f) << "the last frame of the song comes out";
    // The silence pushed in counts as decoded time: 0.5 + 0.1858 = 0.6858 s.
    EXPECT_DOUBLE_EQ(fill.GetDecodeTime(song), 0.5 + kLatency / 44100.0);
}

TEST_F(SongFillTest, RepeatJumpsBackAtTheEndAndOneMillisecondCountsAsTheEnd)
{
    struct Case
    {
        int startFrame;
        bool jumps;
    };
    range.repeatMode = 2;
    range.abEnabled = true;
    range.a = 0.25;
    range.b = 1.0;
    range.length = 2.0;
    // B is frame 44,100. With 44 frames left (0.998 ms) the song counts as at B and jumps; with 89
    // (2.02 ms) they are decoded first, and this one call does not jump yet.
    for (const Case c : { Case { 44100 - 44, true }, Case { 44100 - 89, false } })
    {
        RampSource song(88200);
        song.position = c.startFrame; // 1 ms (44.1 frames) and 2 ms before B
        fill.Clear(&canceler);
        fill.Fill(song, &canceler, range, 1);
        // Setting position directly records no seek, so an entry here comes from Fill.
        EXPECT_EQ(!song.seeks.empty(), c.jumps) << c.startFrame;
        if (c.jumps)
            EXPECT_DOUBLE_EQ(song.seeks[0], 0.25);
        else
            EXPECT_EQ(song.position, 44100) << "decoded up to B";
    }
}

TEST_F(SongFillTest, AFileThatGoesAwayEndsWhereItsAudioEndedAlsoWhereItWouldRepeat)
{
    // Ten seconds, of which the first 1.5 can be read; each repeat mode
    // plays out what was read and its canceler's tail, and ends there. Sought
    // back into it afterwards, the song keeps that end and gives nothing.
    for (const int repeat : { 0, 2 })
    {
        SCOPED_TRACE(repeat);
        FailingSource song(441000, 66150);
        // Fill changes length and spent in the range, so each repeat mode needs a fresh one.
        range = {};
        range.length = range.b = 10.0;
        range.repeatMode = repeat;
        fill.Clear(&canceler);
        std::vector<float> heard;
        bool more = true;
        for (int pass = 0; pass < 100 && more; ++pass)
        {
            more = fill.Fill(song, &canceler, range, 1);
            dry.Reset();
            for (float sample : Drain(processed))
                heard.push_back(sample);
        }
        EXPECT_FALSE(more) << "the decoding ends";
        EXPECT_TRUE(song.seeks.empty()) << "no repeat from the start";
        // 66,150 readable frames / 44,100 = 1.5 s, in place of the 10 s promised.
        EXPECT_DOUBLE_EQ(range.length, 1.5);
        EXPECT_TRUE(range.spent);
        ASSERT_EQ(heard.size(), static_cast<size_t>(66150 + kLatency));
        EXPECT_EQ(heard.back(), 66150.0f) << "the last frame read comes out";

        song.SetCurTimeSecond(0.0);
        fill.Clear(&canceler);
        range.shortened = false;
        EXPECT_FALSE(fill.Fill(song, &canceler, range, 1));
        EXPECT_DOUBLE_EQ(range.length, 1.5) << "the end stays where the audio ended";
        // Clear left this ring empty, and Fill adds nothing, not even silence for a tail.
        EXPECT_EQ(processed.GetFill(), 0);
    }
}
} // namespace
