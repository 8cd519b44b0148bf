/*
 * Shifts pitch by reading a short delay line at a moving distance behind the write position. PITCH
 * and FINE become two quarter ratios whose product drives one phase, and that phase sets both the
 * delays of the two read taps and their cross-fade weights. SetParameterFromGui writes targets
 * into the module record, and ProcessReplacing glides towards them and keeps its running state
 * there between blocks. PITCH and PEDAL PITCH write the same target, so whichever was set last
 * decides the shift.
 */
#include "dsp/modulation/KSFXModPitchShifterVst.h"

#include "dsp/modulation/ModulationIdioms.h"

#include <cmath>
#include <cstdio>

using KSFX::LoadWord;
using KSFX::StoreWord;

// Rows follow enum Parameter, which also indexes this table directly in the constructor. TRACKING
// starts at 5, not 0, and SetParameterFromGui clamps to the same range.
const SParamDesc CKSFXModPitchShifterVst::sm_amModPitchShifterParamDesc[kNumParams] = {
    { kParamKindNumber, "PITCH", "", 49, 1.0f, 0.0f, 48.0f, 31.0f, 1, 0, 0 },
    { kParamKindNumber, "FINE", "cent", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindMilliseconds, "TRACKING", "ms", 71, 1.0f, 5.0f, 75.0f, 40.0f, 0, 0, 0 },
    { kParamKindNumber, "DIRECT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    { kParamKindNumber, "EFFECT", "", 101, 1.0f, 0.0f, 100.0f, 80.0f, 1, 0, 0 },
    { kParamKindNumber, "PEDAL PITCH", "", 128, 1.0f, 0.0f, 127.0f, 63.0f, 1, 0, 0 },
};

const CKSFXModPitchShifterVst::SModuleRam CKSFXModPitchShifterVst::sm_mInitRamFxModPitchShifter = [] {
    SModuleRam ram {};
    // 8192 is a power of two, so the mask 0x1FFF folds position 8192 back to 0.
    ram.iDelayMask = kDelaySamples - 1;
    return ram;
}();

namespace
{
constexpr int kMaxPedalPitch = 127;
// A third of the window, as the float 0.33329999 (bit pattern 0x3EAAA64C).
constexpr float kWindowThird = 0.3333f;

// FINE v as a quarter detune ratio: a two-piece line through 0.25 × 2^((v − 50) / 1200).
float fineRatio(int v)
{
    // Step 0 is 50 cents down, 0.24288. The slope is chosen so that the line would meet 0.25 at
    // step 50; step 49 gives 0.24986.
    if (v <= 49)
        return 0.2428828776f + static_cast<float>(v) * 0.00014234245f;
    // The upper piece has a slightly steeper slope, starting at exactly 0.25 for step 50, so
    // centred FINE adds no detune.
    if (v <= 99)
        return 0.25f + static_cast<float>(v - 50) * 0.00014650881f;
    // Step 100, 50 cents up; anything higher gets the same value.
    return 0.25732544f;
}

// "+%d" above zero, else "%d".
void formatSigned(int value, char* text)
{
    // A plain "%+d" would print "+0" at the centre; this prints "0". The buffer must hold 24
    // characters.
    std::snprintf(text, 24, value > 0 ? "+%d" : "%d", value);
}
} // namespace

// The pitch table and the pedal range have to be filled before ApplyDefaults, because the PITCH
// and PEDAL PITCH cases of SetParameterFromGui look values up in them. The delay pointer is set
// after the init image is copied, as the copy leaves it null.
CKSFXModPitchShifterVst::CKSFXModPitchShifterVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "PITCH SHIFTER", sm_amModPitchShifterParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("MPST"));
    m_pInitRam = &sm_mInitRamFxModPitchShifter;
    *m_pModuleRam = *m_pInitRam;
    m_pModuleRam->pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ZeroDelayMemory();
    for (int i = 0; i < kNumPitches; ++i)
        m_afPitchTable[i] = static_cast<float>(std::pow(2.0, static_cast<double>(i - 48) / 12.0));
    // Until the pedal's range is given, PEDAL PITCH spans the whole PITCH range.
    m_iExpPedalMin = 0;
    m_iExpPedalMax = kNumPitches - 1;
    ApplyDefaults();
    // PITCH again, so that the PEDAL PITCH default does not leave its value in the pitch target.
    SetParameterFromGui(kPitch, sm_amModPitchShifterParamDesc[kPitch].fDefault);
}

CKSFXModPitchShifterVst::~CKSFXModPitchShifterVst()
{
    FreeDspRam();
}

void CKSFXModPitchShifterVst::Process(float**, float**, int) {}

// Loads the state into locals, renders and stores it back, so phase and smoothing continue across
// blocks.
void CKSFXModPitchShifterVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    const float fs = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    float* const memory = ram.pDelayMemory;
    const std::int32_t mask = LoadWord(ram.iDelayMask);
    const float window = LoadWord(ram.fWindow) * kWindowThird;
    // Turns a delay change in samples into a phase change, with a phase of 1.0 standing for one
    // window third. The window must not be zero here; the TRACKING clamp gives at least 10 ms.
    // TRACKING 40 gives 80 ms, a third of it 26.7 ms, or about 1176 samples at 44.1 kHz.
    const float stepScale = 1.0f / (window * fs);
    const float effectTarget = LoadWord(ram.fEffectTarget);
    const float directTarget = LoadWord(ram.fDirectTarget);
    const float pitchTarget = LoadWord(ram.fPitchTarget);
    const float fineTarget = LoadWord(ram.fFineTarget);

    std::int32_t phase = LoadWord(ram.iPhase);
    std::int32_t writePos = LoadWord(ram.iWritePos);
    float pitch = LoadWord(ram.fPitchSmooth);
    float fine = LoadWord(ram.fFineSmooth);
    float direct = LoadWord(ram.fDirectSmooth);
    float effect = LoadWord(ram.fEffectSmooth);

    for (int i = 0; i < frames; ++i)
    {
        pitch = KSFX::Guard(KSFX::Smooth(pitch, pitchTarget, k));
        fine = KSFX::Guard(KSFX::Smooth(fine, fineTarget, k));
        direct = KSFX::Guard(KSFX::Smooth(direct, directTarget, k));
        effect = KSFX::Guard(KSFX::Smooth(effect, effectTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        // Each tap's delay changes by 1 − ratio samples per sample; at unison the phase stands still.
        phase = KSFXMod::WrapAdd(phase,
                                 KSFXMod::PhaseWord((0.0625f - pitch * fine) * 16.0f * stepScale * 2147483648.0f));
        // Scales the phase word by 2^-31 to the range -1 to 1. The second phase runs half a cycle
        // apart. For an octave up, pitch × fine is 0.5 × 0.25 = 0.125, so (0.0625 - 0.125) × 16 =
        // -1: the delay shrinks by one sample per sample and the line is read at double speed.
        const float p1 = static_cast<float>(phase) * 4.656612873077393e-10f;
        const float p2 = static_cast<float>(KSFXMod::WrapAdd(phase, 0x7FFFFFFF)) * 4.656612873077393e-10f;

        // Tap 1 sweeps from 0 to 2 thirds of the window, tap 2 from 1 to 3 thirds. With TRACKING
        // 75 at 44.1 kHz the longest delay is about 6614 samples; it has to stay below the 8192
        // positions of the ring.
        const float d1 = (window * p1 + window) * fs;
        const float d2 = (window * p2 + 2.0f * window) * fs;
        const std::int32_t i1 = static_cast<std::int32_t>(d1);
        const std::int32_t i2 = static_cast<std::int32_t>(d2);
        const float a1 = LoadWord(memory[KSFXMod::RingIndex(writePos, i1, mask)]);
        const float b1 = LoadWord(memory[KSFXMod::RingIndex(writePos, i1 + 1, mask)]);
        const float a2 = LoadWord(memory[KSFXMod::RingIndex(writePos, i2, mask)]);
        const float b2 = LoadWord(memory[KSFXMod::RingIndex(writePos, i2 + 1, mask)]);
        const float t1 = a1 + (b1 - a1) * (d1 - static_cast<float>(i1));
        const float t2 = a2 + (b2 - a2) * (d2 - static_cast<float>(i2));

        const float absP1 = std::fabs(p1);
        const float g = absP1 < 1.0f ? absP1 : 1.0f;
        float weight1;
        float weight2;
        // In the positive half the second phase is the first minus one, so both taps read
        // practically the same place and these weights, which sum to 1, merely hand over between
        // them.
        if (phase >= 0)
        {
            weight2 = g;
            weight1 = 1.0f - g;
        }
        else
        {
            // In the negative half the taps lie two window thirds apart, and this is the real
            // cross-fade. At phase -1 only tap 2 sounds, near phase 0 only tap 1, so the jump of
            // either tap falls where its weight is zero. The parabolas lift the middle: at g = 0.5
            // both weights are 0.75.
            const float h = 1.0f - g;
            weight2 = 2.0f * g - g * g;
            weight1 = 2.0f * h - h * h;
        }
        const float wet = weight2 * t2 + weight1 * t1;

        // Written after the reads: a delay of 0 reads the oldest sample of the ring.
        StoreWord(memory[KSFXMod::RingIndex(writePos, 0, mask)], 0.5f * left + 0.5f * right);

        outputs[0][i] = left * direct + wet * effect;
        outputs[1][i] = right * direct + wet * effect;
        writePos = KSFXMod::WrapAdd(writePos, 1);
    }

    StoreWord(ram.iPhase, phase);
    StoreWord(ram.iWritePos, writePos);
    StoreWord(ram.fPitchSmooth, pitch);
    StoreWord(ram.fFineSmooth, fine);
    StoreWord(ram.fDirectSmooth, direct);
    StoreWord(ram.fEffectSmooth, effect);
}

// Derives the targets from the stored value; a refused value changes nothing.
void CKSFXModPitchShifterVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    // Every value is kept inside its row before it indexes a table or sets the window.
    switch (index)
    {
    case kPitch:
        m_iPitchIndex = KSFXMod::ClampInt(n, 0, kNumPitches - 1);
        m_iPitch = m_iPitchIndex - 24;
        AddEventFloat(0, &ram.fPitchTarget, m_afPitchTable[m_iPitchIndex]);
        break;
    case kFine:
        m_iFineIndex = KSFXMod::ClampInt(n, 0, 100);
        m_iFine = m_iFineIndex - 50;
        AddEventFloat(0, &ram.fFineTarget, fineRatio(m_iFineIndex));
        break;
    case kTracking:
        // A step is worth 2 ms, so the range 5 to 75 becomes 10 to 150 ms.
        m_iWindowMs = 2 * KSFXMod::ClampInt(n, 5, 75);
        AddEventFloat(0, &ram.fWindow, static_cast<float>(m_iWindowMs) * 0.001f);
        break;
    case kDirect:
        m_fDirect = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fDirectTarget, CalculateACurve(m_fDirect));
        break;
    case kEffect:
        m_fEffect = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fEffectTarget, CalculateACurve(m_fEffect));
        break;
    case kPedalPitch:
    {
        m_iPedalPitch = KSFXMod::ClampInt(n, 0, kMaxPedalPitch);
        // The pedal moves linearly in ratio, not in semitones. Over the full range, step 63 gives
        // 0.0625 + 63 × 0.9375 / 127 = 0.5276, a ratio of 2.11. If the minimum lies above the
        // maximum, the difference is negative and the pedal runs downwards.
        const float lo = m_afPitchTable[m_iExpPedalMin];
        const float hi = m_afPitchTable[m_iExpPedalMax];
        AddEventFloat(0, &ram.fPitchTarget,
                      lo + static_cast<float>(m_iPedalPitch) * (hi - lo) / static_cast<float>(kMaxPedalPitch));
        break;
    }
    default:
        break;
    }
}

// Only stores the clamped ends; the pitch target follows with the next PEDAL PITCH value.
void CKSFXModPitchShifterVst::SetExpPedalMinMaxParameter(int minimum, int maximum)
{
    m_iExpPedalMin = KSFXMod::ClampInt(minimum, 0, kNumPitches - 1);
    m_iExpPedalMax = KSFXMod::ClampInt(maximum, 0, kNumPitches - 1);
}

// Shows the units the user hears: PITCH 31 reads "+7", FINE 50 reads "0" and TRACKING 40 reads
// "80".
void CKSFXModPitchShifterVst::FormatValue(int index, int value, bool, char* text)
{
    text[0] = 0;
    switch (index)
    {
    case kPitch:
        formatSigned(value - 24, text);
        break;
    case kFine:
        formatSigned(value - 50, text);
        break;
    case kTracking:
        std::snprintf(text, 24, "%d", 2 * value);
        break;
    case kDirect:
    case kEffect:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kPedalPitch:
        std::snprintf(text, 24, "%d", value);
        break;
    default:
        break;
    }
}

void CKSFXModPitchShifterVst::ZeroDelayMemory()
{
    // Clears the whole reserved area, twice the length the mask can reach.
    KSFX::ZeroWords(m_pModuleRam->pDelayMemory, kDelayAreaSamples);
}

// Targets and window stay as set, so no parameter has to be applied again.
void CKSFXModPitchShifterVst::InitializeDspRam()
{
    InitializeCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.iDelayMask, static_cast<std::int32_t>(kDelaySamples - 1));
    // Levels and ratios rise from 0 again with the smoothing.
    StoreWord(ram.fPitchSmooth, 0.0f);
    StoreWord(ram.fFineSmooth, 0.0f);
    StoreWord(ram.fDirectSmooth, 0.0f);
    StoreWord(ram.fEffectSmooth, 0.0f);
    // Must come before ClearDspRam, which zeroes memory through this pointer.
    ram.pDelayMemory = reinterpret_cast<float*>(m_pModuleRam + 1);
    ClearDspRam();
    SetStateOfInitialize(true);
}

void CKSFXModPitchShifterVst::ClearDspRam()
{
    // At phase 0 tap 1 carries the full weight at a delay of one window third, so output restarts
    // from the cleared line.
    StoreWord(m_pModuleRam->iPhase, 0);
    StoreWord(m_pModuleRam->iWritePos, 0);
    ZeroDelayMemory();
}

