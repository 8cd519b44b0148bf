#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/framework/SpeedTable.h"

#include <cstddef>
#include <cstdint>

// The engine of the two phaser pedals: ten first-order all-pass stages sharing one
// coefficient that a shaped triangle LFO sweeps (blended with a fixed manual
// position by DEPTH, then low-passed); the stage-2 output is fed back with a gain of
// 0 or below, and the output mode chooses the stage heard with the dry signal: 2,
// 4 (of the previous sample) or 10. One mono input, one mono output.
//
// A model is its descriptors, its record image, its run of the speed table and the
// laws of its own parameters. Parameter 0 is SPEED, 1 DEPTH and the last, hidden
// one LfoLpfFc in both models.
class CKSFXPdlPhaserVst : public CKSFXTableModule<6>
{
public:
    static constexpr int kNumStages = 10;
    static constexpr int kSpeedIndex = 0;
    static constexpr int kDepthIndex = 1;
    static constexpr int kFullSpeedTableSize = KSFX::kSpeedTableSize;

    // The phaser record, in RAM order, right after the common block.
    struct SPhaserRam
    {
        float fDryGain;
        float fWetGain;
        float fLfoLpfCoef;
        float fSweepCentre;
        float fSweepWidth;
        std::int32_t iOutputMode; // 0 after stage 2, positive after stage 4 (previous sample), negative after 10
        float fFeedbackTarget;
        float fManualTarget;
        float fLfoOffTarget; // 1 − depth
        float fSpeedTarget;  // Hz × 512 / 44100
        float fSpeedSmooth;
        float fLfoOffSmooth;
        float fFeedbackSmooth;
        float fManualSmooth;
        float fAllPassK;
        std::int32_t iPhase;
        float fSweepLpf;
        float afState[kNumStages + 1]; // s0 the previous stage-1 input, s_j the previous (clamped) stage-j output
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SPhaserRam);

    // What a model gives the engine.
    struct SModel
    {
        const char* szName;
        const SParamDesc* pParamDesc;
        int iNumParams;
        int iNumUserParams;
        int iSpeedFirst; // the model's speed table: iSpeedCount entries of the shared one from iSpeedFirst
        int iSpeedCount;
    };

    ~CKSFXPdlPhaserVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    // The speed target from the speed in Hz.
    virtual void UpdateSpeed(int time);
    // The sweep low-pass pole from the LfoLpfFc corner.
    virtual void UpdateLfoLpfCoeffs(int time);
    // Points the phaser record after the common block.
    virtual void InitializePhaserCommonRam();

    // What the tests look at.
    SPhaserRam* PhaserRam() { return m_pPhaserRam; }
    const float* SpeedTable() const { return m_afSpeedTable; }

protected:
    CKSFXPdlPhaserVst(audioMasterCallback audioMaster, const SModel& model);

    // The model's law of one of its own parameters (neither SPEED, DEPTH nor LfoLpfFc).
    virtual void ApplyModelParameter(int index, int value) = 0;
    // The model's text of one of its own parameters.
    virtual void FormatModelValue(int index, int value, char* text) = 0;

    // The construction every model shares after the engine's: unique id, image, descriptors, defaults.
    void InstallModel(VstInt32 uniqueId, const SPhaserRam& image);
    // InitializeDspRam's common steps: common block, record pointer, cleared states
    // and smoothed words; then (after the model's words) the descriptors again.
    void ResetPhaserRam();
    void CopyDescriptors();
    int LfoLpfFcIndex() const { return m_model.iNumParams - 1; }

    SPhaserRam* m_pPhaserRam = nullptr;
    const SPhaserRam* m_pInitRam = nullptr;
    const SModel& m_model;
    float m_fSpeed = 0.0f;     // Hz
    float m_fDepth = 0.0f;     // 0 to 1
    float m_fLfoLpfFc = 0.0f;  // Hz
    SParamDesc m_aParamDesc[kMaxParams] = {};
    float m_afSpeedTable[kFullSpeedTableSize] = {};

private:
    void FormatValue(int index, int value, bool current, char* text) override;
};

// "U-VIBE": a two-stage sweep without feedback, with a MIX control.
class CKSFXPdlPhaserUVibeVst : public CKSFXPdlPhaserVst
{
public:
    enum Parameter
    {
        kSpeed,
        kDepth,
        kMix,
        kLfoLpfFc,
        kNumParams
    };
    static const SParamDesc sm_amPdlPhaserUVibeParamDesc[kNumParams];
    static const SPhaserRam sm_mInitRamFxPdlPhaserUVibe;
    static const SModel sm_model;

    explicit CKSFXPdlPhaserUVibeVst(audioMasterCallback audioMaster);
    ~CKSFXPdlPhaserUVibeVst() override;

    void InitializeDspRam() override;

protected:
    void ApplyModelParameter(int index, int value) override;
    void FormatModelValue(int index, int value, char* text) override;

private:
    float m_fMix = 0.0f;
};

// "BLK ORG PHASE": three voicings (TYPE) with RESONANCE and MANUAL.
class CKSFXPdlPhaserBlkOrgPhaseVst : public CKSFXPdlPhaserVst
{
public:
    enum Parameter
    {
        kSpeed,
        kDepth,
        kResonance,
        kManual,
        kType,
        kLfoLpfFc,
        kNumParams
    };
    static constexpr int kNumTypes = 3;
    static const SParamDesc sm_amPdlPhaserBlkOrgPhaseParamDesc[kNumParams];
    static const SPhaserRam sm_mInitRamFxPdlPhaserBlkOrgPhase;
    static const SModel sm_model;
    static const char sm_sTypeName[kNumTypes][32];

    explicit CKSFXPdlPhaserBlkOrgPhaseVst(audioMasterCallback audioMaster);
    ~CKSFXPdlPhaserBlkOrgPhaseVst() override;

    void InitializeDspRam() override;
    // The TYPE row: its LfoLpfFc, sweep centre and width, output mode; a TYPE outside the list changes nothing.
    void UpdateType(int time);

protected:
    void ApplyModelParameter(int index, int value) override;
    void FormatModelValue(int index, int value, char* text) override;

private:
    float m_fResonance = 0.0f;
    float m_fManual = 0.0f;
    int m_iType = 0;
};
