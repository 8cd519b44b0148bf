/*
 * Runs the engine shared by the chorus, flanger and mod delay models: one mono delay line read at
 * an LFO-swept distance, with filtered feedback and several output ways. The constructor prepares
 * the RAM without a model; a derived constructor then calls StartModel, which installs the start
 * image, descriptors and role table. SetParameterFromGui looks up a parameter's role and sends
 * words to the module RAM, which ProcessReplacing loads at the start of a block. RoleOf and
 * InitializeChorusDspRam use the model and its image, so they need StartModel to have run.
 */
#include "dsp/modulation/KSFXModChorusVst.h"

#include "dsp/modulation/ModulationIdioms.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// "CLASSIC CHORUS" MODE shown 1 to 3: left dry and wet, right dry and wet.
struct SClassicMode
{
    float fDryLevel;
    float fWetLevel;
    float fDryLevelR;
    float fWetLevelR;
};

// Indexed with m_iMode − 1. The left wet level is smoothed in ProcessReplacing; the other three
// levels change in one step at the next block.
const SClassicMode kClassicModes[] = {
    { 0.707945645f, 0.707945645f, 0.707945645f, 0.707945645f }, // both sides dry and wet at −3 dB
    { 1.0f, 0.0f, 0.0f, 1.0f },                                 // dry left, delayed right
    { 0.0f, 1.0f, 0.0f, 1.0f },                                 // delayed only (vibrato)
};
constexpr int kNumClassicModes = 3;

// "MOD DELAY" MODE index → output way.
const std::int32_t kDelayModeWays[] = { 0, 2, 1 };
// Bounds kDelayModeWays, which maps MODE 1, 2, 3 to echo on both sides, echo on the right alone,
// and echo inverted on the right.
constexpr int kNumDelayModes = 3;

// The mod delay's DEPTH moves at most 1 − this of the range to the LFO.
constexpr float kDelayDepthFloor = 0.982857108f;
} // namespace

// Builds a model's start image from its few free constants. Fields not set here are zero, so
// pDelayMemory is null until StartModel points it at the ring.
CKSFXModChorusVst::SModuleRam CKSFXModChorusVst::MakeInitRam(const SModelConstants& c)
{
    SModuleRam ram {};
    ram.iDelayMask = kDelaySamples - 1;
    ram.fLoopB0 = c.fLoopB0;
    ram.fLoopB1 = c.fLoopB1;
    // The loop filter is symmetric, b2 = b0, so the constants carry b0 once.
    ram.fLoopB2 = c.fLoopB0;
    ram.fLoopA1 = c.fLoopA1;
    ram.fLoopA2 = c.fLoopA2;
    ram.fHpfB0 = c.fHpfB0;
    // With b1 = −b0 the high-pass has no gain at 0 Hz, which keeps a constant offset out of the
    // echo and the feedback.
    ram.fHpfB1 = -c.fHpfB0;
    ram.fHpfA1 = c.fHpfA1;
    ram.fDelayBase = c.fDelayBase;
    ram.fDelayWidth = c.fDelayWidth;
    ram.iCubicLfo = c.iCubicLfo;
    ram.iOutputMode = c.iOutputMode;
    ram.fDryLevel = c.fDryLevel;
    return ram;
}

CKSFXModChorusVst::CKSFXModChorusVst(audioMasterCallback audioMaster)
    // No parameters until a model starts; SPEED, the tapped one, is parameter 0 of every model.
    : CKSFXModTempoVst(audioMaster, "", nullptr, 0, 0, 0)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    InitializeChorusCommonRam();
}

CKSFXModChorusVst::~CKSFXModChorusVst()
{
    FreeDspRam();
}

// Called once the base constructor has set m_pModuleRam. The image copy overwrites the whole
// block, so the ring pointer has to be set again before ZeroDelayMemory uses it.
void CKSFXModChorusVst::StartModel(const SModel& model)
{
    m_pModel = &model;
    SetName(model.name);
    setUniqueID(model.uniqueId);
    m_pInitRam = model.initRam;
    *m_pModuleRam = *m_pInitRam;
    m_pModuleRam->pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    // Capped at the size of m_amParamDesc, which the copy below fills.
    m_iNumParams = model.numParams < kMaxParams ? model.numParams : kMaxParams;
    m_iNumUserParams = model.numUserParams;
    std::memcpy(m_amParamDesc, model.table, sizeof(SParamDesc) * static_cast<std::size_t>(m_iNumParams));
    m_pParamTable = m_amParamDesc;
    // SPEED first, then every default in index order: the flanger's TRIGGER default
    // restarts the LFO at OFFSET on the first sample.
    ApplyDefaults();
}

// Needs no model: it finds the module block, clears the ring and resets the beat state. That lets
// the constructor call it before StartModel.
void CKSFXModChorusVst::InitializeChorusCommonRam()
{
    m_pModuleRam = ModuleRecord<SModuleRam>();
    m_pModuleRam->pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    StoreWord(m_iBeatLedOn, 0);
    StoreWord(m_iBeatPeriod, 0);
    ResetTapTempo();
}

// Restores constants and running state from the model's image. Dry level, output way, right-hand
// levels, trigger words and feedback target are left to the models' InitializeDspRam or to the
// parameters that own them.
void CKSFXModChorusVst::InitializeChorusDspRam()
{
    InitializeCommonRam();
    InitializeChorusCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    const SModuleRam& image = *m_pInitRam;
    StoreWord(ram.iDelayMask, image.iDelayMask);
    // constants and values are parallel lists: entry i of one is stored from entry i of the other,
    // so an addition must go in at the same place in both.
    float* const constants[] = { &ram.fLoopB0, &ram.fLoopB1, &ram.fLoopB2, &ram.fLoopA1, &ram.fLoopA2,
                                 &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fDelayBase, &ram.fDelayWidth };
    const float values[] = { image.fLoopB0, image.fLoopB1, image.fLoopB2, image.fLoopA1, image.fLoopA2,
                             image.fHpfB0, image.fHpfB1, image.fHpfA1, image.fDelayBase, image.fDelayWidth };
    for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
        StoreWord(*constants[i], values[i]);
    StoreWord(ram.iCubicLfo, image.iCubicLfo);
    StoreWord(ram.fLfoLpfCoef, 0.0f);
    // The smoothed values restart at 0 and glide to targets that this method does not write.
    float* const zeroed[] = { &ram.fLfoLpf, &ram.fHpfIn, &ram.fHpfOut, &ram.fLoopX1, &ram.fLoopX2, &ram.fLoopY1,
                              &ram.fLoopY2, &ram.fVoiceA, &ram.fVoiceB, &ram.fFrac, &ram.fNextWrite,
                              &ram.fSpeedSmooth, &ram.fDepthSmooth, &ram.fFeedbackSmooth, &ram.fManualSmooth,
                              &ram.fWetLevelSmooth };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    std::memcpy(m_amParamDesc, m_pModel->table, sizeof(SParamDesc) * static_cast<std::size_t>(m_iNumParams));
    // Found by role because its index differs: 8 in the flanger, 7 in the mod delay, 5 in the
    // other two. It has to follow the zeroing of fLfoLpfCoef above.
    for (int i = 0; i < m_iNumParams; ++i)
        if (RoleOf(i) == kRoleLfoLpfFc)
            SetParameterFromGui(i, static_cast<float>(m_pModel->lfoLpfFcDefault));
    StoreWord(m_fBeatLed, 0.0f);
}

void CKSFXModChorusVst::ZeroDelayMemory()
{
    // Clears by the fixed ring size and not by iDelayMask, so it works before an image has been
    // copied.
    KSFX::ZeroWords(m_pModuleRam->pDelayMemory, kDelaySamples);
}

void CKSFXModChorusVst::Process(float**, float**, int) {}

// A pass turns the voice words of the previous sample into the echo, writes and reads the ring,
// mixes the outputs, filters the next ring input and then moves the LFO. Coefficients, levels and
// targets are loaded once per block.
void CKSFXModChorusVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float fs = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    float* const memory = ram.pDelayMemory;
    const std::int32_t mask = LoadWord(ram.iDelayMask);
    const float loopB0 = LoadWord(ram.fLoopB0);
    const float loopB1 = LoadWord(ram.fLoopB1);
    const float loopB2 = LoadWord(ram.fLoopB2);
    const float loopA1 = LoadWord(ram.fLoopA1);
    const float loopA2 = LoadWord(ram.fLoopA2);
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const float dry = LoadWord(ram.fDryLevel);
    const float wetTarget = LoadWord(ram.fWetLevel);
    const float dryR = LoadWord(ram.fDryLevelR);
    const float wetR = LoadWord(ram.fWetLevelR);
    const float delayBase = LoadWord(ram.fDelayBase);
    const float delayWidth = LoadWord(ram.fDelayWidth);
    const bool cubic = LoadWord(ram.iCubicLfo) == 1;
    bool trigger = LoadWord(ram.iLfoTrigger) != 0;
    const std::int32_t outputMode = LoadWord(ram.iOutputMode);
    const float triggerPhase = LoadWord(ram.fTriggerPhase);
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float speedTarget = LoadWord(ram.fSpeedInc);
    const float manualTarget = LoadWord(ram.fManualTarget);
    const float depthTarget = LoadWord(ram.fDepthTarget);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    // State carried from block to block; each of these locals has its store after the loop.
    std::int32_t phase = LoadWord(ram.iPhase);
    float lfo = LoadWord(ram.fLfoLpf);
    float hpfIn = LoadWord(ram.fHpfIn);
    float hpfOut = LoadWord(ram.fHpfOut);
    float loopX1 = LoadWord(ram.fLoopX1);
    float loopX2 = LoadWord(ram.fLoopX2);
    float loopY1 = LoadWord(ram.fLoopY1);
    float loopY2 = LoadWord(ram.fLoopY2);
    float voiceA = LoadWord(ram.fVoiceA);
    float voiceB = LoadWord(ram.fVoiceB);
    float frac = LoadWord(ram.fFrac);
    float next = LoadWord(ram.fNextWrite);
    std::int32_t writePos = LoadWord(ram.iWritePos);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed = LoadWord(ram.fSpeedSmooth);
    float depth = LoadWord(ram.fDepthSmooth);
    float feedback = LoadWord(ram.fFeedbackSmooth);
    float manual = LoadWord(ram.fManualSmooth);
    float wet = LoadWord(ram.fWetLevelSmooth);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTempoLed(KSFXMod::kTapWindowSamples, beatCount, ledOn, beatPeriod);

        speed = KSFX::Guard(KSFX::Smooth(speed, speedTarget, k));
        depth = KSFX::Guard(KSFX::Smooth(depth, depthTarget, k));
        feedback = KSFX::Guard(KSFX::Smooth(feedback, feedbackTarget, k));
        manual = KSFX::Guard(KSFX::Smooth(manual, manualTarget, k));
        wet = KSFX::Guard(KSFX::Smooth(wet, wetTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        // Has to run before the ring read below, which replaces voiceA, voiceB and frac with those
        // for the next sample.
        const float y = voiceA + (voiceB - voiceA) * frac;
        const float z = KSFX::Guard(hpfB0 * y + hpfB1 * hpfIn + hpfA1 * hpfOut);
        hpfIn = y;
        hpfOut = z;
        // Soft saturation: 2u − u·|u| is nearly 2u for small u and flattens to 1 at u = 1. For
        // example z = 0.25 gives u = 0.5, 1 − 0.25 = 0.75 and an echo of 0.375, where a straight
        // line would give 0.5.
        const float u = 2.0f * z;
        const float echo = 0.5f * KSFX::Limit(2.0f * u - u * std::fabs(u));

        StoreWord(memory[KSFXMod::RingIndex(writePos, 0, mask)], next);
        // Whole samples and fraction of the swept delay. For the flanger at 44.1 kHz, lfo = 0.5
        // gives (0.5 · 0.0155 + 0.0005) · 44100 = 363.8, so samples 363 and 364 are read.
        const float d = (lfo * delayWidth + delayBase) * fs;
        const std::int32_t q = static_cast<std::int32_t>(d);
        voiceA = LoadWord(memory[KSFXMod::RingIndex(writePos, q, mask)]);
        voiceB = LoadWord(memory[KSFXMod::RingIndex(writePos, q + 1, mask)]);
        frac = d - static_cast<float>(q);

        const float w = wet * echo;
        float outLeft = left * dry;
        float outRight;
        switch (outputMode)
        {
        case 0:
            outLeft += w;
            outRight = right * dry + w;
            break;
        case 1:
            outLeft += w;
            outRight = right * dry - w;
            break;
        // Left stays dry and right carries the echo without any dry signal.
        case 2:
            outRight = w;
            break;
        default: // −1: the right side has its own levels
            outLeft += w;
            outRight = right * dryR + wetR * echo;
            break;
        }

        // The line is mono: half of each input plus the shaped echo. The feedback uses echo and
        // not w, so the wet level does not change the number of repeats.
        const float v = KSFX::Limit(0.5f * left + 0.5f * right + feedback * echo);
        // The factor 4 also acts on the recursive part, because the scaled loopY is what goes into
        // loopY1 and loopY2. The flanger's a1 of 0.0428 therefore works as 0.171; scaling after
        // the history instead would change the filter's response.
        const float loopY =
            4.0f * KSFX::Guard(loopB0 * v + loopB1 * loopX1 + loopB2 * loopX2 + loopA1 * loopY1 + loopA2 * loopY2);
        // The older value moves first; the other way round both history words would hold the
        // newest sample.
        loopX2 = loopX1;
        loopX1 = v;
        loopY2 = loopY1;
        loopY1 = loopY;
        next = loopY;

        // The phase moves by speed / 256 of 2^31 per sample and wraps over 32 bits, so a speed
        // word of 1 is a cycle of 512 samples.
        phase = KSFXMod::WrapAdd(phase, KSFXMod::PhaseWord(speed * 0.00390625f * 2147483648.0f));
        float p = KSFXMod::Triangle(phase);
        // Cubing keeps 0 and 1 in place and pulls the middle down, 0.5 to 0.125, so the sweep
        // lingers at short delays.
        if (cubic)
            p = p * p * p;
        // depth holds the inverted control: at 1 the delay rests at the manual position, at 0 it
        // follows the LFO alone.
        lfo = KSFX::Guard(KSFX::Smooth(lfo, p + (manual - p) * depth, lfoCoef));

        // One-shot restart. It comes after this sample's LFO step, so the new phase counts from
        // the next sample; the flag is cleared in the RAM too, or the next block would restart
        // again.
        if (trigger)
        {
            // An OFFSET of 0.5 becomes 2^30, a quarter of the 2^32 cycle.
            phase = KSFXMod::PhaseWord(triggerPhase * 2147483648.0f);
            trigger = false;
            StoreWord(ram.iLfoTrigger, 0);
        }

        outputs[0][i] = KSFX::Limit(outLeft);
        outputs[1][i] = KSFX::Limit(outRight);
        writePos = KSFXMod::WrapAdd(writePos, 1);
    }

    StoreWord(ram.iPhase, phase);
    StoreWord(ram.fLfoLpf, lfo);
    StoreWord(ram.fHpfIn, hpfIn);
    StoreWord(ram.fHpfOut, hpfOut);
    StoreWord(ram.fLoopX1, loopX1);
    StoreWord(ram.fLoopX2, loopX2);
    StoreWord(ram.fLoopY1, loopY1);
    StoreWord(ram.fLoopY2, loopY2);
    StoreWord(ram.fVoiceA, voiceA);
    StoreWord(ram.fVoiceB, voiceB);
    StoreWord(ram.fFrac, frac);
    StoreWord(ram.fNextWrite, next);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeedSmooth, speed);
    StoreWord(ram.fDepthSmooth, depth);
    StoreWord(ram.fFeedbackSmooth, feedback);
    StoreWord(ram.fManualSmooth, manual);
    StoreWord(ram.fWetLevelSmooth, wet);
}

CKSFXModChorusVst::ERole CKSFXModChorusVst::RoleOf(int index) const
{
    // Callers check the index first; an unknown index has no role that writes anything.
    return m_pModel->roles[index];
}

void CKSFXModChorusVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    // StoreGuiValue supplies n and its result guards the rest: on false neither a member nor a DSP
    // word changes, and RoleOf is not reached.
    if (!StoreGuiValue(index, value, n))
        return;
    const int steps = m_amParamDesc[index].iSteps;
    const float x = CParameter::RegulateFromInt(n, steps, 0); // n / (steps − 1), within 0 … 1
    SModuleRam& ram = *m_pModuleRam;
    switch (RoleOf(index))
    {
    case kRoleSpeed:
        m_iSpeed = n;
        m_fSpeed = ApplyBeatSpeed(n, &ram.fSpeedInc);
        break;
    case kRoleDepth:
        m_fDepth = x;
        // Inverted for the blend in ProcessReplacing: DEPTH 71 sends 0.29, so 71 % of the swing
        // comes from the LFO.
        AddEventFloat(0, &ram.fDepthTarget, 1.0f - x);
        break;
    case kRoleDelayDepth:
        m_fDepth = x;
        // Squared for fine control at the low end. Full depth sends 0.982857, which leaves the LFO
        // 0.017143 of the 1.3995 s range, about 24 ms; the default 38 sends 0.9975.
        AddEventFloat(0, &ram.fDepthTarget, kDelayDepthFloor + (1.0f - kDelayDepthFloor) * (1.0f - x * x));
        break;
    case kRoleResonance:
        m_fResonance = x;
        AddEventFloat(0, &ram.fFeedbackTarget, CalculateCCurve(x));
        break;
    case kRoleFeedback:
        m_fFeedback = x;
        AddEventFloat(0, &ram.fFeedbackTarget, CalculateACurve(x));
        break;
    case kRoleManual:
        m_fManual = x;
        AddEventFloat(0, &ram.fManualTarget, CalculateRevACurve(x));
        break;
    case kRoleTime:
        m_fTime = x;
        // TIME shares the manual word with MANUAL but uses the A curve where MANUAL uses the
        // reversed one. Each model has one of the two.
        AddEventFloat(0, &ram.fManualTarget, CalculateACurve(x));
        break;
    case kRoleOffset:
        m_fOffset = x;
        AddEventFloat(0, &ram.fTriggerPhase, x);
        break;
    case kRoleMix:
        m_fMix = x;
        AddEventFloat(0, &ram.fWetLevel, x);
        break;
    case kRoleTrigger:
        m_iTrigger = n;
        AddEventInt(0, &ram.iLfoTrigger, n != 0 ? 1 : 0);
        break;
    case kRoleClassicMode:
        // Held as the number shown, 1 to 3, while tables are indexed from 0.
        m_iMode = n + 1;
        UpdateClassicMode();
        break;
    case kRoleDelayMode:
        m_iMode = n + 1;
        if (n >= 0 && n < kNumDelayModes)
            AddEventInt(0, &ram.iOutputMode, kDelayModeWays[n]);
        break;
    case kRoleFactor:
        m_iFactor = n;
        break;
    case kRoleLfoLpfFc:
        // A negative corner would give a pole above 1; the corner stays inside its row.
        m_fLfoLpfFc = static_cast<float>(KSFXMod::ClampInt(n, 0, 2000)) * 0.01f;
        UpdateLfoLpfCoeffs();
        break;
    }
}

// Sends all four levels of the chosen row; a mode outside 1 to 3 leaves the previous levels in
// force.
void CKSFXModChorusVst::UpdateClassicMode()
{
    if (m_iMode < 1 || m_iMode > kNumClassicModes)
        return;
    const SClassicMode& mode = kClassicModes[m_iMode - 1];
    AddEventFloat(0, &m_pModuleRam->fDryLevel, mode.fDryLevel);
    AddEventFloat(0, &m_pModuleRam->fWetLevel, mode.fWetLevel);
    AddEventFloat(0, &m_pModuleRam->fDryLevelR, mode.fDryLevelR);
    AddEventFloat(0, &m_pModuleRam->fWetLevelR, mode.fWetLevelR);
}

void CKSFXModChorusVst::UpdateLfoLpfCoeffs()
{
    SEQCoefficients c;
    CalculateLpfCoeffs(m_fLfoLpfFc, &c);
    // The LFO smoother takes one coefficient, so only a1 is sent.
    AddEventFloat(0, &m_pModuleRam->fLfoLpfCoef, c.a1);
}

// text must hold 24 characters; it stays empty for an unknown index, a MODE value outside the list
// and TRIGGER, which has no value to show.
void CKSFXModChorusVst::FormatValue(int index, int value, bool current, char* text)
{
    text[0] = 0;
    if (index < 0 || index >= m_iNumParams)
        return;
    switch (RoleOf(index))
    {
    case kRoleSpeed:
        // The current speed is printed from the rate in use; other values are looked up in the
        // speed table.
        if (current)
            KSFX::FormatSpeedRate(m_fSpeed, text);
        else
            KSFX::FormatSpeedIndex(m_afSpeedTable, value, text);
        break;
    case kRoleDepth:
    case kRoleDelayDepth:
    case kRoleResonance:
    case kRoleFeedback:
    case kRoleOffset:
    case kRoleMix:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kRoleManual:
    case kRoleTime:
        KSFXMod::FormatTenths(value, 1.0f, text);
        break;
    case kRoleClassicMode:
    case kRoleDelayMode:
        // Serves both MODE lists because each has three entries; a list of another length would
        // need its own bound.
        if (value >= 0 && value < kNumClassicModes)
            std::snprintf(text, 24, "%d", value + 1);
        break;
    case kRoleTrigger:
        break;
    case kRoleFactor:
        KSFXMod::FormatFactor(value, text);
        break;
    case kRoleLfoLpfFc:
        KSFXMod::FormatHundredths(value, text);
        break;
    }
}

// Silences the line but keeps coefficients, targets and smoothed values. The filter histories,
// voice words and fNextWrite hold signal outside the ring, so clearing the ring alone would leave
// a remnant to be heard and fed back.
void CKSFXModChorusVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    float* const zeroed[] = { &ram.fHpfIn, &ram.fHpfOut, &ram.fLoopX1, &ram.fLoopX2, &ram.fLoopY1, &ram.fLoopY2,
                              &ram.fLfoLpf, &ram.fVoiceA, &ram.fVoiceB, &ram.fFrac, &ram.fNextWrite };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    ZeroDelayMemory();
}

