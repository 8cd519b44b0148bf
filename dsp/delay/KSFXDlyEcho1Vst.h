#pragma once

#include "dsp/delay/KSFXDlyShared.h"

#include <cstdint>

// The echo delay engine: a mono delay voiced like an analogue or tape echo. The
// read point is read with linear interpolation so that its distance can move
// (a slow drift, a triangle LFO or an envelope of the side-chain input 3); the
// repeats pass a low cut and a soft clipper on their way out and a state-variable
// low-pass (TONE) on their way back into the memory of 131,072 samples. Both
// inputs feed the delay; the same echo is added to each channel.
class CKSFXDlyEcho1Vst : public CKSFXDlyTapTempoVst
{
public:
    enum EParam
    {
        kTime,
        kFeedback,
        kTone,
        kMix,
        kFactor,
        kInput,
        kLoDamp,
        kSpeed,
        kSens
    };
    static constexpr int kDelaySamples = 131072;
    static constexpr std::int32_t kDelayMask = kDelaySamples - 1;
    // trunc(44,100 + 44,100): the tap window.
    static constexpr int kTapTimeoutSamples = 88200;
    // 0.046 Hz × 2³² ÷ 44,100: the slow drift of ANALOG DELAY and ECHO PLUS.
    static constexpr std::int32_t kSlowLfoInc = 4480;
    // Lowest tone coefficient: one single-precision step above 0.0703125.
    static constexpr float kToneCoefMin = 0.0703125074505806f;
    static constexpr float kRead23 = 8388608.0f; // 2²³: read distances and LFO steps are held × 2⁻²³

#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float fInputLevelTarget;
        std::int32_t iDelayLength;
        float fFeedbackTarget;
        float fHpfB0;
        float fHpfB1;
        float fHpfPoleTarget;
        float fModComplement;
        float fSvfDamping;
        float fToneCoefTarget;
        float fWetLevel;
        float fDryLevel;
        float fEnvDecay;
        std::int32_t iLfoInc;
        float fVoiceA;
        float fVoiceB;
        float fNextWrite;
        float fFrac;
        float fLfoLpfCoef;
        float fSensTarget;
        float fEnvPeak;
        std::int32_t iPhase;
        float fHpfIn;
        float fHpfOut;
        float fSvfBand;
        float fSvfLow;
        float fModDelay;
        std::int32_t iWritePos;
        float* pDelayMemory;
        float fInputLevelSmooth;
        float fDelaySmooth;
        float fFeedbackSmooth;
        float fToneCoefSmooth;
        float fHpfPoleSmooth;
        float fWetLevelSmooth;
        float fSensSmooth;
        float fLfoIncSmooth;
        std::int32_t iBeatCount;
    };
#pragma pack(pop)

    struct SModel
    {
        SParamTable table;
        VstInt32 uniqueId;
        const SModuleRam* initRam;
        const EParam* roles;
        float lfoFcHz;       // corner of the read-distance smoothing
        std::int32_t lfoInc; // fixed LFO increment, or −1 when SPEED sets it
    };

    explicit CKSFXDlyEcho1Vst(audioMasterCallback audioMaster);
    ~CKSFXDlyEcho1Vst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    // Writes the pole of a first-order low-pass at hz into fLfoLpfCoef.
    virtual void CalcLfoFcCoeff(float hz);
    virtual void InitializeEcho1CommonRam();
    // The low-cut pole: a fixed 10 Hz high-pass; ECHO PLUS takes it from LO DAMP.
    virtual void UpdateLoDamp(int time);

    void UpdateDelayTime();
    void UpdateFeedBack();
    void UpdateTone();
    void UpdateInputLevel();
    void UpdateMix();

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

protected:
    void InstallModel(const SModel& model);
    // The model's own parameter (LO DAMP, SPEED, SENS) after it has been stored.
    void ApplyParameter(EParam role, int value, int index);

    SModuleRam* m_pModuleRam = nullptr;
    float* m_pDelayMemory = nullptr;
    const SModel* m_pModel = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fFeedback = 0.0f;
    float m_fInput = 0.0f;
    float m_fMix = 0.0f;
    float m_fTone = 0.0f;
    int m_iTime = 0;

private:
    void ZeroDelayMemory();
};
