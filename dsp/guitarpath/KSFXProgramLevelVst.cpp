/*
 * Scales a stereo signal by two gains that both come from one whole number between 0 and 200.
 * SetParameterFromGui is where level changes end up, the defaults included: it splits the number
 * into a curve part and a boost part and passes both to AddEventFloat, aimed at the module record
 * in DSP RAM. ProcessReplacing takes its gains from that record.
 */
#include "dsp/guitarpath/KSFXProgramLevelVst.h"

#include "dsp/guitarpath/GuitarPathText.h"

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// The largest level gain (+3 dB) comes from twice this at the top of the C curve.
constexpr float kLevelGainTop = 0.70626879f;
} // namespace

// The maximum 200 and the default 50 are repeated as kMaxLevel and kDefaultLevel, which the setter
// and the resets use instead of this row, so they have to change together.
const SParamDesc CKSFXProgramLevelVst::sm_amProgramLevelParamDesc[1] = {
    { kParamKindNumber, "PROGRAM LEVEL", "", 201, 1.0f, 0.0f, 200.0f, 50.0f, 0, 0, 0 },
};

const CKSFXProgramLevelVst::SModuleRam CKSFXProgramLevelVst::sm_mInitRamFxProgramLevel = {};

CKSFXProgramLevelVst::CKSFXProgramLevelVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "PROGRAM LEVEL", sm_amProgramLevelParamDesc, 1, 0)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // SetParameterFromGui takes the addresses of this record's fields, so the pointer must be set,
    // and the record zeroed, before the default level is applied below.
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("PGLV"));
    m_pInitRam = &sm_mInitRamFxProgramLevel;
    KSFX::ZeroWords(reinterpret_cast<float*>(m_pModuleRam), sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    SetParameterFromGui(0, static_cast<float>(kDefaultLevel));
}

CKSFXProgramLevelVst::~CKSFXProgramLevelVst()
{
    FreeDspRam();
}

void CKSFXProgramLevelVst::Process(float**, float**, int) {}

void CKSFXProgramLevelVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    // Read once per call, so one pair of gains holds for the whole block.
    const float level = LoadWord(m_pModuleRam->fLevelGain);
    const float boost = LoadWord(m_pModuleRam->fBoostGain);
    for (int i = 0; i < frames; ++i)
    {
        // Both inputs are read before either output is written (in-place buffers).
        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);
        outputs[0][i] = left * level * boost;
        outputs[1][i] = right * level * boost;
    }
}

void CKSFXProgramLevelVst::SetParameterFromGui(int index, float value)
{
    if (index != 0)
        return;
    // A value beyond the row (only a damaged program carries one) would boost without limit: kept at 0 to 200.
    const int n = GuitarPath::TruncToRange(value, 0, kMaxLevel);
    m_aiParam[0] = n;
    if (n <= 100)
    {
        m_fLevel = CParameter::RegulateFromInt(n, 101, 0);
        m_fBoost = 1.0f;
    }
    else
    {
        m_fLevel = 1.0f;
        // Each step above 100 adds 0.03: 101 gives 1.03, 150 gives 50 / 100 * 3 + 1 = 2.5 and 200
        // gives 4.
        m_fBoost = static_cast<float>(n - 100) / 100.0f * 3.0f + 1.0f;
    }
    AddEventFloat(0, &m_pModuleRam->fLevelGain, 2.0f * CParameter::Convert(CalculateCCurve(m_fLevel), 0.0f, kLevelGainTop));
    AddEventFloat(0, &m_pModuleRam->fBoostGain, m_fBoost);
}

void CKSFXProgramLevelVst::GetParameterFromGui(int index, float* out)
{
    if (index == 0)
        *out = static_cast<float>(m_aiParam[0]);
}

void CKSFXProgramLevelVst::SetParameter(int index, float value01, int)
{
    // The count 201 covers the whole levels 0 to 200 and has to match the one in GetParameter. The
    // time argument is ignored: the setter posts its events at 0.
    SetParameterFromGui(index, static_cast<float>(CParameter::QuantizeToInt(value01, 201, 0)));
}

float CKSFXProgramLevelVst::GetParameter(int index)
{
    return index == 0 ? CParameter::RegulateFromInt(m_aiParam[0], 201, 0) : 0.0f;
}

// Returns to the default level, so a level set earlier is lost.
void CKSFXProgramLevelVst::InitializeDspRam()
{
    InitializeCommonRam();
    KSFX::ZeroWords(reinterpret_cast<float*>(m_pModuleRam), sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    SetParameterFromGui(0, static_cast<float>(kDefaultLevel));
}

void CKSFXProgramLevelVst::GetParameterDescription(int index, int field, void* out)
{
    CopyParameterDescription(sm_amProgramLevelParamDesc, 1, GuitarPath::SingleRowIndex(index, field, true), field, out);
}

void CKSFXProgramLevelVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0 || kind == 1)
        *out = 1;
}

// Shows a tenth of the stored level: 50 reads "5.0" and 200 reads "20.0".
void CKSFXProgramLevelVst::GetParameterDisplay(int index, char* text)
{
    if (index != 0)
        text[0] = 0;
    else
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%.1f",
                      static_cast<double>(static_cast<float>(m_aiParam[0]) * 0.1f));
}
