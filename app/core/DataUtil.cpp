/*
 * Converts between integers and byte runs in either order, splits a time into clock parts and
 * turns decibels into a linear factor. The four byte-order functions share one length rule: null
 * data counts as zero bytes and a longer run is cut at eight, the width of the value they shift
 * through.
 */
#include "app/core/DataUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
int byteCount(const void* data, int n)
{
    return data == nullptr ? 0 : std::min(n, 8);
}
} // namespace

unsigned long long CDataUtil::LittleEndian(const unsigned char* data, int n)
{
    unsigned long long value = 0;
    // Runs from the last byte down, so that data[0] is shifted in last and ends in the low byte:
    // 34 12 gives 0x1234.
    for (int k = byteCount(data, n) - 1; k >= 0; --k)
        value = (value << 8) | data[k];
    return value;
}

unsigned long long CDataUtil::BigEndian(const unsigned char* data, int n)
{
    unsigned long long value = 0;
    for (int k = 0; k < byteCount(data, n); ++k)
        value = (value << 8) | data[k];
    return value;
}

void CDataUtil::LittleEndian(unsigned char* data, unsigned long long value, int n)
{
    const int count = byteCount(data, n);
    for (int k = 0; k < count; ++k, value >>= 8)
        data[k] = static_cast<unsigned char>(value & 0xFFu);
}

void CDataUtil::BigEndian(unsigned char* data, unsigned long long value, int n)
{
    for (int k = byteCount(data, n) - 1; k >= 0; --k, value >>= 8)
        data[k] = static_cast<unsigned char>(value & 0xFFu);
}

void CDataUtil::SecondToTime(double seconds, int* hours, int* minutes, float* secondsInMinute)
{
    int h = 0;
    int m = 0;
    float s = 0.0f;
    // A negative time gives all zeros either way; testing it first also keeps
    // NaN and huge values away from the integer conversion.
    if (seconds >= 0.0)
    {
        const int t = static_cast<int>(std::fmin(seconds, 2147483647.0));
        h = t / 3600;
        // For 3725.5 seconds t is 3725, so h is 1, m is 62 - 60 = 2 and s is 3725.5 - 3720 = 5.5.
        m = t / 60 - (t / 3600) * 60;
        s = static_cast<float>(seconds - static_cast<double>((t / 60) * 60));
    }
    if (hours != nullptr)
        *hours = h;
    if (minutes != nullptr)
        *minutes = m;
    if (secondsInMinute != nullptr)
        *secondsInMinute = s;
}

float CDataUtil::DBToAmplitude(float dB)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(dB) * 0.05));
}
