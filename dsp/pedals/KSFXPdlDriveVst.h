#pragma once

#include "dsp/framework/TableModule.h"

#include <cstddef>
#include <cstdint>

// The engine of every overdrive, distortion and fuzz pedal: pre high-pass, a pre
// peaking EQ faded in by the drive amount, a four-times oversampled soft clipper,
// three post peaking EQs, a clean blend, a first-order high shelf that TONE fades
// in and out, and the output level. One mono input, one mono output.
//
// A model is a thin class on top: its unique id, its 18 descriptors, its drive
// record image (doubling count, output trim, clean blend, the family's taps) and
// its DRIVE curve. The first three parameters are the knobs (DRIVE, LEVEL, TONE);
// the other fifteen are hidden voicing values that the model's defaults set.
class CKSFXPdlDriveVst : public CKSFXTableModule<18>
{
public:
    enum Parameter
    {
        kDrive,
        kLevel,
        kTone,
        kHpfFc,
        kPreEqFc,
        kPreEqGain,
        kPreEqQ,
        kPstEq1Fc,
        kPstEq1Gain,
        kPstEq1Q,
        kPstEq2Fc,
        kPstEq2Gain,
        kPstEq2Q,
        kPstEq3Fc,
        kPstEq3Gain,
        kPstEq3Q,
        kToneFc,
        kToneGain,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the base holds the 18 values");
    static constexpr int kNumUserParams = 3;
    static constexpr int kNumTaps = 16;
    static constexpr int kNumPhases = 4;
    static constexpr int kNumPostEqs = 3;

    // The drive record, in RAM order, right after the common block. Every model's
    // image fills it whole (142 words; the spare words stay 0).
    struct SDriveRam
    {
        float fHpfB0, fHpfB1, fHpfA1;
        float fHpfX1;         // previous input of the high-pass
        float fHpfH1, fHpfH2; // last two high-pass outputs, also the pre EQ's input history
        float fPreEqQ1, fPreEqQ2;
        SEQCoefficients mPreEq;
        std::int32_t iGainExponent; // the oversampled signal is doubled iGainExponent + 1 times
        float afInterpTaps[kNumTaps];
        float afInterpHistory[3]; // u1, u2, u3
        float afPreShaper[kNumPhases];
        float afDecimTaps[kNumTaps];
        float aafShaped[kNumPhases][4]; // per phase: s(n), s(n−1), s(n−2), s(n−3)
        float fOutputGain;
        SEQCoefficients amPstEq[kNumPostEqs];
        // w1, w2 (decimated signal), then y1, y2 of post EQ 1, 2 and 3: each pair is the
        // input history of the next EQ.
        float afPostHistory[2 + 2 * kNumPostEqs];
        float fCleanMix;
        float fShelfB0, fShelfB1, fShelfA1;
        float fShelfZ1, fShelfT1;
        float fToneMixTarget, fLevelTarget, fDriveTarget;
        float fToneMixSmooth, fLevelSmooth, fDriveSmooth;
        float fAuxHistory; // a history word for models with a stage of their own (cleared with the others)
        float afSpare[36];
    };
    static_assert(sizeof(SDriveRam) == 568, "drive record of 142 words");
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SDriveRam);

    // The engine and all its models answer GetUniqueId with this; the base's unique
    // id (the four characters) tells the models apart.
    static constexpr int kEngineUniqueId = 0x6568706C;

    ~CKSFXPdlDriveVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    int GetUniqueId() override;
    // Points the drive record at the RAM that follows the common block.
    virtual void InitializeDriveCommonRam();

    // Recompute one stage from the stored values and write it with the given event time.
    void UpdateTone(int time);
    void UpdatePreHpfCoeffs(int time);
    void UpdatePreEqCoeffs(int time);
    void UpdatePstEq1Coeffs(int time);
    void UpdatePstEq2Coeffs(int time);
    void UpdatePstEq3Coeffs(int time);
    void UpdateHighEqCoeffs(int time);

    // What tests and the effect manager's views look at.
    const SDriveRam& DriveRam() const { return *m_pDriveRam; }
    float NormalisedDrive() const { return m_fDrive; }

protected:
    // How a model maps the normalised DRIVE x to the drive target: minimum + (1 − minimum)·f(x),
    // with f(x) = x² or x.
    struct SDriveCurve
    {
        bool bSquared;
        float fMinimum;
    };

    explicit CKSFXPdlDriveVst(audioMasterCallback audioMaster);

    // The model constructor's steps: unique id, image copied into the drive record,
    // descriptors copied, every default applied through the virtual SetParameterFromGui.
    void InitializeModel(VstInt32 uniqueId, const SDriveRam* image, const SParamDesc* table);
    // The model's InitializeDspRam: common block, drive record from the image except
    // the three targets, descriptors again, voicing defaults again, initialised mark.
    void InitializeModelDspRam();
    // Stores the normalised DRIVE and writes the drive target through the curve.
    void ApplyDriveCurve(const SDriveCurve& curve);

    SDriveRam* m_pDriveRam = nullptr;
    const SDriveRam* m_pInitRam = nullptr;
    const SParamDesc* m_pModelTable = nullptr; // the model's static table behind the copies
    SParamDesc m_amParamDesc[kNumParams] = {};
    float m_fDrive = 0.0f;
    float m_fLevel = 0.0f;
    float m_fTone = 0.0f;

private:
    struct SPeakingEq
    {
        int iFrequency;
        float fGain;
        float fWidth;
    };

    void WritePeakingEq(int time, const SPeakingEq& eq, SEQCoefficients* destination);
    // The value text without the label.
    static void FormatRowValue(int index, int value, char* text);

    int m_iHpfFc = 0;
    SPeakingEq m_mPreEq {};
    SPeakingEq m_amPstEq[kNumPostEqs] {};
    int m_iToneFc = 0;
    float m_fToneGain = 0.0f;
};
