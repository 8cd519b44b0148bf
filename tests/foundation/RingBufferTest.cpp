/*
 * Checks the frame accounting of CGRVRingBuffer on one thread: how many frames Write, Read and
 * Skip report, which frames come out, and what GetFill says afterwards. Source frames hold rising
 * numbers and targets start at 100, so a lost, repeated or untouched frame can be told by its
 * value.
 */
#include "foundation/GRVRingBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace
{
// Two channels: the left carries the values, the right their negatives, so a
// frame that is torn between channels shows.
struct Frames
{
    // Frame i holds first + i on the left and its negative on the right.
    explicit Frames(int count, float first = 0.0f)
        : left(static_cast<std::size_t>(count)), right(static_cast<std::size_t>(count))
    {
        std::iota(left.begin(), left.end(), first);
        for (std::size_t i = 0; i < left.size(); ++i)
            right[i] = -left[i];
    }
    // The pointer array is a temporary, but it lives until the end of the full expression, so
    // in().data() is valid for the call it is passed to.
    std::array<const float*, 2> in() const { return { left.data(), right.data() }; }
    std::array<float*, 2> out() { return { left.data(), right.data() }; }
    std::vector<float> left, right;
};
} // namespace

TEST(RingBuffer, WriteDropsWhatDoesNotFitAndReadTakesTheOldestFrames)
{
    CGRVRingBuffer<float> ring(2, 8);
    Frames source(10);
    // All 8 places are usable, none is kept free: frames 0 to 7 go in and 8 and 9 are dropped.
    // What is already stored is not overwritten.
    EXPECT_EQ(ring.Write(source.in().data(), 10), 8);
    EXPECT_EQ(ring.GetFill(), 8);
    EXPECT_EQ(ring.Write(source.in().data(), 1), 0);

    Frames target(3, 100.0f);
    EXPECT_EQ(ring.Read(target.out().data(), 3), 3);
    EXPECT_EQ(target.left, (std::vector<float> { 0, 1, 2 }));
    // -0.0f compares equal to 0.0f; it is written that way because the right channel is the
    // negated left.
    EXPECT_EQ(target.right, (std::vector<float> { -0.0f, -1, -2 }));
    EXPECT_EQ(ring.GetFill(), 5);
}

TEST(RingBuffer, WrapsAroundOnWriteAndRead)
{
    CGRVRingBuffer<float> ring(2, 8);
    Frames first(6);
    ring.Write(first.in().data(), 6);
    Frames scratch(6);
    ring.Read(scratch.out().data(), 5); // read index now 5, one frame left

    Frames second(6, 10.0f); // written at indexes 6, 7, 0, 1, 2, 3
    EXPECT_EQ(ring.Write(second.in().data(), 6), 6);
    EXPECT_EQ(ring.GetFill(), 7);

    // Seven frames are stored: the 5 left over, then 10 to 15. Position 3 is therefore 12, just
    // past the wrap from index 7 to 0, and its right value must be -12.
    Frames target(8, 100.0f);
    EXPECT_EQ(ring.Read(target.out().data(), 8), 7);
    EXPECT_EQ(std::vector<float>(target.left.begin(), target.left.begin() + 7),
              (std::vector<float> { 5, 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ(target.right[3], -12.0f);
    EXPECT_EQ(target.left[7], 107.0f) << "frames past the fill stay untouched";
}

TEST(RingBuffer, SkipDropsTheOldestFramesAndResetEmpties)
{
    CGRVRingBuffer<float> ring(2, 8);
    Frames source(5);
    ring.Write(source.in().data(), 5);
    EXPECT_EQ(ring.Skip(2), 2);

    Frames target(1, 100.0f);
    ring.Read(target.out().data(), 1);
    EXPECT_EQ(target.left[0], 2.0f);

    // Five frames less two skipped and one read leaves two, so asking for ten drops only those.
    EXPECT_EQ(ring.Skip(10), 2);
    EXPECT_EQ(ring.GetFill(), 0);

    ring.Write(source.in().data(), 3);
    ring.Reset();
    EXPECT_EQ(ring.GetFill(), 0);
    EXPECT_EQ(ring.GetFreeSpace(), 8);
    EXPECT_EQ(ring.Read(target.out().data(), 1), 0);
}

TEST(RingBuffer, NegativeAndZeroCountsMoveNothing)
{
    // Negative counts are treated as zero, and a ring of capacity 0 takes and gives nothing.
    CGRVRingBuffer<float> ring(2, 4);
    Frames source(2);
    EXPECT_EQ(ring.Write(source.in().data(), -3), 0);
    EXPECT_EQ(ring.Read(source.out().data(), -1), 0);
    EXPECT_EQ(ring.Skip(-5), 0);

    CGRVRingBuffer<float> empty(2, 0);
    EXPECT_EQ(empty.Write(source.in().data(), 2), 0);
    EXPECT_EQ(empty.Read(source.out().data(), 2), 0);
}
