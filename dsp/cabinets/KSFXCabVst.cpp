#include "dsp/cabinets/KSFXCabVst.h"

#include "dsp/framework/SimdFir.h"
#include "dsp/framework/SimdIdioms.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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
    const __m128 c0 = lanes([&](int b) { return band[b][0]; });
    const __m128 c1 = lanes([&](int b) { return band[b][1]; });
    const __m128 c2 = lanes([&](int b) { return band[b][2]; });
    const __m128 c3 = lanes([&](int b) { return band[b][3]; });
    const __m128 c4 = lanes([&](int b) { return band[b][4]; });
    __m128 h0 = lanes([&](int b) { return y[b][0]; });
    __m128 h1 = lanes([&](int b) { return y[b][1]; });
    __m128 y1 = lanes([&](int b) { return y[b + 1][0]; });
    __m128 y2 = lanes([&](int b) { return y[b + 1][1]; });
    // The bands' outputs of the last two steps.
    __m128 rLast = _mm_setzero_ps(), rBefore = _mm_setzero_ps();
    float hpY1 = y[0][0], hpY2 = y[0][1];
    float hpfIn = LoadWord(ram.fHpfIn);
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
        for (int j = 0; j < n; ++j)
            x[kNumFirHist + j] = KSFX::FlushInput(in[start + j]) * inputGain;
        KSFX::FirBlock(taps, kNumFirTaps, x + kNumFirHist, firChunk, n);
        for (int k = 0; k < kNumFirHist; ++k)
            x[k] = x[n + k];
        for (int j = 0; j < n; ++j)
        {
            StoreWord(delay[w & mask], firOut);
            const float t1 = LoadWord(delay[(w - tap1Delay) & mask]);
            const float t2 = LoadWord(delay[(w - tap2Delay) & mask]);
            ++w;
            firOut = lane0(Guard(KSFX::Lanes::Limit(_mm_set_ss(firChunk[j]))));
            z[j] = lane0(KSFX::Lanes::Limit(_mm_set_ss(firOut + (tap1Gain * t1 + tap2Gain * t2))));
        }

        // The recursions as a wavefront: at step j the high-pass takes sample
        // j and band b sample j − 2b, its input being what the stage before it
        // gave two steps earlier, so that a band waits only for its own last
        // output. Each lane runs its band's own operations, so every state
        // and output bit is the one-sample-at-a-time form's. At the chunk's
        // edges the lanes without a sample keep their state.
        for (int j = 0; j < n + kBandLag * 3; ++j)
        {
            float hp = 0.0f;
            if (j < n)
            {
                hp = lane0(KSFX::Lanes::Limit(Guard(_mm_set_ss(hpfB0 * z[j] + hpfB1 * hpfIn + hpfA1 * hpY1))));
                hpfIn = z[j];
                hpY2 = hpY1;
                hpY1 = hp;
            }
            const __m128 input =
                _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(rBefore), 4)), _mm_set_ss(hp));
            const __m128 r = KSFX::Lanes::Limit(Guard(_mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, input), _mm_mul_ps(c1, h0)), _mm_mul_ps(c2, h1)),
                           _mm_mul_ps(c3, y1)),
                _mm_mul_ps(c4, y2))));
            rBefore = rLast;
            rLast = r;
            if (j >= kBandLag * 3 && j < n)
            {
                h1 = h0;
                h0 = input;
                y2 = y1;
                y1 = r;
            }
            else
            {
                const __m128 active = activeLanes(j, n);
                h1 = select(active, h0, h1);
                h0 = select(active, input, h0);
                y2 = select(active, y1, y2);
                y1 = select(active, r, y1);
            }
            if (j >= kBandLag * 3)
                lastBand[j - kBandLag * 3] = lane3(r);
        }
        int j = 0;
        for (; j + 4 <= n; j += 4)
            _mm_storeu_ps(out + start + j,
                          KSFX::Lanes::Limit(_mm_mul_ps(_mm_set1_ps(kOutputGain), _mm_loadu_ps(lastBand + j))));
        for (; j < n; ++j)
            out[start + j] = Limit(kOutputGain * lastBand[j]);
    }
    y[0][0] = hpY1;
    y[0][1] = hpY2;
    // The bands' input histories end as the stages before them: only the
    // outputs are kept.
    alignas(16) float outputs1[4], outputs2[4];
    _mm_store_ps(outputs1, y1);
    _mm_store_ps(outputs2, y2);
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
    StoreWord(ram.fHpfIn, hpfIn);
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

