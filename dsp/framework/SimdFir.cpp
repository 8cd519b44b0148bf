/*
 * Filters a block by giving each vector lane its own output sample rather than its own tap. On x86
 * the eight-lane loop passes its remainder to the four-lane loop, which passes its own to the
 * scalar loop: 15 samples run as 8, 4 and 3. Elsewhere every form is the scalar loop. Callers
 * provide at least one tap and numTaps − 1 readable samples before x, and y must not overlap the
 * inputs, which later outputs read again.
 */
#include "dsp/framework/SimdFir.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TUMBRA_X86 1
#endif

namespace KSFX
{
void FirBlockScalar(const float* taps, int numTaps, const float* x, float* y, int n)
{
    for (int j = 0; j < n; ++j)
    {
        // Starting from the first product instead of 0 keeps a negative zero; the vector forms
        // start alike.
        float acc = taps[0] * x[j];
        for (int k = 1; k < numTaps; ++k)
            acc = acc + taps[k] * x[j - k];
        y[j] = acc;
    }
}

#ifdef TUMBRA_X86
void FirBlockSse2(const float* taps, int numTaps, const float* x, float* y, int n)
{
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        __m128 acc = _mm_mul_ps(_mm_set1_ps(taps[0]), _mm_loadu_ps(x + j));
        for (int k = 1; k < numTaps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(taps[k]), _mm_loadu_ps(x + j - k)));
        _mm_storeu_ps(y + j, acc);
    }
    // The advanced x still has its history behind it: the samples just filtered.
    FirBlockScalar(taps, numTaps, x + j, y + j, n - j);
}

// Multiplies and adds only: the target adds no fused forms (those would change the bits).
__attribute__((target("avx2"))) void FirBlockAvx2(const float* taps, int numTaps, const float* x, float* y, int n)
{
    int j = 0;
    for (; j + 8 <= n; j += 8)
    {
        __m256 acc = _mm256_mul_ps(_mm256_set1_ps(taps[0]), _mm256_loadu_ps(x + j));
        // Lane m holds x[j + m − k]; the address moves by one float per tap, hence the unaligned
        // load.
        for (int k = 1; k < numTaps; ++k)
            acc = _mm256_add_ps(acc, _mm256_mul_ps(_mm256_set1_ps(taps[k]), _mm256_loadu_ps(x + j - k)));
        _mm256_storeu_ps(y + j, acc);
    }
    FirBlockSse2(taps, numTaps, x + j, y + j, n - j);
}

namespace
{
// Read once at load, so that the audio thread never meets a guarded first use.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
} // namespace

bool HasAvx2()
{
    return kHasAvx2;
}

void FirBlock(const float* taps, int numTaps, const float* x, float* y, int n)
{
    if (HasAvx2())
        FirBlockAvx2(taps, numTaps, x, y, n);
    else
        FirBlockSse2(taps, numTaps, x, y, n);
}
#else
void FirBlockSse2(const float* taps, int numTaps, const float* x, float* y, int n)
{
    FirBlockScalar(taps, numTaps, x, y, n);
}

void FirBlockAvx2(const float* taps, int numTaps, const float* x, float* y, int n)
{
    FirBlockScalar(taps, numTaps, x, y, n);
}

bool HasAvx2()
{
    return false;
}

void FirBlock(const float* taps, int numTaps, const float* x, float* y, int n)
{
    FirBlockScalar(taps, numTaps, x, y, n);
}
#endif
} // namespace KSFX
