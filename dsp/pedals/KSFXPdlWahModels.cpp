/*
 * Turns the shared wah engine into two pedals by giving each its parameter table, starting record
 * and conversions for parameters 0 to 3. A GUI value goes first to the engine's
 * SetParameterFromGui, which stores it as an integer; the model then converts that integer and
 * posts it to the engine's record. One pedal sweeps the filter with the envelope and holds the
 * position target at 0, the other sweeps it with a knob and holds the envelope words at 0.
 */
#include "dsp/pedals/KSFXPdlWahVst.h"

#include "dsp/pedals/PedalParameterUtil.h"

#include <cstdio>

using KSFX::StoreWord;

namespace
{
// A 0 to 1 regulated value of a stored parameter (clamped into the row).
float regulated(int value, int steps)
{
    return CParameter::RegulateFromInt(value, steps, 0);
}
} // namespace

// ---- AUTO WAH ----

const SParamDesc CKSFXPdlWahAutoWahVst::sm_amPdlWahAutoWahParamDesc[kNumParams] = {
    { kParamKindNumber, "SENS", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindSwitch, "POLARITY", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "ATTACK", "", 91, 1.0f, 0.0f, 90.0f, 38.0f, 1, 0, 0 },
    { kParamKindSwitch, "TYPE", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0 },
    { kParamKindHertz, "HPF", "", 500, 1.0f, 1.0f, 500.0f, 200.0f, 0, 0, 0 },
    { kParamKindHertz, "LowEqFc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 100.0f, 0, 0, 0 },
    { kParamKindDecibels, "LowEqGain", "dB", 361, 1.0f, -180.0f, 180.0f, 30.0f, 0, 0, 0 },
    { kParamKindNumber, "LowEqQ", "", 98, 1.0f, 3.0f, 100.0f, 5.0f, 0, 0, 0 },
};

const CKSFXPdlWahVst::SWahRam CKSFXPdlWahAutoWahVst::sm_mInitRamFxPdlWahAutoWah = [] {
    SWahRam ram {};
    // No parameter writes the release, so it has to come from this image and from ResetWahRam.
    ram.fRelease = kRelease;
    ram.fOutputLevel = 0.2727051079273224f;
    return ram;
}();

namespace
{
// The envelope smoothing per sample at ATTACK 90 and 0.
constexpr float kResponseSlowest = 3.910065061063506e-05f;
// As a time constant this is about 639 samples, or 14 ms at 44.1 kHz; the slowest is about 25600
// samples, or 0.58 s.
constexpr float kResponseFastest = 0.0015650989953428507f;
} // namespace

CKSFXPdlWahAutoWahVst::CKSFXPdlWahAutoWahVst(audioMasterCallback audioMaster)
    : CKSFXPdlWahVst(audioMaster)
{
    SetName("AUTO WAH");
    // Belongs in the model's constructor body: InstallModel calls the virtual SetParameterFromGui,
    // which reaches this class's conversions only from here on.
    InstallModel(vstFourCharId("PWAW"), &sm_mInitRamFxPdlWahAutoWah, sm_amPdlWahAutoWahParamDesc);
}

CKSFXPdlWahAutoWahVst::~CKSFXPdlWahAutoWahVst() = default;

void CKSFXPdlWahAutoWahVst::SetParameterFromGui(int index, float value)
{
    CKSFXPdlWahVst::SetParameterFromGui(index, value);
    // The engine has finished 4 to 7. Without this return, the nested calls ApplyType makes for 5
    // to 7 would reach the default branch and overwrite m_iType with a corner or a gain.
    if (index < 0 || index > kTypeIndex)
        return;
    const int v = m_aiParam[index];
    switch (index)
    {
    case kSens:
        AddEventFloat(0, &m_pWahRam->fSensTarget, regulated(v, 101));
        break;
    case kPolarity:
        AddEventFloat(0, &m_pWahRam->fPolarity, regulated(v, 2));
        break;
    case kAttack:
    {
        const float r = regulated(v, 91);
        AddEventFloat(0, &m_pWahRam->fResponseTarget, CParameter::Convert(CalculateRevACurve(r), kResponseSlowest, kResponseFastest));
        break;
    }
    default:
        // v is not clamped; outside 0 to 1 ApplyType returns and the last voicing stays.
        m_iType = v;
        UpdateType(0);
        break;
    }
}

// The all-pass endpoints are TYPE's.
void CKSFXPdlWahAutoWahVst::UpdateType(int time)
{
    ApplyType(time, true);
}

void CKSFXPdlWahAutoWahVst::InitializeDspRam()
{
    ResetWahRam();
    StoreWord(m_pWahRam->fPositionTarget, 0.0f);
    FinishWahReset();
}

void CKSFXPdlWahAutoWahVst::FormatModelValue(int index, int value, char* text)
{
    // SENS 50 reads 5.0, while ATTACK starts at 1.0, so 38 reads 4.8.
    if (index == kSens)
        PedalParameter::FormatTenths(value, text);
    else if (index == kPolarity)
        std::snprintf(text, PedalParameter::kValueTextCapacity, "%s", value == 0 ? "UP" : "DOWN");
    else
        PedalParameter::FormatTenthsPlusOne(value, text);
}

// ---- NORB WAH ----

const SParamDesc CKSFXPdlWahNorbWahVst::sm_amPdlWahNorbWahParamDesc[kNumParams] = {
    { kParamKindNumber, "CLOSE", "", 91, 1.0f, 0.0f, 90.0f, 32.0f, 0, 0, 0 },
    { kParamKindNumber, "OPEN", "", 91, 1.0f, 0.0f, 90.0f, 36.0f, 0, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 75.0f, 1, 0, 0 },
    { kParamKindSwitch, "TYPE", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0 },
    { kParamKindHertz, "HPF", "", 500, 1.0f, 1.0f, 500.0f, 200.0f, 0, 0, 0 },
    { kParamKindHertz, "LowEqFc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 100.0f, 0, 0, 0 },
    { kParamKindDecibels, "LowEqGain", "dB", 361, 1.0f, -180.0f, 180.0f, 50.0f, 0, 0, 0 },
    { kParamKindNumber, "LowEqQ", "", 98, 1.0f, 3.0f, 100.0f, 5.0f, 0, 0, 0 },
};

// The envelope follower is silenced: no sensitivity, no response.
const CKSFXPdlWahVst::SWahRam CKSFXPdlWahNorbWahVst::sm_mInitRamFxPdlWahNorbWah = [] {
    SWahRam ram {};
    ram.fRelease = kRelease;
    return ram;
}();

namespace
{
// The heel all-pass at CLOSE 90 and 0 (about 500 Hz and 300 Hz), the toe at OPEN 90
// and 0 (about 3 kHz and 1 kHz).
constexpr float kHeelHigh = 0.9974607229232788f;
// High and low name the frequency, not the number: the larger coefficient gives the lower
// frequency.
constexpr float kHeelLow = 0.9990836977958679f;
constexpr float kToeHigh = 0.9094350934028625f;
constexpr float kToeLow = 0.9892148375511169f;
} // namespace

CKSFXPdlWahNorbWahVst::CKSFXPdlWahNorbWahVst(audioMasterCallback audioMaster)
    : CKSFXPdlWahVst(audioMaster)
{
    SetName("NORB WAH");
    InstallModel(vstFourCharId("PWNW"), &sm_mInitRamFxPdlWahNorbWah, sm_amPdlWahNorbWahParamDesc);
}

CKSFXPdlWahNorbWahVst::~CKSFXPdlWahNorbWahVst() = default;

void CKSFXPdlWahNorbWahVst::SetParameterFromGui(int index, float value)
{
    CKSFXPdlWahVst::SetParameterFromGui(index, value);
    if (index < 0 || index > kTypeIndex)
        return;
    const int v = m_aiParam[index];
    switch (index)
    {
    case kClose:
        // The knob is reversed because Convert gives its first endpoint at 0: CLOSE 90 becomes 1 -
        // 1 = 0 and so kHeelHigh.
        AddEventFloat(0, &m_pWahRam->fHeelAllPass, CParameter::Convert(1.0f - regulated(v, 91), kHeelHigh, kHeelLow));
        break;
    case kOpen:
        AddEventFloat(0, &m_pWahRam->fToeAllPass, CParameter::Convert(1.0f - regulated(v, 91), kToeHigh, kToeLow));
        break;
    case kManual:
        AddEventFloat(0, &m_pWahRam->fPositionTarget, regulated(v, 91));
        break;
    default:
        m_iType = v;
        UpdateType(0);
        break;
    }
}

// CLOSE and OPEN keep the all-pass endpoints.
void CKSFXPdlWahNorbWahVst::UpdateType(int time)
{
    ApplyType(time, false);
}

void CKSFXPdlWahNorbWahVst::InitializeDspRam()
{
    ResetWahRam();
    // Response 0 makes the smoothed envelope hold the 0 that ResetWahRam gave it, and polarity 0
    // uses that 0 directly. Polarity 1 would use 1 - 0 and add a full pedal travel to MANUAL.
    StoreWord(m_pWahRam->fSensTarget, 0.0f);
    StoreWord(m_pWahRam->fResponseTarget, 0.0f);
    StoreWord(m_pWahRam->fPolarity, 0.0f);
    FinishWahReset();
}

void CKSFXPdlWahNorbWahVst::FormatModelValue(int, int value, char* text)
{
    PedalParameter::FormatTenthsPlusOne(value, text);
}

