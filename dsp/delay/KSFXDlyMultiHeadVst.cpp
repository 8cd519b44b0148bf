/*
 * Reads one mono delay memory at three distances and mixes the heads chosen by MODE into a single
 * echo. The mix is low-cut and soft-clipped, then goes both to the outputs and, scaled by the
 * feedback, back through the tone filter together with the input, so each repeat is filtered
 * again. SetParameterFromGui turns settings into words of the module record; ProcessReplacing
 * loads them at the start of a block and stores its filter, head and position state at the end.
 * The constructor prepares record and memory before either can run.
 */
#include "dsp/delay/KSFXDlyMultiHeadVst.h"

#include "dsp/framework/Sections.h"

#include <cstring>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
using Text = KSFXDly::EValueText;

// Lowest tone coefficient: one single-precision step above 0.0703125.
constexpr float kToneCoefMin = 0.0703125074505806f;

// MODE index: gains of heads 1, 2, 3.
const float kModeHeads[CKSFXDlyMultiHeadVst::kNumModes][3] = {
    { 0.0f, 0.0f, 1.0f },
    { 1.0f, 1.0f, 0.0f },
    { 0.0f, 1.0f, 1.0f },
    { 1.0f, 0.0f, 1.0f },
    { 1.0f, 1.0f, 1.0f },
};

// One entry per descriptor row, in the same order. SetParameterFromGui switches on this index, so
// moving a row means moving its case constant too.
const Text kTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kListNumber,
                        Text::kTenth, Text::kFactor, Text::kTenth };

// Levels, head gains and low-cut coefficients start at 0, so the record gives no sound until the
// defaults and UpdateLowCut have been applied.
constexpr CKSFXDlyMultiHeadVst::SModuleRam initImage()
{
    CKSFXDlyMultiHeadVst::SModuleRam ram {};
    ram.iDelayMask = CKSFXDlyMultiHeadVst::kDelayMask;
    ram.fSvfDamping = CKSFXDlyMultiHeadVst::kSvfDamping;
    ram.afHeadRatio[0] = CKSFXDlyMultiHeadVst::kHead1Ratio;
    ram.afHeadRatio[1] = CKSFXDlyMultiHeadVst::kHead2Ratio;
    return ram;
}
} // namespace

// (E exp pedal, F foot switch, T tap tempo in the last three fields.)
const SParamDesc CKSFXDlyMultiHeadVst::sm_amDlyMultiHeadParamDesc[kNumParams] = {
    { kParamKindMilliseconds, "TIME", "ms", 2000, 1.0f, 1.0f, 2000.0f, 205.0f, 0, 1, 1 },
    { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 40.0f, 1, 0, 0 },
    { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 52.0f, 1, 0, 0 },
    { kParamKindList, "MODE", "", 5, 1.0f, 0.0f, 4.0f, 2.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 60.0f, 1, 0, 0 },
    { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 },
    { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
};
const CKSFXDlyMultiHeadVst::SModuleRam CKSFXDlyMultiHeadVst::sm_mInitRamFxDlyMultiHead = initImage();

namespace
{
const CKSFXDlyTapTempoVst::SParamTable kParamTable = {
    "MULTI HEAD", CKSFXDlyMultiHeadVst::sm_amDlyMultiHeadParamDesc, kTexts,
    CKSFXDlyMultiHeadVst::kNumUserParams, CKSFXDlyMultiHeadVst::kNumParams, true, nullptr,
};
} // namespace

CKSFXDlyMultiHeadVst::CKSFXDlyMultiHeadVst(audioMasterCallback audioMaster)
    : CKSFXDlyTapTempoVst(audioMaster)
{
    setUniqueID(vstFourCharId("DEMH"));
    m_pDelayMemory = AllocateDelayRam(2, sizeof(SModuleRam), kDelaySamples);
    m_pModuleRam = ModuleRecord<SModuleRam>();
    ZeroDelayMemory();
    m_pInitRam = &sm_mInitRamFxDlyMultiHead;
    // The copy replaces the whole record, pDelayMemory included, so the pointer, the parameter
    // words and the low-cut coefficients all have to be written after it.
    std::memcpy(m_pModuleRam, m_pInitRam, sizeof(SModuleRam));
    m_pModuleRam->pDelayMemory = m_pDelayMemory;
    CopyParamTable(kParamTable);
    ApplyDefaults();
    UpdateLowCut();
    ResetBeatAndTap();
}

CKSFXDlyMultiHeadVst::~CKSFXDlyMultiHeadVst()
{
    FreeDspRam();
}

void CKSFXDlyMultiHeadVst::ZeroDelayMemory()
{
    KSFX::ZeroWords(m_pDelayMemory, static_cast<std::size_t>(kDelaySamples));
}

// The corner is fixed and no parameter leads here, so this must be called again after the three
// coefficients have been cleared, as InitializeDspRam does.
void CKSFXDlyMultiHeadVst::UpdateLowCut()
{
    SEQCoefficients hpf;
    CalculateHpfCoeffs(kLowCutFrequency, &hpf);
    AddEventFloat(0, &m_pModuleRam->fHpfB0, hpf.b0);
    AddEventFloat(0, &m_pModuleRam->fHpfB1, hpf.b1);
    AddEventFloat(0, &m_pModuleRam->fHpfA1, hpf.a1);
}

// Clamps the full distance before scaling it, so a negative length gives 0 for all three heads.
// The casts drop the fraction: heads land on whole samples and need no interpolation.
void CKSFXDlyMultiHeadVst::HeadDistances(std::int32_t delayLength, std::uint32_t distances[3])
{
    const std::int32_t d = delayLength < 0 ? 0 : (delayLength > kDelayMask ? kDelayMask : delayLength);
    distances[0] = static_cast<std::uint32_t>(static_cast<float>(d) * kHead1Ratio);
    distances[1] = static_cast<std::uint32_t>(kHead2Ratio * static_cast<float>(d));
    distances[2] = static_cast<std::uint32_t>(d);
}

void CKSFXDlyMultiHeadVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    float* const memory = m_pDelayMemory;
    const float k = GetSmoothingCoef();

    const std::uint32_t mask = static_cast<std::uint32_t>(LoadWord(ram.iDelayMask) & kDelayMask);
    std::uint32_t distance[3];
    HeadDistances(LoadWord(ram.iDelayLength), distance);
    const float inputTarget = LoadWord(ram.fInputLevelTarget);
    const float feedbackTarget = LoadWord(ram.fFeedbackTarget);
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float damping = LoadWord(ram.fSvfDamping);
    const float toneTarget = LoadWord(ram.fToneCoefTarget);
    // Head gains and the dry level are used as loaded, without smoothing, so a MODE change
    // switches the heads at a block boundary.
    const float gain[3] = { LoadWord(ram.afHeadGain[0]), LoadWord(ram.afHeadGain[1]), LoadWord(ram.afHeadGain[2]) };
    const float wetTarget = LoadWord(ram.fWetLevel);
    const float dryLevel = LoadWord(ram.fDryLevel);

    float head[3] = { LoadWord(ram.afHead[0]), LoadWord(ram.afHead[1]), LoadWord(ram.afHead[2]) };
    float nextWrite = LoadWord(ram.fNextWrite);
    float band = LoadWord(ram.fSvfBand);
    float low = LoadWord(ram.fSvfLow);
    float hpfIn = LoadWord(ram.fHpfIn);
    float hpfOut = LoadWord(ram.fHpfOut);
    std::uint32_t writePos = static_cast<std::uint32_t>(LoadWord(ram.iWritePos));
    float inputSmooth = LoadWord(ram.fInputLevelSmooth);
    float feedbackSmooth = LoadWord(ram.fFeedbackSmooth);
    float toneSmooth = LoadWord(ram.fToneCoefSmooth);
    float wetSmooth = LoadWord(ram.fWetLevelSmooth);
    std::int32_t beatCount = LoadWord(ram.iBeatCount);
    std::int32_t ledOn = m_iBeatLedOn.load(std::memory_order_relaxed);
    float led = m_fBeatLed.load(std::memory_order_relaxed);

    for (int i = 0; i < frames; ++i)
    {
        // Takes the full distance of head 3, even in a mode where that head is silent.
        led = StepTapAndBeat(kTapTimeoutSamples, distance[2], beatCount, ledOn);

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);

        inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, k));
        feedbackSmooth = Guard(KSFX::Smooth(feedbackSmooth, feedbackTarget, k));
        toneSmooth = Guard(KSFX::Smooth(toneSmooth, toneTarget, k));
        wetSmooth = Guard(KSFX::Smooth(wetSmooth, wetTarget, k));

        // The heads are added without normalising: with all three on, samples of 0.3 each give 0.9
        // ahead of the low cut.
        const float sum = head[0] * gain[0] + head[1] * gain[1] + head[2] * gain[2];
        const float y = KSFX::StepLimitedFirstOrder(sum, hpfB0, hpfB1, hpfA1, hpfIn, hpfOut);
        // Stores the value from the previous pass before the heads are read below, so a distance
        // of 0 picks it up at once. The heads are used one pass after reading, so a distance of
        // 1,000 comes back after 1,002 samples.
        StoreWord(memory[writePos & mask], nextWrite);
        const float echo = KSFXDly::SoftClipEcho(y);

        // The loop takes the echo ahead of the wet level, so turning MIX down does not change the
        // repeats in the memory.
        const float v = Limit(Guard(feedbackSmooth * echo + (left + right) * inputSmooth));
        nextWrite = KSFXDly::StepToneSvf(v, toneSmooth, damping, band, low);

        outputs[0][i] = Limit(Guard(left * dryLevel + echo * wetSmooth));
        outputs[1][i] = Limit(Guard(right * dryLevel + echo * wetSmooth));

        // Silent heads are read too, so that a MODE change finds a current sample in each of them.
        for (int h = 0; h < 3; ++h)
            head[h] = LoadWord(memory[(writePos - distance[h]) & mask]);
        ++writePos;
    }

    for (int h = 0; h < 3; ++h)
        StoreWord(ram.afHead[h], head[h]);
    StoreWord(ram.fNextWrite, nextWrite);
    StoreWord(ram.fSvfBand, band);
    StoreWord(ram.fSvfLow, low);
    StoreWord(ram.fHpfIn, hpfIn);
    StoreWord(ram.fHpfOut, hpfOut);
    StoreWord(ram.iWritePos, static_cast<std::int32_t>(writePos));
    StoreWord(ram.fInputLevelSmooth, inputSmooth);
    StoreWord(ram.fFeedbackSmooth, feedbackSmooth);
    StoreWord(ram.fToneCoefSmooth, toneSmooth);
    StoreWord(ram.fWetLevelSmooth, wetSmooth);
    StoreWord(ram.iBeatCount, beatCount);
    m_iBeatLedOn.store(ledOn, std::memory_order_relaxed);
    m_fBeatLed.store(led, std::memory_order_relaxed);
}

void CKSFXDlyMultiHeadVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kTime:
        m_iTime = n;
        AddEventInt(0, &ram.iDelayLength, KSFXDly::DelaySamples(n, GetCommonRam()[kCommonWordSampleRate]));
        break;
    case kFeedback:
        m_fFeedback = PlainValue(index);
        AddEventFloat(0, &ram.fFeedbackTarget, KSFXDly::Square(m_fFeedback));
        break;
    case kTone:
        m_fTone = PlainValue(index);
        // Maps a square of 0 to 1 onto kToneCoefMin to 1, so the coefficient never reaches 0. A
        // square of 0.25 gives 0.25 × 0.9296875 + 0.0703125, about 0.3027.
        AddEventFloat(0, &ram.fToneCoefTarget, KSFXDly::Square(m_fTone) * (1.0f - kToneCoefMin) + kToneCoefMin);
        break;
    case kMode:
    {
        // A MODE outside the list silences every head.
        m_iMode = n < kNumModes ? n + 1 : kNumModes + 1;
        // Both ends are checked because n indexes kModeHeads. The default of 2 selects gains 0, 1,
        // 1, so heads 2 and 3 sound, while m_iMode becomes 3 as it counts from 1.
        const bool known = n >= 0 && n < kNumModes;
        for (int h = 0; h < 3; ++h)
            AddEventFloat(0, &ram.afHeadGain[h], known ? kModeHeads[n][h] : 0.0f);
        break;
    }
    case kMix:
        m_fMix = PlainValue(index);
        AddEventFloat(0, &ram.fWetLevel, KSFXDly::Square(m_fMix));
        // The starting record has fDryLevel at 0, so the dry signal is heard only once MIX has
        // been applied.
        AddEventFloat(0, &ram.fDryLevel, 1.0f);
        break;
    case kFactor:
        m_iFactor = n;
        break;
    case kInput:
        m_fInput = PlainValue(index);
        // The half makes up for summing two channels: with the square at 1, equal left and right
        // samples enter at the level of one.
        AddEventFloat(0, &ram.fInputLevelTarget, 0.5f * KSFXDly::Square(m_fInput));
        break;
    default:
        break;
    }
}

// Clears the signal state and smoothed levels but does not write the time, feedback, tone, head
// gain, wet and dry words, so the smoothed levels glide from 0 to the current settings. INPUT and
// UpdateLowCut must come after the zeroing, which wipes the words they fill.
void CKSFXDlyMultiHeadVst::InitializeDspRam()
{
    InitializeCommonRam();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    ZeroDelayMemory();
    SModuleRam& ram = *m_pModuleRam;
    AddEventInt(0, &ram.iDelayMask, kDelayMask);
    float* zeroed[] = {
        &ram.fInputLevelTarget, &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fHpfIn, &ram.fHpfOut,
        &ram.afHead[0], &ram.afHead[1], &ram.afHead[2], &ram.fNextWrite, &ram.fSvfBand, &ram.fSvfLow,
        &ram.fInputLevelSmooth, &ram.fFeedbackSmooth, &ram.fToneCoefSmooth, &ram.fWetLevelSmooth,
    };
    for (float* word : zeroed)
        AddEventFloat(0, word, 0.0f);
    AddEventInt(0, &ram.iWritePos, 0);
    AddEventInt(0, &ram.iBeatCount, 0);
    AddEventFloat(0, &ram.fSvfDamping, kSvfDamping);
    AddEventFloat(0, &ram.afHeadRatio[0], kHead1Ratio);
    AddEventFloat(0, &ram.afHeadRatio[1], kHead2Ratio);
    ram.pDelayMemory = m_pDelayMemory;
    SetParameterFromGui(kInput, 100.0f);
    UpdateLowCut();
    ResetBeatAndTap();
    SetStateOfInitialize(true);
}

// Silences the echo and keeps the settings, coefficients and smoothed levels. Setting the position
// to 0 alone would leave old repeats to be read, hence the zeroed memory; the heads and fNextWrite
// hold samples outside it and are cleared as well.
void CKSFXDlyMultiHeadVst::ClearDspRam()
{
    SModuleRam& ram = *m_pModuleRam;
    float* zeroed[] = {
        &ram.fSvfBand, &ram.fSvfLow, &ram.fHpfIn, &ram.fHpfOut,
        &ram.afHead[0], &ram.afHead[1], &ram.afHead[2], &ram.fNextWrite,
    };
    for (float* word : zeroed)
        StoreWord(*word, 0.0f);
    StoreWord(ram.iWritePos, 0);
    StoreWord(ram.iBeatCount, 0);
    ZeroDelayMemory();
}
