#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>
#include <cstdint>

// The acoustic simulator pedal "ACOUSTIC LE": a low band (one-pole low-pass) and a
// high band (fourth-order high-pass with an automatic gain that evens out its level)
// mixed by BASS and TREBLE, then a body model (a feedback resonator with two
// low-passed delay taps and four peaking EQs, both set by TYPE). BODY crossfades
// between the band mix and the body.
class CKSFXPdlAcousticLeVst : public CKSFXTableModule<4>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kBody,
        kBass,
        kTreble,
        kType
    };
    static constexpr int kNumTypes = 4;
    static constexpr int kNumBodyEqs = 4;
    static constexpr std::uint32_t kDelayLength = 65536; // a power of two, addressed by masking

    // The acoustic block, in RAM order; the delay line follows it in the DSP RAM.
    // Packed to 4 bytes: the module block sits 516 bytes into the RAM, and the
    // record holds a pointer word.
#pragma pack(push, 4)
    struct SAcousticRam
    {
        std::uint32_t iDelayMask;
        float* pfDelay; // the delay line inside the DSP RAM, set once by the constructor
        float fBassInGain;
        SEQCoefficients aBassCoef;
        float fTrebleInGain;
        SEQCoefficients aTrebleCoef1;
        SEQCoefficients aTrebleCoef2;
        float fEnvDecay;      // per-sample decay of the peak envelope
        float fEnvSmoothCoef; // envelope smoother
        float fGainStep;      // recovery step of the high-band gain
        float fTrebleGain;    // applied with a fixed factor 32
        float fBodyInGain;
        // The TYPE voicing.
        SEQCoefficients aBodyEqCoef[kNumBodyEqs];
        std::int32_t iTapDelay1, iTapDelay2;
        float fTapLpfCoef1, fTapLpfCoef2;
        float fTapGain1, fTapGain2;
        // The user targets.
        float fBodyTarget, fTrebleTarget, fBassTarget;
        float fEnvPeak;
        float afBassHistory[4];   // x1, x2, y1, y2
        float afTrebleHistory[6]; // x1, x2, first stage y1, y2, second stage y1, y2
        float fEnvSmooth;
        float fTrebleAutoGain;
        float afBodyEqHistory[2 + 2 * kNumBodyEqs]; // x1, x2, then y1, y2 of each stage
        float fTapSample1, fTapSample2; // read at the end of a step, filtered at the next
        float fDelayInput;              // written into the line at the next step
        float fTapLpf1, fTapLpf2;
        std::uint32_t iWritePos;
        float fBodySmooth, fBassSmooth, fTrebleSmooth;
    };
#pragma pack(pop)
    static constexpr std::size_t kDelayOffsetBytes =
        (kModuleRamOffsetBytes + sizeof(SAcousticRam) + 15) / 16 * 16;
    static constexpr std::size_t kDspRamBytes = kDelayOffsetBytes + kDelayLength * sizeof(float);

    static const SParamDesc sm_amPdlAcousticLeParamDesc[kNumParams];
    static const SAcousticRam sm_mInitRamFxPdlAcousticLe;

    explicit CKSFXPdlAcousticLeVst(audioMasterCallback audioMaster);
    ~CKSFXPdlAcousticLeVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterString(int index, char* text) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    // Writes the TYPE voicing (taps, then the four body EQs) with the given event time.
    void UpdateType(int time);

    const SAcousticRam& AcousticRam() const { return *m_pAcousticRam; }
    const float* DelayLine() const { return m_pAcousticRam->pfDelay; }

private:
    static void FormatRowValue(int index, int value, char* text);
    void WriteSection(int time, const SEQCoefficients& c, SEQCoefficients* destination);

    SAcousticRam* m_pAcousticRam = nullptr;
    const SAcousticRam* m_pInitRam = nullptr;
    float m_fBody = 0.0f;
    float m_fBass = 0.0f;
    float m_fTreble = 0.0f;
};
