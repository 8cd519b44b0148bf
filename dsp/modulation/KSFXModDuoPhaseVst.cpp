/*
 * Sweeps two chains of first-order all-pass filters with two LFOs and mixes each chain with its
 * dry input. SetParameterFromGui turns integer steps into targets and posts them into the RAM
 * block as events. ProcessReplacing copies that block into locals, glides the smoothed values
 * towards their targets sample by sample, runs both chains in one vector and stores the state
 * back, so the sound continues across calls. InitializeDspRam restores the constants and clears
 * the history, but itself leaves the posted targets and the routing alone.
 */
#include "dsp/modulation/KSFXModDuoPhaseVst.h"

#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/framework/SimdIdioms.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Rows follow the Parameter enum, because its values index this table. The last row lies beyond
// kNumUserParams and counts in hundredths, so 320 is 3.20 Hz.
const SParamDesc CKSFXModDuoPhaseVst::sm_amModDuoPhaseParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED1", "Hz", 101, 1.0f, 0.0f, 100.0f, 40.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 76.0f, 1, 0, 0 },
    { kParamKindNumber, "RESONANCE", "", 101, 1.0f, 0.0f, 100.0f, 15.0f, 1, 0, 0 },
    { kParamKindHertz, "SPEED2", "Hz", 101, 1.0f, 0.0f, 100.0f, 20.0f, 1, 0, 0 },
    { kParamKindList, "MODE", "", 5, 1.0f, 0.0f, 4.0f, 2.0f, 0, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 320.0f, 0, 0, 0 },
};

// Fields not named here stay zero, so the image starts in series routing with silent chains and
// both phases at 0.
const CKSFXModDuoPhaseVst::SModuleRam CKSFXModDuoPhaseVst::sm_mInitRamFxModDuoPhase = [] {
    SModuleRam ram {};
    ram.fDryLevel = 0.7064515f;
    ram.fWetLevel = 0.7064515f;
    ram.fLfoTop = 1.0f;
    ram.fLfoLpfCoef = 0.24988607f; // replaced at once by LfoLpfFc
    ram.fApCentre = 0.99218762f;   // bit pattern 0x3F7E0002
    ram.fApSwing = 0.5f;
    return ram;
}();

// Eight characters hold seven letters and the terminator; SERIAL1 already fills a row, so a longer
// name would not compile.
const char CKSFXModDuoPhaseVst::m_asModeValues[kNumModes][8] = { "SERIAL1", "SERIAL2", "PARA1", "PARA2", "PARA3" };

namespace
{
// MODE rows: parallel, and LFO 2's phase offset from LFO 1 (−1: its own phase at SPEED2).
struct SDuoPhaseMode
{
    std::int32_t iParallel;
    std::int32_t iLfo2PhaseOffset;
};

// ProcessReplacing tests only the sign of the offset, so a locked offset must not be negative.
// Half a cycle is therefore 0x7FFFFFFF, one step short of the 2^31 that would wrap to a negative
// number.
const SDuoPhaseMode kModes[CKSFXModDuoPhaseVst::kNumModes] = {
    { 0, -1 }, { 0, 0 }, { 1, -1 }, { 1, 0 }, { 1, 0x7FFFFFFF }, // PARA3: half a cycle behind
};

// Must match the default in the LfoLpfFc row, or InitializeDspRam would restore another corner
// than the table states.
constexpr int kDefaultLfoLpfFc = 320;

// The LFO's modulation value of a phase: a triangle, cubic near its bottom, drawn to
// top² as the depth weight rises.
float modulation(std::int32_t phase, float depth, float top)
{
    const float p = KSFXMod::Triangle(phase);
    // Below p of about 0.707 the value is 2p³, above it p itself, and the two meet without a jump.
    // For p = 0.5, bend is 0.5 and s is 0.25; with depth 0.5 and top 1 the result is 0.625. At
    // depth 1 the triangle drops out and the LFO stands still at top².
    const float bend = 2.0f * p * p;
    const float s = p * (bend < 1.0f ? bend : 1.0f);
    return s + depth * (top * top - s);
}

// The two phasers, lane 0 and lane 1: feedback into a chain of six first-order
// all-passes with coefficient a, dry and wet mixed. Neither hears the other within a
// sample (in series the second hears the first a sample late), so they share a vector,
// each lane with the scalar steps in order.
__m128 phasers(__m128 in, __m128 a, float reso, float dry, float wet, __m128* chain)
{
    constexpr int kStages = CKSFXModDuoPhaseVst::kNumStages;
    // chain[kStages] still holds the last stage's output from the previous sample, which gives the
    // feedback loop the one-sample delay it needs to be computable.
    const __m128 u = KSFX::Lanes::Limit(_mm_add_ps(in, _mm_mul_ps(_mm_set1_ps(reso), chain[kStages])));
    // Each stage needs its input's previous value, but chain[k - 1] is overwritten before stage k
    // runs, so the old value is carried along here.
    __m128 previousOld = chain[0];
    chain[0] = u;
    for (int k = 1; k <= kStages; ++k)
    {
        const __m128 old = chain[k];
        // This is y = a·y₁ + x₁ − a·x, where y₁ and x₁ are one sample old. From silence with a =
        // 0.5, an input of 1 gives −0.5, and a following 0 gives 0.5·(−0.5) + 1 = 0.75.
        chain[k] = KSFX::Lanes::Guard(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(a, old), previousOld), _mm_mul_ps(a, chain[k - 1])));
        previousOld = old;
    }
    // The dry part is the input before feedback, so resonance reaches the output only through the
    // chain.
    return KSFX::Lanes::Limit(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(dry), in), _mm_mul_ps(_mm_set1_ps(wet), chain[kStages])));
}
} // namespace

// The RAM must be allocated before the record pointer is taken from it, and the image copied
// before ApplyDefaults, or the copy would wipe what the defaults had set.
CKSFXModDuoPhaseVst::CKSFXModDuoPhaseVst(audioMasterCallback audioMaster)
    : CKSFXModTempoVst(audioMaster, "DUO PHASE", sm_amModDuoPhaseParamDesc, kNumParams, kNumUserParams, kSpeed1)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("MDPS"));
    m_pInitRam = &sm_mInitRamFxModDuoPhase;
    *m_pModuleRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    m_iBeatPeriod = 0;
    ApplyDefaults();
    m_iBeatLedOn = 0;
    ResetTapTempo();
}

CKSFXModDuoPhaseVst::~CKSFXModDuoPhaseVst()
{
    FreeDspRam();
}

// Leaves the outputs untouched; sound comes from ProcessReplacing alone.
void CKSFXModDuoPhaseVst::Process(float**, float**, int) {}

void CKSFXModDuoPhaseVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float dry = LoadWord(ram.fDryLevel);
    const float wet = LoadWord(ram.fWetLevel);
    const float top = LoadWord(ram.fLfoTop);
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const float apCentre = LoadWord(ram.fApCentre);
    const float apSwing = LoadWord(ram.fApSwing);
    const std::int32_t lfo2Offset = LoadWord(ram.iLfo2PhaseOffset);
    const bool parallel = LoadWord(ram.iParallel) != 0;
    // Targets are read once per call, so a new value is picked up at the start of a call and the
    // smoothers below spread the change over samples.
    const float depthTarget = LoadWord(ram.fDepthTarget);
    const float speed1Target = LoadWord(ram.fSpeed1Inc);
    const float speed2Target = LoadWord(ram.fSpeed2Inc);
    const float resoTarget = LoadWord(ram.fResoTarget);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    float in1 = LoadWord(ram.fIn1);
    float in2 = LoadWord(ram.fIn2);
    std::int32_t phase1 = LoadWord(ram.iPhase1);
    std::int32_t phase2 = LoadWord(ram.iPhase2);
    float lfo1 = LoadWord(ram.fLfo1Lpf);
    float lfo2 = LoadWord(ram.fLfo2Lpf);
    __m128 chain[kNumStages + 1];
    for (int s = 0; s <= kNumStages; ++s)
        chain[s] = _mm_setr_ps(LoadWord(ram.afChain1[s]), LoadWord(ram.afChain2[s]), 0.0f, 0.0f);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed1 = LoadWord(ram.fSpeed1Smooth);
    float depth = LoadWord(ram.fDepthSmooth);
    float reso = LoadWord(ram.fResoSmooth);
    float speed2 = LoadWord(ram.fSpeed2Smooth);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTempoLed(KSFXMod::kTapWindowSamples, beatCount, ledOn, beatPeriod);

        speed1 = KSFX::Guard(KSFX::Smooth(speed1, speed1Target, k));
        depth = KSFX::Guard(KSFX::Smooth(depth, depthTarget, k));
        reso = KSFX::Guard(KSFX::Smooth(reso, resoTarget, k));
        speed2 = KSFX::Guard(KSFX::Smooth(speed2, speed2Target, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        // The factors multiply the speed by 2^23. A smoothed speed of 1 gives 8388608, which is
        // 1/512 of the 32-bit phase circle, so one cycle takes 512 samples.
        phase1 = KSFXMod::WrapAdd(phase1, KSFXMod::PhaseWord(speed1 * 0.00390625f * 2147483648.0f));
        lfo1 = KSFX::Guard(KSFX::Smooth(lfo1, modulation(phase1, depth, top), lfoCoef));
        // An LFO value of 0 gives a coefficient of about 0.992 and a value of 1 about 0.492.
        // Staying below 1 keeps the all-pass stages stable.
        const float a1 = apCentre - apSwing * lfo1;

        // This phase advances even while LFO 2 is locked to LFO 1, so returning to a free-running
        // mode picks up a moving phase and not a stale one.
        phase2 = KSFXMod::WrapAdd(phase2, KSFXMod::PhaseWord(speed2 * 0.00390625f * 2147483648.0f));
        const std::int32_t lfo2Phase = lfo2Offset < 0 ? phase2 : KSFXMod::WrapAdd(phase1, lfo2Offset);
        lfo2 = KSFX::Guard(KSFX::Smooth(lfo2, modulation(lfo2Phase, depth, top), lfoCoef));
        const float a2 = apCentre - apSwing * lfo2;

        const __m128 both = phasers(_mm_setr_ps(in1, in2, 0.0f, 0.0f), _mm_setr_ps(a1, a2, 0.0f, 0.0f), reso, dry, wet, chain);
        const float out1 = _mm_cvtss_f32(both);
        const float out2 = _mm_cvtss_f32(_mm_shuffle_ps(both, both, _MM_SHUFFLE(1, 1, 1, 1)));

        // The inputs kept here are heard on the next sample: each phaser adds one sample of delay.
        if (parallel)
        {
            in1 = left;
            in2 = right;
            outputs[0][i] = out1;
            outputs[1][i] = out2;
        }
        else
        {
            // Halving keeps two equal full-scale inputs at full scale. In series the second phaser
            // takes out1 on the next sample, so input reaches the output two samples later, and
            // both outputs carry the same signal.
            in1 = 0.5f * left + 0.5f * right;
            in2 = out1;
            outputs[0][i] = out2;
            outputs[1][i] = out2;
        }
    }

    StoreWord(ram.fIn1, in1);
    StoreWord(ram.fIn2, in2);
    StoreWord(ram.iPhase1, phase1);
    StoreWord(ram.iPhase2, phase2);
    StoreWord(ram.fLfo1Lpf, lfo1);
    StoreWord(ram.fLfo2Lpf, lfo2);
    for (int s = 0; s <= kNumStages; ++s)
    {
        // Only lanes 0 and 1 carry a phaser; the upper two are fed zeros and are dropped.
        float lanes[4];
        _mm_storeu_ps(lanes, chain[s]);
        StoreWord(ram.afChain1[s], lanes[0]);
        StoreWord(ram.afChain2[s], lanes[1]);
    }
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeed1Smooth, speed1);
    StoreWord(ram.fDepthSmooth, depth);
    StoreWord(ram.fResoSmooth, reso);
    StoreWord(ram.fSpeed2Smooth, speed2);
}

void CKSFXModDuoPhaseVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    // On refusal nothing below runs, so the block keeps its targets; otherwise n holds the integer
    // step.
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kSpeed1:
        m_iSpeed1 = n;
        m_fSpeed1 = ApplyBeatSpeed(n, &ram.fSpeed1Inc);
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fDepthTarget, CalculateRevACurve(m_fDepth));
        break;
    case kResonance:
        m_fResonance = CParameter::RegulateFromInt(n, 101, 0);
        // All-pass stages pass every frequency at unity gain, so the feedback factor alone sets
        // the loop gain. The ceiling of 0.875 makes the resonance die away.
        AddEventFloat(0, &ram.fResoTarget, CParameter::Convert(CalculateCCurve(m_fResonance), 0.0f, 0.875f));
        break;
    case kSpeed2:
        m_iSpeed2 = n;
        m_fSpeed2 = ApplySpeed(n, &ram.fSpeed2Inc);
        break;
    case kMode:
        m_iMode = n;
        UpdateMode();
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
        // Only the pole is kept, because the LFO filter is the one-pole Smooth step in
        // ProcessReplacing.
        AddEventFloat(0, &ram.fLfoLpfCoef, c.a1);
        break;
    }
    default:
        break;
    }
}

// A MODE outside the list leaves the routing as it was.
void CKSFXModDuoPhaseVst::UpdateMode()
{
    if (m_iMode < 0 || m_iMode >= kNumModes)
        return;
    // Routing and LFO offset come from one row and are posted together, since a mode is defined by
    // the pair.
    AddEventInt(0, &m_pModuleRam->iParallel, kModes[m_iMode].iParallel);
    AddEventInt(0, &m_pModuleRam->iLfo2PhaseOffset, kModes[m_iMode].iLfo2PhaseOffset);
}

void CKSFXModDuoPhaseVst::FormatValue(int index, int value, bool current, char* text)
{
    // Emptied first, so an unknown index or a mode outside the list yields an empty string.
    text[0] = 0;
    switch (index)
    {
    case kSpeed1:
    case kSpeed2:
        // The current value is shown from the stored rate and ignores the value argument; other
        // steps are looked up in the speed table.
        if (current)
            KSFX::FormatSpeedRate(index == kSpeed1 ? m_fSpeed1 : m_fSpeed2, text);
        else
            KSFX::FormatSpeedIndex(m_afSpeedTable, value, text);
        break;
    case kDepth:
    case kResonance:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kMode:
        if (value >= 0 && value < kNumModes)
            std::snprintf(text, 24, "%s", m_asModeValues[value]);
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

void CKSFXModDuoPhaseVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    const SModuleRam& image = *m_pInitRam;
    StoreWord(ram.fDryLevel, image.fDryLevel);
    StoreWord(ram.fWetLevel, image.fWetLevel);
    StoreWord(ram.fLfoTop, image.fLfoTop);
    StoreWord(ram.fLfoLpfCoef, image.fLfoLpfCoef);
    StoreWord(ram.fApCentre, image.fApCentre);
    StoreWord(ram.fApSwing, image.fApSwing);
    ClearDspRam();
    // The smoothed values rise from 0 again.
    for (float* smooth : { &ram.fSpeed1Smooth, &ram.fDepthSmooth, &ram.fResoSmooth, &ram.fSpeed2Smooth })
        StoreWord(*smooth, 0.0f);
    SetSampleRate(GetSampleRate());
    // The beat period returns with the next SPEED1 update; until then the LED stays lit.
    StoreWord(m_iBeatPeriod, 0);
    // Runs after the image's coefficient is restored and replaces it, so the corner returns to
    // 3.20 Hz whatever was set before.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kDefaultLfoLpfFc));
    StoreWord(m_iBeatLedOn, 0);
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// Clears only signal history, phases and the beat count. Smoothed values, targets and levels
// survive, so a clear on its own does not make the parameters glide in again.
void CKSFXModDuoPhaseVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.fIn1, 0.0f);
    StoreWord(ram.fIn2, 0.0f);
    StoreWord(ram.iPhase1, 0);
    StoreWord(ram.iPhase2, 0);
    StoreWord(ram.fLfo1Lpf, 0.0f);
    StoreWord(ram.fLfo2Lpf, 0.0f);
    KSFX::ZeroWords(ram.afChain1, kNumStages + 1);
    KSFX::ZeroWords(ram.afChain2, kNumStages + 1);
    StoreWord(ram.iBeatCount, 0);
}

