/*
 * Builds a gated or reversed reverb by summing eight delayed copies of a filtered, diffused mono
 * signal. SetParameterFromGui converts each value into coefficients and sample positions and hands
 * them to the record in the DSP RAM, where ProcessReplacing picks them up at the start of a block.
 * ProcessReplacing carries filter states, fetched samples and pending writes in locals and stores
 * them back at the end, so that consecutive blocks join. PlaceRecord has to run before a
 * parameter, a sample rate or audio is handled, because those methods work through its pointers.
 * InitializeDspRam restores the start image, while ClearDspRam only silences the signal state.
 */
#include "dsp/reverb/RvbGateVst.h"

#include "dsp/reverb/ReverbSupport.h"

#include <cmath>
#include <cstdio>

using KSFX::Guard;
using KSFX::LoadWord;
using KSFX::StoreWord;
using KSFXReverb::SatFlush;

namespace
{
// The record is 68 words, 272 bytes and already a multiple of 16, so the rounding adds nothing at
// present. The allocation and PlaceRecord must use this same size, or the tap line would run past
// the block.
constexpr std::size_t kRecordBytes = KSFXReverb::RecordBytes(sizeof(SGateRam));
constexpr std::size_t kDspRamBytes =
    KSFXReverb::DspRamBytes(CKSFXVst::kModuleRamOffsetBytes, kRecordBytes, CKSFXRvbGateVst::kDelayMemoryWords);
static_assert(sizeof(SGateRam) % 4 == 0 && alignof(SGateRam) == 4, "a record of 32-bit words");

constexpr int kAllPasses = SGateRam::kNumAllPasses;
constexpr int kTaps = SGateRam::kNumTaps;

// All-pass lengths in samples, whatever the rate.
constexpr std::int32_t kAllPassLength[kAllPasses] = { 497, 1230, 745, 993 };
// Tap k sits at log9(k + 2) of the reverb time.
constexpr float kTapFraction[kTaps] = {
    0.3154650032520294f, 0.5f, 0.6309300065040588f, 0.7324870228767395f,
    0.815464973449707f, 0.8856220245361328f, 0.9463949799537659f, 1.0f,
};
// Flat: every tap at −18 dB. Reverse: −38 dB rising by 4 dB to −10 dB, the latest tap the loudest.
constexpr float kFlatTapGain = 0.1258925348520279f;
constexpr float kReverseTapGain[kTaps] = {
    0.012589218094944954f, 0.01995253749191761f, 0.03162277117371559f, 0.050118692219257355f,
    0.07943273335695267f, 0.1258925348520279f, 0.19952622056007385f, 0.3162277042865753f,
};

// A pole e^(x / fs), the exponential in double precision on the single-precision quotient.
float pole(float numerator, float fs)
{
    return static_cast<float>(std::exp(static_cast<double>(numerator / fs)));
}

} // namespace

// Rows stand in the order of the Parameter enum, because one index selects both the row and the
// case in SetParameterFromGui. The ranges also bound the delays: TIME runs from 1 to 100, which is
// 5 to 500 ms.
const SParamDesc CKSFXRvbGateVst::sm_amRvbGateParamDesc[kNumParams] = {
    { kParamKindNumber, "TIME", "ms", 100, 1.0f, 1.0f, 100.0f, 13.0f, 0, 0, 0 },
    { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, 31.0f, 1, 0, 0 },
    { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, 26.0f, 1, 0, 0 },
    { kParamKindMilliseconds, "PRE DELAY", "ms", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindList, "SHAPE", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 28.0f, 0, 0, 0 },
    { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
};

// Masks, all-pass gains (13156, 13653, 10922 and 10178 / 32768) and the region offsets; all else 0.
const SGateRam CKSFXRvbGateVst::sm_mInitRamFxRvbGate = [] {
    SGateRam ram {};
    for (int i = 0; i < 4; ++i)
    {
        // A power-of-two size minus one lets a single AND wrap an index, so a changed region
        // length has to stay a power of two.
        ram.aiTapMask[i] = kTapLineFrames - 1;
        ram.aiAllPassMask[i] = kAllPassFrames - 1;
    }
    ram.iPreDelayMask = kPreDelayFrames - 1;
    ram.afAllPassGain[0] = 0.4014892578125f;
    ram.afAllPassGain[1] = 0.416656494140625f;
    ram.afAllPassGain[2] = 0.33331298828125f;
    ram.afAllPassGain[3] = 0.31060791015625f;
    // Offsets count bytes while the delay memory is addressed in floats: 8192 words become 32768
    // here, and RegionWords divides by 4 again.
    ram.iAllPassOffset = kPreDelayFrames * 4;
    ram.iTapLineOffset = kAllPasses * kAllPassFrames * 4;
    return ram;
}();

CKSFXRvbGateVst::CKSFXRvbGateVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "GATE", sm_amRvbGateParamDesc, kNumParams, kNumUserParams, FormatRowValue)
{
    setUniqueID(vstFourCharId("RGAT"));
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Everything below writes through the two pointers set here. The image copy has to precede the
    // parameter loop, or it would wipe the defaults.
    PlaceRecord();
    *m_pGateRam = *m_pInitRam;
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amRvbGateParamDesc[i].fDefault);
    SetSampleRate(GetSampleRate());
}

CKSFXRvbGateVst::~CKSFXRvbGateVst()
{
    // Record and delay memory share this one block, so both pointers are dead afterwards.
    FreeDspRam();
}

void CKSFXRvbGateVst::PlaceRecord()
{
    // Both pointers derive from the current DSP RAM, so they are taken again whenever the RAM is
    // initialized.
    m_pGateRam = ModuleRecord<SGateRam>();
    m_pDelayMemory = KSFXReverb::DelayMemoryAfter(m_pGateRam, kRecordBytes);
}

// The accumulating call leaves the outputs untouched; audio comes from ProcessReplacing alone.
void CKSFXRvbGateVst::Process(float**, float**, int) {}

void CKSFXRvbGateVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SGateRam& ram = *m_pGateRam;
    const float s = GetSmoothingCoef();

    // Read once per block, so a change takes hold at the next block. Input level and the two
    // damping values then glide per frame, while wet, dry and tap gains step.
    const float inputTarget = LoadWord(ram.fInputTarget);
    const float loDampTarget = LoadWord(ram.fLoDampTarget);
    const float hiDampTarget = LoadWord(ram.fHiDampTarget);
    const float wet = LoadWord(ram.fWetGain);
    const float dry = LoadWord(ram.fDryGain);
    float tapGain[kTaps];
    std::uint32_t tapPosition[kTaps];
    std::uint32_t tapMask[kTaps];
    for (int k = 0; k < kTaps; ++k)
    {
        tapGain[k] = LoadWord(ram.afTapGain[k]);
        tapPosition[k] = static_cast<std::uint32_t>(LoadWord(ram.aiTapPosition[k]));
        // The AND caps the mask at the region size whatever the record holds, so an index cannot
        // leave the tap line.
        tapMask[k] = static_cast<std::uint32_t>(ram.aiTapMask[k % 4] & (kTapLineFrames - 1));
    }
    float c[kAllPasses];
    std::uint32_t apLength[kAllPasses];
    std::uint32_t apMask[kAllPasses];
    for (int j = 0; j < kAllPasses; ++j)
    {
        c[j] = ram.afAllPassGain[j];
        apLength[j] = static_cast<std::uint32_t>(LoadWord(ram.aiAllPassLength[j]));
        apMask[j] = static_cast<std::uint32_t>(ram.aiAllPassMask[j] & (kAllPassFrames - 1));
    }
    const std::uint32_t preMask = static_cast<std::uint32_t>(ram.iPreDelayMask & (kPreDelayFrames - 1));
    const std::uint32_t preLength = static_cast<std::uint32_t>(LoadWord(ram.iPreDelayLength));

    float* const pre = m_pDelayMemory;
    float* const allPasses = pre + KSFXReverb::RegionWords(ram.iAllPassOffset, kPreDelayFrames);
    float* const tapLine = allPasses + KSFXReverb::RegionWords(ram.iTapLineOffset, kAllPasses * kAllPassFrames);

    float input = ram.fInputSmooth;
    float loDamp = ram.fLoDampSmooth;
    float hiDamp = ram.fHiDampSmooth;
    float highPassGain = ram.fHighPassGain;
    float lowPass = ram.fLowPassState;
    float highPass = ram.fHighPassState;
    float preRead = ram.fPreDelayRead;
    float apRead[kAllPasses];
    float pendingAp[kAllPasses];
    for (int j = 0; j < kAllPasses; ++j)
    {
        apRead[j] = ram.afAllPassRead[j];
        pendingAp[j] = ram.afPendingAllPass[j];
    }
    float tapRead[kTaps];
    for (int k = 0; k < kTaps; ++k)
        tapRead[k] = ram.afTapRead[k];
    float pendingHighPass = ram.fPendingHighPass;
    float pendingDiffuser = ram.fPendingDiffuser;
    float tapSum = ram.fPreviousTapSum;
    std::uint32_t n = ram.uWriteCounter;

    for (int frame = 0; frame < frames; ++frame)
    {
        input = Guard(KSFX::Smooth(input, inputTarget, s));
        loDamp = Guard(KSFX::Smooth(loDamp, loDampTarget, s));
        hiDamp = Guard(KSFX::Smooth(hiDamp, hiDampTarget, s));

        const float xL = KSFX::FlushInput(inputs[0][frame]);
        const float xR = KSFX::FlushInput(inputs[1][frame]);

        // The previous frame's results go into the memory.
        pre[n & preMask] = pendingHighPass;
        for (int j = 0; j < kAllPasses; ++j)
            allPasses[(n & apMask[j]) * kAllPasses + static_cast<std::uint32_t>(j)] = pendingAp[j];
        tapLine[n & tapMask[0]] = pendingDiffuser;

        // The channels are added without halving, so two full-scale inputs at full level make 2
        // and are limited to 1.
        const float u = KSFX::Limit((xL + xR) * input);
        const float l = SatFlush((u - hiDamp * u) + hiDamp * lowPass);
        // lowPass still holds the previous frame's l here, and the high-pass needs that
        // difference, so the state updates must stay below. The gain (1 + pole) / 2 gives unity at
        // half the sample rate.
        const float h = SatFlush((highPassGain * l - highPassGain * lowPass) + loDamp * highPass);
        lowPass = l;
        highPass = h;
        pendingHighPass = h;
        // Updated after its use, so the gain trails the smoothed pole by one frame and is 0 in the
        // first frame after a fresh image.
        highPassGain = (loDamp + 1.0f) * 0.5f;

        // Two series diffusers into the tap line.
        const float y1 = KSFXReverb::LatticeAllPass(preRead, apRead[0], c[0], pendingAp[0]);
        pendingDiffuser = KSFXReverb::LatticeAllPass(y1, apRead[1], c[1], pendingAp[1]);

        // The previous tap sum, decorrelated into left and right.
        const float yL = KSFXReverb::LatticeAllPass(tapSum, apRead[2], c[2], pendingAp[2]);
        const float yR = KSFXReverb::LatticeAllPass(tapSum, apRead[3], c[3], pendingAp[3]);

        // Assigned only after both output all-passes have consumed the old sum. Regrouping the
        // terms would change the rounding of the result.
        tapSum = KSFX::Limit(tapRead[0] * tapGain[0] + tapRead[4] * tapGain[4] + tapRead[1] * tapGain[1]
                             + tapRead[5] * tapGain[5] + tapRead[2] * tapGain[2] + tapRead[6] * tapGain[6]
                             + tapRead[3] * tapGain[3] + tapRead[7] * tapGain[7]);

        // The dry path takes the raw inputs.
        outputs[0][frame] = KSFX::Limit(xL * dry + yL * wet);
        outputs[1][frame] = KSFX::Limit(xR * dry + yR * wet);

        // Fetched for the next frame, after this frame's writes, so length 0 returns the sample
        // just stored. The unsigned difference may wrap: n = 5 with length 8 gives index 8189.
        preRead = pre[(n - preLength) & preMask];
        for (int j = 0; j < kAllPasses; ++j)
            apRead[j] = allPasses[((n - apLength[j]) & apMask[j]) * kAllPasses + static_cast<std::uint32_t>(j)];
        for (int k = 0; k < kTaps; ++k)
            tapRead[k] = tapLine[(n - tapPosition[k]) & tapMask[k]];
        // Overflow is harmless to the indices, since 2^32 is a multiple of each line size.
        ++n;
    }

    // All running state goes back to the record; a value left out would resume from its old state
    // in the next block.
    StoreWord(ram.fInputSmooth, input);
    StoreWord(ram.fLoDampSmooth, loDamp);
    StoreWord(ram.fHiDampSmooth, hiDamp);
    StoreWord(ram.fHighPassGain, highPassGain);
    StoreWord(ram.fLowPassState, lowPass);
    StoreWord(ram.fHighPassState, highPass);
    StoreWord(ram.fPreDelayRead, preRead);
    for (int j = 0; j < kAllPasses; ++j)
    {
        StoreWord(ram.afAllPassRead[j], apRead[j]);
        StoreWord(ram.afPendingAllPass[j], pendingAp[j]);
    }
    for (int k = 0; k < kTaps; ++k)
        StoreWord(ram.afTapRead[k], tapRead[k]);
    StoreWord(ram.fPendingHighPass, pendingHighPass);
    StoreWord(ram.fPendingDiffuser, pendingDiffuser);
    StoreWord(ram.fPreviousTapSum, tapSum);
    StoreWord(ram.uWriteCounter, n);
}

// ---- Parameter laws ----

void CKSFXRvbGateVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    SGateRam& ram = *m_pGateRam;
    // Kept inside the row's range: the TIME and PRE DELAY laws reach delay positions.
    const int v = KSFXReverb::TruncateToRow(value, sm_amRvbGateParamDesc[index]);
    m_aiParam[index] = v;
    const float r = CParameter::RegulateFromInt(v, 101, 0);
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    switch (index)
    {
    case kTime:
        // One step is 5 ms, so the default 13 gives 65 ms.
        m_iReverbTimeMs = 5 * v;
        UpdateReverbTime(0);
        break;
    case kLoDamp:
    {
        const float p1 = pole(-6.2831855f, fs);   // 1 Hz
        const float p2 = pole(-6283.1855f, fs);   // 1 kHz
        // Runs from p1 at r = 0 to p2 at r = 1, moving the high-pass corner from 1 Hz up to 1 kHz.
        // At 48 kHz the pole falls from about 0.9999 to 0.877.
        AddEventFloat(0, &ram.fLoDampTarget, (1.0f - r * r) * (p1 - p2) + p2);
        break;
    }
    case kHiDamp:
    {
        const float q = pole(-3141.5928f, fs); // 500 Hz
        // r = 0 gives 0 and leaves the low-pass open; r = 0.5 already reaches three quarters of q,
        // which is about 0.937 at 48 kHz.
        AddEventFloat(0, &ram.fHiDampTarget, (1.0f - (1.0f - r) * (1.0f - r)) * q);
        break;
    }
    case kPreDelay:
        // Truncated to whole samples: 50 ms at 48 kHz is 2400.
        AddEventInt(0, &ram.iPreDelayLength, static_cast<std::int32_t>(static_cast<float>(v) / 1000.0f * fs));
        break;
    case kShape:
        m_iShape = v + 1;
        UpdateShape(0);
        break;
    case kMix:
        // The two curves mirror each other: at r = 0.5 dry and wet are both 0.75, and at either
        // end one is 1 and the other 0.
        AddEventFloat(0, &ram.fDryGain, 1.0f - r * r);
        AddEventFloat(0, &ram.fWetGain, 1.0f - (1.0f - r) * (1.0f - r));
        break;
    case kInput:
        AddEventFloat(0, &ram.fInputTarget, r * r);
        break;
    default:
        break;
    }
}

void CKSFXRvbGateVst::UpdateReverbTime(int when)
{
    // With 65 ms at 48 kHz this is 3120 samples, so tap 0 lands at 984, tap 1 at 1560 and tap 7 at
    // the full 3120.
    const float samples = static_cast<float>(m_iReverbTimeMs) * 0.001f * GetCommonRam()[kCommonWordSampleRate];
    for (int k = 0; k < kTaps; ++k)
        AddEventInt(when, &m_pGateRam->aiTapPosition[k], static_cast<std::int32_t>(samples * kTapFraction[k]));
}

void CKSFXRvbGateVst::UpdateShape(int when)
{
    for (int k = 0; k < kTaps; ++k)
        AddEventFloat(when, &m_pGateRam->afTapGain[k], m_iShape == 2 ? kReverseTapGain[k] : kFlatTapGain);
}

void CKSFXRvbGateVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    // These lengths do not depend on the rate, but the start image holds 0 for them, so both the
    // constructor and InitializeDspRam rely on this call.
    for (int j = 0; j < kAllPasses; ++j)
        AddEventInt(0, &m_pGateRam->aiAllPassLength[j], kAllPassLength[j]);
}

// ---- Queries and texts ----

void CKSFXRvbGateVst::FormatRowValue(int index, int value, char* text)
{
    // An index without a case leaves an empty text.
    text[0] = 0;
    switch (index)
    {
    case kTime:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", 5 * value);
        break;
    case kPreDelay:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", value);
        break;
    case kShape:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", value + 1);
        break;
    case kLoDamp:
    case kHiDamp:
    case kMix:
    case kInput:
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(0.1f * static_cast<float>(value)));
        break;
    default:
        break;
    }
}

// ---- Lifecycle ----

void CKSFXRvbGateVst::InitializeDspRam()
{
    InitializeCommonRam();
    PlaceRecord();
    // The image again, but the damping and mix targets, tap gains and positions and the pre-delay stay.
    SGateRam& ram = *m_pGateRam;
    // The copy has to be taken first, because the image overwrites the same record. Without the
    // kept fields the record would hold zeros while m_aiParam still showed the old settings.
    const SGateRam kept = ram;
    ram = *m_pInitRam;
    ram.fLoDampTarget = kept.fLoDampTarget;
    ram.fHiDampTarget = kept.fHiDampTarget;
    ram.fWetGain = kept.fWetGain;
    ram.fDryGain = kept.fDryGain;
    for (int k = 0; k < kTaps; ++k)
    {
        ram.afTapGain[k] = kept.afTapGain[k];
        ram.aiTapPosition[k] = kept.aiTapPosition[k];
    }
    ram.iPreDelayLength = kept.iPreDelayLength;
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
    // The image sets the input target to 0, which would leave the reverb without a signal. The
    // smoothed level also starts at 0, so the input fades in.
    SetParameterFromGui(kInput, 100.0f);
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

void CKSFXRvbGateVst::ClearDspRam()
{
    // Only signal history is cleared. Targets, smoothed values, gains, lengths and masks stay, so
    // the sound settings survive and no fade-in follows.
    SGateRam& ram = *m_pGateRam;
    StoreWord(ram.fHighPassState, 0.0f);
    StoreWord(ram.fLowPassState, 0.0f);
    StoreWord(ram.fPreDelayRead, 0.0f);
    KSFX::ZeroWords(ram.afAllPassRead, kAllPasses);
    KSFX::ZeroWords(ram.afTapRead, kTaps);
    StoreWord(ram.fPendingHighPass, 0.0f);
    KSFX::ZeroWords(ram.afPendingAllPass, kAllPasses);
    StoreWord(ram.fPendingDiffuser, 0.0f);
    StoreWord(ram.fPreviousTapSum, 0.0f);
    StoreWord(ram.uWriteCounter, 0u);
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
}
