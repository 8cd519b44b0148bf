#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// "DUO PHASE": two six-stage phasers, each on its own triangle-shaped LFO, one
// after the other on the mono sum or side by side on left and right. SPEED1 can
// be tapped and drives the beat LED. Two inputs, two outputs.
class CKSFXModDuoPhaseVst : public CKSFXModTempoVst<7>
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
    static_assert(kNumParams == 7, "the base holds 7 values");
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
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

private:
    void UpdateMode();
    void FormatValue(int index, int value, bool current, char* text) override;

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fDepth = 0.0f;
    float m_fResonance = 0.0f;
    float m_fSpeed1 = 0.0f;
    float m_fSpeed2 = 0.0f;
    int m_iSpeed1 = 0;
    int m_iSpeed2 = 0;
    int m_iMode = 0;
    float m_fLfoLpfFc = 0.0f;
};
