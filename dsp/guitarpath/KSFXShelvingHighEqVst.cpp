/*
 * Filters a mono or a stereo signal with a first-order high shelf designed from a corner frequency
 * and a gain. A parameter change stores its value, redesigns the section from both stored values
 * and sends the coefficients to module RAM, where the audio loops pick them up at the start of a
 * call. The same RAM carries each channel's previous input and output from one call to the next.
 * The shared base reaches the rows and the section through pointers that the derived constructors
 * set, so both must be in place before ApplyDefaults runs.
 */
#include "dsp/guitarpath/KSFXShelvingHighEqVst.h"

#include "dsp/guitarpath/GuitarPathText.h"

using KSFX::LoadWord;
using KSFX::StoreWord;

// ---- What both shelves share ----

CKSFXShelvingHighEqCommon::CKSFXShelvingHighEqCommon(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "", nullptr, kNumParams, 0)
{
}

// Needs SetDescriptors and SetSection to have run, since SetParameter reads the rows and takes
// addresses in the section. The corner goes first and is designed with the gain still at its old
// value (0 in a new object); the second pass then designs with both defaults.
void CKSFXShelvingHighEqCommon::ApplyDefaults()
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const SParamDesc& row = m_pParamDesc[i];
        SetParameter(i, CParameter::Regulate(row.fDefault, row.fMin, row.fMax), 0);
    }
}

void CKSFXShelvingHighEqCommon::Process(float**, float**, int) {}

// Every parameter change comes through here, with value01 as a position within the row's range. An
// index outside the table changes nothing.
void CKSFXShelvingHighEqCommon::SetParameter(int index, float value01, int time)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = m_pParamDesc[index];
    // Kept inside the row: a corner at or beyond the Nyquist frequency or a gain
    // beyond the row would design a section that is no shelf at all.
    const float value = GuitarPath::ClampToRange(CParameter::Convert(value01, row.fMin, row.fMax), row.fMin, row.fMax,
                                                 row.fDefault);
    if (index == 0)
        m_fShelfFc = value;
    else
        m_fShelfGain = value;
    // Each coefficient set depends on both values, so a change of one redesigns with the stored
    // other. The three events share one time, so that the new coefficients belong together.
    SEQCoefficients c;
    CalculateHighSEq2Coeffs(m_fShelfFc, m_fShelfGain, &c);
    AddEventFloat(time, &m_pSection[0], c.b0);
    AddEventFloat(time, &m_pSection[1], c.b1);
    AddEventFloat(time, &m_pSection[4], c.a1);
}

// Turns a value in the row's own unit into a position and lets SetParameter turn it back, so that
// clamping and design stay in one place.
void CKSFXShelvingHighEqCommon::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = m_pParamDesc[index];
    SetParameter(index, CParameter::Regulate(value, row.fMin, row.fMax), 0);
}

float CKSFXShelvingHighEqCommon::GetParameter(int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    const SParamDesc& row = m_pParamDesc[index];
    return CParameter::Regulate(index == 0 ? m_fShelfFc : m_fShelfGain, row.fMin, row.fMax);
}

// Goes through the 0 to 1 position and back, so the result can differ from the stored value by
// float rounding. A bad index leaves the output untouched.
void CKSFXShelvingHighEqCommon::GetParameterFromGui(int index, float* out)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = m_pParamDesc[index];
    *out = CParameter::Convert(GetParameter(index), row.fMin, row.fMax);
}

void CKSFXShelvingHighEqCommon::GetParameterDescription(int index, int field, void* out)
{
    if (field >= 0 && field <= 7)
        CopyParameterDescription(m_pParamDesc, kNumParams, index, field, out);
}

// Gives the bare number without its unit: a corner of 3581 reads "3581" and a gain of 4.5 reads
// "4.5".
void CKSFXShelvingHighEqCommon::GetParameterDisplay(int index, char* text)
{
    if (index == 0)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%.0f", static_cast<double>(m_fShelfFc));
    else if (index == 1)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%.1f", static_cast<double>(m_fShelfGain));
    else
        text[0] = 0;
}

void CKSFXShelvingHighEqCommon::GetParameterString(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
    {
        text[0] = 0;
        return;
    }
    char value[GuitarPath::kParamTextCapacity];
    // Six decimals here, unlike the shorter display text: 4.5 becomes "4.500000" before the row's
    // label is joined to it.
    std::snprintf(value, sizeof value, "%f", static_cast<double>(index == 0 ? m_fShelfFc : m_fShelfGain));
    GuitarPath::JoinValueAndLabel(text, value, m_pParamDesc[index]);
}

// ---- EMPHASIS MONO ----

const SParamDesc CKSFXShelvingHighEqEmphasisMonoVst::sm_amShelvingHighEqEmphasisMonoParamDesc[kNumParams] = {
    { kParamKindHertz, "SHEQFc", "Hz", 15901, 1.0f, 100.0f, 16000.0f, 3581.0f, 0, 0, 0 },
    { kParamKindDecibels, "SHEQGain", "dB", 890, 0.1f, -64.0f, 24.0f, 4.5f, 0, 0, 0 },
};

const CKSFXShelvingHighEqEmphasisMonoVst::SModuleRam
    CKSFXShelvingHighEqEmphasisMonoVst::sm_mInitRamFxShelvingHighEqEmphasisMono = {};

CKSFXShelvingHighEqEmphasisMonoVst::CKSFXShelvingHighEqEmphasisMonoVst(audioMasterCallback audioMaster)
    : CKSFXShelvingHighEqCommon(audioMaster)
{
    SetName("EMPHASIS MONO");
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("SHEM"));
    m_pInitRam = &sm_mInitRamFxShelvingHighEqEmphasisMono;
    KSFX::ZeroWords(reinterpret_cast<float*>(m_pModuleRam), sizeof(SModuleRam) / sizeof(float));
    // The rows and the section pointer have to be set before ApplyDefaults, and the section
    // pointer needs the module record obtained above.
    SetDescriptors(sm_amShelvingHighEqEmphasisMonoParamDesc);
    SetSection(m_pModuleRam->afSection);
    SetSampleRate(GetSampleRate());
    ApplyDefaults();
}

CKSFXShelvingHighEqEmphasisMonoVst::~CKSFXShelvingHighEqEmphasisMonoVst()
{
    FreeDspRam();
}

void CKSFXShelvingHighEqEmphasisMonoVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    SModuleRam& ram = *m_pModuleRam;
    // Words 0, 1 and 4 are the ones SetParameter writes; the indices in both places must agree.
    const float b0 = LoadWord(ram.afSection[0]);
    const float b1 = LoadWord(ram.afSection[1]);
    const float a1 = LoadWord(ram.afSection[4]);
    float x1 = LoadWord(ram.fX1);
    float y1 = LoadWord(ram.fY1);
    float* const in = inputs[0];
    float* const out = outputs[0];
    for (int i = 0; i < frames; ++i)
    {
        const float x = KSFX::FlushInput(in[i]);
        // The result is already limited when it becomes y1, so the feedback runs on the clipped
        // output and the history stays within the same limits as the signal.
        const float y = ShelfSample(x, b0, b1, a1, x1, y1);
        x1 = x;
        y1 = y;
        out[i] = y;
    }
    // Stored for the next call, so the filter continues across block borders without a jump. With
    // no frames the words go back as they were read.
    StoreWord(ram.fX1, x1);
    StoreWord(ram.fY1, y1);
}

// ---- The stereo engine ----

const CKSFXShelvingHighEqVst::SModuleRam CKSFXShelvingHighEqVst::sm_mInitRamFxShelvingHighEq = {};

// Leaves the defaults unapplied, because m_amParamDesc is still all zeros here; the subclass fills
// it and then calls ApplyDefaults.
CKSFXShelvingHighEqVst::CKSFXShelvingHighEqVst(audioMasterCallback audioMaster)
    : CKSFXShelvingHighEqCommon(audioMaster)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("HPFT"));
    m_pInitRam = &sm_mInitRamFxShelvingHighEq;
    KSFX::ZeroWords(reinterpret_cast<float*>(m_pModuleRam), sizeof(SModuleRam) / sizeof(float));
    // Only the address matters at this point: m_pParamDesc keeps pointing at the member array, so
    // rows copied in later are the ones the parameter code reads.
    SetDescriptors(m_amParamDesc);
    SetSection(m_pModuleRam->afSection);
    SetSampleRate(GetSampleRate());
}

CKSFXShelvingHighEqVst::~CKSFXShelvingHighEqVst()
{
    FreeDspRam();
}

// Has to run before ApplyDefaults, which would otherwise take its ranges and defaults from zeroed
// rows.
void CKSFXShelvingHighEqVst::CopyDescriptors(const SParamDesc* rows)
{
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = rows[i];
}

void CKSFXShelvingHighEqVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    SModuleRam& ram = *m_pModuleRam;
    const float b0 = LoadWord(ram.afSection[0]);
    const float b1 = LoadWord(ram.afSection[1]);
    const float a1 = LoadWord(ram.afSection[4]);
    // Index 0 is left and 1 is right. The channels share the coefficients but need separate
    // histories, or one would leak into the other.
    float x1[2] = { LoadWord(ram.fX1L), LoadWord(ram.fX1R) };
    float y1[2] = { LoadWord(ram.fY1L), LoadWord(ram.fY1R) };
    for (int i = 0; i < frames; ++i)
    {
        // Both inputs are read before either output is written (in-place buffers).
        const float x[2] = { KSFX::FlushInput(inputs[0][i]), KSFX::FlushInput(inputs[1][i]) };
        for (int ch = 0; ch < 2; ++ch)
        {
            const float y = ShelfSample(x[ch], b0, b1, a1, x1[ch], y1[ch]);
            x1[ch] = x[ch];
            y1[ch] = y;
            outputs[ch][i] = y;
        }
    }
    StoreWord(ram.fX1L, x1[0]);
    StoreWord(ram.fY1L, y1[0]);
    StoreWord(ram.fX1R, x1[1]);
    StoreWord(ram.fY1R, y1[1]);
}

// ---- DE EMPHASIS ----

const SParamDesc CKSFXShelvingHighEqDeEmphasisVst::sm_amShelvingHighEqDeEmphasisParamDesc[kNumParams] = {
    { kParamKindHertz, "SHEQFc", "Hz", 15901, 1.0f, 100.0f, 16000.0f, 3581.0f, 0, 0, 0 },
    { kParamKindDecibels, "SHEQGain", "dB", 890, 0.1f, -64.0f, 24.0f, -4.5f, 0, 0, 0 },
};

// The base constructor has already set up the RAM and the section pointer, so what remains is the
// name, the rows, an identifier that replaces the engine's, and last the defaults, which need the
// copied rows.
CKSFXShelvingHighEqDeEmphasisVst::CKSFXShelvingHighEqDeEmphasisVst(audioMasterCallback audioMaster)
    : CKSFXShelvingHighEqVst(audioMaster)
{
    SetName("DE EMPHASIS");
    CopyDescriptors(sm_amShelvingHighEqDeEmphasisParamDesc);
    setUniqueID(vstFourCharId("SEDE"));
    ApplyDefaults();
}

