/*
 * Checks TimeConverter in both directions, seconds to text and text to seconds, mostly through
 * tables of cases, along with rounding, dates and sample counts. The tables also fix what happens
 * to infinite, NaN, empty and malformed input. One round trip ties the formatter to the parser.
 */
#include <gtest/gtest.h>

#include "app/core/TimeConverter.h"

#include <limits>

using Tumbra::TimeConverter;

namespace
{
struct FormatCase
{
    double seconds;
    int format;
    bool padded; // ConvertSecondToTimeString2
    const char* expected;
};

// Hours appear only when there are any: 125 s is 2:05, 3725.25 s is 1:02:05. Padding widens
// leading minutes to 02:05 but leaves leading hours alone. Fractions round half up within their
// own second, so 5.25 shows .3 and 0.0625 shows .063. The limit on whole seconds is 2500000000000
// hours, or 9e15 s.
const FormatCase kFormatCases[] = {
    { 0.0, 0, false, "0:00" },
    { 59.5, 0, false, "0:59" },
    { 125.0, 0, false, "2:05" },
    { 125.0, 0, true, "02:05" },
    { 3725.25, 0, false, "1:02:05" },
    { 3725.25, 2, true, "1:02:05.25" },
    { 36000.0, 0, true, "10:00:00" },
    { 5.97, 1, false, "0:05.9" },     // the tenth is limited to 9, no carry
    { 5.996, 2, false, "0:05.99" },   // nor do hundredths carry
    { 5.25, 1, false, "0:05.3" },
    { 61.5, 3, false, "1:01.500" },
    { 61.5, 7, false, "1:01.500" },   // any other format gives thousandths
    { 0.0625, 3, true, "00:00.063" },
    { -65.0, 0, false, "-1:05" },
    // Beyond any song: the whole seconds are limited, the fraction is the value's own.
    { 1.0e20, 3, false, "2500000000000:00:00.000" },
    { std::numeric_limits<double>::infinity(), 1, false, "2500000000000:00:00.0" },
    { std::numeric_limits<double>::quiet_NaN(), 2, false, "0:00.00" },
};
} // namespace

TEST(TimeConverter, FormatsSecondsAsTimeText)
{
    for (const auto& c : kFormatCases)
    {
        const auto format = static_cast<TimeConverter::TUTimeStringFormats>(c.format);
        const juce::String text = c.padded ? TimeConverter::ConvertSecondToTimeString2(c.seconds, format)
                                           : TimeConverter::ConvertSecondToTimeString(c.seconds, format);
        EXPECT_EQ(text, c.expected) << c.seconds << " s, format " << c.format << (c.padded ? ", padded" : "");
    }
}

TEST(TimeConverter, RoundsHalfSecondsUpBeforeFormatting)
{
    EXPECT_EQ(TimeConverter::RoundSecondIfNeeded(59.5), 60.0);
    // Formatting alone drops the half second and gives 0:59, as the table above shows; rounding
    // first is what yields 1:00.
    EXPECT_EQ(TimeConverter::ConvertSecondToTimeString(TimeConverter::RoundSecondIfNeeded(59.5),
                                                       TimeConverter::kTUTimeStringNoFraction),
              "1:00");
    EXPECT_EQ(TimeConverter::RoundSecondIfNeeded(2.49), 2.49); // the fraction stays
    EXPECT_EQ(TimeConverter::RoundSecondIfNeeded(3.0), 3.0);
}

TEST(TimeConverter, ParsesTimeTexts)
{
    // Fields weigh 3600, 60 and 1 counted from the right, so 1:02:03.45 is 3600 + 120 + 3.45, and
    // a lone 45 is seconds.
    const struct
    {
        const char* text;
        double seconds;
    } cases[] = {
        { "1:02:03.45", 3723.45 },
        { "2:30", 150.0 },
        { "45", 45.0 },
        { "0:05.5", 5.5 },
        { "0:05.05", 5.05 }, // the fraction's digits count, not its value
        { "1::5", 3605.0 },  // an empty field is 0
        { "", 0.0 },
        { "abc", 0.0 },
        { "1e999:1e400:5", 5.0 }, // fields beyond a double count 0
        { "1e308:-1e308:0", 0.0 }, // a sum of infinities is no time
        { "1e308:0:0", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TimeConverter::ConvertTimeStringToSecond(c.text), c.seconds) << c.text;
    // ReadTimeString gives no value where ConvertTimeStringToSecond gives 0, so a caller can tell
    // a bad text from a real zero. Here each field fits a double, but 1e308 times 3600 does not.
    for (const char* noTime : { "1e308:-1e308:0", "1e308:0:0", "0:-1e308:1e308.5" })
        EXPECT_FALSE(TimeConverter::ReadTimeString(noTime).has_value()) << noTime;
    EXPECT_EQ(TimeConverter::ReadTimeString("2:30"), std::optional<double>(150.0));

    const juce::String shown =
        TimeConverter::ConvertSecondToTimeString2(3725.25, TimeConverter::kTUTimeStringHundredths);
    // A quarter second is exact in hundredths, so nothing is lost on the way: 3600 + 120 + 5.25.
    EXPECT_DOUBLE_EQ(TimeConverter::ConvertTimeStringToSecond(shown), 3725.25);
}

TEST(TimeConverter, FormatsLocalDateAndTime)
{
    // The last argument makes these fields local time, so the expected text holds in any time
    // zone. Month 2 is March, written 03.
    const juce::Time time(2021, 2, 3, 4, 5, 6, 0, true); // months count from 0
    EXPECT_EQ(TimeConverter::ConvertTimeToDateTimeString(time), "2021/03/03 04:05:06");
}

TEST(TimeConverter, ConvertsSamplesToSeconds)
{
    EXPECT_DOUBLE_EQ(TimeConverter::ConvertSamplesToSecond(88200.0, 44100.0), 2.0);
    // A rate of zero gives 0 instead of the infinity that the division would produce.
    EXPECT_EQ(TimeConverter::ConvertSamplesToSecond(88200.0, 0.0), 0.0);
}
