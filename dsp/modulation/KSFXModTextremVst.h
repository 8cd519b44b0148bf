#pragma once

#include "dsp/framework/KSFXVst.h"

#include <cstdint>

// "TEXTREM": a stereo tremolo. Each channel's level is switched by a pulse cut from
// a triangle LFO, smoothed by a one-pole low-pass and shaped by a cube; SPREAD
// shifts the right channel's LFO against the left and evens out the pulse. SPEED
// can be tapped and drives the beat LED. Two inputs, two outputs.
class CKSFXModTextremVst : public CKSFXVst
{
public:
    enum Parameter
    {
        kSpeed,
        kDepth,
        kSpread,
        kLevel,
        kFactor,
        kLfoLpfFc,
        kNumParams
    };
    static constexpr int kNumUserParams = 5;
    static constexpr int kSpeedTableFirst = 50; // 1.0 Hz
    static constexpr int kSpeedTableSize = 51;  // to 10 Hz
    static constexpr int kTapTimeoutSamples = 44100;

    // Module block, in RAM order.
    struct SModuleRam
    {
        float fLfoLpfCoef;
        float fSpeedInc;
        float fSpreadOffset; // right LFO's phase offset in 2^31 units
        float fPulseThreshold;
        float fDepthInvTarget;
        float fLevelTarget;
        float fDepthInvSquare; // of the previous sample
        float afLfoLpf[2];
        std::int32_t iPhase;
        std::int32_t iBeatCount;
        float fSpeedSmooth;
        float fDepthInvSmooth;
        float fLevelSmooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amModTextremParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModTextrem;

    explicit CKSFXModTextremVst(audioMasterCallback audioMaster);
    ~CKSFXModTextremVst() override;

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
    const float* SpeedTable() const { return m_afSpeedTable; }

private:
    void FormatValue(int index, int value, bool current, char* text);

    SModuleRam* m_pModuleRam = nullptr;
    float m_afSpeedTable[kSpeedTableSize];
    int m_aiParam[kNumParams] = {};
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
    float m_fDepth = 0.0f;
    float m_fSpread = 0.0f;
    float m_fLevel = 0.0f;
    float m_fLfoLpfFc = 0.0f;
    int m_iFactor = 0;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // SPEED period in samples, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};
