#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// "MULTI TAP CHORUS": the mono sum in one delay line, three taps swept by one
// triangle LFO at three phases, added to the untouched dry signal: tap 1 left,
// tap 2 right, tap 3 at half level on both. The outputs are not limited (they
// reach 2.5 at full scale). SPEED can be tapped. Two inputs, two outputs.
class CKSFXModMultiTapChorusVst : public CKSFXModTempoVst<6>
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
    static_assert(kNumParams == 6, "the base holds 6 values");
    static constexpr int kNumUserParams = 5;
    static constexpr int kNumTaps = 3;
    static constexpr int kDelaySamples = 131072; // positions masked with 0x1FFFF

    // Module block, in RAM order.
    // Packed to 4 bytes: the module block sits 516 bytes into the RAM, and the
    // record holds a pointer word.
#pragma pack(push, 4)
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
#pragma pack(pop)
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + sizeof(SModuleRam) + kDelaySamples * sizeof(float);

    static const SParamDesc sm_amModMultiTapChorusParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModMultiTapChorus;

    explicit CKSFXModMultiTapChorusVst(audioMasterCallback audioMaster);
    ~CKSFXModMultiTapChorusVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

private:
    void FormatValue(int index, int value, bool current, char* text) override;
    void ZeroDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
    float m_fDepth = 0.0f;
    float m_fTime = 0.0f;
    float m_fMix = 0.0f;
    float m_fLfoLpfFc = 0.0f;
};
