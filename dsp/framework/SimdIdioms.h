#pragma once

// The per-sample idioms of DspIdioms.h on four lanes of an SSE2 vector, for loops
// that run several independent filters or lines side by side. Each lane gets exactly
// the operations of the scalar form, so each lane's bits are the scalar result's; the
// comparisons become masks, so a signal whose sign flips at random (a reverb's tank)
// costs no mispredicted branches.

#include "dsp/framework/DspIdioms.h"

#include <emmintrin.h>

namespace KSFX
{
namespace Lanes
{
// (v − 0.01) + 0.01 where v < 0, else (v + 0.01) − 0.01, lane by lane (NaN takes the second form, as in Guard).
inline __m128 Guard(__m128 v)
{
    const __m128 g = _mm_set1_ps(kGuard);
    const __m128 negative = _mm_cmplt_ps(v, _mm_setzero_ps());
    const __m128 below = _mm_add_ps(_mm_sub_ps(v, g), g);
    const __m128 above = _mm_sub_ps(_mm_add_ps(v, g), g);
    return _mm_or_ps(_mm_and_ps(negative, below), _mm_andnot_ps(negative, above));
}

// v > 1 ? 1 : (v < −1 ? −1 : v), lane by lane: maxps and minps return their second
// operand unless the first wins the comparison, so NaN and −0 pass as in Limit.
inline __m128 Limit(__m128 v)
{
    return _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_set1_ps(-1.0f), v));
}

// Limit(Guard(v)).
inline __m128 SatFlush(__m128 v)
{
    return Limit(Guard(v));
}

// The double-precision forms on two lanes: the guard constant widened to double.
inline __m128d Guard(__m128d v)
{
    const __m128d g = _mm_set1_pd(static_cast<double>(kGuard));
    const __m128d negative = _mm_cmplt_pd(v, _mm_setzero_pd());
    const __m128d below = _mm_add_pd(_mm_sub_pd(v, g), g);
    const __m128d above = _mm_sub_pd(_mm_add_pd(v, g), g);
    return _mm_or_pd(_mm_and_pd(negative, below), _mm_andnot_pd(negative, above));
}

inline __m128d Limit(__m128d v)
{
    return _mm_min_pd(_mm_set1_pd(1.0), _mm_max_pd(_mm_set1_pd(-1.0), v));
}
} // namespace Lanes
} // namespace KSFX
