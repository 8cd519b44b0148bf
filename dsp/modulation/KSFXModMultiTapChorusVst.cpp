/*
 * Spreads a mono sum of the input over three modulated delay taps and adds them to the dry stereo
 * signal. SetParameterFromGui turns parameter steps into targets in the module record;
 * ProcessReplacing reads those targets once per block and lets speed, depth and mix glide towards
 * them sample by sample. Phase, write position, tap samples and smoothed values stay in that
 * record between blocks, with the delay line directly behind it in the same allocation. The
 * record's pointer to the line therefore has to be set before anything clears the line or
 * processes audio.
 */
#include "dsp/modulation/KSFXModMultiTapChorusVst.h"

#include "dsp/modulation/ModulationIdioms.h"

#include <cmath>
#include <cstdio>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Rows stand in the order of enum Parameter, because the same index selects the case in
// SetParameterFromGui and FormatValue. LfoLpfFc lies beyond the kNumUserParams count of 5 given to
// the base. Its default of 300 has to agree with kDefaultLfoLpfFc, which InitializeDspRam
// restores.
const SParamDesc CKSFXModMultiTapChorusVst::sm_amModMultiTapChorusParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 52.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 92.0f, 1, 0, 0 },
    { kParamKindNumber, "TIME", "", 101, 1.0f, 0.0f, 100.0f, 25.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 67.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 300.0f, 0, 0, 0 },
};

const CKSFXModMultiTapChorusVst::SModuleRam CKSFXModMultiTapChorusVst::sm_mInitRamFxModMultiTapChorus = [] {
    SModuleRam ram {};
    // Masking replaces a modulo only while kDelaySamples is a power of two: 131072 - 1 is 0x1FFFF,
    // so position 131072 folds back to 0. The other fields stay zero, the delay pointer included.
    ram.iDelayMask = kDelaySamples - 1;
    return ram;
}();

namespace
{
// Sweep at DEPTH 100 in seconds: the float with bit pattern 0x3BC00001, one unit above 3/512.
constexpr float kMaxDepth = 0.0058593755f;
// Base delay at TIME 100 in samples (150 ms at 44.1 kHz).
constexpr float kMaxTime = 6615.0f;
constexpr int kDefaultLfoLpfFc = 300;
// Phase offsets of taps 2 and 3 from tap 1: half a cycle on, a quarter cycle back.
constexpr std::int32_t kTapPhaseOffsets[CKSFXModMultiTapChorusVst::kNumTaps] = { 0, 0x7FFFFFFF, -0x40000001 };
} // namespace

// The order matters: the RAM must exist before the record is located in it, and the record must be
// filled before ApplyDefaults, since SetParameterFromGui writes its targets through m_pModuleRam.
// The beat period is zeroed ahead of the defaults so that a period set along with SPEED survives.
CKSFXModMultiTapChorusVst::CKSFXModMultiTapChorusVst(audioMasterCallback audioMaster)
    : CKSFXModTempoVst(audioMaster, "MULTI TAP CHORUS", sm_amModMultiTapChorusParamDesc, kNumParams, kNumUserParams, kSpeed)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("MMTC"));
    m_pInitRam = &sm_mInitRamFxModMultiTapChorus;
    *m_pModuleRam = *m_pInitRam;
    // Set after the copy, which has just overwritten the pointer with the null of the init image.
    // The line starts at the first byte behind the record, where kDspRamBytes reserves its space.
    m_pModuleRam->pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    m_iBeatPeriod = 0;
    ApplyDefaults();
    m_iBeatLedOn = 0;
    ResetTapTempo();
}

CKSFXModMultiTapChorusVst::~CKSFXModMultiTapChorusVst()
{
    // The record and the delay line share this one allocation, so both pointers are dead
    // afterwards.
    FreeDspRam();
}

// Renders nothing; audio comes only from ProcessReplacing.
void CKSFXModMultiTapChorusVst::Process(float**, float**, int) {}

// Copies the running state from the record into locals, renders the block and writes the state
// back, so consecutive blocks join without a break. A block of no frames leaves the state
// untouched.
void CKSFXModMultiTapChorusVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float fs = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    float* const memory = ram.pDelayMemory;
    const std::int32_t mask = LoadWord(ram.iDelayMask);
    const float lfoCoef = LoadWord(ram.fLfoLpfCoef);
    const float speedTarget = LoadWord(ram.fSpeedInc);
    const float depthTarget = LoadWord(ram.fDepthTarget);
    // The base delay is the one audible target used without per-sample smoothing: a new TIME moves
    // the taps at the next block.
    const float time = static_cast<float>(LoadWord(ram.iTimeTarget));
    const float mixTarget = LoadWord(ram.fMixTarget);
    const std::int32_t beatPeriod = LoadWord(m_iBeatPeriod);

    float lfo[kNumTaps];
    float tapA[kNumTaps];
    float tapB[kNumTaps];
    float tapFrac[kNumTaps];
    for (int t = 0; t < kNumTaps; ++t)
    {
        lfo[t] = LoadWord(ram.afLfoLpf[t]);
        tapA[t] = LoadWord(ram.afTapSample[2 * t]);
        tapB[t] = LoadWord(ram.afTapSample[2 * t + 1]);
        tapFrac[t] = LoadWord(ram.afTapFrac[t]);
    }
    std::int32_t phase = LoadWord(ram.iPhase);
    std::int32_t writePos = LoadWord(ram.iWritePos);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = LoadWord(m_iBeatLedOn);
    float led = LoadWord(m_fBeatLed);
    float speed = LoadWord(ram.fSpeedSmooth);
    float depth = LoadWord(ram.fDepthSmooth);
    float mix = LoadWord(ram.fMixSmooth);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTempoLed(KSFXMod::kTapWindowSamples, beatCount, ledOn, beatPeriod);

        speed = KSFX::Guard(KSFX::Smooth(speed, speedTarget, k));
        depth = KSFX::Guard(KSFX::Smooth(depth, depthTarget, k));
        mix = KSFX::Guard(KSFX::Smooth(mix, mixTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);
        StoreWord(memory[KSFXMod::RingIndex(writePos, 0, mask)], 0.5f * left + 0.5f * right);

        // The phase word spans one cycle in 2^32 steps, and integer wrap-around closes the cycle.
        // A speed value of 1 gives 2^31 / 256 = 2^23 per sample, so a cycle takes 512 samples.
        phase = KSFXMod::WrapAdd(phase, KSFXMod::PhaseWord(speed * 0.00390625f * 2147483648.0f));

        float q[kNumTaps];
        for (int t = 0; t < kNumTaps; ++t)
        {
            const float l = KSFXMod::Triangle(KSFXMod::WrapAdd(phase, kTapPhaseOffsets[t]));
            lfo[t] = KSFX::Guard(KSFX::Smooth(lfo[t], l, lfoCoef));
            // Interpolates the pair fetched on the previous sample, so this must come before the
            // pair is overwritten below. The tap state is kept in the record for that reason: the
            // first sample of a block needs the last fetch of the block before.
            q[t] = tapA[t] + (tapB[t] - tapA[t]) * tapFrac[t];
            // A whole delay of 0 reads the sample just written.
            const float d = (depth - depth * lfo[t]) * fs + time;
            // Depth is in seconds and scaled by the rate, time is already in samples. With TIME
            // 100, DEPTH 100 and a filtered LFO of 0 at 44.1 kHz, d is 258.4 + 6615 = 6873.4:
            // whole is 6873 and the fraction 0.4. The cast truncates, so d must not go negative;
            // that holds while the LFO stays at or below 1.
            const std::int32_t whole = static_cast<std::int32_t>(d);
            tapFrac[t] = d - static_cast<float>(whole);
            tapA[t] = LoadWord(memory[KSFXMod::RingIndex(writePos, whole, mask)]);
            tapB[t] = LoadWord(memory[KSFXMod::RingIndex(writePos, whole + 1, mask)]);
        }

        // Tap 3 is computed once and added equally to both sides, which places it in the centre.
        const float shared = 0.5f * mix * q[2];
        outputs[0][i] = left + mix * q[0] + shared;
        outputs[1][i] = right + mix * q[1] + shared;
        // The counter runs on unmasked; RingIndex gets the mask at each access. Its 32-bit wrap
        // does no harm because 2^32 is a multiple of the line length.
        writePos = KSFXMod::WrapAdd(writePos, 1);
    }

    for (int t = 0; t < kNumTaps; ++t)
    {
        StoreWord(ram.afLfoLpf[t], lfo[t]);
        StoreWord(ram.afTapSample[2 * t], tapA[t]);
        StoreWord(ram.afTapSample[2 * t + 1], tapB[t]);
        StoreWord(ram.afTapFrac[t], tapFrac[t]);
    }
    StoreWord(ram.iPhase, phase);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.iBeatCount, beatCount);
    StoreWord(m_iBeatLedOn, ledOn);
    StoreWord(m_fBeatLed, led);
    StoreWord(ram.fSpeedSmooth, speed);
    StoreWord(ram.fDepthSmooth, depth);
    StoreWord(ram.fMixSmooth, mix);
}

// Stores the value through the base and, if that succeeds, derives the target the audio loop
// reads. When StoreGuiValue refuses, neither member nor target changes.
void CKSFXModMultiTapChorusVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kSpeed:
        m_iSpeed = n;
        m_fSpeed = ApplyBeatSpeed(n, &ram.fSpeedInc);
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fDepthTarget, CParameter::Convert(CalculateACurve(m_fDepth), 0.0f, kMaxDepth));
        break;
    case kTime:
        m_fTime = CParameter::RegulateFromInt(n, 101, 0);
        AddEventInt(0, &ram.iTimeTarget,
                    static_cast<std::int32_t>(CParameter::Convert(CalculateACurve(m_fTime), 0.0f, kMaxTime)));
        break;
    case kMix:
        m_fMix = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fMixTarget, CalculateACurve(m_fMix));
        break;
    case kFactor:
        // Only the index is kept here; no target in the record depends on this case.
        m_iFactor = n;
        break;
    case kLfoLpfFc:
    {
        // A negative corner would give a pole above 1; the corner stays inside its row.
        m_fLfoLpfFc = static_cast<float>(KSFXMod::ClampInt(n, 0, 2000)) * 0.01f;
        // The parameter counts hundredths of a hertz, so 300 means a 3 Hz corner and the top step
        // 2000 means 20 Hz.
        SEQCoefficients c;
        CalculateLpfCoeffs(m_fLfoLpfFc, &c);
        AddEventFloat(0, &ram.fLfoLpfCoef, c.a1);
        break;
    }
    default:
        break;
    }
}

void CKSFXModMultiTapChorusVst::FormatValue(int index, int value, bool current, char* text)
{
    text[0] = 0;
    switch (index)
    {
    case kSpeed:
        // The current speed is shown from the stored rate, any other value from its table entry.
        // An index without a case leaves the empty text set above.
        if (current)
            KSFX::FormatSpeedRate(m_fSpeed, text);
        else
            KSFX::FormatSpeedIndex(m_afSpeedTable, value, text);
        break;
    case kDepth:
    case kTime:
    case kMix:
        KSFXMod::FormatTenths(value, 0.0f, text);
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

void CKSFXModMultiTapChorusVst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pModuleRam->pDelayMemory, kDelaySamples);
}

// Rebuilds the record's working state without touching the speed, depth, time and mix targets, so
// the smoothed values climb back to the same settings.
void CKSFXModMultiTapChorusVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.iDelayMask, static_cast<std::int32_t>(kDelaySamples - 1));
    StoreWord(ram.fLfoLpfCoef, 0.0f);
    // Has to precede ClearDspRam, which zeroes the line through this pointer.
    ram.pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ClearDspRam();
    StoreWord(ram.fSpeedSmooth, 0.0f);
    StoreWord(ram.fDepthSmooth, 0.0f);
    StoreWord(ram.fMixSmooth, 0.0f);
    // The beat period returns with the next SPEED update; until then the LED stays lit.
    StoreWord(m_iBeatPeriod, 0);
    // Refills the coefficient zeroed above. This goes through the normal setter, so the parameter
    // itself also returns to 300, whatever was set before.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kDefaultLfoLpfFc));
    StoreWord(m_iBeatLedOn, 0);
    ResetTapTempo();
    SetStateOfInitialize(true);
}

// Drops the signal history but keeps targets, coefficient and smoothed values, so the sound
// resumes at the current settings.
void CKSFXModMultiTapChorusVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    KSFX::ZeroWords(ram.afLfoLpf, kNumTaps);
    // Without this the first output sample would still play the old tap pair, even with the line
    // zeroed.
    KSFX::ZeroWords(ram.afTapSample, 2 * kNumTaps);
    KSFX::ZeroWords(ram.afTapFrac, kNumTaps);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    ZeroDelayMemory();
}

