// The four models of the chorus and flanger engine: their descriptors, the role of
// each parameter, their constants and what their InitializeDspRam writes.

#include "dsp/modulation/KSFXModChorusVst.h"

using KSFX::StoreWord;

namespace
{
using Engine = CKSFXModChorusVst;
} // namespace

// ---- "CLASSIC FLANGER" ----

const SParamDesc CKSFXModChorusClassicFlangerVst::sm_amModChorusClassicFlangerParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 7.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 71.0f, 1, 0, 0 },
    { kParamKindNumber, "RESONANCE", "", 101, 1.0f, 0.0f, 100.0f, 35.0f, 1, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 67.0f, 1, 0, 0 },
    { kParamKindNumber, "OFFSET", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 75.0f, 1, 0, 0 },
    { kParamKindSwitch, "TRIGGER", "", 1, 1.0f, 1.0f, 1.0f, 1.0f, 0, 1, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "Hz", 2001, 1.0f, 0.0f, 2000.0f, 93.0f, 0, 0, 0 },
};

// The delay runs from 0.5 ms to 0.5 + 15.5 = 16 ms, with the cubed LFO, output way 0 and full dry
// level. The high-pass values put its corner near 80 Hz at 44.1 kHz.
const CKSFXModChorusVst::SModuleRam CKSFXModChorusClassicFlangerVst::sm_mInitRamFxModChorusClassicFlanger =
    Engine::MakeInitRam({ 0.0322306193f, 0.0644614771f, 0.0428103246f, -0.0441902913f, 0.994333386f, 0.988666773f,
                          0.0005f, 0.0155f, 1, 0, 1.0f });

namespace
{
// Entry i says what parameter i does, so order and count must match the descriptor rows above;
// RoleOf reads the table without a bounds check.
const Engine::ERole kFlangerRoles[] = {
    Engine::kRoleSpeed, Engine::kRoleDepth, Engine::kRoleResonance, Engine::kRoleManual, Engine::kRoleOffset,
    Engine::kRoleMix,   Engine::kRoleTrigger, Engine::kRoleFactor, Engine::kRoleLfoLpfFc,
};
// Eight of the nine parameters are user parameters, which leaves out LfoLpfFc. The closing 93 is
// the value InitializeChorusDspRam sends for it and repeats the default in its row.
const Engine::SModel kFlanger = {
    "CLASSIC FLANGER", vstFourCharId("MCCF"), CKSFXModChorusClassicFlangerVst::sm_amModChorusClassicFlangerParamDesc, kFlangerRoles,
    CKSFXModChorusClassicFlangerVst::kNumParams, 8, &CKSFXModChorusClassicFlangerVst::sm_mInitRamFxModChorusClassicFlanger,
    93,
};
} // namespace

CKSFXModChorusClassicFlangerVst::CKSFXModChorusClassicFlangerVst(audioMasterCallback audioMaster)
    : CKSFXModChorusVst(audioMaster)
{
    // The base constructor has allocated the RAM but set no model. StartModel keeps the address it
    // is given, so the model has to be a static object like this one.
    StartModel(kFlanger);
}

// Adds to the shared reset the words that no flanger parameter sets. iLfoTrigger and fTriggerPhase
// are left out because TRIGGER and OFFSET write them.
void CKSFXModChorusClassicFlangerVst::InitializeDspRam()
{
    InitializeChorusDspRam();
    StoreWord(m_pModuleRam->fDryLevel, 1.0f);
    // Output way 0 takes fDryLevel and the smoothed wet level for both sides, so the right side's
    // own levels are not read.
    StoreWord(m_pModuleRam->fDryLevelR, 0.0f);
    StoreWord(m_pModuleRam->fWetLevelR, 0.0f);
    StoreWord(m_pModuleRam->iOutputMode, 0);
    SetStateOfInitialize(true);
}

// ---- "CLASSIC CHORUS" ----

const SParamDesc CKSFXModChorusClassicVst::sm_amModChorusClassicParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 34.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 58.0f, 1, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 0.0f, 1, 0, 0 },
    { kParamKindList, "MODE", "", 3, 1.0f, 0.0f, 2.0f, 0.0f, 0, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "", 2001, 1.0f, 0.0f, 2000.0f, 466.0f, 0, 0, 0 },
};

// The dry level comes from MODE.
const CKSFXModChorusVst::SModuleRam CKSFXModChorusClassicVst::sm_mInitRamFxModChorusClassic =
    Engine::MakeInitRam({ 0.0114194164f, 0.0228390712f, 0.277020723f, -0.0994160324f, 0.99574399f, 0.99148798f,
                          0.0016f, 0.004f, 0, -1, 0.0f });

namespace
{
// Same order as the descriptor rows. There is no resonance, trigger or mix role: MODE sets all
// four levels, the wet one included.
const Engine::ERole kClassicRoles[] = {
    Engine::kRoleSpeed, Engine::kRoleDepth, Engine::kRoleManual, Engine::kRoleClassicMode, Engine::kRoleFactor,
    Engine::kRoleLfoLpfFc,
};
// Five user parameters of six. 466 becomes a corner of 4.66, a faster LFO smoother than the
// flanger's 0.93.
const Engine::SModel kClassic = {
    "CLASSIC CHORUS", vstFourCharId("MCCC"), CKSFXModChorusClassicVst::sm_amModChorusClassicParamDesc, kClassicRoles,
    CKSFXModChorusClassicVst::kNumParams, 5, &CKSFXModChorusClassicVst::sm_mInitRamFxModChorusClassic, 466,
};
} // namespace

CKSFXModChorusClassicVst::CKSFXModChorusClassicVst(audioMasterCallback audioMaster)
    : CKSFXModChorusVst(audioMaster)
{
    StartModel(kClassic);
}

// The dry and wet levels are not written here, since they belong to MODE and UpdateClassicMode
// sends them.
void CKSFXModChorusClassicVst::InitializeDspRam()
{
    InitializeChorusDspRam();
    StoreWord(m_pModuleRam->iLfoTrigger, 0);
    // Way −1 is the one that reads fDryLevelR and fWetLevelR, which the MODE rows rely on to set
    // the sides apart.
    StoreWord(m_pModuleRam->iOutputMode, -1);
    StoreWord(m_pModuleRam->fTriggerPhase, 0.0f);
    // No parameter of this model writes the feedback target, so it is held at 0 and the line gets
    // the input alone.
    StoreWord(m_pModuleRam->fFeedbackTarget, 0.0f);
    SetStateOfInitialize(true);
}

// ---- "MOD DELAY" ----

const SParamDesc CKSFXModChorusDelayVst::sm_amModChorusDelayParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 41.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 38.0f, 1, 0, 0 },
    { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 28.0f, 1, 0, 0 },
    { kParamKindNumber, "TIME", "", 91, 1.0f, 0.0f, 90.0f, 47.0f, 1, 0, 0 },
    { kParamKindList, "MODE", "", 3, 1.0f, 0.0f, 2.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "", 2001, 1.0f, 0.0f, 2000.0f, 1000.0f, 0, 0, 0 },
};

// The output way comes from MODE.
const CKSFXModChorusVst::SModuleRam CKSFXModChorusDelayVst::sm_mInitRamFxModChorusDelay =
    Engine::MakeInitRam({ 0.0036051278f, 0.00721049402f, 0.394218743f, -0.18215014f, 0.994333386f, 0.988666773f,
                          0.0005f, 1.3995f, 0, 0, 1.0f });

namespace
{
// DEPTH, FEEDBACK and TIME have roles of their own here, as their curves differ from those of the
// flanger's DEPTH, RESONANCE and MANUAL.
const Engine::ERole kDelayRoles[] = {
    Engine::kRoleSpeed, Engine::kRoleDelayDepth, Engine::kRoleFeedback, Engine::kRoleTime, Engine::kRoleDelayMode,
    Engine::kRoleMix,   Engine::kRoleFactor,     Engine::kRoleLfoLpfFc,
};
// Seven user parameters of eight; 1000 becomes an LFO corner of 10.
const Engine::SModel kDelay = {
    "MOD DELAY", vstFourCharId("MCDL"), CKSFXModChorusDelayVst::sm_amModChorusDelayParamDesc, kDelayRoles,
    CKSFXModChorusDelayVst::kNumParams, 7, &CKSFXModChorusDelayVst::sm_mInitRamFxModChorusDelay, 1000,
};
} // namespace

CKSFXModChorusDelayVst::CKSFXModChorusDelayVst(audioMasterCallback audioMaster)
    : CKSFXModChorusVst(audioMaster)
{
    StartModel(kDelay);
}

// iOutputMode is not written, because MODE owns it in this model; the feedback target likewise
// belongs to FEEDBACK.
void CKSFXModChorusDelayVst::InitializeDspRam()
{
    InitializeChorusDspRam();
    StoreWord(m_pModuleRam->fDryLevel, 1.0f);
    StoreWord(m_pModuleRam->fDryLevelR, 0.0f);
    StoreWord(m_pModuleRam->fWetLevelR, 0.0f);
    // This model has no TRIGGER or OFFSET, so the restart is disarmed here and its phase set to 0.
    StoreWord(m_pModuleRam->iLfoTrigger, 0);
    StoreWord(m_pModuleRam->fTriggerPhase, 0.0f);
    SetStateOfInitialize(true);
}

// ---- "STEREO CHORUS" ----

const SParamDesc CKSFXModChorusStereoVst::sm_amModChorusStereoParamDesc[kNumParams] = {
    { kParamKindHertz, "SPEED", "Hz", 101, 1.0f, 0.0f, 100.0f, 18.0f, 1, 1, 1 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 31.0f, 1, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 34.0f, 1, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 40.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindHertz, "LfoLpfFc", "", 2001, 1.0f, 0.0f, 2000.0f, 1493.0f, 0, 0, 0 },
};

// The delay runs from 12 to 24 ms with a plain triangle. Output way 1 subtracts the echo on the
// right, which gives the stereo width from a single voice.
const CKSFXModChorusVst::SModuleRam CKSFXModChorusStereoVst::sm_mInitRamFxModChorusStereo =
    Engine::MakeInitRam({ 0.0314223804f, 0.0628448799f, 0.0428103246f, -0.0441902913f, 0.994333386f, 0.988666773f,
                          0.012f, 0.012f, 0, 1, 1.0f });

namespace
{
// Same order as the descriptor rows. MIX sets the wet level here, where the classic chorus has
// MODE.
const Engine::ERole kStereoRoles[] = {
    Engine::kRoleSpeed, Engine::kRoleDepth, Engine::kRoleManual, Engine::kRoleMix, Engine::kRoleFactor,
    Engine::kRoleLfoLpfFc,
};
// Five user parameters of six; 1493 becomes an LFO corner of 14.93.
const Engine::SModel kStereo = {
    "STEREO CHORUS", vstFourCharId("MCST"), CKSFXModChorusStereoVst::sm_amModChorusStereoParamDesc, kStereoRoles,
    CKSFXModChorusStereoVst::kNumParams, 5, &CKSFXModChorusStereoVst::sm_mInitRamFxModChorusStereo, 1493,
};
} // namespace

CKSFXModChorusStereoVst::CKSFXModChorusStereoVst(audioMasterCallback audioMaster)
    : CKSFXModChorusVst(audioMaster)
{
    StartModel(kStereo);
}

// Without MODE, TRIGGER, OFFSET and RESONANCE, the output way, the restart words and the feedback
// target have no parameter behind them and are fixed here. The wet level is left to MIX.
void CKSFXModChorusStereoVst::InitializeDspRam()
{
    InitializeChorusDspRam();
    StoreWord(m_pModuleRam->fDryLevel, 1.0f);
    StoreWord(m_pModuleRam->fDryLevelR, 0.0f);
    StoreWord(m_pModuleRam->fWetLevelR, 0.0f);
    StoreWord(m_pModuleRam->iLfoTrigger, 0);
    StoreWord(m_pModuleRam->iOutputMode, 1);
    StoreWord(m_pModuleRam->fTriggerPhase, 0.0f);
    StoreWord(m_pModuleRam->fFeedbackTarget, 0.0f);
    SetStateOfInitialize(true);
}
