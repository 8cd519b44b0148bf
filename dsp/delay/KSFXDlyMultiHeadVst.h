#pragma once

#include "dsp/delay/KSFXDlyShared.h"

#include <cstdint>

// "MULTI HEAD": a tape echo with three playback heads at about one third, two
// thirds and the whole of TIME; MODE chooses which heads sound. The head sum
// passes a fixed 80 Hz high-pass and a soft clipper; that is the echo in the
// outputs and, scaled by FEEDBACK, goes back to the record head with the new
// input through a state-variable low-pass (TONE). The loop is mono.
class CKSFXDlyMultiHeadVst : public CKSFXDlyTapTempoVst
{
public:
    enum EParamIndex
    {
        kTime,
        kFeedback,
        kTone,
        kMode,
        kMix,
        kFactor,
        kInput,
        kNumParams
    };
    static constexpr int kNumUserParams = 6;
    static constexpr int kNumModes = 5;
    static constexpr int kDelaySamples = 393216;
    // Not of the form 2ⁿ − 1: it drops bit 17, so a position reads back what was
    // written there within the last 131,072 positions, more than the longest delay.
    static constexpr std::int32_t kDelayMask = 0x5FFFF;
    // trunc(44,100 × 2): the tap window.
    static constexpr int kTapTimeoutSamples = 88200;
    static constexpr float kLowCutFrequency = 80.0f;
    static constexpr float kSvfDamping = 0.875f;
    // Heads 1 and 2 as fractions of the delay: 675/2048 and 1351/2048.
    static constexpr float kHead1Ratio = 0.32958984375f;
    static constexpr float kHead2Ratio = 0.65966796875f;

#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fInputLevelTarget;
        std::int32_t iDelayLength;
        float fFeedbackTarget;
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float fSvfDamping;
        float fToneCoefTarget;
        float afHeadGain[3];
        float fWetLevel;
        float fDryLevel;
        float afHead[3];
        float fNextWrite;
        float afHeadRatio[2];
        float fSvfBand;
        float fSvfLow;
        float fHpfIn;
        float fHpfOut;
        std::int32_t iWritePos;
        float fInputLevelSmooth;
        float fFeedbackSmooth;
        float fToneCoefSmooth;
        float fWetLevelSmooth;
        std::int32_t iBeatCount;
    };
#pragma pack(pop)

    static const SParamDesc sm_amDlyMultiHeadParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyMultiHead;

    explicit CKSFXDlyMultiHeadVst(audioMasterCallback audioMaster);
    ~CKSFXDlyMultiHeadVst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }
    // The three head distances in samples for a delay of delayLength samples.
    static void HeadDistances(std::int32_t delayLength, std::uint32_t distances[3]);

private:
    void UpdateLowCut();
    void ZeroDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    float* m_pDelayMemory = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    int m_iTime = 0;
    float m_fFeedback = 0.0f;
    float m_fTone = 0.0f;
    float m_fMix = 0.0f;
    float m_fInput = 0.0f;
    int m_iMode = 0;
};
