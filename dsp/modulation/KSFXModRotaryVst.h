#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// "ROTARY": a rotating speaker from one rotor. The mono sum runs through a delay
// line read by a left and a right tap whose delays follow the rotor's triangle
// (pitch wobble) and whose levels follow its cube (amplitude wobble); the right tap
// runs an eighth of a rotation ahead. SPEED SW picks the slow or the fast rate and
// the rotor reaches it through a three-stage ramp set by ACCEL. SPEED1 can be
// tapped and drives the beat LED. Two inputs, two outputs.
class CKSFXModRotaryVst : public CKSFXModTempoRunVst<7, 6, 45, 56>
{
public:
    enum Parameter
    {
        kSpeed1,
        kDepth,
        kSpeed2,
        kAccel,
        kSpeedSw,
        kFactor,
        kLfoLpfFc
    };
    // The speed run: 0.8 Hz (entry 45 of the speed table) to 10 Hz.
    static constexpr int kDelaySamples = 131072;
    static constexpr int kTapTimeoutSamples = 55125; // trunc(44100 × 1.25)

    // Module block, in RAM order. It holds a pointer, so it sits on the next 8-byte
    // boundary after the common block.
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fLfo2Offset; // right tap's phase lead in 2^31 units
        float fLevel;      // dry level and base tap level
        float fLfoLpfCoef;
        std::int32_t iSpeedSelect;
        float fSpeed1Inc;
        float fSpeed2Inc;
        float fAccelTarget;
        float fDepthTarget; // seconds
        float afRotorSpeed[3];
        float afLfoLpf[2];
        float afTapSample[4]; // left then right: the two line samples fetched on the previous sample
        float afTapFrac[2];
        std::int32_t iPhase;
        std::int32_t iWritePos;
        std::int32_t iBeatCount;
        float fSpeed1Smooth;
        float fDepthSmooth;
        float fSpeed2Smooth;
        float fAccelSmooth;
    };
    static constexpr std::size_t kModuleRamAlign = alignof(SModuleRam);
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + kModuleRamAlign + sizeof(SModuleRam) + kDelaySamples * sizeof(float);

    static const SParamDesc sm_amModRotaryParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModRotary;

    explicit CKSFXModRotaryVst(audioMasterCallback audioMaster);
    ~CKSFXModRotaryVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterString(int index, char* text) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

protected:
    void FormatValue(int index, int value, bool current, char* text) override;

private:
    void AttachDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fSpeed1 = 0.0f;
    float m_fSpeed2 = 0.0f;
    int m_iSpeed1 = 0;
    int m_iSpeed2 = 0;
    int m_iSpeedSw = 0;
    float m_fDepth = 0.0f;
    float m_fAccel = 0.0f;
    float m_fLfoLpfFc = 0.0f;
};
