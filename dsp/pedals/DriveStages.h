#pragma once

#include "dsp/pedals/KSFXPdlDriveVst.h"
#include "dsp/pedals/PedalParameterUtil.h"
#include "dsp/framework/ClipperLanes.h"
#include "dsp/framework/SimdIdioms.h"
#include "dsp/framework/SkewedStages.h"

// The stages of the drive record that every drive model runs the same way (and the
// metal distortion, whose record carries the same fields under the same names). Each
// loads its words from the record at the start of a block, runs per sample, and
// stores its states back at the end of the block.
namespace PdlDrive
{
constexpr int kNumTaps = CKSFXPdlDriveVst::kNumTaps;
constexpr int kNumPhases = CKSFXPdlDriveVst::kNumPhases;

// Samples per pass of RunThroughClipper.
constexpr int kChunk = 64;

// Four-times polyphase upsampling, gain, the soft clipper 2e − e·|e| and the 16-tap
// decimator. Returns the decimated sample, guarded, limited and times the output trim.
template <class Ram>
class COversampledClipper
{
public:
    explicit COversampledClipper(const Ram& ram)
    {
        for (int k = 0; k < kNumTaps; ++k)
        {
            m_afInterp[k] = KSFX::LoadWord(ram.afInterpTaps[k]);
            m_afDecim[k] = KSFX::LoadWord(ram.afDecimTaps[k]);
        }
        for (int k = 0; k < 3; ++k)
            m_afHistory[k] = KSFX::LoadWord(ram.afInterpHistory[k]);
        for (int p = 0; p < kNumPhases; ++p)
        {
            m_afPreShaper[p] = KSFX::LoadWord(ram.afPreShaper[p]);
            for (int k = 0; k < 4; ++k)
                m_aafShaped[p][k] = KSFX::LoadWord(ram.aafShaped[p][k]);
        }
        // Doubling n + 1 times and then × 16 is exact in floating point: one power of two.
        // The count comes from a static image; the bound only keeps the shift sane.
        int doublings = KSFX::LoadWord(ram.iGainExponent) + 1;
        doublings = doublings < 0 ? 0 : (doublings > 24 ? 24 : doublings);
        m_fScale = static_cast<float>(1 << doublings) * 16.0f;
        m_fTrim = KSFX::LoadWord(ram.fOutputGain);
    }

    // The clipper over n ≤ kChunk samples: u the inputs, gain each sample's gain; writes
    // each sample's decimated result. No recursion runs through the clipper (its histories
    // are of its inputs and of its shaped values), so neighbouring samples take the lanes
    // of a vector, each with the scalar steps in the scalar order: the four phases first,
    // for the whole chunk, then the shaper and the decimator over them.
    void RunBlock(const float* u, const float* gain, float* clipped, int n)
    {
        // Three samples of history before each run of the chunk; the chunk padded to whole vectors.
        constexpr int kAt = KSFX::kClipperHistory;
        alignas(16) float input[kAt + kChunk];
        alignas(16) float gains[kChunk];
        alignas(16) float shaped[kNumPhases][kAt + kChunk];
        alignas(16) float scaled[kNumPhases][kChunk];
        const int padded = (n + 3) & ~3;
        input[0] = 0.0f;
        for (int k = 0; k < 3; ++k)
            input[kAt - 1 - k] = m_afHistory[k];
        for (int i = 0; i < padded; ++i)
        {
            input[kAt + i] = i < n ? u[i] : 0.0f;
            gains[i] = i < n ? gain[i] : 0.0f;
        }
        for (int p = 0; p < kNumPhases; ++p)
        {
            shaped[p][0] = 0.0f;
            for (int k = 0; k < 3; ++k)
                shaped[p][kAt - 1 - k] = m_aafShaped[p][k];
        }

        float* scaledPhases[kNumPhases] = { scaled[0], scaled[1], scaled[2], scaled[3] };
        KSFX::InterpolateLanes(m_afInterp, input + kAt, gains, m_fScale, scaledPhases, padded);
        float* phases[kNumPhases];
        for (int p = 0; p < kNumPhases; ++p)
        {
            phases[p] = shaped[p] + kAt;
            KSFX::ShapeLanes(scaled[p], phases[p], padded);
        }
        alignas(16) float sum[kChunk];
        KSFX::DecimateLanes(m_afDecim, phases, sum, padded);
        const __m128 trim = _mm_set1_ps(m_fTrim);
        for (int i = 0; i < padded; i += 4)
            _mm_store_ps(sum + i, _mm_mul_ps(KSFX::Lanes::Limit(KSFX::Lanes::Guard(_mm_load_ps(sum + i))), trim));
        for (int i = 0; i < n; ++i)
            clipped[i] = sum[i];

        if (n <= 0)
            return;
        for (int k = 0; k < 3; ++k)
            m_afHistory[k] = input[kAt + n - 1 - k];
        for (int p = 0; p < kNumPhases; ++p)
        {
            m_afPreShaper[p] = scaled[p][n - 1];
            for (int k = 0; k < 4; ++k)
                m_aafShaped[p][k] = shaped[p][kAt + n - 1 - k];
        }
    }

    void Store(Ram& ram) const
    {
        for (int k = 0; k < 3; ++k)
            KSFX::StoreWord(ram.afInterpHistory[k], m_afHistory[k]);
        for (int p = 0; p < kNumPhases; ++p)
        {
            KSFX::StoreWord(ram.afPreShaper[p], m_afPreShaper[p]);
            for (int k = 0; k < 4; ++k)
                KSFX::StoreWord(ram.aafShaped[p][k], m_aafShaped[p][k]);
        }
    }

private:
    float m_afInterp[kNumTaps];
    float m_afDecim[kNumTaps];
    float m_afHistory[3]; // u1, u2, u3
    float m_afPreShaper[kNumPhases];
    float m_aafShaped[kNumPhases][4];
    float m_fScale;
    float m_fTrim;
};

// The three post peaking EQs in series; each EQ's output history is the next one's
// input history. For a skewed run every EQ keeps its own input history (the same
// values as the EQ before it keeps, a step later).
template <class Ram>
class CPostEqChain
{
public:
    static constexpr int kNumEqs = CKSFXPdlDriveVst::kNumPostEqs;

    explicit CPostEqChain(const Ram& ram)
    {
        for (int k = 0; k < kNumEqs; ++k)
            m_amEq[k] = KSFX::LoadSection(ram.amPstEq[k]);
        for (int k = 0; k <= kNumEqs; ++k)
            for (int m = 0; m < 2; ++m)
            {
                const float value = KSFX::LoadWord(ram.afPostHistory[2 * k + m]);
                if (k < kNumEqs)
                    m_aafIn[k][m] = value;
                if (k > 0)
                    m_aafOut[k - 1][m] = value;
            }
    }

    // EQ k on its next sample.
    float RunEq(int k, float input)
    {
        const SEQCoefficients& c = m_amEq[k];
        float* in = m_aafIn[k];
        float* out = m_aafOut[k];
        const float result = KSFX::Limit(KSFX::Guard(c.b0 * input + c.b1 * in[0] + c.b2 * in[1] + c.a1 * out[0] + c.a2 * out[1]));
        in[1] = in[0];
        in[0] = input;
        out[1] = out[0];
        out[0] = result;
        return result;
    }

    // The three EQs on one sample.
    float Run(float w)
    {
        float value = w;
        for (int k = 0; k < kNumEqs; ++k)
            value = RunEq(k, value);
        return value;
    }

    void Store(Ram& ram) const
    {
        for (int m = 0; m < 2; ++m)
        {
            KSFX::StoreWord(ram.afPostHistory[m], m_aafIn[0][m]);
            for (int k = 0; k < kNumEqs; ++k)
                KSFX::StoreWord(ram.afPostHistory[2 * k + 2 + m], m_aafOut[k][m]);
        }
    }

private:
    SEQCoefficients m_amEq[kNumEqs];
    float m_aafIn[kNumEqs][2];
    float m_aafOut[kNumEqs][2];
};

// A drive pedal's block in passes of kChunk samples: the stages before the clipper, the
// clipper, the stages after it. front(stage, i, j, u, gain) runs front stage `stage`
// (a std::integral_constant) for sample i, j within the pass, the last one writing the
// clipper's input u[j] and gain[j]; back(stage, i, j, clipped) runs the stages after the
// clipper. Both cascades run skewed; each stage still meets its samples in order, so
// the states and bits are those of one sample at a time through all stages.
template <int FrontStages, int BackStages, class Clipper, class Front, class Back>
inline void RunThroughClipper(Clipper& clipper, int frames, Front&& front, Back&& back)
{
    float u[kChunk];
    float gain[kChunk];
    float clipped[kChunk];
    for (int start = 0; start < frames; start += kChunk)
    {
        const int n = frames - start < kChunk ? frames - start : kChunk;
        KSFX::RunSkewed<FrontStages>(n, [&](auto stage, int j) { front(stage, start + j, j, u, gain); });
        clipper.RunBlock(u, gain, clipped, n);
        KSFX::RunSkewed<BackStages>(n, [&](auto stage, int j) { back(stage, start + j, j, clipped); });
    }
}
} // namespace PdlDrive
