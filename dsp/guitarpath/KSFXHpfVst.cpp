/*
 * Strips the constant offset from one mono channel with a first-order recursive filter whose pole
 * is fixed. The filter's two memories live in the DSP RAM record and carry over from block to
 * block, while the sample loop works on a local copy. Setting the parameter stores a frequency in
 * Hz and sends section words as events; the getters and the display read that stored frequency
 * back.
 */
#include "dsp/guitarpath/KSFXHpfVst.h"

#include "dsp/framework/Sections.h"
#include "dsp/guitarpath/GuitarPathText.h"


const SParamDesc CKSFXHpfVst::sm_amHpfParamDesc[1] = {
    { kParamKindHertz, "HPF Fc", "Hz", 2000, 1.0f, 1.0f, 2000.0f, 1.0f, 0, 0, 0 },
};

const CKSFXHpfVst::SModuleRam CKSFXHpfVst::sm_mInitRamFxHpf = {};

namespace
{
// The blocker's memories: what a block reads at its start and writes back at its end.
constexpr auto kState = KSFX::FieldList(&CKSFXHpfVst::SModuleRam::fX1, &CKSFXHpfVst::SModuleRam::fY1);
} // namespace

CKSFXHpfVst::CKSFXHpfVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "HPF", sm_amHpfParamDesc, 1, 0)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("HPFT"));
    m_pInitRam = &sm_mInitRamFxHpf;
    // Nine zero words, so the blocker starts from silence. This must follow the setting of
    // m_pModuleRam and precede SetParameter, which hands out addresses inside the record.
    KSFX::ZeroWords(reinterpret_cast<float*>(m_pModuleRam), sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    SetParameter(0, CParameter::Regulate(1.0f, 1.0f, 2000.0f), 0);
}

CKSFXHpfVst::~CKSFXHpfVst()
{
    FreeDspRam();
}

void CKSFXHpfVst::Process(float**, float**, int) {}

void CKSFXHpfVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    SModuleRam r;
    kState.Load(r, *m_pModuleRam);
    float* const in = inputs[0];
    float* const out = outputs[0];
    for (int i = 0; i < frames; ++i)
    {
        const float x = KSFX::FlushInput(in[i]);
        // A steady input leaves x - fX1 at 0, so just the decaying feedback remains: a step from 0
        // to 1 gives 1, 0.99987, 0.99974 and so on. The guarded result is also what feeds back.
        const float y = KSFX::Guard(kPole * r.fY1 + (x - r.fX1));
        r.fX1 = x;
        r.fY1 = y;
        out[i] = y;
    }
    kState.Store(*m_pModuleRam, r);
}

void CKSFXHpfVst::SetParameter(int index, float value01, int time)
{
    if (index != 0)
        return;
    // Kept inside the row so that the designed (unused) words stay finite.
    m_fHpfFc = GuitarPath::ClampToRange(CParameter::Convert(value01, 1.0f, 2000.0f), 1.0f, 2000.0f, 1.0f);
    SEQCoefficients c;
    CalculateHpfCoeffs(m_fHpfFc, &c);
    AddEventFloat(time, &m_pModuleRam->afSection[0], c.b0);
    AddEventFloat(time, &m_pModuleRam->afSection[1], c.b1);
    AddEventFloat(time, &m_pModuleRam->afSection[4], c.a1);
}

void CKSFXHpfVst::SetParameterFromGui(int index, float value)
{
    SetParameter(index, CParameter::Regulate(value, 1.0f, 2000.0f), 0);
}

float CKSFXHpfVst::GetParameter(int index)
{
    return index == 0 ? CParameter::Regulate(m_fHpfFc, 1.0f, 2000.0f) : 0.0f;
}

void CKSFXHpfVst::GetParameterFromGui(int index, float* out)
{
    *out = CParameter::Convert(GetParameter(index), 1.0f, 2000.0f);
}

void CKSFXHpfVst::GetParameterDescription(int index, int field, void* out)
{
    // Fields 0 to 3 are answered for any index, fields 4 to 7 for index 0 alone; the false leaves
    // fields 8 to 10 unanswered.
    CopyParameterDescription(sm_amHpfParamDesc, 1, GuitarPath::SingleRowIndex(index, field, false), field, out);
}

void CKSFXHpfVst::GetNumParameters(int kind, int* out)
{
    if (kind == 0)
        *out = 0;
    else if (kind == 1)
        *out = 1;
}

void CKSFXHpfVst::GetParameterDisplay(int index, char* text)
{
    if (index == 0)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%f", static_cast<double>(m_fHpfFc));
    else
        text[0] = 0;
}
