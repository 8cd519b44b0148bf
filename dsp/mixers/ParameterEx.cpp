/*
 * Converts parameter values between their own range and 0 to 1, and turns gains and pan positions
 * into short display text. The functions are stateless and callable in any order. The text writers
 * do no length check, so the caller's buffer must hold seven bytes, enough for "CENTER".
 */
#include "dsp/mixers/ParameterEx.h"

#include <cmath>
#include <cstring>

float CParameterEx::Regulate(float x, float min, float max)
{
    // Unclamped; min and max must differ.
    return (x - min) / (max - min);
}

float CParameterEx::Convert(float x01, float min, float max)
{
    return x01 * (max - min) + min;
}

bool CParameterEx::SwitchOn(float x)
{
    // The negated test makes NaN count as on.
    return !(x < 0.5f);
}

float CParameterEx::value2dB2value(float g, float ref)
{
    if (g == 0.0f)
        return 0.0f;
    float d = static_cast<float>(std::log10(static_cast<double>(g * ref))) * 20.0f;
    if (!std::isfinite(d))
        return g; // a negative or infinite gain has no dB value to round
    // The cast truncates toward zero, so this offset rounds to the nearest tenth: -6.02 becomes
    // -6.07, then -60, then -6.0.
    d = d > 0.0f ? d + 0.05f : d - 0.05f;
    d = static_cast<float>(static_cast<int>(d * 10.0f)) / 10.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(d / 20.0f)));
}

void CParameterEx::float01toString(float x, char* text)
{
    // NaN also fails this test and prints as "-oo".
    if (!(x > -99.95f))
    {
        std::strcpy(text, "-oo");
        return;
    }
    char sign = ' ';
    if (x < 0.0f)
    {
        sign = '-';
        x = -x;
    }
    // Gains of +100 dB and more do not occur; keep the text five characters wide anyway.
    if (x > 99.94f)
        x = 99.94f;
    int a = static_cast<int>(x);
    const int h = static_cast<int>(x * 100.0f) - 100 * a;
    int tenths;
    // Hundredths from 95 up carry into the integer part: 9.97 gives "10.0".
    if (h >= 95)
    {
        a += 1;
        tenths = 0;
    }
    else
    {
        tenths = (h + 5) / 10;
    }
    if (a == 0 && tenths == 0)
        sign = ' '; // no "-0.0"
    text[0] = sign;
    text[1] = a >= 10 ? static_cast<char>('0' + a / 10) : ' ';
    text[2] = static_cast<char>('0' + a % 10);
    text[3] = '.';
    text[4] = static_cast<char>('0' + tenths);
    text[5] = 0;
}

namespace
{
// A letter and a number 1 to 62 as two digits: "L01".
void TwoDigits(char letter, int value, char* text)
{
    text[0] = letter;
    text[1] = static_cast<char>('0' + value / 10);
    text[2] = static_cast<char>('0' + value % 10);
    text[3] = 0;
}
} // namespace

void CParameterEx::PanValueToString(int q, char* text)
{
    // Clamping keeps the distance from centre within 62, hence two digits: 20 gives "L43".
    q = q < 0 ? 0 : (q > 126 ? 126 : q);
    if (q == 0)
        std::strcpy(text, "LEFT");
    else if (q == 126)
        std::strcpy(text, "RIGHT");
    else if (q == 63)
        std::strcpy(text, "CENTER");
    else if (q < 63)
        TwoDigits('L', 63 - q, text);
    else
        TwoDigits('R', q - 63, text);
}
