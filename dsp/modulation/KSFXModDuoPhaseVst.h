#pragma once

#include "dsp/framework/KSFXVst.h"
#include "dsp/framework/SpeedTable.h"

#include <cstdint>

// "DUO PHASE": two six-stage phasers, each on its own triangle-shaped LFO, one
// after the other on the mono sum or side by side on left and right. SPEED1 can
// be tapped and drives the beat LED. Two inputs, two outputs.
class CKSFXModDuoPhaseVst : public CKSFXVst
{
public:
    enum Parameter
    {
        kSpeed1,
        kDepth,
        kResonance,
        kSpeed2,
        kMode,
        kFactor,
        kLfoLpfFc,
        kNumParams
    };
    static constexpr int kNumUserParams = 6;
    static constexpr int kNumModes = 5;
    static constexpr int kNumStages = 6;

    // Module block, in RAM order.
    struct SModuleRam
    {
        float fDryLevel;
        float fWetLevel;
        float fLfoTop;
        float fLfoLpfCoef;
        float fApCentre;
        float fApSwing;
        std::int32_t iLfo2PhaseOffset;
        std::int32_t iParallel;
        float fDepthTarget;
        float fSpeed1Inc;
        float fSpeed2Inc;
        float fResoTarget;
        float fIn1;
        float fIn2;
        std::int32_t iPhase1;
        std::int32_t iPhase2;
        float fLfo1Lpf;
        float fLfo2Lpf;
        float afChain1[kNumStages + 1]; // chain input, then the output of each stage
        float afChain2[kNumStages + 1];
        std::int32_t iBeatCount;
        float fSpeed1Smooth;
        float fDepthSmooth;
        float fResoSmooth;
        float fSpeed2Smooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amModDuoPhaseParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModDuoPhase;
    static const char m_asModeValues[kNumModes][8];

    explicit CKSFXModDuoPhaseVst(audioMasterCallback audioMaster);
    ~CKSFXModDuoPhaseVst() override;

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
    void UpdateMode();
    void FormatValue(int index, int value, bool current, char* text);

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_afSpeedTable[KSFX::kSpeedTableSize];
    int m_aiParam[kNumParams] = {};
    float m_fDepth = 0.0f;
    float m_fResonance = 0.0f;
    float m_fSpeed1 = 0.0f;
    float m_fSpeed2 = 0.0f;
    int m_iSpeed1 = 0;
    int m_iSpeed2 = 0;
    int m_iMode = 0;
    int m_iFactor = 0;
    float m_fLfoLpfFc = 0.0f;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // LFO 1 period in samples, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};
