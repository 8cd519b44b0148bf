#pragma once

#include "dsp/pedals/KSFXPdlDriveVst.h"
#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>
#include <cstdint>

// The metal distortion pedal "METAL DIST": a pre high-pass, low-pass and band-pass
// narrow the guitar to a mid band; a four-times oversampled clipper (hard clip, then
// the parabola 2e − e·|e|) distorts it with up to 78 dB of gain; three peaking EQs
// voice it; a tone stack (a middle band in series, then bass and treble bands in
// parallel) cuts or boosts around a flat middle position of each knob.
//
// Five knobs (DRIVE, LEVEL, TREBLE, MIDDLE, BASS) and 18 hidden voicing values that
// only their defaults set. Every stage is limited to ±1.
class CKSFXPdlMetalDistVst : public CKSFXTableModule<23>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kDrive,
        kLevel,
        kTreble,
        kMiddle,
        kBass,
        kHpfFc,
        kLpfFc,
        kBpfFc,
        kBpfQ,
        kPstEq1Fc,
        kPstEq1Gain,
        kPstEq1Q,
        kPstEq2Fc,
        kPstEq2Gain,
        kPstEq2Q,
        kPstEq3Fc,
        kPstEq3Gain,
        kPstEq3Q,
        kBassBpfFc,
        kBassBpfQ,
        kMidBpfFc,
        kMidBpfQ,
        kTrebHpfFc
    };
    static constexpr int kNumUserParams = 5;
    static constexpr int kNumTaps = CKSFXPdlDriveVst::kNumTaps;
    static constexpr int kNumPhases = CKSFXPdlDriveVst::kNumPhases;
    static constexpr int kNumPostEqs = CKSFXPdlDriveVst::kNumPostEqs;
    static constexpr int kUniqueId = 48;

    // A tone-stack band-pass: out = c0·in + c2·in(n−2) + a1·out1 + a2·out2.
    struct SBandPass
    {
        float c0, c2, a1, a2;
    };

    // The distortion block, in RAM order. The clipper and post EQ fields carry the
    // drive record's names, so the drive family's stages run on them unchanged.
    struct SMetalRam
    {
        float fHpfB0, fHpfB1, fHpfA1;
        float fHpfX1;
        SEQCoefficients mPreLpf; // first order: only b0 and a1 are set
        SEQCoefficients mPreBpf; // b1 = 0, b2 = −b0
        std::int32_t iGainExponent; // the oversampled signal is doubled iGainExponent + 1 times
        float afInterpTaps[kNumTaps];
        float afInterpHistory[3]; // u1, u2, u3
        float afPreShaper[kNumPhases];
        float afDecimTaps[kNumTaps];
        float aafShaped[kNumPhases][4]; // per phase: s(n), s(n−1), s(n−2), s(n−3)
        float fOutputGain;
        SEQCoefficients amPstEq[kNumPostEqs];
        float afPostHistory[2 + 2 * kNumPostEqs]; // w1, w2, then y1, y2 of post EQ 1, 2 and 3
        float fLevelTarget, fDriveTarget;
        SBandPass mMidBpf;
        float fTrebHpfB0, fTrebHpfB1, fTrebHpfA1;
        SBandPass mBassBpf;
        float fBassTarget, fMiddleTarget, fTrebleTarget;
        float afPreHistory[6];  // h1, h2, l1, l2, p1, p2
        float afMidHistory[4];  // e(n−1), e(n−2), m1, m2
        float afTrebHistory[2]; // v(n−1), t1
        float afBassHistory[4]; // v(n−1), v(n−2), y1, y2
        float fDriveSmooth, fLevelSmooth, fTrebleSmooth, fMiddleSmooth, fBassSmooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SMetalRam);

    static const SParamDesc sm_amPdlMetalDistParamDesc[kNumParams];
    static const SMetalRam sm_mInitRamFxPdlMetalDist;

    explicit CKSFXPdlMetalDistVst(audioMasterCallback audioMaster);
    ~CKSFXPdlMetalDistVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    int GetUniqueId() override;

    const SMetalRam& MetalRam() const { return *m_pMetalRam; }

private:
    struct SPeakingEq
    {
        int iFrequency;
        float fGain;  // dB
        float fWidth;
    };

    static void FormatRowValue(int index, int value, char* text);
    void WriteSection(const SEQCoefficients& c, SEQCoefficients* destination);
    void WriteBandPass(int frequency, float width, SBandPass* destination);
    void UpdatePreBpf();
    void UpdatePostEq(int eq);
    // The words InitializeDspRam writes again: doubling count, both tap sets and the trim.
    void WriteConstants();

    SMetalRam* m_pMetalRam = nullptr;
    const SMetalRam* m_pInitRam = nullptr;
    float m_afKnob[kNumUserParams] = {}; // DRIVE, LEVEL, TREBLE, MIDDLE, BASS normalised
    int m_iHpfFc = 0;
    int m_iLpfFc = 0;
    int m_iBpfFc = 0;
    float m_fBpfQ = 0.0f;
    SPeakingEq m_amPstEq[kNumPostEqs] {};
    int m_iBassBpfFc = 0;
    float m_fBassBpfQ = 0.0f;
    int m_iMidBpfFc = 0;
    float m_fMidBpfQ = 0.0f;
    int m_iTrebHpfFc = 0;
};
