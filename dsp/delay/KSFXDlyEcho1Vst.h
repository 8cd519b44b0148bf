#pragma once

#include "dsp/delay/KSFXDlyShared.h"

#include <atomic>
#include <cstdint>

// The echo delay engine: a mono delay voiced like an analogue or tape echo. The
// read point is read with linear interpolation so that its distance can move
// (a slow drift, a triangle LFO or an envelope of the side-chain input 3); the
// repeats pass a low cut and a soft clipper on their way out and a state-variable
// low-pass (TONE) on their way back into the memory of 131,072 samples. Both
// inputs feed the delay; the same echo is added to each channel.
class CKSFXDlyEcho1Vst : public CKSFXVst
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
    static constexpr int kMaxParams = 7;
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
        const char* name;
        VstInt32 uniqueId;
        const SModuleRam* initRam;
        const SParamDesc* params;
        const EParam* roles;
        int numUserParams;
        int numParams;
        float lfoFcHz;         // corner of the read-distance smoothing
        std::int32_t lfoInc;   // fixed LFO increment, or −1 when SPEED sets it
        const float* speedTable; // SPEED index → Hz, for the SPEED texts
    };

    explicit CKSFXDlyEcho1Vst(audioMasterCallback audioMaster);
    ~CKSFXDlyEcho1Vst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void GetParameterString(int index, char* text) override;
    void GetParameterValueString(int index, float value, char* text) override;
    void GetDspValue(int index, float* out) override;
    void GetNumDspValues(int index, int* out) override;
    void NotifyDsp(int code, void* data) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterLabel(int index, char* text) override;
    void GetParameterDisplay(int index, char* text) override;
    void GetParameterName(int index, char* text) override;
    bool GetEffectName(char* text) override;
    bool GetProductString(char* text) override;
    int GetVendorVersion() override;
    void SetSampleRate(float rate) override;
    int GetUniqueId() override;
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
    void FormatValue(int index, int value, bool appendLabel, char* text);

    SModuleRam* m_pModuleRam = nullptr;
    float* m_pDelayMemory = nullptr;
    const SModel* m_pModel = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    SParamDesc m_amParamDesc[kMaxParams] = {};
    int m_aiParam[kMaxParams] = {};
    float m_fFeedback = 0.0f;
    float m_fInput = 0.0f;
    float m_fMix = 0.0f;
    float m_fTone = 0.0f;
    int m_iTime = 0;
    int m_iFactor = 0;
    std::atomic<float> m_fBeatLed { 0.0f };
    std::atomic<std::int32_t> m_iBeatLedOn { 0 };

private:
    void ZeroDelayMemory();
};
