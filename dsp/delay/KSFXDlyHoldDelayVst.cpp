/*
 * Runs the delay loop shared by the hold and reverse effects, sample by sample, on one record of
 * DSP words. SetParameterFromGui and ApplyParameter turn a parameter's role into target words;
 * ProcessReplacing loads them once per block, glides the input, feedback and tone values toward
 * them and writes its running state back at the end. The engine cannot be used until InstallModel
 * has run, because both paths read m_pModel. Recirculation runs forwards in both effects, which
 * differ in where the audible sample is read.
 */
#include "dsp/delay/KSFXDlyHoldDelayVst.h"

#include <climits>
#include <cstring>
#include <initializer_list>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
constexpr float kToneFrequency = 500.0f;
} // namespace

CKSFXDlyHoldDelayVst::CKSFXDlyHoldDelayVst(audioMasterCallback audioMaster)
    : CKSFXDlyTapTempoVst(audioMaster)
{
    m_pDelayMemory = AllocateDelayRam(2, sizeof(SModuleRam), kDelaySamples);
    InitializeHoldDelayCommonRam();
}

CKSFXDlyHoldDelayVst::~CKSFXDlyHoldDelayVst()
{
    FreeDspRam();
}

void CKSFXDlyHoldDelayVst::InstallModel(const SModel& model)
{
    m_pModel = &model;
    setUniqueID(model.uniqueId);
    m_pInitRam = model.initRam;
    // The image holds a null pDelayMemory, so the pointer is set after the copy. The defaults come
    // last because the copy would overwrite the words they set.
    std::memcpy(m_pHoldDelayRam, m_pInitRam, sizeof(SModuleRam));
    m_pHoldDelayRam->pDelayMemory = m_pDelayMemory;
    ZeroDelayMemory();
    CopyParamTable(model.table);
    ApplyDefaults();
}

void CKSFXDlyHoldDelayVst::InitializeHoldDelayCommonRam()
{
    m_pHoldDelayRam = ModuleRecord<SModuleRam>();
    m_pHoldDelayRam->pDelayMemory = m_pDelayMemory;
    ZeroDelayMemory();
    m_iHoldCount.store(0, std::memory_order_relaxed);
    ResetBeatAndTap();
}

void CKSFXDlyHoldDelayVst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pDelayMemory, static_cast<std::size_t>(kDelaySamples));
}

// Finds a parameter by its role, since the models order theirs differently: INPUT is 6 in the hold
// model and 5 in the reverse one. InitializeDspRam uses the result directly as an index, so a role
// table has to contain each role asked for there.
int CKSFXDlyHoldDelayVst::ParamIndex(EParam role) const
{
    for (int i = 0; i < m_pModel->table.numParams; ++i)
        if (m_pModel->roles[i] == role)
            return i;
    return -1;
}

// Zeroes the signal state and the smoothed levels but does not write the time, feedback, tone and
// wet targets, so feedback and tone glide up again to the current settings. The INPUT and HoldInt
// calls near the end must follow the zeroing, since they refill fInputLevelTarget and fHoldCoef.
void CKSFXDlyHoldDelayVst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeHoldDelayCommonRam();
    SModuleRam& ram = *m_pHoldDelayRam;
    AddEventInt(0, &ram.iDelayMask, kDelayMask);
    AddEventFloat(0, &ram.fHoldCoef, 0.0f);
    AddEventInt(0, &ram.iReverse, m_pInitRam->iReverse);
    if (IsReverse())
        AddEventInt(0, &ram.iHoldState, 0);
    else
        AddEventFloat(0, &ram.fDryLevel, 1.0f);
    float* zeroed[] = {
        &ram.fInputLevelTarget, &ram.fLoopGain, &ram.fToneLpf, &ram.fHoldGain, &ram.fReverseEnv, &ram.fNextWrite,
        &ram.fWetSample, &ram.fLoopSample, &ram.fInputLevelSmooth, &ram.fFeedbackSmooth, &ram.fToneCoefSmooth,
        &ram.fWetLevelSmooth,
    };
    for (float* word : zeroed)
        AddEventFloat(0, word, 0.0f);
    for (std::int32_t* word : { &ram.iReadPos, &ram.iLoopPos, &ram.iWritePos, &ram.iBeatCount })
        AddEventInt(0, word, 0);
    CopyParamTable(m_pModel->table);
    // INPUT comes back at 100 whatever it was; the reverse model also puts HOLD back.
    SetParameterFromGui(ParamIndex(kInput), 100.0f);
    if (IsReverse())
        SetParameterFromGui(ParamIndex(kHold), m_amParamDesc[ParamIndex(kHold)].fDefault);
    SetParameterFromGui(ParamIndex(kHoldInt), m_amParamDesc[ParamIndex(kHoldInt)].fDefault);
    SetStateOfInitialize(true);
}

void CKSFXDlyHoldDelayVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pHoldDelayRam;
    float* const memory = m_pDelayMemory;
    const float k = GetSmoothingCoef();

    const std::uint32_t mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask) & kDelayMask);
    const bool reverse = LoadWord(ram.iReverse) != 0;
    const std::int32_t holdState = LoadWord(ram.iHoldState);
    const float holdCoef = LoadWord(ram.fHoldCoef);
    const float dryLevel = LoadWord(ram.fDryLevel);
    const float wetTarget = LoadWord(ram.fWetLevel);
    // Read distances stay inside the memory whatever the word holds.
    const float lengthWord = LoadWord(ram.fDelayLength);
    // A NaN fails the first comparison and becomes 0. At a rate of 96,000 Hz, 8,000 ms would be
    // 768,000 samples and is held at 524,287.
    const float length = lengthWord > 0.0f ? (lengthWord < static_cast<float>(kDelayMask) ? lengthWord
                                                                                           : static_cast<float>(kDelayMask))
                                           : 0.0f;
    const std::uint32_t delay = static_cast<std::uint32_t>(length);
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float toneTarget = LoadWord(ram.fToneCoefTarget);
    const float inputTarget = LoadWord(ram.fInputLevelTarget);

    float loopGain = LoadWord(ram.fLoopGain);
    float toneLpf = LoadWord(ram.fToneLpf);
    float holdGain = LoadWord(ram.fHoldGain);
    float reverseEnv = LoadWord(ram.fReverseEnv);
    float nextWrite = LoadWord(ram.fNextWrite);
    float wetSample = LoadWord(ram.fWetSample);
    float loopSample = LoadWord(ram.fLoopSample);
    // Positions are unsigned and wrap at 2³², a multiple of 524,288, so the masked index runs on
    // without a jump.
    std::uint32_t readPos = static_cast<std::uint32_t>(LoadWord(ram.iReadPos));
    std::uint32_t loopPos = static_cast<std::uint32_t>(LoadWord(ram.iLoopPos));
    float inputSmooth = LoadWord(ram.fInputLevelSmooth);
    float feedbackSmooth = LoadWord(ram.fFeedbackSmooth);
    float toneSmooth = LoadWord(ram.fToneCoefSmooth);
    float wetSmooth = LoadWord(ram.fWetLevelSmooth);
    std::uint32_t writePos = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t holdCount = m_iHoldCount.load(std::memory_order_relaxed);
    std::int32_t ledOn = m_iBeatLedOn.load(std::memory_order_relaxed);
    float led = m_fBeatLed.load(std::memory_order_relaxed);
    const int tapTimeout = m_pModel->tapTimeoutSamples;

    for (int i = 0; i < frames; ++i)
    {
        led = StepTapAndBeat(tapTimeout, delay, beatCount, ledOn);

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, k));
        feedbackSmooth = Guard(KSFX::Smooth(feedbackSmooth, feedbackTarget, k));
        toneSmooth = Guard(KSFX::Smooth(toneSmooth, toneTarget, k));
        wetSmooth = reverse ? wetTarget : Guard(KSFX::Smooth(wetSmooth, wetTarget, k));

        // Stores the value worked out one pass earlier, ahead of the reads below, so that a
        // distance of 0 finds it in place. As the samples read are also used one pass later, a
        // distance of 1,000 gives a loop of 1,002 samples.
        StoreWord(memory[writePos & mask], nextWrite);
        loopPos = writePos - delay;

        if (!reverse)
            readPos = loopPos;
        else
        {
            // Each window starts at the newest sample and walks back while the write
            // position walks on; the envelope closes before the two meet.
            const std::int32_t ahead = static_cast<std::int32_t>(readPos - loopPos);
            // The distance shrinks by 2 per sample, as readPos steps back while loopPos steps on.
            // With a delay of 1,000 it runs 999, 997 … 1, −1 and then restarts, so a window lasts
            // about half the delay, and the 882 of the fade pass in 441 samples.
            const float aim = ahead > kReverseFadeDistance ? 1.0f : 0.0f;
            reverseEnv = Guard(holdCoef * reverseEnv + (1.0f - holdCoef) * aim);
            wetSample *= reverseEnv;
            readPos = ahead > 0 ? readPos - 1u : writePos;
        }

        const float u = Limit(inputSmooth * left + inputSmooth * right);
        // The tone filter acts on the input alone, outside the loop, so the repeats are not dulled
        // further on each round.
        toneLpf = Guard(toneSmooth * toneLpf + (1.0f - toneSmooth) * u);
        nextWrite = Limit(loopSample * loopGain + toneLpf);

        outputs[0][i] = Limit(left * dryLevel + wetSample * wetSmooth);
        outputs[1][i] = Limit(right * dryLevel + wetSample * wetSmooth);

        // A state of 1 (HOLD off) aims the gain at the feedback level and keeps the count at 0; −1
        // (HOLD on) aims it at 1.
        float aim = 1.0f;
        if (holdState > 0)
        {
            aim = feedbackSmooth;
            holdCount = 0;
        }
        holdGain = Guard(holdCoef * holdGain + (1.0f - holdCoef) * aim);
        float newGain = holdGain;
        // The glide only approaches 1.0, and a gain just below it would let a held loop fade. Once
        // the count passes 2,205 samples, 50 ms at 44,100 Hz, exactly 1.0 takes over and the count
        // is kept from growing.
        if (holdState < 0 && holdCount > kHoldEngageSamples)
        {
            holdCount = kHoldEngageSamples + 1;
            newGain = 1.0f;
        }
        loopGain = Limit(newGain);

        // With reverse on, the outputs hear readPos while the loop still recirculates from
        // loopPos; otherwise both positions are the same.
        wetSample = LoadWord(memory[readPos & mask]);
        loopSample = LoadWord(memory[loopPos & mask]);
        ++writePos;
        // Saturates because state 0 neither clears nor holds the count, and signed overflow is
        // undefined.
        if (holdCount < INT_MAX)
            ++holdCount;
    }

    StoreWord(ram.fLoopGain, loopGain);
    StoreWord(ram.fToneLpf, toneLpf);
    StoreWord(ram.fHoldGain, holdGain);
    StoreWord(ram.fReverseEnv, reverseEnv);
    StoreWord(ram.fNextWrite, nextWrite);
    StoreWord(ram.fWetSample, wetSample);
    StoreWord(ram.fLoopSample, loopSample);
    StoreWord(ram.iReadPos, static_cast<std::int32_t>(readPos));
    StoreWord(ram.iLoopPos, static_cast<std::int32_t>(loopPos));
    StoreWord(ram.fInputLevelSmooth, inputSmooth);
    StoreWord(ram.fFeedbackSmooth, feedbackSmooth);
    StoreWord(ram.fToneCoefSmooth, toneSmooth);
    StoreWord(ram.fWetLevelSmooth, wetSmooth);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(writePos));
    StoreWord(ram.iBeatCount, beatCount);
    m_iHoldCount.store(holdCount, std::memory_order_relaxed);
    m_iBeatLedOn.store(ledOn, std::memory_order_relaxed);
    m_fBeatLed.store(led, std::memory_order_relaxed);
}

void CKSFXDlyHoldDelayVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (StoreGuiValue(index, value, n))
        ApplyParameter(m_pModel->roles[index], n, index);
}

void CKSFXDlyHoldDelayVst::ApplyParameter(EParam role, int n, int index)
{
    SModuleRam& ram = *m_pHoldDelayRam;
    switch (role)
    {
    case kTime:
        m_iTime = n;
        UpdateTime();
        break;
    case kFeedback:
        m_fFeedback = PlainValue(index);
        UpdateFeedback();
        break;
    case kTone:
        m_fTone = PlainValue(index);
        UpdateTone();
        break;
    case kMix:
        m_fMix = PlainValue(index);
        // The reverse effect moves wet and dry together; the hold effect moves only the wet level
        // and leaves the dry one at the 1.0 of its starting record.
        if (IsReverse())
        {
            AddEventFloat(0, &ram.fWetLevel, CalculateCCurve(m_fMix));
            AddEventFloat(0, &ram.fDryLevel, CalculateRevCCurve(m_fMix));
        }
        else
            AddEventFloat(0, &ram.fWetLevel, KSFXDly::Square(m_fMix));
        break;
    case kHold:
        m_iHold = n;
        AddEventInt(0, &ram.iHoldState, n != 0 ? -1 : 1);
        break;
    case kFactor:
        m_iFactor = n;
        break;
    case kInput:
        m_fInput = PlainValue(index);
        UpdateInput();
        break;
    case kHoldInt:
        m_iHoldInt = n;
        UpdateHoldInt();
        break;
    }
}

void CKSFXDlyHoldDelayVst::UpdateTime()
{
    const float rate = GetCommonRam()[kCommonWordSampleRate];
    AddEventFloat(0, &m_pHoldDelayRam->fDelayLength, static_cast<float>(m_iTime) * 0.001f * rate);
}

void CKSFXDlyHoldDelayVst::UpdateFeedback()
{
    AddEventFloat(0, &m_pHoldDelayRam->fFeedbackTarget, KSFXDly::Square(m_fFeedback));
}

// The result is the pole of the input filter. With the square at 0 it is the full a1 of the 500 Hz
// low-pass, the strongest filtering; with the square at 1 it is 0 and the input passes unfiltered.
void CKSFXDlyHoldDelayVst::UpdateTone()
{
    SEQCoefficients lpf;
    CalculateLpfCoeffs(kToneFrequency, &lpf);
    AddEventFloat(0, &m_pHoldDelayRam->fToneCoefTarget, (1.0f - KSFXDly::Square(m_fTone)) * lpf.a1);
}

void CKSFXDlyHoldDelayVst::UpdateInput()
{
    AddEventFloat(0, &m_pHoldDelayRam->fInputLevelTarget, 0.5f * KSFXDly::Square(m_fInput));
}

// The coefficient times the fades of the reverse windows as well as the HOLD glide, because
// ProcessReplacing uses fHoldCoef for both.
void CKSFXDlyHoldDelayVst::UpdateHoldInt()
{
    AddEventFloat(0, &m_pHoldDelayRam->fHoldCoef, CalculateTimeConstantCoeff(static_cast<float>(m_iHoldInt)));
}

// Empties the loop but keeps the settings: targets and smoothed levels stay, so sound resumes
// without a new glide. fNextWrite, fWetSample and fLoopSample are cleared with the memory because
// they hold samples on their way in or out of it.
void CKSFXDlyHoldDelayVst::ClearDspRam()
{
    SModuleRam& ram = *m_pHoldDelayRam;
    float* zeroed[] = {
        &ram.fToneLpf, &ram.fHoldGain, &ram.fReverseEnv, &ram.fLoopGain,
        &ram.fNextWrite, &ram.fWetSample, &ram.fLoopSample,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    for (std::int32_t* word : { &ram.iWritePos, &ram.iBeatCount, &ram.iReadPos, &ram.iLoopPos })
        StoreWord(*word, 0);
    ZeroDelayMemory();
}
