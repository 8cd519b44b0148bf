#include "dsp/pedals/KSFXPdlOctaveVst.h"

using KSFX::Guard;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
using SOctaveRam = CKSFXPdlOctaveVst::SOctaveRam;

// The constants InitializeDspRam writes again.
constexpr float kInputCoef = 0.174224868f;  // about 1.22 kHz at 44.1 kHz
constexpr float kOctaveCoef = 0.0714721754f; // about 502 Hz
constexpr float kPeakDecay = 0.994140744f;   // a time constant of about 3.9 ms
constexpr float kLpfDefault = 10000.0f;      // 1000 Hz

// A one-pole low-pass step toward input with pole a.
inline float OnePole(float state, float input, float a)
{
    return Guard(a * state + (1.0f - a) * input);
}

// One step of a state-variable filter (band and low state) with the given input.
inline void StateVariableStep(float input, float f, float damping, float& bp, float& lp)
{
    bp = Guard(bp + f * (input - damping * bp - lp));
    lp = Guard(lp + f * bp);
}
} // namespace

const SParamDesc CKSFXPdlOctaveVst::sm_amPdlOctaveParamDesc[kNumParams] = {
    { kParamKindNumber, "DIRECT", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindNumber, "1 OCTAVE", "", 101, 1.0f, 0.0f, 100.0f, 35.0f, 1, 0, 0 },
    { kParamKindNumber, "2 OCTAVE", "", 101, 1.0f, 0.0f, 100.0f, 17.0f, 1, 0, 0 },
    { kParamKindHertz, "LPF", "", 30001, 1.0f, 0.0f, 30000.0f, kLpfDefault, 0, 0, 0 },
};

const SOctaveRam CKSFXPdlOctaveVst::sm_mInitRamFxPdlOctave = {
    1.0f, 1.0f, 1.0f,            // input gain, input and octave damping
    kInputCoef, kOctaveCoef,
    kPeakDecay,
    1.0f, 1.0f, 1.0f,            // F, S1, S2
    0.0f,                        // square low-pass coefficient, set by LPF
    0.0f, 0.0f, 0.0f,            // targets, set by the parameters
    0.0f, 0.0f,                  // peak flags
    0.0f, 0.0f, 0.0f, 0.0f,      // filter states
    0.0f, 0.0f,                  // peak holds
    0.0f, 0.0f,                  // smoothed squares
    0.0f, 0.0f, 0.0f,            // smoothed gains
};

CKSFXPdlOctaveVst::CKSFXPdlOctaveVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "OCTAVE", sm_amPdlOctaveParamDesc, kNumParams, kNumUserParams, PedalParameter::FormatAllTenths)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pOctaveRam = ModuleRecord<SOctaveRam>();
    setUniqueID(vstFourCharId("POCT"));
    m_pInitRam = &sm_mInitRamFxPdlOctave;
    *m_pOctaveRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlOctaveParamDesc[i].fDefault);
}

CKSFXPdlOctaveVst::~CKSFXPdlOctaveVst()
{
    FreeDspRam();
}

void CKSFXPdlOctaveVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = StoreGuiValue(index, value);
    if (index == kLpf)
    {
        m_fSquareLpfFc = static_cast<float>(ClampedValue(kLpf)) * 0.1f;
        SEQCoefficients lpf {};
        CalculateLpfCoeffs(m_fSquareLpfFc, &lpf);
        AddEventFloat(0, &m_pOctaveRam->fSquareLpfCoef, lpf.a1);
        return;
    }
    float* const targets[kNumUserParams] = { &m_pOctaveRam->fDirectTarget, &m_pOctaveRam->fOctave1Target,
                                             &m_pOctaveRam->fOctave2Target };
    const float n = CParameter::RegulateFromInt(v, sm_amPdlOctaveParamDesc[index].iSteps, 0);
    m_afGain[index] = n;
    AddEventFloat(0, targets[index], CParameter::Convert(CalculateCCurve(n), 0.0f, 0.706268728f));
}

// ---- State ----

void CKSFXPdlOctaveVst::InitializeDspRam()
{
    InitializeCommonRam();
    m_pOctaveRam = ModuleRecord<SOctaveRam>();
    SOctaveRam& ram = *m_pOctaveRam;
    StoreWord(ram.fInputGain, 1.0f);
    StoreWord(ram.fInputDamping, 1.0f);
    StoreWord(ram.fOctaveDamping, 1.0f);
    StoreWord(ram.fInputCoef, kInputCoef);
    StoreWord(ram.fOctaveCoef, kOctaveCoef);
    StoreWord(ram.fPeakDecay, kPeakDecay);
    StoreWord(ram.fFlipFlop, 1.0f);
    StoreWord(ram.fSquare1, 1.0f);
    StoreWord(ram.fSquare2, 1.0f);
    StoreWord(ram.fSquareLpfCoef, 0.0f);
    StoreWord(ram.fDirectSmooth, 0.0f);
    StoreWord(ram.fOctave1Smooth, 0.0f);
    StoreWord(ram.fOctave2Smooth, 0.0f);
    ClearDspRam();
    SetParameterFromGui(kLpf, kLpfDefault);
    SetStateOfInitialize(true);
}

// The divider phase (F, S1, S2) is kept.
void CKSFXPdlOctaveVst::ClearDspRam()
{
    SOctaveRam& ram = *m_pOctaveRam;
    StoreWord(ram.fInputBp, 0.0f);
    StoreWord(ram.fInputLp, 0.0f);
    StoreWord(ram.fOctaveBp, 0.0f);
    StoreWord(ram.fOctaveLp, 0.0f);
    StoreWord(ram.fPositiveHold, 0.0f);
    StoreWord(ram.fNegativeHold, 0.0f);
    StoreWord(ram.fSquare1Smooth, 0.0f);
    StoreWord(ram.fSquare2Smooth, 0.0f);
    StoreWord(ram.fPositiveFlag, 0.0f);
    StoreWord(ram.fNegativeFlag, 0.0f);
}

// ---- Processing ----

void CKSFXPdlOctaveVst::Process(float**, float**, int) {}

void CKSFXPdlOctaveVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SOctaveRam& ram = *m_pOctaveRam;
    float* in = inputs[0];
    float* out = outputs[0];
    const float c = GetSmoothingCoef();
    const float inputGain = LoadWord(ram.fInputGain);
    const float inputDamping = LoadWord(ram.fInputDamping);
    const float octaveDamping = LoadWord(ram.fOctaveDamping);
    const float f1 = LoadWord(ram.fInputCoef);
    const float f2 = LoadWord(ram.fOctaveCoef);
    const float decay = LoadWord(ram.fPeakDecay);
    const float a = LoadWord(ram.fSquareLpfCoef);
    const float directTarget = LoadWord(ram.fDirectTarget);
    const float octave1Target = LoadWord(ram.fOctave1Target);
    const float octave2Target = LoadWord(ram.fOctave2Target);

    float flipFlop = LoadWord(ram.fFlipFlop);
    float square1 = LoadWord(ram.fSquare1);
    float square2 = LoadWord(ram.fSquare2);
    float positiveFlag = LoadWord(ram.fPositiveFlag);
    float negativeFlag = LoadWord(ram.fNegativeFlag);
    float bp1 = LoadWord(ram.fInputBp);
    float lp1 = LoadWord(ram.fInputLp);
    float bp2 = LoadWord(ram.fOctaveBp);
    float lp2 = LoadWord(ram.fOctaveLp);
    float positiveHold = LoadWord(ram.fPositiveHold);
    float negativeHold = LoadWord(ram.fNegativeHold);
    float square1Smooth = LoadWord(ram.fSquare1Smooth);
    float square2Smooth = LoadWord(ram.fSquare2Smooth);
    float direct = LoadWord(ram.fDirectSmooth);
    float octave1 = LoadWord(ram.fOctave1Smooth);
    float octave2 = LoadWord(ram.fOctave2Smooth);

    for (int i = 0; i < frames; ++i)
    {
        direct = Guard(KSFX::Smooth(direct, directTarget, c));
        octave1 = Guard(KSFX::Smooth(octave1, octave1Target, c));
        octave2 = Guard(KSFX::Smooth(octave2, octave2Target, c));
        const float x = KSFX::FlushInput(in[i]);

        StateVariableStep(inputGain * x, f1, inputDamping, bp1, lp1);

        // Peak holds; a hold renewed in this sample raises its flag.
        const float positive = lp1 > 0.0f ? lp1 : 0.0f;
        positiveHold *= decay;
        positiveFlag = 0.0f;
        if (positive >= positiveHold)
        {
            positiveHold = positive;
            positiveFlag = 1.0f;
        }
        const float negative = lp1 > 0.0f ? 0.0f : (-lp1 > 1.0f ? 1.0f : -lp1);
        negativeHold *= decay;
        negativeFlag = 0.0f;
        if (negative >= negativeHold)
        {
            negativeHold = negative;
            negativeFlag = 1.0f;
        }

        // The flip-flop (a negative peak wins) and the two dividers on its rising edges.
        const float previous = flipFlop;
        if (positiveFlag == 1.0f)
            flipFlop = 1.0f;
        if (negativeFlag == 1.0f)
            flipFlop = 0.0f;
        if (flipFlop - previous > 0.0f)
        {
            square1 = -square1;
            if (square1 > 0.0f)
                square2 = -square2;
        }

        square1Smooth = OnePole(square1Smooth, square1, a);
        square2Smooth = OnePole(square2Smooth, square2, a);
        const float octaves = octave1 * square1Smooth * x + octave2 * square2Smooth * x;
        StateVariableStep(octaves, f2, octaveDamping, bp2, lp2);
        out[i] = 2.0f * (direct * x + lp2);
    }

    StoreWord(ram.fFlipFlop, flipFlop);
    StoreWord(ram.fSquare1, square1);
    StoreWord(ram.fSquare2, square2);
    StoreWord(ram.fPositiveFlag, positiveFlag);
    StoreWord(ram.fNegativeFlag, negativeFlag);
    StoreWord(ram.fInputBp, bp1);
    StoreWord(ram.fInputLp, lp1);
    StoreWord(ram.fOctaveBp, bp2);
    StoreWord(ram.fOctaveLp, lp2);
    StoreWord(ram.fPositiveHold, positiveHold);
    StoreWord(ram.fNegativeHold, negativeHold);
    StoreWord(ram.fSquare1Smooth, square1Smooth);
    StoreWord(ram.fSquare2Smooth, square2Smooth);
    StoreWord(ram.fDirectSmooth, direct);
    StoreWord(ram.fOctave1Smooth, octave1);
    StoreWord(ram.fOctave2Smooth, octave2);
}
