#pragma once

#include "dsp/framework/KSFXVst.h"
#include "dsp/framework/SpeedTable.h"

#include <cstdint>

// "MULTI TAP CHORUS": the mono sum in one delay line, three taps swept by one
// triangle LFO at three phases, added to the untouched dry signal: tap 1 left,
// tap 2 right, tap 3 at half level on both. The outputs are not limited (they
// reach 2.5 at full scale). SPEED can be tapped. Two inputs, two outputs.
class CKSFXModMultiTapChorusVst : public CKSFXVst
{
public:
    enum Parameter
    {
        kSpeed,
        kDepth,
        kTime,
        kMix,
        kFactor,
        kLfoLpfFc,
        kNumParams
    };
    static constexpr int kNumUserParams = 5;
    static constexpr int kNumTaps = 3;
    static constexpr int kDelaySamples = 131072; // positions masked with 0x1FFFF

    // Module block, in RAM order.
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fLfoLpfCoef;
        float fSpeedInc;
        float fDepthTarget;      // sweep in seconds
        std::int32_t iTimeTarget; // base delay in samples
        float fMixTarget;
        float afLfoLpf[kNumTaps];
        float afTapSample[2 * kNumTaps]; // per tap: the sample at the whole delay, the one a step older
        float afTapFrac[kNumTaps];
        std::int32_t iPhase;
        std::int32_t iWritePos;
        std::int32_t iBeatCount;
        float fSpeedSmooth;
        float fDepthSmooth;
        float fMixSmooth;
    };
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + sizeof(SModuleRam) + kDelaySamples * sizeof(float);

    static const SParamDesc sm_amModMultiTapChorusParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModMultiTapChorus;

    explicit CKSFXModMultiTapChorusVst(audioMasterCallback audioMaster);
    ~CKSFXModMultiTapChorusVst() override;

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

private:
    void FormatValue(int index, int value, bool current, char* text);
    void ZeroDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_afSpeedTable[KSFX::kSpeedTableSize];
    int m_aiParam[kNumParams] = {};
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
    float m_fDepth = 0.0f;
    float m_fTime = 0.0f;
    float m_fMix = 0.0f;
    float m_fLfoLpfFc = 0.0f;
    int m_iFactor = 0;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // samples per SPEED cycle, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};
