#pragma once

#include "dsp/framework/TableModule.h"

#include <cstdint>

// "PICKUP": makes the guitar's pickups sound like others. Four peaking stages
// voice the pickup, then a short comb (the signal blended with a copy delayed
// by a few samples) gives the coil spacing, then a quadratic soft clip. TYPE
// chooses the voicing and overwrites the twelve hidden equaliser rows; TONE
// sets the comb blend (types 0, 1) or the comb delay (types 2, 3).
class CKSFXPickupVst : public CKSFXTableModule<14>
{
public:
    enum Parameter
    {
        kType,
        kTone,
        kEq1Fc, kEq1Gain, kEq1Q,
        kEq2Fc, kEq2Gain, kEq2Q,
        kEq3Fc, kEq3Gain, kEq3Q,
        kEq4Fc, kEq4Gain, kEq4Q,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the table base holds the rows");
    static constexpr int kNumUserParams = 2;
    static constexpr int kNumTypes = 4;
    static constexpr int kNumStages = 4;
    static constexpr int kDelayLength = 64; // a power of two, addressed by masking

    struct SModuleRam
    {
        std::uint32_t iDelayMask;       // 63
        std::uint32_t iReserved;        // keeps the pointer on an eight-byte boundary
        float* pfDelay;                 // the 64-float delay line in the same DSP RAM
        float fInputGain;               // applied with a fixed factor 4
        float aEqCoef[kNumStages][5];   // b0, b1, b2, a1, a2 of each stage
        float afEqHistory[10];          // x[n-1], x[n-2] of the scaled input, then y[n-1], y[n-2] of each stage
        std::int32_t iCombDelay;        // samples
        float fCombMix;                 // weight of the delayed sample
        float fDirectMix;               // weight of the undelayed sample
        std::uint32_t iWritePos;        // counts up once per sample, wraps
        float afReserved[32];           // the rest of the 280-byte block
    };
    static_assert(sizeof(SModuleRam) == 288, "the pickup block with its alignment word");
    // The block starts on the next eight-byte boundary after the common part; the delay line follows it.
    static constexpr std::size_t kPickupRamOffsetBytes = (kModuleRamOffsetBytes + 7) / 8 * 8;
    static constexpr std::size_t kDelayOffsetBytes = kPickupRamOffsetBytes + sizeof(SModuleRam);
    static constexpr std::size_t kDspRamBytes = 1572;
    static_assert(kDelayOffsetBytes + kDelayLength * sizeof(float) <= kDspRamBytes, "the delay line fits");

    static const SParamDesc sm_amPickupParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxPickup;
    static const char m_asTypeString[kNumTypes][20];

    explicit CKSFXPickupVst(audioMasterCallback audioMaster);
    ~CKSFXPickupVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}

    // The comb weight e of TONE 0 to 100 for types 0 and 1.
    static float ToneWeight(int tone);

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }
    const float* DelayLine() const { return m_pfDelayLine; }

private:
    // The steps of construction from the init image on (also InitializeDspRam).
    void LoadDefaults();
    void UpdateType(int time);
    void UpdateTone(int time);
    void DesignStage(int stage, int time);

    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    float* m_pfDelayLine = nullptr;
    int m_iType = 0;
    int m_iTone = 0;
    float m_afEq[kNumParams] = {}; // rows 2 to 13 in their units
};
