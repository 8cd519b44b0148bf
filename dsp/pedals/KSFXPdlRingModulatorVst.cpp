/*
 * Multiplies the input by a synthesized carrier, low-passes the product and adds the direct
 * signal. SetParameterFromGui shapes a knob value and posts it as a target event; ProcessReplacing
 * glides toward the four targets per sample and keeps phase, filter states and smoothed values in
 * the record between blocks. The filter gain and the frequency word are used one sample after they
 * are computed, so they are stored in the record too. InitializeDspRam resets everything except
 * the targets, whereas ClearDspRam touches just the phase and the filter states.
 */
#include "dsp/pedals/KSFXPdlRingModulatorVst.h"

#include <cmath>
#include <cstdint>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
using SRingRam = CKSFXPdlRingModulatorVst::SRingRam;

// Scale between a phase fraction of −1 to 1 and the signed 32-bit count.
constexpr float kTwoTo31 = 2147483648.0f;
constexpr float kTwoToMinus31 = 4.656612873077393e-10f;
} // namespace

const SParamDesc CKSFXPdlRingModulatorVst::sm_amPdlRingModulatorParamDesc[kNumParams] = {
    { kParamKindNumber, "DIRECT", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindNumber, "EFFECT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    { kParamKindNumber, "FILTER", "", 91, 1.0f, 0.0f, 90.0f, 43.0f, 1, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 101, 1.0f, 0.0f, 100.0f, 55.0f, 1, 0, 0 },
};

// Filled by position, so the values must stay in the order of SRingRam; a swapped pair of floats
// would compile without complaint.
const SRingRam CKSFXPdlRingModulatorVst::sm_mInitRamFxPdlRingModulator = {
    0.0119934101f, // fFilterOffset: about 84 Hz
    0.687347472f,  // fFilterRange: up to about 5.0 kHz
    1.0f,          // fFilterGain
    1.0f,          // fFilterDamping: a Q of 1
    0.181396499f,  // fRateScale: about 4 kHz at a frequency word of 1
    0.0f, 0.0f, 0.0f, 0.0f, // targets, set by the parameters
    0.0f,          // fFrequencyWord
    0.0f, 0.0f, 0.0f, 0.0f, // smoothed values
    0,             // iPhase
    0.0f, 0.0f,    // filter states
};

CKSFXPdlRingModulatorVst::CKSFXPdlRingModulatorVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "RING MODULATOR", sm_amPdlRingModulatorParamDesc, kNumParams, kNumParams, FormatRowValue)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pRingRam = ModuleRecord<SRingRam>();
    setUniqueID(vstFourCharId("PRGM"));
    // The image is copied before the defaults are applied, since its zero targets would otherwise
    // wipe them out.
    m_pInitRam = &sm_mInitRamFxPdlRingModulator;
    *m_pRingRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlRingModulatorParamDesc[i].fDefault);
}

CKSFXPdlRingModulatorVst::~CKSFXPdlRingModulatorVst()
{
    FreeDspRam();
}

void CKSFXPdlRingModulatorVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = StoreGuiValue(index, value);
    const float n = CParameter::RegulateFromInt(v, sm_amPdlRingModulatorParamDesc[index].iSteps, 0);
    m_afNormalised[index] = n;
    SRingRam& ram = *m_pRingRam;
    switch (index)
    {
    case kDirect:
        // The output stage doubles the signal, so the top value of 0.706 gives DIRECT 100 a gain
        // of about 1.41, or 3 dB. EFFECT uses the same law.
        AddEventFloat(0, &ram.fDirectTarget, CParameter::Convert(CalculateCCurve(n), 0.0f, 0.706268728f));
        break;
    case kEffect:
        AddEventFloat(0, &ram.fEffectTarget, CParameter::Convert(CalculateCCurve(n), 0.0f, 0.706268728f));
        break;
    case kFilter:
        // The default of 43 gives 43 / 90 ≈ 0.478, squared 0.228, and so a filter coefficient of
        // 0.012 + 0.687 × 0.228 ≈ 0.169.
        AddEventFloat(0, &ram.fFilterTarget, CalculateACurve(n));
        break;
    // Only kManual is left here. The processing loop squares the smoothed value again, so the
    // carrier frequency follows the fourth power of the knob: 55 gives 0.55² = 0.3025, then
    // 0.0915, or about 366 Hz at a 44100 Hz rate.
    default:
        AddEventFloat(0, &ram.fManualTarget, n * n);
        break;
    }
}

void CKSFXPdlRingModulatorVst::FormatRowValue(int index, int value, char* text)
{
    if (index == kFilter)
        PedalParameter::FormatTenthsPlusOne(value, text);
    else
        PedalParameter::FormatTenths(value, text);
}

// ---- State ----

// The four targets are kept.
void CKSFXPdlRingModulatorVst::InitializeDspRam()
{
    InitializeCommonRam();
    m_pRingRam = ModuleRecord<SRingRam>();
    SRingRam& ram = *m_pRingRam;
    StoreWord(ram.fFilterOffset, m_pInitRam->fFilterOffset);
    StoreWord(ram.fFilterRange, m_pInitRam->fFilterRange);
    // The first sample after a reset passes the filter input with this gain of 1; from the second
    // on, the smoothed EFFECT takes over, rising from 0.
    StoreWord(ram.fFilterGain, 1.0f);
    StoreWord(ram.fFilterDamping, 1.0f);
    StoreWord(ram.fRateScale, m_pInitRam->fRateScale);
    // A word of 0 makes the carrier a constant 1, so after a reset the pitch glides up from there
    // to the MANUAL setting.
    StoreWord(ram.fFrequencyWord, 0.0f);
    StoreWord(ram.fDirectSmooth, 0.0f);
    StoreWord(ram.fEffectSmooth, 0.0f);
    StoreWord(ram.fFilterSmooth, 0.0f);
    StoreWord(ram.fManualSmooth, 0.0f);
    ClearDspRam();
    SetStateOfInitialize(true);
}

// The carrier restarts at phase 0; the knobs and the frequency word stay.
void CKSFXPdlRingModulatorVst::ClearDspRam()
{
    StoreWord(m_pRingRam->iPhase, 0);
    StoreWord(m_pRingRam->fBp, 0.0f);
    StoreWord(m_pRingRam->fLp, 0.0f);
}

// ---- Processing ----

void CKSFXPdlRingModulatorVst::Process(float**, float**, int) {}

void CKSFXPdlRingModulatorVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SRingRam& ram = *m_pRingRam;
    float* in = inputs[0];
    float* out = outputs[0];
    const float c = GetSmoothingCoef();
    const float offset = LoadWord(ram.fFilterOffset);
    const float range = LoadWord(ram.fFilterRange);
    const float damping = LoadWord(ram.fFilterDamping);
    const float scale = LoadWord(ram.fRateScale);
    const float filterTarget = LoadWord(ram.fFilterTarget);
    const float directTarget = LoadWord(ram.fDirectTarget);
    const float effectTarget = LoadWord(ram.fEffectTarget);
    const float manualTarget = LoadWord(ram.fManualTarget);

    float gain = LoadWord(ram.fFilterGain);
    float word = LoadWord(ram.fFrequencyWord);
    float direct = LoadWord(ram.fDirectSmooth);
    float effect = LoadWord(ram.fEffectSmooth);
    float filter = LoadWord(ram.fFilterSmooth);
    float manual = LoadWord(ram.fManualSmooth);
    // The phase wraps as an unsigned count and is read as a signed one.
    auto phase = static_cast<std::uint32_t>(LoadWord(ram.iPhase));
    float bp = LoadWord(ram.fBp);
    float lp = LoadWord(ram.fLp);

    for (int i = 0; i < frames; ++i)
    {
        direct = Guard(KSFX::Smooth(direct, directTarget, c));
        effect = Guard(KSFX::Smooth(effect, effectTarget, c));
        filter = Guard(KSFX::Smooth(filter, filterTarget, c));
        manual = Guard(KSFX::Smooth(manual, manualTarget, c));
        const float x = KSFX::FlushInput(in[i]);

        // Carrier: a parabolic sine of the wrapping phase, faded toward 1 for small words.
        // The word is a square of a value in 0 to 1, so the increment stays below 2^31.
        const float step = scale * word * kTwoTo31;
        // 2147483520 is the largest float below 2^31, so the conversion to int32 cannot overflow.
        phase += static_cast<std::uint32_t>(static_cast<std::int32_t>(std::fmin(step, 2147483520.0f)));
        const float p = static_cast<float>(static_cast<std::int32_t>(phase)) * kTwoToMinus31;
        // The parabola gives 0 at p = 0 and ±1, and 1 at p = 0.5. At p = 0.25 it gives 0.75, where
        // a true sine has 0.707.
        const float s = Limit(4.0f * (p - p * std::fabs(p)));
        // The fade reaches the full sine at a word of 1/256, which is 0.25 to the fourth power, so
        // it ends at MANUAL 25. At MANUAL 0 the filter receives the unmodulated input.
        const float g = Limit(256.0f * word);
        const float carrier = Limit(g * s + (1.0f - g));
        // Updated after use: step and g above still worked with the word of the previous sample.
        word = manual * manual;

        const float f = Limit(offset + range * filter);
        const float r = carrier * x;
        // The band-pass state is updated from the old low-pass state, then the low-pass state from
        // the new band-pass one. Swapping the two lines changes the filter's response.
        bp = Guard(bp + f * (gain * r - damping * bp - lp));
        lp = Guard(lp + f * bp);
        // Takes effect on the next sample, and through fFilterGain across block borders.
        gain = effect;
        out[i] = 2.0f * (direct * x + lp);
    }

    StoreWord(ram.fFilterGain, gain);
    StoreWord(ram.fFrequencyWord, word);
    StoreWord(ram.fDirectSmooth, direct);
    StoreWord(ram.fEffectSmooth, effect);
    StoreWord(ram.fFilterSmooth, filter);
    StoreWord(ram.fManualSmooth, manual);
    StoreWord(ram.iPhase, static_cast<std::int32_t>(phase));
    StoreWord(ram.fBp, bp);
    StoreWord(ram.fLp, lp);
}
