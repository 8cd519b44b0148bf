/*
 * Builds four echo models from data and small overrides on one shared engine. Each constructor
 * hands InstallModel an SModel that ties together a parameter table, roles, value texts and an
 * init image. Table, roles and texts run in parallel, so an index must mean the same parameter in
 * all three. A value from the GUI goes to the base class first, which stores it; a model with an
 * extra parameter at index 3 then reads it back and posts an event to the module RAM, where
 * ProcessReplacing picks it up.
 */
#include "dsp/delay/KSFXDlyEcho1Models.h"

#include <cmath>

namespace
{
using Param = CKSFXDlyEcho1Vst::EParam;
using Text = KSFXDly::EValueText;

// Rows shared by the four models (E exp pedal, F foot switch, T tap tempo in the last three fields).
constexpr SParamDesc timeRow(int steps, float minMs, float defaultMs)
{
    // The step count has to be 2000 − minMs + 1, so that one step is 1 ms: a minimum of 26 gives
    // 1,975 steps, a minimum of 3 gives 1,998.
    return { kParamKindMilliseconds, "TIME", "ms", steps, 1.0f, minMs, 2000.0f, defaultMs, 1, 1, 1 };
}
constexpr SParamDesc feedbackRow(float value)
{
    return { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, value, 1, 0, 0 };
}
constexpr SParamDesc toneRow(float value)
{
    return { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, value, 1, 0, 0 };
}
constexpr SParamDesc mixRow(float value)
{
    return { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, value, 1, 0, 0 };
}
constexpr SParamDesc kFactorRow = { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 };
constexpr SParamDesc kInputRow = { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 };

const Param kAnalogRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kMix, Param::kFactor, Param::kInput };
const Param kEchoPlusRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kLoDamp,
                                 Param::kMix, Param::kFactor, Param::kInput };
const Param kModRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kSpeed,
                            Param::kMix, Param::kFactor, Param::kInput };
const Param kSweepRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kSens,
                              Param::kMix, Param::kFactor, Param::kInput };
const Text kAnalogTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth, Text::kFactor, Text::kTenth };
const Text kOwnTenthTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth,
                                Text::kTenth, Text::kFactor, Text::kTenth };
const Text kModTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kSpeed,
                           Text::kTenth, Text::kFactor, Text::kTenth };

// Read-distance depth (1 − fModComplement), tone damping, sweep decay.
constexpr CKSFXDlyEcho1Vst::SModuleRam initImage(float modComplement, float svfDamping, float envDecay)
{
    // Value initialisation zeroes each word not set below, among them pDelayMemory, iLfoInc and
    // the targets; InstallModel and the Update methods fill in what a model needs.
    CKSFXDlyEcho1Vst::SModuleRam ram {};
    ram.iDelayMask = CKSFXDlyEcho1Vst::kDelayMask;
    ram.fModComplement = modComplement;
    ram.fSvfDamping = svfDamping;
    ram.fEnvDecay = envDecay;
    return ram;
}

// exp(−2π·f ÷ 44,100) with the quotient in single precision and the exponential in double.
float lowCutPole(float frequency, float rate)
{
    // At 44,100, 1 Hz gives about 0.99986 and 1,000 Hz about 0.8672: a higher corner means a
    // smaller pole.
    const float quotient = 6.2831855f * frequency / rate;
    return static_cast<float>(std::exp(-static_cast<double>(quotient)));
}

const CKSFXDlyEcho1Vst::SModel kAnalogModel = {
    { "ANALOG DELAY", CKSFXDlyEcho1AnalogDelayVst::sm_amDlyEcho1AnalogDelayParamDesc, kAnalogTexts, 5, 6, true,
      nullptr },
    vstFourCharId("DEAD"), &CKSFXDlyEcho1AnalogDelayVst::sm_mInitRamFxDlyEcho1AnalogDelay, kAnalogRoles, 1.0f,
    CKSFXDlyEcho1Vst::kSlowLfoInc,
};
const CKSFXDlyEcho1Vst::SModel kEchoPlusModel = {
    { "ECHO PLUS", CKSFXDlyEcho1EchoPlusVst::sm_amDlyEcho1EchoPlusParamDesc, kOwnTenthTexts, 6, 7, true, nullptr },
    vstFourCharId("DEEP"), &CKSFXDlyEcho1EchoPlusVst::sm_mInitRamFxDlyEcho1EchoPlus, kEchoPlusRoles, 1.0f,
    CKSFXDlyEcho1Vst::kSlowLfoInc,
};
// An increment of −1 tells InstallModel and InitializeDspRam to leave iLfoInc alone, so the rate
// set by UpdateSpeed survives a reset.
const CKSFXDlyEcho1Vst::SModel kModModel = {
    { "MOD DELAY", CKSFXDlyEcho1ModDelayVst::sm_amDlyEcho1ModDelayParamDesc, kModTexts, 6, 7, true,
      CKSFXDlyEcho1ModDelayVst::m_afSpeedTable },
    vstFourCharId("DEMD"), &CKSFXDlyEcho1ModDelayVst::sm_mInitRamFxDlyEcho1ModDelay, kModRoles, 1.7f, -1,
};
// An increment of 0 gives a step of 0 in ProcessReplacing, which selects the side-chain envelope
// instead of the triangle LFO.
const CKSFXDlyEcho1Vst::SModel kSweepModel = {
    { "SWEEP DELAY", CKSFXDlyEcho1SweepDelayVst::sm_amDlyEcho1SweepDelayParamDesc, kOwnTenthTexts, 6, 7, true,
      nullptr },
    vstFourCharId("DESD"), &CKSFXDlyEcho1SweepDelayVst::sm_mInitRamFxDlyEcho1SweepDelay, kSweepRoles, 0.69f, 0,
};
} // namespace

// ---- ANALOG DELAY ----

const SParamDesc CKSFXDlyEcho1AnalogDelayVst::sm_amDlyEcho1AnalogDelayParamDesc[kNumParams] = {
    timeRow(2000, 1.0f, 378.0f), feedbackRow(34.0f), toneRow(59.0f), mixRow(65.0f), kFactorRow, kInputRow,
};
const CKSFXDlyEcho1Vst::SModuleRam CKSFXDlyEcho1AnalogDelayVst::sm_mInitRamFxDlyEcho1AnalogDelay
    = initImage(1.0f, 0.875f, 0.0f);

CKSFXDlyEcho1AnalogDelayVst::CKSFXDlyEcho1AnalogDelayVst(audioMasterCallback audioMaster)
    : CKSFXDlyEcho1Vst(audioMaster)
{
    InstallModel(kAnalogModel);
}

// ---- ECHO PLUS ----

const SParamDesc CKSFXDlyEcho1EchoPlusVst::sm_amDlyEcho1EchoPlusParamDesc[kNumParams] = {
    timeRow(1975, 26.0f, 315.0f), feedbackRow(38.0f), toneRow(59.0f),
    { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, 19.0f, 1, 0, 0 },
    mixRow(65.0f), kFactorRow, kInputRow,
};
// Depth 2,482 × 2⁻²⁴ (bits 0x3F7FF64E).
const CKSFXDlyEcho1Vst::SModuleRam CKSFXDlyEcho1EchoPlusVst::sm_mInitRamFxDlyEcho1EchoPlus
    = initImage(0.99985206f, 0.875f, 0.0f);

CKSFXDlyEcho1EchoPlusVst::CKSFXDlyEcho1EchoPlusVst(audioMasterCallback audioMaster)
    : CKSFXDlyEcho1Vst(audioMaster)
{
    // Called from the constructor body, where the object already is a CKSFXDlyEcho1EchoPlusVst, so
    // the virtual UpdateLoDamp inside InstallModel reaches this class's version and not the fixed
    // 10 Hz one.
    InstallModel(kEchoPlusModel);
}

void CKSFXDlyEcho1EchoPlusVst::SetParameterFromGui(int index, float value)
{
    // Must run first: it stores the value that PlainValue reads below. For LO DAMP, ApplyParameter
    // in the base class does nothing more.
    CKSFXDlyEcho1Vst::SetParameterFromGui(index, value);
    if (index != kLoDampIndex)
        return;
    m_fLoDamp = PlainValue(index);
    UpdateLoDamp(0);
}

void CKSFXDlyEcho1EchoPlusVst::UpdateLoDamp(int)
{
    const float rate = GetCommonRam()[kCommonWordSampleRate];
    const float low = lowCutPole(1.0f, rate);
    const float high = lowCutPole(1000.0f, rate);
    // Blends the poles, not the frequencies, by the square of the value: 0 gives the 1 Hz pole and
    // 1 the 1 kHz pole. At 0.19 the result lies 96.39 % of the way from the 1 kHz pole to the 1 Hz
    // pole, about 0.9951, a corner near 35 Hz at 44,100.
    AddEventFloat(0, &m_pModuleRam->fHpfPoleTarget, high + (1.0f - m_fLoDamp * m_fLoDamp) * (low - high));
}

// ---- MOD DELAY ----

const SParamDesc CKSFXDlyEcho1ModDelayVst::sm_amDlyEcho1ModDelayParamDesc[kNumParams] = {
    timeRow(1998, 3.0f, 457.0f), feedbackRow(39.0f), toneRow(63.0f),
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 16.0f, 1, 0, 0 },
    mixRow(70.0f), kFactorRow, kInputRow,
};
// Depth 534 × 2⁻²⁴ (bits 0x3F7FFDEA).
const CKSFXDlyEcho1Vst::SModuleRam CKSFXDlyEcho1ModDelayVst::sm_mInitRamFxDlyEcho1ModDelay
    = initImage(0.99996817f, 1.0f, 0.0f);

CKSFXDlyEcho1ModDelayVst::CKSFXDlyEcho1ModDelayVst(audioMasterCallback audioMaster)
    : CKSFXDlyEcho1Vst(audioMaster)
{
    InstallModel(kModModel);
}

void CKSFXDlyEcho1ModDelayVst::SetParameterFromGui(int index, float value)
{
    CKSFXDlyEcho1Vst::SetParameterFromGui(index, value);
    if (index != kSpeedIndex)
        return;
    m_iSpeed = m_aiParam[index]; // kept inside 0 to 100 by the row's range
    m_fSpeed = m_afSpeedTable[m_iSpeed];
    UpdateSpeed(0);
}

void CKSFXDlyEcho1ModDelayVst::UpdateSpeed(int)
{
    // Hz × 2³² ÷ 44,100 as 512 × 2²³, in single precision.
    const float increment = m_fSpeed * 512.0f * 8388608.0f / GetCommonRam()[kCommonWordSampleRate];
    // The cast drops the fraction: 1 Hz at 44,100 gives about 97,391.5, stored as 97,391. This is
    // the phase advance per sample; the 32-bit phase wraps once per LFO cycle.
    AddEventInt(0, &m_pModuleRam->iLfoInc, static_cast<std::int32_t>(increment));
}

void CKSFXDlyEcho1ModDelayVst::SetSampleRate(float rate)
{
    // The base call goes first, because the updates below take the sample rate from the common
    // RAM; the delay length and the low-cut pole both depend on it.
    CKSFXDlyEcho1Vst::SetSampleRate(rate);
    UpdateInputLevel();
    UpdateDelayTime();
    UpdateLoDamp(0);
}

// ---- SWEEP DELAY ----

const SParamDesc CKSFXDlyEcho1SweepDelayVst::sm_amDlyEcho1SweepDelayParamDesc[kNumParams] = {
    timeRow(1975, 26.0f, 457.0f), feedbackRow(39.0f), toneRow(63.0f),
    { kParamKindNumber, "SENS", "", 101, 1.0f, 0.0f, 100.0f, 53.0f, 1, 0, 0 },
    mixRow(70.0f), kFactorRow, kInputRow,
};
// Depth 2,226 × 2⁻²⁴ (bits 0x3F7FF74E); the sweep's peak decays like the ducking's.
const CKSFXDlyEcho1Vst::SModuleRam CKSFXDlyEcho1SweepDelayVst::sm_mInitRamFxDlyEcho1SweepDelay
    = initImage(0.99986732f, 1.0f, 0.99951184f);

CKSFXDlyEcho1SweepDelayVst::CKSFXDlyEcho1SweepDelayVst(audioMasterCallback audioMaster)
    : CKSFXDlyEcho1Vst(audioMaster)
{
    InstallModel(kSweepModel);
}

void CKSFXDlyEcho1SweepDelayVst::SetParameterFromGui(int index, float value)
{
    CKSFXDlyEcho1Vst::SetParameterFromGui(index, value);
    if (index != kSensIndex)
        return;
    m_fSens = PlainValue(index);
    UpdateSens(0);
}

void CKSFXDlyEcho1SweepDelayVst::UpdateSens(int)
{
    // SENS goes in unsquared, unlike FEEDBACK and MIX. ProcessReplacing multiplies the side chain
    // by 32 times this value and caps the result at 1, so at 0.53 a side-chain level of about
    // 0.059 already gives the full sweep.
    AddEventFloat(0, &m_pModuleRam->fSensTarget, m_fSens);
}
