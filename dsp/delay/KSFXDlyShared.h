#pragma once

// What the delay-slot modules share beyond the table base: the tapped interval as a
// TIME in milliseconds, GUI values made safe before they index anything, and the
// value texts.

#include "dsp/framework/TableModule.h"

#include <atomic>
#include <cstdint>

namespace KSFXDly
{
// A tapped interval of count samples times the FACTOR multiplier, as whole
// milliseconds at the host rate, kept inside the TIME row's [trunc(min), trunc(max)].
int TapIntervalMs(int count, int factorIndex, float sampleRate, const SParamDesc& timeRow);

// A GUI value as a whole number that is safe to use: truncated towards zero and
// kept inside the row's range; NaN gives the row's default.
int ClampedGuiValue(const SParamDesc& row, float value);
// The same without the range: for list rows, whose laws say themselves what a
// value outside the list does. Only NaN (the default) and values beyond ±10⁹ change.
int TruncatedGuiValue(const SParamDesc& row, float value);
// A value handed to a value-text query, truncated without overflow.
int TruncatedTextValue(float value);

// How a parameter's value is shown.
enum class EValueText
{
    kInteger,    // "%d"
    kTenth,      // "%.1f" of value × 0.1
    kTone,       // "%.1f" of value × 0.1 + 1
    kFactor,     // the tempo-factor text; empty outside 0 to 11
    kListNumber, // "%d" of value + 1
    kOnOff,      // GetParameterString: "ON" or "OFF"; the other texts "%d"
    kSpeed,      // the rate of a speed-table index in Hz (KSFX::FormatSpeedRate)
};

// Text capacity of the value-text queries.
constexpr int kValueTextCapacity = 24;

void FormatValueText(EValueText format, int value, char* text);

} // namespace KSFXDly

// The part every delay-slot engine shares: a copy of the model's descriptor table
// over the table base, GUI values kept inside their rows, value texts chosen per
// row with or without the label, tap tempo on TIME (index 0) with the FACTOR
// multiplier, and the two DSP values (waiting tap, beat LED). Engines add their DSP
// RAM, updates and processing.
class CKSFXDlyTapTempoVst : public CKSFXTableModule<10>
{
public:
    // What a model shows of itself.
    struct SParamTable
    {
        const char* name;                 // effect name and product string
        const SParamDesc* params;         // descriptor table
        const KSFXDly::EValueText* texts; // how each index is shown
        int numUserParams;
        int numParams;
        bool appendLabel;                 // GetParameterString / ValueString end with the label
        const float* speedTable;          // SPEED index → Hz, for kSpeed texts
    };

    explicit CKSFXDlyTapTempoVst(audioMasterCallback audioMaster);

    void Process(float** inputs, float** outputs, int frames) override;
    void GetParameterString(int index, char* text) override;
    void GetParameterValueString(int index, float value, char* text) override;
    void GetDspValue(int index, float* out) override;
    void GetNumDspValues(int index, int* out) override;
    void NotifyDsp(int code, void* data) override;

protected:
    // The DSP RAM of a delay module (two outputs): the common part, a module block
    // of moduleRamBytes and the zeroed delay memory of memoryFloats that follows
    // it; returns the delay memory.
    float* AllocateDelayRam(int numInputs, std::size_t moduleRamBytes, std::size_t memoryFloats);
    // Copies the model's table (again, in InitializeDspRam).
    void CopyParamTable(const SParamTable& table);
    // Stores a GUI value for index and returns the stored whole number: clamped
    // to the row's range, except list rows, whose laws say themselves what a value
    // outside the list does. False for an index without a row.
    bool StoreGuiValue(int index, float value, int& stored);
    // The 0 to 1 value of a plain row's stored number.
    float PlainValue(int index) const;
    // Zeroes the beat LED members and the tap state.
    void ResetBeatAndTap();

    const SParamTable* m_pModelTable = nullptr;
    SParamDesc m_amParamDesc[kMaxParams] = {};
    int m_iFactor = 0;
    std::atomic<float> m_fBeatLed { 0.0f };
    std::atomic<std::int32_t> m_iBeatLedOn { 0 };

private:
    // The display: the number alone (a switch as 0 or 1).
    void FormatValue(int index, int value, bool current, char* text) override;
    void FormatModelValue(int index, int value, bool forString, bool appendLabel, char* text);
};

namespace KSFXDly
{
inline float Square(float x)
{
    return x * x;
}

// The soft clipper of the echo heads: 0.5 × clamp(2y − y·|y|).
inline float SoftClipEcho(float y)
{
    const float magnitude = y < 0.0f ? -y : y;
    return 0.5f * KSFX::Limit(2.0f * y - y * magnitude);
}

// One step of the state-variable tone filter (low-pass output) with coefficient c
// and damping q; band is updated first and low uses the new band.
inline float StepToneSvf(float v, float c, float q, float& band, float& low)
{
    band = KSFX::Limit(KSFX::Guard(c * (v - q * band - low) + band));
    low = KSFX::Limit(KSFX::Guard(c * band + low));
    return low;
}

// Single-precision trunc(ms × 0.001 × rate) of a TIME, rate the common RAM's 44,100.
inline std::int32_t DelaySamples(int milliseconds, float rate)
{
    return static_cast<std::int32_t>(static_cast<float>(milliseconds) * 0.001f * rate);
}
} // namespace KSFXDly
