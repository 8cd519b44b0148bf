/*
 * Turns tap intervals, GUI numbers and stored parameter values into whole numbers and display
 * texts, and sets up the RAM and descriptor rows that delay engines build on. CopyParamTable has
 * to run before text queries, because they read m_pModelTable and the copied rows. A GUI number
 * passes through StoreGuiValue into m_aiParam, and GetParameterString later reads the stored
 * number back through FormatModelValue. Taps take the NotifyDsp path, where TapIntervalMs converts
 * a sample count into a TIME.
 */
#include "dsp/delay/KSFXDlyShared.h"

#include "dsp/framework/SpeedTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace KSFXDly
{
namespace
{
// Lies below the largest 32-bit int, so the cast is defined and kListNumber can still add 1.
constexpr float kTruncLimit = 1.0e9f;

// trunc(v) for v already inside ±kTruncLimit.
int truncWithin(float v, float low, float high)
{
    // The limits are applied before the cast, because converting a float outside the int range is
    // undefined.
    return static_cast<int>(std::fmin(std::fmax(v, low), high));
}
} // namespace

int TapIntervalMs(int count, int factorIndex, float sampleRate, const SParamDesc& timeRow)
{
    // With a multiplier of 1, 22,050 samples at 44,100 give 0.5 s and so 500 ms.
    const float seconds = CKSFXVst::ApplyTempoFactor(static_cast<float>(count), factorIndex) / sampleRate;
    const float ms = seconds * 1000.0f;
    const int low = static_cast<int>(timeRow.fMin);
    const int high = static_cast<int>(timeRow.fMax);
    // Compared as floats first, so that a zero or absurd host rate cannot overflow the conversion.
    if (!(ms >= static_cast<float>(low)))
        return low;
    // A zero rate with a positive count gives infinity and ends here; 0/0 gives NaN, which the
    // negated test above has already turned into low.
    if (ms >= static_cast<float>(high))
        return high;
    return static_cast<int>(ms);
}

int ClampedGuiValue(const SParamDesc& row, float value)
{
    if (std::isnan(value))
        return static_cast<int>(row.fDefault);
    // For a row of 0 to 99, 120.0 becomes 99, 42.9 becomes 42 and -3.0 becomes 0.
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
    // No row is at hand to supply a default, so NaN reads as 0.
    if (std::isnan(value))
        return 0;
    return truncWithin(value, -kTruncLimit, kTruncLimit);
}

void FormatValueText(EValueText format, int value, char* text)
{
    // The caller's buffer must hold kValueTextCapacity characters, terminator included.
    switch (format)
    {
    case EValueText::kInteger:
        std::snprintf(text, kValueTextCapacity, "%d", value);
        break;
    case EValueText::kTenth:
        std::snprintf(text, kValueTextCapacity, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f));
        break;
    case EValueText::kTone:
        // A stored 25 reads "3.5" here but "2.5" as kTenth.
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
    : CKSFXTableModule(audioMaster, "", nullptr, 0, 0)
{
}

float* CKSFXDlyTapTempoVst::AllocateDelayRam(int numInputs, std::size_t moduleRamBytes, std::size_t memoryFloats)
{
    setNumInputs(numInputs);
    setNumOutputs(2);
    // Rounds the module block up to a multiple of 16 bytes, so 100 becomes 112 and the delay
    // memory starts at a 16-byte step from the module record.
    const std::size_t block = (moduleRamBytes + 15) / 16 * 16;
    AllocateDspRam(kModuleRamOffsetBytes + block + memoryFloats * sizeof(float));
    InitializeCommonRam();
    UpdateParamIntCoef();
    // The result points into the DSP RAM just allocated, so it must not be freed on its own.
    return reinterpret_cast<float*>(ModuleRecord<char>() + block);
}

void CKSFXDlyTapTempoVst::CopyParamTable(const SParamTable& table)
{
    // Only the pointer is kept, so the model's table must outlive the engine; its rows are copied
    // below.
    m_pModelTable = &table;
    // The cap keeps the copy inside m_amParamDesc, which has kMaxParams rows.
    const int count = table.numParams < kMaxParams ? table.numParams : kMaxParams;
    std::memcpy(m_amParamDesc, table.params, sizeof(SParamDesc) * static_cast<std::size_t>(count));
    SetTable(m_amParamDesc, count, table.numUserParams);
    SetName(table.name);
}

bool CKSFXDlyTapTempoVst::StoreGuiValue(int index, float value, int& stored)
{
    if (!HasRow(index))
        return false;
    const SParamDesc& row = m_amParamDesc[index];
    // A list row can therefore store a number outside its list, and code that indexes with
    // m_aiParam must handle that itself.
    stored = row.iKind == kParamKindList ? KSFXDly::TruncatedGuiValue(row, value) : KSFXDly::ClampedGuiValue(row, value);
    m_aiParam[index] = stored;
    return true;
}

float CKSFXDlyTapTempoVst::PlainValue(int index) const
{
    return CParameter::RegulateFromInt(m_aiParam[index], m_amParamDesc[index].iSteps, 0);
}

// The relaxed stores keep each value whole but set no order between them, so another thread may
// see one cleared before the other.
void CKSFXDlyTapTempoVst::ResetBeatAndTap()
{
    m_iBeatLedOn.store(0, std::memory_order_relaxed);
    m_fBeatLed.store(0.0f, std::memory_order_relaxed);
    ResetTapTempo();
}

void CKSFXDlyTapTempoVst::Process(float**, float**, int) {}

void CKSFXDlyTapTempoVst::FormatModelValue(int index, int value, bool forString, bool appendLabel, char* text)
{
    if (!HasRow(index))
    {
        text[0] = 0;
        return;
    }
    const KSFXDly::EValueText format = m_pModelTable->texts[index];
    if (format == KSFXDly::EValueText::kSpeed)
    {
        // The speed table needs at least iSteps entries: with 128 steps, -1 reads entry 0 and 200
        // reads entry 127.
        const int top = m_amParamDesc[index].iSteps - 1;
        KSFX::FormatSpeedRate(m_pModelTable->speedTable[value < 0 ? 0 : (value > top ? top : value)], text);
    }
    else if (format == KSFXDly::EValueText::kOnOff && !forString)
        KSFXDly::FormatValueText(KSFXDly::EValueText::kInteger, value, text);
    else
        KSFXDly::FormatValueText(format, value, text);
    if (appendLabel)
        AppendParameterLabel(m_amParamDesc, m_iNumParams, index, text);
}

void CKSFXDlyTapTempoVst::FormatValue(int index, int value, bool, char* text)
{
    FormatModelValue(index, value, false, false, text);
}

void CKSFXDlyTapTempoVst::GetParameterString(int index, char* text)
{
    FormatModelValue(index, StoredValue(index), true, m_pModelTable->appendLabel, text);
}

void CKSFXDlyTapTempoVst::GetParameterValueString(int index, float value, char* text)
{
    // An index without a row has no limits to guard with; its value is only truncated, and
    // FormatModelValue then writes an empty text.
    const int v = KSFXDly::TruncatedTextValue(HasRow(index) ? GuardGuiValue(index, value) : value);
    FormatModelValue(index, v, false, m_pModelTable->appendLabel, text);
}

void CKSFXDlyTapTempoVst::GetDspValue(int index, float* out)
{
    ReadTapDspValue(index, m_fBeatLed.load(std::memory_order_relaxed), out);
}

void CKSFXDlyTapTempoVst::GetNumDspValues(int, int* out)
{
    *out = kNumTapDspValues;
}

void CKSFXDlyTapTempoVst::NotifyDsp(int code, void* data)
{
    // The lambda reads FACTOR and the host rate when it is called, so a change made before that
    // call counts. Row 0 is TIME, whose limits bound the result.
    NotifyTapTempo(code, data, 0, [this](int count) {
        return KSFXDly::TapIntervalMs(count, m_iFactor, GetSampleRate(), m_amParamDesc[0]);
    });
}
