#include "engine/TUSongPull.h"

#include "platform/stretch/ElastiqueMCIf.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kLatency = 8192;
constexpr int kRing = 34816;

// Two rings whose frames tell where they came from: frame n of the song is
// +n in the dry ring and -n in the canceled one, written at the same place.
class SongPullTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CElastiqueMCIf::CreateInstance(stretcher, 512, 2, 44100.0f, 0), 0);
        pull = std::make_unique<CTUSongPull>(dry, processed, *stretcher, kLatency, lock);
        transport.playingStatus = 2;
        transport.length = 60.0;
        transport.b = 60.0;
        Fill(kRing);
    }
    void TearDown() override
    {
        pull.reset();
        CElastiqueMCIf::DestroyInstance(stretcher);
    }
    void Fill(int frames)
    {
        std::vector<float> plus(static_cast<size_t>(frames)), minus(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            plus[static_cast<size_t>(i)] = static_cast<float>(written + i + 1);
            minus[static_cast<size_t>(i)] = -static_cast<float>(written + i + 1);
        }
        const float* d[2] = { plus.data(), plus.data() };
        const float* p[2] = { minus.data(), minus.data() };
        dry.Write(d, frames);
        processed.Write(p, frames);
        written += frames;
    }
    // One callback, the thread's stretch just ahead of it (by the
    // callback's frames alone, unless told); the left plane.
    const std::vector<float>& Pull(int frames, bool bypass = true, int lead = 0)
    {
        pull->Render(transport, bypass, lead > 0 ? lead : frames);
        left.assign(static_cast<size_t>(frames), 7.0f);
        right.assign(static_cast<size_t>(frames), 7.0f);
        float* planes[2] = { left.data(), right.data() };
        const CTUPlayerLock::ScopedLock hold(lock);
        woken = pull->Process(transport, bypass, planes, frames);
        return left;
    }

    CGRVRingBuffer<float> dry { 2, kRing };
    CGRVRingBuffer<float> processed { 2, kRing };
    CElastiqueMCIf* stretcher = nullptr;
    CTUPlayerLock lock;
    std::unique_ptr<CTUSongPull> pull;
    TUSongTransport transport;
    int written = 0;
    std::vector<float> left, right;
    bool woken = false;
};

// Stopped or paused, the next play's first frames are stretched ahead and
// nothing more is taken; busy, nothing at all.
TEST_F(SongPullTest, NotPlayingIsSilentAndTakesOnlyTheLeadAhead)
{
    for (const int status : { 0, 3 })
    {
        transport.playingStatus = status;
        for (float sample : Pull(256))
            ASSERT_EQ(sample, 0.0f);
    }
    EXPECT_EQ(processed.GetFill(), kRing - 256);
    EXPECT_EQ(pull->GetStretchedFill(), 256);
    transport.playingStatus = 2;
    transport.busy = true;
    Pull(512);
    EXPECT_EQ(transport.curTime, 0.0);
    EXPECT_EQ(processed.GetFill(), kRing - 256);
    transport.busy = false;
    EXPECT_EQ(Pull(256)[0], 1.0f) << "the song from its first frame";
}

TEST_F(SongPullTest, TimeAdvancesByTheTempoOnlyWhenItIsEnabled)
{
    transport.tempoRatio = 1.5f;
    transport.stretchFactor = 1.0f / 1.5f;
    Pull(1024);
    EXPECT_DOUBLE_EQ(transport.curTime, 1024 / 44100.0);
    EXPECT_EQ(left[0], 1.0f);
    EXPECT_EQ(left[1023], 1024.0f);
    transport.tempoEnabled = true;
    Pull(1024);
    EXPECT_DOUBLE_EQ(transport.curTime, 1024 / 44100.0 + 1.5 * 1024 / 44100.0);
}

// The frames stretched ahead were stretched at the tempo of their time: the
// song position moves by that tempo while they are heard, and by the new one
// after, so a change never shifts the position against the audio.
TEST_F(SongPullTest, TheTimeFollowsTheTempoTheHeardFramesWereStretchedAt)
{
    transport.tempoEnabled = true;
    transport.tempoRatio = 1.5f;
    transport.stretchFactor = 1.0f / 1.5f;
    pull->Render(transport, true, 2048);
    transport.tempoRatio = 1.0f;
    transport.stretchFactor = 1.0f;
    Pull(1024);
    Pull(1024);
    EXPECT_NEAR(transport.curTime, 1.5 * 2048 / 44100.0, 1e-12);
    Pull(1024);
    EXPECT_NEAR(transport.curTime, (1.5 * 2048 + 1024) / 44100.0, 1e-12);
}

// The thread keeps two of the largest recent callbacks ahead, at least the
// lead: after a device's large blocks give way to small ones, a change is
// soon heard as quickly as before.
TEST_F(SongPullTest, TheLeadFollowsTheDeviceBlock)
{
    const auto callback = [&](int frames) {
        pull->Render(transport, true);
        Pull(frames, true, 1); // the automatic lead is stretched already
        const int room = dry.GetFreeSpace();
        Fill(std::min(room, processed.GetFreeSpace()));
    };
    callback(4096);
    pull->Render(transport, true);
    EXPECT_EQ(pull->GetStretchedFill(), 2 * 4096);
    for (int i = 0; i < 200; ++i) // 1.2 s of 256-frame blocks
        callback(256);
    pull->Render(transport, true);
    EXPECT_EQ(pull->GetStretchedFill(), CTUSongPull::kLeadFrames);
}

TEST_F(SongPullTest, ALargePullRunsInPartsAndWakesTheThread)
{
    const auto& out = Pull(10000);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], i + 1.0f) << i;
    EXPECT_TRUE(woken);
    Pull(CTUSongPull::kWakeFrames / 2);
    EXPECT_FALSE(woken);
    Pull(CTUSongPull::kWakeFrames / 2);
    EXPECT_TRUE(woken);
}

TEST_F(SongPullTest, TheEndComesAfterTheCancelerTail)
{
    struct Case
    {
        bool ab;
        double end;
    };
    for (const Case c : { Case { false, 60.0 }, Case { true, 30.0 } })
    {
        SCOPED_TRACE(c.ab);
        transport.abEnabled = c.ab;
        transport.b = 30.0;
        transport.endReached = false;
        const double tailEnd = c.end + kLatency / 44100.0;
        transport.curTime = tailEnd - 300.5 / 44100.0;
        const auto& out = Pull(512);
        // the song is heard up to its tail end, silence after
        EXPECT_NE(out[299], 0.0f);
        EXPECT_EQ(out[300], 0.0f);
        EXPECT_TRUE(transport.endReached);
        EXPECT_NEAR(transport.curTime, tailEnd, 1.0 / 44100);
    }
}

TEST_F(SongPullTest, RepeatWrapsTheABRangeWithoutAGap)
{
    transport.repeatMode = 2;
    transport.abEnabled = true;
    transport.a = 10.0;
    transport.b = 20.0;
    transport.curTime = 20.0 - 100 / 44100.0;
    const auto& out = Pull(256);
    for (float sample : out)
        ASSERT_NE(sample, 0.0f);
    EXPECT_NEAR(transport.curTime, 10.0 + 156 / 44100.0, 1e-9);
    EXPECT_FALSE(transport.endReached);
}

TEST_F(SongPullTest, AShortRingIsSilentAndElevenNearTheEndEndTheSong)
{
    dry.Reset();
    processed.Reset();
    Fill(100);
    Pull(256);
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_EQ(processed.GetFill(), 100) << "nothing consumed";
    EXPECT_EQ(transport.curTime, 0.0);

    // In the last second a short ring counts towards the end.
    transport.curTime = 60.0 + kLatency / 44100.0 - 0.5;
    for (int i = 0; i < 10; ++i)
        Pull(256);
    EXPECT_FALSE(transport.endReached);
    Pull(256);
    EXPECT_TRUE(transport.endReached);

    // With repeat the position moves back one span and a seek is queued.
    transport.repeatMode = 2;
    transport.abEnabled = true;
    transport.a = 10.0;
    transport.b = 20.0;
    transport.curTime = 19.5;
    for (int i = 0; i < 11; ++i)
        Pull(256);
    EXPECT_DOUBLE_EQ(transport.pendingSeek, 9.5);
    EXPECT_DOUBLE_EQ(transport.curTime, 9.5);
}

TEST_F(SongPullTest, ACancelerSwitchLandsOnceTheAudioInFlightIsOut)
{
    // stopped: at once
    transport.playingStatus = 0;
    Pull(256, false);
    EXPECT_FALSE(pull->IsSwitchPending());
    transport.playingStatus = 2;
    EXPECT_LT(Pull(256, false)[0], 0.0f) << "the canceled ring plays with the canceler on";
    Pull(256, false);

    // stopped with audio taken ahead: the thread takes it again from the
    // new ring, where the song stands, and the markers stay
    transport.playingStatus = 3;
    Pull(256, true);
    EXPECT_FALSE(pull->IsSwitchPending());
    EXPECT_EQ(transport.pendingSeek, transport.curTime);
    EXPECT_TRUE(transport.reprime);
    EXPECT_TRUE(woken);
    pull->ResetStretcher();
    transport.pendingSeek = -1.0;
    transport.reprime = false;
    Pull(256, false); // back, with nothing ahead: at once
    EXPECT_LT(transport.pendingSeek, 0.0);
    transport.playingStatus = 2;
    Pull(256, false); // what was taken ahead

    // playing: 8,196 frames after the request (no stretcher backlog at 1, 1)
    int callbacks = 0;
    do
    {
        Pull(256, true);
        ++callbacks;
    } while (pull->IsSwitchPending() && callbacks < 100);
    EXPECT_EQ(callbacks, 33); // 33 × 256 = 8,448 > 8,196
    const int late = 33 * 256 - 8196;
    const auto at = [](int k) { return static_cast<size_t>(k); };
    const float* shares = pull->GetHeardShares(256);
    ASSERT_NE(shares, nullptr);
    EXPECT_LT(left[at(255 - late)], 0.0f) << "the old ring up to the landing";
    EXPECT_EQ(shares[255 - late], 1.0f);
    // From there the rings fade into each other frame by frame, each frame
    // the same song frame n from both (-n canceled, +n dry), and the share
    // heard of the canceled one, which the Lo/Hi boost follows, with them.
    const float n = 1.0f - left[at(255 - late)];
    constexpr float kStep = 1.0f / CTUSongPull::kFadeFrames;
    EXPECT_FLOAT_EQ(shares[256 - late], 1.0f - kStep);
    EXPECT_FLOAT_EQ(left[at(256 - late)], n * (1.0f - 2.0f * shares[256 - late])) << "no frame lost or repeated";
    EXPECT_FLOAT_EQ(shares[255], 1.0f - static_cast<float>(late) * kStep);
    // After the fade the new ring alone.
    for (int k = 0; k < CTUSongPull::kFadeFrames / 256; ++k)
        Pull(256, true);
    EXPECT_EQ(pull->GetHeardShares(256)[255], 0.0f);
    EXPECT_EQ(left[255], n + static_cast<float>(late - 1 + CTUSongPull::kFadeFrames)) << "the dry ring's frame";
}
} // namespace
