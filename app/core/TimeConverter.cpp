#include "app/core/TimeConverter.h"

#include "foundation/GRVNumberText.h"

#include <cmath>
#include <cstdio>

namespace Tumbra
{
namespace
{
juce::String formatTime(double seconds, TimeConverter::TUTimeStringFormats format, bool padMinutes)
{
    if (std::isnan(seconds))
        seconds = 0.0;
    if (seconds < 0.0)
        return juce::String("-") + formatTime(-seconds, format, padMinutes);

    // Whole seconds beyond what a long holds are no position of any song;
    // limiting them keeps the conversion defined.
    const double whole = std::trunc(std::fmin(seconds, 9.0e15));
    const long wholeSeconds = static_cast<long>(whole);
    const long hours = wholeSeconds / 60 / 60;
    const long minutes = (wholeSeconds / 60) % 60;
    const long secs = wholeSeconds % 60;

    char text[64];
    if (hours >= 1)
        std::snprintf(text, sizeof(text), padMinutes ? "%01ld:%02ld:%02ld" : "%ld:%02ld:%02ld", hours, minutes, secs);
    else
        std::snprintf(text, sizeof(text), padMinutes ? "%02ld:%02ld" : "%ld:%02ld", minutes, secs);

    juce::String result(text);
    if (format == TimeConverter::kTUTimeStringNoFraction)
        return result;

    // Each digit count is rounded and then limited, so 5.996 s in hundredths
    // reads .99 rather than rolling the seconds over.
    // Taken from the value itself, not from the limited whole seconds, so that
    // a huge or infinite time has a fraction in [0, 1) like any other.
    const double fraction = std::isfinite(seconds) ? seconds - std::trunc(seconds) : 0.0;
    char suffix[16];
    if (format == TimeConverter::kTUTimeStringTenths)
        std::snprintf(suffix, sizeof(suffix), ".%d", juce::jlimit(0, 9, static_cast<int>(fraction * 10.0 + 0.5)));
    else if (format == TimeConverter::kTUTimeStringHundredths)
        std::snprintf(suffix, sizeof(suffix), ".%02d", juce::jlimit(0, 99, static_cast<int>(fraction * 100.0 + 0.5)));
    else
        std::snprintf(suffix, sizeof(suffix), ".%03d", juce::jlimit(0, 999, static_cast<int>(fraction * 1000.0 + 0.5)));
    return result + juce::String(suffix);
}
} // namespace

double TimeConverter::RoundSecondIfNeeded(double seconds)
{
    const double whole = std::trunc(seconds);
    if (seconds - whole >= 0.5)
        return whole + 1.0;
    return seconds;
}

juce::String TimeConverter::ConvertSecondToTimeString(double seconds, TUTimeStringFormats format)
{
    return formatTime(seconds, format, false);
}

juce::String TimeConverter::ConvertSecondToTimeString2(double seconds, TUTimeStringFormats format)
{
    return formatTime(seconds, format, true);
}

double TimeConverter::ConvertTimeStringToSecond(const juce::String& text)
{
    return ReadTimeString(text).value_or(0.0);
}

std::optional<double> TimeConverter::ReadTimeString(const juce::String& text)
{
    const int lastStop = text.lastIndexOfChar('.');
    const juce::String fractionText = lastStop >= 0 ? text.substring(lastStop + 1) : juce::String();
    const int firstStop = text.indexOfChar('.');
    const juce::String mainText = firstStop >= 0 ? text.substring(0, firstStop) : text;

    const int secondsColon = mainText.lastIndexOfChar(':');
    const juce::String secondsText = mainText.substring(secondsColon + 1);
    const juce::String restText = secondsColon >= 0 ? mainText.substring(0, secondsColon) : juce::String();
    const int minutesColon = restText.lastIndexOfChar(':');
    const juce::String minutesText = restText.substring(minutesColon + 1);
    const juce::String hoursText = minutesColon >= 0 ? restText.substring(0, minutesColon) : juce::String();

    // Each character of the fraction moves it one decimal place down.
    // Fields that are no number, or no finite one, count 0.
    const auto field = [](const juce::String& fieldText) { return CGRVNumberText::ReadReal(fieldText).value_or(0.0); };
    double fraction = field(fractionText);
    for (int i = 0; i < fractionText.length(); ++i)
        fraction /= 10.0;

    const double seconds = field(hoursText) * 3600.0 + field(minutesText) * 60.0 + field(secondsText) + fraction;
    if (!std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

juce::String TimeConverter::ConvertTimeToDateTimeString(const juce::Time& time)
{
    return time.formatted("%Y/%m/%d %H:%M:%S");
}

double TimeConverter::ConvertSamplesToSecond(double samples, double sampleRate)
{
    if (sampleRate == 0.0)
        return 0.0;
    return samples / sampleRate;
}
} // namespace Tumbra
