/*
 * Turns circuit constants into filter coefficients and maps the tone controls onto the amplifier
 * block's RAM. Construction and InitializeDspRam share one path: copy the init image, load the
 * tables and bass nodes, set the sample rate, then send every default through SetParameterFromGui.
 * Table-driven models keep fixed middle and treble filters with variable gains and interpolate the
 * bass filter between nodes; run-time models redesign the stack on each tone change. Nodes must be
 * loaded before the defaults, because UpdateBass does nothing without them.
 */
#include "dsp/amps/AmpModel.h"

#include <iterator>

namespace
{
constexpr float kTwoPiF = 6.2831855f;
constexpr float kTableRate = 44100.0f; // the precomputed tone stacks are designed for this rate

// Positions must rise strictly from 0 to 100: UpdateBass searches them in order and divides by the
// gap between neighbours. These 15 entries fill kMaxBassNodes exactly.
const int kNodesA15[] = { 0, 2, 4, 6, 8, 12, 16, 20, 28, 36, 44, 52, 68, 84, 100 };
const int kNodesG8[] = { 0, 16, 24, 32, 48, 64, 80, 100 };

// The treble pot's share of the load: T = 0.25 for table A15, 0.5 for G8 and G15.
float toneLevel(const float* circuit, EAmpToneTable tone)
{
    const float t = tone == EAmpToneTable::A15 ? 0.25f : 0.5f;
    return circuit[CKSFXAmpVst::kRload] / (circuit[CKSFXAmpVst::kRload] + circuit[CKSFXAmpVst::kRtreblepot] * t);
}
} // namespace

SAmpRam CKSFXAmpModelVst::MakeInitImage(const float (&table)[kNumCircuit], EAmpToneTable tone)
{
    SAmpRam image {};
    for (int k = 0; k < 16; ++k)
    {
        image.afOsUpTaps[k] = sm_afOsUpTaps[k];
        image.afOsDownTaps[k] = sm_afOsUpTaps[k] / 4.0f;
    }
    for (int k = 0; k < 8; ++k)
        image.afPowerTaps[k] = sm_afPowerTaps[k];

    if (tone == EAmpToneTable::RunTime)
    {
        image.iToneGainsInCoeffs = 1;
        image.iBypassPreHpf = 1;
        return image;
    }
    // The model tables hold 0 for Cmid and Rtreble1, so the corner frequencies 1 / (2πRC) need
    // this derived copy.
    float c[kNumCircuit];
    DeriveCircuit(table, c);
    const float level = toneLevel(c, tone);
    SEQCoefficients mid = DesignHighPass(1.0f / (kTwoPiF * c[kCmid] * c[kRmid1]), kTableRate);
    // Scaling b0 and b1 but not a1 changes the gain and keeps the corner. For KT12 the level is
    // 1000000 / 1125000 = 0.889 and the divider 25000 / 125000 = 0.2, so the scale is about 0.178.
    const float midScale = level * c[kRmidpot] / (c[kR1] + c[kRmidpot]);
    image.afToneMid[0] = mid.b0 * midScale;
    image.afToneMid[1] = mid.b1 * midScale;
    image.afToneMid[4] = mid.a1;
    const SEQCoefficients treble = DesignHighPass(1.0f / (kTwoPiF * c[kCtreble] * c[kRtreble1]), kTableRate);
    image.afToneTreble[0] = treble.b0;
    image.afToneTreble[1] = treble.b1;
    image.afToneTreble[4] = treble.a1;
    return image;
}

void CKSFXAmpModelVst::MakeBassNodes(const float* circuit, EAmpToneTable tone, SBassNode* nodes, int* count)
{
    *count = 0;
    if (tone == EAmpToneTable::RunTime)
        return;
    const int* positions = tone == EAmpToneTable::G8 ? kNodesG8 : kNodesA15;
    const int n = tone == EAmpToneTable::G8 ? static_cast<int>(std::size(kNodesG8)) : static_cast<int>(std::size(kNodesA15));
    const float level = toneLevel(circuit, tone);
    for (int k = 0; k < n; ++k)
    {
        const float s = static_cast<float>(positions[k]) / 100.0f;
        // Square-law taper: position 20 of a 250000 ohm pot gives 0.04 * 250000 = 10000 ohm. G8
        // and G15 add the middle pot, so only A15 reaches 0 ohm, where a default band-pass
        // replaces the design.
        float r = s * s * circuit[kRbass];
        if (tone != EAmpToneTable::A15)
            r += circuit[kRmidpot];
        nodes[k].iPosition = positions[k];
        nodes[k].mCoeffs = r == 0.0f ? SBandPass {} : DesignToneBandPass(circuit, r, kTableRate, level);
    }
    *count = n;
}

CKSFXAmpModelVst::CKSFXAmpModelVst(audioMasterCallback audioMaster, const SAmpModelIdentity& identity,
                                   const SAmpRam& initImage, const ParamTable& paramDesc,
                                   const float (&circuit)[kNumCircuit])
    : CKSFXAmpVst(audioMaster), m_identity(identity), m_paramDesc(paramDesc), m_pCircuitTable(circuit)
{
    SetName(identity.szName);
    setUniqueID(vstFourCharId(identity.acUniqueId));
    // Kept for InitializeDspRam to copy again, so the image must outlive the object, as must the
    // other tables passed in.
    m_pInitRam = &initImage;
    *m_pModuleRam = *m_pInitRam;
    LoadTables();
    SetSampleRate(GetSampleRate());
    ApplyDefaults();
}

void CKSFXAmpModelVst::LoadTables()
{
    LoadModelTables(m_paramDesc.data(), m_pCircuitTable);
    MakeBassNodes(m_afCircuit, m_identity.eTone, m_aBassNodes, &m_iNumBassNodes);
}

void CKSFXAmpModelVst::ApplyDefaults()
{
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, m_aParamDesc[i].fDefault);
}

// Discards the current control settings. The image copy overwrites the coefficients, so the steps
// after it must follow in this order.
void CKSFXAmpModelVst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeAmpCommonRam();
    *m_pModuleRam = *m_pInitRam;
    LoadTables();
    SetSampleRate(GetSampleRate());
    ApplyDefaults();
    SetStateOfInitialize(true);
}

void CKSFXAmpModelVst::SetParameterFromGui(int index, float value)
{
    CKSFXAmpVst::SetParameterFromGui(index, value);
    if (index < 0 || index >= kNumParams)
        return;
    // Reads the integer stored for this parameter rather than value, so the base call has to come
    // first.
    const float x = CParameter::RegulateFromInt(m_aiParam[index], 101, 0);
    SAmpRam& ram = *m_pModuleRam;
    switch (index)
    {
    case kTreble:
        m_fTreble = x;
        if (RunTimeToneStack())
            UpdateToneStackCoeffs(1, 0);
        else
            AddEventFloat(0, &ram.fTrebleGain, m_identity.bTrebleSquared ? x * x : x);
        break;
    case kMiddle:
        m_fMiddle = x;
        if (RunTimeToneStack())
            UpdateToneStackCoeffs(1, 0);
        else
            AddEventFloat(0, &ram.fMiddleGain, m_identity.bMiddleSquared ? x * x : x);
        break;
    case kBass:
        m_fBass = x;
        if (RunTimeToneStack())
            UpdateToneStackCoeffs(1, 0);
        else
            UpdateBass(0);
        break;
    case kPresence:
        m_fPresence = x;
        // Reversed, raising the control lowers the mix: x = 0.25 gives 0.5625 instead of 0.0625.
        AddEventFloat(0, &ram.fPresenceMix, m_identity.bPresenceReversed ? (1.0f - x) * (1.0f - x) : x * x);
        break;
    default:
        break;
    }
}

void CKSFXAmpModelVst::UpdateBass(int time)
{
    if (m_iNumBassNodes < 2)
        return;
    const int s = CParameter::QuantizeToInt(m_fBass, 101, 0);
    int seg = 0; // the segment [seg, seg + 1] holding s; the last one for s = 100
    // With the A15 positions, s = 50 stops at the segment 44 to 52 and r = 6 / 8 = 0.75; s = 100
    // stays in 84 to 100 with r = 1.
    while (seg + 2 < m_iNumBassNodes && m_aBassNodes[seg + 1].iPosition <= s)
        ++seg;
    const SBassNode& d = m_aBassNodes[seg];
    const SBassNode& e = m_aBassNodes[seg + 1];
    const float r = static_cast<float>(s - d.iPosition) / static_cast<float>(e.iPosition - d.iPosition);
    const float b0 = d.mCoeffs.b0 + r * (e.mCoeffs.b0 - d.mCoeffs.b0);
    // The stable range of a1 and a2 is convex, so blending two stable nodes gives a stable filter.
    const float a1 = d.mCoeffs.a1 + r * (e.mCoeffs.a1 - d.mCoeffs.a1);
    const float a2 = d.mCoeffs.a2 + r * (e.mCoeffs.a2 - d.mCoeffs.a2);
    SAmpRam& ram = *m_pModuleRam;
    AddEventFloat(time, &ram.afToneBass[0], b0);
    AddEventFloat(time, &ram.afToneBass[2], -b0);
    AddEventFloat(time, &ram.afToneBass[4], a1);
    AddEventFloat(time, &ram.afToneBass[5], a2);
}

// Only the run-time tone stacks follow the rate; everything else keeps its design
// until InitializeDspRam.
void CKSFXAmpModelVst::SetSampleRate(float rate)
{
    // The redesign takes no rate argument, so the base must receive the new rate first.
    CKSFXVst::SetSampleRate(rate);
    if (RunTimeToneStack())
        UpdateToneStackCoeffs(1, 0);
}
