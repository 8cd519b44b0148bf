/*
 * Recolours a mono guitar signal sample by sample: input gain, four second-order stages in series,
 * a short feed-forward comb and a quadratic soft clip. Coefficients, filter history and comb
 * settings live in one DSP RAM record, with the delay line behind it; a block reads them once at
 * its start and writes the history and write position back at its end. Parameter changes reach the
 * record as events. TYPE passes its voicing through SetParameter row by row, each row redesigning
 * its stage, and then lets TONE refresh the comb.
 */
#include "dsp/guitarpath/KSFXPickupVst.h"

#include "dsp/guitarpath/GuitarPathText.h"

#include <cmath>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// The voicing of each TYPE: Fc, gain and Q of stages 1 to 4. Type 1's last
// stage cuts 28 dB, beyond the rows' range, and is applied as it is.
const float kTypeEq[CKSFXPickupVst::kNumTypes][12] = {
    { 100.0f, 0.0f, 0.3f, 500.0f, -4.0f, 1.0f, 1003.0f, 2.9f, 1.5f, 4277.0f, 5.0f, 1.7f },
    { 100.0f, 0.0f, 0.3f, 500.0f, 4.0f, 1.0f, 2809.0f, 1.0f, 2.0f, 6986.0f, -28.0f, 3.2f },
    { 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f },
    { 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f, 100.0f, 0.0f, 0.3f },
};

// The TONE weight table: breakpoints X_k = k/3 rounded to a tenth (as TONE
// values 10·X_k, and as values of d = TONE · 0.1) and weights E_k = floor(32767 k / 30) / 32767.
constexpr int kNumToneBreaks = 31;
// The three tables run in parallel, so a change to one needs the same change in the others. This
// one holds whole TONE steps, which lets ToneWeight find its segment by exact integer comparison.
const int kToneBreak[kNumToneBreaks] = {
    0, 3, 7, 10, 13, 17, 20, 23, 27, 30, 33, 37, 40, 43, 47, 50,
    53, 57, 60, 63, 67, 70, 73, 77, 80, 83, 87, 90, 93, 97, 100,
};
const float kToneX[kNumToneBreaks] = {
    0.0f, 0.3f, 0.7f, 1.0f, 1.3f, 1.7f, 2.0f, 2.3f, 2.7f, 3.0f, 3.3f, 3.7f, 4.0f, 4.3f, 4.7f, 5.0f,
    5.3f, 5.7f, 6.0f, 6.3f, 6.7f, 7.0f, 7.3f, 7.7f, 8.0f, 8.3f, 8.7f, 9.0f, 9.3f, 9.7f, 10.0f,
};
const int kToneE[kNumToneBreaks] = {
    0, 1092, 2184, 3276, 4368, 5461, 6553, 7645, 8737, 9830, 10922, 12014, 13106, 14199, 15291, 16383,
    17475, 18567, 19660, 20752, 21844, 22936, 24029, 25121, 26213, 27305, 28398, 29490, 30582, 31674, 32767,
};

// A designed stage whose words are not all finite (a gain far beyond the rows
// overflows the power of ten) becomes a flat stage, so no NaN reaches the signal.
SEQCoefficients finiteOrIdentity(const SEQCoefficients& c)
{
    if (std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) && std::isfinite(c.a2))
        return c;
    return SEQCoefficients { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
}

bool isGainRow(int index)
{
    return index >= CKSFXPickupVst::kEq1Fc && (index - CKSFXPickupVst::kEq1Fc) % 3 == 1;
}
} // namespace

const SParamDesc CKSFXPickupVst::sm_amPickupParamDesc[kNumParams] = {
    { kParamKindList, "TYPE", "", 4, 1.0f, 0.0f, 3.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "TONE", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 0, 0, 0 },
    { kParamKindHertz, "Eq1Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 100.0f, 0, 0, 0 },
    { kParamKindDecibels, "Eq1Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "Eq1Q", "", 98, 0.1f, 0.3f, 10.0f, 0.3f, 0, 0, 0 },
    { kParamKindHertz, "Eq2Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 500.0f, 0, 0, 0 },
    { kParamKindDecibels, "Eq2Gain", "dB", 370, 0.1f, -18.0f, 18.0f, -4.0f, 0, 0, 0 },
    { kParamKindNumber, "Eq2Q", "", 98, 0.1f, 0.3f, 10.0f, 1.0f, 0, 0, 0 },
    { kParamKindHertz, "Eq3Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 1003.0f, 0, 0, 0 },
    { kParamKindDecibels, "Eq3Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 2.9f, 0, 0, 0 },
    { kParamKindNumber, "Eq3Q", "", 98, 0.1f, 0.3f, 10.0f, 1.5f, 0, 0, 0 },
    { kParamKindHertz, "Eq4Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 4277.0f, 0, 0, 0 },
    { kParamKindDecibels, "Eq4Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 5.0f, 0, 0, 0 },
    { kParamKindNumber, "Eq4Q", "", 98, 0.1f, 0.3f, 10.0f, 1.7f, 0, 0, 0 },
};

// The delay pointer is null because the line's address differs for each instance; LoadDefaults
// stores the real one. The input gain of 0.125 times the loop's fixed 4 makes 0.5.
const CKSFXPickupVst::SModuleRam CKSFXPickupVst::sm_mInitRamFxPickup = {
    kDelayLength - 1, 0, nullptr, 0.125f, {}, {}, 3, 0.0f, 0.0f, 0, {},
};

const char CKSFXPickupVst::m_asTypeString[kNumTypes][20] = {
    "Humbacker > Single",
    "Single > Humbacker",
    "Half Tone",
    "Phase Out",
};

CKSFXPickupVst::CKSFXPickupVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "PICKUP", sm_amPickupParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Both pointers must be set before LoadDefaults, which writes through them.
    auto* bytes = reinterpret_cast<unsigned char*>(m_pDspRam);
    m_pModuleRam = reinterpret_cast<SModuleRam*>(bytes + kPickupRamOffsetBytes);
    m_pfDelayLine = reinterpret_cast<float*>(bytes + kDelayOffsetBytes);
    setUniqueID(vstFourCharId("PICK"));
    LoadDefaults();
}

CKSFXPickupVst::~CKSFXPickupVst()
{
    FreeDspRam();
}

void CKSFXPickupVst::LoadDefaults()
{
    m_pInitRam = &sm_mInitRamFxPickup;
    SModuleRam& ram = *m_pModuleRam;
    StoreWord(ram.iDelayMask, m_pInitRam->iDelayMask);
    StoreWord(ram.iReserved, m_pInitRam->iReserved);
    StoreWord(ram.pfDelay, m_pfDelayLine);
    // The copy starts behind pfDelay so that the image's null does not overwrite the address just
    // stored. With eight-byte pointers this is (288 - 16) / 4 = 68 words, the last being tail
    // padding.
    constexpr std::size_t kWordsAfterPointer = (sizeof(SModuleRam) - offsetof(SModuleRam, fInputGain)) / sizeof(float);
    KSFX::CopyWords(&ram.fInputGain, &m_pInitRam->fInputGain, kWordsAfterPointer);
    KSFX::ZeroWords(m_pfDelayLine, kDelayLength);
    SetSampleRate(GetSampleRate());
    // The order matters: TYPE comes first and fills rows 2 to 13 with its voicing, then those
    // rows' own defaults are applied on top. The result is consistent because the row defaults
    // equal type 0 in kTypeEq; a change to either must be made in both.
    for (int i = 0; i < kNumParams; ++i)
    {
        const SParamDesc& row = sm_amPickupParamDesc[i];
        SetParameter(i, CParameter::Regulate(row.fDefault, row.fMin, row.fMax), 0);
    }
}

// Puts TYPE, TONE and the equaliser rows back to their defaults too, whereas ClearDspRam empties
// just the signal memories and keeps the settings.
void CKSFXPickupVst::InitializeDspRam()
{
    InitializeCommonRam();
    LoadDefaults();
}

void CKSFXPickupVst::ClearDspRam()
{
    KSFX::ZeroWords(m_pModuleRam->afEqHistory, 10);
    StoreWord(m_pModuleRam->iWritePos, std::uint32_t { 0 });
    KSFX::ZeroWords(m_pfDelayLine, kDelayLength);
}

void CKSFXPickupVst::Process(float**, float**, int) {}

void CKSFXPickupVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const std::uint32_t mask = LoadWord(ram.iDelayMask);
    const float inputGain = LoadWord(ram.fInputGain);
    const std::uint32_t combDelay = static_cast<std::uint32_t>(LoadWord(ram.iCombDelay));
    const float combMix = LoadWord(ram.fCombMix);
    const float directMix = LoadWord(ram.fDirectMix);
    float c[kNumStages][5];
    for (int s = 0; s < kNumStages; ++s)
        for (int k = 0; k < 5; ++k)
            c[s][k] = LoadWord(ram.aEqCoef[s][k]);
    // h[0] is the scaled input's (x[n-1], x[n-2]), h[s + 1] stage s's (y[n-1], y[n-2]).
    float h[kNumStages + 1][2];
    for (int s = 0; s <= kNumStages; ++s)
    {
        h[s][0] = LoadWord(ram.afEqHistory[2 * s]);
        h[s][1] = LoadWord(ram.afEqHistory[2 * s + 1]);
    }
    std::uint32_t w = LoadWord(ram.iWritePos);
    float* const delay = m_pfDelayLine;
    float* const in = inputs[0];
    float* const out = outputs[0];

    for (int i = 0; i < frames; ++i)
    {
        const float x = KSFX::FlushInput(in[i]);
        float stage = Limit(x * inputGain * 4.0f);
        for (int s = 0; s < kNumStages; ++s)
        {
            const float* k = c[s];
            // The feedback terms are added, so a1 and a2 must be stored with their sign already
            // turned for this form.
            const float y = Guard(k[0] * stage + k[1] * h[s][0] + k[2] * h[s][1] + k[3] * h[s + 1][0] + k[4] * h[s + 1][1]);
            // h[s] serves stage s - 1 as past outputs and stage s as past inputs, so it can shift
            // only now that both have run. h[s + 1] must still hold the old values, since the next
            // stage reads them as its past inputs.
            h[s][1] = h[s][0];
            h[s][0] = stage;
            stage = y;
        }
        // The last stage's outputs have no following stage to shift them.
        h[kNumStages][1] = h[kNumStages][0];
        h[kNumStages][0] = stage;

        StoreWord(delay[w & mask], stage);
        // Unsigned wrap and the mask keep the index valid when w is smaller than the delay: w = 2
        // with a delay of 3 gives slot 63. This needs a power-of-two length and delays below 64.
        const float d = LoadWord(delay[(w - combDelay) & mask]);
        // For types 0 and 1 the sum is stage + 4e · (d - stage): TONE 0 leaves the signal alone,
        // and TONE 50, with e near 0.5, gives about 2d - stage. Type 2 gives stage + d, type 3
        // stage - d.
        const float u = Limit(stage + 4.0f * (combMix * d + directMix * stage));
        // The curve is flat at ±1 and turns back beyond it (1.5 would give 0.75), which is why u
        // is limited first. An input of 0.5 gives 0.75; very small ones are doubled, which makes
        // up for the input gain of 0.5.
        out[i] = Limit(2.0f * u - u * std::fabs(u));
        ++w;
    }

    for (int s = 0; s <= kNumStages; ++s)
    {
        StoreWord(ram.afEqHistory[2 * s], h[s][0]);
        StoreWord(ram.afEqHistory[2 * s + 1], h[s][1]);
    }
    StoreWord(ram.iWritePos, w);
}

void CKSFXPickupVst::SetParameter(int index, float value01, int time)
{
    if (index < 0 || index >= kNumParams)
        return;
    if (index == kType)
    {
        m_iType = CParameter::QuantizeToInt(value01, kNumTypes, 0);
        UpdateType(time);
        return;
    }
    if (index == kTone)
    {
        m_iTone = CParameter::QuantizeToInt(value01, 101, 0);
        UpdateTone(time);
        return;
    }
    const SParamDesc& row = sm_amPickupParamDesc[index];
    const float value = CParameter::Convert(value01, row.fMin, row.fMax);
    // A value that is not finite is dropped, and the row keeps its last setting.
    if (!std::isfinite(value))
        return;
    // Gains are used as they come (a type's voicing goes beyond the rows); a
    // frequency or Q beyond its row would design an unstable stage, so they are
    // kept inside it.
    m_afEq[index] = isGainRow(index) ? value : GuitarPath::ClampToRange(value, row.fMin, row.fMax, row.fDefault);
    // Three rows form a stage: Eq3Gain, index 9, gives (9 - 2) / 3 = 2, the third stage. One
    // changed row redesigns the whole stage from all three stored values.
    DesignStage((index - kEq1Fc) / 3, time);
}

void CKSFXPickupVst::DesignStage(int stage, int time)
{
    const int first = kEq1Fc + 3 * stage;
    SEQCoefficients designed;
    CalculatePEqCoeffs(m_afEq[first], m_afEq[first + 1], m_afEq[first + 2], &designed);
    const SEQCoefficients c = finiteOrIdentity(designed);
    float* record = m_pModuleRam->aEqCoef[stage];
    AddEventFloat(time, &record[0], c.b0);
    AddEventFloat(time, &record[1], c.b1);
    AddEventFloat(time, &record[2], c.b2);
    AddEventFloat(time, &record[3], c.a1);
    AddEventFloat(time, &record[4], c.a2);
}

void CKSFXPickupVst::UpdateType(int time)
{
    const float* eq = kTypeEq[m_iType];
    // These rows are sent at time 0; the time argument applies to the comb words below.
    for (int i = 0; i < 12; ++i)
    {
        const SParamDesc& row = sm_amPickupParamDesc[kEq1Fc + i];
        SetParameter(kEq1Fc + i, CParameter::Regulate(eq[i], row.fMin, row.fMax), 0);
    }
    // UpdateTone and the switch share out the three comb words: for types 0 and 1 the former sets
    // the mixes and the latter the delay, for types 2 and 3 the reverse. Thus a change of type
    // leaves no word from the old one.
    UpdateTone(time);
    switch (m_iType)
    {
    case 0: AddEventInt(time, &m_pModuleRam->iCombDelay, 3); break;
    case 1: AddEventInt(time, &m_pModuleRam->iCombDelay, 6); break;
    case 2:
        AddEventFloat(time, &m_pModuleRam->fCombMix, 0.25f);
        AddEventFloat(time, &m_pModuleRam->fDirectMix, 0.0f);
        break;
    default:
        AddEventFloat(time, &m_pModuleRam->fCombMix, -0.25f);
        AddEventFloat(time, &m_pModuleRam->fDirectMix, 0.0f);
        break;
    }
}

void CKSFXPickupVst::UpdateTone(int time)
{
    if (m_iType >= 2)
    {
        // Whole-number division, so two neighbouring TONE steps share a delay: 0 and 1 give 1
        // sample, 50 gives 26 and 100 gives 51, still inside the 64-sample line.
        AddEventInt(time, &m_pModuleRam->iCombDelay, m_iTone / 2 + 1);
        return;
    }
    const float e = ToneWeight(m_iTone);
    AddEventFloat(time, &m_pModuleRam->fCombMix, e);
    AddEventFloat(time, &m_pModuleRam->fDirectMix, -e);
}

float CKSFXPickupVst::ToneWeight(int tone)
{
    tone = tone < 0 ? 0 : (tone > 100 ? 100 : tone);
    int k = 0;
    // Finds the segment whose upper breakpoint is not below tone; the bound keeps k + 1 inside the
    // tables. For tone 5, k is 1, and halfway from 0.3 to 0.7 the weight is (1092 + 546) / 32767,
    // about 0.05.
    while (k < kNumToneBreaks - 2 && tone > kToneBreak[k + 1])
        ++k;
    const float d = static_cast<float>(tone) * 0.1f;
    const float ek = static_cast<float>(kToneE[k]) / 32767.0f;
    const float step = static_cast<float>(kToneE[k + 1] - kToneE[k]) / 32767.0f;
    return ek + (d - kToneX[k]) / (kToneX[k + 1] - kToneX[k]) * step;
}

void CKSFXPickupVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = sm_amPickupParamDesc[index];
    SetParameter(index, CParameter::Regulate(value, row.fMin, row.fMax), 0);
}

float CKSFXPickupVst::GetParameter(int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    // TYPE and TONE are answered from the stored step, so a host reads back the quantized setting
    // and not the exact value it sent.
    if (index == kType)
        return CParameter::RegulateFromInt(m_iType, kNumTypes, 0);
    if (index == kTone)
        return CParameter::RegulateFromInt(m_iTone, 101, 0);
    const SParamDesc& row = sm_amPickupParamDesc[index];
    return CParameter::Regulate(m_afEq[index], row.fMin, row.fMax);
}

void CKSFXPickupVst::GetParameterFromGui(int index, float* out)
{
    if (index < 0 || index >= kNumParams)
        return;
    const SParamDesc& row = sm_amPickupParamDesc[index];
    *out = CParameter::Convert(GetParameter(index), row.fMin, row.fMax);
}

// TONE is shown in tenths, so step 50 reads 5.0; an index outside the table gives an empty text.
void CKSFXPickupVst::GetParameterDisplay(int index, char* text)
{
    if (index == kType)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%s", m_asTypeString[m_iType]);
    else if (index == kTone)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%.1f", static_cast<double>(static_cast<float>(m_iTone) * 0.1f));
    else if (index > kTone && index < kNumParams)
        std::snprintf(text, GuitarPath::kParamTextCapacity, "%f", static_cast<double>(m_afEq[index]));
    else
        text[0] = 0;
}

