#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace Tumbra
{
// Song positions as the texts of the player and timeline views, and back;
// date texts for library attributes. Stateless.
class TimeConverter
{
public:
    // The fractional part appended to a time text. Any value above
    // kTUTimeStringThousandths also gives thousandths.
    enum TUTimeStringFormats : int
    {
        kTUTimeStringNoFraction = 0,
        kTUTimeStringTenths = 1,
        kTUTimeStringHundredths = 2,
        kTUTimeStringThousandths = 3
    };

    TimeConverter() = delete;

    // The next whole second when the fraction is 0.5 or more, otherwise the
    // value unchanged (fraction included).
    static double RoundSecondIfNeeded(double seconds);

    // "m:ss" below one hour, "h:mm:ss" from one hour on, plus the fraction.
    // The fraction is rounded on its own and never carries into the seconds.
    // A negative time shows as its magnitude with a leading '-'.
    static juce::String ConvertSecondToTimeString(double seconds, TUTimeStringFormats format);

    // The same with two-digit minutes below one hour ("mm:ss").
    static juce::String ConvertSecondToTimeString2(double seconds, TUTimeStringFormats format);

    // Reads "[[h:]m:]s[.fraction]"; empty or non-numeric fields count 0. A
    // fraction "05" is 0.05. Nothing when the fields sum to no finite time
    // ("1e308:-1e308:0").
    static std::optional<double> ReadTimeString(const juce::String& text);
    // The same, never failing: a text of no finite time counts 0.
    static double ConvertTimeStringToSecond(const juce::String& text);

    // Local date and time as "YYYY/MM/DD hh:mm:ss".
    static juce::String ConvertTimeToDateTimeString(const juce::Time& time);

    // samples / sampleRate; 0 when the rate is 0.
    static double ConvertSamplesToSecond(double samples, double sampleRate);
};
} // namespace Tumbra
