#pragma once

#include "dsp/framework/KSFXVst.h"
#include "dsp/framework/SpeedTable.h"
#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedRun.h"

#include <cstdint>

// The parameter side every modulation module shares: integer GUI values over one
// table of descriptors (a static one, or the model's copy), host parameters
// quantized to and regulated from that table, and the three value texts from one
// formatter. The module supplies the formatter, the laws and the processing.
// MaxParams sizes the stored values; the table and its counts may change with the
// model. Until a table is given, the module has no parameters.
template <int MaxParams>
class CKSFXModParamVst : public CKSFXVst
{
public:
    ~CKSFXModParamVst() override = default;

    void GetParameterFromGui(int index, float* out) override
    {
        if (index >= 0 && index < m_iNumParams)
            *out = static_cast<float>(m_aiParam[index]);
    }

    void GetParameterDescription(int index, int field, void* out) override
    {
        CopyParameterDescription(m_pParamTable, m_iNumParams, index, field, out);
    }

    // Left untouched while no table is given.
    void GetNumParameters(int kind, int* out) override
    {
        if (m_pParamTable == nullptr)
            return;
        if (kind == 0)
            *out = m_iNumUserParams;
        else if (kind == 1)
            *out = m_iNumParams;
    }

    void GetParameterString(int index, char* text) override
    {
        FormatValue(index, StoredValue(index), true, text);
        AppendParameterLabel(m_pParamTable, m_iNumParams, index, text);
    }

    void GetParameterValueString(int index, float value, char* text) override
    {
        FormatValue(index, KSFXMod::TruncValue(value), false, text);
        AppendParameterLabel(m_pParamTable, m_iNumParams, index, text);
    }

    void GetParameterDisplay(int index, char* text) override { FormatValue(index, StoredValue(index), true, text); }

    void SetParameter(int index, float value01, int) override
    {
        SetParameterQuantized(m_pParamTable, m_iNumParams, index, value01);
    }

    // A one-position row reads 0.
    float GetParameter(int index) override
    {
        if (index < 0 || index >= m_iNumParams)
            return 0.0f;
        return GetParameterRegulated(m_pParamTable, m_iNumParams, index, static_cast<float>(m_aiParam[index]));
    }

    void GetParameterLabel(int index, char* text) override
    {
        CopyParameterLabel(m_pParamTable, m_iNumParams, index, text);
    }
    void GetParameterName(int index, char* text) override { CopyParameterName(m_pParamTable, m_iNumParams, index, text); }
    int GetVendorVersion() override { return kVendorVersion; }
    void SetSampleRate(float rate) override { CKSFXVst::SetSampleRate(rate); }

protected:
    CKSFXModParamVst(audioMasterCallback audioMaster, const SParamDesc* table, int numParams, int numUserParams)
        : CKSFXVst(audioMaster), m_pParamTable(table), m_iNumParams(numParams), m_iNumUserParams(numUserParams)
    {
    }

    // The text of a value: current, the stored one (speeds from the rate in force); otherwise a given one.
    virtual void FormatValue(int index, int value, bool current, char* text) = 0;

    int StoredValue(int index) const { return index >= 0 && index < m_iNumParams ? m_aiParam[index] : 0; }

    // Keeps a GUI value of a known parameter, truncated, as value; false (nothing
    // kept) for an index outside the table.
    bool StoreGuiValue(int index, float guiValue, int& value)
    {
        if (index < 0 || index >= m_iNumParams)
            return false;
        value = KSFXMod::TruncValue(guiValue);
        m_aiParam[index] = value;
        return true;
    }

    // Every row's default through SetParameterFromGui, in parameter order.
    void ApplyDefaults()
    {
        for (int i = 0; i < m_iNumParams; ++i)
            SetParameterFromGui(i, m_pParamTable[i].fDefault);
    }

    const SParamDesc* m_pParamTable;
    int m_iNumParams;
    int m_iNumUserParams;
    int m_aiParam[MaxParams] = {};
};

// A modulation module whose LFO rate comes from the speed table, or a run of it
// (SpeedCount entries from entry SpeedFirst): one parameter can be tapped, and
// the tap pending and the beat LED are DSP values 0 and 1.
template <int MaxParams, int SpeedFirst = 0, int SpeedCount = KSFX::kSpeedTableSize>
class CKSFXModTempoVst : public CKSFXModParamVst<MaxParams>
{
public:
    static constexpr int kSpeedTableFirst = SpeedFirst;
    static constexpr int kSpeedTableSize = SpeedCount;

    void GetDspValue(int index, float* out) override
    {
        if (index == 0)
            *out = this->m_bTapWaiting.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
        else if (index == 1)
            *out = KSFX::LoadWord(m_fBeatLed);
    }

    void GetNumDspValues(int, int* out) override { *out = 2; }

    void NotifyDsp(int code, void* data) override
    {
        this->NotifyTapTempo(code, data, m_iTapParam, [this](int samples) {
            return KSFXMod::SpeedRunIndexFromTap(kSpeedTableFirst, kSpeedTableSize, samples, m_iFactor,
                                                 this->GetSampleRate());
        });
    }

    // What the tests look at.
    const float* SpeedTable() const { return m_afSpeedTable; }

protected:
    CKSFXModTempoVst(audioMasterCallback audioMaster, const SParamDesc* table, int numParams, int numUserParams,
                     int tapParam)
        : CKSFXModParamVst<MaxParams>(audioMaster, table, numParams, numUserParams), m_iTapParam(tapParam)
    {
        KSFX::CopySpeedRun(m_afSpeedTable, kSpeedTableFirst, kSpeedTableSize);
    }

    // A speed value's rate in the run (clamped into it).
    float SpeedOf(int value) const { return m_afSpeedTable[KSFXMod::ClampInt(value, 0, kSpeedTableSize - 1)]; }

    // A speed value's rate, sent to increment as the LFO's step per sample at
    // 44.1 kHz (512 steps a cycle); returns the rate.
    float ApplySpeed(int value, float* increment)
    {
        const float hz = SpeedOf(value);
        this->AddEventFloat(0, increment, hz * 512.0f / 44100.0f);
        return hz;
    }

    // The same for the speed the beat LED follows, which also sets the LED's period.
    float ApplyBeatSpeed(int value, float* increment)
    {
        const float hz = ApplySpeed(value, increment);
        KSFX::StoreWord(m_iBeatPeriod, static_cast<std::int32_t>(44100.0f / hz));
        return hz;
    }

    // One sample of the beat LED: lit while a first tap waits (up to tapWindow
    // samples) for its second, otherwise on the beat.
    float StepTempoLed(int tapWindow, std::int32_t& beatCount, std::int32_t& ledOn, std::int32_t period)
    {
        if (this->CountTapTempoSample(tapWindow))
            return 1.0f;
        return KSFXMod::StepBeatLed(beatCount, ledOn, period);
    }

    const int m_iTapParam;
    float m_afSpeedTable[SpeedCount];
    int m_iFactor = 0;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // the tapped speed's period in samples, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};

// The rotary and the textrem: a fixed table of NumParams rows, a run of the speed
// table, parameter 0 tapped.
template <int NumParams, int NumUserParams, int SpeedFirst, int SpeedCount>
class CKSFXModTempoRunVst : public CKSFXModTempoVst<NumParams, SpeedFirst, SpeedCount>
{
public:
    static constexpr int kNumParams = NumParams;
    static constexpr int kNumUserParams = NumUserParams;

protected:
    CKSFXModTempoRunVst(audioMasterCallback audioMaster, const SParamDesc* table)
        : CKSFXModTempoVst<NumParams, SpeedFirst, SpeedCount>(audioMaster, table, NumParams, NumUserParams, 0)
    {
    }
};
