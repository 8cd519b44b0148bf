/*
 * Imitates a rotating speaker: one phase moves a delay tap and a gain for each side, with the
 * right side running an eighth of a rotation ahead. SPEED SW picks one of two speeds, and a
 * three-stage ramp carries the rotor from one to the other. SetParameterFromGui supplies targets
 * in the module record; ProcessReplacing reads them once per block, smooths them per sample and
 * returns its running state to the record. The delay line sits directly behind the record, so the
 * record has to be placed and filled before the line is attached.
 */
#include "dsp/modulation/KSFXModRotaryVst.h"

#include "dsp/modulation/ModulationIdioms.h"
#include "dsp/modulation/ModulationSpeedRun.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

// The order is that of enum Parameter, whose values select the cases in SetParameterFromGui and
// FormatValue. The LfoLpfFc default of 370 has to match kDefaultLfoLpfFc, which InitializeDspRam
// applies.
const SParamDesc CKSFXModRotaryVst::sm_amModRotaryParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED1", "Hz", 56, 1.0f, 0.0f, 55.0f, 3.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindHertz, "SPEED2", "Hz", 56, 1.0f, 0.0f, 55.0f, 54.0f, 1, 0, 0 },
    { kParamKindNumber, "ACCEL", "", 91, 1.0f, 0.0f, 90.0f, 40.0f, 1, 0, 0 },
    { kParamKindSwitch, "SPEED SW", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 1, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 370.0f, 0, 0, 0 },
};

const CKSFXModRotaryVst::SModuleRam CKSFXModRotaryVst::sm_mInitRamFxModRotary = [] {
    SModuleRam ram {};
    // The mask wraps ring positions correctly only while kDelaySamples is a power of two. This
    // image is also the source from which InitializeDspRam restores mask, offset and level.
    ram.iDelayMask = kDelaySamples - 1;
    ram.fLfo2Offset = 0.25f; // an eighth of a rotation
    ram.fLevel = 0.5f;
    return ram;
}();

namespace
{
constexpr int kDefaultLfoLpfFc = 370;
// The sweep depth in seconds at DEPTH 0 and 100: one unit above 1/1024 and 3/512.
constexpr float kDepthMin = 0x1.000002p-10f;
// The lower end is not zero: at 44.1 kHz the depth runs from about 43 samples at DEPTH 0 to about
// 258 at DEPTH 100, so some pitch movement is left even at the bottom step.
constexpr float kDepthMax = 0x1.800002p-8f;

// One stage of the rotor ramp: a one-pole glide with coefficient a.
float rampStage(float state, float input, float a)
{
    // The weights sum to 1, so the stage settles exactly on its input. The closer the coefficient
    // is to 1, the slower it moves: with 0.5, a step from 0 to 1 passes 0.5, 0.75, 0.875.
    return KSFX::Guard(a * state + (1.0f - a) * input);
}

// Fetches the two line samples around delay d (in samples) behind the write position.
void fetchTap(const float* line, std::int32_t mask, std::int32_t writePos, float d, float* pair, float* frac)
{
    // The cast truncates towards zero, so the delay must not be negative. A delay of 258.4 fetches
    // the samples 258 and 259 steps back and leaves 0.4 as the fraction for the interpolation.
    const std::int32_t whole = static_cast<std::int32_t>(d);
    *frac = d - static_cast<float>(whole);
    pair[0] = line[KSFXMod::RingIndex(writePos, whole, mask)];
    pair[1] = line[KSFXMod::RingIndex(writePos, whole + 1, mask)];
}
} // namespace

// The record needs its init image before the line is attached, and both are needed before
// ApplyDefaults, as SetParameterFromGui writes into the record. Zeroing the beat period first
// keeps whatever period SPEED1 then sets.
CKSFXModRotaryVst::CKSFXModRotaryVst(audioMasterCallback audioMaster)
    : CKSFXModTempoRunVst(audioMaster, "ROTARY", sm_amModRotaryParamDesc)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    const auto start = reinterpret_cast<std::uintptr_t>(GetModuleRamStart());
    // Rounds the start address up to a multiple of kModuleRamAlign. With an alignment of 16, for
    // example, address 1028 becomes 1040. The skipped bytes come out of the same allocation, so
    // kDspRamBytes must leave room for them.
    m_pModuleRam = reinterpret_cast<SModuleRam*>((start + kModuleRamAlign - 1) / kModuleRamAlign * kModuleRamAlign);
    setUniqueID(vstFourCharId("MRTY"));
    m_pInitRam = &sm_mInitRamFxModRotary;
    *m_pModuleRam = *m_pInitRam;
    AttachDelayMemory();
    m_iBeatPeriod = 0;
    ApplyDefaults();
    m_iBeatLedOn = 0;
    ResetTapTempo();
}

CKSFXModRotaryVst::~CKSFXModRotaryVst()
{
    // Releases the record and the delay line together, since both lie in this allocation.
    FreeDspRam();
}

// Points the delay line at the RAM after the module block and zeroes it.
void CKSFXModRotaryVst::AttachDelayMemory()
{
    // Runs after each copy of the init image, whose pointer is null. The address follows from the
    // aligned record, not from the start of the RAM.
    StoreWord(m_pModuleRam->pDelayMemory, reinterpret_cast<float*>(m_pModuleRam + 1));
    KSFX::ZeroWords(m_pModuleRam->pDelayMemory, kDelaySamples);
}

// Leaves the outputs alone; only ProcessReplacing renders audio.
void CKSFXModRotaryVst::Process(float**, float**, int) {}

// Works on local copies of the state and stores them at the end, so the rotor, the phase and the
// fetched taps carry over to the next block. Settings are read once at the start, so a change made
// during a block is heard from the next one.
void CKSFXModRotaryVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    float* const line = LoadWord(ram.pDelayMemory);
    const std::int32_t mask = LoadWord(ram.iDelayMask);
    // An offset of 0.25 gives 2^29, which is an eighth of the 2^32 steps in a full turn.
    const std::int32_t lfo2Offset = KSFXMod::PhaseWord(2147483648.0f * LoadWord(ram.fLfo2Offset));
    const float level = LoadWord(ram.fLevel);
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const bool fast = LoadWord(ram.iSpeedSelect) != 0;
    const float speed1Target = LoadWord(ram.fSpeed1Inc);
    const float speed2Target = LoadWord(ram.fSpeed2Inc);
    const float accelTarget = LoadWord(ram.fAccelTarget);
    const float depthTarget = LoadWord(ram.fDepthTarget);
    const float fsRam = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    float rotor[3];
    float lfo[2];
    float tap[4];
    float frac[2];
    for (int s = 0; s < 3; ++s)
        rotor[s] = LoadWord(ram.afRotorSpeed[s]);
    for (int s = 0; s < 2; ++s)
    {
        lfo[s] = LoadWord(ram.afLfoLpf[s]);
        frac[s] = LoadWord(ram.afTapFrac[s]);
    }
    for (int s = 0; s < 4; ++s)
        tap[s] = LoadWord(ram.afTapSample[s]);
    std::int32_t phase = LoadWord(ram.iPhase);
    std::int32_t writePos = LoadWord(ram.iWritePos);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed1 = LoadWord(ram.fSpeed1Smooth);
    float depth = LoadWord(ram.fDepthSmooth);
    float speed2 = LoadWord(ram.fSpeed2Smooth);
    float accel = LoadWord(ram.fAccelSmooth);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTempoLed(kTapTimeoutSamples, beatCount, ledOn, beatPeriod);

        // Both speeds are smoothed whichever one is selected, so switching finds the other already
        // at its setting.
        speed1 = KSFX::Guard(KSFX::Smooth(speed1, speed1Target, k));
        depth = KSFX::Guard(KSFX::Smooth(depth, depthTarget, k));
        speed2 = KSFX::Guard(KSFX::Smooth(speed2, speed2Target, k));
        accel = KSFX::Guard(KSFX::Smooth(accel, accelTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);
        // Written before the taps are fetched, so a delay of 0 reads the current input.
        line[KSFXMod::RingIndex(writePos, 0, mask)] = 0.5f * left + 0.5f * right;

        // Three equal stages in a row, each fed with the fresh output of the one before. A single
        // stage would change speed fastest at the instant of switching; in the cascade the last
        // stage starts gently and then gathers pace, as a heavy rotor does. Swapping the order
        // would add a sample of lag per stage.
        rotor[0] = rampStage(rotor[0], fast ? speed2 : speed1, accel);
        rotor[1] = rampStage(rotor[1], rotor[0], accel);
        rotor[2] = rampStage(rotor[2], rotor[1], accel);
        // Only the last stage drives the phase. A rotor value of 1 adds 2^31 / 256 = 2^23 per
        // sample, one turn in 512 samples, and the integer wrap joins the end of a turn to its
        // start.
        phase = KSFXMod::WrapAdd(phase, KSFXMod::PhaseWord(rotor[2] * 0.00390625f * 2147483648.0f));

        const float triL = KSFXMod::Triangle(phase);
        const float triR = KSFX::Limit(KSFXMod::Triangle(KSFXMod::WrapAdd(phase, lfo2Offset)));
        // The filter rounds the corners of the triangles for the delay sweep only. A raw corner
        // would reverse the delay's direction abruptly, and with it the pitch shift.
        lfo[0] = KSFX::Guard(KSFX::Smooth(lfo[0], triL, lfoCoef));
        lfo[1] = KSFX::Guard(KSFX::Smooth(lfo[1], triR, lfoCoef));

        // The taps heard now were fetched on the previous sample.
        const float qL = tap[0] + (tap[1] - tap[0]) * frac[0];
        // Has to be computed before the fetches below overwrite the pair.
        const float qR = tap[2] + (tap[3] - tap[2]) * frac[1];
        // The delay is zero at a filtered LFO of 1 and one full depth at 0, which is 258.4 samples
        // at DEPTH 100 and 44.1 kHz. The LFO must not exceed 1, or the delay would turn negative.
        fetchTap(line, mask, writePos, (depth - depth * lfo[0]) * fsRam, tap, &frac[0]);
        fetchTap(line, mask, writePos, (depth - depth * lfo[1]) * fsRam, tap + 2, &frac[1]);

        // The amplitude sweep follows the unfiltered triangles; nothing is limited.
        outputs[0][i] = level * left + (level + triL * triL * triL) * qL;
        // The cube keeps the wet gain near the level through the middle of the sweep and moves it
        // strongly towards the ends. At a level of 0.5, a triangle of 0.5 gives 0.625 and one of
        // -0.5 gives 0.375. The dry part stays at the fixed level.
        outputs[1][i] = level * right + (level + triR * triR * triR) * qR;
        writePos = KSFXMod::WrapAdd(writePos, 1);
    }

    // Everything the loop advanced goes back to the record; a value left out here would jump at
    // the block boundary.
    for (int s = 0; s < 3; ++s)
        StoreWord(ram.afRotorSpeed[s], rotor[s]);
    for (int s = 0; s < 2; ++s)
    {
        StoreWord(ram.afLfoLpf[s], lfo[s]);
        StoreWord(ram.afTapFrac[s], frac[s]);
    }
    for (int s = 0; s < 4; ++s)
        StoreWord(ram.afTapSample[s], tap[s]);
    StoreWord(ram.iPhase, phase);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeed1Smooth, speed1);
    StoreWord(ram.fDepthSmooth, depth);
    StoreWord(ram.fSpeed2Smooth, speed2);
    StoreWord(ram.fAccelSmooth, accel);
}

// Passes the value through the base first; if that refuses it, members and targets keep their old
// values.
void CKSFXModRotaryVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kSpeed1:
        m_iSpeed1 = n;
        // The beat LED follows SPEED1 whichever speed runs.
        m_fSpeed1 = ApplyBeatSpeed(n, &ram.fSpeed1Inc);
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fDepthTarget, CParameter::Convert(m_fDepth, kDepthMin, kDepthMax));
        break;
    case kSpeed2:
        m_iSpeed2 = n;
        // Unlike SPEED1 this goes through ApplySpeed, so it leaves the beat alone.
        m_fSpeed2 = ApplySpeed(n, &ram.fSpeed2Inc);
        break;
    case kAccel:
    {
        // From a 500 ms to a 5 s glide per ramp stage.
        m_fAccel = CParameter::RegulateFromInt(n, 91, 0);
        // Coefficients are computed for both ends of the range and ACCEL moves between them along
        // a curve, so higher steps mean a slower rotor change.
        const float fastest = CalculateTimeConstantCoeff(500.0f);
        const float slowest = CalculateTimeConstantCoeff(5000.0f);
        AddEventFloat(0, &ram.fAccelTarget, CParameter::Convert(CalculateCCurve(m_fAccel), fastest, slowest));
        break;
    }
    case kSpeedSw:
        m_iSpeedSw = n;
        // Read once per block as zero or nonzero; the ramp, not this switch, makes the change
        // gradual.
        AddEventInt(0, &ram.iSpeedSelect, n);
        break;
    case kFactor:
        // Just remembered here; the record has no target for it.
        m_iFactor = n;
        break;
    case kLfoLpfFc:
    {
        // A negative corner would give a pole above 1; the corner stays inside its row.
        m_fLfoLpfFc = static_cast<float>(KSFXMod::ClampInt(n, 0, 2000)) * 0.01f;
        // Steps are hundredths of a hertz: the default 370 is a 3.7 Hz corner.
        SEQCoefficients c;
        CalculateLpfCoeffs(m_fLfoLpfFc, &c);
        AddEventFloat(0, &ram.fLfoLpfCoef, c.a1);
        break;
    }
    default:
        break;
    }
}

// current: the text of the stored value (speeds from the rate in force); otherwise of a given value.
void CKSFXModRotaryVst::FormatValue(int index, int value, bool current, char* text)
{
    // An index without a case returns this empty text.
    text[0] = 0;
    switch (index)
    {
    case kSpeed1:
    case kSpeed2:
        if (current)
            KSFX::FormatSpeedRate(index == kSpeed1 ? m_fSpeed1 : m_fSpeed2, text);
        else
            KSFXMod::FormatSpeedRunIndex(kSpeedTableFirst, kSpeedTableSize, value, text);
        break;
    case kDepth:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kAccel:
        KSFXMod::FormatTenths(value, 1.0f, text);
        break;
    case kSpeedSw:
        std::snprintf(text, 24, "%d", value);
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

// Shows the switch by the name of the selected speed, where FormatValue gives its number. Other
// parameters take the base class text.
void CKSFXModRotaryVst::GetParameterString(int index, char* text)
{
    if (index == kSpeedSw)
    {
        std::snprintf(text, 24, "%s", m_aiParam[kSpeedSw] == 0 ? "SPEED1" : "SPEED2");
        return;
    }
    CKSFXModTempoRunVst::GetParameterString(index, text);
}

// Restores the constants from the init image, clears the history and lets the smoothed values
// climb back to the unchanged targets.
void CKSFXModRotaryVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.iDelayMask, m_pInitRam->iDelayMask);
    StoreWord(ram.fLfo2Offset, m_pInitRam->fLfo2Offset);
    StoreWord(ram.fLevel, m_pInitRam->fLevel);
    StoreWord(ram.fLfoLpfCoef, 0.0f); // restored with LfoLpfFc below
    // Zeroes the line through the pointer already in the record, so this relies on the constructor
    // having attached it.
    ClearDspRam();
    // The smoothed values rise from 0 again; the targets and SPEED SW stay.
    for (float* smooth : { &ram.fSpeed1Smooth, &ram.fDepthSmooth, &ram.fSpeed2Smooth, &ram.fAccelSmooth })
        StoreWord(*smooth, 0.0f);
    AttachDelayMemory();
    // The beat period returns with the next SPEED1 update; until then the LED stays lit.
    StoreWord(m_iBeatPeriod, 0);
    // Brings back the coefficient zeroed above by way of the setter, so the LfoLpfFc parameter
    // returns to 370 as well.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kDefaultLfoLpfFc));
    StoreWord(m_iBeatLedOn, 0);
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// The rotor starts again from standstill and spins up with the ACCEL ramp.
void CKSFXModRotaryVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    // All three stages must go together, since a leftover in an early one would feed the later
    // ones. The smoothed speeds are kept and give the ramp its goal.
    KSFX::ZeroWords(ram.afRotorSpeed, 3);
    KSFX::ZeroWords(ram.afLfoLpf, 2);
    StoreWord(ram.iBeatCount, 0);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iWritePos, 0);
    // The next output sample is interpolated from these values, so stale ones would sound once
    // even with an empty line.
    KSFX::ZeroWords(ram.afTapSample, 4);
    KSFX::ZeroWords(ram.afTapFrac, 2);
    KSFX::ZeroWords(LoadWord(ram.pDelayMemory), kDelaySamples);
}

