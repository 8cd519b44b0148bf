/*
 * Two models share one envelope filter engine, and the tables here decide how they differ: the
 * init image sets routing and gains, the descriptor rows set ranges and defaults. Each constructor
 * lets the base set up the RAM block and then calls InstallModel, which writes the image and
 * applies the defaults. A later parameter change runs the base setter first; the model then
 * handles parameter 2 and MANUAL from the stored integer. InitializeDspRam likewise runs the
 * shared reset before restoring the words that belong to the model.
 */
#include "dsp/modulation/KSFXModTalkModVst.h"

#include <cstdio>

using KSFX::StoreWord;

// ---- FILTRON ----

const SParamDesc CKSFXModTalkModFiltronVst::sm_amModTalkModFiltronParamDesc[kNumParams] = {
    { kParamKindNumber, "ATTACK", "", 91, 1.0f, 0.0f, 90.0f, 28.0f, 1, 0, 0 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 72.0f, 1, 0, 0 },
    { kParamKindNumber, "RESONANCE", "", 101, 1.0f, 0.0f, 100.0f, 60.0f, 1, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 0.0f, 1, 0, 0 },
    { kParamKindList, "POLARITY", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindList, "SENS", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindHertz, "HpfFc", "Hz", 1991, 1.0f, 10.0f, 2000.0f, 200.0f, 0, 0, 0 },
};

// Filter 3 takes the left input and filter 4 the right, and their low-pass outputs
// are heard; filters 1 and 2 get no input.
const CKSFXModTalkModVst::SModuleRam CKSFXModTalkModFiltronVst::sm_mInitRamFxModTalkModFiltron = [] {
    // The empty braces zero whatever is not listed. That matters here: afBandInGain and
    // fBandOutGain stay at 0, which mutes the mono feed and the band-pass sum.
    SModuleRam ram {};
    // With no louder input a held peak halves in about 1420 samples, some 32 ms at 44.1 kHz.
    ram.fPeakDecay = 0x1.ffc004p-1f; // 0.99951184 per sample
    ram.fBand1Freq = 1.0f;
    ram.fLeftInGain = 1.0f;
    ram.fRightInGain = 1.0f;
    ram.fLowOutGain = 1.0f;
    // Index 0 of these arrays is filter 2, since filter 1 takes its frequency from fBand1Freq.
    // Filters 3 and 4 get equal ranges, so left and right sweep together.
    ram.afFreqAtTop[0] = 1.0f;
    ram.afFreqAtTop[1] = 0x1.661002p-1f; // 0.69934088
    ram.afFreqAtTop[2] = 0x1.661002p-1f;
    ram.afFreqAtBottom[0] = 1.0f;
    ram.afFreqAtBottom[1] = 0x1.890004p-7f; // 0.011993410
    ram.afFreqAtBottom[2] = 0x1.890004p-7f;
    return ram;
}();

CKSFXModTalkModFiltronVst::CKSFXModTalkModFiltronVst(audioMasterCallback audioMaster)
    : CKSFXModTalkModVst(audioMaster, "FILTRON")
{
    InstallModel(vstFourCharId("MTMF"), &sm_mInitRamFxModTalkModFiltron, sm_amModTalkModFiltronParamDesc);
}

CKSFXModTalkModFiltronVst::~CKSFXModTalkModFiltronVst() = default;

void CKSFXModTalkModFiltronVst::SetParameterFromGui(int index, float value)
{
    CKSFXModTalkModVst::SetParameterFromGui(index, value);
    if (index == kModelParam)
    {
        // Damping from 1 at RESONANCE 0 down to 1/32 at 100.
        m_fResonance = CParameter::RegulateFromInt(m_aiParam[index], 101, 0);
        // The target becomes q in stateVariable, where it weighs the band-pass feedback, so a
        // smaller value rings longer. The floor of 1/32 keeps some damping at full RESONANCE.
        AddEventFloat(0, &m_pModuleRam->fDampTarget, CParameter::Convert(CalculateRevACurve(m_fResonance), 0.03125f, 1.0f));
    }
    else if (index == kManual)
    {
        m_fManual = CParameter::RegulateFromInt(m_aiParam[index], 91, 0);
        // ProcessReplacing squares the smoothed value again, so this curve is not the final shape:
        // a target of 0.5 at DEPTH 0 settles at sweep position 0.25.
        AddEventFloat(0, &m_pModuleRam->fManualTarget, CalculateACurve(m_fManual));
    }
}

void CKSFXModTalkModFiltronVst::InitializeDspRam()
{
    // Must come first because it sets m_pModuleRam again. It leaves the damping and manual targets
    // alone and zeroes only their smoothed copies, which then glide back up.
    InitializeTalkModRam();
    KSFX::CopyWords(m_pModuleRam->afFreqAtTop, m_pInitRam->afFreqAtTop, kNumBands - 1);
    KSFX::CopyWords(m_pModuleRam->afFreqAtBottom, m_pInitRam->afFreqAtBottom, kNumBands - 1);
}

void CKSFXModTalkModFiltronVst::FormatModelValue(int, int value, char* text)
{
    // One decimal of a tenth: 60 reads "6.0" and 100 reads "10.0". The buffer must hold 24
    // characters.
    std::snprintf(text, 24, "%.1f", static_cast<double>(static_cast<float>(value) * 0.1f));
}

// ---- TALK MOD ----

const SParamDesc CKSFXModTalkModTalkVst::sm_amModTalkModTalkParamDesc[kNumParams] = {
    { kParamKindNumber, "ATTACK", "", 91, 1.0f, 0.0f, 90.0f, 40.0f, 1, 0, 0 },
    { kParamKindNumber, "DEPTH", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    { kParamKindList, "TYPE", "", 10, 1.0f, 0.0f, 9.0f, 4.0f, 0, 0, 0 },
    { kParamKindNumber, "MANUAL", "", 91, 1.0f, 0.0f, 90.0f, 40.0f, 1, 0, 0 },
    { kParamKindList, "POLARITY", "", 2, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0 },
    { kParamKindList, "SENS", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 1, 0, 0 },
    { kParamKindHertz, "HpfFc", "Hz", 1991, 1.0f, 10.0f, 2000.0f, 200.0f, 0, 0, 0 },
};

// All four filters take the mono sum and their band-pass outputs are summed.
const CKSFXModTalkModVst::SModuleRam CKSFXModTalkModTalkVst::sm_mInitRamFxModTalkModTalk = [] {
    // The side gains and fLowOutGain stay 0, so no separate left or right signal reaches an
    // output.
    SModuleRam ram {};
    ram.fPeakDecay = 0x1.ffc004p-1f;
    for (float& gain : ram.afBandInGain)
        gain = 0.375f;
    ram.fBand1Freq = 0x1.d78004p-6f; // 0.02877808
    // The engine doubles this gain, so 0.5 adds the four band-pass outputs at unity.
    ram.fBandOutGain = 0.5f;
    ram.fDampTarget = 0.125f;
    return ram;
}();

// The order must match kTypeVowels row for row, because one TYPE index reads both: 4 is "E-I" here
// and the pair { 1, 2 } there.
const char CKSFXModTalkModTalkVst::m_asTypeString[kNumTypes][8] = {
    "A-E", "A-I", "A-O", "A-U", "E-I", "E-O", "E-U", "I-O", "I-U", "O-U",
};

const float CKSFXModTalkModTalkVst::sm_afVowelFreq[kNumVowels][kNumBands - 1] = {
    { 0.09951784f, 0.19931033f, 0.37597662f }, // A
    { 0.07144166f, 0.24243167f, 0.37597662f }, // E
    { 0.04244995f, 0.35006717f, 0.43994147f }, // I
    { 0.07144166f, 0.17056276f, 0.36239627f }, // O
    { 0.04244995f, 0.14086916f, 0.34848025f }, // U
};

namespace
{
// The bottom and the top vowel of each TYPE.
const int kTypeVowels[CKSFXModTalkModTalkVst::kNumTypes][2] = {
    { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, { 2, 3 }, { 2, 4 }, { 3, 4 },
};
} // namespace

CKSFXModTalkModTalkVst::CKSFXModTalkModTalkVst(audioMasterCallback audioMaster)
    : CKSFXModTalkModVst(audioMaster, "TALK MOD")
{
    InstallModel(vstFourCharId("MTMT"), &sm_mInitRamFxModTalkModTalk, sm_amModTalkModTalkParamDesc);
}

CKSFXModTalkModTalkVst::~CKSFXModTalkModTalkVst() = default;

void CKSFXModTalkModTalkVst::SetParameterFromGui(int index, float value)
{
    CKSFXModTalkModVst::SetParameterFromGui(index, value);
    if (index == kModelParam)
    {
        m_iType = m_aiParam[index];
        UpdateType();
    }
    else if (index == kManual)
    {
        m_fManual = CParameter::RegulateFromInt(m_aiParam[index], 91, 0);
        AddEventFloat(0, &m_pModuleRam->fManualTarget, m_fManual);
    }
}

void CKSFXModTalkModTalkVst::UpdateType()
{
    // The value indexes kTypeVowels directly, so a TYPE outside 0 to 9 must stop here; the
    // frequencies already in force then remain.
    if (m_iType < 0 || m_iType >= kNumTypes)
        return;
    // TYPE 4 glides from E to I: filter 2 falls from 0.0714 to 0.0424 while filter 3 rises from
    // 0.2424 to 0.3501. Bottom may therefore exceed top.
    const float* bottom = sm_afVowelFreq[kTypeVowels[m_iType][0]];
    const float* top = sm_afVowelFreq[kTypeVowels[m_iType][1]];
    for (int n = 0; n < kNumBands - 1; ++n)
    {
        AddEventFloat(0, &m_pModuleRam->afFreqAtBottom[n], bottom[n]);
        AddEventFloat(0, &m_pModuleRam->afFreqAtTop[n], top[n]);
    }
}

// The vowel coefficients stay as TYPE set them.
void CKSFXModTalkModTalkVst::InitializeDspRam()
{
    InitializeTalkModRam();
    // No parameter of this model sets the damping and the shared reset skips it, so it has to come
    // from the image.
    StoreWord(m_pModuleRam->fDampTarget, m_pInitRam->fDampTarget);
}

void CKSFXModTalkModTalkVst::FormatModelValue(int, int value, char* text)
{
    // Outside the list the text keeps the empty string that FormatValue wrote beforehand.
    if (value >= 0 && value < kNumTypes)
        std::snprintf(text, 24, "%s", m_asTypeString[value]);
}

