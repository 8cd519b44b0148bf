#pragma once

#include "dsp/framework/TableModule.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cstddef>

// The octave pedal "OCTAVE": an analogue-style divider without pitch detection. A
// low-pass (about 1.2 kHz) feeds two decaying peak holds; a flip-flop set by the
// positive and reset by the negative peaks drives two divide-by-two stages, whose
// low-passed squares multiply the dry input. The products, low-passed (about
// 500 Hz), are mixed with the dry signal. The output is not limited.
class CKSFXPdlOctaveVst : public CKSFXTableModule<4>
{
public:
    static constexpr int kNumParams = kMaxParams;
    enum Parameter
    {
        kDirect,
        kOctave1,
        kOctave2,
        kLpf // hidden: the square low-pass cut-off in tenths of a hertz
    };
    static constexpr int kNumUserParams = 3;

    // The octave block, in RAM order.
    struct SOctaveRam
    {
        float fInputGain;
        float fInputDamping;
        float fOctaveDamping;
        float fInputCoef;  // f1 = 2·sin(π·fc/fs) of the input filter
        float fOctaveCoef; // f2 of the octave filter
        float fPeakDecay;
        float fFlipFlop;   // 1 after a positive peak, 0 after a negative one
        float fSquare1;    // ±1 at half the input frequency
        float fSquare2;    // ±1 at a quarter of it
        float fSquareLpfCoef;
        float fDirectTarget, fOctave1Target, fOctave2Target;
        float fPositiveFlag, fNegativeFlag;
        float fInputBp, fInputLp;
        float fOctaveBp, fOctaveLp;
        float fPositiveHold, fNegativeHold;
        float fSquare1Smooth, fSquare2Smooth;
        float fDirectSmooth, fOctave1Smooth, fOctave2Smooth;
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SOctaveRam);

    static const SParamDesc sm_amPdlOctaveParamDesc[kNumParams];
    static const SOctaveRam sm_mInitRamFxPdlOctave;

    explicit CKSFXPdlOctaveVst(audioMasterCallback audioMaster);
    ~CKSFXPdlOctaveVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;

    const SOctaveRam& OctaveRam() const { return *m_pOctaveRam; }

private:
    SOctaveRam* m_pOctaveRam = nullptr;
    const SOctaveRam* m_pInitRam = nullptr;
    float m_afGain[kNumUserParams] = {}; // DIRECT, 1 OCTAVE, 2 OCTAVE normalised
    float m_fSquareLpfFc = 0.0f;         // Hz
};
