/*
 * Finds, copies and prints LFO speeds by table index. A tap becomes a scaled interval, then a
 * rate, then the index of the nearest entry not above it. The functions given a table expect
 * kSpeedTableSize entries in ascending order.
 */
#include "dsp/framework/SpeedTable.h"

#include "dsp/framework/KSFXVst.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace KSFX
{
// The scan in SpeedIndexForRate relies on the ascending order, and FormatSpeedIndex on the
// precision changing after entries 9 and 59.
const float kSpeedTable[kSpeedTableSize] = {
    0.1f, 0.105f, 0.11f, 0.115f, 0.12f, 0.125f, 0.13f, 0.135f, 0.14f, 0.145f, //   0 –   9
    0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.2f, 0.21f, 0.22f, 0.23f, 0.24f,      //  10 –  19
    0.25f, 0.26f, 0.27f, 0.28f, 0.29f, 0.3f, 0.32f, 0.34f, 0.36f, 0.38f,      //  20 –  29
    0.4f, 0.42f, 0.44f, 0.46f, 0.48f, 0.5f, 0.52f, 0.54f, 0.56f, 0.58f,       //  30 –  39
    0.6f, 0.64f, 0.68f, 0.72f, 0.76f, 0.8f, 0.84f, 0.88f, 0.92f, 0.96f,       //  40 –  49
    1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f, 1.35f, 1.4f, 1.45f,          //  50 –  59
    1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.2f, 2.3f, 2.4f,               //  60 –  69
    2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3.0f, 3.2f, 3.4f, 3.6f, 3.8f,               //  70 –  79
    4.0f, 4.2f, 4.4f, 4.6f, 4.8f, 5.0f, 5.2f, 5.4f, 5.6f, 5.8f,               //  80 –  89
    6.0f, 6.4f, 6.8f, 7.2f, 7.6f, 8.0f, 8.4f, 8.8f, 9.2f, 9.6f,               //  90 –  99
    10.0f,                                                                    // 100
};

int ClampSpeedIndex(int index)
{
    return index < 0 ? 0 : (index > kMaxSpeedIndex ? kMaxSpeedIndex : index);
}

void CopySpeedRun(float* run, int first, int count)
{
    // Nothing is clamped here: first and first + count must stay within 0 to kSpeedTableSize.
    std::memcpy(run, kSpeedTable + first, static_cast<std::size_t>(count) * sizeof(float));
}

int SpeedIndexForRate(const float* table, float hz)
{
    // The negated test also catches NaN.
    if (!(hz >= table[0]))
        return 0;
    int index = 0;
    // The index test comes first, so the read of index + 1 stays in the table. For 1.07 Hz the
    // scan stops at 51 (1.05), as entry 52 is 1.1.
    while (index < kMaxSpeedIndex && table[index + 1] <= hz)
        ++index;
    return index;
}

int SpeedIndexFromTap(const float* table, int samples, int factorIndex, float sampleRate)
{
    const float interval = CKSFXVst::ApplyTempoFactor(static_cast<float>(samples), factorIndex);
    // An interval of 0 gives an infinite rate, the fastest entry.
    const float hz = interval > 0.0f ? sampleRate / interval : INFINITY;
    // With factor 1, 22050 samples at 44100 Hz give 2 Hz, index 65.
    return SpeedIndexForRate(table, hz);
}

void FormatSpeedRate(float hz, char* text)
{
    const char* format = hz < 0.15f ? "%.3f" : (hz < 1.5f ? "%.2f" : "%.1f");
    std::snprintf(text, 24, format, static_cast<double>(hz));
}

void FormatSpeedIndex(const float* table, int index, char* text)
{
    // The unclamped index picks the same format as the clamped one: −3 prints entry 0 as 0.100,
    // and 120 prints entry 100 as 10.0.
    const char* format = index <= 9 ? "%.3f" : (index <= 59 ? "%.2f" : "%.1f");
    std::snprintf(text, 24, format, static_cast<double>(table[ClampSpeedIndex(index)]));
}
} // namespace KSFX
