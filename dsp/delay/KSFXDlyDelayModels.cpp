#include "dsp/delay/KSFXDlyDelayModels.h"

namespace
{
using Param = CKSFXDlyDelayVst::EParam;

// Rows shared by the four models (E exp pedal, F foot switch, T tap tempo in the last three fields).
constexpr SParamDesc timeRow(float defaultMs)
{
    return { kParamKindMilliseconds, "TIME", "ms", 4000, 1.0f, 1.0f, 4000.0f, defaultMs, 0, 1, 1 };
}
constexpr SParamDesc kFeedbackRow = { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 44.0f, 1, 0, 0 };
constexpr SParamDesc kToneRow = { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 69.0f, 1, 0, 0 };
constexpr SParamDesc kDuckingRow = { kParamKindNumber, "DUCKING", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 };
constexpr SParamDesc kMixRow = { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 68.0f, 1, 0, 0 };
constexpr SParamDesc kFactorRow = { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 };
constexpr SParamDesc kInputRow = { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 };
constexpr SParamDesc kHpfRow = { kParamKindHertz, "Hpf", "Hz", 991, 1.0f, 10.0f, 1000.0f, 200.0f, 0, 0, 0 };
constexpr SParamDesc kEnvIntRow = { kParamKindMilliseconds, "EnvInt", "ms", 3991, 1.0f, 10.0f, 4000.0f, 500.0f, 0, 0, 0 };

const Param kStereoRoles[] = {
    Param::kTime, Param::kFeedback, Param::kTone, Param::kDucking, Param::kMix,
    Param::kFactor, Param::kInput, Param::kHpf, Param::kEnvInt,
};
const Param k2TapRoles[] = {
    Param::kTime, Param::kFeedback, Param::kTone, Param::kDucking, Param::kTapTime,
    Param::kMix, Param::kFactor, Param::kInput, Param::kHpf, Param::kEnvInt,
};
const Param kRhythmRoles[] = {
    Param::kTime, Param::kFeedback, Param::kTone, Param::kDucking, Param::kRhythm,
    Param::kMix, Param::kFactor, Param::kInput, Param::kHpf, Param::kEnvInt,
};

using Text = KSFXDly::EValueText;
const Text kStereoTexts[] = {
    Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth, Text::kTenth,
    Text::kFactor, Text::kTenth, Text::kInteger, Text::kInteger,
};
const Text k2TapTexts[] = {
    Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth, Text::kTenth,
    Text::kTenth, Text::kFactor, Text::kTenth, Text::kInteger, Text::kInteger,
};
const Text kRhythmTexts[] = {
    Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth, Text::kListNumber,
    Text::kTenth, Text::kFactor, Text::kTenth, Text::kInteger, Text::kInteger,
};

constexpr CKSFXDlyDelayVst::SModuleRam initImage(float tapRatio, int tapMode, int rhythmMix, int crossFeed,
                                                 int tapDouble)
{
    CKSFXDlyDelayVst::SModuleRam ram {};
    ram.iDelayMask = CKSFXDlyDelayVst::kDelayMask;
    ram.fTapRatio = tapRatio;
    ram.iTapMode = tapMode;
    ram.iRhythmMix = rhythmMix;
    ram.iCrossFeed = crossFeed;
    ram.iTapDouble = tapDouble;
    ram.fEnvDecay = CKSFXDlyDelayVst::kEnvDecay;
    return ram;
}

// RHYTHM value: second-tap ratio, first-tap gain, second-tap gain.
struct SRhythm
{
    float fTapRatio;
    float fTap1Gain;
    float fTap2Gain;
};
const SRhythm kRhythms[CKSFXDlyDelayRhythmVst::kNumRhythms] = {
    { 1.0f, 1.0f, 0.0f },
    { 0.25f, 1.0f, 1.0f },
    { 1.0f / 3.0f, 1.0f, 1.0f },
    { 0.5f, 1.0f, 1.0f },
    { 2.0f / 3.0f, 1.0f, 1.0f },
    { 0.75f, 1.0f, 1.0f },
    { 0.25f, 0.0f, 1.0f },
    { 1.0f / 3.0f, 0.0f, 1.0f },
    { 0.5f, 0.0f, 1.0f },
    { 2.0f / 3.0f, 0.0f, 1.0f },
    { 0.75f, 0.0f, 1.0f },
};

const CKSFXDlyDelayVst::SModel kStereoModel = {
    { "STEREO DELAY", CKSFXDlyDelayStereoVst::sm_amDlyDelayStereoParamDesc, kStereoTexts, 6, 9, false, nullptr },
    vstFourCharId("DDSD"), &CKSFXDlyDelayStereoVst::sm_mInitRamFxDlyDelayStereo, kStereoRoles,
};
const CKSFXDlyDelayVst::SModel kCrossModel = {
    { "CROSS DELAY", CKSFXDlyDelayCrossVst::sm_amDlyDelayCrossParamDesc, kStereoTexts, 6, 9, false, nullptr },
    vstFourCharId("DDCD"), &CKSFXDlyDelayCrossVst::sm_mInitRamFxDlyDelayCross, kStereoRoles,
};
const CKSFXDlyDelayVst::SModel k2TapModel = {
    { "2TAP DELAY", CKSFXDlyDelay2TapVst::sm_amDlyDelay2TapParamDesc, k2TapTexts, 7, 10, true, nullptr },
    vstFourCharId("DD2T"), &CKSFXDlyDelay2TapVst::sm_mInitRamFxDlyDelay2Tap, k2TapRoles,
};
const CKSFXDlyDelayVst::SModel kRhythmModel = {
    { "RHYTHM DELAY", CKSFXDlyDelayRhythmVst::sm_amDlyDelayRhythmParamDesc, kRhythmTexts, 7, 10, true, nullptr },
    vstFourCharId("DDRH"), &CKSFXDlyDelayRhythmVst::sm_mInitRamFxDlyDelayRhythm, kRhythmRoles,
};
} // namespace

// ---- STEREO DELAY ----

const SParamDesc CKSFXDlyDelayStereoVst::sm_amDlyDelayStereoParamDesc[kNumParams] = {
    timeRow(756.0f), kFeedbackRow, kToneRow, kDuckingRow, kMixRow, kFactorRow, kInputRow, kHpfRow, kEnvIntRow,
};
const CKSFXDlyDelayVst::SModuleRam CKSFXDlyDelayStereoVst::sm_mInitRamFxDlyDelayStereo = initImage(0.0f, 0, 0, 0, 0);

CKSFXDlyDelayStereoVst::CKSFXDlyDelayStereoVst(audioMasterCallback audioMaster)
    : CKSFXDlyDelayVst(audioMaster)
{
    InstallModel(kStereoModel);
}

void CKSFXDlyDelayStereoVst::InitializeDspRam() { InitializeModelRam(false, false); }
// ---- CROSS DELAY ----

const SParamDesc (&CKSFXDlyDelayCrossVst::sm_amDlyDelayCrossParamDesc)[kNumParams]
    = CKSFXDlyDelayStereoVst::sm_amDlyDelayStereoParamDesc;
const CKSFXDlyDelayVst::SModuleRam CKSFXDlyDelayCrossVst::sm_mInitRamFxDlyDelayCross = initImage(0.5f, 1, 0, 1, 0);

CKSFXDlyDelayCrossVst::CKSFXDlyDelayCrossVst(audioMasterCallback audioMaster)
    : CKSFXDlyDelayVst(audioMaster)
{
    InstallModel(kCrossModel);
}

void CKSFXDlyDelayCrossVst::InitializeDspRam() { InitializeModelRam(false, false); }
// ---- 2TAP DELAY ----

const SParamDesc CKSFXDlyDelay2TapVst::sm_amDlyDelay2TapParamDesc[kNumParams] = {
    timeRow(756.0f), kFeedbackRow, kToneRow, kDuckingRow,
    { kParamKindNumber, "TAP TIME", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 0, 0, 0 },
    kMixRow, kFactorRow, kInputRow, kHpfRow, kEnvIntRow,
};
const CKSFXDlyDelayVst::SModuleRam CKSFXDlyDelay2TapVst::sm_mInitRamFxDlyDelay2Tap = initImage(0.0f, -1, 0, 0, 1);

CKSFXDlyDelay2TapVst::CKSFXDlyDelay2TapVst(audioMasterCallback audioMaster)
    : CKSFXDlyDelayVst(audioMaster)
{
    InstallModel(k2TapModel);
}

void CKSFXDlyDelay2TapVst::SetParameterFromGui(int index, float value)
{
    CKSFXDlyDelayVst::SetParameterFromGui(index, value);
    if (index != kTapTimeIndex)
        return;
    // The line is read twice as far as the ratio says, so TAP TIME 100 is the whole time.
    m_fTapTime = CParameter::RegulateFromInt(m_aiParam[index], m_amParamDesc[index].iSteps, 0);
    AddEventFloat(0, &m_pModuleRam->fTapRatio, 0.5f * m_fTapTime);
}

void CKSFXDlyDelay2TapVst::InitializeDspRam() { InitializeModelRam(true, false); }
// ---- RHYTHM DELAY ----

const SParamDesc CKSFXDlyDelayRhythmVst::sm_amDlyDelayRhythmParamDesc[kNumParams] = {
    timeRow(504.0f), kFeedbackRow, kToneRow, kDuckingRow,
    { kParamKindList, "RHYTHM", "", 11, 1.0f, 0.0f, 10.0f, 5.0f, 0, 0, 0 },
    kMixRow, kFactorRow, kInputRow, kHpfRow, kEnvIntRow,
};
const CKSFXDlyDelayVst::SModuleRam CKSFXDlyDelayRhythmVst::sm_mInitRamFxDlyDelayRhythm = initImage(0.0f, -1, 1, 0, 0);

CKSFXDlyDelayRhythmVst::CKSFXDlyDelayRhythmVst(audioMasterCallback audioMaster)
    : CKSFXDlyDelayVst(audioMaster)
{
    InstallModel(kRhythmModel);
}

void CKSFXDlyDelayRhythmVst::SetParameterFromGui(int index, float value)
{
    CKSFXDlyDelayVst::SetParameterFromGui(index, value);
    if (index != kRhythmIndex)
        return;
    // A value outside the list keeps its number (and writes nothing); the sum cannot overflow.
    const int n = m_aiParam[index];
    m_iRhythm = n < kNumRhythms ? n + 1 : kNumRhythms + 1;
    UpdateRhythm(m_iRhythm);
}

void CKSFXDlyDelayRhythmVst::UpdateRhythm(int pattern)
{
    if (pattern < 1 || pattern > kNumRhythms)
        return;
    const SRhythm& rhythm = kRhythms[pattern - 1];
    AddEventFloat(0, &m_pModuleRam->fTapRatio, rhythm.fTapRatio);
    AddEventFloat(0, &m_pModuleRam->fTap1Gain, rhythm.fTap1Gain);
    AddEventFloat(0, &m_pModuleRam->fTap2Gain, rhythm.fTap2Gain);
}

void CKSFXDlyDelayRhythmVst::InitializeDspRam() { InitializeModelRam(true, true); }
