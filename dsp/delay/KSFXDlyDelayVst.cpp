#include "dsp/delay/KSFXDlyDelayVst.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
constexpr std::size_t kDelayMemoryFloats = 2 * static_cast<std::size_t>(CKSFXDlyDelayVst::kDelayFrames);

// The tone low-pass is designed at 500 Hz; TONE takes its pole from full to none.
constexpr float kToneFrequency = 500.0f;
} // namespace

CKSFXDlyDelayVst::CKSFXDlyDelayVst(audioMasterCallback audioMaster)
    : CKSFXDlyTapTempoVst(audioMaster)
{
    m_pDelayMemory = AllocateDelayRam(3, sizeof(SModuleRam), kDelayMemoryFloats);
    m_pModuleRam = ModuleRecord<SModuleRam>();
    InitializeDelayCommonRam();
}

CKSFXDlyDelayVst::~CKSFXDlyDelayVst()
{
    FreeDspRam();
}

void CKSFXDlyDelayVst::InstallModel(const SModel& model)
{
    m_pModel = &model;
    setUniqueID(model.uniqueId);
    m_pInitRam = model.initRam;
    std::memcpy(m_pModuleRam, m_pInitRam, sizeof(SModuleRam));
    m_pModuleRam->pDelayMemory = m_pDelayMemory;
    ZeroDelayMemory();
    CopyParamTable(model.table);
    ApplyDefaults();
}

void CKSFXDlyDelayVst::InitializeDelayCommonRam()
{
    m_pModuleRam = ModuleRecord<SModuleRam>();
    m_pModuleRam->pDelayMemory = m_pDelayMemory;
    ZeroDelayMemory();
    ResetBeatAndTap();
}

void CKSFXDlyDelayVst::InitializeModelRam(bool keepTapRatio, bool keepRhythmGains)
{
    InitializeCommonRam();
    InitializeDelayCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    const SModuleRam& image = *m_pInitRam;
    AddEventInt(0, &ram.iDelayMask, image.iDelayMask);
    AddEventInt(0, &ram.iTapMode, image.iTapMode);
    AddEventInt(0, &ram.iRhythmMix, image.iRhythmMix);
    AddEventInt(0, &ram.iCrossFeed, image.iCrossFeed);
    AddEventInt(0, &ram.iTapDouble, image.iTapDouble);
    AddEventFloat(0, &ram.fEnvDecay, image.fEnvDecay);
    if (!keepTapRatio)
        AddEventFloat(0, &ram.fTapRatio, image.fTapRatio);
    if (!keepRhythmGains)
    {
        AddEventFloat(0, &ram.fTap1Gain, 0.0f);
        AddEventFloat(0, &ram.fTap2Gain, 0.0f);
    }
    float* zeroed[] = {
        &ram.fInputLevelTarget, &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fHpfIn, &ram.fHpfOut, &ram.fEnvCoef,
        &ram.fToneLpfL, &ram.fToneLpfR, &ram.fDuckEnv, &ram.fEnvPeak, &ram.fTap1Sample, &ram.fTap2Sample,
        &ram.fNextWriteL, &ram.fNextWriteR, &ram.fRhythmSum, &ram.fInputLevelSmooth, &ram.fFeedbackSmooth,
        &ram.fToneCoefSmooth, &ram.fDuckSmooth, &ram.fWetLevelSmooth,
    };
    for (float* word : zeroed)
        AddEventFloat(0, word, 0.0f);
    AddEventInt(0, &ram.iWritePos, 0);
    AddEventInt(0, &ram.iBeatCount, 0);
    CopyParamTable(m_pModel->table);
    // INPUT comes back at 100 whatever it was; the hidden side-chain rows at their defaults.
    for (EParam role : { kInput, kHpf, kEnvInt })
    {
        const int index = ParamIndex(role);
        SetParameterFromGui(index, role == kInput ? 100.0f : m_amParamDesc[index].fDefault);
    }
    SetStateOfInitialize(true);
}

void CKSFXDlyDelayVst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryFloats);
}

int CKSFXDlyDelayVst::ParamIndex(EParam role) const
{
    for (int i = 0; i < m_pModel->table.numParams; ++i)
        if (m_pModel->roles[i] == role)
            return i;
    return -1;
}

void CKSFXDlyDelayVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    float* const memory = m_pDelayMemory;
    const float k = GetSmoothingCoef();

    // Coefficient words, read once per block.
    const std::uint32_t mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask) & kDelayMask);
    const std::int32_t tapMode = LoadWord(ram.iTapMode);
    const bool rhythmMix = LoadWord(ram.iRhythmMix) != 0;
    const bool crossFeed = LoadWord(ram.iCrossFeed) != 0;
    const bool tapDouble = LoadWord(ram.iTapDouble) != 0;
    const float tapRatio = LoadWord(ram.fTapRatio);
    const float inputTarget = LoadWord(ram.fInputLevelTarget);
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float envDecay = LoadWord(ram.fEnvDecay);
    const float envCoef = LoadWord(ram.fEnvCoef);
    const float wetTarget = LoadWord(ram.fWetLevel);
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float toneTarget = LoadWord(ram.fToneCoefTarget);
    const float duckTarget = LoadWord(ram.fDuckTarget);
    const float tap1Gain = LoadWord(ram.fTap1Gain);
    const float tap2Gain = LoadWord(ram.fTap2Gain);

    // Read distances stay inside the memory whatever the words hold.
    std::int32_t delayLength = LoadWord(ram.iDelayLength);
    delayLength = delayLength < 0 ? 0 : (delayLength > kDelayMask ? kDelayMask : delayLength);
    const std::uint32_t d1 = static_cast<std::uint32_t>(delayLength);
    float tap2Distance = static_cast<float>(delayLength);
    if (tapMode == 1 || (tapMode != 0 && (rhythmMix || !tapDouble)))
        tap2Distance = static_cast<float>(delayLength) * tapRatio;
    else if (tapMode != 0)
        tap2Distance = 2.0f * (static_cast<float>(delayLength) * tapRatio);
    tap2Distance = std::fmin(std::fmax(tap2Distance, 0.0f), static_cast<float>(kDelayMask));
    const std::uint32_t d2 = static_cast<std::uint32_t>(tap2Distance);
    const std::uint32_t tap2Lane = tapMode == -1 ? 0u : 1u;
    const bool monoFeed = tapMode != 0 && tapMode != 1;

    // States.
    float toneL = LoadWord(ram.fToneLpfL);
    float toneR = LoadWord(ram.fToneLpfR);
    float duckEnv = LoadWord(ram.fDuckEnv);
    float hpfIn = LoadWord(ram.fHpfIn);
    float hpfOut = LoadWord(ram.fHpfOut);
    float envPeak = LoadWord(ram.fEnvPeak);
    float tap1 = LoadWord(ram.fTap1Sample);
    float tap2 = LoadWord(ram.fTap2Sample);
    float nextL = LoadWord(ram.fNextWriteL);
    float nextR = LoadWord(ram.fNextWriteR);
    float rhythmSum = LoadWord(ram.fRhythmSum);
    std::uint32_t writePos = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    float inputSmooth = LoadWord(ram.fInputLevelSmooth);
    float feedbackSmooth = LoadWord(ram.fFeedbackSmooth);
    float toneSmooth = LoadWord(ram.fToneCoefSmooth);
    float duckSmooth = LoadWord(ram.fDuckSmooth);
    float wetSmooth = LoadWord(ram.fWetLevelSmooth);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = m_iBeatLedOn.load(std::memory_order_relaxed);
    float led = m_fBeatLed.load(std::memory_order_relaxed);

    // The feed, the cross feed and the rhythm mix hold for the whole block: each
    // combination runs its own loop, so no sample tests them.
    const auto run = [&](auto monoForm, auto crossForm, auto rhythmForm) __attribute__((always_inline)) {
        constexpr bool kMonoFeed = decltype(monoForm)::value;
        constexpr bool kCrossFeed = decltype(crossForm)::value;
        constexpr bool kRhythmMix = decltype(rhythmForm)::value;
        for (int i = 0; i < frames; ++i)
        {
            led = StepTapAndBeat(kTapTimeoutSamples, d1, beatCount, ledOn);

            const float left = KSFX::FlushInput(inputs[0][i]);
            const float right = KSFX::FlushInput(inputs[1][i]);
            const float side = KSFX::FlushInput(inputs[2][i]);

            inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, k));
            feedbackSmooth = Guard(KSFX::Smooth(feedbackSmooth, feedbackTarget, k));
            toneSmooth = Guard(KSFX::Smooth(toneSmooth, toneTarget, k));
            duckSmooth = Guard(KSFX::Smooth(duckSmooth, duckTarget, k));
            wetSmooth = Guard(KSFX::Smooth(wetSmooth, wetTarget, k));

            float leftFeed = left;
            if constexpr (kMonoFeed)
                leftFeed = 0.5f * left + 0.5f * right;
            const float gain = Limit(2.0f * inputSmooth);
            const float inL = Limit(leftFeed * gain);
            const float inR = Limit(right * gain);

            const std::uint32_t frame = writePos & mask;
            StoreWord(memory[2 * frame], nextL);
            StoreWord(memory[2 * frame + 1], nextR);

            const float uL = Limit(tap1 * feedbackSmooth + inL);
            const float uR = Limit(tap2 * feedbackSmooth + inR);
            toneL = Guard((1.0f - toneSmooth) * uL + toneSmooth * toneL);
            toneR = Guard((1.0f - toneSmooth) * uR + toneSmooth * toneR);
            nextL = kCrossFeed ? toneR : toneL;
            nextR = kCrossFeed ? toneL : toneR;

            // Ducking: a peak follower on the high-passed side chain pulls the repeats down.
            const float s = Limit(0.5f * side);
            const float h = Guard(hpfB0 * s + hpfB1 * hpfIn + hpfA1 * hpfOut);
            hpfIn = s;
            hpfOut = h;
            const float e = std::fabs(Limit(32.0f * h * duckSmooth));
            envPeak = std::fmax(envDecay * envPeak, e);
            const float previousEnv = duckEnv;
            duckEnv = Guard(envCoef * previousEnv + (1.0f - envCoef) * envPeak);
            const float wet = (1.0f - previousEnv) * wetSmooth;

            float outL;
            float outR;
            if constexpr (kRhythmMix)
            {
                const float previousSum = rhythmSum;
                rhythmSum = Limit(tap1Gain * tap1 + tap2Gain * tap2);
                outL = Limit(left + previousSum * wet);
                outR = Limit(right + rhythmSum * wet);
            }
            else
            {
                outL = Limit(left + tap1 * wet);
                outR = Limit(right + (tap2 + rhythmSum) * wet);
            }
            outputs[0][i] = outL;
            outputs[1][i] = outR;

            tap1 = LoadWord(memory[2 * ((writePos - d1) & mask)]);
            tap2 = LoadWord(memory[2 * ((writePos - d2) & mask) + tap2Lane]);
            ++writePos;
        }
    };
    const auto withRhythm = [&](auto monoForm, auto crossForm) __attribute__((always_inline)) {
        if (rhythmMix)
            run(monoForm, crossForm, std::true_type {});
        else
            run(monoForm, crossForm, std::false_type {});
    };
    const auto withCross = [&](auto monoForm) __attribute__((always_inline)) {
        if (crossFeed)
            withRhythm(monoForm, std::true_type {});
        else
            withRhythm(monoForm, std::false_type {});
    };
    if (monoFeed)
        withCross(std::true_type {});
    else
        withCross(std::false_type {});

    StoreWord(ram.fToneLpfL, toneL);
    StoreWord(ram.fToneLpfR, toneR);
    StoreWord(ram.fDuckEnv, duckEnv);
    StoreWord(ram.fHpfIn, hpfIn);
    StoreWord(ram.fHpfOut, hpfOut);
    StoreWord(ram.fEnvPeak, envPeak);
    StoreWord(ram.fTap1Sample, tap1);
    StoreWord(ram.fTap2Sample, tap2);
    StoreWord(ram.fNextWriteL, nextL);
    StoreWord(ram.fNextWriteR, nextR);
    StoreWord(ram.fRhythmSum, rhythmSum);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(writePos));
    StoreWord(ram.fInputLevelSmooth, inputSmooth);
    StoreWord(ram.fFeedbackSmooth, feedbackSmooth);
    StoreWord(ram.fToneCoefSmooth, toneSmooth);
    StoreWord(ram.fDuckSmooth, duckSmooth);
    StoreWord(ram.fWetLevelSmooth, wetSmooth);
    StoreWord(ram.iBeatCount, beatCount);
    m_iBeatLedOn.store(ledOn, std::memory_order_relaxed);
    m_fBeatLed.store(led, std::memory_order_relaxed);
}

void CKSFXDlyDelayVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (StoreGuiValue(index, value, n))
        ApplyParameter(m_pModel->roles[index], n, index);
}

void CKSFXDlyDelayVst::ApplyParameter(EParam role, int n, int index)
{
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
    case kDucking:
        m_fDucking = PlainValue(index);
        UpdateDucking();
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
        UpdateInput();
        break;
    case kHpf:
        m_iHpf = n;
        UpdateHpfCoeffs();
        break;
    case kEnvInt:
        m_iEnvInt = n;
        UpdateEnvIntCoeffs();
        break;
    case kTapTime:
    case kRhythm:
        break; // the models' own parameters
    }
}

void CKSFXDlyDelayVst::UpdateTime()
{
    AddEventInt(0, &m_pModuleRam->iDelayLength, KSFXDly::DelaySamples(m_iTime, GetCommonRam()[kCommonWordSampleRate]));
}

void CKSFXDlyDelayVst::UpdateFeedback()
{
    AddEventFloat(0, &m_pModuleRam->fFeedbackTarget, KSFXDly::Square(m_fFeedback));
}

void CKSFXDlyDelayVst::UpdateTone()
{
    SEQCoefficients lpf;
    CalculateLpfCoeffs(kToneFrequency, &lpf);
    AddEventFloat(0, &m_pModuleRam->fToneCoefTarget, (1.0f - KSFXDly::Square(m_fTone)) * lpf.a1);
}

void CKSFXDlyDelayVst::UpdateDucking()
{
    AddEventFloat(0, &m_pModuleRam->fDuckTarget, KSFXDly::Square(m_fDucking));
}

void CKSFXDlyDelayVst::UpdateMix()
{
    AddEventFloat(0, &m_pModuleRam->fWetLevel, KSFXDly::Square(m_fMix));
}

void CKSFXDlyDelayVst::UpdateInput()
{
    AddEventFloat(0, &m_pModuleRam->fInputLevelTarget, 0.5f * KSFXDly::Square(m_fInput));
}

void CKSFXDlyDelayVst::UpdateHpfCoeffs()
{
    SEQCoefficients hpf;
    CalculateHpfCoeffs(static_cast<float>(m_iHpf), &hpf);
    AddEventFloat(0, &m_pModuleRam->fHpfB0, hpf.b0);
    AddEventFloat(0, &m_pModuleRam->fHpfB1, hpf.b1);
    AddEventFloat(0, &m_pModuleRam->fHpfA1, hpf.a1);
}

void CKSFXDlyDelayVst::UpdateEnvIntCoeffs()
{
    AddEventFloat(0, &m_pModuleRam->fEnvCoef, CalculateTimeConstantCoeff(static_cast<float>(m_iEnvInt)));
}

void CKSFXDlyDelayVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    float* zeroed[] = {
        &ram.fToneLpfL, &ram.fToneLpfR, &ram.fDuckEnv, &ram.fHpfIn, &ram.fHpfOut, &ram.fEnvPeak,
        &ram.fTap1Sample, &ram.fTap2Sample, &ram.fNextWriteL, &ram.fNextWriteR, &ram.fRhythmSum,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iBeatCount, 0);
    StoreWord(ram.iWritePos, 0);
    ZeroDelayMemory();
}
