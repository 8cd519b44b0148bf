#pragma once

#include "dsp/pedals/KSFXPdlDriveVst.h"
#include "dsp/pedals/PedalParameterUtil.h"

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

    float Run(float u, float gain)
    {
        for (int p = 0; p < kNumPhases; ++p)
        {
            const float e = gain
                            * (m_afInterp[p] * u + m_afInterp[p + 4] * m_afHistory[0] + m_afInterp[p + 8] * m_afHistory[1]
                               + m_afInterp[p + 12] * m_afHistory[2]);
            const float scaled = KSFX::Guard(KSFX::Limit(e * m_fScale));
            m_afPreShaper[p] = scaled;
            float* shaped = m_aafShaped[p];
            shaped[3] = shaped[2];
            shaped[2] = shaped[1];
            shaped[1] = shaped[0];
            shaped[0] = KSFX::Limit(2.0f * scaled - scaled * std::fabs(scaled));
        }
        m_afHistory[2] = m_afHistory[1];
        m_afHistory[1] = m_afHistory[0];
        m_afHistory[0] = u;

        // Newest first: s3(n), s2(n), s1(n), s0(n), s3(n−1), … s0(n−3).
        float y = 0.0f;
        for (int k = 0; k < 4; ++k)
            for (int p = kNumPhases - 1; p >= 0; --p)
                y += m_afDecim[4 * k + (kNumPhases - 1 - p)] * m_aafShaped[p][k];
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
