#pragma once

#include "dsp/framework/TableModule.h"

#include <array>
#include <cstdint>

// The high-density reverb record inside the DSP RAM, in RAM order; every field is
// one 32-bit word. The line references live in the module object.
struct SOverbRam
{
    static constexpr int kNumTaps = 7;

    std::int32_t iPreDelayMask;   // 65535
    std::int32_t iDiffuserMask;   // 1023
    std::int32_t iTankMask;       // 8191
    float fInputTarget;
    float afBand1[5];             // b0, b1, b2, a1, a2
    float afBand2[5];
    float fPreLpfTarget;
    float fInputDiffusion1;       // all-pass gain of diffusers 1 and 2
    float fInputDiffusion2;       // of diffusers 3 and 4
    float fInterpolationOffset;   // 0.015625
    std::int32_t iPreDelayLength;
    std::int32_t aiDiffuserLength[4];
    std::int32_t aiDelay1Length[2]; // left, right
    std::int32_t aiDelay2Length[2];
    float afModulatedCentre[2];     // fractional samples
    std::int32_t aiAllPass2Length[2];
    std::int32_t aiLeftTap[kNumTaps];
    std::int32_t aiRightTap[kNumTaps];
    float fDecayGain;
    float fDampingTarget;
    float fDecayDiffusion1;        // gain of the modulated all-passes
    float fDecayDiffusion2;        // gain of the all-passes 2
    float afBass[3];               // b0, b1, a1 of the shelf that carries the decay
    std::int32_t iLfoIncrement;
    float fLfoDepth;               // samples
    float fWetTarget;
    float fDryTarget;
    float afBand1State[4];         // x1, x2, y1, y2 (y1, y2 are BAND2's input history)
    float afBand2State[2];         // z1, z2
    float fPreLpfState;
    float afDiffuserHandOver[3];   // 1→2, 2→3, 3→4
    float afHandOver[2];           // left, right tank hand-over registers
    float afCrossFeed[2];          // left, right
    float afDamping[2];
    float afShelf[2];
    float afInterpolator[2];
    std::uint32_t uLfoPhase;
    std::uint32_t uWriteCounter;
    float fPreLpfSmooth;
    float fDampingSmooth;
    float fDrySmooth;
    float fWetSmooth;
    float fInputSmooth;
};

// The stereo high-density reverb behind HD-ROOM, HD-CHAMBER and HD-HALL: two input
// peaking EQs, a pre low-pass, a pre-delay of up to 1.36 s and four diffusers feed a
// figure-of-eight tank with modulated all-passes, damping and a bass shelf that
// carries the decay; each output is a signed sum of seven tank taps added to the
// dry input. Delay lengths are those of a 48 kHz design scaled to 44,100 Hz.
class CKSFXRvbOverbVst : public CKSFXTableModule<22>
{
public:
    enum Parameter
    {
        kPreLpf,
        kPreDelay,
        kTime,
        kHiDamp,
        kLoGain,
        kMix,
        kInput,
        kBand1,
        kBand1Fc,
        kBand1Q,
        kBand1Gain,
        kBand2,
        kBand2Fc,
        kBand2Q,
        kBand2Gain,
        kDiffusion1,
        kDiffusion2,
        kSize,
        kDiffusion,
        kBassCrossover,
        kRate,
        kDepth,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the base holds the 22 values");
    static constexpr int kNumUserParams = 6;

    // The thirteen lines: 0 pre-delay, 1 to 4 diffusers, 5 to 8 the left half
    // (modulated all-pass, delay 1, all-pass 2, delay 2), 9 to 12 the right half.
    static constexpr int kNumLines = 13;
    static constexpr int kPreDelayWords = 65536;
    static constexpr int kDiffuserWords = 1024;
    static constexpr int kTankWords = 8192;
    static constexpr int kDelayMemoryWords = kPreDelayWords + 4 * kDiffuserWords + 8 * kTankWords;

    static const SOverbRam sm_mInitRamFxRvbOverb;

    using ParamTable = std::array<SParamDesc, kNumParams>;
    // The 22 rows every model shares, with the model's defaults in index order.
    static ParamTable MakeParamDesc(const std::array<float, kNumParams>& defaults);

    // Frequency law of BAND1 Fc, BAND2 Fc and BASS CROSSOVER (1 … 330 → 20 Hz … 20 kHz), rate law of RATE (Hz).
    static float FrequencyFromValue(int v);
    static float RateFromValue(int v);

    ~CKSFXRvbOverbVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    void SetSampleRate(float rate) override;

    void UpdateBassCoeffs(int when);
    void UpdateBand1EQCoeffs(int when);
    void UpdateBand2EQCoeffs(int when);
    void UpdateTankDelayTime(int when);

    // What tests and benchmarks look at.
    const SOverbRam& OverbRam() const { return *m_pOverbRam; }
    const float* Line(int line) const { return m_apLine[line]; }

protected:
    // The engine, then the model's unique id, name, descriptors and defaults.
    CKSFXRvbOverbVst(audioMasterCallback audioMaster, VstInt32 uniqueId, const char* name, const ParamTable& paramDesc);

private:
    struct SBand
    {
        std::int32_t iOn;
        float fFrequency;
        float fQ;
        float fGainDb;
    };
    void UpdateBandEQCoeffs(const SBand& band, float* coefficients, int when);
    // The value text without the label.
    void FormatValue(int index, int value, bool current, char* text) override;

    SParamDesc m_amParamDesc[kNumParams] = {};
    SOverbRam* m_pOverbRam = nullptr;
    SBand m_band1 = {};
    SBand m_band2 = {};
    float m_fSize = 0.0f;
    float m_fCrossover = 0.0f;
    float m_fLoGainDb = 0.0f;
    float m_fRate = 0.0f;
    float m_fCrossoverTangent = 0.0f;
    const SOverbRam* m_pInitRam = &sm_mInitRamFxRvbOverb;
    float* m_apLine[kNumLines] = {};
};

// The three models differ only in their defaults, unique id and name.
class CKSFXRvbOverbRoomVst : public CKSFXRvbOverbVst
{
public:
    explicit CKSFXRvbOverbRoomVst(audioMasterCallback audioMaster);
    static const ParamTable sm_amRvbOverbRoomParamDesc;
};

class CKSFXRvbOverbChamberVst : public CKSFXRvbOverbVst
{
public:
    explicit CKSFXRvbOverbChamberVst(audioMasterCallback audioMaster);
    static const ParamTable sm_amRvbOverbChamberParamDesc;
};

class CKSFXRvbOverbHallVst : public CKSFXRvbOverbVst
{
public:
    explicit CKSFXRvbOverbHallVst(audioMasterCallback audioMaster);
    static const ParamTable sm_amRvbOverbHallParamDesc;
};
