#pragma once

#include "dsp/framework/KSFXVst.h"

// A small stereo module on the base, for tests and benchmarks only: a first-order
// high-pass, a smoothed gain in tenths of a dB and a tap-tempo TIME, written the
// way the real modules are (init image, descriptor table, AddEventFloat writes,
// block-wise relaxed loads and stores of the DSP RAM).
class CKSFXTestGainVst : public CKSFXVst
{
public:
    enum Parameter
    {
        kGain,   // tenths of a dB, −120 … 120
        kHpfFc,  // Hz, 1 … 2000
        kFactor, // tempo-factor index 0 … 11
        kTime,   // ms, 1 … 4000, set by tapping
        kVoice,  // hidden switch 0 … 1
        kNumParams
    };
    static constexpr int kNumUserParams = 4;
    static constexpr int kTapTimeoutSamples = 44100 * 4;

    // Module block, in RAM order.
    struct SModuleRam
    {
        float fGainTarget;
        float fGainSmooth;
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float afX1[2];
        float afY1[2];
        std::int32_t iTimeMs;
        std::int32_t iVoice;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amTestGainParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxTestGain;

    explicit CKSFXTestGainVst(audioMasterCallback audioMaster);
    ~CKSFXTestGainVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void GetParameterString(int index, char* text) override;
    void GetParameterValueString(int index, float value, char* text) override;
    void GetDspValue(int index, float* out) override;
    void GetNumDspValues(int index, int* out) override;
    void NotifyDsp(int code, void* data) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterLabel(int index, char* text) override;
    void GetParameterDisplay(int index, char* text) override;
    void GetParameterName(int index, char* text) override;
    bool GetEffectName(char* text) override;
    bool GetProductString(char* text) override;
    int GetVendorVersion() override;
    void SetSampleRate(float rate) override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }
    float* DspRam() { return m_pDspRam; }
    float* CommonRam() { return GetCommonRam(); }
    using CKSFXVst::AddEventFloat;
    using CKSFXVst::AddEventInt;
    using CKSFXVst::UpdateParamIntCoef;

private:
    void UpdateHpf();
    // The value as displayed, without the label.
    static void FormatValue(int index, float value, char* text);

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    int m_aiParam[kNumParams] = {};
};
