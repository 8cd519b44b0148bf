/*
 * Gives the phaser engine its two models: descriptor rows, starting record images, runs of the
 * speed table, and the laws and texts of the parameters the engine does not handle itself. A
 * constructor passes its model to the engine's constructor, then calls InstallModel, which copies
 * the image into the record and sends the defaults through SetParameterFromGui; that comes back
 * here through ApplyModelParameter. Parameter laws reach the record as events, while the
 * InitializeDspRam methods store words directly after ResetPhaserRam and finish by setting the
 * initialize state.
 */
#include "dsp/pedals/KSFXPdlPhaserVst.h"

#include "dsp/pedals/PedalParameterUtil.h"

#include <cstdio>

using KSFX::StoreWord;

// ---- U-VIBE ----

const SParamDesc CKSFXPdlPhaserUVibeVst::sm_amPdlPhaserUVibeParamDesc[kNumParams] = {
    { kParamKindList, "SPEED", "Hz", 51, 1.0f, 0.0f, 50.0f, 22.0f, 1, 0, 0 },
    { kParamKindList, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindList, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 0, 0, 0 },
    { kParamKindList, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 1000.0f, 0, 0, 0 },
};

namespace
{
// The engine computes its all-pass coefficient as centre − width × sweep, so a sweep from 0 to 1
// takes it from about 0.99997 down to 0.99997 − 0.86224 = 0.13773.
constexpr float kUVibeSweepCentre = 0.999969602f;
constexpr float kUVibeSweepWidth = 0.862243772f;
constexpr float kUVibeManual = 0.279999882f;
constexpr int kUVibeLfoLpfFc = 1000;
} // namespace

// The dry and wet gains come from MIX; the sweep is fixed, without feedback.
const CKSFXPdlPhaserVst::SPhaserRam CKSFXPdlPhaserUVibeVst::sm_mInitRamFxPdlPhaserUVibe = [] {
    // Value initialization leaves the other words at 0, which selects the stage-2 output and no
    // feedback. The gains also start at 0 and are filled in when InstallModel applies the MIX
    // default.
    SPhaserRam ram {};
    ram.fSweepCentre = kUVibeSweepCentre;
    ram.fSweepWidth = kUVibeSweepWidth;
    ram.fManualTarget = kUVibeManual;
    return ram;
}();

// Three of the four parameters are user parameters, as LfoLpfFc is hidden. SPEED 0 to 50 uses 51
// entries from entry 50 on, so the default 22 reads shared entry 72.
const CKSFXPdlPhaserVst::SModel CKSFXPdlPhaserUVibeVst::sm_model = {
    "U-VIBE", sm_amPdlPhaserUVibeParamDesc, kNumParams, 3, 50, 51,
};

CKSFXPdlPhaserUVibeVst::CKSFXPdlPhaserUVibeVst(audioMasterCallback audioMaster)
    : CKSFXPdlPhaserVst(audioMaster, sm_model)
{
    // This has to run in the derived constructor: during the engine's own constructor a virtual
    // call would not reach this class's ApplyModelParameter, which is pure in the base.
    InstallModel(vstFourCharId("PPUV"), sm_mInitRamFxPdlPhaserUVibe);
}

CKSFXPdlPhaserUVibeVst::~CKSFXPdlPhaserUVibeVst() = default;

void CKSFXPdlPhaserUVibeVst::ApplyModelParameter(int index, int value)
{
    if (index != kMix)
        return;
    m_fMix = CParameter::RegulateFromInt(value, 101, 0);
    AddEventFloat(0, &m_pPhaserRam->fWetGain, CalculateCCurve(m_fMix));
    AddEventFloat(0, &m_pPhaserRam->fDryGain, CalculateRevCCurve(m_fMix));
}

void CKSFXPdlPhaserUVibeVst::FormatModelValue(int index, int value, char* text)
{
    if (index == kMix)
        PedalParameter::FormatTenths(value, text);
}

void CKSFXPdlPhaserUVibeVst::InitializeDspRam()
{
    SPhaserRam& ram = *m_pPhaserRam;
    // The dry and wet gains are not rewritten below, so the mix set by the user survives the
    // reset.
    ResetPhaserRam();
    StoreWord(ram.fLfoLpfCoef, 0.0f);
    StoreWord(ram.fSweepCentre, kUVibeSweepCentre);
    StoreWord(ram.fSweepWidth, kUVibeSweepWidth);
    StoreWord(ram.iOutputMode, 0);
    StoreWord(ram.fFeedbackTarget, 0.0f);
    StoreWord(ram.fManualTarget, kUVibeManual);
    // Replaces the coefficient zeroed above with the one for 1000, that is 10 Hz. The engine
    // clamps the value against m_aParamDesc, which ResetPhaserRam has just restored.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(kUVibeLfoLpfFc));
    SetStateOfInitialize(true);
}

// ---- BLK ORG PHASE ----

const SParamDesc CKSFXPdlPhaserBlkOrgPhaseVst::sm_amPdlPhaserBlkOrgPhaseParamDesc[kNumParams] = {
    { kParamKindList, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindList, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    { kParamKindList, "RESONANCE", "", 101, 1.0f, 0.0f, 100.0f, 26.0f, 1, 0, 0 },
    { kParamKindList, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 40.0f, 1, 0, 0 },
    { kParamKindList, "TYPE", "", 3, 1.0f, 0.0f, 2.0f, 0.0f, 0, 0, 0 },
    { kParamKindList, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 428.0f, 0, 0, 0 },
};

namespace
{
constexpr float kBlkOrgGain = 0.707916319f; // about −3 dB, dry and wet

struct SPhaserType
{
    // In hundredths of a hertz, like the LfoLpfFc parameter: 428 is 4.28 Hz.
    int iLfoLpfFc;
    float fSweepCentre;
    float fSweepWidth;
    std::int32_t iOutputMode;
};

// Indexed by the TYPE value, in the same order as sm_sTypeName. Over a full sweep the coefficient
// falls from 0.978 to 0.613 for BLK, from 0.966 to 0.691 for ORG1 and from 0.914 to 0.762 for
// ORG2.
const SPhaserType kTypes[CKSFXPdlPhaserBlkOrgPhaseVst::kNumTypes] = {
    { 428, 0.977783322f, 0.364654571f, 1 },  // BLK
    { 428, 0.965728879f, 0.274230987f, 1 },  // ORG1
    { 395, 0.914001584f, 0.15228273f, -1 },  // ORG2
};
} // namespace

const CKSFXPdlPhaserVst::SPhaserRam CKSFXPdlPhaserBlkOrgPhaseVst::sm_mInitRamFxPdlPhaserBlkOrgPhase = [] {
    SPhaserRam ram {};
    ram.fDryGain = kBlkOrgGain;
    ram.fWetGain = kBlkOrgGain;
    return ram;
}();

const CKSFXPdlPhaserVst::SModel CKSFXPdlPhaserBlkOrgPhaseVst::sm_model = {
    "BLK ORG PHASE", sm_amPdlPhaserBlkOrgPhaseParamDesc, kNumParams, 5, 0, 101,
};

const char CKSFXPdlPhaserBlkOrgPhaseVst::sm_sTypeName[kNumTypes][32] = { "BLK", "ORG1", "ORG2" };

// TYPE runs once more after LfoLpfFc so that the sweep low-pass is the TYPE's.
CKSFXPdlPhaserBlkOrgPhaseVst::CKSFXPdlPhaserBlkOrgPhaseVst(audioMasterCallback audioMaster)
    : CKSFXPdlPhaserVst(audioMaster, sm_model)
{
    InstallModel(vstFourCharId("PBOP"), sm_mInitRamFxPdlPhaserBlkOrgPhase);
    SetParameterFromGui(kType, sm_amPdlPhaserBlkOrgPhaseParamDesc[kType].fDefault);
}

CKSFXPdlPhaserBlkOrgPhaseVst::~CKSFXPdlPhaserBlkOrgPhaseVst() = default;

void CKSFXPdlPhaserBlkOrgPhaseVst::ApplyModelParameter(int index, int value)
{
    switch (index)
    {
    case kResonance:
        // Feedback from 0 at RESONANCE 0 to −0.8 at 100.
        m_fResonance = CParameter::RegulateFromInt(value, 101, 0);
        AddEventFloat(0, &m_pPhaserRam->fFeedbackTarget, CParameter::Convert(CalculateRevACurve(m_fResonance), -0.8f, 0.0f));
        break;
    case kManual:
        m_fManual = CParameter::RegulateFromInt(value, 91, 0);
        // Stored linearly; the engine squares it, so MANUAL 45 gives 0.5 here and a sweep position
        // of 0.25.
        AddEventFloat(0, &m_pPhaserRam->fManualTarget, m_fManual);
        break;
    case kType:
        m_iType = value;
        UpdateType(0);
        break;
    default:
        break;
    }
}

void CKSFXPdlPhaserBlkOrgPhaseVst::UpdateType(int time)
{
    // The check protects the table lookup below, as m_iType holds the value as it came in.
    if (m_iType < 0 || m_iType >= kNumTypes)
        return;
    const SPhaserType& type = kTypes[m_iType];
    // Overwrites whatever LfoLpfFc was set before. The engine handles this index itself, so the
    // call does not come back into ApplyModelParameter.
    SetParameterFromGui(kLfoLpfFc, static_cast<float>(type.iLfoLpfFc));
    AddEventFloat(time, &m_pPhaserRam->fSweepCentre, type.fSweepCentre);
    AddEventFloat(time, &m_pPhaserRam->fSweepWidth, type.fSweepWidth);
    AddEventInt(time, &m_pPhaserRam->iOutputMode, type.iOutputMode);
}

// FormatValue empties text before calling, so a TYPE outside the list leaves an empty string.
void CKSFXPdlPhaserBlkOrgPhaseVst::FormatModelValue(int index, int value, char* text)
{
    if (index == kResonance)
        PedalParameter::FormatTenths(value, text);
    else if (index == kManual)
        PedalParameter::FormatTenthsPlusOne(value, text);
    else if (index == kType && value >= 0 && value < kNumTypes)
        std::snprintf(text, PedalParameter::kValueTextCapacity, "%s", sm_sTypeName[value]);
}

// The voicing and the user's targets stay; only the gains return to the image's.
void CKSFXPdlPhaserBlkOrgPhaseVst::InitializeDspRam()
{
    ResetPhaserRam();
    StoreWord(m_pPhaserRam->fDryGain, kBlkOrgGain);
    StoreWord(m_pPhaserRam->fWetGain, kBlkOrgGain);
    SetStateOfInitialize(true);
}
