#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>
#include <cstdint>

// The compressor pedal "COMP LE": SENS drives the signal into a pitch-synchronous
// gain computer (the peak is held over periods that end at zero crossings of the
// input; the reduction steps up at period boundaries and releases slowly), then a
// make-up gain with a hard limit, LEVEL and a DC-blocking output filter.
class CKSFXPdlCompLeVst : public CKSFXTableModule<2>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kSens,
        kLevel
    };

    // The compressor block, in RAM order.
    struct SCompRam
    {
        float fLevelTarget;
        float fSensTarget;
        float fEnvCoef;            // envelope follower coefficient
        std::int32_t iMinPeriod;   // samples before a zero crossing may end a period
        std::int32_t iMaxPeriod;   // a period ends once its count passes this
        float fThreshold;          // peak the reduction aims at
        float fAttackStep;         // factor of the reduction's upward step
        float fReleaseCoef;        // per-sample release factor
        float fMakeupGain;         // applied with a fixed factor 128
        float fDcBlockCoef;        // pole of the output DC blocker
        float fFastAttackLevel;    // output magnitude from which the step is applied twice
        // Detector and filter state (cleared by ClearDspRam) from here …
        float fPeakHold;
        float fPrevInput;
        float fEnvelope;
        float fPeriodMax;
        std::int32_t iPeriodCount; // counts down from 0 in each period
        float fLastPeriodMax;
        float fGainReduction;      // 0 none, 1 full
        float fPrevRequired;
        float fPrevMakeup;
        float fPrevOutput;
        // … to here.
        float fSensSmooth;
        float fLevelSmooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SCompRam);

    static const SParamDesc sm_amPdlCompLeParamDesc[kNumParams];
    static const SCompRam sm_mInitRamFxPdlCompLe;

    explicit CKSFXPdlCompLeVst(audioMasterCallback audioMaster);
    ~CKSFXPdlCompLeVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    const SCompRam& CompRam() const { return *m_pCompRam; }

private:
    static void FormatRowValue(int index, int value, char* text);

    SCompRam* m_pCompRam = nullptr;
    const SCompRam* m_pInitRam = nullptr;
    float m_fSens = 0.0f;
    float m_fLevel = 0.0f;
};
