#include "dsp/delay/KSFXDlyShared.h"

#include "dsp/framework/SpeedTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace KSFXDly
{
namespace
{
constexpr float kTruncLimit = 1.0e9f;

// trunc(v) for v already inside ±kTruncLimit.
int truncWithin(float v, float low, float high)
{
    return static_cast<int>(std::fmin(std::fmax(v, low), high));
}
} // namespace

int TapIntervalMs(int count, int factorIndex, float sampleRate, const SParamDesc& timeRow)
{
    const float seconds = CKSFXVst::ApplyTempoFactor(static_cast<float>(count), factorIndex) / sampleRate;
    const float ms = seconds * 1000.0f;
    const int low = static_cast<int>(timeRow.fMin);
    const int high = static_cast<int>(timeRow.fMax);
    // Compared as floats first, so that a zero or absurd host rate cannot overflow the conversion.
    if (!(ms >= static_cast<float>(low)))
        return low;
    if (ms >= static_cast<float>(high))
        return high;
    return static_cast<int>(ms);
}

int ClampedGuiValue(const SParamDesc& row, float value)
{
    if (std::isnan(value))
        return static_cast<int>(row.fDefault);
    return truncWithin(value, row.fMin, row.fMax);
}

int TruncatedGuiValue(const SParamDesc& row, float value)
{
    if (std::isnan(value))
        return static_cast<int>(row.fDefault);
    return truncWithin(value, -kTruncLimit, kTruncLimit);
}

int TruncatedTextValue(float value)
{
    if (std::isnan(value))
        return 0;
    return truncWithin(value, -kTruncLimit, kTruncLimit);
}

void FormatValueText(EValueText format, int value, char* text)
{
    switch (format)
    {
    case EValueText::kInteger:
        std::snprintf(text, kValueTextCapacity, "%d", value);
        break;
    case EValueText::kTenth:
        std::snprintf(text, kValueTextCapacity, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f));
        break;
    case EValueText::kTone:
        std::snprintf(text, kValueTextCapacity, "%.1f",
                      static_cast<double>(static_cast<float>(value) * 0.1f + 1.0f));
        break;
    case EValueText::kFactor:
        if (value >= 0 && value < CKSFXVst::kNumTempoFactors)
            CKSFXVst::Strcpy(text, kValueTextCapacity, CKSFXVst::m_asFactorValueString[value]);
        else
            text[0] = 0;
        break;
    case EValueText::kListNumber:
        std::snprintf(text, kValueTextCapacity, "%d", value + 1);
        break;
    case EValueText::kOnOff:
        CKSFXVst::Strcpy(text, kValueTextCapacity, value != 0 ? "ON" : "OFF");
        break;
    case EValueText::kSpeed: // needs the table: KSFX::FormatSpeedRate
        std::snprintf(text, kValueTextCapacity, "%d", value);
        break;
    }
}
} // namespace KSFXDly

// ---- CKSFXDlyTapTempoVst ----

CKSFXDlyTapTempoVst::CKSFXDlyTapTempoVst(audioMasterCallback audioMaster)
    : CKSFXVst(audioMaster)
{
}

float* CKSFXDlyTapTempoVst::AllocateDelayRam(int numInputs, std::size_t moduleRamBytes, std::size_t memoryFloats)
{
    setNumInputs(numInputs);
    setNumOutputs(2);
    const std::size_t block = (moduleRamBytes + 15) / 16 * 16;
    AllocateDspRam(kModuleRamOffsetBytes + block + memoryFloats * sizeof(float));
    InitializeCommonRam();
    UpdateParamIntCoef();
    return reinterpret_cast<float*>(static_cast<char*>(GetModuleRamStart()) + block);
}

void CKSFXDlyTapTempoVst::ApplyDefaults()
{
    for (int i = 0; i < m_pParamTable->numParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
}

void CKSFXDlyTapTempoVst::CopyParamTable(const SParamTable& table)
{
    m_pParamTable = &table;
    const int count = table.numParams < kMaxParams ? table.numParams : kMaxParams;
    std::memcpy(m_amParamDesc, table.params, sizeof(SParamDesc) * static_cast<std::size_t>(count));
}

bool CKSFXDlyTapTempoVst::StoreGuiValue(int index, float value, int& stored)
{
    if (m_pParamTable == nullptr || index < 0 || index >= m_pParamTable->numParams)
        return false;
    const SParamDesc& row = m_amParamDesc[index];
    stored = row.iKind == kParamKindList ? KSFXDly::TruncatedGuiValue(row, value) : KSFXDly::ClampedGuiValue(row, value);
    m_aiParam[index] = stored;
    return true;
}

float CKSFXDlyTapTempoVst::PlainValue(int index) const
{
    return CParameter::RegulateFromInt(m_aiParam[index], m_amParamDesc[index].iSteps, 0);
}

void CKSFXDlyTapTempoVst::ResetBeatAndTap()
{
    m_iBeatLedOn.store(0, std::memory_order_relaxed);
    m_fBeatLed.store(0.0f, std::memory_order_relaxed);
    ResetTapTempo();
}

void CKSFXDlyTapTempoVst::Process(float**, float**, int) {}

void CKSFXDlyTapTempoVst::GetParameterFromGui(int index, float* out)
{
    if (index >= 0 && index < kMaxParams)
        *out = static_cast<float>(m_aiParam[index]);
}

void CKSFXDlyTapTempoVst::GetParameterDescription(int index, int field, void* out)
{
    CopyParameterDescription(m_amParamDesc, m_pParamTable->numParams, index, field, out);
}

void CKSFXDlyTapTempoVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0)
        *out = m_pParamTable->numUserParams;
    else if (kind == 1)
        *out = m_pParamTable->numParams;
}

void CKSFXDlyTapTempoVst::FormatValue(int index, int value, bool forString, bool appendLabel, char* text)
{
    if (index < 0 || index >= m_pParamTable->numParams)
    {
        text[0] = 0;
        return;
    }
    const KSFXDly::EValueText format = m_pParamTable->texts[index];
    if (format == KSFXDly::EValueText::kSpeed)
    {
        const int top = m_amParamDesc[index].iSteps - 1;
        KSFX::FormatSpeedRate(m_pParamTable->speedTable[value < 0 ? 0 : (value > top ? top : value)], text);
    }
    else if (format == KSFXDly::EValueText::kOnOff && !forString)
        KSFXDly::FormatValueText(KSFXDly::EValueText::kInteger, value, text);
    else
        KSFXDly::FormatValueText(format, value, text);
    if (appendLabel)
        AppendParameterLabel(m_amParamDesc, m_pParamTable->numParams, index, text);
}

void CKSFXDlyTapTempoVst::GetParameterString(int index, char* text)
{
    const bool inTable = index >= 0 && index < m_pParamTable->numParams;
    FormatValue(index, inTable ? m_aiParam[index] : 0, true, m_pParamTable->appendLabel, text);
}

void CKSFXDlyTapTempoVst::GetParameterValueString(int index, float value, char* text)
{
    FormatValue(index, KSFXDly::TruncatedTextValue(value), false, m_pParamTable->appendLabel, text);
}

void CKSFXDlyTapTempoVst::GetParameterDisplay(int index, char* text)
{
    const bool inTable = index >= 0 && index < m_pParamTable->numParams;
    FormatValue(index, inTable ? m_aiParam[index] : 0, false, false, text);
}

void CKSFXDlyTapTempoVst::GetDspValue(int index, float* out)
{
    KSFXDly::ReadTapDspValue(index, m_bTapWaiting.load(std::memory_order_relaxed),
                             m_fBeatLed.load(std::memory_order_relaxed), out);
}

void CKSFXDlyTapTempoVst::GetNumDspValues(int, int* out)
{
    *out = KSFXDly::kNumTapDspValues;
}

void CKSFXDlyTapTempoVst::NotifyDsp(int code, void* data)
{
    NotifyTapTempo(code, data, 0, [this](int count) {
        return KSFXDly::TapIntervalMs(count, m_iFactor, GetSampleRate(), m_amParamDesc[0]);
    });
}

void CKSFXDlyTapTempoVst::SetParameter(int index, float value01, int)
{
    SetParameterQuantized(m_amParamDesc, m_pParamTable->numParams, index, value01);
}

float CKSFXDlyTapTempoVst::GetParameter(int index)
{
    if (index < 0 || index >= m_pParamTable->numParams)
        return 0.0f;
    return GetParameterRegulated(m_amParamDesc, m_pParamTable->numParams, index,
                                 static_cast<float>(m_aiParam[index]));
}

void CKSFXDlyTapTempoVst::GetParameterLabel(int index, char* text)
{
    CopyParameterLabel(m_amParamDesc, m_pParamTable->numParams, index, text);
}

void CKSFXDlyTapTempoVst::GetParameterName(int index, char* text)
{
    CopyParameterName(m_amParamDesc, m_pParamTable->numParams, index, text);
}

bool CKSFXDlyTapTempoVst::GetEffectName(char* text)
{
    Strcpy(text, kEffectNameCapacity, m_pParamTable->name);
    return true;
}

bool CKSFXDlyTapTempoVst::GetProductString(char* text)
{
    Strcpy(text, kProductStringCapacity, m_pParamTable->name);
    return true;
}

int CKSFXDlyTapTempoVst::GetVendorVersion()
{
    return kVendorVersion;
}

void CKSFXDlyTapTempoVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
}

int CKSFXDlyTapTempoVst::GetUniqueId()
{
    return 0;
}
