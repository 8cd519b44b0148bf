#pragma once

#include "dsp/framework/KSFXVst.h"

// The parameter operations of a mono pedal whose parameters are all user parameters,
// kept as integer GUI values over one static descriptor table with minimum 0. The
// GUI value is recorded as given; each module's conversions clamp it to its row.
template <int NumParams>
class CKSFXPdlTableVst : public CKSFXVst
{
public:
    static constexpr int kNumParams = NumParams;

    ~CKSFXPdlTableVst() override = default;

    void GetParameterFromGui(int index, float* out) override
    {
        if (index >= 0 && index < kNumParams)
            *out = static_cast<float>(m_aiParam[index]);
    }

    void GetParameterDescription(int index, int field, void* out) override
    {
        CopyParameterDescription(m_pParamTable, kNumParams, index, field, out);
    }

    // Every parameter is a user parameter: the same count for kinds 0 and 1.
    void GetNumParameters(int kind, int* out) override
    {
        if (kind == 0 || kind == 1)
            *out = kNumParams;
    }

    void SetParameter(int index, float value01, int) override
    {
        if (index < 0 || index >= kNumParams)
            return;
        SetParameterFromGui(index, static_cast<float>(CParameter::QuantizeToInt(value01, m_pParamTable[index].iSteps, 0)));
    }

    float GetParameter(int index) override
    {
        if (index < 0 || index >= kNumParams)
            return 0.0f;
        return CParameter::RegulateFromInt(m_aiParam[index], m_pParamTable[index].iSteps, 0);
    }

    void GetParameterLabel(int index, char* text) override { CopyParameterLabel(m_pParamTable, kNumParams, index, text); }
    void GetParameterName(int index, char* text) override { CopyParameterName(m_pParamTable, kNumParams, index, text); }
    int GetVendorVersion() override { return kVendorVersion; }
    // Nothing depends on the rate after construction.
    void SetSampleRate(float rate) override { CKSFXVst::SetSampleRate(rate); }

protected:
    CKSFXPdlTableVst(audioMasterCallback audioMaster, const SParamDesc* table)
        : CKSFXVst(audioMaster), m_pParamTable(table)
    {
        setNumInputs(1);
        setNumOutputs(1);
    }

    const SParamDesc* m_pParamTable;
    int m_aiParam[NumParams] = {};
};
