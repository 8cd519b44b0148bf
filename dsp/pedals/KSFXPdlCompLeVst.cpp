/*
 * Turns the SENS and LEVEL knobs into target words in the DSP RAM record and runs a mono
 * compressor on that record. SetParameterFromGui queues the targets as events, and
 * ProcessReplacing glides towards them sample by sample while it drives the input, tracks its
 * peaks, updates the gain reduction and filters the result. Filter and detector state lives in the
 * record between blocks, so consecutive blocks continue seamlessly. InitializeDspRam restores the
 * record except the targets, while ClearDspRam zeroes just the signal state.
 */
#include "dsp/pedals/KSFXPdlCompLeVst.h"

#include "dsp/pedals/PedalParameterUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

// The step counts include both ends of the range: 0 to 90 in steps of 1 gives 91.
// SetParameterFromGui passes them on as iSteps.
const SParamDesc CKSFXPdlCompLeVst::sm_amPdlCompLeParamDesc[kNumParams] = {
    { kParamKindNumber, "SENS", "", 91, 1.0f, 0.0f, 90.0f, 19.0f, 1, 0, 0 },
    { kParamKindNumber, "LEVEL", "", 101, 1.0f, 0.0f, 100.0f, 54.0f, 1, 0, 0 },
};

// The initializer is positional, so its order must follow SCompRam exactly. Both smoothed gains
// start at zero, which makes the sound fade in towards the targets.
const CKSFXPdlCompLeVst::SCompRam CKSFXPdlCompLeVst::sm_mInitRamFxPdlCompLe = {
    0.0f,          // fLevelTarget (set by LEVEL)
    0.0f,          // fSensTarget (set by SENS)
    0.008287192f,  // fEnvCoef
    16,            // iMinPeriod
    451,           // iMaxPeriod
    0.0014648439f, // fThreshold
    0.11111118f,   // fAttackStep: about a ninth of the required reduction per period
    0.9999851f,    // fReleaseCoef: a time constant of about 67,000 samples
    0.75f,         // fMakeupGain: × 128, a make-up of 96
    0.98828137f,   // fDcBlockCoef
    0.015625002f,  // fFastAttackLevel: 1/64
    0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, // detector and filter state
    0.0f, 0.0f,    // smoothed SENS and LEVEL
};

CKSFXPdlCompLeVst::CKSFXPdlCompLeVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "COMP LE", sm_amPdlCompLeParamDesc, kNumParams, kNumParams, FormatRowValue)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // The record must be located before the parameter loop below, because SetParameterFromGui
    // takes the addresses of its target fields.
    m_pCompRam = ModuleRecord<SCompRam>();
    setUniqueID(vstFourCharId("PCML"));
    m_pInitRam = &sm_mInitRamFxPdlCompLe;
    *m_pCompRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPdlCompLeParamDesc[i].fDefault);
}

CKSFXPdlCompLeVst::~CKSFXPdlCompLeVst()
{
    FreeDspRam();
}

// ---- Parameters ----

void CKSFXPdlCompLeVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    // The value is recorded as given; the conversion clamps it to the row's range.
    const int v = KSFX::TruncateGuiValue(value);
    m_aiParam[index] = v;
    if (index == kSens)
    {
        m_fSens = CParameter::RegulateFromInt(v, sm_amPdlCompLeParamDesc[kSens].iSteps, 0);
        AddEventFloat(0, &m_pCompRam->fSensTarget, CParameter::Convert(CalculateACurve(m_fSens), 0.008789063f, 0.25f));
    }
    else
    {
        // With two parameters and the range check above, this branch can only be LEVEL.
        m_fLevel = CParameter::RegulateFromInt(v, sm_amPdlCompLeParamDesc[kLevel].iSteps, 0);
        AddEventFloat(0, &m_pCompRam->fLevelTarget, CParameter::Convert(CalculateCCurve(m_fLevel), 0.0f, 0.5f));
    }
}

void CKSFXPdlCompLeVst::FormatRowValue(int index, int value, char* text)
{
    if (index == kSens)
        PedalParameter::FormatTenthsPlusOne(value, text);
    else
        PedalParameter::FormatTenths(value, text);
}

// ---- State ----

void CKSFXPdlCompLeVst::InitializeDspRam()
{
    InitializeCommonRam();
    // Every word after the two targets, which keep the current SENS and LEVEL.
    constexpr std::size_t kFirst = offsetof(SCompRam, fEnvCoef) / sizeof(float);
    constexpr std::size_t kWords = sizeof(SCompRam) / sizeof(float);
    // The copy by word count relies on every field of SCompRam being four bytes wide, with the two
    // targets first. The smoothed gains return to zero as well and climb back to the kept targets.
    KSFX::CopyWords(reinterpret_cast<float*>(m_pCompRam) + kFirst, reinterpret_cast<const float*>(m_pInitRam) + kFirst,
                    kWords - kFirst);
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

void CKSFXPdlCompLeVst::ClearDspRam()
{
    // The coefficients, targets and smoothed gains stay as they are, so clearing does not cause a
    // new fade-in. A zero count starts a fresh period.
    SCompRam& ram = *m_pCompRam;
    StoreWord(ram.fPeakHold, 0.0f);
    StoreWord(ram.fPrevInput, 0.0f);
    StoreWord(ram.fEnvelope, 0.0f);
    StoreWord(ram.fPeriodMax, 0.0f);
    StoreWord(ram.iPeriodCount, 0);
    StoreWord(ram.fLastPeriodMax, 0.0f);
    StoreWord(ram.fGainReduction, 0.0f);
    StoreWord(ram.fPrevRequired, 0.0f);
    StoreWord(ram.fPrevMakeup, 0.0f);
    StoreWord(ram.fPrevOutput, 0.0f);
}

// ---- Processing ----

void CKSFXPdlCompLeVst::Process(float**, float**, int) {}

void CKSFXPdlCompLeVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SCompRam& ram = *m_pCompRam;
    float* in = inputs[0];
    float* out = outputs[0];
    const float c = GetSmoothingCoef();
    const float levelTarget = LoadWord(ram.fLevelTarget);
    const float sensTarget = LoadWord(ram.fSensTarget);
    const float envCoef = LoadWord(ram.fEnvCoef);
    const std::int32_t minPeriod = LoadWord(ram.iMinPeriod);
    const std::int32_t maxPeriod = LoadWord(ram.iMaxPeriod);
    const float threshold = LoadWord(ram.fThreshold);
    const float attackStep = LoadWord(ram.fAttackStep);
    const float releaseCoef = LoadWord(ram.fReleaseCoef);
    const float makeup = LoadWord(ram.fMakeupGain);
    const float dcCoef = LoadWord(ram.fDcBlockCoef);
    const float fastAttackLevel = LoadWord(ram.fFastAttackLevel);

    // The state is worked on in locals and written back after the loop, so leaving the loop early
    // would lose the block's progress.
    float peakHold = LoadWord(ram.fPeakHold);
    float prevInput = LoadWord(ram.fPrevInput);
    float envelope = LoadWord(ram.fEnvelope);
    float periodMax = LoadWord(ram.fPeriodMax);
    std::int32_t periodCount = LoadWord(ram.iPeriodCount);
    float lastPeriodMax = LoadWord(ram.fLastPeriodMax);
    float reduction = LoadWord(ram.fGainReduction);
    float prevRequired = LoadWord(ram.fPrevRequired);
    float prevMakeup = LoadWord(ram.fPrevMakeup);
    float prevOutput = LoadWord(ram.fPrevOutput);
    float sens = LoadWord(ram.fSensSmooth);
    float level = LoadWord(ram.fLevelSmooth);

    for (int i = 0; i < frames; ++i)
    {
        sens = Guard(KSFX::Smooth(sens, sensTarget, c));
        level = Guard(KSFX::Smooth(level, levelTarget, c));
        const float x = KSFX::FlushInput(in[i]);

        // The reduction that would bring the held peak down to the threshold.
        const float excess = peakHold - threshold;
        // Scaling by 1 - required brings the peak to the threshold: a peak of twice the threshold
        // gives 0.5. The division is reached only when the peak is at least the threshold, which
        // is positive, so it never divides by zero.
        const float required = excess >= 0.0f ? excess / peakHold : 0.0f;

        const float v = Limit(x * sens * 4.0f);
        // The product is strictly negative only for a direct sign change. A sequence such as 0.1,
        // 0, -0.1 gives no crossing.
        const float crossing = prevInput * x; // negative at a zero crossing
        prevInput = x;

        envelope = Guard(Limit(envelope + envCoef * (std::fabs(v) - envelope)));
        const float m = Limit(std::max(envelope, periodMax));
        periodMax = m;

        // Periods end at a zero crossing from their 16th sample on, at their 452nd in any case.
        const std::int32_t k = periodCount - 1;
        periodCount = k;
        if (k + minPeriod <= 0 && (k + maxPeriod < 0 || crossing < 0.0f))
        {
            periodCount = 0;
            lastPeriodMax = m;
            periodMax = 0.0f;
            // Dropping the held peak makes the next sample's required reduction zero, and so
            // prevRequired too. When the peak returns a sample later, the full requirement counts
            // as a rise and triggers one attack step per period.
            peakHold = 0.0f;
        }
        else
        {
            // The previous period's maximum acts as a floor, so the held peak does not sag while
            // the new period is still building up.
            peakHold = std::max(m, lastPeriodMax);
        }

        float b = reduction;
        float extra = 0.0f;
        if (b <= required)
        {
            // The step follows the rise in the requirement, not the distance left. From no
            // reduction to a steady requirement of 0.5, each period adds about 0.056, so it takes
            // about nine periods. While the requirement holds still, the step is zero and the
            // reduction stays put.
            const float d = Limit(attackStep * (required - prevRequired));
            b = std::min(b + d, required);
            extra = std::max(d, 0.0f);
        }
        else
        {
            b = b * releaseCoef;
        }
        prevRequired = required;
        reduction = Guard(Limit(b));

        const float y = Limit(v * (1.0f - reduction));
        // A loud output doubles the step; it acts from the next sample on.
        if (std::fabs(y) >= fastAttackLevel)
            reduction = Limit(extra + reduction);

        const float made = Limit(y * makeup * 128.0f);
        // Both make-up terms use the current level, so a constant signal cancels even while LEVEL
        // is gliding. That is why prevMakeup is stored before the level is applied, whereas
        // prevOutput holds the limited output.
        const float o = Limit(Guard(level * made - level * prevMakeup + dcCoef * prevOutput));
        prevMakeup = made;
        prevOutput = o;
        out[i] = o;
    }

    StoreWord(ram.fPeakHold, peakHold);
    StoreWord(ram.fPrevInput, prevInput);
    StoreWord(ram.fEnvelope, envelope);
    StoreWord(ram.fPeriodMax, periodMax);
    StoreWord(ram.iPeriodCount, periodCount);
    StoreWord(ram.fLastPeriodMax, lastPeriodMax);
    StoreWord(ram.fGainReduction, reduction);
    StoreWord(ram.fPrevRequired, prevRequired);
    StoreWord(ram.fPrevMakeup, prevMakeup);
    StoreWord(ram.fPrevOutput, prevOutput);
    StoreWord(ram.fSensSmooth, sens);
    StoreWord(ram.fLevelSmooth, level);
}
