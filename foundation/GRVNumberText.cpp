#include "foundation/GRVNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Digits after the point in the written mantissa.
constexpr int kMantissaDigits = 15;
// The largest value whose text of that many digits still names a double:
// above it the rounding goes past the largest double, and the text would
// read back as no value at all.
constexpr double kLargestWritten = 1.797693134862315e308;
} // namespace

juce::String CGRVNumberText::FormatReal(double value)
{
    if (!std::isfinite(value))
        return "0.0";
    value = std::clamp(value, -kLargestWritten, kLargestWritten);

    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                       std::chars_format::scientific, kMantissaDigits);
    const std::string text(buffer, written.ptr);

    // "d.ddddddddddddddde[+-]xx" -> mantissa and exponent.
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));

    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa.back() == '.')
        mantissa.push_back('0');

    if (exponent != 0)
        mantissa += "e" + std::to_string(exponent);
    return juce::String(mantissa);
}

juce::String CGRVNumberText::FormatInteger(int value)
{
    return juce::String(value);
}

juce::String CGRVNumberText::FormatBool(bool value)
{
    return value ? "1" : "0";
}

std::optional<double> CGRVNumberText::ReadReal(const juce::String& text)
{
    const std::string utf8 = text.trimStart().toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();

    // from_chars takes a minus sign but no plus sign.
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-'))
    {
        negative = *first == '-';
        ++first;
    }
    if (first == last || *first == '+' || *first == '-')
        return 0.0;

    double value = 0.0;
    const auto parsed = std::from_chars(first, last, value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range)
    {
        // A magnitude too small for a double is a zero (a negative
        // exponent); one too large has no value.
        const std::string number(first, parsed.ptr);
        const auto e = number.find_first_of("eE");
        if (e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-')
            return 0.0;
        return std::nullopt;
    }
    if (parsed.ec != std::errc())
        return 0.0;
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

namespace
{
// The leading decimal integer, saturated to the type's range.
template <typename Integer>
Integer readSaturated(const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    const bool negative = *p == '-';
    if (negative)
        ++p;

    // Accumulated in the unsigned type, which holds the magnitude of the
    // lowest value and never overflows before the limit is seen.
    using Magnitude = std::make_unsigned_t<Integer>;
    const Magnitude limit = negative ? static_cast<Magnitude>(std::numeric_limits<Integer>::max()) + 1u
                                     : static_cast<Magnitude>(std::numeric_limits<Integer>::max());
    Magnitude magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<Magnitude>(*p - '0');
        magnitude = magnitude > (limit - digit) / 10u ? limit : magnitude * 10u + digit;
    }
    if (!negative)
        return static_cast<Integer>(magnitude);
    return magnitude == limit ? std::numeric_limits<Integer>::min() : -static_cast<Integer>(magnitude);
}
} // namespace

int CGRVNumberText::ReadInteger(const juce::String& text)
{
    return readSaturated<int>(text);
}

juce::int64 CGRVNumberText::ReadLargeInteger(const juce::String& text)
{
    return readSaturated<juce::int64>(text);
}

bool CGRVNumberText::ReadBool(const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
