#include "dsp/cabinets/KSFXCabVst.h"

#include "dsp/framework/SimdFir.h"
#include "dsp/framework/SimdIdioms.h"

#include <immintrin.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

using KSFX::Guard;
using KSFX::Lanes::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Word positions inside an eight-word section record.
constexpr int kB0 = 0, kB1 = 1, kB2 = 2, kA1 = 4, kA2 = 5;
constexpr int kNumFilterHist = 28;
// Outputs of the response filter computed ahead of the recursive part.
constexpr int kFirChunk = 256;

float lane0(__m128 v)
{
    return _mm_cvtss_f32(v);
}

__m128 select(__m128 mask, __m128 chosen, __m128 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, chosen), _mm_andnot_ps(mask, otherwise));
}

// Steps by which each band of the cabinet's wavefront follows the one before.
constexpr int kBandLag = 2;

// The lanes whose band has a sample at step j of a chunk of n: band b takes
// sample j - kBandLag * b.
__m128 activeLanes(int j, int n)
{
    const __m128i lane = _mm_setr_epi32(0, kBandLag, 2 * kBandLag, 3 * kBandLag);
    return _mm_castsi128_ps(
        _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(j + 1), lane), _mm_cmpgt_epi32(lane, _mm_set1_epi32(j - n))));
}

// The steps shared by both widths are inlined all the way into the entry of
// their width, so the eight-lane forms run only inside the AVX2 entry; the
// compiler's note that an eight-lane value would pass between functions of
// different targets therefore never applies.
#pragma GCC diagnostic ignored "-Wpsabi"
#define TUMBRA_CAB_INLINE __attribute__((always_inline)) inline
#define TUMBRA_CAB_AVX2 __attribute__((target("avx2"))) static inline

// Limit(Guard(v)) lane by lane, bit for bit, with a shorter path from v to
// the result: a v with the sign bit set is guarded to at most 0 (−0 and a
// negative NaN go to +0 and the NaN under either form), one without to at
// least 0, so each form needs only its own side of the limit. The caller picks
// below where v < 0 or, giving the same bits, where v's sign bit is set.
inline void limitGuardForms(__m128 v, __m128& below, __m128& above)
{
    const __m128 g = _mm_set1_ps(KSFX::kGuard);
    below = _mm_max_ps(_mm_set1_ps(-1.0f), _mm_add_ps(_mm_sub_ps(v, g), g));
    above = _mm_min_ps(_mm_set1_ps(1.0f), _mm_sub_ps(_mm_add_ps(v, g), g));
}

// The cabinet's vector steps at two widths: four lanes with SSE2, eight with
// AVX2 (whose forms may only run where the processor has it). Each lane gets
// the scalar idiom's operations, so each lane's bits are the scalar result's.
struct SLanesSse2
{
    using V = __m128;
    static constexpr int kWidth = 4;
    static V Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V Set(float f) { return _mm_set1_ps(f); }
    static V Add(V a, V b) { return _mm_add_ps(a, b); }
    static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V Limit(V v) { return KSFX::Lanes::Limit(v); }
    static V Guard(V v) { return KSFX::Lanes::Guard(v); }
    // FlushInput lane by lane: a value whose exponent says it cannot survive becomes +0.
    static V Flush(V v)
    {
        const __m128i bits = _mm_and_si128(_mm_castps_si128(v), _mm_set1_epi32(0x70000000));
        return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmplt_epi32(bits, _mm_set1_epi32(0x30000000))), v);
    }
    // Limit(Guard(v)), see limitGuardForms.
    static __m128 LimitGuard(__m128 v)
    {
        __m128 below, above;
        limitGuardForms(v, below, above);
        return select(_mm_cmplt_ps(v, _mm_setzero_ps()), below, above);
    }
    // The high-pass's sum x + a1 · y1 in lane 0.
    static __m128 HighPassSum(const float* x, __m128 a1, __m128 y1) { return _mm_add_ss(_mm_load_ss(x), _mm_mul_ss(a1, y1)); }
    // The bands' inputs: the high-pass's output hp (lane 0) for the first band,
    // the results r of the bands before for the others.
    static __m128 BandInputs(__m128 r, __m128 hp)
    {
        return _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(r), 4)), hp);
    }
};

struct SLanesAvx2
{
#if defined(__clang__)
    // Clang refuses a 256-bit vector passed between an AVX2 function and one
    // built without AVX ("changes the ABI") before it inlines, and the shared
    // steps, templates for both widths, have no target of their own; GCC
    // judges after inlining. So for clang the value travels wrapped: every
    // step is inlined into the AVX2 entry, and no eight-lane value crosses a
    // call at run time.
    struct V
    {
        V() = default;
        __attribute__((target("avx2"))) V(__m256 value) : v(value) {}
        __attribute__((target("avx2"))) operator __m256() const { return v; }
        __m256 v;
    };
#else
    using V = __m256;
#endif
    static constexpr int kWidth = 8;
    TUMBRA_CAB_AVX2 V Load(const float* p) { return _mm256_loadu_ps(p); }
    TUMBRA_CAB_AVX2 void Store(float* p, V v) { _mm256_storeu_ps(p, v); }
    TUMBRA_CAB_AVX2 V Set(float f) { return _mm256_set1_ps(f); }
    TUMBRA_CAB_AVX2 V Add(V a, V b) { return _mm256_add_ps(a, b); }
    TUMBRA_CAB_AVX2 V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
    TUMBRA_CAB_AVX2 V Limit(V v) { return _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(_mm256_set1_ps(-1.0f), v)); }
    // The two forms of Guard picked by v's sign bit: where it differs from
    // v < 0 (−0 and a negative NaN) both forms give the same bits.
    TUMBRA_CAB_AVX2 V Guard(V v)
    {
        const __m256 g = _mm256_set1_ps(KSFX::kGuard);
        return _mm256_blendv_ps(_mm256_sub_ps(_mm256_add_ps(v, g), g), _mm256_add_ps(_mm256_sub_ps(v, g), g), v);
    }
    TUMBRA_CAB_AVX2 V Flush(V v)
    {
        const __m256i bits = _mm256_and_si256(_mm256_castps_si256(v), _mm256_set1_epi32(0x70000000));
        return _mm256_andnot_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x30000000), bits)), v);
    }
    // Limit(Guard(v)), the form picked by v's sign bit.
    TUMBRA_CAB_AVX2 __m128 LimitGuard(__m128 v)
    {
        __m128 below, above;
        limitGuardForms(v, below, above);
        return _mm_blendv_ps(above, below, v);
    }
    // The high-pass's sum in every lane (a1 and y1 hold theirs in every lane),
    // so that its output can enter the bands' inputs in one shuffle.
    TUMBRA_CAB_AVX2 __m128 HighPassSum(const float* x, __m128 a1, __m128 y1)
    {
        return _mm_add_ps(_mm_broadcast_ss(x), _mm_mul_ps(a1, y1));
    }
    TUMBRA_CAB_AVX2 __m128 BandInputs(__m128 r, __m128 hp)
    {
        return _mm_castsi128_ps(_mm_alignr_epi8(_mm_castps_si128(r), _mm_castps_si128(hp), 12));
    }
};

// Samples per group of the chunk's feed: what it computes between two groups
// of steps of the recursions.
constexpr int kFeedGroup = 8;

// The part of the cabinet that holds no recursion, for one chunk: the input
// flush and gain, the response filter, its limit and guard, and the two
// reflections read off the delay line; it gives the recursions' inputs z.
//
// Sample j writes the previous sample's response output at w + j and reads the
// line d1 and d2 words back, so the line's words are one sequence: the words
// before w, then the chunk's. With the line addressed by kDelayLength − 1
// (d ≤ kDelayLength − 1) that sequence is laid out flat, and neighbouring
// samples' reads become neighbouring words. The feed runs in groups of
// kFeedGroup samples, each group's steps the one-sample form's in its lanes,
// so that a chunk's feed can run between the steps of the previous chunk's
// recursions and fill the time they wait for their own results. A group
// scales the next group's inputs and reflects the group before its own, so
// that no load reads what a store of the same group has just written.
struct SFeed
{
    static constexpr std::uint32_t kMask = CKSFXCabVst::kDelayLength - 1;

    // Per block.
    float taps[CKSFXCabVst::kNumFirTaps];
    float inputGain, gain1, gain2;
    std::uint32_t mask, tap1Delay, tap2Delay; // as the block reads them
    std::uint32_t d1, d2;                     // masked, for the flat layout
    bool flat;                                // the line is addressed by kDelayLength − 1
    float* delay;
    std::uint32_t w;
    float firOut;
    // The response filter's inputs, oldest first: the last kNumFirHist of the
    // previous chunk, then the chunk's own.
    float x[CKSFXCabVst::kNumFirHist + kFirChunk];
    // line[back + i] is the word written at w + i: i < 0 from the ring, 0 … n from the chunk.
    float line[CKSFXCabVst::kDelayLength + kFirChunk + 1];
    float fir[kFirChunk]; // the response of the general form

    // The high-pass's feed-forward part, b0 · z[j] + b1 · z[j − 1], and the
    // last z of the chunk before (the high-pass's input history).
    float hpB0, hpB1, lastZ;

    // Per chunk.
    float* in;
    float* z;  // z[−1] is lastZ
    float* hp; // the high-pass's feed-forward part
    int passed; // samples whose feed-forward part is done
    float* chunk;
    int n, scaled, filtered, reflected;

    void Begin(float* chunkIn, int count, float* zOut, float* hpOut)
    {
        in = chunkIn;
        n = count;
        z = zOut;
        hp = hpOut;
        z[-1] = lastZ;
        scaled = filtered = reflected = passed = 0;
        if (!flat || count == 0)
            return;
        const int back = static_cast<int>(d1 > d2 ? d1 : d2);
        chunk = line + back;
        // Locals, so that the word loads do not make the compiler read the members again.
        float* const words = chunk;
        const float* const ring = delay;
        const std::uint32_t at = w;
        for (int i = -back; i < 0; ++i)
            words[i] = LoadWord(ring[(at + static_cast<std::uint32_t>(i)) & kMask]);
        words[0] = firOut;
    }

    template <class L>
    TUMBRA_CAB_INLINE void Scale(int j)
    {
        const typename L::V v = L::Flush(L::Load(in + j));
        L::Store(in + j, v);
        L::Store(x + CKSFXCabVst::kNumFirHist + j, L::Mul(v, L::Set(inputGain)));
    }

    // The response of G · kWidth neighbouring samples from j, then its limit and
    // guard; each output is the word of the next sample. The G sums advance
    // together, so each tap is set once for all of them and their chains overlap.
    template <class L, int G>
    TUMBRA_CAB_INLINE void Filter(int j)
    {
        const float* const xj = x + CKSFXCabVst::kNumFirHist + j;
        typename L::V acc[G];
        for (int g = 0; g < G; ++g)
            acc[g] = L::Mul(L::Set(taps[0]), L::Load(xj + g * L::kWidth));
#pragma GCC unroll 20
        for (int k = 1; k < CKSFXCabVst::kNumFirTaps; ++k)
        {
            const typename L::V tap = L::Set(taps[k]);
            for (int g = 0; g < G; ++g)
                acc[g] = L::Add(acc[g], L::Mul(tap, L::Load(xj + g * L::kWidth - k)));
        }
        for (int g = 0; g < G; ++g)
            L::Store(chunk + 1 + j + g * L::kWidth, L::Guard(L::Limit(acc[g])));
    }

    template <class L>
    TUMBRA_CAB_INLINE void Reflect(int j)
    {
        const typename L::V reflections = L::Add(L::Mul(L::Set(gain1), L::Load(chunk - d1 + j)),
                                                 L::Mul(L::Set(gain2), L::Load(chunk - d2 + j)));
        L::Store(z + j, L::Limit(L::Add(L::Load(chunk + 1 + j), reflections)));
    }

    template <class L>
    TUMBRA_CAB_INLINE void Pass(int j)
    {
        L::Store(hp + j, L::Add(L::Mul(L::Set(hpB0), L::Load(z + j)), L::Mul(L::Set(hpB1), L::Load(z + j - 1))));
    }

    // A group of the feed in kFeedGroup phases, one between each two steps of
    // the recursions, so that no phase holds up their steps for long: the
    // response's sums advance a few taps per phase, in tap order, each lane
    // with its own sum; the first phase also reflects the group before, the
    // last one scales the next group's inputs.
    static constexpr int kTapsPerPhase = (CKSFXCabVst::kNumFirTaps + kFeedGroup - 2) / (kFeedGroup - 1);
    bool grouping; // a group is under way
    alignas(32) float sums[kFeedGroup];

    template <class L, int P>
    TUMBRA_CAB_INLINE void Phase()
    {
        if (P == 0)
        {
            grouping = flat && filtered + kFeedGroup <= n;
            if (!grouping)
                return;
            if (scaled <= filtered)
                for (int h = 0; h < kFeedGroup; h += L::kWidth)
                    Scale<L>(filtered + h);
            if (passed + kFeedGroup <= reflected)
            {
                for (int h = 0; h < kFeedGroup; h += L::kWidth)
                    Pass<L>(passed + h);
                passed += kFeedGroup;
            }
            if (reflected + kFeedGroup <= filtered)
            {
                for (int h = 0; h < kFeedGroup; h += L::kWidth)
                    Reflect<L>(reflected + h);
                reflected += kFeedGroup;
            }
        }
        else if (!grouping)
            return;
        if (P < kFeedGroup - 1)
        {
            // Taps P · kTapsPerPhase … of the group's sums.
            constexpr int kFirst = P * kTapsPerPhase;
            constexpr int kEnd = kFirst + kTapsPerPhase < CKSFXCabVst::kNumFirTaps ? kFirst + kTapsPerPhase
                                                                                  : CKSFXCabVst::kNumFirTaps;
            for (int h = 0; h < kFeedGroup; h += L::kWidth)
            {
                const float* const xj = x + CKSFXCabVst::kNumFirHist + filtered + h;
                typename L::V acc = kFirst == 0 ? L::Mul(L::Set(taps[0]), L::Load(xj)) : L::Load(sums + h);
                for (int k = kFirst == 0 ? 1 : kFirst; k < kEnd; ++k)
                    acc = L::Add(acc, L::Mul(L::Set(taps[k]), L::Load(xj - k)));
                L::Store(sums + h, acc);
            }
            return;
        }
        for (int h = 0; h < kFeedGroup; h += L::kWidth)
            L::Store(chunk + 1 + filtered + h, L::Guard(L::Limit(L::Load(sums + h))));
        filtered += kFeedGroup;
        scaled = filtered;
        if (filtered + kFeedGroup <= n)
        {
            for (int h = 0; h < kFeedGroup; h += L::kWidth)
                Scale<L>(filtered + h);
            scaled = filtered + kFeedGroup;
        }
    }

    // The rest of the chunk, then its words into the line.
    template <class L>
    TUMBRA_CAB_INLINE void Finish()
    {
        if (!flat)
        {
            FinishGeneral();
            return;
        }
        for (; scaled + L::kWidth <= n; scaled += L::kWidth)
            Scale<L>(scaled);
        for (; scaled < n; ++scaled)
            x[CKSFXCabVst::kNumFirHist + scaled] = KSFX::FlushInput(in[scaled]) * inputGain;
        constexpr int kSums = 3;
        for (; filtered + kSums * L::kWidth <= n; filtered += kSums * L::kWidth)
            Filter<L, kSums>(filtered);
        for (; filtered + L::kWidth <= n; filtered += L::kWidth)
            Filter<L, 1>(filtered);
        if (filtered < n)
        {
            KSFX::FirBlock(taps, CKSFXCabVst::kNumFirTaps, x + CKSFXCabVst::kNumFirHist + filtered, fir, n - filtered);
            for (int j = filtered; j < n; ++j)
                chunk[1 + j] = lane0(KSFX::Lanes::Guard(KSFX::Lanes::Limit(_mm_set_ss(fir[j - filtered]))));
        }
        for (; reflected + L::kWidth <= n; reflected += L::kWidth)
            Reflect<L>(reflected);
        for (int j = reflected; j < n; ++j)
            z[j] = lane0(KSFX::Lanes::Limit(_mm_set_ss(chunk[1 + j] + (gain1 * chunk[j - static_cast<int>(d1)]
                                                                      + gain2 * chunk[j - static_cast<int>(d2)]))));
        PassRest<L>();
        firOut = chunk[n];
        // In two runs of neighbouring words, before and after the ring's end.
        const float* const words = chunk;
        float* const ring = delay;
        const int at = static_cast<int>(w & kMask);
        const int count = n;
        const int beforeEnd = count < CKSFXCabVst::kDelayLength - at ? count : CKSFXCabVst::kDelayLength - at;
        for (int i = 0; i < beforeEnd; ++i)
            StoreWord(ring[at + i], words[i]);
        for (int i = beforeEnd; i < count; ++i)
            StoreWord(ring[i - beforeEnd], words[i]);
        w += static_cast<std::uint32_t>(n);
        EndChunk();
    }

    template <class L>
    TUMBRA_CAB_INLINE void PassRest()
    {
        for (; passed + L::kWidth <= n; passed += L::kWidth)
            Pass<L>(passed);
        for (int j = passed; j < n; ++j)
            hp[j] = hpB0 * z[j] + hpB1 * z[j - 1];
        lastZ = z[n - 1];
    }

    // Any other addressing, one sample after another.
    void FinishGeneral()
    {
        for (int j = 0; j < n; ++j)
            x[CKSFXCabVst::kNumFirHist + j] = KSFX::FlushInput(in[j]) * inputGain;
        KSFX::FirBlock(taps, CKSFXCabVst::kNumFirTaps, x + CKSFXCabVst::kNumFirHist, fir, n);
        for (int j = 0; j < n; ++j)
        {
            StoreWord(delay[w & mask], firOut);
            const float t1 = LoadWord(delay[(w - tap1Delay) & mask]);
            const float t2 = LoadWord(delay[(w - tap2Delay) & mask]);
            ++w;
            firOut = lane0(KSFX::Lanes::Guard(KSFX::Lanes::Limit(_mm_set_ss(fir[j]))));
            z[j] = lane0(KSFX::Lanes::Limit(_mm_set_ss(firOut + (gain1 * t1 + gain2 * t2))));
        }
        for (int k = 0; k < n; ++k)
            hp[k] = hpB0 * z[k] + hpB1 * z[k - 1];
        lastZ = z[n - 1];
        EndChunk();
    }

    void EndChunk()
    {
        for (int k = 0; k < CKSFXCabVst::kNumFirHist; ++k)
            x[k] = x[n + k];
    }
};

// Steps j … j + kFeedGroup − 1 of the recursions, each after a phase of the feed's group.
template <class L, class Step, int... P>
TUMBRA_CAB_INLINE void feedSteps(SFeed& feed, Step& step, int j, std::integer_sequence<int, P...>)
{
    ((feed.Phase<L, P>(), step(std::false_type {}, j + P)), ...);
}

// The high-pass and the four bands of a chunk as a wavefront: at step j the
// high-pass takes sample j and band b sample j − 2b, its input being what the
// stage before it gave two steps earlier, so that a band waits only for its
// own last output. Each lane runs its band's own operations, so every state
// and output bit is the one-sample-at-a-time form's. At the chunk's edges the
// lanes without a sample keep their state. The high-pass stays in the first
// lanes of its vectors, so its recursion never leaves the vector registers.
struct SWavefront
{
    __m128 c0, c1, c2, c3, c4; // band b's b0, b1, b2, a1, a2 in lane b
    __m128 h0, h1;             // each band's copy of its input history
    __m128 y1, y2;             // the bands' outputs
    __m128 rLast, rBefore;     // all lanes' results of the last two steps
    __m128 hpA1, hpY1, hpY2;

    // Runs the chunk's n steps; between groups of steps, feed.Phase() (the
    // next chunk's feed) fills the time the recursions wait. The last band's
    // output of sample k goes to reversed[n − 1 − k]: each step stores all its
    // lanes, lane 3 onto that word and the others onto words that later steps
    // overwrite or that lie in the three words before reversed, so a step costs
    // one store and no shuffle, and no step's result waits in a register for
    // its neighbours'.
    template <class L>
    TUMBRA_CAB_INLINE void Run(const float* hpIn, float* reversed, int n, SFeed& feed)
    {
        SWavefront s = *this;
        // The high-pass runs one sample ahead of the bands, so that each
        // band step comes first and its sample's input is at hand.
        const auto highPass = [&](int j) __attribute__((always_inline)) {
            const __m128 hp = L::LimitGuard(L::HighPassSum(hpIn + j, s.hpA1, s.hpY1));
            s.hpY2 = s.hpY1;
            s.hpY1 = hp;
            return hp;
        };
        __m128 ahead = n > 0 ? highPass(0) : _mm_setzero_ps();
        const auto step = [&](auto checked, int j) __attribute__((always_inline)) {
            constexpr bool kChecked = decltype(checked)::value;
            const __m128 hp = ahead;
            const __m128 input = L::BandInputs(s.rBefore, hp);
            const __m128 r = L::LimitGuard(_mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(s.c0, input), _mm_mul_ps(s.c1, s.h0)), _mm_mul_ps(s.c2, s.h1)),
                           _mm_mul_ps(s.c3, s.y1)),
                _mm_mul_ps(s.c4, s.y2)));
            s.rBefore = s.rLast;
            s.rLast = r;
            if (!kChecked)
            {
                s.h1 = s.h0;
                s.h0 = input;
                s.y2 = s.y1;
                s.y1 = r;
            }
            else
            {
                const __m128 active = activeLanes(j, n);
                s.h1 = select(active, s.h0, s.h1);
                s.h0 = select(active, input, s.h0);
                s.y2 = select(active, s.y1, s.y2);
                s.y1 = select(active, r, s.y1);
            }
            if (!kChecked || j >= kBandLag * 3)
                _mm_storeu_ps(reversed + n - 4 - (j - kBandLag * 3), r);
            if (!kChecked || j + 1 < n)
                ahead = highPass(j + 1);
            else
                ahead = _mm_setzero_ps();
        };
        // Every lane has its sample in steps kBandLag · 3 … n − 1, and every
        // step before n − 1 has a next sample for the high-pass.
        int j = 0;
        for (; j < kBandLag * 3; ++j)
            step(std::true_type {}, j);
        for (; j + kFeedGroup < n; j += kFeedGroup)
            feedSteps<L>(feed, step, j, std::make_integer_sequence<int, kFeedGroup> {});
        for (; j < n - 1; ++j)
            step(std::false_type {}, j);
        for (; j < n + kBandLag * 3; ++j)
            step(std::true_type {}, j);
        *this = s;
    }
};

// A block in chunks: chunk c's recursions run while chunk c + 1's feed is
// computed between their steps.
template <class L>
TUMBRA_CAB_INLINE void runChunks(SFeed& feed, SWavefront& wave, float* in, float* out, int frames)
{
    float zs[2][1 + kFirChunk];
    float hps[2][kFirChunk];
    float lastBand[3 + kFirChunk];
    float* const reversed = lastBand + 3;
    int n = frames < kFirChunk ? frames : kFirChunk;
    feed.Begin(in, n, zs[0] + 1, hps[0]);
    feed.Finish<L>();
    for (int start = 0, c = 0; start < frames; start += kFirChunk, c ^= 1)
    {
        const int next = start + kFirChunk;
        const int nextN = frames - next < kFirChunk ? frames - next : kFirChunk;
        feed.Begin(in + next, nextN > 0 ? nextN : 0, zs[c ^ 1] + 1, hps[c ^ 1]);
        wave.Run<L>(hps[c], reversed, n, feed);
        if (nextN > 0)
            feed.Finish<L>();
        int j = 0;
        for (; j + 4 <= n; j += 4)
        {
            const __m128 last = _mm_loadu_ps(reversed + n - 4 - j);
            _mm_storeu_ps(out + start + j, KSFX::Lanes::Limit(_mm_mul_ps(_mm_set1_ps(CKSFXCabVst::kOutputGain),
                                                                         _mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 1, 2, 3)))));
        }
        for (; j < n; ++j)
            out[start + j] = Limit(CKSFXCabVst::kOutputGain * reversed[n - 1 - j]);
        n = nextN;
    }
}

void runChunksSse2(SFeed& feed, SWavefront& wave, float* in, float* out, int frames)
{
    runChunks<SLanesSse2>(feed, wave, in, out, frames);
}

__attribute__((target("avx2"))) void runChunksAvx2(SFeed& feed, SWavefront& wave, float* in, float* out, int frames)
{
    runChunks<SLanesAvx2>(feed, wave, in, out, frames);
}

// A designed section whose words are not all finite (a gain far beyond the
// rows' range overflows the power of ten) is replaced by a pass-through, so no
// NaN can reach the signal.
SEQCoefficients finiteOrIdentity(const SEQCoefficients& c)
{
    if (std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) && std::isfinite(c.a2))
        return c;
    return SEQCoefficients { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
}
} // namespace

CKSFXCabVst::CKSFXCabVst(audioMasterCallback audioMaster, const SCabModel& model)
    : CKSFXTableModule(audioMaster, model.pszName, m_amParamDesc, kNumParams, 0), m_model(model)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    InitializeCabCommonRam();
    LoadModel();
}

CKSFXCabVst::~CKSFXCabVst()
{
    FreeDspRam();
}

void CKSFXCabVst::InitializeCabCommonRam()
{
    // The block starts at the next eight-byte boundary so that its delay-line pointer is aligned.
    auto* bytes = reinterpret_cast<unsigned char*>(m_pDspRam);
    m_pCabRam = reinterpret_cast<SCabRam*>(bytes + kCabRamOffsetBytes);
    m_pfDelayLine = reinterpret_cast<float*>(bytes + kCabRamOffsetBytes + sizeof(SCabRam));
    StoreWord(m_pCabRam->pfDelay, m_pfDelayLine);
    KSFX::ZeroWords(m_pfDelayLine, kDelayLength);
}

void CKSFXCabVst::LoadModel()
{
    setUniqueID(m_model.iUniqueId);
    m_pInitRam = m_model.pInitRam;
    // The image's 32-bit words, then the delay-line pointer of this instance.
    constexpr std::size_t kImageWords = offsetof(SCabRam, pfDelay) / sizeof(std::int32_t);
    KSFX::CopyWords(reinterpret_cast<std::int32_t*>(m_pCabRam), reinterpret_cast<const std::int32_t*>(m_pInitRam),
                    kImageWords);
    StoreWord(m_pCabRam->pfDelay, m_pfDelayLine);
    std::memcpy(m_amParamDesc, m_model.pParamDesc, sizeof m_amParamDesc);
    KSFX::CopyWords(m_afFirTaps, m_model.pfTaps, kNumFirTaps);
    KSFX::ZeroWords(m_afFirHist, kNumFirHist);
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
    {
        const SParamDesc& row = m_amParamDesc[i];
        SetParameter(i, CParameter::Regulate(row.fDefault, row.fMin, row.fMax), 0);
    }
}

void CKSFXCabVst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeCabCommonRam();
    LoadModel();
    SetStateOfInitialize(true);
}

void CKSFXCabVst::ClearDspRam()
{
    SCabRam& ram = *m_pCabRam;
    KSFX::ZeroWords(ram.afFilterHist, kNumFilterHist);
    StoreWord(ram.fHpfIn, 0.0f);
    StoreWord(ram.fFirOut, 0.0f);
    StoreWord(ram.iWritePos, std::int32_t { 0 });
    KSFX::ZeroWords(m_pfDelayLine, kDelayLength);
}

std::atomic<bool> CKSFXCabVst::s_bWideForm { true };

void CKSFXCabVst::AllowWideForm(bool allowed)
{
    s_bWideForm.store(allowed, std::memory_order_relaxed);
}

void CKSFXCabVst::Process(float**, float**, int) {}

void CKSFXCabVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SCabRam& ram = *m_pCabRam;
    SFeed feed;
    feed.mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask));
    feed.tap1Delay = static_cast<std::uint32_t>(LoadWord(ram.iTap1Delay));
    feed.tap2Delay = feed.tap1Delay + static_cast<std::uint32_t>(LoadWord(ram.iTap2Delay));
    feed.gain1 = LoadWord(ram.fTap1Gain);
    feed.gain2 = LoadWord(ram.fTap2Gain);
    feed.inputGain = LoadWord(ram.fInputGain);
    const float hpfB0 = LoadWord(ram.afHpf[kB0]);
    const float hpfB1 = LoadWord(ram.afHpf[kB1]);
    const float hpfA1 = LoadWord(ram.afHpf[kA1]);
    const float* const bandRecords[4] = { ram.afLowEq, ram.afEq1, ram.afEq2, ram.afEq3 };
    float band[4][5];
    for (int b = 0; b < 4; ++b)
    {
        band[b][0] = LoadWord(bandRecords[b][kB0]);
        band[b][1] = LoadWord(bandRecords[b][kB1]);
        band[b][2] = LoadWord(bandRecords[b][kB2]);
        band[b][3] = LoadWord(bandRecords[b][kA1]);
        band[b][4] = LoadWord(bandRecords[b][kA2]);
    }
    for (int k = 0; k < kNumFirTaps; ++k)
        feed.taps[k] = LoadWord(m_afFirTaps[k]);
    for (int k = 0; k < kNumFirHist; ++k)
        feed.x[kNumFirHist - 1 - k] = LoadWord(m_afFirHist[k]);
    feed.flat = feed.mask == kDelayLength - 1;
    feed.d1 = feed.tap1Delay & feed.mask;
    feed.d2 = feed.tap2Delay & feed.mask;
    feed.delay = m_pfDelayLine;
    feed.w = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    feed.firOut = LoadWord(ram.fFirOut);
    // (y1, y2) of the high-pass, the low band and bands 1 to 3.
    float y[5][2];
    for (int s = 0; s < 5; ++s)
    {
        y[s][0] = LoadWord(ram.afFilterHist[2 * s]);
        y[s][1] = LoadWord(ram.afFilterHist[2 * s + 1]);
    }
    // The four bands side by side, band b in lane b: its coefficients, its own
    // copy of its input history (the previous stage's y1, y2) and its outputs.
    const auto lanes = [&](auto word) { return _mm_setr_ps(word(0), word(1), word(2), word(3)); };
    SWavefront wave;
    wave.c0 = lanes([&](int b) { return band[b][0]; });
    wave.c1 = lanes([&](int b) { return band[b][1]; });
    wave.c2 = lanes([&](int b) { return band[b][2]; });
    wave.c3 = lanes([&](int b) { return band[b][3]; });
    wave.c4 = lanes([&](int b) { return band[b][4]; });
    wave.h0 = lanes([&](int b) { return y[b][0]; });
    wave.h1 = lanes([&](int b) { return y[b][1]; });
    wave.y1 = lanes([&](int b) { return y[b + 1][0]; });
    wave.y2 = lanes([&](int b) { return y[b + 1][1]; });
    feed.hpB0 = hpfB0;
    feed.hpB1 = hpfB1;
    wave.hpA1 = _mm_set1_ps(hpfA1);
    wave.hpY1 = _mm_set1_ps(y[0][0]);
    wave.hpY2 = _mm_set1_ps(y[0][1]);
    feed.lastZ = LoadWord(ram.fHpfIn);
    wave.rLast = _mm_setzero_ps();
    wave.rBefore = _mm_setzero_ps();
    if (KSFX::HasAvx2() && s_bWideForm.load(std::memory_order_relaxed))
        runChunksAvx2(feed, wave, inputs[0], outputs[0], frames);
    else
        runChunksSse2(feed, wave, inputs[0], outputs[0], frames);

    y[0][0] = lane0(wave.hpY1);
    y[0][1] = lane0(wave.hpY2);
    // The bands' input histories end as the stages before them: only the
    // outputs are kept.
    alignas(16) float outputs1[4], outputs2[4];
    _mm_store_ps(outputs1, wave.y1);
    _mm_store_ps(outputs2, wave.y2);
    for (int b = 0; b < 4; ++b)
    {
        y[b + 1][0] = outputs1[b];
        y[b + 1][1] = outputs2[b];
    }

    for (int k = 0; k < kNumFirHist; ++k)
        StoreWord(m_afFirHist[k], feed.x[kNumFirHist - 1 - k]);
    for (int s = 0; s < 5; ++s)
    {
        StoreWord(ram.afFilterHist[2 * s], y[s][0]);
        StoreWord(ram.afFilterHist[2 * s + 1], y[s][1]);
    }
    StoreWord(ram.fHpfIn, feed.lastZ);
    StoreWord(ram.fFirOut, feed.firOut);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(feed.w));
}

void CKSFXCabVst::SetParameter(int index, float value01, int time)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = m_amParamDesc[index];
    if (IsFrequencyRow(index))
    {
        m_afValue[index] = static_cast<float>(CParameter::QuantizeToInt(value01, row.iSteps, static_cast<int>(row.fMin)));
    }
    else
    {
        // Gains and Qs are used unclamped; only a value that is no number at all is refused.
        const float value = CParameter::Convert(value01, row.fMin, row.fMax);
        if (!std::isfinite(value))
            return;
        m_afValue[index] = value;
    }
    if (index == kHpf)
        DesignHpf(time);
    else
        DesignBand((index - 1) / 3, time);
}

void CKSFXCabVst::DesignHpf(int time)
{
    SEQCoefficients c;
    CalculateHpfCoeffs(m_afValue[kHpf], &c);
    AddEventFloat(time, &m_pCabRam->afHpf[kB0], c.b0);
    AddEventFloat(time, &m_pCabRam->afHpf[kB1], c.b1);
    AddEventFloat(time, &m_pCabRam->afHpf[kA1], c.a1);
}

void CKSFXCabVst::DesignBand(int band, int time)
{
    float* const records[4] = { m_pCabRam->afLowEq, m_pCabRam->afEq1, m_pCabRam->afEq2, m_pCabRam->afEq3 };
    const int first = kLowEqFc + 3 * band;
    SEQCoefficients designed;
    CalculatePEqCoeffs(m_afValue[first], m_afValue[first + 1], m_afValue[first + 2], &designed);
    const SEQCoefficients c = finiteOrIdentity(designed);
    float* record = records[band];
    AddEventFloat(time, &record[kB0], c.b0);
    AddEventFloat(time, &record[kB1], c.b1);
    AddEventFloat(time, &record[kB2], c.b2);
    AddEventFloat(time, &record[kA1], c.a1);
    AddEventFloat(time, &record[kA2], c.a2);
}

void CKSFXCabVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = m_amParamDesc[index];
    SetParameter(index, CParameter::Regulate(value, row.fMin, row.fMax), 0);
}

float CKSFXCabVst::GetParameter(int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    const SParamDesc& row = m_amParamDesc[index];
    if (IsFrequencyRow(index))
        return CParameter::RegulateFromInt(static_cast<int>(m_afValue[index]), row.iSteps, static_cast<int>(row.fMin));
    return CParameter::Regulate(m_afValue[index], row.fMin, row.fMax);
}

void CKSFXCabVst::GetParameterFromGui(int index, float* out)
{
    if (index < 0 || index >= kNumParams || out == nullptr)
        return;
    const SParamDesc& row = m_amParamDesc[index];
    *out = CParameter::Convert(GetParameter(index), row.fMin, row.fMax);
}

void CKSFXCabVst::GetParameterDescription(int index, int field, void* out)
{
    // Fields 8 to 10 (pedal, switch and tap flags) are not answered: the caller's preset value stays.
    if (field >= 0 && field <= 7)
        CopyParameterDescription(m_amParamDesc, kNumParams, index, field, out);
}

void CKSFXCabVst::GetParameterDisplay(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
        text[0] = 0;
    else if (IsFrequencyRow(index))
        std::snprintf(text, kParamTextCapacity, "%d", static_cast<int>(m_afValue[index]));
    else
        std::snprintf(text, kParamTextCapacity, "%f", static_cast<double>(m_afValue[index]));
}

