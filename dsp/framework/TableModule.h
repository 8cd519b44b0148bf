#pragma once

#include "dsp/framework/KSFXVst.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace KSFX
{
// A GUI value as a whole number without overflow: truncated toward zero, magnitudes
// beyond 10^9 held there. The value rule has already put a meant value in place of a
// damaged one; this only keeps a direct caller's value safe to convert.
inline int TruncateGuiValue(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::fmax(-1.0e9f, std::fmin(value, 1.0e9f)));
}

// The beat LED is lit for the first trunc(44100) × 0.1 samples of a beat.
constexpr int kBeatLedOnSamples = 4410;

// One sample of the beat LED: lit while a tap waits for its second (the counters
// rest); otherwise a count that has reached the period (compared unsigned; 0 before
// a speed is set keeps the LED lit) starts a new beat. Returns 1.0 lit, 0.0 dark.
inline float StepBeatLed(bool tapWaiting, std::uint32_t period, std::int32_t& beatCount, std::int32_t& ledOn)
{
    if (tapWaiting)
        return 1.0f;
    if (static_cast<std::uint32_t>(beatCount) >= period)
    {
        beatCount = 0;
        ledOn = 0;
        return 1.0f;
    }
    ++beatCount;
    if (ledOn < kBeatLedOnSamples)
    {
        ++ledOn;
        return 1.0f;
    }
    return 0.0f;
}
} // namespace KSFX

// The middle layer of a module with a descriptor table: its identity (name, vendor
// version), the table and its counts (a static table or the model's copy, which may
// change with the model), the GUI values kept as whole numbers, the host's normalised
// values quantized to and regulated from the rows, the three value texts from one
// per-row formatter, and tap tempo with the beat LED. A module keeps only its laws
// (SetParameterFromGui), its RAM record and ProcessReplacing.
//
// MaxParams sizes the stored values. Until a table is given the module has no
// parameters. Damaged values never reach the module: the command layer applies the
// value rule (ValueRule.h) first.
template <int MaxParams>
class CKSFXTableModule : public CKSFXVst
{
public:
    static constexpr int kMaxParams = MaxParams;

    void GetParameterFromGui(int index, float* out) override
    {
        if (HasRow(index))
            *out = static_cast<float>(m_aiParam[index]);
    }

    void GetParameterDescription(int index, int field, void* out) override
    {
        CopyParameterDescription(m_pParamTable, m_iNumParams, index, field, out);
    }

    // Kind 0 the user parameters, 1 all; left untouched while no table is given.
    void GetNumParameters(int kind, int* out) override
    {
        if (m_pParamTable == nullptr)
            return;
        if (kind == 0)
            *out = m_iNumUserParams;
        else if (kind == 1)
            *out = m_iNumParams;
    }

    void GetParameterDisplay(int index, char* text) override
    {
        if (HasRow(index))
            FormatValue(index, m_aiParam[index], true, text);
        else
            text[0] = 0;
    }

    void GetParameterString(int index, char* text) override
    {
        GetParameterDisplay(index, text);
        AppendParameterLabel(m_pParamTable, m_iNumParams, index, text);
    }

    void GetParameterValueString(int index, float value, char* text) override
    {
        if (!HasRow(index))
        {
            text[0] = 0;
            return;
        }
        FormatValue(index, KSFX::TruncateGuiValue(GuardGuiValue(index, value)), false, text);
        AppendParameterLabel(m_pParamTable, m_iNumParams, index, text);
    }

    void SetParameter(int index, float value01, int) override
    {
        SetParameterQuantized(m_pParamTable, m_iNumParams, index, value01);
    }

    // A one-position row reads 0.
    float GetParameter(int index) override
    {
        if (!HasRow(index))
            return 0.0f;
        return GetParameterRegulated(m_pParamTable, m_iNumParams, index, static_cast<float>(m_aiParam[index]));
    }

    void GetParameterLabel(int index, char* text) override { CopyParameterLabel(m_pParamTable, m_iNumParams, index, text); }
    void GetParameterName(int index, char* text) override { CopyParameterName(m_pParamTable, m_iNumParams, index, text); }

    bool GetEffectName(char* text) override
    {
        Strcpy(text, kEffectNameCapacity, m_pszName);
        return true;
    }

    bool GetProductString(char* text) override
    {
        Strcpy(text, kProductStringCapacity, m_pszProduct != nullptr ? m_pszProduct : m_pszName);
        return true;
    }

    int GetVendorVersion() override { return m_iVendorVersion; }

protected:
    // The text of one row's value: the number alone (the label is appended where the
    // query asks for it).
    using ValueFormatter = void (*)(int index, int value, char* text);

    CKSFXTableModule(audioMasterCallback audioMaster, const char* name, const SParamDesc* table, int numParams,
                     int numUserParams, ValueFormatter format = nullptr)
        : CKSFXVst(audioMaster), m_pParamTable(table), m_iNumParams(numParams < MaxParams ? numParams : MaxParams),
          m_iNumUserParams(numUserParams), m_pszName(name), m_pFormat(format)
    {
    }

    // The value texts of one row: value is the stored one when current (a speed then
    // from the rate in force), otherwise a given one. By default the formatter given
    // at construction, or "%d".
    virtual void FormatValue(int index, int value, bool, char* text)
    {
        if (m_pFormat != nullptr)
            m_pFormat(index, value, text);
        else
            std::snprintf(text, kValueTextCapacity, "%d", value);
    }

    // A model's table, counts and name (the table may be the model's copy in the object).
    void SetTable(const SParamDesc* table, int numParams, int numUserParams)
    {
        m_pParamTable = table;
        m_iNumParams = numParams < MaxParams ? numParams : MaxParams;
        m_iNumUserParams = numUserParams;
    }
    // The effect name, and a product string where it differs from the name.
    void SetName(const char* name, const char* product = nullptr)
    {
        m_pszName = name;
        m_pszProduct = product;
    }
    void SetVendorVersion(int version) { m_iVendorVersion = version; }

    bool HasRow(int index) const { return index >= 0 && index < m_iNumParams && index < MaxParams; }
    int StoredValue(int index) const { return HasRow(index) ? m_aiParam[index] : 0; }

    // Keeps a GUI value of a known row as a whole number; false (nothing kept) for
    // an index outside the table.
    bool StoreGuiValue(int index, float guiValue, int& value)
    {
        if (!HasRow(index))
            return false;
        value = KSFX::TruncateGuiValue(guiValue);
        m_aiParam[index] = value;
        return true;
    }

    // The same for a caller that has checked the index: returns the whole number kept.
    int StoreGuiValue(int index, float guiValue)
    {
        const int value = KSFX::TruncateGuiValue(guiValue);
        if (HasRow(index))
            m_aiParam[index] = value;
        return value;
    }

    // The stored value kept inside the row's range: what laws are designed from.
    int ClampedValue(int index) const
    {
        const int low = static_cast<int>(m_pParamTable[index].fMin);
        const int high = static_cast<int>(m_pParamTable[index].fMax);
        const int value = m_aiParam[index];
        return value < low ? low : (value > high ? high : value);
    }

    // Every row's default through SetParameterFromGui, in parameter order.
    void ApplyDefaults()
    {
        for (int i = 0; i < m_iNumParams; ++i)
            SetParameterFromGui(i, m_pParamTable[i].fDefault);
    }

    // Tap tempo and the beat LED as the tempo modules answer them: DSP value 0 the
    // waiting tap, 1 the LED; one sample of tap counting and the LED on the audio thread.
    static constexpr int kNumTapDspValues = 2;
    void ReadTapDspValue(int index, float beatLed, float* out) const
    {
        if (index == 0)
            *out = m_bTapWaiting.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
        else if (index == 1)
            *out = beatLed;
    }
    float StepTapAndBeat(int tapTimeoutSamples, std::uint32_t period, std::int32_t& beatCount, std::int32_t& ledOn)
    {
        return KSFX::StepBeatLed(CountTapTempoSample(tapTimeoutSamples), period, beatCount, ledOn);
    }

    static constexpr int kValueTextCapacity = 24;

    const SParamDesc* m_pParamTable;
    int m_iNumParams;
    int m_iNumUserParams;
    int m_aiParam[MaxParams] = {};

private:
    const char* m_pszName;
    const char* m_pszProduct = nullptr;
    int m_iVendorVersion = kVendorVersion;
    ValueFormatter m_pFormat;
};
