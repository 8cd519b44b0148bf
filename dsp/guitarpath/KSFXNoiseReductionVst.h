#pragma once

#include "dsp/framework/TableModule.h"

// "NOISE REDUCTION": a noise gate on input 0 keyed by input 1, the guitar taken
// before the effect chain, so that it follows the picking rather than the
// distortion's noise. One control, "SENS": higher values open later and close
// deeper.
class CKSFXNoiseReductionVst : public CKSFXTableModule<1>
{
public:
    struct SModuleRam
    {
        float fEnvFastDecay;   // gating envelope: −60 dB in about 0.233 s
        float fEnvSlowDecay;   // rate envelope: −60 dB in about 0.642 s
        float afReserved0[2];
        float fThresholdScale; // from SENS
        float fRateScale;
        float fFloor;          // gain when closed, from SENS
        float fDetectGain;
        float fEnvFast;
        float fEnvSlow;
        float afReserved1[2];
        float fGateGain;       // the smoothed gate gain
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);
    static constexpr int kMaxSens = 50;

    static const SParamDesc sm_amNoiseReductionParamDesc[1];
    static const SModuleRam sm_mInitRamFxNoiseReduction;

    explicit CKSFXNoiseReductionVst(audioMasterCallback audioMaster);
    ~CKSFXNoiseReductionVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

private:
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    int m_aiParam[1] = {};
    float m_fSens = 0.0f;
};
