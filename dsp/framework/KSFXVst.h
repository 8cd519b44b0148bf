#pragma once

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/EQCoefficients.h"
#include "dsp/framework/ParamDesc.h"
#include "dsp/framework/Parameter.h"
#include "platform/vst/AudioEffectX.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// One word of the static RAM tables: a float or a 32-bit integer bit pattern.
union UKSFXRamWord
{
    constexpr UKSFXRamWord(float value) : f(value) {}
    constexpr UKSFXRamWord(std::int32_t value) : i(value) {}
    float f;
    std::int32_t i;
};

// Base class of every effect module. A module keeps all coefficients and signal
// state in one DSP RAM block (constants block, common block, module block, then
// any delay memory), describes its parameters with a static SParamDesc table and
// is driven by the command protocol behind vendorSpecific.
//
// The 29 module operations below keep their order: modules override them in
// place and declare their own virtual operations after GetUniqueId.
//
// Threads: ProcessReplacing runs on the audio thread; parameter writes, tap
// notifications, clears and queries come from the message thread while audio
// runs, without a lock. Coefficient words are therefore written one word at a
// time with AddEventFloat / AddEventInt (relaxed atomic stores) and read on the
// audio side with KSFX::LoadWord; a block typically loads its words once at its
// start and stores its states once at its end (KSFX::StoreWord).
//
// A module's constructor, in order: setNumInputs / setNumOutputs; AllocateDspRam
// (its size); InitializeCommonRam; UpdateParamIntCoef; point its module block at
// ModuleRecord; setUniqueID (vstFourCharId); copy its init image; SetSampleRate
// (GetSampleRate ()); apply every default through SetParameterFromGui. Its
// destructor calls FreeDspRam. Modules with a descriptor table stand on
// CKSFXTableModule (TableModule.h), which answers the identity, table, value and
// text operations from the table; the helpers below are what it is made of.
// Opcode 0 and setParameter put the value rule (ValueRule.h) in front of every
// module. tests/dsp/framework/TestGainModule is a complete small example on the
// base itself; docs/adding-a-module.md lists the files a new module touches.
class CKSFXVst : public AudioEffectX
{
public:
    explicit CKSFXVst(audioMasterCallback audioMaster);
    ~CKSFXVst() override;

    // Plug-in level operations, forwarded to the module operations.
    void suspend() override;
    void resume() override;
    void setSampleRate(float sampleRate) override;
    void setBlockSize(VstInt32 blockSize) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    VstInt32 getPlugCategory() override;
    // The command protocol: opcodes 0 to 12 (see KSFXVst.cpp); always 0.
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float value) override;

    // Module operations, in slot order. "Nothing" defaults leave outputs untouched.
    virtual void Process(float** inputs, float** outputs, int frames) = 0;                   // 1
    virtual void ProcessReplacing(float** inputs, float** outputs, int frames) = 0;          // 2
    virtual void SetParameterFromGui(int index, float value);                                // 3
    virtual void GetParameterFromGui(int index, float* out);                                 // 4
    virtual void GetParameterDescription(int index, int field, void* out);                   // 5
    virtual void GetNumParameters(int kind, int* out);                                       // 6
    virtual void GetParameterString(int index, char* text);                                  // 7
    virtual void GetParameterValueString(int index, float value, char* text);                // 8
    virtual void GetDspValue(int index, float* out);                                         // 9
    virtual void GetNumDspValues(int index, int* out);                                       // 10
    virtual void NotifyDsp(int code, void* data);                                            // 11
    virtual void SetExpPedalMinMaxParameter(int minimum, int maximum);                       // 12
    virtual void InitializeDspRam();                                                         // 13
    virtual void ClearDspRam();                                                              // 14
    virtual void SetParameter(int index, float value01, int time);                           // 15
    virtual float GetParameter(int index);                                                   // 16 (0.0)
    virtual void GetParameterLabel(int index, char* text);                                   // 17
    virtual void GetParameterDisplay(int index, char* text);                                 // 18
    virtual void GetParameterName(int index, char* text);                                    // 19
    virtual bool GetEffectName(char* text);                                                  // 20 (true)
    virtual bool GetProductString(char* text);                                               // 21 (true)
    virtual int GetVendorVersion();                                                          // 22 (0)
    virtual void SetBlockSize(int frames);                                                   // 23
    virtual void Suspend();                                                                  // 24
    virtual void Resume();                                                                   // 25
    virtual void SetSampleRate(float rate);                                                  // 26
    virtual float GetSampleRate();                                                           // 27
    virtual bool IsDspRamInitialized();                                                      // 28
    virtual void SetStateOfInitialize(bool state);                                           // 29
    virtual int GetUniqueId();                                                               // 0

    // Coefficient designers at the rate GetSampleRate gives now.
    float CalculateTimeConstantCoeff(float milliseconds);
    void CalculateHpfCoeffs(float frequency, SEQCoefficients* out);
    void CalculateLpfCoeffs(float frequency, SEQCoefficients* out);
    void CalculatePEqCoeffs(float frequency, float gainDb, float q, SEQCoefficients* out);
    void CalculateBpfCoeffs(float frequency, float q, SEQCoefficients* out);
    void CalculateLowSEqCoeffs(float frequency, float gainDb, SEQCoefficients* out);
    void CalculateHighSEq1Coeffs(float frequency, float gainDb, SEQCoefficients* out);
    void CalculateHighSEq2Coeffs(float frequency, float gainDb, SEQCoefficients* out);

    // Curves of a 0 to 1 control; not clamped.
    static float CalculateACurve(float x);    // x²
    static float CalculateRevACurve(float x); // (1 − x)²
    static float CalculateCCurve(float x);    // 1 − (1 − x)²
    static float CalculateRevCCurve(float x); // 1 − x²

    // DSP RAM layout: 48 constant words, 81 common words, then the module block.
    static constexpr int kRamConstantWords = 48;
    static constexpr int kCommonRamWords = 81;
    static constexpr int kModuleRamOffsetWords = kRamConstantWords + kCommonRamWords;
    static constexpr std::size_t kModuleRamOffsetBytes = kModuleRamOffsetWords * sizeof(float); // 516
    static constexpr int kCommonWordSmoothing = 0;   // the 40 ms smoothing coefficient
    static constexpr int kCommonWordSampleRate = 17; // the fixed processing rate 44100.0

    static const UKSFXRamWord sm_mRamConstants[kRamConstantWords];
    static const UKSFXRamWord sm_mInitRamCommon[kCommonRamWords];

    // Tempo factors: display texts and multipliers 1/6 … 4 for FACTOR indexes 0 to 11.
    static constexpr int kNumTempoFactors = 12;
    static const char m_asFactorValueString[kNumTempoFactors][8];
    static float GetTempoFactor(int factorIndex); // 0 outside 0 to 11
    // interval × factor in single precision, as count/6, count×0.25, count/3, count×0.5, count×2/3,
    // count×3×0.25, count, count×4/3, count×3×0.5, count×2, count×3, count×4; 0 outside 0 to 11.
    static float ApplyTempoFactor(float interval, int factorIndex);

    // Text copies. Strcpy always terminates within capacity; Strncpy copies at most
    // min(capacity, count) characters, pads with zero bytes and adds no terminator
    // when the source fills the width.
    static void Strcpy(char* destination, int capacity, const char* source);
    static void Strncpy(char* destination, int capacity, const char* source, int count);

    static constexpr int kProgramNameCapacity = 25; // 24 characters and the terminator
    static constexpr int kEffectNameCapacity = 32;
    static constexpr int kProductStringCapacity = 64;
    static constexpr int kParamNameCapacity = 32;
    static constexpr int kParamLabelCapacity = 8;
    static constexpr VstInt32 kVendorVersion = 0x01000000; // what modules return from GetVendorVersion

protected:
    // A GUI value for the row at index after the value rule (ValueRule.h), with the
    // row's ends and default as the module describes them; what opcode 0 and
    // setParameter hand to SetParameterFromGui.
    float GuardGuiValue(int index, float value);

    // Immediate coefficient writes: time 0 or less stores value at once (a relaxed
    // atomic store); a positive time stores nothing.
    static void AddEventFloat(int time, float* destination, float value);
    static void AddEventInt(int time, std::int32_t* destination, std::int32_t value);

    // Copies the constants and the common image to the start of the DSP RAM, then
    // writes the 40 ms smoothing coefficient into common word 0.
    void InitializeCommonRam();
    // Recomputes the 40 ms smoothing coefficient at the current rate into common word 0.
    void UpdateParamIntCoef();

    // Allocates a zeroed, 16-byte aligned DSP RAM of at least bytes (constants and
    // common block included) and sets m_bDspRamAllocated; the module's destructor
    // calls FreeDspRam.
    void AllocateDspRam(std::size_t bytes);
    void FreeDspRam();
    float* GetCommonRam() { return m_pDspRam + kRamConstantWords; }
    void* GetModuleRamStart() { return m_pDspRam + kModuleRamOffsetWords; }
    // The module block as its record. The block starts 516 bytes into the RAM, so a
    // record may ask for no more than 4-byte alignment (pointers in it are RamPointer).
    template <typename Record>
    Record* ModuleRecord()
    {
        static_assert(alignof(Record) <= 4, "the module block is only 4-byte aligned");
        return static_cast<Record*>(GetModuleRamStart());
    }
    // Relaxed read of the smoothing coefficient (audio side).
    float GetSmoothingCoef() const { return KSFX::LoadWord(m_pDspRam[kRamConstantWords + kCommonWordSmoothing]); }

    // Descriptor-table helpers for the common module pattern; every one ignores an
    // index outside 0 to count − 1 (a name or label query then yields an empty text).
    static void CopyParameterDescription(const SParamDesc* table, int count, int index, int field, void* out);
    static void CopyParameterName(const SParamDesc* table, int count, int index, char* text);
    static void CopyParameterLabel(const SParamDesc* table, int count, int index, char* text);
    // Appends at most 8 characters of the row's label to text.
    static void AppendParameterLabel(const SParamDesc* table, int count, int index, char* text);
    // QuantizeToInt (x01, steps, trunc(min)) of the row, then SetParameterFromGui through the slot.
    void SetParameterQuantized(const SParamDesc* table, int count, int index, float x01);
    // RegulateFromInt (trunc(value), steps, trunc(min)) of the row; 0 outside the table.
    static float GetParameterRegulated(const SParamDesc* table, int count, int index, float value);

    // Tap tempo (NotifyDsp codes 0 first tap, 1 next tap, 2 cancel) with an int
    // result at data. intervalToValue (int samples counted since the first tap) →
    // the target's value in its units, already multiplied by the factor and clamped
    // to the target's range; it is applied with SetParameterFromGui (target, value).
    template <typename IntervalToValue>
    void NotifyTapTempo(int code, void* data, int targetIndex, IntervalToValue&& intervalToValue);
    // Once per sample on the audio thread: while a tap waits, a count that has
    // reached timeoutSamples expires the tap (flag and count cleared), otherwise the
    // count grows by one. Returns whether a tap waited at this sample (the beat LED
    // is lit then), also on the sample that expires it.
    bool CountTapTempoSample(int timeoutSamples);
    // Clears the waiting flag and the interval count.
    void ResetTapTempo();

    float* m_pDspRam = nullptr;
    bool m_bDspRamAllocated = false;
    bool m_bDspRamInitialized = false;
    char m_szProgramName[kProgramNameCapacity];
    std::atomic<bool> m_bTapWaiting { false };
    std::atomic<int> m_iTapCount { 0 };

private:
    static void CopyFieldText(const char* field, int width, char* text);

    std::size_t m_dspRamBytes = 0;
};

template <typename IntervalToValue>
void CKSFXVst::NotifyTapTempo(int code, void* data, int targetIndex, IntervalToValue&& intervalToValue)
{
    auto* result = static_cast<std::int32_t*>(data);
    switch (code)
    {
    case 0:
        m_bTapWaiting.store(true, std::memory_order_relaxed);
        if (result != nullptr)
            *result = 0;
        break;
    case 1:
    {
        if (!m_bTapWaiting.exchange(false, std::memory_order_relaxed))
        {
            if (result != nullptr)
                *result = -1;
            break;
        }
        const std::int32_t value = static_cast<std::int32_t>(intervalToValue(m_iTapCount.load(std::memory_order_relaxed)));
        SetParameterFromGui(targetIndex, static_cast<float>(value));
        if (result != nullptr)
            *result = value;
        m_iTapCount.store(0, std::memory_order_relaxed);
        break;
    }
    case 2:
        ResetTapTempo();
        break;
    default:
        break;
    }
}
