#include "dsp/cabinets/KSFXCabVst.h"

#include "dsp/framework/SimdFir.h"
#include "dsp/framework/SimdIdioms.h"

#include <immintrin.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

using KSFX::Guard;
using KSFX::Lanes::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Word positions inside an eight-word section record.
constexpr int kB0 = 0, kB1 = 1, kB2 = 2, kA1 = 4, kA2 = 5;
// Words of afFilterHist in use: (y1, y2) of the high-pass and the four bands.
constexpr int kNumUsedHist = 10;
constexpr int kNumFilterHist = 28;
// Outputs of the response filter computed ahead of the recursive part.
constexpr int kFirChunk = 256;

float lane0(__m128 v)
{
    return _mm_cvtss_f32(v);
}

float lane3(__m128 v)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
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

// Limit(Guard(v)) lane by lane, bit for bit, with a shorter path from v to
// the result: a v with the sign bit set is guarded to at most 0 (−0 and a
// negative NaN go to +0 and the NaN under either form), one without to at
// least 0, so each form needs only its own side of the limit. SSE2 picks the
// form with the comparison the guard makes; SSE4.1 with v's sign bit itself.
struct SLimitGuardSse2
{
    static __m128 Apply(__m128 v)
    {
        const __m128 g = _mm_set1_ps(KSFX::kGuard);
        const __m128 below = _mm_max_ps(_mm_set1_ps(-1.0f), _mm_add_ps(_mm_sub_ps(v, g), g));
        const __m128 above = _mm_min_ps(_mm_set1_ps(1.0f), _mm_sub_ps(_mm_add_ps(v, g), g));
        return select(_mm_cmplt_ps(v, _mm_setzero_ps()), below, above);
    }
};

struct SLimitGuardBlend
{
    __attribute__((target("avx2"))) static inline __m128 Apply(__m128 v)
    {
        const __m128 g = _mm_set1_ps(KSFX::kGuard);
        const __m128 below = _mm_max_ps(_mm_set1_ps(-1.0f), _mm_add_ps(_mm_sub_ps(v, g), g));
        const __m128 above = _mm_min_ps(_mm_set1_ps(1.0f), _mm_sub_ps(_mm_add_ps(v, g), g));
        return _mm_blendv_ps(above, below, v);
    }
};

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
    __m128 hpB0, hpB1, hpA1, hpY1, hpY2, hpIn;

    template <class LimitGuard>
    __attribute__((always_inline)) inline void Run(const float* z, float* lastBand, int n)
    {
        SWavefront s = *this;
        const auto step = [&](auto checked, int j) __attribute__((always_inline)) {
            constexpr bool kChecked = decltype(checked)::value;
            __m128 hp = _mm_setzero_ps();
            if (!kChecked || j < n)
            {
                const __m128 zj = _mm_load_ss(z + j);
                hp = LimitGuard::Apply(_mm_add_ss(_mm_add_ss(_mm_mul_ss(s.hpB0, zj), _mm_mul_ss(s.hpB1, s.hpIn)),
                                                  _mm_mul_ss(s.hpA1, s.hpY1)));
                s.hpIn = zj;
                s.hpY2 = s.hpY1;
                s.hpY1 = hp;
            }
            const __m128 input = _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(s.rBefore), 4)), hp);
            const __m128 r = LimitGuard::Apply(_mm_add_ps(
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
                lastBand[j - kBandLag * 3] = lane3(r);
        };
        // Every lane has its sample in steps kBandLag · 3 … n − 1.
        int j = 0;
        for (; j < kBandLag * 3; ++j)
            step(std::true_type {}, j);
        for (; j < n; ++j)
            step(std::false_type {}, j);
        for (; j < n + kBandLag * 3; ++j)
            step(std::true_type {}, j);
        *this = s;
    }
};

void runWavefrontSse2(SWavefront& wave, const float* z, float* lastBand, int n)
{
    wave.Run<SLimitGuardSse2>(z, lastBand, n);
}

__attribute__((target("avx2"))) void runWavefrontAvx2(SWavefront& wave, const float* z, float* lastBand, int n)
{
    wave.Run<SLimitGuardBlend>(z, lastBand, n);
}

void runWavefront(SWavefront& wave, const float* z, float* lastBand, int n)
{
    if (KSFX::HasAvx2())
        runWavefrontAvx2(wave, z, lastBand, n);
    else
        runWavefrontSse2(wave, z, lastBand, n);
}

// in[j] with any value too small to survive set to 0 in place (as FlushInput
// does), and times gain into x[j]; four samples to a vector.
void flushAndScale(float* in, float gain, float* x, int n)
{
    const __m128i exponentBits = _mm_set1_epi32(0x70000000);
    const __m128i smallest = _mm_set1_epi32(0x30000000);
    const __m128 g = _mm_set1_ps(gain);
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 v = _mm_loadu_ps(in + j);
        const __m128i tiny = _mm_cmplt_epi32(_mm_and_si128(_mm_castps_si128(v), exponentBits), smallest);
        const __m128 kept = _mm_andnot_ps(_mm_castsi128_ps(tiny), v);
        _mm_storeu_ps(in + j, kept);
        _mm_storeu_ps(x + j, _mm_mul_ps(kept, g));
    }
    for (; j < n; ++j)
        x[j] = KSFX::FlushInput(in[j]) * gain;
}

// The response's limit and guard, then the two reflections, for a chunk of n, with
// the delay line addressed by kDelayLength − 1. Sample j writes the previous
// sample's response output at w + j and reads the line d1 and d2 words back, so
// the line's words are one sequence: the d ≤ kDelayLength − 1 words before w, then
// the chunk's. That sequence is laid out flat, the chunk's reads become
// neighbouring words, and the outputs are computed four at a time with the
// one-sample form's operations; the chunk's words then go into the ring.
void reflectChunk(float* delay, std::uint32_t& w, std::uint32_t d1, std::uint32_t d2, float gain1, float gain2,
                  const float* fir, float& firOut, float* z, int n)
{
    constexpr std::uint32_t kMask = CKSFXCabVst::kDelayLength - 1;
    const int back = static_cast<int>(d1 > d2 ? d1 : d2);
    // line[back + i] is the word written at w + i: i < 0 from the ring, 0 … n − 1 from the chunk.
    float line[CKSFXCabVst::kDelayLength + kFirChunk];
    for (int i = -back; i < 0; ++i)
        line[back + i] = LoadWord(delay[(w + static_cast<std::uint32_t>(i)) & kMask]);
    float* const chunk = line + back;
    chunk[0] = firOut;
    // Each response output is the word of the next sample.
    int j = 0;
    for (; j + 4 <= n; j += 4)
        _mm_storeu_ps(chunk + 1 + j, Guard(KSFX::Lanes::Limit(_mm_loadu_ps(fir + j))));
    for (; j < n; ++j)
        chunk[1 + j] = lane0(Guard(KSFX::Lanes::Limit(_mm_set_ss(fir[j]))));
    firOut = chunk[n];
    const __m128 g1 = _mm_set1_ps(gain1);
    const __m128 g2 = _mm_set1_ps(gain2);
    const float* const tap1 = chunk - d1;
    const float* const tap2 = chunk - d2;
    j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 reflections =
            _mm_add_ps(_mm_mul_ps(g1, _mm_loadu_ps(tap1 + j)), _mm_mul_ps(g2, _mm_loadu_ps(tap2 + j)));
        _mm_storeu_ps(z + j, KSFX::Lanes::Limit(_mm_add_ps(_mm_loadu_ps(chunk + 1 + j), reflections)));
    }
    for (; j < n; ++j)
        z[j] = lane0(KSFX::Lanes::Limit(_mm_set_ss(chunk[1 + j] + (gain1 * tap1[j] + gain2 * tap2[j]))));
    for (int i = 0; i < n; ++i)
        StoreWord(delay[(w + static_cast<std::uint32_t>(i)) & kMask], chunk[i]);
    w += static_cast<std::uint32_t>(n);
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

void CKSFXCabVst::Process(float**, float**, int) {}

void CKSFXCabVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SCabRam& ram = *m_pCabRam;
    const std::uint32_t mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask));
    const std::uint32_t tap1Delay = static_cast<std::uint32_t>(LoadWord(ram.iTap1Delay));
    const std::uint32_t tap2Delay = tap1Delay + static_cast<std::uint32_t>(LoadWord(ram.iTap2Delay));
    const float tap1Gain = LoadWord(ram.fTap1Gain);
    const float tap2Gain = LoadWord(ram.fTap2Gain);
    const float inputGain = LoadWord(ram.fInputGain);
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
    float taps[kNumFirTaps];
    for (int k = 0; k < kNumFirTaps; ++k)
        taps[k] = LoadWord(m_afFirTaps[k]);
    // The response filter's inputs, oldest first: the last kNumFirHist of the
    // previous chunk, then the chunk's own.
    float x[kNumFirHist + kFirChunk];
    for (int k = 0; k < kNumFirHist; ++k)
        x[kNumFirHist - 1 - k] = LoadWord(m_afFirHist[k]);
    float firChunk[kFirChunk];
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
    wave.hpB0 = _mm_set_ss(hpfB0);
    wave.hpB1 = _mm_set_ss(hpfB1);
    wave.hpA1 = _mm_set_ss(hpfA1);
    wave.hpY1 = _mm_set_ss(y[0][0]);
    wave.hpY2 = _mm_set_ss(y[0][1]);
    wave.hpIn = _mm_set_ss(LoadWord(ram.fHpfIn));
    wave.rLast = _mm_setzero_ps();
    wave.rBefore = _mm_setzero_ps();
    float firOut = LoadWord(ram.fFirOut);
    std::uint32_t w = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    float* const delay = m_pfDelayLine;
    float* const in = inputs[0];
    float* const out = outputs[0];
    float z[kFirChunk];
    float lastBand[kFirChunk];

    for (int start = 0; start < frames; start += kFirChunk)
    {
        const int n = frames - start < kFirChunk ? frames - start : kFirChunk;
        // The response filter reads only the input: its chunk of outputs is
        // computed side by side first, and so are the delay taps, which read
        // only its past outputs.
        flushAndScale(in + start, inputGain, x + kNumFirHist, n);
        KSFX::FirBlock(taps, kNumFirTaps, x + kNumFirHist, firChunk, n);
        for (int k = 0; k < kNumFirHist; ++k)
            x[k] = x[n + k];
        if (mask == kDelayLength - 1)
            reflectChunk(delay, w, tap1Delay & mask, tap2Delay & mask, tap1Gain, tap2Gain, firChunk, firOut, z, n);
        else
            for (int j = 0; j < n; ++j)
            {
                StoreWord(delay[w & mask], firOut);
                const float t1 = LoadWord(delay[(w - tap1Delay) & mask]);
                const float t2 = LoadWord(delay[(w - tap2Delay) & mask]);
                ++w;
                firOut = lane0(Guard(KSFX::Lanes::Limit(_mm_set_ss(firChunk[j]))));
                z[j] = lane0(KSFX::Lanes::Limit(_mm_set_ss(firOut + (tap1Gain * t1 + tap2Gain * t2))));
            }

        runWavefront(wave, z, lastBand, n);
        int j = 0;
        for (j = 0; j + 4 <= n; j += 4)
            _mm_storeu_ps(out + start + j,
                          KSFX::Lanes::Limit(_mm_mul_ps(_mm_set1_ps(kOutputGain), _mm_loadu_ps(lastBand + j))));
        for (; j < n; ++j)
            out[start + j] = Limit(kOutputGain * lastBand[j]);
    }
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
        StoreWord(m_afFirHist[k], x[kNumFirHist - 1 - k]);
    for (int s = 0; s < 5; ++s)
    {
        StoreWord(ram.afFilterHist[2 * s], y[s][0]);
        StoreWord(ram.afFilterHist[2 * s + 1], y[s][1]);
    }
    StoreWord(ram.fHpfIn, lane0(wave.hpIn));
    StoreWord(ram.fFirOut, firOut);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(w));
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

