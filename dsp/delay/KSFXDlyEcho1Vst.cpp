/*
 * Runs the mono delay line behind the echo models: the two inputs are summed, written with
 * feedback, read back at a fractional, modulated distance, low-cut, soft-clipped and added to both
 * dry channels. A parameter change is kept in a member, and an Update method posts the derived
 * value as an event to the module RAM. ProcessReplacing loads those words once per call, glides
 * toward the targets sample by sample and stores its state back at the end. InstallModel has to
 * run before parameters or audio are handled, since it supplies the roles and the init image.
 */
#include "dsp/delay/KSFXDlyEcho1Vst.h"

#include "dsp/framework/Sections.h"

#include <cmath>
#include <cstring>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// The fixed low cut of every model but ECHO PLUS.
constexpr float kLowCutFrequency = 10.0f;
// 2⁻³¹: the LFO phase as −1 … 1.
constexpr float kPhaseScale = 4.656612873077393e-10f;
// The farthest a read may reach, whatever the modulation does.
constexpr float kMaxReadDistance = static_cast<float>(CKSFXDlyEcho1Vst::kDelayMask - 1);
} // namespace

CKSFXDlyEcho1Vst::CKSFXDlyEcho1Vst(audioMasterCallback audioMaster)
    : CKSFXDlyTapTempoVst(audioMaster)
{
    m_pDelayMemory = AllocateDelayRam(3, sizeof(SModuleRam), kDelaySamples);
    InitializeEcho1CommonRam();
}

CKSFXDlyEcho1Vst::~CKSFXDlyEcho1Vst()
{
    FreeDspRam();
}

void CKSFXDlyEcho1Vst::InstallModel(const SModel& model)
{
    m_pModel = &model;
    setUniqueID(model.uniqueId);
    m_pInitRam = model.initRam;
    std::memcpy(m_pModuleRam, m_pInitRam, sizeof(SModuleRam));
    // The copy has just overwritten this pointer with the image's null, so it is set again.
    m_pModuleRam->pDelayMemory = m_pDelayMemory;
    if (model.lfoInc > 0)
        m_pModuleRam->iLfoInc = model.lfoInc;
    CopyParamTable(model.table);
    ApplyDefaults();
    CalcLfoFcCoeff(model.lfoFcHz);
    UpdateLoDamp(0);
}

void CKSFXDlyEcho1Vst::InitializeEcho1CommonRam()
{
    m_pModuleRam = ModuleRecord<SModuleRam>();
    m_pModuleRam->pDelayMemory = m_pDelayMemory;
    ZeroDelayMemory();
    ResetBeatAndTap();
}

void CKSFXDlyEcho1Vst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pDelayMemory, static_cast<std::size_t>(kDelaySamples));
}

// Restarts the engine through events. None of them goes to the targets of TIME, FEEDBACK, TONE or
// MIX, so the sound keeps those settings; INPUT is forced to 100.
void CKSFXDlyEcho1Vst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeEcho1CommonRam();
    SModuleRam& ram = *m_pModuleRam;
    const SModuleRam& image = *m_pInitRam;
    AddEventInt(0, &ram.iDelayMask, image.iDelayMask);
    AddEventFloat(0, &ram.fModComplement, image.fModComplement);
    AddEventFloat(0, &ram.fSvfDamping, image.fSvfDamping);
    AddEventFloat(0, &ram.fEnvDecay, image.fEnvDecay);
    // The smoothed words in this list restart at 0 and glide up to their targets. fLfoLpfCoef and
    // fInputLevelTarget are zeroed too, so CalcLfoFcCoeff and the INPUT loop must come after it.
    float* zeroed[] = {
        &ram.fInputLevelTarget, &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfIn, &ram.fHpfOut, &ram.fVoiceA, &ram.fVoiceB,
        &ram.fNextWrite, &ram.fFrac, &ram.fLfoLpfCoef, &ram.fEnvPeak, &ram.fSvfBand, &ram.fSvfLow, &ram.fModDelay,
        &ram.fInputLevelSmooth, &ram.fDelaySmooth, &ram.fFeedbackSmooth, &ram.fToneCoefSmooth,
        &ram.fHpfPoleSmooth, &ram.fWetLevelSmooth, &ram.fSensSmooth, &ram.fLfoIncSmooth,
    };
    for (float* word : zeroed)
        AddEventFloat(0, word, 0.0f);
    AddEventInt(0, &ram.iPhase, 0);
    AddEventInt(0, &ram.iWritePos, 0);
    AddEventInt(0, &ram.iBeatCount, 0);
    // The model's fixed drift comes back; a SPEED increment, SENS and the LO DAMP pole stay.
    if (m_pModel->lfoInc >= 0)
        AddEventInt(0, &ram.iLfoInc, m_pModel->lfoInc);
    CopyParamTable(m_pModel->table);
    for (int i = 0; i < m_pModel->table.numParams; ++i)
        if (m_pModel->roles[i] == kInput)
            SetParameterFromGui(i, 100.0f);
    CalcLfoFcCoeff(m_pModel->lfoFcHz);
    UpdateLoDamp(0);
    SetStateOfInitialize(true);
}

void CKSFXDlyEcho1Vst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    float* const memory = m_pDelayMemory;
    const float k = GetSmoothingCoef();

    // Masking with kDelayMask keeps each index inside the delay memory, even if the RAM word holds
    // more bits.
    const std::uint32_t mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask) & kDelayMask);
    const float inputTarget = LoadWord(ram.fInputLevelTarget);
    std::int32_t delayLength = LoadWord(ram.iDelayLength);
    delayLength = delayLength < 0 ? 0 : (delayLength > kDelayMask ? kDelayMask : delayLength);
    const float delayTarget = static_cast<float>(delayLength) / kRead23;
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float poleTarget = LoadWord(ram.fHpfPoleTarget);
    const float depth = 1.0f - LoadWord(ram.fModComplement);
    const float damping = LoadWord(ram.fSvfDamping);
    const float toneTarget = LoadWord(ram.fToneCoefTarget);
    const float wetTarget = LoadWord(ram.fWetLevel);
    const float dryLevel = LoadWord(ram.fDryLevel);
    const float envDecay = LoadWord(ram.fEnvDecay);
    const float lfoIncTarget = static_cast<float>(LoadWord(ram.iLfoInc)) / kRead23;
    const float lfoLpf = LoadWord(ram.fLfoLpfCoef);
    const float sensTarget = LoadWord(ram.fSensTarget);

    float hpfB0 = LoadWord(ram.fHpfB0);
    float hpfB1 = LoadWord(ram.fHpfB1);
    float voiceA = LoadWord(ram.fVoiceA);
    float voiceB = LoadWord(ram.fVoiceB);
    float nextWrite = LoadWord(ram.fNextWrite);
    float frac = LoadWord(ram.fFrac);
    float envPeak = LoadWord(ram.fEnvPeak);
    std::uint32_t phase = static_cast<std::uint32_t>(LoadWord(ram.iPhase));
    float hpfIn = LoadWord(ram.fHpfIn);
    float hpfOut = LoadWord(ram.fHpfOut);
    float band = LoadWord(ram.fSvfBand);
    float low = LoadWord(ram.fSvfLow);
    float modDelay = LoadWord(ram.fModDelay);
    std::uint32_t writePos = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    float inputSmooth = LoadWord(ram.fInputLevelSmooth);
    float delaySmooth = LoadWord(ram.fDelaySmooth);
    float feedbackSmooth = LoadWord(ram.fFeedbackSmooth);
    float toneSmooth = LoadWord(ram.fToneCoefSmooth);
    float poleSmooth = LoadWord(ram.fHpfPoleSmooth);
    float wetSmooth = LoadWord(ram.fWetLevelSmooth);
    float sensSmooth = LoadWord(ram.fSensSmooth);
    float lfoIncSmooth = LoadWord(ram.fLfoIncSmooth);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = m_iBeatLedOn.load(std::memory_order_relaxed);
    float led = m_fBeatLed.load(std::memory_order_relaxed);

    for (int i = 0; i < frames; ++i)
    {
        led = StepTapAndBeat(kTapTimeoutSamples, static_cast<std::uint32_t>(delayLength), beatCount, ledOn);

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);
        const float side = KSFX::FlushInput(inputs[2][i]);

        inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, k));
        delaySmooth = Guard(KSFX::Smooth(delaySmooth, delayTarget, k));
        feedbackSmooth = Guard(KSFX::Smooth(feedbackSmooth, feedbackTarget, k));
        toneSmooth = Guard(KSFX::Smooth(toneSmooth, toneTarget, k));
        poleSmooth = Guard(KSFX::Smooth(poleSmooth, poleTarget, k));
        wetSmooth = Guard(KSFX::Smooth(wetSmooth, wetTarget, k));
        sensSmooth = Guard(KSFX::Smooth(sensSmooth, sensTarget, k));
        lfoIncSmooth = Guard(KSFX::Smooth(lfoIncSmooth, lfoIncTarget, k));
        const std::int32_t wholeDelay = static_cast<std::int32_t>(delaySmooth * kRead23);
        const std::uint32_t step = static_cast<std::uint32_t>(lfoIncSmooth * kRead23);

        // Interpolates between the two samples fetched in the previous pass: voices of 0.4 and 0.8
        // with a frac of 0.25 give 0.5.
        const float y = voiceA + (voiceB - voiceA) * frac;
        const float h = KSFX::StepLimitedFirstOrder(y, hpfB0, hpfB1, poleSmooth, hpfIn, hpfOut);
        // The new coefficients come after the filter step and so count from the next sample on.
        // With b1 = −b0 a constant input cancels out, whatever the pole; a pole of 0.998 gives b0
        // = 0.999.
        hpfB0 = (poleSmooth + 1.0f) * 0.5f;
        hpfB1 = -hpfB0;

        // Writes the sample prepared in the previous pass, before the read, so that a distance of
        // 0 finds this sample and not the oldest one in the line. As the voices also wait one
        // pass, the path is two samples longer than the distance: at 100 the input is heard 102
        // samples later.
        StoreWord(memory[writePos & mask], nextWrite);
        const float echo = KSFXDly::SoftClipEcho(h);

        // The read distance may swing below zero at short times; it is read at 0 then.
        const float distance = std::fmin(std::fmax(modDelay * kRead23, 0.0f), kMaxReadDistance);
        const std::uint32_t whole = static_cast<std::uint32_t>(distance);
        // Unsigned subtraction and the mask make the index wrap: position 3 less 5 becomes mask −
        // 1. kMaxReadDistance leaves room for the older neighbour, one sample further back.
        voiceA = LoadWord(memory[(writePos - whole) & mask]);
        voiceB = LoadWord(memory[(writePos - whole - 1u) & mask]);
        frac = distance - static_cast<float>(whole);

        // INPUT gives at most 0.5, so two equal channels sum to the level of one. The limit bounds
        // the sum of input and feedback before it goes round the loop again.
        const float v = Limit((left + right) * inputSmooth + feedbackSmooth * echo);
        nextWrite = KSFXDly::StepToneSvf(v, toneSmooth, damping, band, low);

        float modulation;
        // The step alone picks the modulation source. An LFO model also takes the envelope branch
        // while its gliding increment is still below one unit; its init image has SENS at 0, so
        // the follower gives 0 there.
        if (step != 0)
        {
            phase += step;
            const float position = static_cast<float>(static_cast<std::int32_t>(phase)) * kPhaseScale;
            // A triangle of ±0.5: phase 0 gives 0.5, a quarter cycle 0, half a cycle −0.5, three
            // quarters 0 again.
            modulation = 0.5f - std::fabs(position);
        }
        else
        {
            const float follower = std::fmin(16.0f * std::fabs(2.0f * side * sensSmooth), 1.0f);
            // Rises at once and falls by envDecay per sample; at 0.99951184 it takes about 2,048
            // samples to fall to 37 %.
            envPeak = std::fmax(envDecay * envPeak, follower);
            modulation = -envPeak;
        }
        const float readTarget = static_cast<float>(wholeDelay) / kRead23 + depth * modulation;
        // The weights add up to 1, so the distance settles on its target. The filter rounds the
        // LFO's corners and turns a change of TIME into a glide of the read point, heard as a
        // passing pitch shift.
        modDelay = Guard(lfoLpf * modDelay + (1.0f - lfoLpf) * readTarget);

        outputs[0][i] = Limit(left * dryLevel + echo * wetSmooth);
        outputs[1][i] = Limit(right * dryLevel + echo * wetSmooth);
        // Runs on over the full 32 bits and is reduced only by the mask, so passing 2³² causes no
        // jump in the line.
        ++writePos;
    }

    StoreWord(ram.fHpfB0, hpfB0);
    StoreWord(ram.fHpfB1, hpfB1);
    StoreWord(ram.fVoiceA, voiceA);
    StoreWord(ram.fVoiceB, voiceB);
    StoreWord(ram.fNextWrite, nextWrite);
    StoreWord(ram.fFrac, frac);
    StoreWord(ram.fEnvPeak, envPeak);
    StoreWord(ram.iPhase, static_cast<std::int32_t>(phase));
    StoreWord(ram.fHpfIn, hpfIn);
    StoreWord(ram.fHpfOut, hpfOut);
    StoreWord(ram.fSvfBand, band);
    StoreWord(ram.fSvfLow, low);
    StoreWord(ram.fModDelay, modDelay);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(writePos));
    StoreWord(ram.fInputLevelSmooth, inputSmooth);
    StoreWord(ram.fDelaySmooth, delaySmooth);
    StoreWord(ram.fFeedbackSmooth, feedbackSmooth);
    StoreWord(ram.fToneCoefSmooth, toneSmooth);
    StoreWord(ram.fHpfPoleSmooth, poleSmooth);
    StoreWord(ram.fWetLevelSmooth, wetSmooth);
    StoreWord(ram.fSensSmooth, sensSmooth);
    StoreWord(ram.fLfoIncSmooth, lfoIncSmooth);
    StoreWord(ram.iBeatCount, beatCount);
    m_iBeatLedOn.store(ledOn, std::memory_order_relaxed);
    m_fBeatLed.store(led, std::memory_order_relaxed);
}

void CKSFXDlyEcho1Vst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (StoreGuiValue(index, value, n))
        ApplyParameter(m_pModel->roles[index], n, index);
}

void CKSFXDlyEcho1Vst::ApplyParameter(EParam role, int n, int index)
{
    switch (role)
    {
    case kTime:
        m_iTime = n;
        UpdateDelayTime();
        break;
    case kFeedback:
        m_fFeedback = PlainValue(index);
        UpdateFeedBack();
        break;
    case kTone:
        m_fTone = PlainValue(index);
        UpdateTone();
        break;
    case kMix:
        m_fMix = PlainValue(index);
        UpdateMix();
        break;
    case kFactor:
        m_iFactor = n;
        break;
    case kInput:
        m_fInput = PlainValue(index);
        UpdateInputLevel();
        break;
    case kLoDamp:
    case kSpeed:
    case kSens:
        break; // the models' own parameters
    }
}

void CKSFXDlyEcho1Vst::UpdateDelayTime()
{
    AddEventInt(0, &m_pModuleRam->iDelayLength, KSFXDly::DelaySamples(m_iTime, GetCommonRam()[kCommonWordSampleRate]));
}

void CKSFXDlyEcho1Vst::UpdateFeedBack()
{
    // The square gives finer steps at low settings: 0.34 becomes 0.1156.
    AddEventFloat(0, &m_pModuleRam->fFeedbackTarget, KSFXDly::Square(m_fFeedback));
}

void CKSFXDlyEcho1Vst::UpdateTone()
{
    AddEventFloat(0, &m_pModuleRam->fToneCoefTarget, kToneCoefMin + KSFXDly::Square(m_fTone) * (1.0f - kToneCoefMin));
}

void CKSFXDlyEcho1Vst::UpdateInputLevel()
{
    AddEventFloat(0, &m_pModuleRam->fInputLevelTarget, 0.5f * KSFXDly::Square(m_fInput));
}

void CKSFXDlyEcho1Vst::UpdateMix()
{
    AddEventFloat(0, &m_pModuleRam->fWetLevel, KSFXDly::Square(m_fMix));
    // The init image leaves fDryLevel at 0, so the dry signal needs this event to pass.
    AddEventFloat(0, &m_pModuleRam->fDryLevel, 1.0f);
}

void CKSFXDlyEcho1Vst::UpdateLoDamp(int)
{
    SEQCoefficients hpf;
    CalculateHpfCoeffs(kLowCutFrequency, &hpf);
    // Only the pole is kept; ProcessReplacing derives b0 and b1 from its smoothed value.
    AddEventFloat(0, &m_pModuleRam->fHpfPoleTarget, hpf.a1);
}

void CKSFXDlyEcho1Vst::CalcLfoFcCoeff(float hz)
{
    SEQCoefficients lpf;
    CalculateLpfCoeffs(hz, &lpf);
    AddEventFloat(0, &m_pModuleRam->fLfoLpfCoef, lpf.a1);
}

// Empties the line by direct writes but keeps the targets and the smoothed parameter values, so
// the settings go on without a new ramp. The read distance is the exception: fModDelay starts at 0
// and glides back out to the delay time.
void CKSFXDlyEcho1Vst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    float* zeroed[] = {
        &ram.fHpfIn, &ram.fHpfOut, &ram.fSvfBand, &ram.fSvfLow, &ram.fEnvPeak, &ram.fModDelay,
        &ram.fVoiceA, &ram.fVoiceB, &ram.fNextWrite, &ram.fFrac,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iPhase, 0);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    ZeroDelayMemory();
}

