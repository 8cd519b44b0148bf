#pragma once

#include "dsp/delay/KSFXDlyShared.h"

#include <cstdint>

// The delay engine of the delay slot: two delay lines in one stereo memory of
// 262,144 frames, a one-pole tone low-pass in the loop, ducking of the repeats
// by an envelope of the side-chain input (input 3), a second tap for the right
// output or a rhythm sum of two taps, tap tempo and a beat LED. The dry signal
// passes at unity; the repeats are added to it. The models differ only in their
// init image (tap mode, cross feed, rhythm) and parameter tables.
class CKSFXDlyDelayVst : public CKSFXDlyTapTempoVst
{
public:
    // What a parameter index controls; each model maps its indexes to these.
    enum EParam
    {
        kTime,
        kFeedback,
        kTone,
        kDucking,
        kMix,
        kFactor,
        kInput,
        kHpf,
        kEnvInt,
        kTapTime,
        kRhythm
    };
    static constexpr int kDelayFrames = 262144;
    static constexpr std::int32_t kDelayMask = kDelayFrames - 1;
    // trunc(44,100 × 4.0): a first tap waits this many samples for its second.
    static constexpr int kTapTimeoutSamples = 176400;
    // Per-sample decay of the ducking peak follower (bits 0x3F7FE002).
    static constexpr float kEnvDecay = 0.99951184f;

    // Module block, in RAM order. Packed to 4 bytes so that it sits at the
    // module offset of the DSP RAM (516 bytes) with its pointer word.
#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fTapRatio;
        std::int32_t iTapMode;
        std::int32_t iRhythmMix;
        float fInputLevelTarget;
        std::int32_t iCrossFeed;
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float fEnvDecay;
        float fEnvCoef;
        float fWetLevel;
        std::int32_t iDelayLength;
        float fFeedbackTarget;
        float fToneCoefTarget;
        float fDuckTarget;
        float fTap2Gain;
        float fTap1Gain;
        std::int32_t iTapDouble;
        float fToneLpfL;
        float fToneLpfR;
        float fDuckEnv;
        float fHpfIn;
        float fHpfOut;
        float fEnvPeak;
        float fTap1Sample;
        float fTap2Sample;
        float fNextWriteL;
        float fNextWriteR;
        float fRhythmSum;
        std::int32_t iWritePos;
        float fInputLevelSmooth;
        float fFeedbackSmooth;
        float fToneCoefSmooth;
        float fDuckSmooth;
        float fWetLevelSmooth;
        std::int32_t iBeatCount;
    };
#pragma pack(pop)

    // What a model gives its engine.
    struct SModel
    {
        SParamTable table;
        VstInt32 uniqueId;         // the AEffect id
        const SModuleRam* initRam; // init image
        const EParam* roles;       // what each index controls
    };

    explicit CKSFXDlyDelayVst(audioMasterCallback audioMaster);
    ~CKSFXDlyDelayVst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    virtual void InitializeDelayCommonRam();

    // Parameter updates, from the members to the DSP RAM.
    void UpdateTime();
    void UpdateFeedback();
    void UpdateTone();
    void UpdateDucking();
    void UpdateMix();
    void UpdateInput();
    void UpdateHpfCoeffs();
    void UpdateEnvIntCoeffs();

    // What tests look at.
    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }
    const float* DelayMemory() const { return m_pDelayMemory; }

protected:
    // The model's constructor: id, init image, descriptors, defaults in index order.
    void InstallModel(const SModel& model);
    // InitializeDspRam of every model; the flags say what the model keeps.
    void InitializeModelRam(bool keepTapRatio, bool keepRhythmGains);
    int ParamIndex(EParam role) const;
    void ApplyParameter(EParam role, int value, int index);

    SModuleRam* m_pModuleRam = nullptr;
    float* m_pDelayMemory = nullptr;
    const SModel* m_pModel = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    int m_iTime = 0;
    float m_fFeedback = 0.0f;
    float m_fTone = 0.0f;
    float m_fDucking = 0.0f;
    float m_fMix = 0.0f;
    float m_fInput = 0.0f;
    int m_iHpf = 0;
    int m_iEnvInt = 0;

private:
    void ZeroDelayMemory();
};
