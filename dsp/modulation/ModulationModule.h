#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/framework/SpeedTable.h"
#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedRun.h"

#include <cstdint>

// A modulation module whose LFO rate comes from the speed table, or a run of it
// (SpeedCount entries from entry SpeedFirst): one parameter can be tapped, and
// the tap pending and the beat LED are DSP values 0 and 1.
template <int MaxParams, int SpeedFirst = 0, int SpeedCount = KSFX::kSpeedTableSize>
class CKSFXModTempoVst : public CKSFXTableModule<MaxParams>
{
public:
    static constexpr int kSpeedTableFirst = SpeedFirst;
    static constexpr int kSpeedTableSize = SpeedCount;

    void GetDspValue(int index, float* out) override { this->ReadTapDspValue(index, KSFX::LoadWord(m_fBeatLed), out); }
    void GetNumDspValues(int, int* out) override { *out = this->kNumTapDspValues; }

    void NotifyDsp(int code, void* data) override
    {
        this->NotifyTapTempo(code, data, m_iTapParam, [this](int samples) {
            return KSFXMod::SpeedRunIndexFromTap(kSpeedTableFirst, kSpeedTableSize, samples, m_iFactor,
                                                 this->GetSampleRate());
        });
    }

    // What the tests look at.
    const float* SpeedTable() const { return m_afSpeedTable; }

protected:
    CKSFXModTempoVst(audioMasterCallback audioMaster, const char* name, const SParamDesc* table, int numParams,
                     int numUserParams, int tapParam)
        : CKSFXTableModule<MaxParams>(audioMaster, name, table, numParams, numUserParams), m_iTapParam(tapParam)
    {
        KSFX::CopySpeedRun(m_afSpeedTable, kSpeedTableFirst, kSpeedTableSize);
    }

    // A speed value's rate in the run (clamped into it).
    float SpeedOf(int value) const { return m_afSpeedTable[KSFXMod::ClampInt(value, 0, kSpeedTableSize - 1)]; }

    // A speed value's rate, sent to increment as the LFO's step per sample at
    // 44.1 kHz (512 steps a cycle); returns the rate.
    float ApplySpeed(int value, float* increment)
    {
        const float hz = SpeedOf(value);
        this->AddEventFloat(0, increment, hz * 512.0f / 44100.0f);
        return hz;
    }

    // The same for the speed the beat LED follows, which also sets the LED's period.
    float ApplyBeatSpeed(int value, float* increment)
    {
        const float hz = ApplySpeed(value, increment);
        KSFX::StoreWord(m_iBeatPeriod, static_cast<std::int32_t>(44100.0f / hz));
        return hz;
    }

    // One sample of tap counting and the beat LED at the tapped speed's period.
    float StepTempoLed(int tapWindow, std::int32_t& beatCount, std::int32_t& ledOn, std::int32_t period)
    {
        return this->StepTapAndBeat(tapWindow, static_cast<std::uint32_t>(period), beatCount, ledOn);
    }

    const int m_iTapParam;
    float m_afSpeedTable[SpeedCount];
    int m_iFactor = 0;
    float m_fBeatLed = 0.0f;        // written by the audio thread word-wise
    std::int32_t m_iBeatPeriod = 0; // the tapped speed's period in samples, written word-wise
    std::int32_t m_iBeatLedOn = 0;
};

// The rotary and the textrem: a fixed table of NumParams rows, a run of the speed
// table, parameter 0 tapped.
template <int NumParams, int NumUserParams, int SpeedFirst, int SpeedCount>
class CKSFXModTempoRunVst : public CKSFXModTempoVst<NumParams, SpeedFirst, SpeedCount>
{
public:
    static constexpr int kNumParams = NumParams;
    static constexpr int kNumUserParams = NumUserParams;

protected:
    CKSFXModTempoRunVst(audioMasterCallback audioMaster, const char* name, const SParamDesc* table)
        : CKSFXModTempoVst<NumParams, SpeedFirst, SpeedCount>(audioMaster, name, table, NumParams, NumUserParams, 0)
    {
    }
};
