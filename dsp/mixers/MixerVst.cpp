/*
 * Mixes stereo input strips into a main output pair and, where the host supplies it, a second pair
 * fed by the strips whose REC is on. Parameter writes arrive as 0 … 1, become gain targets and are
 * stored word by word in the strip's record. A block copies the records into its own working set,
 * glides the gains towards the targets in short runs, sums the strips, then limits the outputs. At
 * the end it writes the reached gains and peaks back, so the next block carries on from there. The
 * last two strips are the master and the second output pair.
 */
#include "dsp/mixers/MixerVst.h"

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/SimdIdioms.h"
#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/ValueRule.h"
#include "dsp/mixers/ParameterEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// Smoothed values this small are flushed to 0 so that a closed fader settles.
constexpr float kSmoothFloor = 1e-19f;

float clamp01(float x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; // NaN gives 0
}

// One step of a one-pole glide: the distance to the target shrinks by the factor a. With a = 0 the
// result is the target itself, and with a = 0.5 a gain of 0 heading for 1 goes 0.5, 0.75, 0.875.
// The floor cuts off the endless tail of a fade to nothing before it reaches denormal numbers,
// which are slow to compute with on many processors.
float glide(float target, float current, float a, float oneMinusA)
{
    const float v = oneMinusA * target + a * current;
    return v < kSmoothFloor ? 0.0f : v;
}

// The products are taken in the same order as in the four-lane code of outputRun. Float products
// round differently when regrouped, so change both together.
float outputSample(float sum, float vol, float pan, float mute)
{
    return KSFX::Limit(sum * vol * pan * mute);
}
} // namespace

// One strip's values for the length of a block (the audio thread's working copy).
struct CMixerVstBase::SStripBlock
{
    // The complements 1 − coefficient are worked out once per block, since each sample's glide
    // needs both factors.
    float volCoef, volCoefComp, panCoef, panCoefComp;
    float volTarget, panLTarget, panRTarget;
    float vol, panL, panR;
    // Neither value is glided: mute multiplies the signal directly as 0 or 1, and rec decides
    // whether the strip is added to the second pair at all.
    float mute, rec;
    float peakL, peakR;
};

// One row per value of index % 4, so the order must match the parameter kinds. Columns are kind,
// name, label, step count, step, minimum, maximum and default, the order in which
// GetParameterDescription numbers its fields. The volume default is a fader position and not a
// gain: 0.795276 · 127 ≈ 101, and entry 101 of the fader table is 1.0, unity.
const CMixerVstBase::SMixerParamDesc CMixerVstBase::sm_amMixerParamDesc[kNumKinds] = {
    { 17, "VOLUME", "dB", 0, 0.001f, 0.0f, 1.0f, 0.795276f },
    { 18, "PAN", "\n", 128, 1.0f, 0.0f, 127.0f, 64.0f },
    { 2, "MUTE", "\n", 0, 0.5f, 0.0f, 1.0f, 1.0f },
    { 2, "REC", "\n", 0, 0.5f, 0.0f, 1.0f, 1.0f },
};

// About 2.5 dB steps to position 14 (−40 dB), 1 dB to 24, 0.9 dB to 35, 0.45 dB to 57, 0.23 dB above.
const float CMixerVstBase::fFaderCoefTableForVst[128] = {
    0.0f, 0.000245f, 0.000324f, 0.000427f, 0.000562f, 0.00075f, 0.000989f, 0.001318f,  // 0
    0.001758f, 0.002371f, 0.003162f, 0.004217f, 0.005623f, 0.007499f, 0.01f, 0.01122f,  // 8
    0.012589f, 0.014125f, 0.015849f, 0.017783f, 0.019953f, 0.022387f, 0.025119f, 0.028184f,  // 16
    0.031623f, 0.035075f, 0.038905f, 0.043152f, 0.047863f, 0.053088f, 0.058884f, 0.066069f,  // 24
    0.073282f, 0.081283f, 0.090157f, 0.1f, 0.105925f, 0.110917f, 0.11749f, 0.123027f,  // 32
    0.130317f, 0.136458f, 0.144544f, 0.151356f, 0.160325f, 0.16788f, 0.177828f, 0.188365f,  // 40
    0.197242f, 0.20893f, 0.218776f, 0.231739f, 0.242661f, 0.25704f, 0.269153f, 0.285102f,  // 48
    0.298538f, 0.316228f, 0.323594f, 0.331131f, 0.342768f, 0.350752f, 0.358922f, 0.371535f,  // 56
    0.380189f, 0.389045f, 0.398107f, 0.412098f, 0.421697f, 0.431519f, 0.44157f, 0.457088f,  // 64
    0.467735f, 0.47863f, 0.49545f, 0.506991f, 0.5188f, 0.530884f, 0.549541f, 0.562341f,  // 72
    0.57544f, 0.588844f, 0.609537f, 0.623735f, 0.638263f, 0.660693f, 0.676083f, 0.691831f,  // 80
    0.707946f, 0.732825f, 0.749894f, 0.767361f, 0.794328f, 0.812831f, 0.831764f, 0.851138f,  // 88
    0.881049f, 0.901571f, 0.922571f, 0.944061f, 0.977237f, 1.0f, 1.02329f, 1.05925f,  // 96
    1.08393f, 1.10917f, 1.13501f, 1.1749f, 1.20226f, 1.23027f, 1.2735f, 1.30317f,  // 104
    1.33352f, 1.38038f, 1.41254f, 1.44544f, 1.49624f, 1.53109f, 1.56675f, 1.62181f,  // 112
    1.65959f, 1.69824f, 1.7378f, 1.79887f, 1.84077f, 1.88365f, 1.94984f, 1.99526f,  // 120
};

// The right gain rises to full level at the centre; the left gain mirrors it: left[p] = right[126 − p].
const float CMixerVstBase::fPanCoefTable4[2][127] = {
    {   // left
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 0
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 10
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 20
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 30
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 40
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 50
        1.0f, 1.0f, 1.0f, 1.0f, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f,  // 60
        0.93f, 0.92f, 0.91f, 0.9f, 0.89f, 0.88f, 0.86f, 0.84f, 0.82f, 0.8f,  // 70
        0.78f, 0.76f, 0.74f, 0.72f, 0.7f, 0.68f, 0.66f, 0.64f, 0.62f, 0.6f,  // 80
        0.58f, 0.56f, 0.54f, 0.52f, 0.5f, 0.48f, 0.46f, 0.44f, 0.42f, 0.4f,  // 90
        0.38f, 0.36f, 0.34f, 0.32f, 0.3f, 0.28f, 0.26f, 0.24f, 0.22f, 0.205f,  // 100
        0.19f, 0.175f, 0.16f, 0.145f, 0.13f, 0.115f, 0.1f, 0.09f, 0.08f, 0.07f,  // 110
        0.06f, 0.05f, 0.04f, 0.03f, 0.02f, 0.01f, 0.0f,  // 120
    },
    {   // right
        0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f,  // 0
        0.1f, 0.115f, 0.13f, 0.145f, 0.16f, 0.175f, 0.19f, 0.205f, 0.22f, 0.24f,  // 10
        0.26f, 0.28f, 0.3f, 0.32f, 0.34f, 0.36f, 0.38f, 0.4f, 0.42f, 0.44f,  // 20
        0.46f, 0.48f, 0.5f, 0.52f, 0.54f, 0.56f, 0.58f, 0.6f, 0.62f, 0.64f,  // 30
        0.66f, 0.68f, 0.7f, 0.72f, 0.74f, 0.76f, 0.78f, 0.8f, 0.82f, 0.84f,  // 40
        0.86f, 0.88f, 0.89f, 0.9f, 0.91f, 0.92f, 0.93f, 0.94f, 0.95f, 0.96f,  // 50
        0.97f, 0.98f, 0.99f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 60
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 70
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 80
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 90
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 100
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 110
        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  // 120
    },
};

CMixerVstBase::CMixerVstBase(audioMasterCallback audioMaster, int inputStrips)
    : AudioEffectX(audioMaster, 1, 4 * (inputStrips < 0 ? 0 : inputStrips) + 8),
      m_iNumInputStrips(inputStrips < 0 ? 0 : inputStrips)
{
    // Two strips follow the inputs: the master, then the second output pair. This is the same
    // count as in the base call's 4 · inputs + 8 parameters, four for each strip: 3 inputs give 5
    // strips and 20 parameters.
    const int strips = m_iNumInputStrips + 2;
    m_aWork.resize(static_cast<std::size_t>(strips));
    // Each strip gets three runs of gains (volume, left pan, right pan), and the sums get four
    // (main left and right, second left and right). They are sized here once, and processReplacing
    // uses them without resizing.
    m_aGains.assign(static_cast<std::size_t>(strips * 3 * kRun), 0.0f);
    m_aSums.assign(static_cast<std::size_t>(4 * kRun), 0.0f);
    m_apStrips.reserve(static_cast<std::size_t>(strips));
    for (int s = 0; s < strips; ++s)
        m_apStrips.push_back(std::make_unique<tagMixerChannelParam>());
    setNumOutputs(4);
    canProcessReplacing();
    // This must come after the records exist, because Initialize writes into them and its size
    // check would otherwise leave it with nothing to set up.
    Initialize(strips);
}

// Defined here rather than in the class, because m_aWork holds SStripBlock elements and destroying
// them needs the complete type above.
CMixerVstBase::~CMixerVstBase() = default;

// An index out of range acts on the nearest parameter instead of being refused: with 20
// parameters, −1 becomes 0 and 25 becomes 19. The methods that take a raw index pass through here
// before they divide it into strip and kind.
int CMixerVstBase::ClampIndex(VstInt32 index) const
{
    const int last = GetNumParams() - 1;
    return index < 0 ? 0 : (index > last ? last : index);
}

int CMixerVstBase::ClampStrip(int strip) const
{
    const int last = m_iNumInputStrips + 1;
    return strip < 0 ? 0 : (strip > last ? last : strip);
}

void CMixerVstBase::Initialize(int strips)
{
    const float rate = getSampleRate();
    const int count = strips < static_cast<int>(m_apStrips.size()) ? strips : static_cast<int>(m_apStrips.size());
    for (int s = 0; s < count; ++s)
    {
        tagMixerChannelParam& r = *m_apStrips[static_cast<std::size_t>(s)];
        r.fVolGain = kInitialVolume;
        // The current gains keep these starting values. The setParameter calls below replace only
        // the targets, so the first blocks glide, for instance the pan gains from 0.5 up to the
        // 1.0 that both sides have at the centre.
        r.fVolGainCur = kInitialVolume;
        r.fVolCoef = SetCoefficient(s * 4, rate, 0.05f);
        r.fVolume = kInitialVolume;
        r.fPanGainL = 0.5f;
        r.fPanGainLCur = 0.5f;
        r.fPanGainR = 0.5f;
        r.fPanGainRCur = 0.5f;
        r.fPanCoef = SetCoefficient(s * 4 + 1, rate, 0.04f);
        r.fPan = 0.5f;
        r.fMute = 1.0f;
        r.fMuteCur = 1.0f;
        r.fMuteCoef = SetCoefficient(s * 4 + 2, rate, 0.04f);
        r.fRec = 1.0f;
        r.fPeakL = 0.0f;
        r.fPeakR = 0.0f;
        r.fPeakReadL = 0.0f;
        r.fPeakReadR = 0.0f;
        // When this runs from the constructor, the virtual call reaches this class's setParameter,
        // not an override in a derived mixer. These calls also turn the plain starting values into
        // table gains, so they must follow the assignments above.
        setParameter(s * 4 + kVolume, kInitialVolume);
        setParameter(s * 4 + kPan, 0.5f);
        setParameter(s * 4 + kMute, 1.0f);
        setParameter(s * 4 + kRec, 1.0f);
    }
}

// ---- VST-level operations ----

void CMixerVstBase::setParameter(VstInt32 index, float value)
{
    // A NaN follows the value rule: the row's default (the clamp below takes the ends).
    if (std::isnan(value))
    {
        // Row defaults are in the row's own units (64 of 127 for pan), not 0 … 1, so they take the
        // GUI path, which scales them and then calls back here with a usable value.
        SetParameterFromGui(index, sm_amMixerParamDesc[ClampIndex(index) % 4].fDefault);
        return;
    }
    const int i = ClampIndex(index);
    const float x = clamp01(value);
    // An index is 4 · strip + kind. With three inputs, index 13 is strip 3, kind 1: the master's
    // pan.
    switch (i % 4)
    {
    case kVolume: SetVolumeParameter(i / 4, x); break;
    case kPan: SetPanParameter(i / 4, x); break;
    case kMute: SetMuteParameter(i / 4, x); break;
    default: SetRecParameter(i / 4, x); break;
    }
}

// Returns the stored setting, not the gain derived from it or the gain the glide has reached. Pan
// therefore reads back unrounded although its gains come from 127 fixed positions, while a switch
// reads back as exactly 0 or 1.
float CMixerVstBase::getParameter(VstInt32 index)
{
    const int i = ClampIndex(index);
    const tagMixerChannelParam& r = Strip(i / 4);
    switch (i % 4)
    {
    case kVolume: return LoadWord(r.fVolume);
    case kPan: return LoadWord(r.fPan);
    case kMute: return LoadWord(r.fMute);
    default: return LoadWord(r.fRec);
    }
}

void CMixerVstBase::getParameterName(VstInt32 index, char* text)
{
    const int i = ClampIndex(index);
    GetParameterName(i / 4, i % 4, text);
}

void CMixerVstBase::getParameterDisplay(VstInt32 index, char* text)
{
    const int i = ClampIndex(index);
    switch (i % 4)
    {
    case kVolume: GetVolumeParamDisp(i / 4, text); break;
    case kPan: GetPanParamDisp(i / 4, text); break;
    case kMute: GetMuteParamDisp(i / 4, text); break;
    default: GetRecParamDisp(i / 4, text); break;
    }
}

void CMixerVstBase::getParameterLabel(VstInt32 index, char* text)
{
    std::strcpy(text, sm_amMixerParamDesc[ClampIndex(index) % 4].szLabel);
}

void CMixerVstBase::setSampleRate(float sampleRate)
{
    AudioEffectX::setSampleRate(sampleRate);
    // This covers the master and second-output strips as well. The current gains are left alone,
    // so a glide under way goes on from where it is at the new pace instead of jumping.
    for (int s = 0; s < static_cast<int>(m_apStrips.size()); ++s)
    {
        tagMixerChannelParam& r = *m_apStrips[static_cast<std::size_t>(s)];
        StoreWord(r.fVolCoef, SetCoefficient(4 * s, sampleRate, 0.05f));
        StoreWord(r.fPanCoef, SetCoefficient(4 * s + 1, sampleRate, 0.04f));
    }
}

// The accumulating call adds nothing and leaves the outputs as they are; mixing happens in
// processReplacing.
void CMixerVstBase::process(float**, float**, VstInt32) {}

void CMixerVstBase::getProgramName(char* name)
{
    std::strcpy(name, "unused");
}

VstInt32 CMixerVstBase::getVendorVersion()
{
    return 0x50000;
}

VstIntPtr CMixerVstBase::vendorSpecific(VstInt32 opcode, VstIntPtr rawIndex, void* data, float value)
{
    // Only the low 32 bits count, read as signed. An index of −1 that a caller widened without its
    // sign, 0xFFFFFFFF, becomes −1 again and is then clamped to 0.
    const int index = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(rawIndex)));
    if (data == nullptr)
        return 0;
    // Every command reads or writes through data, whose type depends on the opcode; the float
    // argument is used only as the field number of a description. The return value is 0 whether or
    // not the opcode is known, so a caller can't tell from it that a command was handled.
    switch (opcode)
    {
    case ModuleCommands::kOpSetParameterFromGui:
        SetParameterFromGui(index, *static_cast<const float*>(data));
        break;
    case ModuleCommands::kOpGetParameterFromGui:
        *static_cast<float*>(data) = GetParameterFromGui(index);
        break;
    case ModuleCommands::kOpGetParameterDescription:
        // The field number is clamped below; keep the conversion itself defined.
        GetParameterDescription(index, value > 0.0f ? (value < 100.0f ? static_cast<int>(value) : 100) : 0, data);
        break;
    case ModuleCommands::kOpGetParameterString:
    {
        auto* text = static_cast<char*>(data);
        getParameterDisplay(index, text);
        // The display text has to be in the buffer first, since the label is appended to it: a
        // closed fader gives \"-oo  \" and then \"dB\". The caller's buffer must hold both.
        std::strncat(text, sm_amMixerParamDesc[ClampIndex(index) % 4].szLabel, 8);
        break;
    }
    case ModuleCommands::kOpGetDspValue:
        GetDspValue(index, static_cast<float*>(data));
        break;
    case ModuleCommands::kOpGetNumParameters:
        *static_cast<std::int32_t*>(data) = GetNumParams();
        break;
    default:
        break;
    }
    return 0;
}

// ---- Parameters ----

int CMixerVstBase::GetUniqueId()
{
    return vstFourCharId("GMIX");
}

void CMixerVstBase::SetVolumeParameter(int strip, float x)
{
    tagMixerChannelParam& r = StripRecord(strip);
    // A closed fader stores kSilentGain itself as the target. GetVolumeParamDisp compares with
    // exactly that value to show \"-oo\", so storing a different small number here would change
    // the display.
    if (2.0f * x <= kSilentGain)
    {
        StoreWord(r.fVolume, 0.0f);
        StoreWord(r.fVolGain, kSilentGain);
        return;
    }
    StoreWord(r.fVolume, x);
    // Full travel is handled apart because c would be 127 and the interpolation would read entry
    // 128, one past the table. The gain is +6 dB, the level of the last entry.
    if (x == 1.0f)
    {
        StoreWord(r.fVolGain, 1.995262f);
        return;
    }
    // Linear interpolation between fader positions, then rounding to 0.1 dB.
    const float p = x * 127.0f;
    // For x = 0.5, p is 63.5 and c is 63, so g is halfway between 0.371535 and 0.380189: about
    // 0.37586, or −8.5 dB. As x is below 1 here, c is at most 126 and c + 1 stays inside the
    // table.
    const int c = static_cast<int>(p);
    const float g = (static_cast<float>(c) + 1.0f - p) * fFaderCoefTableForVst[c]
                    + (p - static_cast<float>(c)) * fFaderCoefTableForVst[c + 1];
    StoreWord(r.fVolGain, CParameterEx::value2dB2value(g, 1.0f));
}

void CMixerVstBase::SetPanParameter(int strip, float x)
{
    tagMixerChannelParam& r = StripRecord(strip);
    float left;
    float right;
    // Both ends bypass the table, so the closed side gets kSilentGain as its target instead of the
    // table's 0.
    if (x <= kSilentGain)
    {
        x = 0.0f;
        left = 1.0f;
        right = kSilentGain;
    }
    else if (x >= 1.0f)
    {
        left = kSilentGain;
        right = 1.0f;
    }
    else
    {
        // Rounds to the nearest of 127 positions. The centre, x = 0.5, gives 63, where both sides
        // are 1.0; x = 0.75 gives 95, where left is 0.48 and right still 1.0. Panning thus turns
        // one side down and never raises the other above full level.
        const int q = static_cast<int>(x * 126.0f + 0.5f);
        left = fPanCoefTable4[0][q];
        right = fPanCoefTable4[1][q];
    }
    StoreWord(r.fPan, x);
    StoreWord(r.fPanGainL, left);
    StoreWord(r.fPanGainR, right);
}

void CMixerVstBase::SetMuteParameter(int strip, float x)
{
    // The stored word is the factor the signal is multiplied by, so 1 lets the strip through and 0
    // silences it. That is why GetMuteParamDisp shows \"ON\" for 0, the reverse of REC.
    StoreWord(StripRecord(strip).fMute, CParameterEx::SwitchOn(x) ? 1.0f : 0.0f);
}

void CMixerVstBase::SetRecParameter(int strip, float x)
{
    StoreWord(StripRecord(strip).fRec, CParameterEx::SwitchOn(x) ? 1.0f : 0.0f);
}

void CMixerVstBase::SetParameterFromGui(int index, float value)
{
    const SMixerParamDesc& row = sm_amMixerParamDesc[ClampIndex(index) % 4];
    // The value is in the row's units, such as 0 … 127 for pan. It is guarded in those units
    // first, then brought to the 0 … 1 that setParameter expects; GetParameterFromGui converts the
    // other way.
    const float guarded = KSFX::GuardValue(value, row.fMin, row.fMax, row.fDefault);
    setParameter(index, CParameterEx::Regulate(guarded, row.fMin, row.fMax));
}

float CMixerVstBase::GetParameterFromGui(int index)
{
    const SMixerParamDesc& row = sm_amMixerParamDesc[ClampIndex(index) % 4];
    return CParameterEx::Convert(getParameter(index), row.fMin, row.fMax);
}

void CMixerVstBase::GetParameterName(int strip, int kind, char* text)
{
    const int s = ClampStrip(strip);
    // The mask keeps the row number inside the table whatever kind is passed.
    const char* name = sm_amMixerParamDesc[kind & 3].szName;
    if (s < m_iNumInputStrips)
        std::snprintf(text, 32, "CH%d %s", s + 1, name);
    else if (s == m_iNumInputStrips)
        std::snprintf(text, 32, "MASTER %s", name);
    else
        std::snprintf(text, 32, "OUT3/4 %s", name);
}

void CMixerVstBase::GetVolumeParamDisp(int strip, char* text)
{
    const float gain = LoadWord(Strip(strip).fVolGain);
    if (gain == kSilentGain)
        std::strcpy(text, "-oo  ");
    else
        CParameterEx::float01toString(20.0f * std::log10(gain), text);
}

void CMixerVstBase::GetPanParamDisp(int strip, char* text)
{
    // Uses the same rounding as SetPanParameter, so the text names the position whose gains are in
    // use.
    CParameterEx::PanValueToString(static_cast<int>(LoadWord(Strip(strip).fPan) * 126.0f + 0.5f), text);
}

void CMixerVstBase::GetMuteParamDisp(int strip, char* text)
{
    std::strcpy(text, LoadWord(Strip(strip).fMute) == 0.0f ? "ON" : "OFF");
}

void CMixerVstBase::GetRecParamDisp(int strip, char* text)
{
    std::strcpy(text, LoadWord(Strip(strip).fRec) == 0.0f ? "OFF" : "ON");
}

void CMixerVstBase::GetParameterDescription(int index, int field, void* out)
{
    const int i = ClampIndex(index);
    const SMixerParamDesc& row = sm_amMixerParamDesc[i % 4];
    // The type written to out depends on the field: text for 1 and 2, four raw bytes for the
    // others. The numbers are copied with memcpy, so out needs no particular alignment.
    switch (field < 0 ? 0 : (field > 7 ? 7 : field))
    {
    case 0: std::memcpy(out, &row.iKind, 4); break;
    case 1: getParameterName(i, static_cast<char*>(out)); break;
    case 2: std::strcpy(static_cast<char*>(out), row.szLabel); break;
    case 3: std::memcpy(out, &row.iSteps, 4); break;
    case 4: std::memcpy(out, &row.fStep, 4); break;
    case 5: std::memcpy(out, &row.fMin, 4); break;
    case 6: std::memcpy(out, &row.fMax, 4); break;
    default: std::memcpy(out, &row.fDefault, 4); break;
    }
}

void CMixerVstBase::GetDspValue(int index, float* out)
{
    *out = GetPeakLevel(index / 2, index % 2);
}

void CMixerVstBase::GetNumDspValues(int, int* out)
{
    *out = 1;
}

// A read doesn't clear the peak itself; it raises a flag, and the next processReplacing resets the
// value before it measures. Until then, repeated reads return the same peak. GetDspValue numbers
// these as 2 · strip + side, so index 7 is the right side of strip 3.
float CMixerVstBase::GetPeakLevel(int strip, int side)
{
    tagMixerChannelParam& r = StripRecord(strip);
    if (side <= 0)
    {
        StoreWord(r.fPeakReadL, 1.0f);
        return LoadWord(r.fPeakL);
    }
    StoreWord(r.fPeakReadR, 1.0f);
    return LoadWord(r.fPeakR);
}

float CMixerVstBase::SetCoefficient(int index, float rate, float seconds)
{
    static const float kShrink[4] = { 1.0f / 8388608.0f, 1.0f / 1024.0f, 1.0f / 1024.0f, 1.0f };
    const float samples = rate * seconds;
    if (!(samples > 0.0f))
        return 0.0f; // no time to glide over: follow at once
    // This is the factor whose power over the given number of samples equals the chosen remainder:
    // 2^−23 of the distance for volume, 2^−10 for pan. At 44,100 Hz and 0.05 s a volume glide
    // spans 2,205 samples, so a = 2^(−23/2205) ≈ 0.9928. The test above is written so that a NaN
    // rate also takes the early return.
    return std::pow(kShrink[index & 3], 1.0f / samples);
}

int CMixerVstBase::GetNumInputChannels()
{
    return m_iNumInputStrips;
}

// ---- Processing ----

namespace
{
// The glided values of one gain over a run of samples: each sample's value is
// the glide of the one before, as sample by sample. Once a glide gives back
// its own input it gives it for ever (the target and the coefficients hold for
// the block), so the rest of the run takes that value without the sums.
float glideRun(float value, float target, float a, float oneMinusA, float* gains, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const float next = glide(target, value, a, oneMinusA);
        gains[k] = next;
        // The comparison is with the previous value and not with the target, because rounding can
        // bring the glide to rest just short of the target, where a test for equality with it
        // would never succeed.
        if (next == value)
        {
            std::fill(gains + k + 1, gains + count, next);
            return next;
        }
        value = next;
    }
    return value;
}

// maxps keeps its second operand unless the first is larger, so a NaN sample
// leaves the peak as fmax does; the peak itself is never NaN.
inline __m128 peakOf(__m128 peak, __m128 y)
{
    // −0.0f has only the sign bit set, so the and-not yields |y|.
    return _mm_max_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), y), peak);
}

float largestLane(__m128 lanes, float peak)
{
    alignas(16) float values[4];
    _mm_store_ps(values, lanes);
    for (const float v : values)
        peak = v > peak ? v : peak;
    return peak;
}

// y[k] = x[k] * vol[k] * pan[k] * mute, added to sum[k] (and to record[k]
// when given); returns the peak of |y| over the run and the peak before it.
float mixStrip(const float* x, const float* vol, const float* pan, float mute, float* sum, float* record, int count,
               float peak)
{
    const __m128 m = _mm_set1_ps(mute);
    // All four lanes start from the peak so far, so folding them later can't lose it.
    __m128 peaks = _mm_set1_ps(peak);
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        const __m128 y = _mm_mul_ps(
            _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(x + k), _mm_loadu_ps(vol + k)), _mm_loadu_ps(pan + k)), m);
        // Adds to what earlier strips left in the run, so the caller must clear the sums first.
        // The second sum gets the same y, after volume, pan and mute.
        _mm_storeu_ps(sum + k, _mm_add_ps(_mm_loadu_ps(sum + k), y));
        if (record != nullptr)
            _mm_storeu_ps(record + k, _mm_add_ps(_mm_loadu_ps(record + k), y));
        peaks = peakOf(peaks, y);
    }
    peak = largestLane(peaks, peak);
    // Handles the last one to three samples: a run of 10 takes two groups of four and then two
    // single steps.
    for (; k < count; ++k)
    {
        const float y = x[k] * vol[k] * pan[k] * mute;
        sum[k] += y;
        if (record != nullptr)
            record[k] += y;
        const float a = std::fabs(y);
        peak = a > peak ? a : peak;
    }
    return peak;
}

// out[k] = Limit(sum[k] * vol[k] * pan[k] * mute); returns the peak of |out|.
float outputRun(const float* sum, const float* vol, const float* pan, float mute, float* out, int count, float peak)
{
    const __m128 m = _mm_set1_ps(mute);
    __m128 peaks = _mm_set1_ps(peak);
    int k = 0;
    for (; k + 4 <= count; k += 4)
    {
        // Limiting comes before both the store and the peak, so an output strip's meter shows the
        // level after the limiter, whereas mixStrip measures input strips unlimited.
        const __m128 y = KSFX::Lanes::Limit(_mm_mul_ps(
            _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(sum + k), _mm_loadu_ps(vol + k)), _mm_loadu_ps(pan + k)), m));
        _mm_storeu_ps(out + k, y);
        peaks = peakOf(peaks, y);
    }
    peak = largestLane(peaks, peak);
    for (; k < count; ++k)
    {
        const float y = outputSample(sum[k], vol[k], pan[k], mute);
        out[k] = y;
        const float a = std::fabs(y);
        peak = a > peak ? a : peak;
    }
    return peak;
}
} // namespace

void CMixerVstBase::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr || frames <= 0)
        return;
    const int n = m_iNumInputStrips;
    const int strips = n + 2;
    // Without inputs the plane count is 0, so every input strip is skipped and the sums stay at
    // zero, but the gains still glide and the outputs are still written.
    const int inputPlanes = inputs == nullptr ? 0 : getAeffect()->numInputs;
    const int outputPlanes = getAeffect()->numOutputs;
    const bool recordOutputs = outputPlanes >= 4 && outputs[2] != nullptr && outputs[3] != nullptr;

    SStripBlock* work = m_aWork.data();
    const int worked = strips;
    for (int s = 0; s < worked; ++s)
    {
        tagMixerChannelParam& r = *m_apStrips[static_cast<std::size_t>(s)];
        SStripBlock& w = work[s];
        // The reset must come before the peaks are loaded below; otherwise the old peak would be
        // carried through the block and stored again at its end.
        if (LoadWord(r.fPeakReadL) == 1.0f)
        {
            StoreWord(r.fPeakReadL, 0.0f);
            StoreWord(r.fPeakL, 0.0f);
        }
        if (LoadWord(r.fPeakReadR) == 1.0f)
        {
            StoreWord(r.fPeakReadR, 0.0f);
            StoreWord(r.fPeakR, 0.0f);
        }
        w.volCoef = LoadWord(r.fVolCoef);
        w.volCoefComp = 1.0f - w.volCoef;
        w.panCoef = LoadWord(r.fPanCoef);
        w.panCoefComp = 1.0f - w.panCoef;
        // Targets and coefficients are read once, so a parameter changed during the block takes
        // effect in the next one. glideRun's shortcut depends on their staying constant over the
        // block.
        w.volTarget = LoadWord(r.fVolGain);
        w.panLTarget = LoadWord(r.fPanGainL);
        w.panRTarget = LoadWord(r.fPanGainR);
        w.vol = LoadWord(r.fVolGainCur);
        w.panL = LoadWord(r.fPanGainLCur);
        w.panR = LoadWord(r.fPanGainRCur);
        w.mute = LoadWord(r.fMute);
        w.rec = LoadWord(r.fRec);
        w.peakL = LoadWord(r.fPeakL);
        w.peakR = LoadWord(r.fPeakR);
    }
    const int masterStrip = worked - 2;
    const int recordStrip = worked - 1;
    const int inputStrips = masterStrip;

    // A run of samples at a time: first every strip's three glided gains,
    // then each input strip into the sums, strip after strip as the sample
    // by sample form adds them, then the two output pairs.
    float* sums = m_aSums.data();
    float* masterL = sums;
    float* masterR = sums + kRun;
    float* recordL = sums + 2 * kRun;
    float* recordR = sums + 3 * kRun;
    for (int done = 0; done < frames; done += kRun)
    {
        const int count = std::min(kRun, static_cast<int>(frames) - done);
        // Strips without input planes are glided too, so their gains are up to date when a signal
        // appears.
        for (int s = 0; s < worked; ++s)
        {
            SStripBlock& w = work[s];
            float* gains = GainRun(s, 0);
            w.vol = glideRun(w.vol, w.volTarget, w.volCoef, w.volCoefComp, gains, count);
            w.panL = glideRun(w.panL, w.panLTarget, w.panCoef, w.panCoefComp, GainRun(s, 1), count);
            w.panR = glideRun(w.panR, w.panRTarget, w.panCoef, w.panCoefComp, GainRun(s, 2), count);
        }
        std::fill(sums, sums + 4 * kRun, 0.0f);
        for (int s = 0; s < inputStrips; ++s)
        {
            // The count is tested first, so that no pointer beyond the host's array is read. A
            // skipped strip keeps the peak it had.
            if (2 * s + 1 >= inputPlanes || inputs[2 * s] == nullptr || inputs[2 * s + 1] == nullptr)
                continue;
            SStripBlock& w = work[s];
            const bool rec = w.rec == 1.0f;
            w.peakL = mixStrip(inputs[2 * s] + done, GainRun(s, 0), GainRun(s, 1), w.mute, masterL,
                               rec ? recordL : nullptr, count, w.peakL);
            w.peakR = mixStrip(inputs[2 * s + 1] + done, GainRun(s, 0), GainRun(s, 2), w.mute, masterR,
                               rec ? recordR : nullptr, count, w.peakR);
        }
        // By now all inputs of this run have been read, so an output plane may share its memory
        // with an input plane at the same position.
        SStripBlock& m = work[masterStrip];
        if (recordOutputs)
        {
            SStripBlock& o = work[recordStrip];
            o.peakL = outputRun(recordL, GainRun(recordStrip, 0), GainRun(recordStrip, 1), o.mute, outputs[2] + done,
                                count, o.peakL);
            o.peakR = outputRun(recordR, GainRun(recordStrip, 0), GainRun(recordStrip, 2), o.mute, outputs[3] + done,
                                count, o.peakR);
        }
        m.peakL = outputRun(masterL, GainRun(masterStrip, 0), GainRun(masterStrip, 1), m.mute, outputs[0] + done,
                            count, m.peakL);
        m.peakR = outputRun(masterR, GainRun(masterStrip, 0), GainRun(masterStrip, 2), m.mute, outputs[1] + done,
                            count, m.peakR);
    }

    // The glides' end values become the next block's starting points; without this store each
    // block would begin again from the old gains and the level would jump at its edge.
    for (int s = 0; s < worked; ++s)
    {
        tagMixerChannelParam& r = *m_apStrips[static_cast<std::size_t>(s)];
        const SStripBlock& w = work[s];
        StoreWord(r.fVolGainCur, w.vol);
        StoreWord(r.fPanGainLCur, w.panL);
        StoreWord(r.fPanGainRCur, w.panR);
        StoreWord(r.fPeakL, w.peakL);
        StoreWord(r.fPeakR, w.peakR);
    }
}

// ---- The two mixers ----

CMixer3chVst::CMixer3chVst(audioMasterCallback audioMaster)
    : CMixerVstBase(audioMaster, 3)
{
    // Two planes for each of the three strips given to the base: strip s reads planes 2s and 2s +
    // 1, so this number and the strip count must change together.
    setNumInputs(6);
    setUniqueID(vstFourCharId("MIX3"));
}

int CMixer3chVst::GetUniqueId()
{
    return vstFourCharId("MIX3");
}

int CMixer3chVst::GetNumInputChannels()
{
    // Counts stereo strips, not planes, as the base version does.
    return 3;
}

CMixer5chVst::CMixer5chVst(audioMasterCallback audioMaster)
    : CMixerVstBase(audioMaster, 5)
{
    // Five strips of two planes each, matching the count passed to the base.
    setNumInputs(10);
    setUniqueID(vstFourCharId("MIX5"));
}

int CMixer5chVst::GetUniqueId()
{
    return vstFourCharId("MIX5");
}

int CMixer5chVst::GetNumInputChannels()
{
    return 5;
}
