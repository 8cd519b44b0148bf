#include "tests/dsp/amps/ReferenceAmp.h"

#include "dsp/framework/ClipperLanes.h"
#include "dsp/framework/ExpLanes.h"
#include "dsp/framework/SimdIdioms.h"
#include "dsp/framework/Sections.h"
#include "dsp/framework/SkewedStages.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>

using KSFX::LoadWord;

namespace
{
inline double guardD(double v)
{
    constexpr double k = static_cast<double>(KSFX::kGuard);
    return v < 0.0 ? (v - k) + k : (v + k) - k;
}

inline double limitD(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

// TONE(v): band-pass, middle and treble high-passes summed; memories serve both positions.
inline double toneStack(SAmpRam& r, double v)
{
    const float vf = static_cast<float>(v);
    const float* bp = r.afToneBass;
    const double t = limitD(guardD(static_cast<double>(bp[0]) * v + static_cast<double>(bp[1] * r.afToneIn[0])
                                   + static_cast<double>(bp[2] * r.afToneIn[1])
                                   + static_cast<double>(bp[4]) * r.adToneBassOut[0]
                                   + static_cast<double>(bp[5]) * r.adToneBassOut[1]));
    r.afToneIn[1] = r.afToneIn[0];
    r.afToneIn[0] = vf;
    r.adToneBassOut[1] = r.adToneBassOut[0];
    r.adToneBassOut[0] = t;

    const float* mh = r.afToneMid;
    double m = limitD(guardD(static_cast<double>(mh[0]) * v + static_cast<double>(mh[1] * r.fToneMidIn)
                             + static_cast<double>(mh[4]) * r.dToneMidOut));
    r.fToneMidIn = vf;
    r.dToneMidOut = m;

    const float* th = r.afToneTreble;
    double u = limitD(guardD(static_cast<double>(th[0]) * v + static_cast<double>(th[1] * r.fToneTrebleIn)
                             + static_cast<double>(th[4]) * r.dToneTrebleOut));
    r.fToneTrebleIn = vf;
    r.dToneTrebleOut = u;

    if (r.iToneGainsInCoeffs == 0)
    {
        m *= static_cast<double>(r.fMiddleGain);
        u *= static_cast<double>(r.fTrebleGain);
    }
    return limitD(u + t + m);
}

// One direct-form-II section of the power equaliser; a1 is the same word as b1.
inline double powerEqSection(const float* c, float* state, double x)
{
    const double w = x - static_cast<double>(c[1] * state[0]) + static_cast<double>(c[3] * state[1]);
    const float wf = static_cast<float>(w);
    const double t = static_cast<double>(c[0] * wf) + static_cast<double>(c[1] * state[0])
                     + static_cast<double>(c[2] * state[1]);
    state[1] = state[0];
    state[0] = wf;
    return t;
}

// The exponential tube curve of class A (0) or AB (1), in two halves around its exp:
// the exponent for an input x, then the curve from x and e^exponent.
inline double tubeExponent(int powerClass, double x)
{
    if (powerClass == 0)
        return x >= 0.0 ? -6.0 * x : 6.0 * x;
    return x >= 0.0 ? -4.5 * (x + x * x) : 5.0 * (x - x * x);
}

inline float tubeFromExp(int powerClass, double x, double e)
{
    if (powerClass == 0)
        return static_cast<float>(x >= 0.0 ? 0.755 * (1.0 - e) : -0.765 * (1.0 - e));
    return static_cast<float>(x >= 0.0 ? 0.8 * (1.0 - e) : -0.8325 * (1.0 - e));
}

inline float tubeCurve(int powerClass, float s)
{
    const double x = static_cast<double>(s);
    return tubeFromExp(powerClass, x, std::exp(tubeExponent(powerClass, x)));
}

// The two halves over n sub-samples, two to a vector. Each lane takes the form its sign
// picks (an ordered >=, so NaN takes the second, as in the branch) with that form's
// operations; the remainder of an odd n runs one by one.
inline __m128d selectPd(__m128d mask, __m128d a, __m128d b)
{
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

inline __m128d twoInputs(const float* s, int i)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i))));
}

template <int PowerClass>
void tubeExponents(const float* s, double* e, int n)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const __m128d x = twoInputs(s, i);
        const __m128d positive = _mm_cmpge_pd(x, _mm_setzero_pd());
        if (PowerClass == 0)
            _mm_storeu_pd(e + i, selectPd(positive, _mm_mul_pd(_mm_set1_pd(-6.0), x), _mm_mul_pd(_mm_set1_pd(6.0), x)));
        else
        {
            const __m128d xx = _mm_mul_pd(x, x);
            _mm_storeu_pd(e + i, selectPd(positive, _mm_mul_pd(_mm_set1_pd(-4.5), _mm_add_pd(x, xx)),
                                          _mm_mul_pd(_mm_set1_pd(5.0), _mm_sub_pd(x, xx))));
        }
    }
    for (; i < n; ++i)
        e[i] = tubeExponent(PowerClass, static_cast<double>(s[i]));
}

template <int PowerClass>
void tubesFromExps(const float* s, const double* e, float* out, int n)
{
    const __m128d above = _mm_set1_pd(PowerClass == 0 ? 0.755 : 0.8);
    const __m128d below = _mm_set1_pd(PowerClass == 0 ? -0.765 : -0.8325);
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const __m128d positive = _mm_cmpge_pd(twoInputs(s, i), _mm_setzero_pd());
        const __m128d rest = _mm_sub_pd(_mm_set1_pd(1.0), _mm_loadu_pd(e + i));
        const __m128 y = _mm_cvtpd_ps(selectPd(positive, _mm_mul_pd(above, rest), _mm_mul_pd(below, rest)));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), y);
    }
    for (; i < n; ++i)
        out[i] = tubeFromExp(PowerClass, static_cast<double>(s[i]), e[i]);
}

template <typename T>
inline void push2(T* history, T value)
{
    history[1] = history[0];
    history[0] = value;
}

// Samples per chunk of the block's passes.
constexpr int kAmpChunk = 64;

// The power stage's 4x interpolation of n samples: sub-sample k of sample j is
// h[k]·x0 + h[4 + k]·x1 + h[8 + k]·x2 + h[12 + k]·x3 (x0 the sample, x1…x3 the
// three before it, in[j + 3 − m] for xm), times the drive and the input drive.
// The four phases are independent, so they run as the four lanes of one vector.
inline void InterpolatePowerStage(const float* h, float drive, float inDrive, const float* in, float* phases, int n)
{
#ifdef __SSE2__
    const __m128 h0 = _mm_loadu_ps(h);
    const __m128 h1 = _mm_loadu_ps(h + 4);
    const __m128 h2 = _mm_loadu_ps(h + 8);
    const __m128 h3 = _mm_loadu_ps(h + 12);
    const __m128 d = _mm_set1_ps(drive);
    const __m128 di = _mm_set1_ps(inDrive);
    for (int j = 0; j < n; ++j)
    {
        __m128 sk = _mm_add_ps(_mm_mul_ps(h0, _mm_set1_ps(in[j + 3])), _mm_mul_ps(h1, _mm_set1_ps(in[j + 2])));
        sk = _mm_add_ps(sk, _mm_mul_ps(h2, _mm_set1_ps(in[j + 1])));
        sk = _mm_add_ps(sk, _mm_mul_ps(h3, _mm_set1_ps(in[j])));
        sk = _mm_mul_ps(_mm_mul_ps(sk, d), di);
        _mm_storeu_ps(phases + 4 * j, sk);
    }
#else
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 4; ++k)
        {
            const float sk = h[k] * in[j + 3] + h[4 + k] * in[j + 2] + h[8 + k] * in[j + 1] + h[12 + k] * in[j];
            phases[4 * j + k] = sk * drive * inDrive;
        }
#endif
}

// What the power stage's recursion reads and keeps, apart from the amplifier
// block, so that the block's other passes keep their states to themselves.
struct SPowerStage
{
    float eq[8];       // afPowerEq
    float eqState[4];  // afPowerEqState
    float out;         // fPowerOut
    float nfbPole;
    float resPole;
    float nfbLp;
    float resIn;
    float resOut;

    void Load(const SAmpRam& r)
    {
        std::memcpy(eq, r.afPowerEq, sizeof eq);
        std::memcpy(eqState, r.afPowerEqState, sizeof eqState);
        out = r.fPowerOut;
        nfbPole = r.fNfbPole;
        resPole = r.fResPole;
        nfbLp = r.fNfbLp;
        resIn = r.fResIn;
        resOut = r.fResOut;
    }
    void Store(SAmpRam& r) const
    {
        std::memcpy(r.afPowerEqState, eqState, sizeof eqState);
        r.fPowerOut = out;
        r.fNfbLp = nfbLp;
        r.fResIn = resIn;
        r.fResOut = resOut;
    }
};

// The power stage over count sub-samples, one form per switch setting so that the
// loop tests none of them. Without feedback the tube curves do not depend on one
// another and run first, apart from the equalisers' recursion.
template <bool Nfb, bool Resonance, int PowerClass>
void runPowerStage(SPowerStage& stage, const float* phases, float* out, int count)
{
    SPowerStage ps = stage;
    // The two equaliser sections after the tube, and the limit.
    const auto eq = [&ps](float tube) {
        const double t1 = powerEqSection(&ps.eq[0], &ps.eqState[0], static_cast<double>(tube));
        const double t2 = powerEqSection(&ps.eq[4], &ps.eqState[2], t1);
        ps.out = KSFX::Limit(static_cast<float>(t2));
        return ps.out;
    };
    if (!Nfb)
    {
        // The sub-samples' exps do not depend on one another: they run as a block.
        double e[4 * kAmpChunk];
        tubeExponents<PowerClass>(phases, e, count);
        KSFX::ExpBlock(e, count);
        tubesFromExps<PowerClass>(phases, e, out, count);
        for (int m = 0; m < count; ++m)
            out[m] = eq(out[m]);
    }
    else
        for (int m = 0; m < count; ++m)
        {
            float f = ps.out * 0.065113f;
            ps.nfbLp = (ps.nfbLp - f) * ps.nfbPole + f;
            f = (ps.nfbLp - f) * 0.82664f + f;
            if (Resonance)
            {
                const float res = ps.resPole * ps.resOut + (ps.resPole + 1.0f) * 0.5f * (f - ps.resIn);
                ps.resIn = f;
                ps.resOut = res;
                f = (res - f) * 0.85f + f;
            }
            out[m] = eq(tubeCurve(PowerClass, phases[m] - f));
        }
    stage = ps;
}

// What the stages after the power stage read and keep (the names of the amplifier
// block), held apart so that their recursions stay in registers.
struct SPostStage
{
    float afPowerDownHist[12];
    float afZrShelf[5];
    float afZrShelfHist[2];
    float fOutputGain;
    float fTrimGain;
    float afPstLowEq[8];
    float afPstLowEqIn[2];
    double adPstLowEqOut[2];
    float afPstEq1[8];
    float afPstEq1Out[2];
    float afPstEq2[8];
    float afPstEq2Out[2];
    float afPstEq3[8];
    float afPstEq3Out[2];
    float afPresence[8];
    float afPresenceHist[2];
    float fPresenceMix;

    void Load(const SAmpRam& r)
    {
        std::memcpy(afPowerDownHist, r.afPowerDownHist, sizeof afPowerDownHist);
        std::memcpy(afZrShelf, r.afZrShelf, sizeof afZrShelf);
        std::memcpy(afZrShelfHist, r.afZrShelfHist, sizeof afZrShelfHist);
        fOutputGain = r.fOutputGain;
        fTrimGain = r.fTrimGain;
        std::memcpy(afPstLowEq, r.afPstLowEq, sizeof afPstLowEq);
        std::memcpy(afPstLowEqIn, r.afPstLowEqIn, sizeof afPstLowEqIn);
        std::memcpy(adPstLowEqOut, r.adPstLowEqOut, sizeof adPstLowEqOut);
        std::memcpy(afPstEq1, r.afPstEq1, sizeof afPstEq1);
        std::memcpy(afPstEq1Out, r.afPstEq1Out, sizeof afPstEq1Out);
        std::memcpy(afPstEq2, r.afPstEq2, sizeof afPstEq2);
        std::memcpy(afPstEq2Out, r.afPstEq2Out, sizeof afPstEq2Out);
        std::memcpy(afPstEq3, r.afPstEq3, sizeof afPstEq3);
        std::memcpy(afPstEq3Out, r.afPstEq3Out, sizeof afPstEq3Out);
        std::memcpy(afPresence, r.afPresence, sizeof afPresence);
        std::memcpy(afPresenceHist, r.afPresenceHist, sizeof afPresenceHist);
        fPresenceMix = r.fPresenceMix;
    }
    void Store(SAmpRam& r) const
    {
        std::memcpy(r.afPowerDownHist, afPowerDownHist, sizeof r.afPowerDownHist);
        std::memcpy(r.afZrShelfHist, afZrShelfHist, sizeof r.afZrShelfHist);
        std::memcpy(r.afPstLowEqIn, afPstLowEqIn, sizeof r.afPstLowEqIn);
        std::memcpy(r.adPstLowEqOut, adPstLowEqOut, sizeof r.adPstLowEqOut);
        std::memcpy(r.afPstEq1Out, afPstEq1Out, sizeof r.afPstEq1Out);
        std::memcpy(r.afPstEq2Out, afPstEq2Out, sizeof r.afPstEq2Out);
        std::memcpy(r.afPstEq3Out, afPstEq3Out, sizeof r.afPstEq3Out);
        std::memcpy(r.afPresenceHist, afPresenceHist, sizeof r.afPresenceHist);
    }
};

// The four post equalisers (the low one, then 1 to 3) in cascade over n samples, as the
// four lanes of two vectors: step t runs equaliser k on sample t − k, so no lane waits for
// another within a step, and each lane does its equaliser's steps in double as the scalar
// form does. What the scalar form keeps in single precision is rounded to it in its lane:
// the low equaliser's input history and the outputs of equalisers 1 to 3 (which are also
// the next one's inputs). Each lane keeps its own copy of the history it shares with the
// lane before it; the copies agree with the shared words at the chunk's end.
struct SEqLanes
{
    __m128d c0, c1, c2, c4, c5; // the coefficients, in double
    __m128d x1, x2;             // input history
    __m128d y1, y2;             // output history
    __m128d out;                // the lanes' outputs of the last step
};

inline __m128d coefficientPair(const float* a, const float* b, int k)
{
    return _mm_set_pd(static_cast<double>(b[k]), static_cast<double>(a[k]));
}

inline SEqLanes eqLanes(const float* a, const float* b, __m128d x1, __m128d x2, __m128d y1, __m128d y2)
{
    return { coefficientPair(a, b, 0), coefficientPair(a, b, 1), coefficientPair(a, b, 2), coefficientPair(a, b, 4),
             coefficientPair(a, b, 5), x1, x2, y1, y2, _mm_setzero_pd() };
}

inline __m128d toFloatAndBack(__m128d v)
{
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// One step of a pair of lanes on inputs x: the output rounded where round says, and
// the input history rounded where roundInput says. Lanes off in active keep their state.
template <bool Checked>
inline void eqLanesStep(SEqLanes& e, __m128d x, __m128d round, __m128d roundInput, __m128d active)
{
    __m128d sum = _mm_add_pd(_mm_mul_pd(e.c0, x), _mm_mul_pd(e.c1, e.x1));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c2, e.x2));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c4, e.y1));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c5, e.y2));
    const __m128d y = KSFX::Lanes::Limit(KSFX::Lanes::Guard(sum));
    const __m128d yKept = selectPd(round, toFloatAndBack(y), y);
    const __m128d xKept = selectPd(roundInput, toFloatAndBack(x), x);
    if (Checked)
    {
        e.x2 = selectPd(active, e.x1, e.x2);
        e.x1 = selectPd(active, xKept, e.x1);
        e.y2 = selectPd(active, e.y1, e.y2);
        e.y1 = selectPd(active, yKept, e.y1);
    }
    else
    {
        e.x2 = e.x1;
        e.x1 = xKept;
        e.y2 = e.y1;
        e.y1 = yKept;
    }
    e.out = yKept;
}

// The four equalisers' lanes over a chunk of n samples: Step(t) runs equaliser k on
// sample t − k, taking the low equaliser's input from level[t] and giving equaliser 3's
// output for sample t − 3, for t = 0 … n + 2.
class CPostEqLanes
{
public:
    CPostEqLanes(const SPostStage& st, int n)
        : m_n(n)
    {
        const auto pair = [](double a, double b) { return _mm_set_pd(b, a); };
        const auto fromFloat = [](float v) { return static_cast<double>(v); };
        // Lanes (low equaliser, equaliser 1) and (equaliser 2, equaliser 3).
        m_a = eqLanes(st.afPstLowEq, st.afPstEq1, pair(fromFloat(st.afPstLowEqIn[0]), st.adPstLowEqOut[0]),
                      pair(fromFloat(st.afPstLowEqIn[1]), st.adPstLowEqOut[1]),
                      pair(st.adPstLowEqOut[0], fromFloat(st.afPstEq1Out[0])),
                      pair(st.adPstLowEqOut[1], fromFloat(st.afPstEq1Out[1])));
        m_b = eqLanes(st.afPstEq2, st.afPstEq3, pair(fromFloat(st.afPstEq1Out[0]), fromFloat(st.afPstEq2Out[0])),
                      pair(fromFloat(st.afPstEq1Out[1]), fromFloat(st.afPstEq2Out[1])),
                      pair(fromFloat(st.afPstEq2Out[0]), fromFloat(st.afPstEq3Out[0])),
                      pair(fromFloat(st.afPstEq2Out[1]), fromFloat(st.afPstEq3Out[1])));
    }

    // Checked: some lane may have no sample at this step (the first three and the last three).
    template <bool Checked>
    float Step(int t, double level)
    {
        const __m128d on = _mm_castsi128_pd(_mm_set1_epi32(-1));
        const __m128d off = _mm_setzero_pd();
        const auto lane = [&](int k) { return t - k >= 0 && t - k < m_n ? on : off; };
        // The low equaliser's output stays in double, and so does equaliser 1's input history.
        const __m128d roundA = _mm_unpacklo_pd(off, on);
        const __m128d roundInputA = _mm_unpacklo_pd(on, off);
        const __m128d xa = _mm_shuffle_pd(_mm_set_sd(level), m_a.out, 0);
        const __m128d xb = _mm_shuffle_pd(m_a.out, m_b.out, 1);
        eqLanesStep<Checked>(m_a, xa, roundA, roundInputA, Checked ? _mm_unpacklo_pd(lane(0), lane(1)) : on);
        eqLanesStep<Checked>(m_b, xb, on, off, Checked ? _mm_unpacklo_pd(lane(2), lane(3)) : on);
        return static_cast<float>(high(m_b.out));
    }

    void Store(SPostStage& st) const
    {
        st.afPstLowEqIn[0] = static_cast<float>(low(m_a.x1));
        st.afPstLowEqIn[1] = static_cast<float>(low(m_a.x2));
        st.adPstLowEqOut[0] = low(m_a.y1);
        st.adPstLowEqOut[1] = low(m_a.y2);
        st.afPstEq1Out[0] = static_cast<float>(high(m_a.y1));
        st.afPstEq1Out[1] = static_cast<float>(high(m_a.y2));
        st.afPstEq2Out[0] = static_cast<float>(low(m_b.y1));
        st.afPstEq2Out[1] = static_cast<float>(low(m_b.y2));
        st.afPstEq3Out[0] = static_cast<float>(high(m_b.y1));
        st.afPstEq3Out[1] = static_cast<float>(high(m_b.y2));
    }

private:
    static double low(__m128d v) { return _mm_cvtsd_f64(v); }
    static double high(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    int m_n;
    SEqLanes m_a;
    SEqLanes m_b;
};

// Decimation of the power stage's output, the shelf and level, the post equalisers
// and the presence blend, for n samples (four power-stage outputs each). The decimator
// holds no recursion and runs first over the chunk, four samples to a vector; the
// recursive stages after it run skewed, the four equalisers as lanes.
void runPostStage(SPostStage& stage, const float* h, float zrOut, const float* powerOut, float* out, int n)
{
    SPostStage st = stage;
    constexpr int kAt = KSFX::kClipperHistory;
    const int padded = (n + 3) & ~3;
    // The power stage's outputs by phase, the three samples before the chunk first.
    alignas(16) float phase[4][kAt + kAmpChunk];
    float* phases[4];
    for (int k = 0; k < 4; ++k)
    {
        phase[k][0] = 0.0f;
        for (int m = 1; m <= 3; ++m)
            phase[k][kAt - m] = st.afPowerDownHist[4 * (m - 1) + k];
        phases[k] = phase[k] + kAt;
    }
    for (int j = 0; j < padded; j += 4)
    {
        const auto group = [&](int g) { return j + g < n ? _mm_loadu_ps(powerOut + 4 * (j + g)) : _mm_setzero_ps(); };
        __m128 o0 = group(0), o1 = group(1), o2 = group(2), o3 = group(3);
        _MM_TRANSPOSE4_PS(o0, o1, o2, o3);
        _mm_store_ps(phases[0] + j, o0);
        _mm_store_ps(phases[1] + j, o1);
        _mm_store_ps(phases[2] + j, o2);
        _mm_store_ps(phases[3] + j, o3);
    }
    // Decimation over each group and the previous three (newest phase first).
    alignas(16) float acc[kAmpChunk];
    KSFX::DecimateLanes(h, phases, acc, padded);
    for (int m = 1; m <= 3; ++m)
        for (int k = 0; k < 4; ++k)
            st.afPowerDownHist[4 * (m - 1) + k] = phases[k][n - m];

    // Step t runs the shelf and level on sample t, the equalisers' lanes on samples t − 1
    // (the low one) to t − 4 (equaliser 3) and the presence blend on sample t − 5; the
    // steps in which every part has its sample run without tests.
    CPostEqLanes eqs(st, n);
    double level = 0.0; // the shelf and level's output of the step before
    float eq3 = 0.0f;   // equaliser 3's of the step before
    const auto step = [&](auto checked, int t) {
        constexpr bool kChecked = decltype(checked)::value;
        const int presence = t - 5;
        if (!kChecked || (presence >= 0 && presence < n))
        {
            const float z = eq3;
            const float* pr = st.afPresence;
            const float e = KSFX::Limit(KSFX::Guard(pr[0] * z + pr[1] * st.afPresenceHist[0] + pr[4] * st.afPresenceHist[1]));
            st.afPresenceHist[0] = z;
            st.afPresenceHist[1] = e;
            const float delta = KSFX::Limit(e - z);
            out[presence] = static_cast<float>(
                limitD(4.0 * (static_cast<double>(z) + static_cast<double>(st.fPresenceMix) * static_cast<double>(delta))));
        }
        if (!kChecked || (t >= 1 && t < n + 4))
            eq3 = eqs.Step<kChecked>(t - 1, level);
        if (!kChecked || t < n)
        {
            // Glowstage shelf and level, then the output level.
            const float rr = 0.5f * acc[t];
            const float* zs = st.afZrShelf;
            float g = KSFX::Limit(KSFX::Guard(zs[0] * rr + zs[1] * st.afZrShelfHist[0] + zs[4] * st.afZrShelfHist[1]));
            st.afZrShelfHist[0] = rr;
            st.afZrShelfHist[1] = g;
            g = g * zrOut;
            level = limitD(0.25 * (2.0 * static_cast<double>(g)) * static_cast<double>(st.fOutputGain)
                           * static_cast<double>(st.fTrimGain));
        }
    };
    int t = 0;
    for (; t < 5 && t < n + 5; ++t)
        step(std::true_type {}, t);
    for (; t < n; ++t)
        step(std::false_type {}, t);
    for (; t < n + 5; ++t)
        step(std::true_type {}, t);
    eqs.Store(st);
    stage = st;
}

// The preamp's filters up to its clipper over n samples: the gain glides and the bright
// stage, the input high-pass, the two pre equalisers and the tone stack in its first
// position, run skewed on local copies of their states. Where the amplifier block lets a
// stage's output history serve as the next stage's input history, the next stage keeps
// its own copy, which holds the same values a step later. Gives the clipper's inputs,
// the smoothed gains and the power stage's smoothed drive per sample.
void runPreampFront(SAmpRam& r, float s, double brite, float* in, double* v, float* gain, float* powerGain, int n)
{
    float gainSmoothed = r.fGainSmoothed;
    float zrGainSmoothed = r.fZrGainSmoothed;
    const float gainTarget = r.fGainTarget;
    const float zrGainTarget = r.fZrGainTarget;
    double briteLp = r.dBriteLp;
    const float hpf0 = r.afHpf[0], hpf1 = r.afHpf[1], hpf4 = r.afHpf[4];
    float hpfIn = r.fHpfIn;
    float hpfOut[2] = { r.afHpfOut[0], r.afHpfOut[1] };
    float eq1In[2] = { r.afHpfOut[0], r.afHpfOut[1] };
    double eq1Out[2] = { r.adPreEq1Out[0], r.adPreEq1Out[1] };
    double eq2In[2] = { r.adPreEq1Out[0], r.adPreEq1Out[1] };
    double eq2Out[2] = { r.adPreEq2Out[0], r.adPreEq2Out[1] };
    float q1[6], q2[6];
    std::memcpy(q1, r.afPreEq1, sizeof q1);
    std::memcpy(q2, r.afPreEq2, sizeof q2);
    const bool toneFirst = r.iTonePosition == 0;

    float bright[kAmpChunk];
    float highPassed[kAmpChunk];
    double first[kAmpChunk];
    double second[kAmpChunk];
    KSFX::RunSkewed<5>(n, [&](auto stageIndex, int j) {
        constexpr int kStage = decltype(stageIndex)::value;
        if constexpr (kStage == 0)
        {
            const double x = static_cast<double>(KSFX::FlushInput(in[j]));
            gainSmoothed = KSFX::Guard(s * gainSmoothed + (1.0f - s) * gainTarget);
            zrGainSmoothed = KSFX::Guard(s * zrGainSmoothed + (1.0f - s) * zrGainTarget);
            const float gS = gainSmoothed;
            // Bright stage: the lower the gain, the more of the low-passed part is removed.
            const double lp = limitD(guardD(brite * briteLp + (1.0 - brite) * x));
            briteLp = lp;
            bright[j] = static_cast<float>(limitD(0.5 * (x - (1.0 - static_cast<double>(gS)) * lp)));
            gain[j] = gS;
            powerGain[j] = zrGainSmoothed;
        }
        else if constexpr (kStage == 1)
        {
            // Input high-pass.
            const float y = bright[j];
            const float hp = KSFX::Limit(KSFX::Guard(hpf0 * y + hpf1 * hpfIn + hpf4 * hpfOut[0]));
            hpfIn = y;
            push2(hpfOut, hp);
            highPassed[j] = hp;
        }
        else if constexpr (kStage == 2)
        {
            // The two pre equalisers.
            const float hp = highPassed[j];
            const double e1 = limitD(guardD(static_cast<double>(q1[0] * hp) + static_cast<double>(q1[1] * eq1In[0])
                                            + static_cast<double>(q1[2] * eq1In[1]) + static_cast<double>(q1[4]) * eq1Out[0]
                                            + static_cast<double>(q1[5]) * eq1Out[1]));
            push2(eq1In, hp);
            push2(eq1Out, e1);
            first[j] = e1;
        }
        else if constexpr (kStage == 3)
        {
            const double e1 = first[j];
            const double e2 = limitD(guardD(static_cast<double>(q2[0]) * e1
                                            + static_cast<double>(q2[1] * static_cast<float>(eq2In[0]))
                                            + static_cast<double>(q2[2] * static_cast<float>(eq2In[1]))
                                            + static_cast<double>(q2[4]) * eq2Out[0] + static_cast<double>(q2[5]) * eq2Out[1]));
            push2(eq2In, e1);
            push2(eq2Out, e2);
            second[j] = limitD(2.0 * e2);
        }
        else
            v[j] = toneFirst ? toneStack(r, second[j]) : second[j];
    });

    r.fGainSmoothed = gainSmoothed;
    r.fZrGainSmoothed = zrGainSmoothed;
    r.dBriteLp = briteLp;
    r.fHpfIn = hpfIn;
    std::memcpy(r.afHpfOut, hpfOut, sizeof hpfOut);
    std::memcpy(r.adPreEq1Out, eq1Out, sizeof eq1Out);
    std::memcpy(r.adPreEq2Out, eq2Out, sizeof eq2Out);
}

// The preamp's 4x-oversampled clipper over n samples: v the interpolator's inputs,
// gain each sample's smoothed gain; d the decimator's sums. Nothing in it feeds back,
// so neighbouring samples share vectors through the interpolation (in double) and
// through the shaper and the decimator, each lane with the scalar steps in order.
void runPreampClipper(SAmpRam& r, double preampScale, const double* v, const float* gain, float* d, int n)
{
    constexpr int kAt = KSFX::kClipperHistory;
    const int padded = (n + 3) & ~3;
    alignas(16) double input[kAt + kAmpChunk];
    alignas(16) float gains[kAmpChunk];
    alignas(16) float scaled[4][kAmpChunk];
    alignas(16) float shaped[4][kAt + kAmpChunk];
    alignas(16) float sum[kAmpChunk];
    input[0] = 0.0;
    for (int m = 0; m < 3; ++m)
        input[kAt - 1 - m] = r.adOsUpHist[m];
    for (int i = 0; i < padded; ++i)
    {
        input[kAt + i] = i < n ? v[i] : 0.0;
        gains[i] = i < n ? gain[i] : 0.0f;
    }
    float* phases[4];
    for (int k = 0; k < 4; ++k)
    {
        shaped[k][0] = 0.0f;
        for (int m = 0; m < 3; ++m)
            shaped[k][kAt - 1 - m] = r.afOsDownHist[4 * k + m];
        phases[k] = shaped[k] + kAt;
    }

    float* scaledPhases[4] = { scaled[0], scaled[1], scaled[2], scaled[3] };
    KSFX::InterpolateLanesDouble(r.afOsUpTaps, input + kAt, gains, preampScale, scaledPhases, padded);
    for (int k = 0; k < 4; ++k)
        KSFX::ShapeLanes(scaled[k], phases[k], padded);
    KSFX::DecimateLanes(r.afOsDownTaps, phases, sum, padded);
    for (int i = 0; i < n; ++i)
        d[i] = sum[i];

    if (n <= 0)
        return;
    for (int m = 0; m < 3; ++m)
        r.adOsUpHist[m] = input[kAt + n - 1 - m];
    for (int k = 0; k < 4; ++k)
    {
        r.afOsPhase[k] = scaled[k][n - 1];
        for (int m = 0; m < 4; ++m)
            r.afOsDownHist[4 * k + m] = shaped[k][kAt + n - 1 - m];
    }
}

using PowerStageFn = void (*)(SPowerStage&, const float*, float*, int);

PowerStageFn PowerStageFor(bool nfb, bool resonance, int powerClass)
{
    static constexpr PowerStageFn kForms[2][2][2] = {
        { { runPowerStage<false, false, 0>, runPowerStage<false, false, 1> },
          { runPowerStage<false, false, 0>, runPowerStage<false, false, 1> } }, // resonance acts only with feedback
        { { runPowerStage<true, false, 0>, runPowerStage<true, false, 1> },
          { runPowerStage<true, true, 0>, runPowerStage<true, true, 1> } },
    };
    return kForms[nfb ? 1 : 0][resonance ? 1 : 0][powerClass != 0 ? 1 : 0];
}
} // namespace

void ReferenceAmpProcess(CKSFXAmpVst& amp, float* in, float* out, int frames)
{
    if (frames <= 0)
        return;
    SAmpRam* const ram = amp.ModuleRam();
    SAmpRam r;
#define TUMBRA_AMP_LOAD(type, name, dims) KSFX::LoadField(r.name, ram->name);
    TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_LOAD, TUMBRA_AMP_LOAD)
#undef TUMBRA_AMP_LOAD

    const auto parameter = [&amp](int index) {
        float v = 0.0f;
        amp.GetParameterFromGui(index, &v);
        return v;
    };
    // The common block's smoothing word, read where the module keeps it.
    const float* dspRam =
        reinterpret_cast<const float*>(reinterpret_cast<const char*>(ram) - CKSFXAmpVst::kAmpRamOffsetBytes);
    const float s = LoadWord(dspRam[CKSFXVst::kRamConstantWords + CKSFXVst::kCommonWordSmoothing]);
    const float zrIn = amp.ZrInputLevel();
    const float zrOut = amp.ZrOutputLevel();
    const int powerClass = parameter(CKSFXAmpVst::kPowerCls) != 0.0f ? 1 : 0;
    const bool nfb = parameter(CKSFXAmpVst::kPowerNfb) != 0.0f;
    const bool resonance = parameter(CKSFXAmpVst::kPowerRes) != 0.0f;
    const int shift = r.iGainShift < 0 ? 0 : (r.iGainShift > 9 ? 9 : r.iGainShift);
    // 16 · 2^(GainShift + 1): exact powers of two.
    const double preampScale = std::ldexp(16.0, shift + 1);
    const double brite = static_cast<double>(r.fBriteCap);
    const float zrDrive = 6.0f;
    const float zrInDrive = 2.0f * zrIn;
    float h[16];
    for (int j = 0; j < 16; ++j)
        h[j] = r.afPowerTaps[j < 8 ? j : 15 - j];

    // The block runs in chunks, each in six passes: the preamp's filters up to its
    // clipper, the clipper (neighbouring samples side by side), the preamp's rest up
    // to the power stage's input, the power stage's interpolation (its four phases
    // side by side), the power stage's own recursion, and the rest. Every sample sees the
    // same operations in the same order as in one pass; splitting keeps each
    // pass's states in registers across the exp calls of the tube curve.
    double preampIn[kAmpChunk];        // the preamp clipper's inputs
    float preampGain[kAmpChunk];       // and their smoothed gains
    float preampOut[kAmpChunk];        // the clipper's decimated sums
    float powerGain[kAmpChunk];        // the power stage's smoothed drive, per sample
    float powerIn[3 + kAmpChunk];      // the three inputs before the chunk, then the chunk's
    float powerPhases[4 * kAmpChunk];  // the interpolated and driven sub-samples
    float powerOut[4 * kAmpChunk];     // the power stage's outputs, four per sample
    const PowerStageFn powerStage = PowerStageFor(nfb, resonance, powerClass);
    SPowerStage power;
    power.Load(r);
    SPostStage post;
    post.Load(r);
    for (int start = 0; start < frames; start += kAmpChunk)
    {
        const int n = frames - start < kAmpChunk ? frames - start : kAmpChunk;
        {
            const int pos = r.iPowerRingPos & 3;
            powerIn[0] = r.afPowerRing[(pos + 1) & 3];
            powerIn[1] = r.afPowerRing[(pos + 2) & 3];
            powerIn[2] = r.afPowerRing[(pos + 3) & 3];
        }
        runPreampFront(r, s, brite, in + start, preampIn, preampGain, powerGain, n);
        runPreampClipper(r, preampScale, preampIn, preampGain, preampOut, n);

        for (int j = 0; j < n; ++j)
        {
            const float d = preampOut[j];
            const double zS = static_cast<double>(powerGain[j]);

            // Power-stage drive, then the tone stack in its second position.
            double p = limitD(zS * guardD(static_cast<double>(KSFX::Limit(d))));
            if (r.iTonePosition != 0)
                p = toneStack(r, p);

            if (r.iBypassPreHpf != 1)
            {
                const float pf = static_cast<float>(p);
                const float sum = r.afPreHpf[0] * pf + r.afPreHpf[1] * r.afPreHpfHist[0] + r.afPreHpf[4] * r.afPreHpfHist[1];
                const float o = static_cast<float>(limitD(guardD(static_cast<double>(sum))));
                r.afPreHpfHist[0] = pf;
                r.afPreHpfHist[1] = o;
                p = static_cast<double>(o);
            }

            // Into the power stage's input ring.
            const int pos = r.iPowerRingPos & 3;
            r.afPowerRing[pos] = static_cast<float>(p);
            r.iPowerRingPos = (pos + 1) & 3;
            powerIn[3 + j] = r.afPowerRing[pos];
        }

        InterpolatePowerStage(h, zrDrive, zrInDrive, powerIn, powerPhases, n);
        powerStage(power, powerPhases, powerOut, 4 * n);

        runPostStage(post, h, zrOut, powerOut, out + start, n);
    }

    power.Store(r);
    post.Store(r);

#define TUMBRA_AMP_SKIP(type, name, dims)
#define TUMBRA_AMP_STORE(type, name, dims) KSFX::StoreField(ram->name, r.name);
    TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_SKIP, TUMBRA_AMP_STORE)
#undef TUMBRA_AMP_STORE
#undef TUMBRA_AMP_SKIP
}
