#pragma once

#include "dsp/delay/KSFXDlyShared.h"

#include <atomic>
#include <cstdint>

// The hold and reverse delay engine: a mono loop of up to 8 s (both inputs
// summed, the delayed signal added to each channel) through a one-pole tone
// low-pass. HOLD glides the loop gain to exactly 1.0 so that the loop repeats
// without decay while new playing is added; the reverse model reads the memory
// backwards in windows with a crossfade at each window end.
class CKSFXDlyHoldDelayVst : public CKSFXDlyTapTempoVst
{
public:
    enum EParam
    {
        kTime,
        kFeedback,
        kTone,
        kMix,
        kHold,
        kFactor,
        kInput,
        kHoldInt
    };
    static constexpr int kNumParams = 8;
    static constexpr int kDelaySamples = 524288;
    static constexpr std::int32_t kDelayMask = kDelaySamples - 1;
    // Samples after engaging HOLD from which the loop gain is exactly 1.0: trunc(44,100) × 0.05.
    static constexpr int kHoldEngageSamples = 2205;
    // A reverse window fades out over its last trunc(44,100 × 0.02) samples of distance.
    static constexpr int kReverseFadeDistance = 882;

#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        std::int32_t iReverse;
        std::int32_t iHoldState;
        float fHoldCoef;
        float fDryLevel;
        float fWetLevel;
        float fDelayLength;
        float fFeedbackTarget;
        float fToneCoefTarget;
        float fInputLevelTarget;
        float fLoopGain;
        float fToneLpf;
        float fHoldGain;
        float fReverseEnv;
        float fNextWrite;
        float fWetSample;
        float fLoopSample;
        std::int32_t iReadPos;
        std::int32_t iLoopPos;
        float fInputLevelSmooth;
        float fFeedbackSmooth;
        float fToneCoefSmooth;
        float fWetLevelSmooth;
        std::int32_t iWritePos;
        std::int32_t iBeatCount;
    };
#pragma pack(pop)

    struct SModel
    {
        SParamTable table;
        VstInt32 uniqueId;
        const SModuleRam* initRam;
        const EParam* roles;
        int tapTimeoutSamples;
    };

    explicit CKSFXDlyHoldDelayVst(audioMasterCallback audioMaster);
    ~CKSFXDlyHoldDelayVst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    virtual void InitializeHoldDelayCommonRam();

    void UpdateTime();
    void UpdateFeedback();
    void UpdateTone();
    void UpdateInput();
    void UpdateHoldInt();

    const SModuleRam& ModuleRam() const { return *m_pHoldDelayRam; }

protected:
    void InstallModel(const SModel& model);
    int ParamIndex(EParam role) const;
    bool IsReverse() const { return m_pInitRam->iReverse != 0; }

    SModuleRam* m_pHoldDelayRam = nullptr;
    float* m_pDelayMemory = nullptr;
    const SModel* m_pModel = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    int m_iTime = 0;
    float m_fFeedback = 0.0f;
    float m_fTone = 0.0f;
    float m_fMix = 0.0f;
    float m_fInput = 0.0f;
    int m_iHoldInt = 0;
    int m_iHold = 0;
    std::atomic<std::int32_t> m_iHoldCount { 0 };

private:
    void ApplyParameter(EParam role, int value, int index);
    void ZeroDelayMemory();
};
