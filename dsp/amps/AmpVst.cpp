#include "dsp/amps/AmpVst.h"

#include "dsp/framework/ClipperLanes.h"
#include "dsp/framework/ExpLanes.h"
#include "dsp/framework/SimdIdioms.h"
#include "dsp/framework/Sections.h"
#include "dsp/framework/SkewedStages.h"

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kTwoPiF = 6.2831855f;

enum class Display
{
    Integer, // "%d" of v
    Tenth,   // "%.1f" of v·0.1
    Hundredth // "%.2f" of v·0.01
};

Display displayOf(int index)
{
    switch (index)
    {
    case CKSFXAmpVst::kTonePosition:
    case CKSFXAmpVst::kHpf:
    case CKSFXAmpVst::kGainShift:
    case CKSFXAmpVst::kPreEq1Fc:
    case CKSFXAmpVst::kPreEq2Fc:
    case CKSFXAmpVst::kPstLowEqFc:
    case CKSFXAmpVst::kPstEq1Fc:
    case CKSFXAmpVst::kPstEq2Fc:
    case CKSFXAmpVst::kPstEq3Fc:
    case CKSFXAmpVst::kPresFc:
    case CKSFXAmpVst::kPreHpf:
    case CKSFXAmpVst::kPowerCls:
    case CKSFXAmpVst::kPowerRes:
    case CKSFXAmpVst::kPowerNfb:
    case CKSFXAmpVst::kZrShelvingHEQFc:
        return Display::Integer;
    case CKSFXAmpVst::kZrInputLevel:
    case CKSFXAmpVst::kZrOutputLevel:
        return Display::Hundredth;
    default:
        return Display::Tenth;
    }
}

bool validIndex(int index)
{
    return index >= 0 && index < CKSFXAmpVst::kNumParams;
}

// A float from outside truncated toward zero without overflowing the conversion.
int truncated(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::fmax(-2.0e9f, std::fmin(value, 2.0e9f)));
}

// The designers' sections into the 8-word records: b0, b1, b2, (reserved), a1, a2.
void writeSecondOrder(float* record, const SEQCoefficients& c)
{
    StoreWord(record[0], c.b0);
    StoreWord(record[1], c.b1);
    StoreWord(record[2], c.b2);
    StoreWord(record[4], c.a1);
    StoreWord(record[5], c.a2);
}

void writeFirstOrder(float* record, const SEQCoefficients& c)
{
    StoreWord(record[0], c.b0);
    StoreWord(record[1], c.b1);
    StoreWord(record[4], c.a1);
}

// guard(v) in double precision, with the guard constant widened.
inline double guardD(double v)
{
    constexpr double k = static_cast<double>(KSFX::kGuard);
    return v < 0.0 ? (v - k) + k : (v + k) - k;
}

inline double limitD(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

// A peaking section of the bilinear design for the power stage: b0, b1, b2, −a2 (a1 = b1).
void glowstagePeak(bool boost, double f0, double q, double v, double fs, float* out)
{
    const double k = std::tan(kPi * f0 / fs);
    const double kk = k * k;
    if (boost)
    {
        const double n = 1.0 + k / q + kk;
        out[0] = static_cast<float>((1.0 + v * k / q + kk) / n);
        out[1] = static_cast<float>(2.0 * (kk - 1.0) / n);
        out[2] = static_cast<float>((1.0 - v * k / q + kk) / n);
        out[3] = static_cast<float>(-(1.0 - k / q + kk) / n);
    }
    else
    {
        const double n = 1.0 + v * k / q + kk;
        out[0] = static_cast<float>((1.0 + k / q + kk) / n);
        out[1] = static_cast<float>(2.0 * (kk - 1.0) / n);
        out[2] = static_cast<float>((1.0 - k / q + kk) / n);
        out[3] = static_cast<float>(-(1.0 - v * k / q + kk) / n);
    }
}

// The pole of a one-pole filter whose −3 dB point is f at rate fs.
float onePole(double f, double fs)
{
    const double c = 4.0 - 2.0 * std::cos(kTwoPi * f / fs);
    return static_cast<float>((c - std::sqrt(c * c - 4.0)) / 2.0);
}
} // namespace

// Name, kind, label, steps, step, min, max, default, exp pedal, foot switch, tap.
const SParamDesc CKSFXAmpVst::sm_amAmpParamRows[kNumParams] = {
    { kParamKindNumber, "GAIN", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 },
    { kParamKindNumber, "ZR GAIN", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 },
    { kParamKindNumber, "TREBLE", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "MIDDLE", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "BASS", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "OUTPUT", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PRESENCE", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "TONE POSITION", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "HPF", "Hz", 1991, 1.0f, 10.0f, 2000.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "GainShift", "", 10, 1.0f, 0.0f, 9.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "BriteCap", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PreEq1Fc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PreEq1Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PreEq1Q", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PreEq2Fc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PreEq2Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PreEq2Q", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "Trim", "dB", 601, 1.0f, -600.0f, 0.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstLowEqFc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstLowEqGain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstLowEqQ", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq1Fc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq1Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq1Q", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq2Fc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq2Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq2Q", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq3Fc", "Hz", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq3Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq3Q", "", 100, 1.0f, 1.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PresFc", "Hz", 11901, 1.0f, 100.0f, 12000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PresGain", "dB", 781, 1.0f, -600.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PreHPF", "Hz", 991, 1.0f, 10.0f, 1000.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "PowerCls", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "PowerRes", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "PowerNfb", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "ZrInputLevel", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 0, 0, 0 },
    // 101 steps over 0..150: the normalised setter reaches only 0..100.
    { kParamKindNumber, "ZrOutputLevel", "", 101, 1.0f, 0.0f, 150.0f, 0.0f, 0, 0, 0 },
    // A frequency in Hz, described as a plain number without a label.
    { kParamKindNumber, "ZrShelvingHEQFc", "", 19991, 1.0f, 10.0f, 20000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "ZrShelvingHEQGain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
};

// Preamp interpolation taps c0..c15 (symmetric); each polyphase branch sums to about 0.875.
const float CKSFXAmpVst::sm_afOsUpTaps[16] = {
    0.01233151f, 0.03869698f, 0.08727010f, 0.1587942f, 0.2469551f, 0.3379464f, 0.4135458f, 0.4565644f,
    0.4565644f, 0.4135458f, 0.3379464f, 0.2469551f, 0.1587942f, 0.08727010f, 0.03869698f, 0.01233151f,
};

// h0..h7 of the power stage's 16-tap symmetric filter; each polyphase branch sums to about 0.5.
const float CKSFXAmpVst::sm_afPowerTaps[8] = {
    -2.598654e-3f, -0.01083744f, -0.02483104f, -0.02153917f, 0.04093459f, 0.1811533f, 0.3576592f, 0.4823498f,
};

CKSFXAmpVst::ParamTable CKSFXAmpVst::MakeParamTable(const std::int16_t (&defaults)[kNumVoicingParams],
                                                    float zrOutputMax)
{
    ParamTable table {};
    for (int i = 0; i < kNumParams; ++i)
    {
        table[static_cast<std::size_t>(i)] = sm_amAmpParamRows[i];
        table[static_cast<std::size_t>(i)].fDefault =
            i < kNumUserParams ? 50.0f : static_cast<float>(defaults[i - kNumUserParams]);
    }
    table[kZrOutputLevel].fMax = zrOutputMax;
    return table;
}

CKSFXAmpVst::CKSFXAmpVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "", m_aParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    m_pModuleRam = AmpRamStart();
    m_fTreble = 0.0f;
    m_fMiddle = 0.0f;
    m_fBass = 0.0f;
    CalcGlowstageCoef();
    UpdateZrSPSimEQ(0);
}

CKSFXAmpVst::~CKSFXAmpVst()
{
    FreeDspRam();
}

void CKSFXAmpVst::LoadModelTables(const SParamDesc* desc, const float* circuitTable)
{
    std::memcpy(m_aParamDesc, desc, sizeof m_aParamDesc);
    DeriveCircuit(circuitTable, m_afCircuit);
}

void CKSFXAmpVst::DeriveCircuit(const float* table, float* circuit)
{
    std::memcpy(circuit, table, kNumCircuit * sizeof(float));
    circuit[kCmid] = circuit[kC1] + circuit[kC2];
    circuit[kRtreble1] = circuit[kRload] * circuit[kRtreblepot] / (circuit[kRload] + circuit[kRtreblepot]);
}

void CKSFXAmpVst::Process(float**, float**, int) {}

// ---- Parameters ----

void CKSFXAmpVst::SetParameterFromGui(int index, float value)
{
    if (!validIndex(index) || std::isnan(value))
        return;
    // Values from program files are kept within the row's range before anything uses them.
    const SParamDesc& row = m_aParamDesc[index];
    const int v = truncated(std::fmin(std::fmax(value, row.fMin), row.fMax));
    StoreWord(m_aiParam[index], v);
    SAmpRam& ram = *m_pModuleRam;
    const float fv = static_cast<float>(v);
    const auto regulated = [&]() { return CParameter::RegulateFromInt(v, row.iSteps, 0); };
    SEQCoefficients c {};

    switch (index)
    {
    case kGain:
    {
        const float g = regulated();
        m_fGain = g;
        AddEventFloat(0, &ram.fGainTarget, (g * g + g) * 0.5f);
        break;
    }
    case kZrGain:
    {
        const float z = regulated();
        m_fZrGain = z;
        AddEventFloat(0, &ram.fZrGainTarget, z * z);
        break;
    }
    case kOutput:
    {
        const float o = regulated();
        m_fOutput = o;
        AddEventFloat(0, &ram.fOutputGain, o * o);
        break;
    }
    case kTonePosition:
        AddEventInt(0, &ram.iTonePosition, v);
        break;
    case kHpf:
        CalculateHpfCoeffs(fv, &c);
        writeFirstOrder(ram.afHpf, c);
        break;
    case kGainShift:
        AddEventInt(0, &ram.iGainShift, v);
        break;
    case kBriteCap:
        AddEventFloat(0, &ram.fBriteCap, regulated());
        break;
    case kPreEq1Fc: case kPreEq1Gain: case kPreEq1Q:
    case kPreEq2Fc: case kPreEq2Gain: case kPreEq2Q:
    case kPstLowEqFc: case kPstLowEqGain: case kPstLowEqQ:
    case kPstEq1Fc: case kPstEq1Gain: case kPstEq1Q:
    case kPstEq2Fc: case kPstEq2Gain: case kPstEq2Q:
    case kPstEq3Fc: case kPstEq3Gain: case kPstEq3Q:
    {
        const int first = index < kTrim ? kPreEq1Fc : kPstLowEqFc - 6;
        const int band = (index - first) / 3;
        SBand& b = m_aBand[band];
        switch ((index - first) % 3)
        {
        case 0: b.fFc = fv; break;
        case 1: b.fGain = fv * 0.1f; break;
        default: b.fQ = fv * 0.1f; break;
        }
        UpdateBand(band);
        break;
    }
    case kTrim:
    {
        const float t = fv * 0.1f;
        AddEventFloat(0, &ram.fTrimGain, static_cast<float>(std::pow(10.0, static_cast<double>(t / 20.0f))));
        break;
    }
    case kPresFc:
    case kPresGain:
        if (index == kPresFc)
            m_fPresFc = fv;
        else
            m_fPresGainDb = fv * 0.1f;
        CalculateHighSEq2Coeffs(m_fPresFc, m_fPresGainDb, &c);
        writeFirstOrder(ram.afPresence, c);
        break;
    case kPreHpf:
        CalculateHpfCoeffs(fv, &c);
        writeFirstOrder(ram.afPreHpf, c);
        break;
    case kPowerCls:
    case kPowerRes:
        UpdateZrSPSimEQ(0);
        break;
    case kPowerNfb:
        ZeroFeedbackMemories();
        m_uFeedbackResetCount.fetch_add(1, std::memory_order_release);
        break;
    case kZrInputLevel:
        AddEventFloat(0, &m_fZrInputLevel, fv * 0.01f);
        break;
    case kZrOutputLevel:
        AddEventFloat(0, &m_fZrOutputLevel, fv * 0.01f);
        break;
    case kZrShelvingHEQFc:
    case kZrShelvingHEQGain:
        if (index == kZrShelvingHEQFc)
            m_fZrShelfFc = fv;
        else
            m_fZrShelfGainDb = fv * 0.1f;
        CalculateHighSEq1Coeffs(m_fZrShelfFc, m_fZrShelfGainDb, &c);
        StoreWord(ram.afZrShelf[0], c.b0);
        StoreWord(ram.afZrShelf[1], c.b1);
        StoreWord(ram.afZrShelf[4], c.a1);
        break;
    default: // the model maps "TREBLE", "MIDDLE", "BASS" and "PRESENCE"
        break;
    }
}

void CKSFXAmpVst::UpdateBand(int band)
{
    float* const records[6] = { m_pModuleRam->afPreEq1, m_pModuleRam->afPreEq2, m_pModuleRam->afPstLowEq,
                                m_pModuleRam->afPstEq1, m_pModuleRam->afPstEq2, m_pModuleRam->afPstEq3 };
    const SBand& b = m_aBand[band];
    SEQCoefficients c {};
    CalculatePEqCoeffs(b.fFc, b.fGain, b.fQ, &c);
    writeSecondOrder(records[band], c);
}

void CKSFXAmpVst::FormatValue(int index, int v, bool, char* text)
{
    switch (displayOf(index))
    {
    case Display::Integer:
        std::snprintf(text, 24, "%d", v);
        break;
    case Display::Tenth:
        std::snprintf(text, 24, "%.1f", static_cast<double>(static_cast<float>(v) * 0.1f));
        break;
    case Display::Hundredth:
        std::snprintf(text, 24, "%.2f", static_cast<double>(static_cast<float>(v) * 0.01f));
        break;
    }
}

int CKSFXAmpVst::GetUniqueId()
{
    return vstFourCharId("TAMP");
}

void CKSFXAmpVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    CalcGlowstageCoef();
    UpdateZrSPSimEQ(0);
}

void CKSFXAmpVst::InitializeAmpCommonRam()
{
    m_pModuleRam = AmpRamStart();
    CalcGlowstageCoef();
    UpdateZrSPSimEQ(0);
}

void CKSFXAmpVst::ClearDspRam()
{
    ZeroPreampMemories();
    m_uClearCount.fetch_add(1, std::memory_order_release);
}

void CKSFXAmpVst::ZeroFeedbackMemories()
{
    SAmpRam& r = *m_pModuleRam;
    AddEventFloat(0, &r.fNfbLp, 0.0f);
    AddEventFloat(0, &r.fResIn, 0.0f);
    AddEventFloat(0, &r.fResOut, 0.0f);
}

void CKSFXAmpVst::ZeroPowerEqMemories()
{
    for (float& w : m_pModuleRam->afPowerEqState)
        AddEventFloat(0, &w, 0.0f);
    ZeroFeedbackMemories();
}

void CKSFXAmpVst::ZeroPreampMemories()
{
    SAmpRam& r = *m_pModuleRam;
    KSFX::ZeroField(r.afOsPhase);
    KSFX::ZeroField(r.afOsDownHist);
    KSFX::ZeroField(r.fHpfIn);
    KSFX::ZeroField(r.afHpfOut);
    KSFX::ZeroField(r.afToneIn);
    KSFX::ZeroField(r.fToneMidIn);
    KSFX::ZeroField(r.fToneTrebleIn);
    KSFX::ZeroField(r.afPstLowEqIn);
    KSFX::ZeroField(r.afPstEq1Out);
    KSFX::ZeroField(r.afPstEq2Out);
    KSFX::ZeroField(r.afPstEq3Out);
    KSFX::ZeroField(r.afPreHpfHist);
    KSFX::ZeroField(r.afPresenceHist);
    KSFX::ZeroField(r.dBriteLp);
    KSFX::ZeroField(r.adPreEq1Out);
    KSFX::ZeroField(r.adPreEq2Out);
    KSFX::ZeroField(r.adToneBassOut);
    KSFX::ZeroField(r.dToneMidOut);
    KSFX::ZeroField(r.dToneTrebleOut);
    KSFX::ZeroField(r.adOsUpHist);
    KSFX::ZeroField(r.adPstLowEqOut);
    KSFX::ZeroField(r.afZrShelfHist);
}

// ---- Designs ----

SEQCoefficients CKSFXAmpVst::DesignHighPass(float frequency, float fs)
{
    const float p = static_cast<float>(std::exp(-(kTwoPi * static_cast<double>(frequency) / static_cast<double>(fs))));
    const float b0 = (p + 1.0f) * 0.5f;
    return { b0, -b0, 0.0f, p, 0.0f };
}

CKSFXAmpVst::SBandPass CKSFXAmpVst::DesignToneBandPass(const float* circuit, float r, float fs, float level)
{
    const float c1 = circuit[kC1];
    const float c2 = circuit[kC2];
    const float r1 = circuit[kR1];
    const float tau = std::sqrt(c1 * c2 * r1 * r);
    const float s = r1 * c2 + c1 * r1 + r * c2;
    const float q = tau / s;
    const float g = r * c2 / s;
    const float f0 = 1.0f / (kTwoPiF * tau);
    const double w = kTwoPi * static_cast<double>(f0) / static_cast<double>(fs);
    const float sinW = static_cast<float>(std::sin(w));
    const float cosW = static_cast<float>(std::cos(w));
    const float a = (2.0f * q - sinW) / (2.0f * q + sinW);
    SBandPass out {};
    out.a1 = 4.0f * q * cosW / (2.0f * q + sinW);
    out.a2 = -a;
    out.b0 = (1.0f - a) * 0.5f * g * level;
    return out;
}

void CKSFXAmpVst::CalculateToneStackCoeffs(int type, float fs, SEQCoefficients* bass, SEQCoefficients* mid,
                                           SEQCoefficients* treble)
{
    const float t = m_fTreble;
    const float m = m_fMiddle;
    const float b = m_fBass;
    const float* k = m_afCircuit;
    const float bb = CParameter::Convert(b * b, 0.000248f, 1.0f);
    float tt = 0.0f;
    float r = 0.0f;
    float d = 0.0f;
    switch (type)
    {
    case 1:
        tt = t;
        r = bb * k[kRbass] + (1.0f - m) * k[kRmidpot];
        d = k[kRmidpot] * m;
        break;
    case 2:
    {
        tt = CParameter::Convert(t * t, 0.000248f, 1.0f);
        r = bb * k[kRbass];
        const float rm = k[kRmidpot] * m;
        const float rb = (1.0f - bb) * k[kRbass];
        d = rm * rb / (rm + rb);
        break;
    }
    default:
        tt = CParameter::Convert(t * t, 0.000248f, 1.0f);
        r = bb * k[kRbass];
        d = k[kRmidpot] * m;
        break;
    }
    const float level = k[kRload] / (k[kRload] + k[kRtreblepot] * tt);
    const SBandPass bp = DesignToneBandPass(k, r, fs, level);
    *bass = { bp.b0, 0.0f, -bp.b0, bp.a1, bp.a2 };

    *mid = DesignHighPass(1.0f / (kTwoPiF * k[kCmid] * k[kRmid1]), fs);
    const float midScale = level * d / (k[kR1] + d);
    mid->b0 *= midScale;
    mid->b1 *= midScale;

    *treble = DesignHighPass(1.0f / (kTwoPiF * k[kCtreble] * k[kRtreble1]), fs);
    treble->b0 *= tt;
    treble->b1 *= tt;
}

void CKSFXAmpVst::UpdateToneStackCoeffs(int type, int time)
{
    SEQCoefficients bass {}, mid {}, treble {};
    CalculateToneStackCoeffs(type, GetSampleRate(), &bass, &mid, &treble);
    SAmpRam& ram = *m_pModuleRam;
    AddEventFloat(time, &ram.afToneBass[0], bass.b0);
    AddEventFloat(time, &ram.afToneBass[1], bass.b1);
    AddEventFloat(time, &ram.afToneBass[2], bass.b2);
    AddEventFloat(time, &ram.afToneBass[4], bass.a1);
    AddEventFloat(time, &ram.afToneBass[5], bass.a2);
    AddEventFloat(time, &ram.afToneMid[0], mid.b0);
    AddEventFloat(time, &ram.afToneMid[1], mid.b1);
    AddEventFloat(time, &ram.afToneMid[4], mid.a1);
    AddEventFloat(time, &ram.afToneTreble[0], treble.b0);
    AddEventFloat(time, &ram.afToneTreble[1], treble.b1);
    AddEventFloat(time, &ram.afToneTreble[4], treble.a1);
}

void CKSFXAmpVst::CalcGlowstageCoef()
{
    const double fs = 4.0 * static_cast<double>(GetSampleRate());
    // Class A; class AB; class AB with resonance.
    static const double kLowBoost[3] = { std::pow(10.0, 0.3), std::pow(10.0, 0.125), std::pow(10.0, 0.15) };
    static const double kMidCut[3] = { std::pow(10.0, 0.275), std::pow(10.0, 0.125), std::pow(10.0, 0.15) };
    static const double kMidQ[3] = { static_cast<double>(0.2f), static_cast<double>(0.15f), static_cast<double>(0.15f) };
    for (int v = 0; v < 3; ++v)
    {
        glowstagePeak(true, 70.0, 1.75, kLowBoost[v], fs, m_afZrLowPeak[v]);
        glowstagePeak(false, 150.0, kMidQ[v], kMidCut[v], fs, m_afZrMidDip[v]);
    }
    m_fZrNfbPole = onePole(300.0, fs);
    m_fZrResPole = onePole(3000.0, fs);
}

void CKSFXAmpVst::UpdateZrSPSimEQ(int time)
{
    const int voicing = m_aiParam[kPowerCls] == 0 ? 0 : (m_aiParam[kPowerRes] == 0 ? 1 : 2);
    SAmpRam& ram = *m_pModuleRam;
    for (int k = 0; k < 4; ++k)
        AddEventFloat(time, &ram.afPowerEq[k], m_afZrLowPeak[voicing][k]);
    for (int k = 0; k < 4; ++k)
        AddEventFloat(time, &ram.afPowerEq[4 + k], m_afZrMidDip[voicing][k]);
    AddEventFloat(time, &ram.fNfbPole, m_fZrNfbPole);
    AddEventFloat(time, &ram.fResPole, m_fZrResPole);
    if (time <= 0)
    {
        ZeroPowerEqMemories();
        m_uPowerEqResetCount.fetch_add(1, std::memory_order_release);
    }
}

// ---- Signal chain ----

namespace
{
// TONE(v): band-pass, middle and treble high-passes summed; memories serve both positions.
__attribute__((always_inline)) inline double toneStack(SAmpRam& r, double v)
{
    const float vf = static_cast<float>(v);
    const float* bp = r.afToneBass;
    const double t = limitD(guardD(static_cast<double>(bp[0]) * v + static_cast<double>(bp[1] * r.afToneIn[0])
                                   + static_cast<double>(bp[2] * r.afToneIn[1])
                                   + static_cast<double>(bp[4]) * r.adToneBassOut[0]
                                   + static_cast<double>(bp[5]) * r.adToneBassOut[1]));
    r.afToneIn[1] = r.afToneIn[0];
    r.afToneIn[0] = vf;
    r.adToneBassOut[1] = r.adToneBassOut[0];
    r.adToneBassOut[0] = t;

    const float* mh = r.afToneMid;
    double m = limitD(guardD(static_cast<double>(mh[0]) * v + static_cast<double>(mh[1] * r.fToneMidIn)
                             + static_cast<double>(mh[4]) * r.dToneMidOut));
    r.fToneMidIn = vf;
    r.dToneMidOut = m;

    const float* th = r.afToneTreble;
    double u = limitD(guardD(static_cast<double>(th[0]) * v + static_cast<double>(th[1] * r.fToneTrebleIn)
                             + static_cast<double>(th[4]) * r.dToneTrebleOut));
    r.fToneTrebleIn = vf;
    r.dToneTrebleOut = u;

    if (r.iToneGainsInCoeffs == 0)
    {
        m *= static_cast<double>(r.fMiddleGain);
        u *= static_cast<double>(r.fTrebleGain);
    }
    return limitD(u + t + m);
}

// One direct-form-II section of the power equaliser; a1 is the same word as b1.
inline double powerEqSection(const float* c, float* state, double x)
{
    const double w = x - static_cast<double>(c[1] * state[0]) + static_cast<double>(c[3] * state[1]);
    const float wf = static_cast<float>(w);
    const double t = static_cast<double>(c[0] * wf) + static_cast<double>(c[1] * state[0])
                     + static_cast<double>(c[2] * state[1]);
    state[1] = state[0];
    state[0] = wf;
    return t;
}

// The exponential tube curve of class A (0) or AB (1), in two halves around its exp:
// the exponent for an input x, then the curve from x and e^exponent.
inline double tubeExponent(int powerClass, double x)
{
    if (powerClass == 0)
        return x >= 0.0 ? -6.0 * x : 6.0 * x;
    return x >= 0.0 ? -4.5 * (x + x * x) : 5.0 * (x - x * x);
}

inline float tubeFromExp(int powerClass, double x, double e)
{
    if (powerClass == 0)
        return static_cast<float>(x >= 0.0 ? 0.755 * (1.0 - e) : -0.765 * (1.0 - e));
    return static_cast<float>(x >= 0.0 ? 0.8 * (1.0 - e) : -0.8325 * (1.0 - e));
}

// The two halves over n sub-samples, two to a vector. Each lane takes the form its sign
// picks (an ordered >=, so NaN takes the second, as in the branch) with that form's
// operations; the remainder of an odd n runs one by one.
inline __m128d selectPd(__m128d mask, __m128d a, __m128d b)
{
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

inline __m128d twoInputs(const float* s, int i)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i))));
}

template <int PowerClass>
void tubeExponents(const float* s, double* e, int n)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const __m128d x = twoInputs(s, i);
        const __m128d positive = _mm_cmpge_pd(x, _mm_setzero_pd());
        if (PowerClass == 0)
            _mm_storeu_pd(e + i, selectPd(positive, _mm_mul_pd(_mm_set1_pd(-6.0), x), _mm_mul_pd(_mm_set1_pd(6.0), x)));
        else
        {
            const __m128d xx = _mm_mul_pd(x, x);
            _mm_storeu_pd(e + i, selectPd(positive, _mm_mul_pd(_mm_set1_pd(-4.5), _mm_add_pd(x, xx)),
                                          _mm_mul_pd(_mm_set1_pd(5.0), _mm_sub_pd(x, xx))));
        }
    }
    for (; i < n; ++i)
        e[i] = tubeExponent(PowerClass, static_cast<double>(s[i]));
}

template <int PowerClass>
void tubesFromExps(const float* s, const double* e, float* out, int n)
{
    const __m128d above = _mm_set1_pd(PowerClass == 0 ? 0.755 : 0.8);
    const __m128d below = _mm_set1_pd(PowerClass == 0 ? -0.765 : -0.8325);
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const __m128d positive = _mm_cmpge_pd(twoInputs(s, i), _mm_setzero_pd());
        const __m128d rest = _mm_sub_pd(_mm_set1_pd(1.0), _mm_loadu_pd(e + i));
        const __m128 y = _mm_cvtpd_ps(selectPd(positive, _mm_mul_pd(above, rest), _mm_mul_pd(below, rest)));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), y);
    }
    for (; i < n; ++i)
        out[i] = tubeFromExp(PowerClass, static_cast<double>(s[i]), e[i]);
}

template <typename T>
inline void push2(T* history, T value)
{
    history[1] = history[0];
    history[0] = value;
}

// Samples per chunk of the block's passes.
constexpr int kAmpChunk = 64;

// The power stage's 4x interpolation of n samples: sub-sample k of sample j is
// h[k]·x0 + h[4 + k]·x1 + h[8 + k]·x2 + h[12 + k]·x3 (x0 the sample, x1…x3 the
// three before it, in[j + 3 − m] for xm), times the drive and the input drive.
// The four phases are independent, so they run as the four lanes of one vector.
inline void InterpolatePowerStage(const float* h, float drive, float inDrive, const float* in, float* phases, int n)
{
#ifdef __SSE2__
    const __m128 h0 = _mm_loadu_ps(h);
    const __m128 h1 = _mm_loadu_ps(h + 4);
    const __m128 h2 = _mm_loadu_ps(h + 8);
    const __m128 h3 = _mm_loadu_ps(h + 12);
    const __m128 d = _mm_set1_ps(drive);
    const __m128 di = _mm_set1_ps(inDrive);
    for (int j = 0; j < n; ++j)
    {
        __m128 sk = _mm_add_ps(_mm_mul_ps(h0, _mm_set1_ps(in[j + 3])), _mm_mul_ps(h1, _mm_set1_ps(in[j + 2])));
        sk = _mm_add_ps(sk, _mm_mul_ps(h2, _mm_set1_ps(in[j + 1])));
        sk = _mm_add_ps(sk, _mm_mul_ps(h3, _mm_set1_ps(in[j])));
        sk = _mm_mul_ps(_mm_mul_ps(sk, d), di);
        _mm_storeu_ps(phases + 4 * j, sk);
    }
#else
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 4; ++k)
        {
            const float sk = h[k] * in[j + 3] + h[4 + k] * in[j + 2] + h[8 + k] * in[j + 1] + h[12 + k] * in[j];
            phases[4 * j + k] = sk * drive * inDrive;
        }
#endif
}

// What the power stage's recursion reads and keeps, apart from the amplifier
// block, so that the block's other passes keep their states to themselves.
struct SPowerStage
{
    float eq[8];       // afPowerEq
    float eqState[4];  // afPowerEqState
    float out;         // fPowerOut
    float nfbPole;
    float resPole;
    float nfbLp;
    float resIn;
    float resOut;

    void Load(const SAmpRam& r)
    {
        std::memcpy(eq, r.afPowerEq, sizeof eq);
        std::memcpy(eqState, r.afPowerEqState, sizeof eqState);
        out = r.fPowerOut;
        nfbPole = r.fNfbPole;
        resPole = r.fResPole;
        nfbLp = r.fNfbLp;
        resIn = r.fResIn;
        resOut = r.fResOut;
    }
    void Store(SAmpRam& r) const
    {
        std::memcpy(r.afPowerEqState, eqState, sizeof eqState);
        r.fPowerOut = out;
        r.fNfbLp = nfbLp;
        r.fResIn = resIn;
        r.fResOut = resOut;
    }
};

// The two equaliser sections after the tube, and the limit, on stage's states.
inline float powerEqualise(SPowerStage& ps, float tube)
{
    const double t1 = powerEqSection(&ps.eq[0], &ps.eqState[0], static_cast<double>(tube));
    const double t2 = powerEqSection(&ps.eq[4], &ps.eqState[2], t1);
    ps.out = KSFX::Limit(static_cast<float>(t2));
    return ps.out;
}

// The power stage without feedback over count sub-samples: the tube curves do not depend
// on one another and run first as a block, apart from the equalisers' recursion.
template <int PowerClass>
void runPowerStageOpen(SPowerStage& stage, const float* phases, float* out, int count)
{
    SPowerStage ps = stage;
    // Aligned to the cache line, so that no vector of the exp block straddles two.
    alignas(64) double e[4 * kAmpChunk];
    tubeExponents<PowerClass>(phases, e, count);
    KSFX::ExpBlock(e, count);
    tubesFromExps<PowerClass>(phases, e, out, count);
    for (int m = 0; m < count; ++m)
        out[m] = powerEqualise(ps, out[m]);
    stage = ps;
}

// One sub-sample of the power stage with feedback, in two halves around the tube's exp:
// the feedback filters, the tube's input x and the exponent; then the tube from x and
// e^exponent, the equalisers and the limit.
template <bool Resonance, int PowerClass>
inline double feedbackExponent(SPowerStage& ps, float phase, double& x)
{
    float f = ps.out * 0.065113f;
    ps.nfbLp = (ps.nfbLp - f) * ps.nfbPole + f;
    f = (ps.nfbLp - f) * 0.82664f + f;
    if (Resonance)
    {
        const float res = ps.resPole * ps.resOut + (ps.resPole + 1.0f) * 0.5f * (f - ps.resIn);
        ps.resIn = f;
        ps.resOut = res;
        f = (res - f) * 0.85f + f;
    }
    x = static_cast<double>(phase - f);
    return tubeExponent(PowerClass, x);
}

template <int PowerClass>
inline float feedbackFinish(SPowerStage& ps, double x, double e)
{
    return powerEqualise(ps, tubeFromExp(PowerClass, x, e));
}

// The power stage with feedback over count sub-samples, each waiting for the one before:
// with the library's exp, or with its fused form inline where that gives the same bits.
template <bool Resonance, int PowerClass>
void runPowerStageFeedback(SPowerStage& stage, const float* phases, float* out, int count)
{
    SPowerStage ps = stage;
    for (int m = 0; m < count; ++m)
    {
        double x;
        const double a = feedbackExponent<Resonance, PowerClass>(ps, phases[m], x);
        out[m] = feedbackFinish<PowerClass>(ps, x, std::exp(a));
    }
    stage = ps;
}

// One sub-sample of the power stage with feedback, the library's fused exp inline.
template <bool Resonance, int PowerClass>
__attribute__((target("avx2,fma"))) inline float feedbackSubSampleFma(SPowerStage& ps, float phase)
{
    double x;
    const double a = feedbackExponent<Resonance, PowerClass>(ps, phase, x);
    return feedbackFinish<PowerClass>(ps, x, KSFX::ExpFma(a));
}

// What the stages after the power stage read and keep (the names of the amplifier
// block), held apart so that their recursions stay in registers.
struct SPostStage
{
    float afPowerDownHist[12];
    float afZrShelf[5];
    float afZrShelfHist[2];
    float fOutputGain;
    float fTrimGain;
    float afPstLowEq[8];
    float afPstLowEqIn[2];
    double adPstLowEqOut[2];
    float afPstEq1[8];
    float afPstEq1Out[2];
    float afPstEq2[8];
    float afPstEq2Out[2];
    float afPstEq3[8];
    float afPstEq3Out[2];
    float afPresence[8];
    float afPresenceHist[2];
    float fPresenceMix;

    void Load(const SAmpRam& r)
    {
        std::memcpy(afPowerDownHist, r.afPowerDownHist, sizeof afPowerDownHist);
        std::memcpy(afZrShelf, r.afZrShelf, sizeof afZrShelf);
        std::memcpy(afZrShelfHist, r.afZrShelfHist, sizeof afZrShelfHist);
        fOutputGain = r.fOutputGain;
        fTrimGain = r.fTrimGain;
        std::memcpy(afPstLowEq, r.afPstLowEq, sizeof afPstLowEq);
        std::memcpy(afPstLowEqIn, r.afPstLowEqIn, sizeof afPstLowEqIn);
        std::memcpy(adPstLowEqOut, r.adPstLowEqOut, sizeof adPstLowEqOut);
        std::memcpy(afPstEq1, r.afPstEq1, sizeof afPstEq1);
        std::memcpy(afPstEq1Out, r.afPstEq1Out, sizeof afPstEq1Out);
        std::memcpy(afPstEq2, r.afPstEq2, sizeof afPstEq2);
        std::memcpy(afPstEq2Out, r.afPstEq2Out, sizeof afPstEq2Out);
        std::memcpy(afPstEq3, r.afPstEq3, sizeof afPstEq3);
        std::memcpy(afPstEq3Out, r.afPstEq3Out, sizeof afPstEq3Out);
        std::memcpy(afPresence, r.afPresence, sizeof afPresence);
        std::memcpy(afPresenceHist, r.afPresenceHist, sizeof afPresenceHist);
        fPresenceMix = r.fPresenceMix;
    }
    void Store(SAmpRam& r) const
    {
        std::memcpy(r.afPowerDownHist, afPowerDownHist, sizeof r.afPowerDownHist);
        std::memcpy(r.afZrShelfHist, afZrShelfHist, sizeof r.afZrShelfHist);
        std::memcpy(r.afPstLowEqIn, afPstLowEqIn, sizeof r.afPstLowEqIn);
        std::memcpy(r.adPstLowEqOut, adPstLowEqOut, sizeof r.adPstLowEqOut);
        std::memcpy(r.afPstEq1Out, afPstEq1Out, sizeof r.afPstEq1Out);
        std::memcpy(r.afPstEq2Out, afPstEq2Out, sizeof r.afPstEq2Out);
        std::memcpy(r.afPstEq3Out, afPstEq3Out, sizeof r.afPstEq3Out);
        std::memcpy(r.afPresenceHist, afPresenceHist, sizeof r.afPresenceHist);
    }
};

// The four post equalisers (the low one, then 1 to 3) in cascade over n samples, as the
// four lanes of two vectors: step t runs equaliser k on sample t − k, so no lane waits for
// another within a step, and each lane does its equaliser's steps in double as the scalar
// form does. What the scalar form keeps in single precision is rounded to it in its lane:
// the low equaliser's input history and the outputs of equalisers 1 to 3 (which are also
// the next one's inputs). Each lane keeps its own copy of the history it shares with the
// lane before it; the copies agree with the shared words at the chunk's end.
struct SEqLanes
{
    __m128d c0, c1, c2, c4, c5; // the coefficients, in double
    __m128d x1, x2;             // input history
    __m128d y1, y2;             // output history
    __m128d out;                // the lanes' outputs of the last step
};

inline __m128d coefficientPair(const float* a, const float* b, int k)
{
    return _mm_set_pd(static_cast<double>(b[k]), static_cast<double>(a[k]));
}

inline SEqLanes eqLanes(const float* a, const float* b, __m128d x1, __m128d x2, __m128d y1, __m128d y2)
{
    return { coefficientPair(a, b, 0), coefficientPair(a, b, 1), coefficientPair(a, b, 2), coefficientPair(a, b, 4),
             coefficientPair(a, b, 5), x1, x2, y1, y2, _mm_setzero_pd() };
}

inline __m128d toFloatAndBack(__m128d v)
{
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// One step of a pair of lanes on inputs x: the output rounded where round says, and
// the input history rounded where roundInput says. Lanes off in active keep their state.
template <bool Checked>
inline void eqLanesStep(SEqLanes& e, __m128d x, __m128d round, __m128d roundInput, __m128d active)
{
    __m128d sum = _mm_add_pd(_mm_mul_pd(e.c0, x), _mm_mul_pd(e.c1, e.x1));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c2, e.x2));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c4, e.y1));
    sum = _mm_add_pd(sum, _mm_mul_pd(e.c5, e.y2));
    const __m128d y = KSFX::Lanes::Limit(KSFX::Lanes::Guard(sum));
    const __m128d yKept = selectPd(round, toFloatAndBack(y), y);
    const __m128d xKept = selectPd(roundInput, toFloatAndBack(x), x);
    if (Checked)
    {
        e.x2 = selectPd(active, e.x1, e.x2);
        e.x1 = selectPd(active, xKept, e.x1);
        e.y2 = selectPd(active, e.y1, e.y2);
        e.y1 = selectPd(active, yKept, e.y1);
    }
    else
    {
        e.x2 = e.x1;
        e.x1 = xKept;
        e.y2 = e.y1;
        e.y1 = yKept;
    }
    e.out = yKept;
}

// The four equalisers' lanes over a chunk of n samples: Step(t) runs equaliser k on
// sample t − k, taking the low equaliser's input from level[t] and giving equaliser 3's
// output for sample t − 3, for t = 0 … n + 2.
class CPostEqLanes
{
public:
    CPostEqLanes(const SPostStage& st, int n)
        : m_n(n)
    {
        const auto pair = [](double a, double b) { return _mm_set_pd(b, a); };
        const auto fromFloat = [](float v) { return static_cast<double>(v); };
        // Lanes (low equaliser, equaliser 1) and (equaliser 2, equaliser 3).
        m_a = eqLanes(st.afPstLowEq, st.afPstEq1, pair(fromFloat(st.afPstLowEqIn[0]), st.adPstLowEqOut[0]),
                      pair(fromFloat(st.afPstLowEqIn[1]), st.adPstLowEqOut[1]),
                      pair(st.adPstLowEqOut[0], fromFloat(st.afPstEq1Out[0])),
                      pair(st.adPstLowEqOut[1], fromFloat(st.afPstEq1Out[1])));
        m_b = eqLanes(st.afPstEq2, st.afPstEq3, pair(fromFloat(st.afPstEq1Out[0]), fromFloat(st.afPstEq2Out[0])),
                      pair(fromFloat(st.afPstEq1Out[1]), fromFloat(st.afPstEq2Out[1])),
                      pair(fromFloat(st.afPstEq2Out[0]), fromFloat(st.afPstEq3Out[0])),
                      pair(fromFloat(st.afPstEq2Out[1]), fromFloat(st.afPstEq3Out[1])));
    }

    // Checked: some lane may have no sample at this step (the first three and the last three).
    template <bool Checked>
    float Step(int t, double level)
    {
        const __m128d on = _mm_castsi128_pd(_mm_set1_epi32(-1));
        const __m128d off = _mm_setzero_pd();
        const auto lane = [&](int k) { return t - k >= 0 && t - k < m_n ? on : off; };
        // The low equaliser's output stays in double, and so does equaliser 1's input history.
        const __m128d roundA = _mm_unpacklo_pd(off, on);
        const __m128d roundInputA = _mm_unpacklo_pd(on, off);
        const __m128d xa = _mm_shuffle_pd(_mm_set_sd(level), m_a.out, 0);
        const __m128d xb = _mm_shuffle_pd(m_a.out, m_b.out, 1);
        eqLanesStep<Checked>(m_a, xa, roundA, roundInputA, Checked ? _mm_unpacklo_pd(lane(0), lane(1)) : on);
        eqLanesStep<Checked>(m_b, xb, on, off, Checked ? _mm_unpacklo_pd(lane(2), lane(3)) : on);
        return static_cast<float>(high(m_b.out));
    }

    void Store(SPostStage& st) const
    {
        st.afPstLowEqIn[0] = static_cast<float>(low(m_a.x1));
        st.afPstLowEqIn[1] = static_cast<float>(low(m_a.x2));
        st.adPstLowEqOut[0] = low(m_a.y1);
        st.adPstLowEqOut[1] = low(m_a.y2);
        st.afPstEq1Out[0] = static_cast<float>(high(m_a.y1));
        st.afPstEq1Out[1] = static_cast<float>(high(m_a.y2));
        st.afPstEq2Out[0] = static_cast<float>(low(m_b.y1));
        st.afPstEq2Out[1] = static_cast<float>(low(m_b.y2));
        st.afPstEq3Out[0] = static_cast<float>(high(m_b.y1));
        st.afPstEq3Out[1] = static_cast<float>(high(m_b.y2));
    }

private:
    static double low(__m128d v) { return _mm_cvtsd_f64(v); }
    static double high(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    int m_n;
    SEqLanes m_a;
    SEqLanes m_b;
};

// Decimation of the power stage's output, the shelf and level, the post equalisers
// and the presence blend, for n samples (four power-stage outputs each). The decimator
// holds no recursion and runs over groups of four samples, four to a vector; the
// recursive stages after it run skewed, the four equalisers as lanes. Run() does the
// whole chunk; Decimate() and then the pieces of every step t = 0 … Steps() − 1 do the
// same, for a loop that runs them beside another pass.
class CPostPass
{
public:
    CPostPass(SPostStage& stage, const float* h, float zrOut, const float* powerOut, float* out, int n)
        : m_stage(stage), m_h(h), m_zrOut(zrOut), m_powerOut(powerOut), m_out(out), m_n(n), m_padded((n + 3) & ~3),
          m_q { stage, CPostEqLanes(stage, n), 0.0, 0.0f }
    {
        // The power stage's outputs by phase, the three samples before the chunk first.
        for (int k = 0; k < 4; ++k)
        {
            m_phase[k][0] = 0.0f;
            for (int m = 1; m <= 3; ++m)
                m_phase[k][kAt - m] = m_q.st.afPowerDownHist[4 * (m - 1) + k];
            m_phases[k] = m_phase[k] + kAt;
        }
    }

    // The decimator over the whole chunk, before the steps.
    void Decimate()
    {
        for (int j = 0; j < m_padded; j += 4)
            Transpose(j);
        KSFX::DecimateLanes(m_h, m_phases, m_acc, m_padded);
    }

    void Run()
    {
        Decimate();
        // Step t runs the shelf and level on sample t, the equalisers' lanes on samples t − 1
        // (the low one) to t − 4 (equaliser 3) and the presence blend on sample t − 5; the
        // steps in which every part has its sample run without tests.
        // The recursions' states in locals, which the outputs cannot alias.
        SRecursion q = m_q;
        int t = 0;
        for (; t < 5 && t < m_n + 5; ++t)
            Skewed<true>(t, q);
        for (; t < m_n; ++t)
            Skewed<false>(t, q);
        for (; t < m_n + 5; ++t)
            Skewed<true>(t, q);
        Finish(q);
    }

    int Steps() const { return m_n + 5; }

    // Step t in three pieces, in this order (after Decimate()): the presence blend, the
    // equalisers and the shelf of Skewed.
    void PresenceStep(int t) { InRange(t) ? Presence<false>(t, m_q) : Presence<true>(t, m_q); }
    void EqualiserStep(int t) { InRange(t) ? Equalisers<false>(t, m_q) : Equalisers<true>(t, m_q); }
    void ShelfStep(int t) { InRange(t) ? Shelf<false>(t, m_q) : Shelf<true>(t, m_q); }

    void Finish() { Finish(m_q); }

private:
    static constexpr int kAt = KSFX::kClipperHistory;

    // Whether every part of step t has its sample, so that it may run without tests.
    bool InRange(int t) const { return t >= 5 && t < m_n; }

    // Samples j … j + 3 of the power stage's outputs into the phases' arrays.
    void Transpose(int j)
    {
        const auto group = [&](int g) { return j + g < m_n ? _mm_loadu_ps(m_powerOut + 4 * (j + g)) : _mm_setzero_ps(); };
        __m128 o0 = group(0), o1 = group(1), o2 = group(2), o3 = group(3);
        _MM_TRANSPOSE4_PS(o0, o1, o2, o3);
        _mm_store_ps(m_phases[0] + j, o0);
        _mm_store_ps(m_phases[1] + j, o1);
        _mm_store_ps(m_phases[2] + j, o2);
        _mm_store_ps(m_phases[3] + j, o3);
    }

    // What the recursive stages keep from step to step.
    struct SRecursion
    {
        SPostStage st;
        CPostEqLanes eqs;
        double level; // the shelf and level's output of the step before
        float eq3;    // equaliser 3's of the step before
    };

    // The states of q kept in the stage.
    void Finish(SRecursion& q)
    {
        for (int m = 1; m <= 3; ++m)
            for (int k = 0; k < 4; ++k)
                q.st.afPowerDownHist[4 * (m - 1) + k] = m_phases[k][m_n - m];
        q.eqs.Store(q.st);
        m_stage = q.st;
    }

    template <bool Checked>
    void Skewed(int t, SRecursion& q)
    {
        Presence<Checked>(t, q);
        Equalisers<Checked>(t, q);
        Shelf<Checked>(t, q);
    }

    template <bool Checked>
    void Presence(int t, SRecursion& q)
    {
        const int presence = t - 5;
        if (!Checked || (presence >= 0 && presence < m_n))
        {
            const float z = q.eq3;
            const float* pr = q.st.afPresence;
            const float e = KSFX::Limit(KSFX::Guard(pr[0] * z + pr[1] * q.st.afPresenceHist[0] + pr[4] * q.st.afPresenceHist[1]));
            q.st.afPresenceHist[0] = z;
            q.st.afPresenceHist[1] = e;
            const float delta = KSFX::Limit(e - z);
            m_out[presence] = static_cast<float>(
                limitD(4.0 * (static_cast<double>(z) + static_cast<double>(q.st.fPresenceMix) * static_cast<double>(delta))));
        }
    }

    template <bool Checked>
    void Equalisers(int t, SRecursion& q)
    {
        if (!Checked || (t >= 1 && t < m_n + 4))
            q.eq3 = q.eqs.Step<Checked>(t - 1, q.level);
    }

    template <bool Checked>
    void Shelf(int t, SRecursion& q)
    {
        if (!Checked || t < m_n)
        {
            // Glowstage shelf and level, then the output level.
            const float rr = 0.5f * m_acc[t];
            const float* zs = q.st.afZrShelf;
            float g = KSFX::Limit(KSFX::Guard(zs[0] * rr + zs[1] * q.st.afZrShelfHist[0] + zs[4] * q.st.afZrShelfHist[1]));
            q.st.afZrShelfHist[0] = rr;
            q.st.afZrShelfHist[1] = g;
            g = g * m_zrOut;
            q.level = limitD(0.25 * (2.0 * static_cast<double>(g)) * static_cast<double>(q.st.fOutputGain)
                             * static_cast<double>(q.st.fTrimGain));
        }
    }

    SPostStage& m_stage;
    const float* m_h;
    float m_zrOut;
    const float* m_powerOut;
    float* m_out;
    int m_n;
    int m_padded;
    SRecursion m_q;
    alignas(16) float m_phase[4][kAt + kAmpChunk];
    float* m_phases[4];
    alignas(16) float m_acc[kAmpChunk];
};

// The preamp's filters up to its clipper over n samples: the gain glides and the bright
// stage, the input high-pass, the two pre equalisers and the tone stack in its first
// position, run skewed on copies of their states. Where the amplifier block lets a
// stage's output history serve as the next stage's input history, the next stage keeps
// its own copy, which holds the same values a step later. Gives the clipper's inputs,
// the smoothed gains and the power stage's smoothed drive per sample. Run() does the
// chunk; the stages of every step t = 0 … Steps() − 1 the same piecewise, and Finish()
// keeps the states.
class CPreampFrontPass
{
public:
    CPreampFrontPass(SAmpRam& r, float s, double brite, float* in, double* v, float* gain, float* powerGain, int n)
        : m_n(n),
          m_q { &r,
                s,
                brite,
                in,
                v,
                gain,
                powerGain,
                r.fGainSmoothed,
                r.fZrGainSmoothed,
                r.fGainTarget,
                r.fZrGainTarget,
                r.dBriteLp,
                r.afHpf[0],
                r.afHpf[1],
                r.afHpf[4],
                r.fHpfIn,
                { r.afHpfOut[0], r.afHpfOut[1] },
                { r.afHpfOut[0], r.afHpfOut[1] },
                { r.adPreEq1Out[0], r.adPreEq1Out[1] },
                { r.adPreEq1Out[0], r.adPreEq1Out[1] },
                { r.adPreEq2Out[0], r.adPreEq2Out[1] },
                r.iTonePosition == 0,
                {},
                {} }
    {
        std::memcpy(m_q.q1, r.afPreEq1, sizeof m_q.q1);
        std::memcpy(m_q.q2, r.afPreEq2, sizeof m_q.q2);
    }

    template <int kStage>
    __attribute__((always_inline)) void operator()(std::integral_constant<int, kStage> stage, int j)
    {
        Stage(m_q, stage, j);
    }

    // The skewed loop inlined whole, on a local copy of the states and constants, which
    // the outputs cannot alias.
    __attribute__((flatten)) void Run()
    {
        SFront q = m_q;
        KSFX::RunSkewed<5>(m_n, [&](auto stage, int j) { Stage(q, stage, j); });
        Finish(q);
    }
    int Steps() const { return m_n + 4; }
    // Step t stage by stage, K = 0 … 4 in turn: stage K on sample t − K.
    template <int K>
    void StageStep(int t)
    {
        const int i = t - K;
        if (i >= 0 && i < m_n)
            (*this)(std::integral_constant<int, K> {}, i);
    }

    void Finish() { Finish(m_q); }

private:
    // The stages' states, their constants and the outputs.
    struct SFront
    {
        SAmpRam* r;
        float s;
        double brite;
        float* in;
        double* v;
        float* gain;
        float* powerGain;
        float gainSmoothed;
        float zrGainSmoothed;
        float gainTarget;
        float zrGainTarget;
        double briteLp;
        float hpf0, hpf1, hpf4;
        float hpfIn;
        float hpfOut[2];
        float eq1In[2];
        double eq1Out[2];
        double eq2In[2];
        double eq2Out[2];
        bool toneFirst;
        float q1[6], q2[6];
    };

    static void Finish(const SFront& q)
    {
        SAmpRam& r = *q.r;
        r.fGainSmoothed = q.gainSmoothed;
        r.fZrGainSmoothed = q.zrGainSmoothed;
        r.dBriteLp = q.briteLp;
        r.fHpfIn = q.hpfIn;
        std::memcpy(r.afHpfOut, q.hpfOut, sizeof q.hpfOut);
        std::memcpy(r.adPreEq1Out, q.eq1Out, sizeof q.eq1Out);
        std::memcpy(r.adPreEq2Out, q.eq2Out, sizeof q.eq2Out);
    }

    template <int kStage>
    __attribute__((always_inline)) void Stage(SFront& q, std::integral_constant<int, kStage>, int j)
    {
        if constexpr (kStage == 0)
        {
            const double x = static_cast<double>(KSFX::FlushInput(q.in[j]));
            q.gainSmoothed = KSFX::Guard(q.s * q.gainSmoothed + (1.0f - q.s) * q.gainTarget);
            q.zrGainSmoothed = KSFX::Guard(q.s * q.zrGainSmoothed + (1.0f - q.s) * q.zrGainTarget);
            const float gS = q.gainSmoothed;
            // Bright stage: the lower the gain, the more of the low-passed part is removed.
            const double lp = limitD(guardD(q.brite * q.briteLp + (1.0 - q.brite) * x));
            q.briteLp = lp;
            m_bright[j] = static_cast<float>(limitD(0.5 * (x - (1.0 - static_cast<double>(gS)) * lp)));
            q.gain[j] = gS;
            q.powerGain[j] = q.zrGainSmoothed;
        }
        else if constexpr (kStage == 1)
        {
            // Input high-pass.
            const float y = m_bright[j];
            const float hp = KSFX::Limit(KSFX::Guard(q.hpf0 * y + q.hpf1 * q.hpfIn + q.hpf4 * q.hpfOut[0]));
            q.hpfIn = y;
            push2(q.hpfOut, hp);
            m_highPassed[j] = hp;
        }
        else if constexpr (kStage == 2)
        {
            // The two pre equalisers.
            const float hp = m_highPassed[j];
            const double e1 = limitD(guardD(static_cast<double>(q.q1[0] * hp) + static_cast<double>(q.q1[1] * q.eq1In[0])
                                            + static_cast<double>(q.q1[2] * q.eq1In[1]) + static_cast<double>(q.q1[4]) * q.eq1Out[0]
                                            + static_cast<double>(q.q1[5]) * q.eq1Out[1]));
            push2(q.eq1In, hp);
            push2(q.eq1Out, e1);
            m_first[j] = e1;
        }
        else if constexpr (kStage == 3)
        {
            const double e1 = m_first[j];
            const double e2 = limitD(guardD(static_cast<double>(q.q2[0]) * e1
                                            + static_cast<double>(q.q2[1] * static_cast<float>(q.eq2In[0]))
                                            + static_cast<double>(q.q2[2] * static_cast<float>(q.eq2In[1]))
                                            + static_cast<double>(q.q2[4]) * q.eq2Out[0] + static_cast<double>(q.q2[5]) * q.eq2Out[1]));
            push2(q.eq2In, e1);
            push2(q.eq2Out, e2);
            m_second[j] = limitD(2.0 * e2);
        }
        else
            q.v[j] = q.toneFirst ? toneStack(*q.r, m_second[j]) : m_second[j];
    }

    int m_n;
    SFront m_q;
    float m_bright[kAmpChunk];
    float m_highPassed[kAmpChunk];
    double m_first[kAmpChunk];
    double m_second[kAmpChunk];
};

// The preamp's rest, from its 4x-oversampled clipper to the power stage's interpolated
// and driven sub-samples, over n samples: v the interpolator's inputs, gain each sample's
// smoothed gain, powerGain the power stage's smoothed drive. Nothing in the clipper feeds
// back, so neighbouring samples share vectors through the interpolation (in double) and
// through the shaper and the decimator, each lane with the scalar steps in order; then,
// sample by sample, the power stage's drive, the tone stack in its second position, the
// "PreHPF", the power stage's input ring and its interpolation (the four phases side by
// side). Run() does the chunk; Clip() and then SampleStep(j) for j < Steps() the same.
class CPreampBackPass
{
public:
    CPreampBackPass(SAmpRam& r, double preampScale, const double* v, const float* gain, const float* powerGain,
                    const float* h, float inDrive, float* powerPhases, int n)
        : m_r(r), m_preampScale(preampScale), m_powerGain(powerGain), m_h(h), m_inDrive(inDrive),
          m_powerPhases(powerPhases), m_n(n), m_padded((n + 3) & ~3)
    {
        m_input[0] = 0.0;
        for (int m = 0; m < 3; ++m)
            m_input[kAt - 1 - m] = r.adOsUpHist[m];
        for (int i = 0; i < m_padded; ++i)
        {
            m_input[kAt + i] = i < n ? v[i] : 0.0;
            m_gains[i] = i < n ? gain[i] : 0.0f;
        }
        for (int k = 0; k < 4; ++k)
        {
            m_shaped[k][0] = 0.0f;
            for (int m = 0; m < 3; ++m)
                m_shaped[k][kAt - 1 - m] = r.afOsDownHist[4 * k + m];
            m_phases[k] = m_shaped[k] + kAt;
        }
        const int pos = r.iPowerRingPos & 3;
        m_powerIn[0] = r.afPowerRing[(pos + 1) & 3];
        m_powerIn[1] = r.afPowerRing[(pos + 2) & 3];
        m_powerIn[2] = r.afPowerRing[(pos + 3) & 3];
        m_toPower = Load();
    }

    void Run()
    {
        Clip();
        // The "PreHPF"'s states and the ring in locals, which the outputs cannot alias.
        SToPower q = m_toPower;
        for (int j = 0; j < m_n; ++j)
            ToPowerStage(j, q);
        m_toPower = q;
        InterpolatePowerStage(m_h, kZrDrive, m_inDrive, m_powerIn, m_powerPhases, m_n);
        Finish();
    }

    // The clipper over the whole chunk, before the steps.
    void Clip()
    {
        float* scaledPhases[4] = { m_scaled[0], m_scaled[1], m_scaled[2], m_scaled[3] };
        KSFX::InterpolateLanesDouble(m_r.afOsUpTaps, m_input + kAt, m_gains, m_preampScale, scaledPhases, m_padded);
        for (int k = 0; k < 4; ++k)
            KSFX::ShapeLanes(m_scaled[k], m_phases[k], m_padded);
        KSFX::DecimateLanes(m_r.afOsDownTaps, m_phases, m_sum, m_padded);
    }

    int Steps() const { return m_n; }

    // Step j: sample j on to the power stage's sub-samples (after Clip()).
    void SampleStep(int j)
    {
        ToPowerStage(j, m_toPower);
        InterpolatePowerStage(m_h, kZrDrive, m_inDrive, m_powerIn + j, m_powerPhases + 4 * j, 1);
    }

    void Finish()
    {
        Store(m_toPower);
        if (m_n <= 0)
            return;
        for (int m = 0; m < 3; ++m)
            m_r.adOsUpHist[m] = m_input[kAt + m_n - 1 - m];
        for (int k = 0; k < 4; ++k)
        {
            m_r.afOsPhase[k] = m_scaled[k][m_n - 1];
            for (int m = 0; m < 4; ++m)
                m_r.afOsDownHist[4 * k + m] = m_shaped[k][kAt + m_n - 1 - m];
        }
    }

private:
    static constexpr int kAt = KSFX::kClipperHistory;
    static constexpr float kZrDrive = 6.0f;

    struct SToPower
    {
        float c0, c1, c4;
        float hist[2];
        float ring[4];
        int pos;
        bool toneSecond;
        bool preHpf;
    };
    SToPower Load() const
    {
        const SAmpRam& r = m_r;
        return { r.afPreHpf[0],
                 r.afPreHpf[1],
                 r.afPreHpf[4],
                 { r.afPreHpfHist[0], r.afPreHpfHist[1] },
                 { r.afPowerRing[0], r.afPowerRing[1], r.afPowerRing[2], r.afPowerRing[3] },
                 r.iPowerRingPos,
                 r.iTonePosition != 0,
                 r.iBypassPreHpf != 1 };
    }
    void Store(const SToPower& q)
    {
        SAmpRam& r = m_r;
        std::memcpy(r.afPreHpfHist, q.hist, sizeof q.hist);
        std::memcpy(r.afPowerRing, q.ring, sizeof q.ring);
        r.iPowerRingPos = q.pos;
    }

    // The clipper's sum for sample j on to the power stage's input.
    void ToPowerStage(int j, SToPower& q)
    {
        SAmpRam& r = m_r;
        const float d = m_sum[j];
        const double zS = static_cast<double>(m_powerGain[j]);

        // Power-stage drive, then the tone stack in its second position.
        double p = limitD(zS * guardD(static_cast<double>(KSFX::Limit(d))));
        if (q.toneSecond)
            p = toneStack(r, p);

        if (q.preHpf)
        {
            const float pf = static_cast<float>(p);
            const float sum = q.c0 * pf + q.c1 * q.hist[0] + q.c4 * q.hist[1];
            const float o = static_cast<float>(limitD(guardD(static_cast<double>(sum))));
            q.hist[0] = pf;
            q.hist[1] = o;
            p = static_cast<double>(o);
        }

        // Into the power stage's input ring.
        const int pos = q.pos & 3;
        q.ring[pos] = static_cast<float>(p);
        q.pos = (pos + 1) & 3;
        m_powerIn[3 + j] = q.ring[pos];
    }

    SAmpRam& m_r;
    double m_preampScale;
    const float* m_powerGain;
    const float* m_h;
    float m_inDrive;
    float* m_powerPhases;
    int m_n;
    int m_padded;
    alignas(16) double m_input[kAt + kAmpChunk];
    alignas(16) float m_gains[kAmpChunk];
    alignas(16) float m_scaled[4][kAmpChunk];
    alignas(16) float m_shaped[4][kAt + kAmpChunk];
    float* m_phases[4];
    alignas(16) float m_sum[kAmpChunk];
    float m_powerIn[3 + kAmpChunk]; // the three inputs before the chunk, then the chunk's
    SToPower m_toPower;
};

using PowerStageFn = void (*)(SPowerStage&, const float*, float*, int);

PowerStageFn PowerStageFor(bool nfb, bool resonance, int powerClass)
{
    // Resonance acts only with feedback.
    static constexpr PowerStageFn kOpen[2] = { runPowerStageOpen<0>, runPowerStageOpen<1> };
    static constexpr PowerStageFn kFeedback[2][2] = {
        { runPowerStageFeedback<false, 0>, runPowerStageFeedback<false, 1> },
        { runPowerStageFeedback<true, 0>, runPowerStageFeedback<true, 1> },
    };
    const int c = powerClass != 0 ? 1 : 0;
    return nfb ? kFeedback[resonance ? 1 : 0][c] : kOpen[c];
}

// The power stage's recursion with feedback held in the low lanes of vectors whose other
// lanes stay 0, so that its conversions between single and double precision can take
// the packed forms, which are quicker than the scalar ones and round the low lane the
// same way. Every operation is the scalar form's, on the low lane.
struct SFeedbackLanes
{
    __m128 out;
    __m128 nfbLp;
    __m128 resIn;
    __m128 resOut;
    __m128 nfbPole;
    __m128 resPole;
    __m128 resGain; // (resPole + 1)·0.5, as the scalar form computes it

    explicit SFeedbackLanes(const SPowerStage& ps)
        : out(_mm_set_ss(ps.out)), nfbLp(_mm_set_ss(ps.nfbLp)), resIn(_mm_set_ss(ps.resIn)), resOut(_mm_set_ss(ps.resOut)),
          nfbPole(_mm_set_ss(ps.nfbPole)), resPole(_mm_set_ss(ps.resPole)), resGain(_mm_set_ss((ps.resPole + 1.0f) * 0.5f))
    {
    }
    void Store(SPowerStage& ps) const
    {
        ps.out = _mm_cvtss_f32(out);
        ps.nfbLp = _mm_cvtss_f32(nfbLp);
        ps.resIn = _mm_cvtss_f32(resIn);
        ps.resOut = _mm_cvtss_f32(resOut);
    }
};

// powerEqSection on the low lane of x.
inline __m128d powerEqSectionLow(const float* c, float* state, __m128d x)
{
    const __m128d back1 = _mm_set_sd(static_cast<double>(c[1] * state[0]));
    const __m128d w = _mm_add_sd(_mm_sub_sd(x, back1), _mm_set_sd(static_cast<double>(c[3] * state[1])));
    const __m128 wf = _mm_cvtpd_ps(w);
    const __m128d t = _mm_add_sd(_mm_add_sd(_mm_cvtps_pd(_mm_mul_ss(_mm_set_ss(c[0]), wf)), back1),
                                 _mm_set_sd(static_cast<double>(c[2] * state[1])));
    state[1] = state[0];
    state[0] = _mm_cvtss_f32(wf);
    return t;
}

// One sub-sample of the power stage with feedback in four steps (0 … 3 in turn),
// for a loop that puts other work between them: the feedback filters and the tube's
// exponent, the exp, the tube and the first equaliser section, the second section and
// the limit.
struct SFeedbackSub
{
    __m128d x;
    __m128d a;
    __m128d e;
    __m128d t1;
};

template <bool Resonance, int PowerClass>
__attribute__((target("avx2,fma"), always_inline)) inline void feedbackPiece(SPowerStage& ps, SFeedbackLanes& l,
                                                                             SFeedbackSub& sub, int part,
                                                                             const float& phase, float& out)
{
    switch (part)
    {
    case 0:
    {
        const __m128 f0 = _mm_mul_ss(l.out, _mm_set_ss(0.065113f));
        l.nfbLp = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(l.nfbLp, f0), l.nfbPole), f0);
        __m128 f = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(l.nfbLp, f0), _mm_set_ss(0.82664f)), f0);
        if (Resonance)
        {
            const __m128 res = _mm_add_ss(_mm_mul_ss(l.resPole, l.resOut), _mm_mul_ss(l.resGain, _mm_sub_ss(f, l.resIn)));
            l.resIn = f;
            l.resOut = res;
            f = _mm_add_ss(_mm_mul_ss(_mm_sub_ss(res, f), _mm_set_ss(0.85f)), f);
        }
        sub.x = _mm_cvtps_pd(_mm_sub_ss(_mm_load_ss(&phase), f));
        const bool positive = _mm_cvtsd_f64(sub.x) >= 0.0;
        if (PowerClass == 0)
            sub.a = _mm_mul_sd(_mm_set_sd(positive ? -6.0 : 6.0), sub.x);
        else
        {
            const __m128d xx = _mm_mul_sd(sub.x, sub.x);
            if (positive)
                sub.a = _mm_mul_sd(_mm_set_sd(-4.5), _mm_add_sd(sub.x, xx));
            else
                sub.a = _mm_mul_sd(_mm_set_sd(5.0), _mm_sub_sd(sub.x, xx));
        }
        break;
    }
    case 1: sub.e = KSFX::ExpFmaLow(sub.a); break;
    case 2:
    {
        const bool positive = _mm_cvtsd_f64(sub.x) >= 0.0;
        const double k = PowerClass == 0 ? (positive ? 0.755 : -0.765) : (positive ? 0.8 : -0.8325);
        const __m128 tube = _mm_cvtpd_ps(_mm_mul_sd(_mm_set_sd(k), _mm_sub_sd(_mm_set_sd(1.0), sub.e)));
        sub.t1 = powerEqSectionLow(&ps.eq[0], &ps.eqState[0], _mm_cvtps_pd(tube));
        break;
    }
    default:
    {
        const __m128d t2 = powerEqSectionLow(&ps.eq[4], &ps.eqState[2], sub.t1);
        l.out = _mm_min_ss(_mm_set_ss(1.0f), _mm_max_ss(_mm_set_ss(-1.0f), _mm_cvtpd_ps(t2)));
        out = _mm_cvtss_f32(l.out);
        break;
    }
    }
}

// The power stage with feedback on one chunk, each sub-sample waiting for the one before,
// with the recursive steps of the other passes between the pieces of its sub-samples:
// the preamp's front for a later chunk, its rest for the next one and the post stages
// for the one before, none of which reads what this chunk's feedback loop makes. The
// processor fills the loop's waits with them. Each pass still meets its samples in order
// with its own operations, on its own states. Where a pass is absent or has more steps
// than the chunk, its steps run alone.
template <bool Resonance, int PowerClass>
__attribute__((target("avx2,fma"))) void runPipelinedChunk(SPowerStage& stage, const float* phases, float* out, int n,
                                                           CPreampFrontPass* front, CPreampBackPass* back,
                                                           CPostPass* post)
{
    SPowerStage ps = stage;
    SFeedbackLanes lanes(ps);
    const int frontSteps = front ? front->Steps() : 0;
    const int backSteps = back ? back->Steps() : 0;
    const int postSteps = post ? post->Steps() : 0;
    const int steps = std::max(std::max(n, frontSteps), std::max(backSteps, postSteps));
    for (int j = 0; j < steps; ++j)
    {
        const bool chain = j < n;
        const bool fr = j < frontSteps;
        const bool bk = j < backSteps;
        const bool po = j < postSteps;
        // Each sub-sample in four pieces, a piece of another pass after each.
        SFeedbackSub sub {};
        const float* ph = phases + 4 * j;
        float* o = out + 4 * j;
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 0, ph[0], o[0]);
        if (fr) front->StageStep<0>(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 1, ph[0], o[0]);
        if (fr) front->StageStep<1>(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 2, ph[0], o[0]);
        if (fr) front->StageStep<2>(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 3, ph[0], o[0]);
        if (fr) front->StageStep<3>(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 0, ph[1], o[1]);
        if (fr) front->StageStep<4>(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 1, ph[1], o[1]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 2, ph[1], o[1]);
        if (bk) back->SampleStep(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 3, ph[1], o[1]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 0, ph[2], o[2]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 1, ph[2], o[2]);
        if (po) post->PresenceStep(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 2, ph[2], o[2]);
        if (po) post->EqualiserStep(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 3, ph[2], o[2]);
        if (po) post->ShelfStep(j);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 0, ph[3], o[3]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 1, ph[3], o[3]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 2, ph[3], o[3]);
        if (chain)
            feedbackPiece<Resonance, PowerClass>(ps, lanes, sub, 3, ph[3], o[3]);
    }
    lanes.Store(ps);
    stage = ps;
}

using PipelinedFn = void (*)(SPowerStage&, const float*, float*, int, CPreampFrontPass*, CPreampBackPass*, CPostPass*);

PipelinedFn PipelinedFor(bool resonance, int powerClass)
{
    static constexpr PipelinedFn kForms[2][2] = {
        { runPipelinedChunk<false, 0>, runPipelinedChunk<false, 1> },
        { runPipelinedChunk<true, 0>, runPipelinedChunk<true, 1> },
    };
    return kForms[resonance ? 1 : 0][powerClass != 0 ? 1 : 0];
}

// The passes chunk after chunk, each to its end before the next. Out of line, so that its
// buffers and the passes' objects have a frame of their own, apart from the interleaved
// form's.
__attribute__((noinline)) void runChunks(SAmpRam& r, SPowerStage& power, SPostStage& post, PowerStageFn powerStage,
                                         float s, double brite, double preampScale, const float* h, float zrInDrive,
                                         float zrOut, float* in, float* out, int frames)
{
    alignas(64) double preampIn[kAmpChunk];       // the preamp clipper's inputs
    alignas(64) float preampGain[kAmpChunk];      // and their smoothed gains
    alignas(64) float powerGain[kAmpChunk];       // the power stage's smoothed drive, per sample
    alignas(64) float powerPhases[4 * kAmpChunk]; // the interpolated and driven sub-samples
    alignas(64) float powerOut[4 * kAmpChunk];    // the power stage's outputs, four per sample
    for (int start = 0; start < frames; start += kAmpChunk)
    {
        const int n = frames - start < kAmpChunk ? frames - start : kAmpChunk;
        CPreampFrontPass(r, s, brite, in + start, preampIn, preampGain, powerGain, n).Run();
        CPreampBackPass(r, preampScale, preampIn, preampGain, powerGain, h, zrInDrive, powerPhases, n).Run();
        powerStage(power, powerPhases, powerOut, 4 * n);
        CPostPass(post, h, zrOut, powerOut, out + start, n).Run();
    }
}
} // namespace

void CKSFXAmpVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    // The block works on a snapshot of the amplifier block; only the signal memories go back.
    const unsigned clears = m_uClearCount.load(std::memory_order_acquire);
    const unsigned feedbackResets = m_uFeedbackResetCount.load(std::memory_order_acquire);
    const unsigned powerEqResets = m_uPowerEqResetCount.load(std::memory_order_acquire);
    SAmpRam r;
#define TUMBRA_AMP_LOAD(type, name, dims) KSFX::LoadField(r.name, m_pModuleRam->name);
    TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_LOAD, TUMBRA_AMP_LOAD)
#undef TUMBRA_AMP_LOAD

    const float s = GetSmoothingCoef();
    const float zrIn = LoadWord(m_fZrInputLevel);
    const float zrOut = LoadWord(m_fZrOutputLevel);
    const int powerClass = LoadWord(m_aiParam[kPowerCls]) != 0 ? 1 : 0;
    const bool nfb = LoadWord(m_aiParam[kPowerNfb]) != 0;
    const bool resonance = LoadWord(m_aiParam[kPowerRes]) != 0;
    const int shift = r.iGainShift < 0 ? 0 : (r.iGainShift > 9 ? 9 : r.iGainShift);
    // 16 · 2^(GainShift + 1): exact powers of two.
    const double preampScale = std::ldexp(16.0, shift + 1);
    const double brite = static_cast<double>(r.fBriteCap);
    const float zrInDrive = 2.0f * zrIn;
    float h[16];
    for (int j = 0; j < 16; ++j)
        h[j] = r.afPowerTaps[j < 8 ? j : 15 - j];

    float* in = inputs[0];
    float* out = outputs[0];
    // The block runs in chunks, each in four passes: the preamp's filters up to its
    // clipper; the clipper (neighbouring samples side by side), the preamp's rest and the
    // power stage's interpolation (its four phases side by side); the power stage's own
    // recursion; and the rest. Every sample sees the same operations in the same order as
    // in one pass; splitting keeps each pass's states in registers across the exp calls
    // of the tube curve.
    SPowerStage power;
    power.Load(r);
    SPostStage post;
    post.Load(r);
    if (nfb && KSFX::HasExpLanes())
    {
        // With feedback, chunk c's power stage runs beside the front of chunk c + 2, the rest
        // of the preamp of chunk c + 1 and the post stages of chunk c − 1; the buffers of
        // neighbouring chunks alternate.
        struct SChunk
        {
            double preampIn[kAmpChunk];
            float preampGain[kAmpChunk];
            float powerGain[kAmpChunk];
            float powerPhases[4 * kAmpChunk];
            float powerOut[4 * kAmpChunk];
        };
        SChunk chunk[2];
        const PipelinedFn pipelined = PipelinedFor(resonance, powerClass);
        const int chunks = (frames + kAmpChunk - 1) / kAmpChunk;
        const auto length = [&](int c) { return c < 0 || c >= chunks ? 0 : std::min(kAmpChunk, frames - c * kAmpChunk); };
        for (int c = -2; c <= chunks; ++c)
        {
            std::optional<CPreampFrontPass> front;
            std::optional<CPreampBackPass> back;
            std::optional<CPostPass> postPass;
            if (length(c + 2) > 0)
            {
                SChunk& b = chunk[(c + 2) & 1];
                front.emplace(r, s, brite, in + (c + 2) * kAmpChunk, b.preampIn, b.preampGain, b.powerGain, length(c + 2));
            }
            if (length(c + 1) > 0)
            {
                SChunk& b = chunk[(c + 1) & 1];
                back.emplace(r, preampScale, b.preampIn, b.preampGain, b.powerGain, h, zrInDrive, b.powerPhases,
                             length(c + 1));
            }
            if (length(c - 1) > 0)
                postPass.emplace(post, h, zrOut, chunk[(c - 1) & 1].powerOut, out + (c - 1) * kAmpChunk, length(c - 1));
            if (back)
                back->Clip();
            if (postPass)
                postPass->Decimate();
            SChunk& b = chunk[c & 1];
            pipelined(power, b.powerPhases, b.powerOut, length(c), front ? &*front : nullptr, back ? &*back : nullptr,
                      postPass ? &*postPass : nullptr);
            if (front)
                front->Finish();
            if (back)
                back->Finish();
            if (postPass)
                postPass->Finish();
        }
    }
    else
        runChunks(r, power, post, PowerStageFor(nfb, resonance, powerClass), s, brite, preampScale, h, zrInDrive, zrOut,
                  in, out, frames);

    power.Store(r);
    post.Store(r);

#define TUMBRA_AMP_SKIP(type, name, dims)
#define TUMBRA_AMP_STORE(type, name, dims) KSFX::StoreField(m_pModuleRam->name, r.name);
    TUMBRA_AMP_RAM_FIELDS(TUMBRA_AMP_SKIP, TUMBRA_AMP_STORE)
#undef TUMBRA_AMP_STORE
#undef TUMBRA_AMP_SKIP

    // A reset that came while this block ran wins over the states the block wrote back.
    if (m_uClearCount.load(std::memory_order_acquire) != clears)
        ZeroPreampMemories();
    if (m_uPowerEqResetCount.load(std::memory_order_acquire) != powerEqResets)
        ZeroPowerEqMemories();
    else if (m_uFeedbackResetCount.load(std::memory_order_acquire) != feedbackResets)
        ZeroFeedbackMemories();
}
