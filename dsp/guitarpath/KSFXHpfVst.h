#pragma once

#include "dsp/framework/TableModule.h"

// "HPF": removes DC from the mono guitar input before anything else sees it. A
// fixed DC blocker; its one parameter is reported but does not take part.
class CKSFXHpfVst : public CKSFXTableModule<1>
{
public:
    struct SModuleRam
    {
        float afSection[5]; // b0, b1, two reserved words, a1 (designed from "HPF Fc", not used)
        float fX1;          // previous input
        float fY1;          // previous output
        float afReserved[2];
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);
    // The blocker's pole: a corner near 0.9 Hz at 44.1 kHz.
    static constexpr float kPole = 0.99987f;

    static const SParamDesc sm_amHpfParamDesc[1];
    static const SModuleRam sm_mInitRamFxHpf;

    explicit CKSFXHpfVst(audioMasterCallback audioMaster);
    ~CKSFXHpfVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

private:
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fHpfFc = 1.0f;
};
