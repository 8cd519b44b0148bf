#pragma once

#include "dsp/modulation/ModulationModule.h"

#include <cstdint>

// "BI CHORUS": two chorus voices, delay lines read where a triangle LFO sweeps
// them, in series (the second voice choruses the first) or in parallel (one voice
// per side, on their own LFOs, the same LFO, or the same LFO half a cycle apart).
// RESONANCE feeds the voices back; a fixed 80 Hz high-pass keeps low end out of the
// lines; SPEED1 can be tapped. Two inputs, two outputs.
class CKSFXModBiChorusVst : public CKSFXModTempoVst<11>
{
public:
    enum Parameter
    {
        kSpeed1,
        kDepth,
        kResonance,
        kSpeed2,
        kMode,
        kMix,
        kFactor,
        kStart,
        kEnd,
        kHpfFc,
        kLfoLpfFc,
        kNumParams
    };
    static_assert(kNumParams == 11, "the base holds 11 values");
    static constexpr int kNumUserParams = 7;
    static constexpr int kNumModes = 4;
    static constexpr int kDelayFrames = 8192; // stereo frames, positions masked with 0x1FFF

    // Module block, in RAM order.
    // Packed to 4 bytes: the module block sits 516 bytes into the RAM, and the
    // record holds a pointer word.
#pragma pack(push, 4)
    struct SModuleRam
    {
        std::int32_t iDelayMask;
        float* pDelayMemory; // interleaved left, right
        float fLfoLpfCoef;
        float fHpfB0;
        float fHpfB1;
        float fHpfA1;
        float fLfoFloor;
        float fDryLevel;
        float fWetLevel;
        float fDelayBase;  // s
        float fDelayWidth; // s
        std::int32_t iLfo2PhaseOffset;
        std::int32_t iParallel;
        float fSpeed1Inc;
        float fSpeed2Inc;
        float fDepthTarget;
        float fResoTarget;
        std::int32_t iPhase1;
        std::int32_t iPhase2;
        float fFrac1;
        float fFrac2;
        float fLfo1Lpf;
        float fLfo2Lpf;
        float fHpfInL;
        float fHpfOutL;
        float fHpfInR;
        float fHpfOutR;
        float fNextWriteL;
        float fNextWriteR;
        float fVoice1A;
        float fVoice1B;
        float fVoice2A;
        float fVoice2B;
        std::int32_t iWritePos;
        std::int32_t iBeatCount;
        float fSpeed1Smooth;
        float fDepthSmooth;
        float fResoSmooth;
        float fSpeed2Smooth;
        float fWetLevelSmooth;
    };
#pragma pack(pop)
    static constexpr std::size_t kDspRamBytes =
        kModuleRamOffsetBytes + sizeof(SModuleRam) + 2 * kDelayFrames * sizeof(float);

    static const SParamDesc sm_amModBiChorusParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxModBiChorus;
    static const char sm_asModeValues[kNumModes][8];

    explicit CKSFXModBiChorusVst(audioMasterCallback audioMaster);
    ~CKSFXModBiChorusVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    void UpdateMode();

    // What the tests look at.
    SModuleRam* ModuleRam() { return m_pModuleRam; }

private:
    void ApplySpeed1(int n);
    // The text of value for parameter index, without label; "" outside the table.
    void FormatValue(int index, int value, bool current, char* text) override;
    void ZeroDelayMemory();

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float m_fSpeed1 = 0.0f;
    float m_fSpeed2 = 0.0f;
    int m_iSpeed1 = 0;
    int m_iSpeed2 = 0;
    float m_fDepth = 0.0f;
    float m_fResonance = 0.0f;
    float m_fMix = 0.0f;
    int m_iMode = 0;
    float m_fHpfFc = 0.0f;
    float m_fLfoLpfFc = 0.0f;
    int m_iStart = 0;
    int m_iEnd = 0;
};
