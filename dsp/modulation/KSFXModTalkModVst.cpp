/*
 * Steers four state-variable filters from the level of a control signal, leaving each model to
 * choose routing and ranges through its RAM image. Parameter changes are turned into targets or
 * coefficients in the module block; ProcessReplacing loads that block into locals, glides toward
 * the targets sample by sample and stores the running state again at the end. The block pointer
 * has to be set before a model is installed, and a model has to be installed before a reset, which
 * reads the image and descriptor pointers that installation leaves behind.
 */
#include "dsp/modulation/KSFXModTalkModVst.h"

#include "dsp/modulation/ModulationIdioms.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
constexpr int kDefaultHpfFc = 200;
// The envelope smoothing coefficient at ATTACK 90 and 0.
constexpr float kAttackSlowest = 0x1.487ce2p-15f;
// Used as the per-sample weight of the new peak: about 0.00157 gives a time constant near 640
// samples, and the slowest, about 0.000039, one near 25,500.
constexpr float kAttackFastest = 0x1.9a4bfap-10f;

// One state-variable filter step: band-pass b and low-pass l from input x.
void stateVariable(float x, float f, float q, float& b, float& l)
{
    // The high-pass term uses both old states, but the low-pass update takes the band-pass value
    // just computed. Swapping the two updates would change the filter's response.
    const float high = x - q * b - l;
    b = KSFX::Guard(b + f * high);
    l = KSFX::Guard(l + f * b);
}
} // namespace

CKSFXModTalkModVst::CKSFXModTalkModVst(audioMasterCallback audioMaster, const char* name)
    : CKSFXTableModule(audioMaster, name, nullptr, kNumParams, kNumUserParams)
{
    // The parameters answer from the model's copy of its rows.
    m_pParamTable = m_aParamDesc;
    // Two audio inputs plus the control signal, which ProcessReplacing reads from inputs[2]; the
    // caller must supply all three buffers.
    setNumInputs(3);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Virtual, but during construction this class's own version runs. It has to follow the
    // allocation and precede InstallModel, which writes through the pointer it sets.
    InitializeTalkModCommonRam();
}

CKSFXModTalkModVst::~CKSFXModTalkModVst()
{
    FreeDspRam();
}

void CKSFXModTalkModVst::InitializeTalkModCommonRam()
{
    m_pModuleRam = ModuleRecord<SModuleRam>();
}

void CKSFXModTalkModVst::InstallModel(VstInt32 uniqueId, const SModuleRam* image, const SParamDesc* table)
{
    setUniqueID(uniqueId);
    m_pInitRam = image;
    *m_pModuleRam = *image;
    m_pModelParamTable = table;
    // m_pParamTable points at this copy, so the rows must be in place before ApplyDefaults. The
    // defaults in turn follow the image, which would otherwise overwrite the targets they set.
    std::memcpy(m_aParamDesc, table, sizeof m_aParamDesc);
    ApplyDefaults();
}

void CKSFXModTalkModVst::InitializeTalkModRam()
{
    InitializeCommonRam();
    InitializeTalkModCommonRam();
    SModuleRam& ram = *m_pModuleRam;
    const SModuleRam& image = *m_pInitRam;
    // Fields are restored one by one instead of copying the whole image, so that the targets set
    // by the user's parameters survive a reset.
    StoreWord(ram.fPeakDecay, image.fPeakDecay);
    StoreWord(ram.fLeftInGain, image.fLeftInGain);
    StoreWord(ram.fRightInGain, image.fRightInGain);
    StoreWord(ram.fBandOutGain, image.fBandOutGain);
    StoreWord(ram.fLowOutGain, image.fLowOutGain);
    StoreWord(ram.fBand1Freq, image.fBand1Freq);
    KSFX::CopyWords(ram.afBandInGain, image.afBandInGain, kNumBands);
    KSFX::ZeroWords(ram.afBandFreq, kNumBands - 1);
    // The high-pass coefficients are zeroed only until the HpfFc call below computes them again.
    // The smoothed values restart at 0 and glide to the retained targets.
    for (float* word : { &ram.fHpfB0, &ram.fHpfB1, &ram.fHpfA1, &ram.fAttackSmooth, &ram.fDepthInvSmooth,
                         &ram.fDampSmooth, &ram.fManualSmooth, &ram.fSensSmooth })
        StoreWord(*word, 0.0f);
    ClearDspRam();
    std::memcpy(m_aParamDesc, m_pModelParamTable, sizeof m_aParamDesc);
    // HpfFc lies beyond the six user parameters and is the one parameter put back to its default
    // here. The rows are copied first so that the setter works from fresh descriptors.
    SetParameterFromGui(kHpfFc, static_cast<float>(kDefaultHpfFc));
    SetStateOfInitialize(true);
}

void CKSFXModTalkModVst::Process(float**, float**, int) {}

void CKSFXModTalkModVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    SModuleRam& ram = *m_pModuleRam;
    const float k = GetSmoothingCoef();
    // Coefficients and targets are read once per call, so a value written while the loop runs is
    // picked up by the next call.
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const float peakDecay = LoadWord(ram.fPeakDecay);
    float inGain[kNumBands];
    float freq[kNumBands];
    float top[kNumBands - 1];
    float bottom[kNumBands - 1];
    for (int n = 0; n < kNumBands; ++n)
        inGain[n] = LoadWord(ram.afBandInGain[n]);
    // Filter 1 never moves; entries 1 to 3 are filled inside the sample loop before they are used.
    freq[0] = LoadWord(ram.fBand1Freq);
    for (int n = 0; n < kNumBands - 1; ++n)
    {
        top[n] = LoadWord(ram.afFreqAtTop[n]);
        bottom[n] = LoadWord(ram.afFreqAtBottom[n]);
    }
    const float leftInGain = LoadWord(ram.fLeftInGain);
    const float rightInGain = LoadWord(ram.fRightInGain);
    const float bandOutGain = LoadWord(ram.fBandOutGain);
    const float lowOutGain = LoadWord(ram.fLowOutGain);
    const float dampTarget = LoadWord(ram.fDampTarget);
    const float sensTarget = LoadWord(ram.fSensTarget);
    const float attackTarget = LoadWord(ram.fAttackTarget);
    const std::int32_t polarity = LoadWord(ram.iPolarity);
    const float depthInvTarget = LoadWord(ram.fDepthInvTarget);
    const float manualTarget = LoadWord(ram.fManualTarget);

    float hpfX1 = LoadWord(ram.fHpfX1);
    float hpfY1 = LoadWord(ram.fHpfY1);
    float peak = LoadWord(ram.fPeak);
    float envelope = LoadWord(ram.fEnvelope);
    float state[2 * kNumBands];
    for (int s = 0; s < 2 * kNumBands; ++s)
        state[s] = LoadWord(ram.afBandState[s]);
    float attack = LoadWord(ram.fAttackSmooth);
    float depthInv = LoadWord(ram.fDepthInvSmooth);
    float damp = LoadWord(ram.fDampSmooth);
    float manual = LoadWord(ram.fManualSmooth);
    float sens = LoadWord(ram.fSensSmooth);

    for (int i = 0; i < frames; ++i)
    {
        attack = KSFX::Guard(KSFX::Smooth(attack, attackTarget, k));
        depthInv = KSFX::Guard(KSFX::Smooth(depthInv, depthInvTarget, k));
        damp = KSFX::Guard(KSFX::Smooth(damp, dampTarget, k));
        manual = KSFX::Guard(KSFX::Smooth(manual, manualTarget, k));
        sens = KSFX::Guard(KSFX::Smooth(sens, sensTarget, k));

        const float left = KSFX::FlushInput(inputs[0][i]);
        const float right = KSFX::FlushInput(inputs[1][i]);
        const float control = KSFX::FlushInput(inputs[2][i]);

        // The control path: high-pass, rectified level, peak hold with decay, smoothing.
        const float y = KSFX::Guard(hpfB0 * control + hpfB1 * hpfX1 + hpfA1 * hpfY1);
        hpfX1 = control;
        hpfY1 = y;
        // SENS scales the level up to 32 times before limiting: at 0.5 a high-passed sample of
        // -0.02 becomes 0.32. At 0 the control signal has no effect.
        const float e = std::fabs(KSFX::Limit(y * sens * 32.0f));
        const float decayed = peakDecay * peak;
        // The larger value wins, so a rise is taken at once and a fall follows the decay: from
        // 0.5, a level of 0.3 leaves 0.49976, while 0.6 replaces it.
        peak = decayed - e > 0.0f ? decayed : e;
        // The attack coefficient smooths falls as well as rises, so a slow ATTACK also lengthens
        // the release.
        envelope = KSFX::Guard((1.0f - attack) * envelope + attack * peak);
        // Adding 0x7FFFFFFF turns the 0 … 1 envelope into its complement (POLARITY "DOWN").
        const float p = KSFX::Limit(
            KSFXMod::Triangle(KSFXMod::WrapAdd(KSFXMod::PhaseWord(envelope * 2147483648.0f), polarity)));
        // Blends the envelope toward the squared MANUAL value. With p 0.8, manual 0.6 and depthInv
        // 0.5 the position is 0.8 + 0.5 × (0.36 − 0.8) = 0.58; depthInv 0 follows the envelope
        // alone, 1 holds MANUAL.
        const float position = p + depthInv * (manual * manual - p);
        for (int n = 0; n < kNumBands - 1; ++n)
            freq[n + 1] = bottom[n] * (1.0f - position) + top[n] * position;

        const float mono = 0.5f * left + 0.5f * right;
        for (int n = 0; n < kNumBands; ++n)
        {
            // The mono and side feeds add up; which of them is heard depends on the image's gains,
            // so one loop serves both models.
            float x = inGain[n] * mono;
            if (n == 2)
                x += leftInGain * left;
            else if (n == 3)
                x += rightInGain * right;
            stateVariable(x, freq[n], damp, state[2 * n], state[2 * n + 1]);
        }

        // Even entries are band-pass states and odd ones low-pass, so 5 and 7 below are the
        // low-pass outputs of filters 3 and 4.
        const float voice = KSFX::Limit(2.0f * bandOutGain * (state[0] + state[2] + state[4] + state[6]));
        outputs[0][i] = KSFX::Limit(voice + lowOutGain * state[5]);
        outputs[1][i] = KSFX::Limit(voice + lowOutGain * state[7]);
    }

    // Stored for inspection of the block only: ProcessReplacing computes these frequencies afresh
    // and does not read them back.
    for (int n = 0; n < kNumBands - 1; ++n)
        StoreWord(ram.afBandFreq[n], freq[n + 1]);
    StoreWord(ram.fHpfX1, hpfX1);
    StoreWord(ram.fHpfY1, hpfY1);
    StoreWord(ram.fPeak, peak);
    StoreWord(ram.fEnvelope, envelope);
    for (int s = 0; s < 2 * kNumBands; ++s)
        StoreWord(ram.afBandState[s], state[s]);
    StoreWord(ram.fAttackSmooth, attack);
    StoreWord(ram.fDepthInvSmooth, depthInv);
    StoreWord(ram.fDampSmooth, damp);
    StoreWord(ram.fManualSmooth, manual);
    StoreWord(ram.fSensSmooth, sens);
}

void CKSFXModTalkModVst::SetParameterFromGui(int index, float value)
{
    int n = 0;
    // On a refused value nothing below runs, so no event is sent and the targets stay as they
    // were.
    if (!StoreGuiValue(index, value, n))
        return;
    SModuleRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kAttack:
        m_fAttack = CParameter::RegulateFromInt(n, 91, 0);
        AddEventFloat(0, &ram.fAttackTarget,
                      CParameter::Convert(CalculateRevACurve(m_fAttack), kAttackSlowest, kAttackFastest));
        break;
    case kDepth:
        m_fDepth = CParameter::RegulateFromInt(n, 101, 0);
        // Kept inverted because the loop uses it as the weight of MANUAL: full DEPTH sends 0.
        AddEventFloat(0, &ram.fDepthInvTarget, 1.0f - m_fDepth);
        break;
    case kPolarity:
        m_iPolarity = n;
        AddEventInt(0, &ram.iPolarity, n != 0 ? 0x7FFFFFFF : 0);
        break;
    case kSens:
        m_fSens = CParameter::RegulateFromInt(n, 101, 0);
        AddEventFloat(0, &ram.fSensTarget, m_fSens);
        break;
    case kHpfFc:
    {
        // A corner outside its row could put the pole beyond 1.
        m_iHpfFc = KSFXMod::ClampInt(n, 10, 2000);
        SEQCoefficients c;
        CalculateHpfCoeffs(static_cast<float>(m_iHpfFc), &c);
        // The filter equation adds the a1 term, so the coefficient must arrive with that sign.
        AddEventFloat(0, &ram.fHpfB0, c.b0);
        AddEventFloat(0, &ram.fHpfB1, c.b1);
        AddEventFloat(0, &ram.fHpfA1, c.a1);
        break;
    }
    default:
        break; // 2 and 3 are the model's
    }
}

void CKSFXModTalkModVst::FormatValue(int index, int value, bool, char* text)
{
    // An index without a case then yields an empty string, as does a model that writes no text.
    text[0] = 0;
    switch (index)
    {
    case kAttack:
    case kManual:
        KSFXMod::FormatTenths(value, 1.0f, text);
        break;
    case kDepth:
    case kSens:
        KSFXMod::FormatTenths(value, 0.0f, text);
        break;
    case kModelParam:
        FormatModelValue(index, value, text);
        break;
    case kPolarity:
        std::snprintf(text, 24, "%s", value == 0 ? "UP" : "DOWN");
        break;
    case kHpfFc:
        std::snprintf(text, 24, "%d", value);
        break;
    default:
        break;
    }
}

void CKSFXModTalkModVst::ClearDspRam()
{
    // Clears only signal history. Gains, targets and smoothed values stay, so sound resumes at the
    // current settings without a new glide.
    SModuleRam& ram = *m_pModuleRam;
    for (float* word : { &ram.fHpfX1, &ram.fHpfY1, &ram.fPeak, &ram.fEnvelope })
        StoreWord(*word, 0.0f);
    KSFX::ZeroWords(ram.afBandState, 2 * kNumBands);
}

