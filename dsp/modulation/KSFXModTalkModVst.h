#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// The engine of the two envelope-steered filters of the modulation slot. Inputs 1
// and 2 are the left and right audio, input 3 the control signal the effect
// manager fills; its high-passed level, peak-held and smoothed, moves the four
// state-variable filters between their bottom and top frequencies (or DEPTH holds
// them at MANUAL). Outputs 1 and 2 are left and right. The models supply the init
// image, the descriptor table and parameters 2 and 3.
class CKSFXModTalkModVst : public CKSFXTableModule<7>
{
public:
    enum Parameter
    {
        kAttack,
        kDepth,
        kModelParam, // FILTRON RESONANCE, TALK MOD TYPE
        kManual,
        kPolarity,
        kSens,
        kHpfFc,
        kNumParams
    };
    static_assert(kNumParams == 7, "the base holds 7 values");
    static constexpr int kNumUserParams = 6;
    static constexpr int kNumBands = 4;

    // Module block, in RAM order; all words 32-bit.
    struct SModuleRam
    {
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float fPeakDecay;
        float afBandInGain[kNumBands];
        float fBand1Freq;
        float afBandFreq[kNumBands - 1]; // filters 2 to 4, recomputed every sample
        float fLeftInGain;               // into filter 3
        float fRightInGain;              // into filter 4
        float fBandOutGain;
        float fLowOutGain; // of filters 3 and 4
        float afFreqAtTop[kNumBands - 1];
        float afFreqAtBottom[kNumBands - 1];
        float fDampTarget;
        float fSensTarget;
        float fAttackTarget;
        std::int32_t iPolarity; // 0 or 0x7FFFFFFF
        float fDepthInvTarget;
        float fManualTarget;
        float fHpfX1;
        float fHpfY1;
        float fPeak;
        float fEnvelope;
        float afBandState[2 * kNumBands]; // band-pass then low-pass state of each filter
        float fAttackSmooth;
        float fDepthInvSmooth;
        float fDampSmooth;
        float fManualSmooth;
        float fSensSmooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    ~CKSFXModTalkModVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    // Points the module block after the common block.
    virtual void InitializeTalkModCommonRam();

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

protected:
    CKSFXModTalkModVst(audioMasterCallback audioMaster, const char* name);

    // The model's text of its parameter 2 for value; empty when it has none.
    virtual void FormatModelValue(int index, int value, char* text) = 0;

    // What every model's construction does: unique id, the whole image, the
    // descriptor copy, then the descriptor defaults in parameter order.
    void InstallModel(VstInt32 uniqueId, const SModuleRam* image, const SParamDesc* table);
    // What every model's InitializeDspRam does besides its own words: the common
    // block again, the image's gains and fixed frequency, cleared states and
    // smoothed values, the descriptors again and HpfFc back to 200.
    void InitializeTalkModRam();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    const SParamDesc* m_pModelParamTable = nullptr; // the model's own rows, copied again on initialise
    SParamDesc m_aParamDesc[kNumParams] = {};
    float m_fAttack = 0.0f;
    float m_fDepth = 0.0f;
    float m_fManual = 0.0f;
    float m_fSens = 0.0f;
    int m_iPolarity = 0;
    int m_iHpfFc = 0;

private:
    void FormatValue(int index, int value, bool current, char* text) override;
};

// "FILTRON": a stereo resonant low-pass sweep; left and right run through their own filter.
class CKSFXModTalkModFiltronVst : public CKSFXModTalkModVst
{
public:
    static const SParamDesc sm_amModTalkModFiltronParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModTalkModFiltron;

    explicit CKSFXModTalkModFiltronVst(audioMasterCallback audioMaster);
    ~CKSFXModTalkModFiltronVst() override;

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;

protected:
    void FormatModelValue(int index, int value, char* text) override;

private:
    float m_fResonance = 0.0f;
};

// "TALK MOD": a vowel-formant filter on the mono sum gliding between two vowels;
// left and right are the same.
class CKSFXModTalkModTalkVst : public CKSFXModTalkModVst
{
public:
    static constexpr int kNumTypes = 10;
    static constexpr int kNumVowels = 5;
    static const SParamDesc sm_amModTalkModTalkParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModTalkModTalk;
    static const char m_asTypeString[kNumTypes][8];
    // Frequency coefficients of filters 2 to 4 for A, E, I, O, U.
    static const float sm_afVowelFreq[kNumVowels][kNumBands - 1];

    explicit CKSFXModTalkModTalkVst(audioMasterCallback audioMaster);
    ~CKSFXModTalkModTalkVst() override;

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;

protected:
    void FormatModelValue(int index, int value, char* text) override;

private:
    // The bottom and top vowels of the TYPE in force; a TYPE outside the list writes nothing.
    void UpdateType();

    int m_iType = 0;
};
