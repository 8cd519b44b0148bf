#pragma once

#include "dsp/pedals/KSFXPdlDriveVst.h"
#include "dsp/pedals/PedalParameterUtil.h"
#include "dsp/framework/SimdIdioms.h"

#include <cmath>
#include <cstring>

// The stages of the drive record that every drive model runs the same way (and the
// metal distortion, whose record carries the same fields under the same names). Each
// loads its words from the record at the start of a block, runs per sample, and
// stores its states back at the end of the block.
namespace PdlDrive
{
constexpr int kNumTaps = CKSFXPdlDriveVst::kNumTaps;
constexpr int kNumPhases = CKSFXPdlDriveVst::kNumPhases;

// Four-times polyphase upsampling, gain, the soft clipper 2e − e·|e| and the 16-tap
// decimator. Returns the decimated sample, guarded, limited and times the output trim.
template <class Ram>
class COversampledClipper
{
public:
    explicit COversampledClipper(const Ram& ram)
    {
        float decim[kNumTaps];
        for (int k = 0; k < kNumTaps; ++k)
        {
            m_afInterp[k] = KSFX::LoadWord(ram.afInterpTaps[k]);
            decim[k] = KSFX::LoadWord(ram.afDecimTaps[k]);
        }
        for (int k = 0; k < 3; ++k)
            m_afHistory[k] = KSFX::LoadWord(ram.afInterpHistory[k]);
        for (int p = 0; p < kNumPhases; ++p)
        {
            m_afPreShaper[p] = KSFX::LoadWord(ram.afPreShaper[p]);
            for (int k = 0; k < 4; ++k)
                m_aafShaped[k][p] = KSFX::LoadWord(ram.aafShaped[p][k]);
        }
        // The decimator's taps in the order of the phases: phase p of the sample k back
        // meets tap 4k + 3 − p.
        for (int k = 0; k < 4; ++k)
            for (int p = 0; p < kNumPhases; ++p)
                m_aafDecimByPhase[k][p] = decim[4 * k + (kNumPhases - 1 - p)];
        // Doubling n + 1 times and then × 16 is exact in floating point: one power of two.
        // The count comes from a static image; the bound only keeps the shift sane.
        int doublings = KSFX::LoadWord(ram.iGainExponent) + 1;
        doublings = doublings < 0 ? 0 : (doublings > 24 ? 24 : doublings);
        m_fScale = static_cast<float>(1 << doublings) * 16.0f;
        m_fTrim = KSFX::LoadWord(ram.fOutputGain);
    }

    float Run(float u, float gain)
    {
        // The four phases do not depend on one another: with SSE2 they are the lanes of
        // one vector, each with the scalar operations in their order.
#ifdef __SSE2__
        __m128 e = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(m_afInterp), _mm_set1_ps(u)),
                              _mm_mul_ps(_mm_loadu_ps(m_afInterp + 4), _mm_set1_ps(m_afHistory[0])));
        e = _mm_add_ps(e, _mm_mul_ps(_mm_loadu_ps(m_afInterp + 8), _mm_set1_ps(m_afHistory[1])));
        e = _mm_add_ps(e, _mm_mul_ps(_mm_loadu_ps(m_afInterp + 12), _mm_set1_ps(m_afHistory[2])));
        e = _mm_mul_ps(_mm_set1_ps(gain), e);
        const __m128 scaled = KSFX::GuardPs(KSFX::LimitPs(_mm_mul_ps(e, _mm_set1_ps(m_fScale))));
        _mm_storeu_ps(m_afPreShaper, scaled);
        for (int k = 3; k > 0; --k)
            std::memcpy(m_aafShaped[k], m_aafShaped[k - 1], sizeof m_aafShaped[k]);
        _mm_storeu_ps(m_aafShaped[0], KSFX::LimitPs(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), scaled),
                                                               _mm_mul_ps(scaled, KSFX::AbsPs(scaled)))));
        float products[4][kNumPhases];
        for (int k = 0; k < 4; ++k)
            _mm_storeu_ps(products[k], _mm_mul_ps(_mm_loadu_ps(m_aafDecimByPhase[k]), _mm_loadu_ps(m_aafShaped[k])));
#else
        for (int p = 0; p < kNumPhases; ++p)
        {
            const float e = gain
                            * (m_afInterp[p] * u + m_afInterp[p + 4] * m_afHistory[0] + m_afInterp[p + 8] * m_afHistory[1]
                               + m_afInterp[p + 12] * m_afHistory[2]);
            const float scaled = KSFX::Guard(KSFX::Limit(e * m_fScale));
            m_afPreShaper[p] = scaled;
            for (int k = 3; k > 0; --k)
                m_aafShaped[k][p] = m_aafShaped[k - 1][p];
            m_aafShaped[0][p] = KSFX::Limit(2.0f * scaled - scaled * std::fabs(scaled));
        }
        float products[4][kNumPhases];
        for (int k = 0; k < 4; ++k)
            for (int p = 0; p < kNumPhases; ++p)
                products[k][p] = m_aafDecimByPhase[k][p] * m_aafShaped[k][p];
#endif
        m_afHistory[2] = m_afHistory[1];
        m_afHistory[1] = m_afHistory[0];
        m_afHistory[0] = u;

        // Newest first: s3(n), s2(n), s1(n), s0(n), s3(n−1), … s0(n−3), summed in that order.
        float y = 0.0f;
        for (int k = 0; k < 4; ++k)
            for (int p = kNumPhases - 1; p >= 0; --p)
                y += products[k][p];
        return KSFX::Limit(KSFX::Guard(y)) * m_fTrim;
    }

    void Store(Ram& ram) const
    {
        for (int k = 0; k < 3; ++k)
            KSFX::StoreWord(ram.afInterpHistory[k], m_afHistory[k]);
        for (int p = 0; p < kNumPhases; ++p)
        {
            KSFX::StoreWord(ram.afPreShaper[p], m_afPreShaper[p]);
            for (int k = 0; k < 4; ++k)
                KSFX::StoreWord(ram.aafShaped[p][k], m_aafShaped[k][p]);
        }
    }

private:
    float m_afInterp[kNumTaps];
    float m_aafDecimByPhase[4][kNumPhases];
    float m_afHistory[3]; // u1, u2, u3
    float m_afPreShaper[kNumPhases];
    float m_aafShaped[4][kNumPhases]; // by age (newest first), then phase
    float m_fScale;
    float m_fTrim;
};

// The three post peaking EQs in series; each EQ's output history is the next one's
// input history.
template <class Ram>
class CPostEqChain
{
public:
    explicit CPostEqChain(const Ram& ram)
    {
        for (int k = 0; k < CKSFXPdlDriveVst::kNumPostEqs; ++k)
            m_amEq[k] = KSFX::LoadSection(ram.amPstEq[k]);
        for (int k = 0; k < kHistory; ++k)
            m_afHistory[k] = KSFX::LoadWord(ram.afPostHistory[k]);
    }

    float Run(float w)
    {
        float input = w;
        float results[CKSFXPdlDriveVst::kNumPostEqs];
        for (int k = 0; k < CKSFXPdlDriveVst::kNumPostEqs; ++k)
        {
            const SEQCoefficients& c = m_amEq[k];
            const float* in = m_afHistory + 2 * k;
            const float* outHistory = in + 2;
            results[k] = KSFX::Limit(
                KSFX::Guard(c.b0 * input + c.b1 * in[0] + c.b2 * in[1] + c.a1 * outHistory[0] + c.a2 * outHistory[1]));
            input = results[k];
        }
        m_afHistory[1] = m_afHistory[0];
        m_afHistory[0] = w;
        for (int k = 0; k < CKSFXPdlDriveVst::kNumPostEqs; ++k)
        {
            m_afHistory[2 * k + 3] = m_afHistory[2 * k + 2];
            m_afHistory[2 * k + 2] = results[k];
        }
        return input;
    }

    void Store(Ram& ram) const
    {
        for (int k = 0; k < kHistory; ++k)
            KSFX::StoreWord(ram.afPostHistory[k], m_afHistory[k]);
    }

private:
    static constexpr int kHistory = 2 + 2 * CKSFXPdlDriveVst::kNumPostEqs;
    SEQCoefficients m_amEq[CKSFXPdlDriveVst::kNumPostEqs];
    float m_afHistory[kHistory];
};
} // namespace PdlDrive
