#pragma once

#include "dsp/delay/KSFXDlyDelayVst.h"

// "STEREO DELAY": two independent lines of equal time, one per channel.
class CKSFXDlyDelayStereoVst : public CKSFXDlyDelayVst
{
public:
    static constexpr int kNumParams = 9;
    static const SParamDesc sm_amDlyDelayStereoParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyDelayStereo;

    explicit CKSFXDlyDelayStereoVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

// "CROSS DELAY": the loops cross sides when written; the right tap reads half the time.
class CKSFXDlyDelayCrossVst : public CKSFXDlyDelayVst
{
public:
    static constexpr int kNumParams = 9;
    // The same rows as "STEREO DELAY".
    static const SParamDesc (&sm_amDlyDelayCrossParamDesc)[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyDelayCross;

    explicit CKSFXDlyDelayCrossVst(audioMasterCallback audioMaster);
    void InitializeDspRam() override;
};

// "2TAP DELAY": a mono line; the right output carries a second tap at TAP TIME of the time.
class CKSFXDlyDelay2TapVst : public CKSFXDlyDelayVst
{
public:
    static constexpr int kNumParams = 10;
    static constexpr int kTapTimeIndex = 4;
    static const SParamDesc sm_amDlyDelay2TapParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyDelay2Tap;

    explicit CKSFXDlyDelay2TapVst(audioMasterCallback audioMaster);
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;

private:
    float m_fTapTime = 0.0f;
};

// "RHYTHM DELAY": a mono line whose two taps are mixed by one of eleven patterns.
class CKSFXDlyDelayRhythmVst : public CKSFXDlyDelayVst
{
public:
    static constexpr int kNumParams = 10;
    static constexpr int kRhythmIndex = 4;
    static constexpr int kNumRhythms = 11;
    static const SParamDesc sm_amDlyDelayRhythmParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyDelayRhythm;

    explicit CKSFXDlyDelayRhythmVst(audioMasterCallback audioMaster);
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    // Pattern 1 to 11 (RHYTHM value + 1): second-tap ratio and tap gains; other numbers write nothing.
    void UpdateRhythm(int pattern);

private:
    int m_iRhythm = 0;
};
