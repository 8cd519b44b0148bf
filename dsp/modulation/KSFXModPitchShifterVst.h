#pragma once

#include "dsp/framework/TableModule.h"

#include <cstdint>

// "PITCH SHIFTER": a delay-line pitch shifter on the mono sum. Two read taps sweep
// through a window set by TRACKING and cross-fade; the shifted signal is mixed with
// the untouched stereo input. PEDAL PITCH lets the expression pedal glide between
// two PITCH settings. Two inputs, two outputs; the outputs are not limited.
class CKSFXModPitchShifterVst : public CKSFXTableModule<6>
{
public:
    enum Parameter
    {
        kPitch,
        kFine,
        kTracking,
        kDirect,
        kEffect,
        kPedalPitch,
        kNumParams
    };
    static_assert(kNumParams == 6, "the base holds 6 values");
    static constexpr int kNumUserParams = 5;
    static constexpr int kNumPitches = 49;       // PITCH 0 … 48: −24 … +24 semitones
    static constexpr int kDelaySamples = 8192;   // positions masked with 0x1FFF
    static constexpr int kDelayAreaSamples = 16384;

    // Module block, in RAM order.
    // Packed to 4 bytes: the module block sits 516 bytes into the RAM, and the
    // record holds a pointer word.
#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory;
        float fWindow; // s
        float fEffectTarget;
        float fDirectTarget;
        float fPitchTarget; // a quarter of the pitch ratio
        float fFineTarget;  // a quarter of the detune ratio
        std::int32_t iPhase;
        std::int32_t iWritePos;
        float fPitchSmooth;
        float fFineSmooth;
        float fDirectSmooth;
        float fEffectSmooth;
    };
#pragma pack(pop)
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + sizeof(SModuleRam) + kDelayAreaSamples * sizeof(float);

    static const SParamDesc sm_amModPitchShifterParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModPitchShifter;

    explicit CKSFXModPitchShifterVst(audioMasterCallback audioMaster);
    ~CKSFXModPitchShifterVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    // The PITCH values the pedal's two ends reach, each kept within 0 … 48.
    void SetExpPedalMinMaxParameter(int minimum, int maximum) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

private:
    void FormatValue(int index, int value, bool current, char* text) override;
    void ZeroDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    // Entry i is 2^((i − 48) / 12), a quarter of the ratio of PITCH i: 0.25 at unison.
    float m_afPitchTable[kNumPitches];
    int m_iPitch = 0;      // semitones
    int m_iPitchIndex = 0;
    int m_iFine = 0;       // cents
    int m_iFineIndex = 0;
    int m_iWindowMs = 0;
    float m_fDirect = 0.0f;
    float m_fEffect = 0.0f;
    int m_iPedalPitch = 0;
    int m_iExpPedalMin = 0;
    int m_iExpPedalMax = kNumPitches - 1;
};
