/*
 * Checks CDataUtil's byte-order, time and decibel helpers against fixed values. The byte-order
 * functions are tested first as readers on literal bytes, then as writers whose output is fed back
 * through the readers, so a reader fault shows up in both tests. The remaining tests are tables or
 * single calls that share no state, so the order in which they run does not matter.
 */
#include <gtest/gtest.h>

#include "app/core/DataUtil.h"

#include <algorithm>
#include <iterator>

TEST(CDataUtil, ReadsBothByteOrders)
{
    const unsigned char pair[] = { 0x12, 0x34 };
    EXPECT_EQ(CDataUtil::BigEndian(pair, 2), 0x1234u);
    EXPECT_EQ(CDataUtil::LittleEndian(pair, 2), 0x3412u);
    EXPECT_EQ(CDataUtil::BigEndian(pair, 1), 0x12u);
    // Lengths of zero and below both give 0, so a caller cannot tell them from a field that holds
    // zero.
    EXPECT_EQ(CDataUtil::LittleEndian(pair, 0), 0u);
    EXPECT_EQ(CDataUtil::BigEndian(pair, -1), 0u);

    // A length of 9 reads 8 bytes; the top byte may be set.
    const unsigned char nine[] = { 0xF1, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09 };
    EXPECT_EQ(CDataUtil::BigEndian(nine, 9), 0xF102030405060708ull);
    EXPECT_EQ(CDataUtil::LittleEndian(nine, 9), 0x08070605040302F1ull);
}

TEST(CDataUtil, WritesTheLowBytesInBothOrders)
{
    const unsigned long long value = 0x8877665544332211ull;
    // Running n to 9 goes one past the size of the value and exercises the limit of 8 bytes.
    for (int n = 0; n <= 9; ++n)
    {
        unsigned char little[10];
        unsigned char big[10];
        // No byte of the value is 0xAA, so a write past the length cannot pass for untouched
        // filler.
        std::fill(std::begin(little), std::end(little), 0xAA);
        std::fill(std::begin(big), std::end(big), 0xAA);
        CDataUtil::LittleEndian(little, value, n);
        CDataUtil::BigEndian(big, value, n);

        const int written = std::min(n, 8);
        for (int k = 0; k < written; ++k)
        {
            EXPECT_EQ(little[k], static_cast<unsigned char>(value >> (8 * k))) << "n " << n << " byte " << k;
            // The big-endian field ends at its length: for n = 3 it holds 33 22 11, with the
            // lowest byte at index 2.
            EXPECT_EQ(big[written - 1 - k], static_cast<unsigned char>(value >> (8 * k))) << "n " << n;
        }
        for (int k = written; k < 10; ++k)
        {
            EXPECT_EQ(little[k], 0xAA) << "n " << n << " wrote past its length";
            EXPECT_EQ(big[k], 0xAA) << "n " << n << " wrote past its length";
        }

        // Shifting a 64-bit one by 64 is undefined, hence the separate case. For n = 2 the mask is
        // 0xFFFF and both readers must return 0x2211.
        const unsigned long long mask = written == 8 ? ~0ull : (1ull << (8 * written)) - 1;
        EXPECT_EQ(CDataUtil::LittleEndian(little, n), value & mask);
        EXPECT_EQ(CDataUtil::BigEndian(big, n), value & mask);
    }
}

TEST(CDataUtil, SplitsSecondsIntoHoursMinutesSeconds)
{
    const struct
    {
        double input;
        int hours;
        int minutes;
        float seconds;
    } cases[] = {
        { 3725.5, 1, 2, 5.5f },
        { 59.75, 0, 0, 59.75f },
        { 7200.0, 2, 0, 0.0f },
        { -1.0, 0, 0, 0.0f },
        { -3725.5, 0, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        // The starting values of -1 match no expected result, so an output left unwritten fails,
        // also for negative input, which must give zeros.
        int hours = -1;
        int minutes = -1;
        float seconds = -1.0f;
        CDataUtil::SecondToTime(c.input, &hours, &minutes, &seconds);
        EXPECT_EQ(hours, c.hours) << c.input;
        EXPECT_EQ(minutes, c.minutes) << c.input;
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.input;
    }
}

TEST(CDataUtil, ConvertsDecibelsToAmplitude)
{
    EXPECT_EQ(CDataUtil::DBToAmplitude(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(CDataUtil::DBToAmplitude(20.0f), 10.0f);
    EXPECT_FLOAT_EQ(CDataUtil::DBToAmplitude(-60.0f), 0.001f);
    // Half amplitude is about -6.0206 dB, a rounded figure, so this comparison needs a tolerance.
    EXPECT_NEAR(CDataUtil::DBToAmplitude(-6.0206f), 0.5f, 1e-5f);
}
