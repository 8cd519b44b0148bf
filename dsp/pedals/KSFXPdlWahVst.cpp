/*
 * Filters the first input with a resonance swept by a pedal position, which an envelope of the
 * second input can also move. Parameter calls store the integer, derive coefficients and post them
 * with AddEventFloat into the record behind m_pWahRam. ProcessReplacing copies that record into
 * locals, runs the block and writes the signal states and smoothed controls back, so they carry
 * over to the next block. A model calls InstallModel from its constructor, and a reset puts the
 * model's own words between ResetWahRam and FinishWahReset.
 */
#include "dsp/pedals/KSFXPdlWahVst.h"

#include "dsp/pedals/PedalParameterUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

// The band-pass sits near 400 Hz at the heel and near 2.1 kHz at the toe at 44.1 kHz.
const CKSFXPdlWahVst::SWahType CKSFXPdlWahVst::sm_aTypes[kNumTypes] = {
    { "QT21", 0.9572672843933105f, 0.9983714818954468f, 0.8677718639373779f, 0.9936953783035278f, 0.2348327934741974f,
      100, 30, 5 },
    { "QT22", 0.9528200626373291f, 0.9984297752380371f, 0.9299284219741821f, 0.9951584339141846f, 0.2727051079273224f,
      100, 50, 5 },
};

namespace
{
constexpr int kDefaultHpf = 200;

int clampToRow(int value, const SParamDesc& row)
{
    return PedalParameter::ClampToRow(value, row);
}
} // namespace

CKSFXPdlWahVst::CKSFXPdlWahVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "", m_aParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(2);
    setNumOutputs(1);
    // The record pointer can only be taken once this memory exists. No parameter is set in this
    // constructor, since m_aParamDesc is still all zeros and the model's overrides cannot be
    // reached yet.
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    InitializeWahCommonRam();
}

CKSFXPdlWahVst::~CKSFXPdlWahVst()
{
    // m_pWahRam points into this block and is not freed on its own.
    FreeDspRam();
}

void CKSFXPdlWahVst::InitializeWahCommonRam()
{
    m_pWahRam = ModuleRecord<SWahRam>();
}

// The defaults of 5 to 7 overwrite the low EQ that TYPE set; TYPE once more restores it.
void CKSFXPdlWahVst::InstallModel(VstInt32 uniqueId, const SWahRam* image, const SParamDesc* table)
{
    setUniqueID(uniqueId);
    m_pInitRam = image;
    *m_pWahRam = *image;
    m_pParamTable = table;
    // The rows must be in place before the first SetParameterFromGui, which clamps against them;
    // zeroed rows would turn corners and widths into 0.
    std::memcpy(m_aParamDesc, table, sizeof m_aParamDesc);
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, table[i].fDefault);
    // For AUTO WAH the table's LowEqGain of 30 (3.0 dB) gives way here to the 50 (5.0 dB) of its
    // default TYPE.
    SetParameterFromGui(kTypeIndex, static_cast<float>(m_aiParam[kTypeIndex]));
}

void CKSFXPdlWahVst::ResetWahRam()
{
    InitializeCommonRam();
    InitializeWahCommonRam();
    SWahRam& ram = *m_pWahRam;
    StoreWord(ram.fRelease, kRelease);
    // ClearDspRam leaves the three smoothed controls alone, so a full reset zeroes them here and
    // they glide to their targets afterwards.
    for (float* word : { &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fPositionSmooth, &ram.fSensSmooth,
                         &ram.fResponseSmooth })
        StoreWord(*word, 0.0f);
    ClearDspRam();
}

void CKSFXPdlWahVst::FinishWahReset()
{
    std::memcpy(m_aParamDesc, m_pParamTable, sizeof m_aParamDesc);
    // ResetWahRam zeroed the high-pass, and until HPF is set again the follower hears nothing. The
    // rows are copied first because the corner is clamped to its row.
    SetParameterFromGui(kHpf, static_cast<float>(kDefaultHpf));
    SetStateOfInitialize(true);
}

void CKSFXPdlWahVst::ApplyType(int time, bool withAllPass)
{
    if (m_iType < 0 || m_iType >= kNumTypes)
        return;
    const SWahType& type = sm_aTypes[m_iType];
    SWahRam& ram = *m_pWahRam;
    if (withAllPass)
    {
        AddEventFloat(time, &ram.fToeAllPass, type.fToeAllPass);
        AddEventFloat(time, &ram.fHeelAllPass, type.fHeelAllPass);
    }
    AddEventFloat(time, &ram.fToeLoopGain, type.fToeLoopGain);
    AddEventFloat(time, &ram.fHeelLoopGain, type.fHeelLoopGain);
    AddEventFloat(time, &ram.fOutputLevel, type.fOutputLevel);
    // These calls are virtual and pass through the model's override, which returns after the
    // engine's part for 5 to 7. A TYPE change therefore replaces values set there by hand.
    SetParameterFromGui(kLowEqFc, static_cast<float>(type.iLowEqFc));
    SetParameterFromGui(kLowEqGain, static_cast<float>(type.iLowEqGain));
    SetParameterFromGui(kLowEqQ, static_cast<float>(type.iLowEqQ));
}

void CKSFXPdlWahVst::Process(float**, float**, int) {}

void CKSFXPdlWahVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SWahRam& ram = *m_pWahRam;
    const float s = GetSmoothingCoef();
    // These words are read once per block. Position, sensitivity and response glide per sample,
    // but new endpoints, loop gains or levels take effect in one step at a block start.
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float sensTarget = LoadWord(ram.fSensTarget);
    const float release = LoadWord(ram.fRelease);
    const float responseTarget = LoadWord(ram.fResponseTarget);
    const bool down = LoadWord(ram.fPolarity) == 1.0f;
    const float positionTarget = LoadWord(ram.fPositionTarget);
    const float toeAllPass = LoadWord(ram.fToeAllPass);
    const float heelAllPass = LoadWord(ram.fHeelAllPass);
    const float toeLoopGain = LoadWord(ram.fToeLoopGain);
    const float heelLoopGain = LoadWord(ram.fHeelLoopGain);
    const SEQCoefficients eq = KSFX::LoadSection(ram.mLowEq);
    const float level = LoadWord(ram.fOutputLevel);

    float x1 = LoadWord(ram.fHpfX1);
    float h1 = LoadWord(ram.fHpfH1);
    float u1 = LoadWord(ram.fResU1);
    float w1 = LoadWord(ram.fResW1);
    float e1 = LoadWord(ram.fEqE1);
    float e2 = LoadWord(ram.fEqE2);
    float y1 = LoadWord(ram.fEqY1);
    float y2 = LoadWord(ram.fEqY2);
    float envelope = LoadWord(ram.fEnvelope);
    float smoothEnvelope = LoadWord(ram.fEnvelopeSmooth);
    float position = LoadWord(ram.fPositionSmooth);
    float sens = LoadWord(ram.fSensSmooth);
    float response = LoadWord(ram.fResponseSmooth);

    for (int i = 0; i < frames; ++i)
    {
        const float x = KSFX::FlushInput(inputs[0][i]);
        const float clean = KSFX::FlushInput(inputs[1][i]);

        position = KSFX::Guard(s * position + (1.0f - s) * positionTarget);
        sens = KSFX::Guard(s * sens + (1.0f - s) * sensTarget);
        response = KSFX::Guard(s * response + (1.0f - s) * responseTarget);

        // The envelope follows the clean guitar only: peak hold with exponential release.
        const float h = KSFX::Guard(hpfB0 * clean + hpfB1 * x1 + hpfA1 * h1);
        x1 = clean;
        h1 = h;
        // SENS 50 gives 0.5, so t is 16 h and a high-passed peak of 0.0625 already reaches 1.
        const float t = (sens + sens) * 16.0f * h;
        const float r = std::fmin(1.0f, std::fmax(0.0f, std::fabs(t)));
        // This release decays to 1/e in about 4100 samples, or 93 ms at 44.1 kHz.
        const float d = release * envelope;
        envelope = d - r > 0.0f ? d : r;
        smoothEnvelope = KSFX::Guard((1.0f - response) * smoothEnvelope + envelope * response);

        // The cube keeps the sweep near the heel for much of the travel: p 0.5 gives c 0.125, so a
        // and b are still seven eighths heel. They stay between their endpoints only while p is at
        // most 1.
        const float p = std::fabs((down ? 1.0f - smoothEnvelope : smoothEnvelope) + position);
        const float c = p * p * p;
        const float cInv = 1.0f - c;
        const float a = toeAllPass * c + heelAllPass * cInv;
        const float b = toeLoopGain * c + heelLoopGain * cInv;

        // w1, the last output, is the feedback. Scaling the input by 1 - b holds the resonance
        // peak at gain 1 for any loop gain below 1, while the gain at DC falls to (1 - b) / (1 +
        // b), about 0.0024 for b 0.99516.
        const float u = (x - x * b) - b * w1;
        const float w = KSFX::Guard((u1 - a * u) + a * w1);
        u1 = u;
        w1 = w;

        // The feedback terms are added, so a1 and a2 must arrive with their signs already turned,
        // like the high-pass a1 above.
        const float y = KSFX::Guard(eq.b0 * w + eq.b1 * e1 + eq.b2 * e2 + eq.a1 * y1 + eq.a2 * y2);
        e2 = e1;
        e1 = w;
        y2 = y1;
        y1 = y;

        // The EQ acts fully at the heel and not at all at the toe.
        const float m = (y - w) * cInv + w;
        // 2g − g|g| rises to 1 at |g| = 1 and folds back beyond; the limit applies to the curve.
        const float g = level * 16.0f * m;
        // g 0.5 gives 0.75, 1 gives 1, 1.5 gives 0.75 again and 3 gives -3, so large signals
        // depend on Limit.
        outputs[0][i] = KSFX::Limit(2.0f * g - g * std::fabs(g));
    }

    StoreWord(ram.fHpfX1, x1);
    StoreWord(ram.fHpfH1, h1);
    StoreWord(ram.fResU1, u1);
    StoreWord(ram.fResW1, w1);
    StoreWord(ram.fEqE1, e1);
    StoreWord(ram.fEqE2, e2);
    StoreWord(ram.fEqY1, y1);
    StoreWord(ram.fEqY2, y2);
    StoreWord(ram.fEnvelope, envelope);
    StoreWord(ram.fEnvelopeSmooth, smoothEnvelope);
    StoreWord(ram.fPositionSmooth, position);
    StoreWord(ram.fSensSmooth, sens);
    StoreWord(ram.fResponseSmooth, response);
}

void CKSFXPdlWahVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = KSFX::TruncateGuiValue(value);
    // The unclamped value is stored; only the copies the filters are designed from are clamped. A
    // LowEqQ of 1 stays 1 here but is designed as 3, a width of 0.3.
    m_aiParam[index] = v;
    // Corners, gains and widths stay inside their rows: a corner beyond them would put
    // a pole outside the unit circle, a width of 0 would divide by zero.
    switch (index)
    {
    case kHpf:
    {
        m_iHpfFc = clampToRow(v, m_aParamDesc[index]);
        SEQCoefficients c;
        CalculateHpfCoeffs(static_cast<float>(m_iHpfFc), &c);
        AddEventFloat(0, &m_pWahRam->fHpfB0, c.b0);
        AddEventFloat(0, &m_pWahRam->fHpfB1, c.b1);
        AddEventFloat(0, &m_pWahRam->fHpfA1, c.a1);
        break;
    }
    case kLowEqFc:
        m_iEqFc = clampToRow(v, m_aParamDesc[index]);
        UpdateLowEq();
        break;
    case kLowEqGain:
        m_fEqGain = static_cast<float>(clampToRow(v, m_aParamDesc[index])) * 0.1f;
        UpdateLowEq();
        break;
    case kLowEqQ:
        m_fEqQ = static_cast<float>(clampToRow(v, m_aParamDesc[index])) * 0.1f;
        UpdateLowEq();
        break;
    default:
        break; // 0 to 3 are the model's
    }
}

void CKSFXPdlWahVst::UpdateLowEq()
{
    SEQCoefficients c;
    CalculatePEqCoeffs(static_cast<float>(m_iEqFc), m_fEqGain, m_fEqQ, &c);
    SEQCoefficients& eq = m_pWahRam->mLowEq;
    AddEventFloat(0, &eq.b0, c.b0);
    AddEventFloat(0, &eq.b1, c.b1);
    AddEventFloat(0, &eq.b2, c.b2);
    AddEventFloat(0, &eq.a1, c.a1);
    AddEventFloat(0, &eq.a2, c.a2);
}

void CKSFXPdlWahVst::FormatValue(int index, int value, bool display, char* text)
{
    text[0] = 0;
    switch (index)
    {
    case kTypeIndex:
        std::snprintf(text, PedalParameter::kValueTextCapacity, "%s", sm_aTypes[value == 0 ? 0 : 1].szName);
        break;
    case kHpf:
    case kLowEqFc:
        PedalParameter::FormatInteger(value, text);
        break;
    case kLowEqGain:
    case kLowEqQ:
        // A LowEqGain of 50 reads 5.0 on the display and 5.000000 in the other texts.
        std::snprintf(text, PedalParameter::kValueTextCapacity, display ? "%.1f" : "%f",
                      static_cast<double>(static_cast<float>(value) * 0.1f));
        break;
    default:
        if (index >= 0 && index < kTypeIndex)
            FormatModelValue(index, value, text);
        break;
    }
}

// The stored value in the form of the value texts, not the display's.
void CKSFXPdlWahVst::GetParameterString(int index, char* text)
{
    FormatValue(index, StoredValue(index), false, text);
    AppendParameterLabel(m_aParamDesc, kNumParams, index, text);
}

// P, S, R and every coefficient stay.
void CKSFXPdlWahVst::ClearDspRam()
{
    // Keeping the smoothed controls lets the pedal resume where its knobs stand, with no glide up
    // from 0.
    SWahRam& ram = *m_pWahRam;
    for (float* word : { &ram.fHpfX1, &ram.fHpfH1, &ram.fResU1, &ram.fResW1, &ram.fEqE1, &ram.fEqE2, &ram.fEqY1,
                         &ram.fEqY2, &ram.fEnvelope, &ram.fEnvelopeSmooth })
        StoreWord(*word, 0.0f);
}

