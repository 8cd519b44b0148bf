#pragma once

#include "dsp/framework/KSFXVst.h"
#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedRun.h"

#include <cstdint>

// The operations the rotary and the textrem share: integer GUI values over one
// static descriptor table, a run of the speed table whose parameter 0 is tapped
// (tap pending and beat LED as DSP values 0 and 1), and the three value texts from
// one formatter. The module supplies the laws, the processing and the formatter.
template <int NumParams, int NumUserParams, int SpeedFirst, int SpeedCount>
class CKSFXModTempoRunVst : public CKSFXVst
{
public:
    static constexpr int kNumParams = NumParams;
    static constexpr int kNumUserParams = NumUserParams;
    static constexpr int kSpeedTableFirst = SpeedFirst;
    static constexpr int kSpeedTableSize = SpeedCount;

    ~CKSFXModTempoRunVst() override = default;

    void GetParameterFromGui(int index, float* out) override
    {
        if (index >= 0 && index < kNumParams)
            *out = static_cast<float>(m_aiParam[index]);
    }

    void GetParameterDescription(int index, int field, void* out) override
    {
        CopyParameterDescription(m_pParamTable, kNumParams, index, field, out);
    }

    void GetNumParameters(int kind, int* out) override
    {
        if (kind == 0)
            *out = kNumUserParams;
        else if (kind == 1)
            *out = kNumParams;
    }

    void GetParameterString(int index, char* text) override
    {
        FormatValue(index, StoredValue(index), true, text);
        AppendParameterLabel(m_pParamTable, kNumParams, index, text);
    }

    void GetParameterValueString(int index, float value, char* text) override
    {
        FormatValue(index, KSFXMod::TruncValue(value), false, text);
        AppendParameterLabel(m_pParamTable, kNumParams, index, text);
    }

    void GetParameterDisplay(int index, char* text) override { FormatValue(index, StoredValue(index), true, text); }

    void GetDspValue(int index, float* out) override
    {
        if (index == 0)
            *out = m_bTapWaiting.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
        else if (index == 1)
            *out = KSFX::LoadWord(m_fBeatLed);
    }

    void GetNumDspValues(int, int* out) override { *out = 2; }

    // Tap tempo on parameter 0 with the run of the speed table.
    void NotifyDsp(int code, void* data) override
    {
        NotifyTapTempo(code, data, 0, [this](int samples) {
            return KSFXMod::SpeedRunIndexFromTap(kSpeedTableFirst, kSpeedTableSize, samples, m_iFactor, GetSampleRate());
        });
    }

    void SetParameter(int index, float value01, int) override
    {
        SetParameterQuantized(m_pParamTable, kNumParams, index, value01);
    }

    float GetParameter(int index) override
    {
        if (index < 0 || index >= kNumParams)
            return 0.0f;
        return GetParameterRegulated(m_pParamTable, kNumParams, index, static_cast<float>(m_aiParam[index]));
    }

    void GetParameterLabel(int index, char* text) override { CopyParameterLabel(m_pParamTable, kNumParams, index, text); }
    void GetParameterName(int index, char* text) override { CopyParameterName(m_pParamTable, kNumParams, index, text); }
    int GetVendorVersion() override { return kVendorVersion; }
    void SetSampleRate(float rate) override { CKSFXVst::SetSampleRate(rate); }

    // What the tests look at.
    const float* SpeedTable() const { return m_afSpeedTable; }

protected:
    CKSFXModTempoRunVst(audioMasterCallback audioMaster, const SParamDesc* table)
        : CKSFXVst(audioMaster), m_pParamTable(table)
    {
        KSFX::CopySpeedRun(m_afSpeedTable, kSpeedTableFirst, kSpeedTableSize);
    }

    // The text of a value: current, the stored one (speeds from the rate in force); otherwise a given one.
    virtual void FormatValue(int index, int value, bool current, char* text) = 0;

    // A speed value's rate in the run (clamped into it).
    float SpeedOf(int value) const { return m_afSpeedTable[KSFXMod::ClampInt(value, 0, kSpeedTableSize - 1)]; }

    int StoredValue(int index) const { return index >= 0 && index < kNumParams ? m_aiParam[index] : 0; }

    const SParamDesc* m_pParamTable;
    float m_afSpeedTable[SpeedCount];
    int m_aiParam[NumParams] = {};
    int m_iFactor = 0;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // the tapped speed's period in samples, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};
