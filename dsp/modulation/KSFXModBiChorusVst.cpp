/*
 * Runs a stereo chorus with two voices read from an interleaved delay ring, their distances swept
 * by triangle LFOs and their wiring chosen by MODE. SetParameterFromGui turns integer control
 * values into words of the module RAM by way of events; ProcessReplacing loads those words once
 * per block, glides to the smoothed ones sample by sample and stores its running state back at the
 * end. The RAM must be allocated and m_pModuleRam set before a parameter is applied.
 * InitializeDspRam resets the running state and the parameters past the user ones, while
 * ClearDspRam drops the signal history and keeps the settings.
 */
#include "dsp/modulation/KSFXModBiChorusVst.h"

#include "dsp/modulation/ModulationIdioms.h"

#include <cmath>
#include <cstdio>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Rows follow enum Parameter, because the index given to SetParameterFromGui and FormatValue is
// also the row here. The defaults of HpfFc and LfoLpfFc are repeated in kDefaultHpfFc and
// kDefaultLfoLpfFc; change them together.
const SParamDesc CKSFXModBiChorusVst::sm_amModBiChorusParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED1", "Hz", 101, 1.0f, 0.0f, 100.0f, 33.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 43.0f, 1, 0, 0 },
    { kParamKindNumber, "RESONANCE", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 },
    { kParamKindHertz, "SPEED2", "Hz", 101, 1.0f, 0.0f, 100.0f, 38.0f, 1, 0, 0 },
    { kParamKindList, "MODE", "", 4, 1.0f, 0.0f, 3.0f, 1.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 56.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindSwitch, "START", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "END", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "HpfFc", "", 991, 1.0f, 10.0f, 1000.0f, 80.0f, 0, 0, 0 },
    { kParamKindNumber, "LfoLpfFc", "", 2001, 1.0f, 0.0f, 2000.0f, 93.0f, 0, 0, 0 },
};

// Image the constructor copies over the module block. Fields not set here are zero: pDelayMemory
// is null and has to be set after the copy, and fLfoFloor is 0, the shortest delay.
const CKSFXModBiChorusVst::SModuleRam CKSFXModBiChorusVst::sm_mInitRamFxModBiChorus = [] {
    SModuleRam ram {};
    // Works as a wrap mask because kDelayFrames is a power of two: 8191 has the low 13 bits set,
    // so position 8192 comes back to 0.
    ram.iDelayMask = kDelayFrames - 1;
    ram.fDryLevel = 1.0f;
    return ram;
}();

// Same order as kModes, as MODE indexes both. A text has room for 7 characters and the terminator.
const char CKSFXModBiChorusVst::sm_asModeValues[kNumModes][8] = { "SERIAL", "PARA1", "PARA2", "PARA3" };

namespace
{
// MODE rows: shortest delay and sweep in seconds, LFO 2's phase offset (−1: its own phase), parallel.
struct SBiChorusMode
{
    float fDelayBase;
    float fDelayWidth;
    // Added to LFO 1's phase word, whose full 32-bit range is one cycle. The sign is the selector:
    // a negative value means phase2 is used, so an offset itself cannot be negative.
    std::int32_t iLfo2PhaseOffset;
    std::int32_t iParallel;
};

// For an LFO value from 0 to 1 the first row sweeps 0.25 to 12 ms and the others 0.5 to 24 ms. At
// 44.1 kHz, 24 ms is about 1058 frames, which fits the ring of 8192.
const SBiChorusMode kModes[CKSFXModBiChorusVst::kNumModes] = {
    { 0.00025f, 0.01175f, -1, 0 },
    { 0.0005f, 0.0235f, -1, 1 },
    { 0.0005f, 0.0235f, 0, 1 },
    { 0.0005f, 0.0235f, 0x7FFFFFFF, 1 }, // half a cycle behind LFO 1
};

constexpr int kDefaultHpfFc = 80;
// In hundredths: SetParameterFromGui turns 93 into a corner of 0.93.
constexpr int kDefaultLfoLpfFc = 93;
} // namespace

// The order matters: the RAM is allocated, ModuleRecord finds the block, then the image and the
// ring pointer go in. ApplyDefaults comes after these because the parameter cases take addresses
// inside the block.
CKSFXModBiChorusVst::CKSFXModBiChorusVst(audioMasterCallback audioMaster)
    : CKSFXModTempoVst(audioMaster, "BI CHORUS", sm_amModBiChorusParamDesc, kNumParams, kNumUserParams, kSpeed1)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("MCBC"));
    m_pInitRam = &sm_mInitRamFxModBiChorus;
    *m_pModuleRam = *m_pInitRam;
    // The ring lies directly behind the module block, in the space kDspRamBytes adds for it.
    m_pModuleRam->pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    m_iBeatPeriod = 0;
    ApplyDefaults();
    m_iBeatLedOn = 0;
    ResetTapTempo();
}

CKSFXModBiChorusVst::~CKSFXModBiChorusVst()
{
    // The module block and the ring live in this RAM, so m_pModuleRam is dangling from here on.
    FreeDspRam();
}

// Adds nothing to the outputs; the sound is made in ProcessReplacing.
void CKSFXModBiChorusVst::Process(float**, float**, int) {}

// Each pass mixes the voice words fetched in the previous sample, writes the ring, fetches the
// words for the next sample, computes the next ring input and then moves the LFOs. Coefficients
// and targets are loaded once, so a change that arrives during a block is heard from the next
// block on.
void CKSFXModBiChorusVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float fs = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    float* const memory = ram.pDelayMemory;
    const std::int32_t mask = LoadWord(ram.iDelayMask);
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float lfoFloor = LoadWord(ram.fLfoFloor);
    const float dry = LoadWord(ram.fDryLevel);
    const float wetTarget = LoadWord(ram.fWetLevel);
    const float delayBase = LoadWord(ram.fDelayBase);
    const float delayWidth = LoadWord(ram.fDelayWidth);
    const std::int32_t lfo2Offset = LoadWord(ram.iLfo2PhaseOffset);
    const bool parallel = LoadWord(ram.iParallel) != 0;
    const float speed1Target = LoadWord(ram.fSpeed1Inc);
    const float speed2Target = LoadWord(ram.fSpeed2Inc);
    const float depthTarget = LoadWord(ram.fDepthTarget);
    const float resoTarget = LoadWord(ram.fResoTarget);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    // Running state stays in locals during the loop. A new state word needs both a load here and a
    // store at the end, or it starts each block from an old value.
    std::int32_t phase1 = LoadWord(ram.iPhase1);
    std::int32_t phase2 = LoadWord(ram.iPhase2);
    float frac1 = LoadWord(ram.fFrac1);
    float frac2 = LoadWord(ram.fFrac2);
    float lfo1 = LoadWord(ram.fLfo1Lpf);
    float lfo2 = LoadWord(ram.fLfo2Lpf);
    float hpfInL = LoadWord(ram.fHpfInL);
    float hpfOutL = LoadWord(ram.fHpfOutL);
    float hpfInR = LoadWord(ram.fHpfInR);
    float hpfOutR = LoadWord(ram.fHpfOutR);
    float nextL = LoadWord(ram.fNextWriteL);
    float nextR = LoadWord(ram.fNextWriteR);
    float voice1A = LoadWord(ram.fVoice1A);
    float voice1B = LoadWord(ram.fVoice1B);
    float voice2A = LoadWord(ram.fVoice2A);
    float voice2B = LoadWord(ram.fVoice2B);
    std::int32_t writePos = LoadWord(ram.iWritePos);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed1 = LoadWord(ram.fSpeed1Smooth);
    float depth = LoadWord(ram.fDepthSmooth);
    float reso = LoadWord(ram.fResoSmooth);
    float speed2 = LoadWord(ram.fSpeed2Smooth);
    float wet = LoadWord(ram.fWetLevelSmooth);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTempoLed(KSFXMod::kTapWindowSamples, beatCount, ledOn, beatPeriod);

        speed1 = KSFX::Guard(KSFX::Smooth(speed1, speed1Target, k));
        depth = KSFX::Guard(KSFX::Smooth(depth, depthTarget, k));
        reso = KSFX::Guard(KSFX::Smooth(reso, resoTarget, k));
        speed2 = KSFX::Guard(KSFX::Smooth(speed2, speed2Target, k));
        wet = KSFX::Guard(KSFX::Smooth(wet, wetTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        // Linear interpolation between two neighbouring frames, using words and fraction from the
        // previous sample. They are kept in the module RAM so that the first sample of a block
        // continues from the last one.
        const float y1 = voice1A + frac1 * (voice1B - voice1A);
        const float y2 = voice2A + frac2 * (voice2B - voice2A);

        // Writes the line inputs computed one sample ago. Even words belong to voice 1, odd words
        // to voice 2.
        const std::int32_t w = KSFXMod::RingIndex(writePos, 0, mask);
        StoreWord(memory[2 * w], nextL);
        StoreWord(memory[2 * w + 1], nextR);

        // Splits the delay into whole frames and a fraction. In SERIAL at 44.1 kHz, lfo1 = 0.5
        // gives (0.5 · 0.01175 + 0.00025) · 44100 = 270.11, so frames 270 and 271 are read and
        // frac1 is 0.11.
        const float d1 = (lfo1 * delayWidth + delayBase) * fs;
        const std::int32_t q1 = static_cast<std::int32_t>(d1);
        voice1A = LoadWord(memory[2 * (KSFXMod::RingIndex(writePos, q1, mask))]);
        voice1B = LoadWord(memory[2 * (KSFXMod::RingIndex(writePos, q1 + 1, mask))]);
        frac1 = d1 - static_cast<float>(q1);
        const float d2 = (lfo2 * delayWidth + delayBase) * fs;
        const std::int32_t q2 = static_cast<std::int32_t>(d2);
        voice2A = LoadWord(memory[2 * (KSFXMod::RingIndex(writePos, q2, mask)) + 1]);
        voice2B = LoadWord(memory[2 * (KSFXMod::RingIndex(writePos, q2 + 1, mask)) + 1]);
        frac2 = d2 - static_cast<float>(q2);

        float lineL;
        float lineR;
        if (parallel)
        {
            // Each side has its own line and feeds its own voice back.
            lineL = left + reso * y1;
            lineR = right + reso * y2;
        }
        else
        {
            // Series: the mono sum enters the left line, voice 1 feeds the right line and voice 2
            // returns to the left one, so the resonance loop runs through both voices.
            lineL = 0.5f * left + 0.5f * right + reso * y2;
            lineR = y1;
        }
        lineL = KSFX::Limit(lineL);
        lineR = KSFX::Limit(lineR);

        // First-order high-pass on the line input. The limited value is what it remembers as its
        // last input, and the result reaches the ring in the next sample.
        nextL = KSFX::Guard(hpfB0 * lineL + hpfB1 * hpfInL + hpfA1 * hpfOutL);
        hpfInL = lineL;
        hpfOutL = nextL;
        nextR = KSFX::Guard(hpfB0 * lineR + hpfB1 * hpfInR + hpfA1 * hpfOutR);
        hpfInR = lineR;
        hpfOutR = nextR;

        // A speed word of 1 advances the phase by 2^31 / 256 = 8388608, so a cycle of 2^32 takes
        // 512 samples; 0.01 takes 51200 samples, about 0.86 Hz at 44.1 kHz.
        phase1 = KSFXMod::WrapAdd(phase1, KSFXMod::PhaseWord(speed1 * 0.00390625f * 2147483648.0f));
        const float p1 = KSFXMod::Triangle(phase1);
        // depth holds 1 − DEPTH: at 0 the target is the whole triangle, at 1 it rests at lfoFloor.
        // The smoother then rounds the triangle's corners.
        lfo1 = KSFX::Guard(KSFX::Smooth(lfo1, (lfoFloor - p1) * depth + p1, lfoCoef));

        // Advances in every mode, also where LFO 2 is taken from phase1, so a change back to its
        // own phase does not resume from an old position.
        phase2 = KSFXMod::WrapAdd(phase2, KSFXMod::PhaseWord(speed2 * 0.00390625f * 2147483648.0f));
        const float p2 = KSFXMod::Triangle(lfo2Offset >= 0 ? KSFXMod::WrapAdd(phase1, lfo2Offset) : phase2);
        lfo2 = KSFX::Guard(KSFX::Smooth(lfo2, (lfoFloor - p2) * depth + p2, lfoCoef));

        outputs[1][i] = KSFX::Limit(right * dry + wet * y2);
        // In series both sides get voice 2, the end of the chain. Both inputs were read at the top
        // of the pass, so the outputs may share their buffers.
        outputs[0][i] = KSFX::Limit(left * dry + wet * (parallel ? y1 : y2));
        writePos = KSFXMod::WrapAdd(writePos, 1);
    }

    StoreWord(ram.iPhase1, phase1);
    StoreWord(ram.iPhase2, phase2);
    StoreWord(ram.fFrac1, frac1);
    StoreWord(ram.fFrac2, frac2);
    StoreWord(ram.fLfo1Lpf, lfo1);
    StoreWord(ram.fLfo2Lpf, lfo2);
    StoreWord(ram.fHpfInL, hpfInL);
    StoreWord(ram.fHpfOutL, hpfOutL);
    StoreWord(ram.fHpfInR, hpfInR);
    StoreWord(ram.fHpfOutR, hpfOutR);
    StoreWord(ram.fNextWriteL, nextL);
    StoreWord(ram.fNextWriteR, nextR);
    StoreWord(ram.fVoice1A, voice1A);
    StoreWord(ram.fVoice1B, voice1B);
    StoreWord(ram.fVoice2A, voice2A);
    StoreWord(ram.fVoice2B, voice2B);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeed1Smooth, speed1);
    StoreWord(ram.fDepthSmooth, depth);
    StoreWord(ram.fResoSmooth, reso);
    StoreWord(ram.fSpeed2Smooth, speed2);
    StoreWord(ram.fWetLevelSmooth, wet);
}

// SPEED1 is the tapped speed, so it goes through ApplyBeatSpeed, unlike SPEED2, which uses
// ApplySpeed.
void CKSFXModBiChorusVst::ApplySpeed1(int n)
{
    m_iSpeed1 = n;
    m_fSpeed1 = ApplyBeatSpeed(n, &m_pModuleRam->fSpeed1Inc);
}

// An index outside the enum changes nothing. m_aiParam keeps n as given, even where a case below
// clamps it for the filters.
void CKSFXModBiChorusVst::SetParameterFromGui(int index, float value)
{
    const int n = KSFX::TruncateGuiValue(value);
    if (index >= 0 && index < kNumParams)
        m_aiParam[index] = n;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kSpeed1:
        ApplySpeed1(n);
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        // Sent inverted, the way ProcessReplacing blends: DEPTH 43 gives 0.57, which leaves 43 %
        // of the triangle's swing.
        AddEventFloat(0, &ram.fDepthTarget, 1.0f - m_fDepth);
        break;
    case kResonance:
        m_fResonance = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fResoTarget, CalculateCCurve(m_fResonance));
        break;
    case kSpeed2:
        m_iSpeed2 = n;
        m_fSpeed2 = ApplySpeed(n, &ram.fSpeed2Inc);
        break;
    case kMode:
        m_iMode = n;
        UpdateMode();
        break;
    case kMix:
        m_fMix = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fWetLevel, m_fMix);
        break;
    case kFactor:
        // FACTOR sends no DSP word of its own.
        m_iFactor = n;
        break;
    case kStart:
        m_iStart = n;
        // Behaves as a button: a nonzero value sends message 0 and the member falls back to 0.
        // Zero sends nothing, so InitializeDspRam can reset it without side effects. END does the
        // same with message 1.
        if (n != 0)
        {
            std::int32_t result = 0;
            NotifyDsp(0, &result);
            m_iStart = 0;
        }
        break;
    case kEnd:
        m_iEnd = n;
        if (n != 0)
        {
            std::int32_t result = 0;
            NotifyDsp(1, &result);
            m_iEnd = 0;
        }
        break;
    case kHpfFc:
    {
        // The corner stays inside its row: a negative corner would make the filter unstable.
        m_fHpfFc = static_cast<float>(KSFXMod::ClampInt(n, 10, 1000));
        SEQCoefficients c;
        CalculateHpfCoeffs(m_fHpfFc, &c);
        AddEventFloat(0, &ram.fHpfB0, c.b0);
        AddEventFloat(0, &ram.fHpfB1, c.b1);
        AddEventFloat(0, &ram.fHpfA1, c.a1);
        break;
    }
    case kLfoLpfFc:
    {
        m_fLfoLpfFc = static_cast<float>(KSFXMod::ClampInt(n, 0, 2000)) * 0.01f;
        SEQCoefficients c;
        CalculateLpfCoeffs(m_fLfoLpfFc, &c);
        // The LFO smoother is a single coefficient, so b0 and b1 are not sent.
        AddEventFloat(0, &ram.fLfoLpfCoef, c.a1);
        break;
    }
    default:
        break;
    }
}

void CKSFXModBiChorusVst::UpdateMode()
{
    // A value outside the table leaves the previous mode running.
    if (m_iMode < 0 || m_iMode >= kNumModes)
        return;
    const SBiChorusMode& mode = kModes[m_iMode];
    AddEventFloat(0, &m_pModuleRam->fDelayBase, mode.fDelayBase);
    AddEventFloat(0, &m_pModuleRam->fDelayWidth, mode.fDelayWidth);
    AddEventInt(0, &m_pModuleRam->iLfo2PhaseOffset, mode.iLfo2PhaseOffset);
    AddEventInt(0, &m_pModuleRam->iParallel, mode.iParallel);
}

// text must hold 24 characters. With current set, a speed is printed from the rate in use, not
// from the table entry of value.
void CKSFXModBiChorusVst::FormatValue(int index, int value, bool current, char* text)
{
    text[0] = 0;
    switch (index)
    {
    case kSpeed1:
    case kSpeed2:
        if (current)
            KSFX::FormatSpeedRate(index == kSpeed1 ? m_fSpeed1 : m_fSpeed2, text);
        else
            KSFX::FormatSpeedIndex(m_afSpeedTable, value, text);
        break;
    case kDepth:
    case kResonance:
    case kMix:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kMode:
        if (value >= 0 && value < kNumModes)
            std::snprintf(text, 24, "%s", sm_asModeValues[value]);
        break;
    case kFactor:
        KSFXMod::FormatFactor(value, text);
        break;
    case kStart:
    case kEnd:
    case kHpfFc:
        std::snprintf(text, 24, "%d", value);
        break;
    case kLfoLpfFc:
        KSFXMod::FormatHundredths(value, text);
        break;
    default:
        break;
    }
}

void CKSFXModBiChorusVst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pModuleRam->pDelayMemory, 2 * kDelayFrames);
}

// Resets state and coefficients but does not itself write the MODE words, the speeds or the depth,
// resonance and wet targets.
void CKSFXModBiChorusVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.iDelayMask, static_cast<std::int32_t>(kDelayFrames - 1));
    // The smoothed values start at 0 and glide to their targets, so the wet level fades in. The
    // filter coefficients stay 0 until the HpfFc and LfoLpfFc calls below supply new ones.
    float* const zeroed[] = {
        &ram.fLfoLpfCoef, &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fFrac1, &ram.fFrac2, &ram.fLfo1Lpf,
        &ram.fLfo2Lpf, &ram.fHpfInL, &ram.fHpfOutL, &ram.fHpfInR, &ram.fHpfOutR, &ram.fNextWriteL, &ram.fNextWriteR,
        &ram.fVoice1A, &ram.fVoice1B, &ram.fVoice2A, &ram.fVoice2B, &ram.fSpeed1Smooth, &ram.fDepthSmooth,
        &ram.fResoSmooth, &ram.fSpeed2Smooth, &ram.fWetLevelSmooth,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iPhase1, 0);
    StoreWord(ram.iPhase2, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    StoreWord(ram.fDryLevel, 1.0f);
    ram.pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    // The beat period returns with the next SPEED1 update; until then the LED stays lit.
    StoreWord(m_iBeatPeriod, 0);
    SetParameterFromGui(kStart, 0.0f);
    SetParameterFromGui(kEnd, 0.0f);
    // Has to come after the zeroing above, which would otherwise wipe the coefficients these two
    // calls send.
    SetParameterFromGui(kHpfFc, static_cast<float>(kDefaultHpfFc));
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kDefaultLfoLpfFc));
    StoreWord(m_iBeatLedOn, 0);
    StoreWord(m_fBeatLed, 0.0f);
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// Coefficients, targets and smoothed values stay, so the effect goes on at the same settings
// without a new glide. The voice words and fNextWriteL/R hold samples outside the ring and must be
// cleared with it, or a remnant of the old signal would sound.
void CKSFXModBiChorusVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    float* const zeroed[] = {
        &ram.fLfo1Lpf, &ram.fLfo2Lpf, &ram.fHpfInL, &ram.fHpfOutL, &ram.fHpfInR, &ram.fHpfOutR, &ram.fFrac1,
        &ram.fFrac2, &ram.fNextWriteL, &ram.fNextWriteR, &ram.fVoice1A, &ram.fVoice1B, &ram.fVoice2A, &ram.fVoice2B,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iPhase1, 0);
    StoreWord(ram.iPhase2, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    ZeroDelayMemory();
}

