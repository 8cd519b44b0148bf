#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// "TEXTREM": a stereo tremolo. Each channel's level is switched by a pulse cut from
// a triangle LFO, smoothed by a one-pole low-pass and shaped by a cube; SPREAD
// shifts the right channel's LFO against the left and evens out the pulse. SPEED
// can be tapped and drives the beat LED. Two inputs, two outputs.
class CKSFXModTextremVst : public CKSFXModTempoRunVst<6, 5, 50, 51>
{
public:
    enum Parameter
    {
        kSpeed,
        kDepth,
        kSpread,
        kLevel,
        kFactor,
        kLfoLpfFc
    };
    // The speed run: 1.0 Hz (entry 50 of the speed table) to 10 Hz.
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
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

protected:
    void FormatValue(int index, int value, bool current, char* text) override;

private:

    SModuleRam* m_pModuleRam = nullptr;
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
    float m_fDepth = 0.0f;
    float m_fSpread = 0.0f;
    float m_fLevel = 0.0f;
    float m_fLfoLpfFc = 0.0f;
};
