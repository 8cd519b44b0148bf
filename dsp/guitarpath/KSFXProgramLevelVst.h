#pragma once

#include "dsp/framework/TableModule.h"

// "PROGRAM LEVEL": the output level of a guitar program. 0 to 100 runs from
// silence to +3 dB along a C curve; 101 to 200 add a boost of up to four times.
class CKSFXProgramLevelVst : public CKSFXTableModule<1>
{
public:
    struct SModuleRam
    {
        float fLevelGain;
        float fBoostGain;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);
    static constexpr int kMaxLevel = 200;
    static constexpr int kDefaultLevel = 50;

    static const SParamDesc sm_amProgramLevelParamDesc[1];
    static const SModuleRam sm_mInitRamFxProgramLevel;

    explicit CKSFXProgramLevelVst(audioMasterCallback audioMaster);
    ~CKSFXProgramLevelVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void InitializeDspRam() override;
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
    float m_fLevel = 0.0f;
    float m_fBoost = 1.0f;
};
