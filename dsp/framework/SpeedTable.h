#pragma once

// The speed table of the effect side: the LFO rates every tempo-driven module
// (modulation, the phaser, the modulated echo) chooses its SPEED from, the
// conversion of a tapped interval into a table index, and the texts of a speed.
// Modules that keep their own copy (or a run of it) fill it from here.

namespace KSFX
{
// 101 LFO rates in Hz: 0.1 at index 0 to 10.0 at index 100, in equal steps within
// each stretch (0.005, 0.01, 0.02, 0.04, 0.05, 0.1, 0.2, 0.4 Hz), each entry the
// float nearest to its decimal.
constexpr int kSpeedTableSize = 101;
constexpr int kMaxSpeedIndex = kSpeedTableSize - 1;
extern const float kSpeedTable[kSpeedTableSize];

// Keeps a stored SPEED value inside the table.
int ClampSpeedIndex(int index);

// Copies count entries of the table from entry first into run.
void CopySpeedRun(float* run, int first, int count);

// The greatest index whose rate is not above hz, scanning table upward: 0 below
// the first entry (NaN included), the last index from the last entry up (infinity included).
int SpeedIndexForRate(const float* table, float hz);

// A tapped interval of samples at sampleRate, times the tempo factor of factorIndex,
// as a speed index: rate = sampleRate / (samples × factor). A factor index outside
// 0 to 11 has factor 0, an infinite rate and so the last index.
int SpeedIndexFromTap(const float* table, int samples, int factorIndex, float sampleRate);

// A rate in Hz as the speed controls show it: "%.3f" below 0.15 Hz, "%.2f" below
// 1.5 Hz, else "%.1f". text holds at least 24 characters.
void FormatSpeedRate(float hz, char* text);

// The rate of table index (clamped) by the index: "%.3f" up to 9, "%.2f" up to 59, else "%.1f".
void FormatSpeedIndex(const float* table, int index, char* text);
} // namespace KSFX
