#pragma once

#include "dsp/framework/TableModule.h"

#include <cstddef>
#include <cstdint>

// The engine of the two wah pedals: a resonant band-pass (a first-order all-pass in
// a one-sample feedback loop) whose all-pass coefficient and loop gain move between
// a heel and a toe value with the cube of the pedal position, then a low peaking EQ
// faded out as the pedal opens, the output level and a soft clipper that folds back.
// Input 1 is the chain signal it filters, input 2 the clean guitar its envelope
// follower listens to; one output.
//
// A model is its descriptors, its record image and the laws of parameters 0 to 3;
// 4 to 7 (HPF, LowEqFc, LowEqGain, LowEqQ) are the engine's hidden voicing.
class CKSFXPdlWahVst : public CKSFXTableModule<8>
{
public:
    enum Parameter
    {
        kHpf = 4,
        kLowEqFc,
        kLowEqGain,
        kLowEqQ,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the base holds every value");
    static constexpr int kNumUserParams = 4;
    static constexpr int kTypeIndex = 3;
    static constexpr int kNumTypes = 2;

    // The wah record, 46 words right after the common block; the spare words stay 0.
    struct SWahRam
    {
        float fHpfB0, fHpfB1, fHpfA1; // side-chain high-pass on input 2
        float fSensTarget;
        float fRelease;
        float fResponseTarget;
        float fPolarity; // 0.0 UP, 1.0 DOWN
        float fPositionTarget;
        float fToeAllPass, fHeelAllPass;
        float fToeLoopGain, fHeelLoopGain;
        SEQCoefficients mLowEq;
        float fOutputLevel;
        float fHpfX1, fHpfH1;
        float fResU1, fResW1;
        float fEqE1, fEqE2, fEqY1, fEqY2;
        float fEnvelope, fEnvelopeSmooth;         // E, V
        float fPositionSmooth, fSensSmooth, fResponseSmooth; // P, S, R
        float afSpare[15];
    };
    static_assert(sizeof(SWahRam) == 46 * sizeof(float), "wah record of 46 words");
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SWahRam);

    // A TYPE's voicing.
    struct SWahType
    {
        const char* szName;
        float fToeAllPass, fHeelAllPass;
        float fToeLoopGain, fHeelLoopGain;
        float fOutputLevel;
        int iLowEqFc, iLowEqGain, iLowEqQ;
    };
    static const SWahType sm_aTypes[kNumTypes];
    static constexpr float kRelease = 0.9997559785842896f;

    ~CKSFXPdlWahVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterString(int index, char* text) override;
    void ClearDspRam() override;
    // Points the wah record after the common block.
    virtual void InitializeWahCommonRam();

    // What the tests look at.
    SWahRam* WahRam() { return m_pWahRam; }

protected:
    explicit CKSFXPdlWahVst(audioMasterCallback audioMaster);

    // The model's text of one of its parameters 0 to 2.
    virtual void FormatModelValue(int index, int value, char* text) = 0;

    // What every model's construction does: unique id, image, descriptors, the
    // defaults in index order, then TYPE once more.
    void InstallModel(VstInt32 uniqueId, const SWahRam* image, const SParamDesc* table);
    // InitializeDspRam's shared steps before the model's own words: common block,
    // record pointer, release coefficient, cleared high-pass and states.
    void ResetWahRam();
    // ... and after them: descriptors again, HPF back to 200 Hz.
    void FinishWahReset();
    // The voicing of TYPE: the loop gains, the output level and the low EQ (through
    // SetParameterFromGui, so the stored values follow); the all-pass endpoints too
    // when withAllPass. Any other TYPE changes nothing.
    void ApplyType(int time, bool withAllPass);

    SWahRam* m_pWahRam = nullptr;
    const SWahRam* m_pInitRam = nullptr;
    const SParamDesc* m_pParamTable = nullptr;
    int m_iType = 0;
    int m_iHpfFc = 0;
    int m_iEqFc = 0;
    float m_fEqGain = 0.0f;
    float m_fEqQ = 0.0f;
    SParamDesc m_aParamDesc[kNumParams] = {};

private:
    void UpdateLowEq();
    // display: the display's form ("%.1f" for the EQ gain and width, "%f" in the other texts).
    void FormatValue(int index, int value, bool display, char* text) override;
};

// "AUTO WAH": the pedal position follows the envelope of the clean guitar.
class CKSFXPdlWahAutoWahVst : public CKSFXPdlWahVst
{
public:
    enum Parameter
    {
        kSens,
        kPolarity,
        kAttack
    };
    static const SParamDesc sm_amPdlWahAutoWahParamDesc[kNumParams];
    static const SWahRam sm_mInitRamFxPdlWahAutoWah;

    explicit CKSFXPdlWahAutoWahVst(audioMasterCallback audioMaster);
    ~CKSFXPdlWahAutoWahVst() override;

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void UpdateType(int time);

protected:
    void FormatModelValue(int index, int value, char* text) override;
};

// "NORB WAH": the pedal position is MANUAL; CLOSE and OPEN move the heel and toe.
class CKSFXPdlWahNorbWahVst : public CKSFXPdlWahVst
{
public:
    enum Parameter
    {
        kClose,
        kOpen,
        kManual
    };
    static const SParamDesc sm_amPdlWahNorbWahParamDesc[kNumParams];
    static const SWahRam sm_mInitRamFxPdlWahNorbWah;

    explicit CKSFXPdlWahNorbWahVst(audioMasterCallback audioMaster);
    ~CKSFXPdlWahNorbWahVst() override;

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void UpdateType(int time);

protected:
    void FormatModelValue(int index, int value, char* text) override;
};
