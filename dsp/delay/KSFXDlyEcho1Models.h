#pragma once

#include "dsp/delay/KSFXDlyEcho1Vst.h"
#include "dsp/framework/SpeedTable.h"

// "ANALOG DELAY": the read point stands still (its slow LFO has no depth).
class CKSFXDlyEcho1AnalogDelayVst : public CKSFXDlyEcho1Vst
{
public:
    static constexpr int kNumParams = 6;
    static const SParamDesc sm_amDlyEcho1AnalogDelayParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyEcho1AnalogDelay;

    explicit CKSFXDlyEcho1AnalogDelayVst(audioMasterCallback audioMaster);
};

// "ECHO PLUS": a slow tape-like drift of the read point and a settable low cut (LO DAMP).
class CKSFXDlyEcho1EchoPlusVst : public CKSFXDlyEcho1Vst
{
public:
    static constexpr int kNumParams = 7;
    static constexpr int kLoDampIndex = 3;
    static const SParamDesc sm_amDlyEcho1EchoPlusParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyEcho1EchoPlus;

    explicit CKSFXDlyEcho1EchoPlusVst(audioMasterCallback audioMaster);
    void SetParameterFromGui(int index, float value) override;
    // The low-cut pole between 1 Hz (LO DAMP 0) and 1 kHz (LO DAMP 100).
    void UpdateLoDamp(int time) override;

private:
    float m_fLoDamp = 0.0f;
};

// "MOD DELAY": a triangle LFO at SPEED swings the read point.
class CKSFXDlyEcho1ModDelayVst : public CKSFXDlyEcho1Vst
{
public:
    static constexpr int kNumParams = 7;
    static constexpr int kSpeedIndex = 3;
    static constexpr int kNumSpeeds = KSFX::kSpeedTableSize;
    static const SParamDesc sm_amDlyEcho1ModDelayParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyEcho1ModDelay;
    // The modulation rates in Hz by SPEED value: the effect side's speed table.
    static constexpr const float (&m_afSpeedTable)[kNumSpeeds] = KSFX::kSpeedTable;

    explicit CKSFXDlyEcho1ModDelayVst(audioMasterCallback audioMaster);
    void SetParameterFromGui(int index, float value) override;
    void SetSampleRate(float rate) override;
    // iLfoInc from the current SPEED.
    virtual void UpdateSpeed(int time);

private:
    float m_fSpeed = 0.0f;
    int m_iSpeed = 0;
};

// "SWEEP DELAY": an envelope of the side chain (SENS) shortens the read distance.
class CKSFXDlyEcho1SweepDelayVst : public CKSFXDlyEcho1Vst
{
public:
    static constexpr int kNumParams = 7;
    static constexpr int kSensIndex = 3;
    static const SParamDesc sm_amDlyEcho1SweepDelayParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxDlyEcho1SweepDelay;

    explicit CKSFXDlyEcho1SweepDelayVst(audioMasterCallback audioMaster);
    void SetParameterFromGui(int index, float value) override;
    virtual void UpdateSens(int time);

private:
    float m_fSens = 0.0f;
};
