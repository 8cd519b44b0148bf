#pragma once

#include "dsp/framework/KSFXVst.h"
#include "dsp/guitarpath/GuitarPathText.h"

// What the one-parameter guitar-path modules (high-pass, noise reduction,
// program level) answer alike: the parameter's text with its label, its label
// and name from the one row, their name as effect name and product string, the
// vendor version and no unique id of their own. The module gives the value text
// (GetParameterDisplay) and everything else.
class CKSFXSingleParamVst : public CKSFXVst
{
public:
    void GetParameterString(int index, char* text) override
    {
        if (index != 0)
        {
            text[0] = 0;
            return;
        }
        char value[GuitarPath::kParamTextCapacity];
        GetParameterDisplay(0, value);
        GuitarPath::JoinValueAndLabel(text, value, *m_pRow);
    }

    void GetParameterLabel(int index, char* text) override { CopyParameterLabel(m_pRow, 1, index, text); }
    void GetParameterName(int index, char* text) override { CopyParameterName(m_pRow, 1, index, text); }

    bool GetEffectName(char* text) override
    {
        Strcpy(text, kEffectNameCapacity, m_pName);
        return true;
    }

    bool GetProductString(char* text) override
    {
        Strcpy(text, kProductStringCapacity, m_pName);
        return true;
    }

    int GetVendorVersion() override { return kVendorVersion; }
    int GetUniqueId() override { return 0; }

protected:
    CKSFXSingleParamVst(audioMasterCallback audioMaster, const SParamDesc* row, const char* name)
        : CKSFXVst(audioMaster), m_pRow(row), m_pName(name)
    {
    }

private:
    const SParamDesc* m_pRow;
    const char* m_pName;
};
