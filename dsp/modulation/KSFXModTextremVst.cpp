/*
 * Chops the two channels with a pulse derived from one shared phase. Each sample steps the beat
 * LED and the smoothed controls, advances the phase, compares its triangle with a threshold and
 * low-passes the result into a gain for each side. SPREAD shifts the right channel's phase and
 * also reshapes the pulse. The setter only writes targets and coefficients into the module block;
 * the audio loop loads them at the start of a call and writes its running state back at the end.
 */
#include "dsp/modulation/KSFXModTextremVst.h"

#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedRun.h"

#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

// LfoLpfFc counts hundredths of a hertz, so 480 means 4.80 Hz and the top of the row 20 Hz.
const SParamDesc CKSFXModTextremVst::sm_amModTextremParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 51, 1.0f, 0.0f, 50.0f, 46.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 42.0f, 1, 0, 0 },
    { kParamKindNumber, "SPREAD", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "LEVEL", "", 91, 1.0f, 0.0f, 90.0f, 40.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 480.0f, 0, 0, 0 },
};

// All zero: usable speed, depth and level targets arrive only with the parameter defaults applied
// by the constructor.
const CKSFXModTextremVst::SModuleRam CKSFXModTextremVst::sm_mInitRamFxModTextrem {};

namespace
{
constexpr int kDefaultLfoLpfFc = 480;
// The pulse threshold at SPREAD 0 (one unit above 5/32: high for the upper 84 % of
// the triangle) and 100 (a symmetrical pulse).
constexpr float kThresholdMin = 0x1.400002p-3f;
constexpr float kThresholdMax = 0.5f;
// The output level factor at LEVEL 0 and 90, before the doubling.
constexpr float kLevelMin = 0.5f;
// About 0.708, so after the doubling in the loop LEVEL runs from unity to roughly 1.416, a boost
// of 3 dB.
constexpr float kLevelMax = 0x1.6a7402p-1f;

// The smoothed pulse of a triangle level.
float pulse(float triangle, float threshold, float state, float coef)
{
    // Equality counts as high, because only a positive difference gives 0. With a threshold of 0.5
    // a triangle of 0.5 yields 1 and 0.49 yields 0.
    const float high = threshold - triangle > 0.0f ? 0.0f : 1.0f;
    return KSFX::Guard(KSFX::Smooth(state, high, coef));
}

// The tremolo gain: y³ blended toward 1 by the square of 1 − depth.
float gain(float y, float depthInvSquare)
{
    const float cube = y * y * y;
    // Equals 1 − (1 − y³)(1 − d). For y 0.5 and d 0.25 that is 0.125 + 0.25 − 0.03125 = 0.34375.
    // At DEPTH 0 d is 1 and the gain stays 1 whatever the pulse does.
    return cube + depthInvSquare - cube * depthInvSquare;
}
} // namespace

CKSFXModTextremVst::CKSFXModTextremVst(audioMasterCallback audioMaster)
    : CKSFXModTempoRunVst(audioMaster, "TEXTREM", sm_amModTextremParamDesc)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Needs the allocated block, and must be set before the image is written and the defaults are
    // applied through it.
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("MTXT"));
    *m_pModuleRam = sm_mInitRamFxModTextrem;
    // Cleared ahead of ApplyDefaults because the SPEED default supplies the period; zeroing it
    // afterwards would discard that.
    m_iBeatPeriod = 0;
    ApplyDefaults();
    m_iBeatLedOn = 0;
    ResetTapTempo();
}

CKSFXModTextremVst::~CKSFXModTextremVst()
{
    FreeDspRam();
}

void CKSFXModTextremVst::Process(float**, float**, int) {}

void CKSFXModTextremVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const float speedTarget = LoadWord(ram.fSpeedInc);
    // A spread of 0.5 becomes 2^30, a quarter of the 32-bit phase cycle, so the right pulse leads
    // by 90 degrees.
    const std::int32_t spreadOffset = KSFXMod::PhaseWord(LoadWord(ram.fSpreadOffset) * 2147483648.0f);
    // Neither the threshold nor the spread offset is smoothed: a SPREAD change takes effect in one
    // step at the start of a call.
    const float threshold = LoadWord(ram.fPulseThreshold);
    const float depthInvTarget = LoadWord(ram.fDepthInvTarget);
    const float levelTarget = LoadWord(ram.fLevelTarget);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    float depthInvSquare = LoadWord(ram.fDepthInvSquare);
    float lfoL = LoadWord(ram.afLfoLpf[0]);
    float lfoR = LoadWord(ram.afLfoLpf[1]);
    std::int32_t phase = LoadWord(ram.iPhase);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed = LoadWord(ram.fSpeedSmooth);
    float depthInv = LoadWord(ram.fDepthInvSmooth);
    float level = LoadWord(ram.fLevelSmooth);

    for (int i = 0; i < frames; ++i)
    {
        // Runs for each sample to keep the beat counter going, though only the last sample's LED
        // value is stored.
        led = StepTempoLed(kTapTimeoutSamples, beatCount, ledOn, beatPeriod);

        speed = KSFX::Guard(KSFX::Smooth(speed, speedTarget, k));
        depthInv = KSFX::Guard(KSFX::Smooth(depthInv, depthInvTarget, k));
        level = KSFX::Guard(KSFX::Smooth(level, levelTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        // The factor is 1/256, so a speed of 0.01 adds about 83,886 per sample and a cycle of 2^32
        // takes about 51,200 samples. The phase is meant to wrap, hence WrapAdd.
        phase = KSFXMod::WrapAdd(phase, KSFXMod::PhaseWord(speed * 0.00390625f * 2147483648.0f));
        // Both sides share phase, threshold and coefficient but keep separate filter states; with
        // a spread of 0 they receive the same pulse.
        lfoL = pulse(KSFX::Limit(KSFXMod::Triangle(phase)), threshold, lfoL, lfoCoef);
        lfoR = pulse(KSFX::Limit(KSFXMod::Triangle(KSFXMod::WrapAdd(phase, spreadOffset))), threshold, lfoR, lfoCoef);

        // The depth square in use is the previous sample's.
        outputs[0][i] = KSFX::Limit(2.0f * level * gain(lfoL, depthInvSquare) * left);
        outputs[1][i] = KSFX::Limit(2.0f * level * gain(lfoR, depthInvSquare) * right);
        // Set after the outputs, so the value must be carried between calls in fDepthInvSquare or
        // the first sample of a block would use a wrong depth.
        depthInvSquare = depthInv * depthInv;
    }

    StoreWord(ram.fDepthInvSquare, depthInvSquare);
    StoreWord(ram.afLfoLpf[0], lfoL);
    StoreWord(ram.afLfoLpf[1], lfoR);
    StoreWord(ram.iPhase, phase);
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeedSmooth, speed);
    StoreWord(ram.fDepthInvSmooth, depthInv);
    StoreWord(ram.fLevelSmooth, level);
}

void CKSFXModTextremVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kSpeed:
        m_iSpeed = n;
        // The returned rate is kept because FormatValue prints it for the current setting, rather
        // than looking up the table entry.
        m_fSpeed = ApplyBeatSpeed(n, &ram.fSpeedInc);
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        // Sent inverted, since the gain formula needs the distance from full depth: DEPTH 100
        // gives 0 and leaves the cubed pulse unblended.
        AddEventFloat(0, &ram.fDepthInvTarget, 1.0f - m_fDepth);
        break;
    case kSpread:
        m_fSpread = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fSpreadOffset, m_fSpread);
        // One control drives two targets: raising SPREAD moves the sides apart and brings the
        // threshold toward 0.5, where high and low last equally long.
        AddEventFloat(0, &ram.fPulseThreshold, CParameter::Convert(m_fSpread, kThresholdMin, kThresholdMax));
        break;
    case kLevel:
        m_fLevel = CParameter::RegulateFromInt(n, 91, 0);
        AddEventFloat(0, &ram.fLevelTarget, CParameter::Convert(m_fLevel, kLevelMin, kLevelMax));
        break;
    case kFactor:
        m_iFactor = n;
        break;
    case kLfoLpfFc:
    {
        // A negative corner would give a pole above 1; the corner stays inside its row.
        m_fLfoLpfFc = static_cast<float>(KSFXMod::ClampInt(n, 0, 2000)) * 0.01f;
        SEQCoefficients c;
        CalculateLpfCoeffs(m_fLfoLpfFc, &c);
        // Only a1 is needed, because pulse passes it to Smooth as the single coefficient of its
        // one-pole low-pass.
        AddEventFloat(0, &ram.fLfoLpfCoef, c.a1);
        break;
    }
    default:
        break;
    }
}

// current: the text of the stored value (the speed from the rate in force); otherwise of a given value.
void CKSFXModTextremVst::FormatValue(int index, int value, bool current, char* text)
{
    // Leaves an empty string for an index that has no case.
    text[0] = 0;
    switch (index)
    {
    case kSpeed:
        if (current)
            KSFX::FormatSpeedRate(m_fSpeed, text);
        else
            KSFXMod::FormatSpeedRunIndex(kSpeedTableFirst, kSpeedTableSize, value, text);
        break;
    case kDepth:
    case kSpread:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kLevel:
        KSFXMod::FormatTenths(value, 1.0f, text);
        break;
    case kFactor:
        KSFXMod::FormatFactor(value, text);
        break;
    case kLfoLpfFc:
        KSFXMod::FormatHundredths(value, text);
        break;
    default:
        break;
    }
}

void CKSFXModTextremVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    // While this is 0 the pulse filter has no valid corner, so the LfoLpfFc call further down must
    // not be dropped.
    StoreWord(ram.fLfoLpfCoef, 0.0f); // restored with LfoLpfFc below
    ClearDspRam();
    // The smoothed values rise from 0 again; the targets stay.
    for (float* smooth : { &ram.fSpeedSmooth, &ram.fDepthInvSmooth, &ram.fLevelSmooth })
        StoreWord(*smooth, 0.0f);
    // The beat period returns with the next SPEED update; until then the LED stays lit.
    StoreWord(m_iBeatPeriod, 0);
    // Goes through the normal setter, so the stored parameter and the coefficient are reset
    // together. The other parameters keep their values.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kDefaultLfoLpfFc));
    StoreWord(m_iBeatLedOn, 0);
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// The first sample after a clear uses a depth square of 0: the full tremolo gain.
void CKSFXModTextremVst::ClearDspRam()
{
    // Restarts both pulses and the beat count from phase 0 but leaves the smoothed speed, depth
    // and level alone; InitializeDspRam zeroes those itself after calling this.
    SModuleRam& ram = *m_pModuleRam;
    KSFX::ZeroWords(ram.afLfoLpf, 2);
    StoreWord(ram.fDepthInvSquare, 0.0f);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iBeatCount, 0);
}

