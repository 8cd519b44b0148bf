#pragma once

#include "dsp/pedals/PedalParameterUtil.h"
#include "dsp/pedals/PedalTableModule.h"

// A table pedal named by one text (its effect name and product string), whose value
// texts come from one formatting function of (index, integer value), whose first numUserParams parameters are the user parameters
// (the rest hidden voicing values), and whose normalised conversions honour each
// row's minimum.
template <int NumParams>
class CKSFXPdlTextTableVst : public CKSFXPdlTableVst<NumParams>
{
    using Base = CKSFXPdlTableVst<NumParams>;

public:
    // Writes the number alone (no label) for a value of the row at index.
    using ValueFormatter = void (*)(int index, int value, char* text);
    // The formatter of a pedal whose every value reads "%.1f" of value · 0.1.
    static void FormatAllTenths(int, int value, char* text) { PedalParameter::FormatTenths(value, text); }

    void GetNumParameters(int kind, int* out) override
    {
        if (kind == 0)
            *out = m_iNumUserParams;
        else if (kind == 1)
            *out = NumParams;
    }

    void SetParameter(int index, float value01, int) override
    {
        this->SetParameterQuantized(this->m_pParamTable, NumParams, index, value01);
    }

    float GetParameter(int index) override
    {
        if (index < 0 || index >= NumParams)
            return 0.0f;
        return this->GetParameterRegulated(this->m_pParamTable, NumParams, index, static_cast<float>(this->m_aiParam[index]));
    }

    void GetParameterDisplay(int index, char* text) override
    {
        if (index < 0 || index >= NumParams)
            text[0] = 0;
        else
            m_pFormat(index, this->m_aiParam[index], text);
    }

    void GetParameterString(int index, char* text) override
    {
        GetParameterDisplay(index, text);
        this->AppendParameterLabel(this->m_pParamTable, NumParams, index, text);
    }

    bool GetEffectName(char* text) override
    {
        this->Strcpy(text, CKSFXVst::kEffectNameCapacity, m_pszName);
        return true;
    }

    bool GetProductString(char* text) override
    {
        this->Strcpy(text, CKSFXVst::kProductStringCapacity, m_pszName);
        return true;
    }

    void GetParameterValueString(int index, float value, char* text) override
    {
        if (index < 0 || index >= NumParams)
        {
            text[0] = 0;
            return;
        }
        m_pFormat(index, PedalParameter::TruncateGuiValue(value), text);
        this->AppendParameterLabel(this->m_pParamTable, NumParams, index, text);
    }

protected:
    CKSFXPdlTextTableVst(audioMasterCallback audioMaster, const char* name, const SParamDesc* table,
                         ValueFormatter format, int numUserParams = NumParams)
        : Base(audioMaster, table), m_pszName(name), m_pFormat(format), m_iNumUserParams(numUserParams)
    {
    }

    // The GUI value of a row as given, truncated; returned for the caller's conversion.
    int StoreGuiValue(int index, float value)
    {
        const int v = PedalParameter::TruncateGuiValue(value);
        this->m_aiParam[index] = v;
        return v;
    }

    // A row's stored value kept inside the row's range: what filters are designed from.
    int ClampedValue(int index) const { return PedalParameter::ClampToRow(this->m_aiParam[index], this->m_pParamTable[index]); }

private:
    const char* m_pszName;
    ValueFormatter m_pFormat;
    int m_iNumUserParams;
};
