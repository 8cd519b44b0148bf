#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// The chorus and flanger engine: one mono delay line read where a triangle LFO
// moves between a rest position (MANUAL, or TIME) and a full sweep (DEPTH). The
// delayed signal passes a fixed high-pass and a soft clipper and reaches the
// outputs in one of four ways; scaled by the feedback and mixed with the input it
// goes through a fixed second-order low-pass back into the line. Two inputs, two
// outputs; SPEED can be tapped and drives a beat LED.
//
// A model is its tables: descriptors, the role of each parameter, the init image
// with its constants, and its name. The engine answers every parameter operation
// from them; a model adds only its own InitializeDspRam writes.
class CKSFXModChorusVst : public CKSFXModTempoVst<9>
{
public:
    // What a model's parameter does.
    enum ERole
    {
        kRoleSpeed,
        kRoleDepth,       // sweep weight 1 − d
        kRoleDelayDepth,  // the mod delay's narrow sweep
        kRoleResonance,   // feedback 1 − (1 − r)²
        kRoleFeedback,    // feedback f²
        kRoleManual,      // rest position (1 − m)²
        kRoleTime,        // rest position t²
        kRoleOffset,      // LFO position after a trigger
        kRoleMix,
        kRoleTrigger,
        kRoleClassicMode, // output levels of the classic chorus
        kRoleDelayMode,   // output way of the mod delay
        kRoleFactor,
        kRoleLfoLpfFc
    };
    static constexpr int kMaxParams = 9;
    static_assert(sizeof m_aiParam == kMaxParams * sizeof(int), "the base holds kMaxParams values");
    static constexpr int kDelaySamples = 131072; // positions masked with 0x1FFFF

    // Module block, in RAM order.
    // Packed to 4 bytes: the module block sits 516 bytes into the RAM, and the
    // record holds a pointer word.
#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fLoopB0;
        float fLoopB1;
        float fLoopB2;
        float fLoopA1;
        float fLoopA2;
        float fLfoLpfCoef;
        float fDryLevel;
        float fWetLevel;
        float fDryLevelR;
        float fWetLevelR;
        float fDelayBase;  // s
        float fDelayWidth; // s
        std::int32_t iCubicLfo;
        std::int32_t iLfoTrigger;
        std::int32_t iOutputMode; // 0 both +, 1 right inverted, 2 dry left / wet right, −1 own right levels
        float fTriggerPhase;
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float fFeedbackTarget;
        float fSpeedInc;
        float fManualTarget;
        float fDepthTarget;
        std::int32_t iPhase;
        float fLfoLpf;
        float fHpfIn;
        float fHpfOut;
        float fLoopX1;
        float fLoopX2;
        float fLoopY1; // stored already scaled by 4
        float fLoopY2;
        float fVoiceA;
        float fVoiceB;
        float fFrac;
        float fNextWrite;
        std::int32_t iWritePos;
        std::int32_t iBeatCount;
        float fSpeedSmooth;
        float fDepthSmooth;
        float fFeedbackSmooth;
        float fManualSmooth;
        float fWetLevelSmooth;
    };
#pragma pack(pop)
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + sizeof(SModuleRam) + kDelaySamples * sizeof(float);

    // The constants of a model's init image; everything else starts at zero.
    struct SModelConstants
    {
        float fLoopB0; // also fLoopB2
        float fLoopB1;
        float fLoopA1;
        float fLoopA2;
        float fHpfB0; // fHpfB1 is its negative
        float fHpfA1;
        float fDelayBase;
        float fDelayWidth;
        std::int32_t iCubicLfo;
        std::int32_t iOutputMode;
        float fDryLevel;
    };
    static SModuleRam MakeInitRam(const SModelConstants& constants);

    struct SModel
    {
        const char* name;       // effect name and product string
        VstInt32 uniqueId;      // four-character code
        const SParamDesc* table;
        const ERole* roles;     // one per row
        int numParams;          // at most kMaxParams
        int numUserParams;
        const SModuleRam* initRam;
        int lfoLpfFcDefault;    // what InitializeDspRam restores
    };

    explicit CKSFXModChorusVst(audioMasterCallback audioMaster);
    ~CKSFXModChorusVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;

    virtual void UpdateLfoLpfCoeffs();
    virtual void InitializeChorusCommonRam();

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

protected:
    // The model constructor's work: id, init image, delay memory, descriptors, defaults.
    void StartModel(const SModel& model);
    // InitializeDspRam's shared part; the model then writes its own fields and marks the RAM initialised.
    void InitializeChorusDspRam();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;

private:
    ERole RoleOf(int index) const;
    void UpdateClassicMode();
    void FormatValue(int index, int value, bool current, char* text) override;
    void ZeroDelayMemory();

    const SModel* m_pModel = nullptr;
    SParamDesc m_amParamDesc[kMaxParams] = {};
    float m_fLfoLpfFc = 0.0f;
    int m_iTrigger = 0;
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
    float m_fDepth = 0.0f;
    float m_fResonance = 0.0f;
    float m_fManual = 0.0f;
    float m_fOffset = 0.0f;
    float m_fMix = 0.0f;
    float m_fFeedback = 0.0f;
    float m_fTime = 0.0f;
    int m_iMode = 0; // index + 1
};

// "CLASSIC FLANGER": 0.5 to 16 ms with a cubed triangle, RESONANCE, OFFSET and TRIGGER.
class CKSFXModChorusClassicFlangerVst : public CKSFXModChorusVst
{
public:
    static constexpr int kNumParams = 9;
    static const SParamDesc sm_amModChorusClassicFlangerParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModChorusClassicFlanger;

    explicit CKSFXModChorusClassicFlangerVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

// "CLASSIC CHORUS": 1.6 to 5.6 ms, three MODEs of dry and wet levels per side.
class CKSFXModChorusClassicVst : public CKSFXModChorusVst
{
public:
    static constexpr int kNumParams = 6;
    static const SParamDesc sm_amModChorusClassicParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModChorusClassic;

    explicit CKSFXModChorusClassicVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

// "MOD DELAY": 0.5 ms to 1.4 s set by TIME, a narrow sweep, FEEDBACK and three output ways.
class CKSFXModChorusDelayVst : public CKSFXModChorusVst
{
public:
    static constexpr int kNumParams = 8;
    static const SParamDesc sm_amModChorusDelayParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModChorusDelay;

    explicit CKSFXModChorusDelayVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

// "STEREO CHORUS": 12 to 24 ms, the wet signal in opposite polarity on the right.
class CKSFXModChorusStereoVst : public CKSFXModChorusVst
{
public:
    static constexpr int kNumParams = 6;
    static const SParamDesc sm_amModChorusStereoParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModChorusStereo;

    explicit CKSFXModChorusStereoVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};
