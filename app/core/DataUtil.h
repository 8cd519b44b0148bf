#pragma once

// Byte-order, time and level helpers for the audio-file code. Stateless.
class CDataUtil
{
public:
    CDataUtil() = delete;

    // The first min(n, 8) bytes as an unsigned value, first byte least
    // (LittleEndian) or most (BigEndian) significant; 0 for n < 1.
    static unsigned long long LittleEndian(const unsigned char* data, int n);
    static unsigned long long BigEndian(const unsigned char* data, int n);

    // Write the low min(n, 8) bytes of value in that order; nothing for n < 1.
    static void LittleEndian(unsigned char* data, unsigned long long value, int n);
    static void BigEndian(unsigned char* data, unsigned long long value, int n);

    // Whole hours, the minutes within the hour and the seconds within the
    // minute (fraction kept); all 0 for a negative time. Null outputs are
    // skipped.
    static void SecondToTime(double seconds, int* hours, int* minutes, float* secondsInMinute);

    // 10^(dB / 20), computed in double precision.
    static float DBToAmplitude(float dB);
};
