#include "foundation/GRVNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Digits after the point in the written mantissa.
constexpr int kMantissaDigits = 15;
} // namespace

juce::String CGRVNumberText::FormatReal(double value)
{
    if (!std::isfinite(value))
        return "0.0";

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

int CGRVNumberText::ReadInteger(const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    const bool negative = *p == '-';
    if (negative)
        ++p;

    // Accumulate as a negative number, whose range is the larger one.
    constexpr int kMin = std::numeric_limits<int>::min();
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        magnitude = magnitude * 10 + static_cast<long long>(*p - '0');
        if (magnitude > -static_cast<long long>(kMin))
            magnitude = -static_cast<long long>(kMin);
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(result);
}

bool CGRVNumberText::ReadBool(const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
