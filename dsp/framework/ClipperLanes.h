#pragma once

// The parabolic shaper and the 16-tap decimator that the 4x-oversampled clippers share,
// over a chunk of samples, neighbouring samples in the lanes of a vector. Neither holds a
// recursion (their histories are of their inputs), so each lane does exactly the scalar
// steps, in the scalar order, of one sample. Eight samples go to a vector where the
// processor has AVX2 (chosen once at load, as for the FIR), four otherwise; both give the
// same bits.

namespace KSFX
{
// Slots kept before a chunk's first sample in every phase's array: three samples of
// history (slots 1 to 3) and one spare slot, so the chunk starts on a 16-byte boundary.
constexpr int kClipperHistory = 4;

// The four-phase interpolation, gain and scale for i < n (a multiple of 4):
// scaled[p][i] = Guard(Limit((gain[i]·(taps[p]·u(i) + taps[p + 4]·u(i − 1) + taps[p + 8]·u(i − 2)
// + taps[p + 12]·u(i − 3)))·scale)), added in that order, where u has its three samples of
// history before index 0.
void InterpolateLanes(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int n);

// The same interpolation in double for i < n (a multiple of 4), limited before the gain:
// scaled[p][i] = (float) Guard(Limit(g·Limit(taps[p]·u(i) + taps[p + 4]·u(i − 1) + taps[p + 8]·u(i − 2)
// + taps[p + 12]·u(i − 3)))) with g = scale·gain[i], every step in double.
void InterpolateLanesDouble(const float* taps, const double* u, const float* gain, double scale, float* const scaled[4], int n);

// shaped[i] = Limit(2·s − s·|s|) of s = scaled[i], for i < n (a multiple of 4).
void ShapeLanes(const float* scaled, float* shaped, int n);

// The decimator's sum for i < n (a multiple of 4): y[i] = 0 + taps[0]·s3(i) + taps[1]·s2(i)
// + taps[2]·s1(i) + taps[3]·s0(i) + taps[4]·s3(i − 1) + … + taps[15]·s0(i − 3), added in that
// order, where sp(i) = shaped[p][i] and each shaped[p] has its three samples of history
// before index 0.
void DecimateLanes(const float* taps, float* const shaped[4], float* y, int n);

// The forms behind them, for tests that hold them to the same bits. The AVX2 forms may
// only run where HasAvx2() (SimdFir.h) says so.
void InterpolateLanesSse2(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int n);
void InterpolateLanesAvx2(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int n);
void InterpolateLanesDoubleSse2(const float* taps, const double* u, const float* gain, double scale, float* const scaled[4],
                                int n);
void InterpolateLanesDoubleAvx2(const float* taps, const double* u, const float* gain, double scale, float* const scaled[4],
                                int n);
void ShapeLanesSse2(const float* scaled, float* shaped, int n);
void ShapeLanesAvx2(const float* scaled, float* shaped, int n);
void DecimateLanesSse2(const float* taps, float* const shaped[4], float* y, int n);
void DecimateLanesAvx2(const float* taps, float* const shaped[4], float* y, int n);
} // namespace KSFX
