#pragma once

#include "dsp/framework/TableModule.h"

#include <array>
#include <atomic>
#include <cstdint>

// The amplifier block of the DSP RAM, in RAM order. C fields are coefficients,
// targets and switches that the parameter operations write; S fields are the
// signal memories the audio thread keeps. Sections are 8-float records
// (b0, b1, b2, reserved, a1, a2, reserved, reserved).
#define TUMBRA_AMP_RAM_FIELDS(C, S)                                                       \
    C(float, afOsUpTaps, [16])        /* preamp 4x interpolation taps c0..c15 */          \
    S(float, afOsPhase, [4])          /* the four gained preamp values of a sample */     \
    C(float, afOsDownTaps, [16])      /* preamp decimation taps c0/4..c15/4 */            \
    S(float, afOsDownHist, [16])      /* shaped values, 4 per phase, newest first */      \
    C(float, afHpf, [8])              /* input high-pass */                               \
    C(float, afPreEq1, [8])                                                               \
    C(float, afPreEq2, [8])                                                               \
    C(float, afToneBass, [8])         /* tone-stack band-pass (bass path) */              \
    C(float, afToneMid, [8])          /* tone-stack middle high-pass */                   \
    C(float, afToneTreble, [8])       /* tone-stack treble high-pass */                   \
    C(float, fMiddleGain, )                                                               \
    C(float, fTrebleGain, )                                                               \
    C(float, fTrimGain, )                                                                 \
    C(float, fZrGainTarget, )         /* power-stage drive target, "ZR GAIN" squared */   \
    C(float, afPstLowEq, [8])                                                             \
    C(float, afPstEq1, [8])                                                               \
    C(float, afPstEq2, [8])                                                               \
    C(float, afPstEq3, [8])                                                               \
    C(std::int32_t, iGainShift, )                                                         \
    C(float, fGainTarget, )           /* preamp gain target */                            \
    C(float, afPresence, [8])         /* presence high shelf (b0, b1, a1) */              \
    C(float, fPresenceMix, )                                                              \
    C(float, fOutputGain, )           /* "OUTPUT" squared */                              \
    C(float, fBriteCap, )             /* bright-stage low-pass pole */                    \
    C(float, afPreHpf, [8])           /* "PreHPF" (b0, b1, a1) */                         \
    S(float, fHpfIn, )                                                                    \
    S(float, afHpfOut, [2])           /* also the input history of "PreEq1" */            \
    S(float, afToneIn, [2])                                                               \
    S(float, fToneMidIn, )                                                                \
    S(float, fToneTrebleIn, )                                                             \
    S(float, afPstLowEqIn, [2])                                                           \
    S(float, afPstEq1Out, [2])                                                            \
    S(float, afPstEq2Out, [2])                                                            \
    S(float, afPstEq3Out, [2])                                                            \
    S(float, afPreHpfHist, [2])       /* previous input, previous output */               \
    S(float, afPresenceHist, [2])     /* previous input, previous output */               \
    C(std::int32_t, iTonePosition, )                                                      \
    C(std::int32_t, iReserved, )      /* keeps the doubles on 8-byte boundaries */        \
    S(double, dBriteLp, )                                                                 \
    S(double, adPreEq1Out, [2])       /* also the input history of "PreEq2" */            \
    S(double, adPreEq2Out, [2])                                                           \
    S(double, adToneBassOut, [2])                                                         \
    S(double, dToneMidOut, )                                                              \
    S(double, dToneTrebleOut, )                                                           \
    S(double, adOsUpHist, [3])        /* three previous interpolator inputs */            \
    S(double, adPstLowEqOut, [2])     /* also the input history of "PstEq1" */            \
    C(std::int32_t, iToneGainsInCoeffs, )                                                 \
    C(std::int32_t, iBypassPreHpf, )                                                      \
    S(float, fPowerOut, )             /* last power-stage output, feedback source */      \
    C(float, afPowerEq, [8])          /* two sections of b0, b1, b2, -a2 */               \
    S(float, afPowerEqState, [4])                                                         \
    C(float, fNfbPole, )                                                                  \
    C(float, fResPole, )                                                                  \
    S(float, fNfbLp, )                                                                    \
    S(float, fResIn, )                                                                    \
    S(float, fResOut, )                                                                   \
    S(float, afPowerRing, [4])                                                            \
    C(float, afPowerTaps, [8])        /* h0..h7 of the 16-tap symmetric filter */         \
    S(float, afPowerDownHist, [12])   /* the previous three groups of four outputs */     \
    S(std::int32_t, iPowerRingPos, )                                                      \
    S(float, fGainSmoothed, )                                                             \
    S(float, fZrGainSmoothed, )                                                           \
    C(float, afZrShelf, [5])          /* b0, b1, b2, reserved, a1 */                      \
    S(float, afZrShelfHist, [2])

struct SAmpRam
{
#define TUMBRA_AMP_RAM_MEMBER(type, name, dims) type name dims;
    TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_RAM_MEMBER, TUMBRA_AMP_RAM_MEMBER)
#undef TUMBRA_AMP_RAM_MEMBER
};

// No padding between the fields, so that the block compares and copies as words.
#define TUMBRA_AMP_RAM_SIZE(type, name, dims) +sizeof(type dims)
static_assert(sizeof(SAmpRam) == 0 TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_RAM_SIZE, TUMBRA_AMP_RAM_SIZE), "packed amplifier block");
#undef TUMBRA_AMP_RAM_SIZE

// The amplifier engine: the 40 parameters, their coefficient designs, the
// tone-stack and power-stage ("Glowstage") designs and the per-sample chain.
// The models derive from it and supply their tables and the mapping of
// "TREBLE", "MIDDLE", "BASS" and "PRESENCE".
class CKSFXAmpVst : public CKSFXTableModule<40>
{
public:
    enum Parameter
    {
        kGain, kZrGain, kTreble, kMiddle, kBass, kOutput, kPresence,
        kTonePosition, kHpf, kGainShift, kBriteCap,
        kPreEq1Fc, kPreEq1Gain, kPreEq1Q, kPreEq2Fc, kPreEq2Gain, kPreEq2Q,
        kTrim,
        kPstLowEqFc, kPstLowEqGain, kPstLowEqQ,
        kPstEq1Fc, kPstEq1Gain, kPstEq1Q, kPstEq2Fc, kPstEq2Gain, kPstEq2Q, kPstEq3Fc, kPstEq3Gain, kPstEq3Q,
        kPresFc, kPresGain, kPreHpf,
        kPowerCls, kPowerRes, kPowerNfb,
        kZrInputLevel, kZrOutputLevel, kZrShelvingHEQFc, kZrShelvingHEQGain,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the table base holds the 40 values");
    static constexpr int kNumUserParams = 7;
    static constexpr int kNumVoicingParams = kNumParams - kNumUserParams;

    // The circuit constants, in the order of m_afCircuit.
    enum Circuit { kC1, kC2, kR1, kRbass, kCmid, kRmid1, kCtreble, kRtreble1, kRmidpot, kRload, kRtreblepot, kNumCircuit };

    // The amplifier block starts at the first 8-byte boundary after the common block,
    // so that its double-precision states are aligned words.
    static constexpr std::size_t kAmpRamOffsetBytes = (kModuleRamOffsetBytes + 7) / 8 * 8;
    static constexpr std::size_t kDspRamBytes = kAmpRamOffsetBytes + sizeof(SAmpRam);

    // The 40 rows with default 0; a model's table is these rows with its defaults.
    static const SParamDesc sm_amAmpParamRows[kNumParams];
    using ParamTable = std::array<SParamDesc, kNumParams>;
    // defaults: the 33 voicing defaults in row order 7..39 (the user rows default to 50);
    // zrOutputMax: the maximum of "ZrOutputLevel".
    static ParamTable MakeParamTable(const std::int16_t (&defaults)[kNumVoicingParams], float zrOutputMax);

    // The fixed filter taps of every init image.
    static const float sm_afOsUpTaps[16];
    static const float sm_afPowerTaps[8];

    explicit CKSFXAmpVst(audioMasterCallback audioMaster);
    ~CKSFXAmpVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void ClearDspRam() override;
    void SetSampleRate(float rate) override;
    int GetUniqueId() override; // "TAMP" for every model
    virtual void CalculateToneStackCoeffs(int type, float fs, SEQCoefficients* bass, SEQCoefficients* mid,
                                          SEQCoefficients* treble);
    virtual void InitializeAmpCommonRam();

    void CalcGlowstageCoef();
    void UpdateZrSPSimEQ(int time);
    void UpdateToneStackCoeffs(int type, int time);

    // What tests and the models look at.
    SAmpRam* ModuleRam() { return m_pModuleRam; }
    float Gain() const { return m_fGain; }
    float ZrInputLevel() const { return m_fZrInputLevel; }
    float ZrOutputLevel() const { return m_fZrOutputLevel; }
    const float* ZrLowPeak() const { return &m_afZrLowPeak[0][0]; } // 3 voicings × (b0, b1, b2, −a2)
    const float* ZrMidDip() const { return &m_afZrMidDip[0][0]; }
    float ZrNfbPole() const { return m_fZrNfbPole; }
    float ZrResPole() const { return m_fZrResPole; }
    const float* Circuit() const { return m_afCircuit; }

    // The bass band-pass of the tone stack at bass-path resistance r (steps 3 and 4 of the
    // tone-stack design), its b0 scaled by level: b0 (b2 = −b0), a1 and a2.
    struct SBandPass
    {
        float b0;
        float a1;
        float a2;
    };
    static SBandPass DesignToneBandPass(const float* circuit, float r, float fs, float level);
    // The first-order high-pass of the designers at an explicit rate.
    static SEQCoefficients DesignHighPass(float frequency, float fs);
    // A model's circuit table with its derived constants filled in: Cmid = C1 + C2 and
    // Rtreble1 = Rload·Rtreblepot / (Rload + Rtreblepot), in single precision.
    static void DeriveCircuit(const float* table, float* circuit);

protected:
    SAmpRam* AmpRamStart() { return reinterpret_cast<SAmpRam*>(reinterpret_cast<char*>(m_pDspRam) + kAmpRamOffsetBytes); }
    // The descriptors, circuit constants and init image the model supplies.
    void LoadModelTables(const SParamDesc* desc, const float* circuitTable);

    float m_fGain = 0.0f;
    float m_fZrGain = 0.0f;
    float m_fTreble = 0.0f;
    float m_fMiddle = 0.0f;
    float m_fBass = 0.0f;
    float m_fOutput = 0.0f;
    float m_fPresence = 0.0f;
    float m_fZrInputLevel = 0.0f;
    float m_fZrOutputLevel = 0.0f;
    // Working values of the equaliser bands: frequency in Hz, gain in dB, Q.
    struct SBand
    {
        float fFc;
        float fGain;
        float fQ;
    };
    SBand m_aBand[6] = {};        // PreEq1, PreEq2, PstLowEq, PstEq1, PstEq2, PstEq3
    float m_fPresFc = 0.0f;
    float m_fPresGainDb = 0.0f;
    float m_fZrShelfFc = 0.0f;
    float m_fZrShelfGainDb = 0.0f;

    float m_afZrLowPeak[3][4] = {};
    float m_afZrMidDip[3][4] = {};
    float m_fZrNfbPole = 0.0f;
    float m_fZrResPole = 0.0f;

    SParamDesc m_aParamDesc[kNumParams] = {};
    float m_afCircuit[kNumCircuit] = {};
    SAmpRam* m_pModuleRam = nullptr;
    const SAmpRam* m_pInitRam = nullptr;

private:
    void UpdateBand(int band);
    // The resets the message thread makes while audio may run. Each counts up after its
    // zeroing, so that a block that ran across it zeroes the same words again after
    // storing its states instead of writing old memories back.
    void ZeroPreampMemories();
    void ZeroFeedbackMemories();
    void ZeroPowerEqMemories();
    std::atomic<unsigned> m_uClearCount { 0 };
    std::atomic<unsigned> m_uFeedbackResetCount { 0 };
    std::atomic<unsigned> m_uPowerEqResetCount { 0 };

    void FormatValue(int index, int v, bool current, char* text) override;
};
