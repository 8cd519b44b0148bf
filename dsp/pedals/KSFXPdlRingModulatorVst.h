#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>
#include <cstdint>

// The ring modulator pedal "RING MODULATOR": the guitar times a parabolic-sine
// carrier (MANUAL: 0 to about 4 kHz, faded toward a constant 1 at the lowest
// settings), low-passed by a state-variable filter (FILTER: about 84 Hz to 5 kHz)
// whose input gain is EFFECT, mixed with the dry guitar (DIRECT). Not limited.
class CKSFXPdlRingModulatorVst : public CKSFXTableModule<4>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kDirect,
        kEffect,
        kFilter,
        kManual
    };

    // The ring block, in RAM order.
    struct SRingRam
    {
        float fFilterOffset;  // filter coefficient at FILTER 0
        float fFilterRange;   // added at FILTER 90
        float fFilterGain;    // the smoothed EFFECT of the previous sample
        float fFilterDamping;
        float fRateScale;     // carrier frequency = scale × frequency word × fs / 2
        float fFilterTarget;
        float fDirectTarget, fEffectTarget, fManualTarget;
        float fFrequencyWord; // the smoothed MANUAL squared, one sample late
        float fDirectSmooth, fEffectSmooth, fFilterSmooth, fManualSmooth;
        std::int32_t iPhase;  // wraps around
        float fBp, fLp;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SRingRam);

    static const SParamDesc sm_amPdlRingModulatorParamDesc[kNumParams];
    static const SRingRam sm_mInitRamFxPdlRingModulator;

    explicit CKSFXPdlRingModulatorVst(audioMasterCallback audioMaster);
    ~CKSFXPdlRingModulatorVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    const SRingRam& RingRam() const { return *m_pRingRam; }

private:
    static void FormatRowValue(int index, int value, char* text);

    SRingRam* m_pRingRam = nullptr;
    const SRingRam* m_pInitRam = nullptr;
    float m_afNormalised[kNumParams] = {}; // DIRECT, EFFECT, FILTER, MANUAL
};
