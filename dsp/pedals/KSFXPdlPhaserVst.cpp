/*
 * Turns GUI values into target words and runs the mono all-pass chain that follows them.
 * SetParameterFromGui converts a value and posts the result as an event to the record behind
 * m_pPhaserRam; ProcessReplacing loads that record into locals, glides toward the targets sample
 * by sample and stores the running state back at the end of the block. The record pointer is valid
 * only once the DSP RAM is allocated, and a model must call InstallModel before the descriptors
 * and parameters hold its values.
 */
#include "dsp/pedals/KSFXPdlPhaserVst.h"

#include "dsp/framework/SpeedTable.h"
#include "dsp/pedals/PedalParameterUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
int clampToRow(int value, const SParamDesc& row)
{
    return PedalParameter::ClampToRow(value, row);
}
} // namespace

// Keeps a reference to the model, so the SModel must outlive the pedal. The base receives the
// address of m_aParamDesc before that array is initialized; its rows stay zero until InstallModel
// copies them.
CKSFXPdlPhaserVst::CKSFXPdlPhaserVst(audioMasterCallback audioMaster, const SModel& model)
    : CKSFXTableModule(audioMaster, model.szName, m_aParamDesc, model.iNumParams, model.iNumUserParams), m_model(model)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Needs the RAM allocated above. Being called from a constructor, it runs this class's version
    // even if a derived class overrides it.
    InitializePhaserCommonRam();
    // Placing the run at the start of m_afSpeedTable lets a SPEED value index it directly,
    // whatever iSpeedFirst is.
    KSFX::CopySpeedRun(m_afSpeedTable, model.iSpeedFirst, model.iSpeedCount);
}

CKSFXPdlPhaserVst::~CKSFXPdlPhaserVst()
{
    FreeDspRam();
}

void CKSFXPdlPhaserVst::InitializePhaserCommonRam()
{
    m_pPhaserRam = ModuleRecord<SPhaserRam>();
}

void CKSFXPdlPhaserVst::InstallModel(VstInt32 uniqueId, const SPhaserRam& image)
{
    setUniqueID(uniqueId);
    // The image goes in before the defaults, because copying it afterwards would overwrite the
    // words they set.
    m_pInitRam = &image;
    *m_pPhaserRam = image;
    // Must precede the loop: SetParameterFromGui takes clamping limits and step counts from these
    // rows.
    CopyDescriptors();
    for (int i = 0; i < m_model.iNumParams; ++i)
        SetParameterFromGui(i, m_model.pParamDesc[i].fDefault);
}

void CKSFXPdlPhaserVst::CopyDescriptors()
{
    std::memcpy(m_aParamDesc, m_model.pParamDesc, static_cast<std::size_t>(m_model.iNumParams) * sizeof(SParamDesc));
}

void CKSFXPdlPhaserVst::ResetPhaserRam()
{
    InitializeCommonRam();
    InitializePhaserCommonRam();
    SPhaserRam& ram = *m_pPhaserRam;
    // With the targets kept, the smoothed values glide up from 0 after a reset. An fLfoOffSmooth
    // of 0 means the sweep starts at full depth whatever DEPTH says.
    for (float* word : { &ram.fSpeedSmooth, &ram.fLfoOffSmooth, &ram.fFeedbackSmooth, &ram.fManualSmooth, &ram.fAllPassK })
        StoreWord(*word, 0.0f);
    ClearDspRam();
    CopyDescriptors();
}

void CKSFXPdlPhaserVst::Process(float**, float**, int) {}

void CKSFXPdlPhaserVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SPhaserRam& ram = *m_pPhaserRam;
    const float c = GetSmoothingCoef();
    // Gains, sweep words and targets are read once and hold for the whole block.
    const float dry = LoadWord(ram.fDryGain);
    const float wet = LoadWord(ram.fWetGain);
    const float lpfCoef = LoadWord(ram.fLfoLpfCoef);
    const float centre = LoadWord(ram.fSweepCentre);
    const float width = LoadWord(ram.fSweepWidth);
    const std::int32_t mode = LoadWord(ram.iOutputMode);
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float manualTarget = LoadWord(ram.fManualTarget);
    const float lfoOffTarget = LoadWord(ram.fLfoOffTarget);
    const float speedTarget = LoadWord(ram.fSpeedTarget);

    float speed = LoadWord(ram.fSpeedSmooth);
    float lfoOff = LoadWord(ram.fLfoOffSmooth);
    float feedback = LoadWord(ram.fFeedbackSmooth);
    float manual = LoadWord(ram.fManualSmooth);
    float k = LoadWord(ram.fAllPassK);
    // Held unsigned so that overflow wraps by definition; one LFO cycle is 2^32 counts.
    std::uint32_t phase = static_cast<std::uint32_t>(LoadWord(ram.iPhase));
    float sweep = LoadWord(ram.fSweepLpf);
    float s[kNumStages + 1];
    for (int j = 0; j <= kNumStages; ++j)
        s[j] = LoadWord(ram.afState[j]);

    for (int i = 0; i < frames; ++i)
    {
        speed = KSFX::Guard(KSFX::Smooth(speed, speedTarget, c));
        lfoOff = KSFX::Guard(KSFX::Smooth(lfoOff, lfoOffTarget, c));
        feedback = KSFX::Guard(KSFX::Smooth(feedback, feedbackTarget, c));
        manual = KSFX::Guard(KSFX::Smooth(manual, manualTarget, c));

        const float x = KSFX::FlushInput(inputs[0][i]);

        // A triangle from the wrapping phase, its lower part bent into 2a³.
        const float step = speed * 0.00390625f * 2147483648.0f;
        // At 1 Hz and 44100 Hz the speed word is 512 / 44100, which makes step about 97392, and
        // 44100 such steps fill 2^32. The clamp keeps the float within the int32 range, outside
        // which the conversion is undefined.
        phase += static_cast<std::uint32_t>(static_cast<std::int32_t>(std::fmax(-2.1e9f, std::fmin(step, 2.1e9f))));
        // Read as signed, the phase runs from −1 to 1, and its magnitude is the triangle from 0 to
        // 1 and back.
        const float a = std::fabs(static_cast<float>(static_cast<std::int32_t>(phase)) * 4.656612873077393e-10f);
        // For a = 0.5 the bend is 0.5 and f is 0.25; for a = 0.8 it is capped at 1 and f stays
        // 0.8. The two parts meet at a ≈ 0.707, without a jump.
        const float bend = 2.0f * a * a;
        const float f = a * (bend < 1.0f ? bend : 1.0f);
        // A crossfade: lfoOff 0 gives the LFO alone, 1 the squared manual position. With f = 0.8,
        // manual = 0.5 and lfoOff = 0.5 the result is 0.525.
        const float m = f + lfoOff * (manual * manual - f);
        sweep = KSFX::Guard(KSFX::Smooth(sweep, m, lpfCoef));
        k = centre - width * sweep;

        // s[2] still holds the stage-2 output of the previous sample, which gives the feedback
        // loop its one-sample delay.
        const float u = KSFX::Limit(x + feedback * s[2]);
        // Saved now because the stage loop overwrites s[4].
        const float previousStage4 = s[4];
        float in = u;
        float y = 0.0f;
        float y2 = 0.0f;
        for (int j = 1; j <= kNumStages; ++j)
        {
            // s[j - 1] is this stage's previous input and s[j] its previous output, so
            // neighbouring stages share one state word. The word may be replaced only after y is
            // computed.
            y = KSFX::Guard(s[j - 1] + k * (s[j] - in));
            s[j - 1] = in;
            in = KSFX::Limit(y);
            if (j == 2)
                y2 = y;
        }
        s[kNumStages] = in;

        float out;
        // The first two modes take the dry part from u, which includes the feedback; the negative
        // mode takes it from the plain input x.
        if (mode == 0)
            out = dry * u + wet * KSFX::Limit(y2);
        else if (mode > 0)
            out = dry * u + wet * previousStage4;
        else
            out = dry * x + wet * KSFX::Limit(y);
        outputs[0][i] = KSFX::Limit(out);
    }

    StoreWord(ram.fSpeedSmooth, speed);
    StoreWord(ram.fLfoOffSmooth, lfoOff);
    StoreWord(ram.fFeedbackSmooth, feedback);
    StoreWord(ram.fManualSmooth, manual);
    StoreWord(ram.fAllPassK, k);
    StoreWord(ram.iPhase, static_cast<std::int32_t>(phase));
    StoreWord(ram.fSweepLpf, sweep);
    for (int j = 0; j <= kNumStages; ++j)
        StoreWord(ram.afState[j], s[j]);
}

void CKSFXPdlPhaserVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= m_model.iNumParams)
        return;
    const int v = KSFX::TruncateGuiValue(value);
    // Stored as truncated, without clamping; the speed and low-pass branches clamp for themselves.
    m_aiParam[index] = v;
    if (index == kSpeedIndex)
    {
        m_fSpeed = m_afSpeedTable[clampToRow(v, m_aParamDesc[index])];
        UpdateSpeed(0);
    }
    else if (index == kDepthIndex)
    {
        m_fDepth = CParameter::RegulateFromInt(v, m_aParamDesc[index].iSteps, 0);
        AddEventFloat(0, &m_pPhaserRam->fLfoOffTarget, 1.0f - m_fDepth);
    }
    else if (index == LfoLpfFcIndex())
    {
        // A negative corner would give a pole above 1.
        m_fLfoLpfFc = static_cast<float>(clampToRow(v, m_aParamDesc[index])) * 0.01f;
        UpdateLfoLpfCoeffs(0);
    }
    else
    {
        ApplyModelParameter(index, v);
    }
}

// One LFO period per 1 / Hz seconds at the internal rate.
void CKSFXPdlPhaserVst::UpdateSpeed(int time)
{
    const float nominalRate = LoadWord(GetCommonRam()[kCommonWordSampleRate]);
    AddEventFloat(time, &m_pPhaserRam->fSpeedTarget, m_fSpeed * 512.0f / nominalRate);
}

void CKSFXPdlPhaserVst::UpdateLfoLpfCoeffs(int time)
{
    SEQCoefficients c;
    // Only the a1 coefficient is kept, as the one-pole smoothing of the sweep needs no other.
    CalculateLpfCoeffs(m_fLfoLpfFc, &c);
    AddEventFloat(time, &m_pPhaserRam->fLfoLpfCoef, c.a1);
}

void CKSFXPdlPhaserVst::FormatValue(int index, int value, bool, char* text)
{
    text[0] = 0;
    if (index < 0 || index >= m_model.iNumParams)
        return;
    if (index == kSpeedIndex)
    {
        KSFX::FormatSpeedRate(m_afSpeedTable[clampToRow(value, m_aParamDesc[index])], text);
    }
    else if (index == kDepthIndex)
        PedalParameter::FormatTenths(value, text);
    else if (index == LfoLpfFcIndex())
        std::snprintf(text, PedalParameter::kValueTextCapacity, "%f", static_cast<double>(static_cast<float>(value) * 0.01f));
    else
        FormatModelValue(index, value, text);
}

// The LFO restarts at phase 0; coefficients, targets and smoothed words stay.
void CKSFXPdlPhaserVst::ClearDspRam()
{
    SPhaserRam& ram = *m_pPhaserRam;
    KSFX::ZeroWords(ram.afState, kNumStages + 1);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.fSweepLpf, 0.0f);
}

