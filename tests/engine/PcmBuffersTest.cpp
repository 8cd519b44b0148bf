/*
 * Checks the sample buffers at their limits: how many channels and frames they hold, what an
 * overlong write or a short read returns, and what a reset leaves. Most ring tests push numbered
 * frames through, so a lost, repeated or swapped frame shows up as a wrong value. The last one
 * writes and reads from two threads at once.
 */
#include "engine/PcmBuffers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Frames numbered from a start, the right channel negated.
struct Frames
{
    std::vector<float> left, right;
    float* planes[2];

    // The planes point into this object's own vectors, so a resize would leave them stale and a
    // copy's planes would still refer to the original.
    Frames(unsigned count, float first) : left(count), right(count)
    {
        for (unsigned k = 0; k < count; ++k)
        {
            left[k] = first + static_cast<float>(k);
            right[k] = -left[k];
        }
        planes[0] = left.data();
        planes[1] = right.data();
    }
};
} // namespace

TEST(SimpleBuffer, ClampsChannelsAndSilences)
{
    // Neither argument is 8, so the 8 channels must come from the clamp, and index 7 is the last
    // one.
    CSimpleBufferPcm buffer(16, 12);
    EXPECT_EQ(buffer.GetNumChannels(), 8);
    EXPECT_NE(buffer.GetBufferPointer()[7], nullptr);
    buffer.GetBufferPointer()[3][5] = 1.0f;
    buffer.GetBufferPointer()[4][5] = 1.0f;
    buffer.Reset(3);
    buffer.Reset(9); // ignored
    EXPECT_EQ(buffer.GetBufferPointer()[3][5], 0.0f);
    EXPECT_EQ(buffer.GetBufferPointer()[4][5], 1.0f);
}

TEST(PcmRing, HoldsTwoFramesLessThanItsSize)
{
    CRingBufferPcm ring(262144, 2);
    ring.Reset();
    EXPECT_EQ(ring.GetBufferWriteReadySamples(), 262142u);
    EXPECT_EQ(ring.GetBufferFilledSamples(), 0u);
    // The check is strict: with 262142 frames free it refuses 262142 and accepts 262141, although
    // WriteToBuffer below fills all 262142.
    EXPECT_FALSE(ring.BufferWriteReady(262142));
    EXPECT_TRUE(ring.BufferWriteReady(262141));

    std::vector<float> big(300000, 1.0f);
    float* source[2] = { big.data(), big.data() };
    EXPECT_EQ(ring.WriteToBuffer(source, 300000), 262142u) << "what does not fit is dropped";
    EXPECT_EQ(ring.GetBufferWriteReadySamples(), 0u);
    // The percentage is taken of the full size, not of the usable room, so a full ring stays just
    // under 100.
    EXPECT_DOUBLE_EQ(ring.GetBufferFilledPercent(), 262142.0 / 262144.0 * 100.0);
}

TEST(PcmRing, AShortReadReturnsWhatItHoldsAndSilencesTheRest)
{
    CRingBufferPcm ring(1024, 2);
    Frames written(300, 1.0f);
    ASSERT_EQ(ring.WriteToBuffer(written.planes, 300), 300u);

    // Filled with 7 beforehand, so that a zero after frame 300 proves it was written rather than
    // left alone.
    std::vector<float> left(1000, 7.0f), right(1000, 7.0f);
    float* destination[2] = { left.data(), right.data() };
    EXPECT_EQ(ring.ReadFromBuffer(destination, 1000), 300u);
    for (unsigned k = 0; k < 1000; ++k)
    {
        EXPECT_EQ(left[k], k < 300 ? written.left[k] : 0.0f) << k;
        EXPECT_EQ(right[k], k < 300 ? written.right[k] : 0.0f) << k;
    }
    EXPECT_EQ(ring.GetBufferFilledSamples(), 0u);
}

TEST(PcmRing, WrapsInOrderSkipsNullPlanesAndQuickResetKeepsStorage)
{
    CRingBufferPcm ring(6, 2); // rounded up to 8: holds 6
    EXPECT_EQ(ring.GetBufferWriteReadySamples(), 6u);
    std::vector<float> left(4), right(4);
    float* destination[2] = { left.data(), right.data() };
    float next = 0.0f;
    // Twenty frames pass through eight slots, so the ring wraps; next keeps counting, and stale
    // samples of an earlier round would not match.
    for (int round = 0; round < 5; ++round)
    {
        Frames block(4, next);
        ASSERT_EQ(ring.WriteToBuffer(block.planes, 4), 4u);
        ASSERT_EQ(ring.ReadFromBuffer(destination, 4), 4u);
        EXPECT_EQ(left, block.left) << round;
        EXPECT_EQ(right, block.right) << round;
        next += 4.0f;
    }

    Frames block(3, 100.0f);
    ring.WriteToBuffer(block.planes, 3);
    float* leftOnly[2] = { left.data(), nullptr };
    EXPECT_EQ(ring.ReadFromBuffer(leftOnly, 2), 2u);
    EXPECT_EQ(left[0], 100.0f);
    EXPECT_EQ(ring.GetBufferFilledSamples(), 1u) << "a null plane still advances the read side";

    ring.QuickReset();
    EXPECT_EQ(ring.GetBufferFilledSamples(), 0u);
    EXPECT_EQ(ring.GetBufferWriteReadySamples(), 6u);
}

TEST(PcmRing, OneWriterAndOneReaderSeeEveryFrameInOrder)
{
    CRingBufferPcm ring(1024, 2);
    constexpr unsigned kTotal = 200000;
    std::atomic<bool> ordered { true };
    std::thread reader([&] {
        // Reading 97 at a time against writes of 64 keeps the two sides out of step, so reads
        // start at varying places in the ring.
        std::vector<float> left(97), right(97);
        float* destination[2] = { left.data(), right.data() };
        unsigned seen = 0;
        while (seen < kTotal)
        {
            const unsigned n = ring.ReadFromBuffer(destination, 97);
            for (unsigned k = 0; k < n; ++k)
                if (left[k] != static_cast<float>((seen + k) % 65536) || right[k] != -left[k])
                    ordered = false;
            seen += n;
            if (n == 0)
                std::this_thread::yield();
        }
    });
    unsigned sent = 0;
    while (sent < kTotal)
    {
        // A short write is resumed from sent: the block is numbered afresh on each pass, so frames
        // that did not fit are sent again.
        Frames block(64, 0.0f);
        for (unsigned k = 0; k < 64; ++k)
        {
            block.left[k] = static_cast<float>((sent + k) % 65536);
            block.right[k] = -block.left[k];
        }
        const unsigned n = ring.WriteToBuffer(block.planes, std::min(64u, kTotal - sent));
        sent += n;
        if (n == 0)
            std::this_thread::yield();
    }
    reader.join();
    EXPECT_TRUE(ordered.load());
}
