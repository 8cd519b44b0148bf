/*
 * Passes the host's plug-in calls and a numbered command protocol on to module operations, whose
 * defaults here mostly do nothing, and supplies the helpers that modules build on. Parameter
 * values from the host or the GUI are checked on the way in, so NaN and huge values are replaced
 * before a module sees them. The filter designers read the current sample rate and fill an
 * SEQCoefficients whose feedback weights are added. AllocateDspRam has to run before
 * InitializeCommonRam, which lays the constants and then the common words at the start of the
 * block. RAM words are written one atomic store at a time, since audio may be reading them.
 */
#include "dsp/framework/KSFXVst.h"
#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/ValueRule.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// Passed to both the aligned new and the aligned delete of the DSP RAM; the two have to agree.
constexpr std::size_t kRamAlignment = 16;

// ω = 2π·f / fs in double precision from the float arguments.
double omega(float frequency, float fs)
{
    // Both floats are widened before the arithmetic. A frequency of 11025 at a rate of 44100 gives
    // π/2.
    return kTwoPi * static_cast<double>(frequency) / static_cast<double>(fs);
}

// The shelves' shared terms: V = 10^(−|G| / 20) and K = (sin ω − 1) / cos ω.
struct ShelfTerms
{
    // At most 1, because the magnitude of the gain is negated: +20 dB and −20 dB both give 0.1.
    float v;
    // Lies between −1 and 1 for frequencies between 0 and half the sample rate. At an eighth of
    // the rate it is (0.7071 − 1) / 0.7071, about −0.414.
    float k;
};

// The sign of the gain is lost here, so each shelf designer tests gainDb itself to choose between
// boost and cut.
ShelfTerms shelfTerms(float frequency, float gainDb, float fs)
{
    const double w = omega(frequency, fs);
    const float exponent = -std::fabs(gainDb) / 20.0f;
    ShelfTerms terms {};
    terms.v = static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
    // The 1 is subtracted in double, before rounding to float, because at low frequencies sin ω is
    // small and its digits would be lost; the division is then done in single precision.
    terms.k = static_cast<float>(std::sin(w) - 1.0) / static_cast<float>(std::cos(w));
    return terms;
}

// The index of a command: the low 32 bits of the 64-bit argument.
int commandIndex(VstIntPtr index)
{
    // Dropping the upper half makes an index of −1 come out as −1 whether the caller sign-extended
    // it or passed 0xFFFFFFFF zero-extended.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(index)));
}

// The description field number: the float truncated, out-of-range values as an unknown field.
int fieldNumber(float value)
{
    // Written as a negated range test so that NaN fails it too. It has to precede the cast, since
    // converting a float that int cannot hold is undefined.
    if (!(value > -1000.0f && value < 1000.0f))
        return -1;
    // Truncation is toward zero, so 2.9 names field 2.
    return static_cast<int>(value);
}

// The gate for each descriptor-table helper below; a null table counts as one without rows.
bool inTable(const SParamDesc* table, int count, int index)
{
    return table != nullptr && index >= 0 && index < count;
}
} // namespace

// Twelve four-lane groups.
const UKSFXRamWord CKSFXVst::sm_mRamConstants[kRamConstantWords] = {
    0.0f, 0.0f, 0.0f, 0.0f,
    1.0f, 1.0f, 1.0f, 1.0f,
    -1.0f, -1.0f, -1.0f, -1.0f,
    0.5f, 0.5f, 0.5f, 0.5f,
    -0.5f, -0.5f, -0.5f, -0.5f,
    2.0f, 2.0f, 2.0f, 2.0f,
    -2.0f, -2.0f, -2.0f, -2.0f,
    // absolute-value mask
    std::int32_t(0x7FFFFFFF), std::int32_t(0x7FFFFFFF), std::int32_t(0x7FFFFFFF), std::int32_t(0x7FFFFFFF),
    // sign mask
    INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN,
    // guard constant
    0.01f, 0.01f, 0.01f, 0.01f,
    // 2^31 and 2^−31
    2147483648.0f, 2147483648.0f, 2147483648.0f, 2147483648.0f,
    4.656612873077393e-10f, 4.656612873077393e-10f, 4.656612873077393e-10f, 4.656612873077393e-10f,
};

// Word 0 is rewritten with the current smoothing coefficient; word 17 is the fixed
// processing rate; word 18 is an integer. The modules that read the others say what they mean.
const UKSFXRamWord CKSFXVst::sm_mInitRamCommon[kCommonRamWords] = {
    0.99609172f, 0.0f, 1.0f, 0.7777778f, 0.7777778f, 1.0f, 0.0f, 0.0f,        //  0 –  7
    0.0f, 0.995f, 0.995f, 0.995f, 0.995f, 0.0f, 0.0f, 0.0f,                    //  8 – 15
    0.0f, 44100.0f, std::int32_t(256), 0.0f, 120.0f, 0.0f, 0.0f, 0.0f,        // 16 – 23
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                           // 24 – 31
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                           // 32 – 39
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                           // 40 – 47
    0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f,                           // 48 – 55
    0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,                           // 56 – 63
    0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                           // 64 – 71
    0.0f, 0.995f, 0.995f, 0.995f, 0.995f, 0.0f, 0.0f, 0.0f,                   // 72 – 79
    0.0f,                                                                      // 80
};

// Indexed like the factors in GetTempoFactor and the cases in ApplyTempoFactor, so a change of
// order has to be made in all three. Eight characters hold at most seven and the end mark.
const char CKSFXVst::m_asFactorValueString[kNumTempoFactors][8] = {
    "1/6", "1/4", "1/3", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2", "3", "4",
};

CKSFXVst::CKSFXVst(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, 40)
{
    canProcessReplacing();
    Strcpy(m_szProgramName, kProgramNameCapacity, "Default");
}

// Does nothing when no block was allocated.
CKSFXVst::~CKSFXVst()
{
    FreeDspRam();
}

// ---- Plug-in level operations ----

void CKSFXVst::suspend() { Suspend(); }
void CKSFXVst::resume() { Resume(); }

void CKSFXVst::setSampleRate(float rate)
{
    // The base class has to store the rate first: GetSampleRate reads it back from there, and a
    // module recomputing its coefficients in SetSampleRate would otherwise design for the old
    // rate.
    AudioEffectX::setSampleRate(rate);
    SetSampleRate(rate);
}

// The stored block size stays 1024: only the module hears the new size.
void CKSFXVst::setBlockSize(VstInt32 frames) { SetBlockSize(frames); }

void CKSFXVst::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    ProcessReplacing(inputs, outputs, frames);
}

void CKSFXVst::process(float** inputs, float** outputs, VstInt32 frames) { Process(inputs, outputs, frames); }
// A normalised value that cannot be meant follows the value rule: NaN sets the row's
// default, ±inf and huge values the end of the 0 to 1 range on their side.
void CKSFXVst::setParameter(VstInt32 index, float value)
{
    // Only ordinary values and the two range ends go through the normalised SetParameter. The NaN
    // case uses SetParameterFromGui because the default it puts in is in the table's units, not 0
    // to 1.
    if (KSFX::IsMeantValue(value))
        SetParameter(index, value, 0);
    else if (std::isnan(value))
        SetParameterFromGui(index, GuardGuiValue(index, value));
    else
        SetParameter(index, value > 0.0f ? 1.0f : 0.0f, 0);
}
float CKSFXVst::getParameter(VstInt32 index) { return GetParameter(index); }
void CKSFXVst::getParameterName(VstInt32 index, char* text) { GetParameterName(index, text); }
void CKSFXVst::getParameterDisplay(VstInt32 index, char* text) { GetParameterDisplay(index, text); }
void CKSFXVst::getParameterLabel(VstInt32 index, char* text) { GetParameterLabel(index, text); }
bool CKSFXVst::getEffectName(char* name) { return GetEffectName(name); }
bool CKSFXVst::getProductString(char* text) { return GetProductString(text); }

bool CKSFXVst::getVendorString(char* text)
{
    Strcpy(text, kProductStringCapacity, "NORB");
    return true;
}

VstInt32 CKSFXVst::getVendorVersion() { return GetVendorVersion(); }

void CKSFXVst::setProgramName(char* name)
{
    // A longer name is cut to the capacity less one, and a null name becomes an empty one.
    Strcpy(m_szProgramName, kProgramNameCapacity, name);
}

void CKSFXVst::getProgramName(char* name)
{
    Strcpy(name, kProgramNameCapacity, m_szProgramName);
}

VstInt32 CKSFXVst::getPlugCategory() { return kVstPlugCategoryEffect; }

// The command protocol (ModuleCommands names the opcodes). Outputs behind a null pointer are not
// asked for; opcode 8 reads the pedal's minimum and maximum as two int32 at data.
VstIntPtr CKSFXVst::vendorSpecific(VstInt32 opcode, VstIntPtr rawIndex, void* data, float value)
{
    using namespace ModuleCommands;
    // For most opcodes this is the parameter's row; the opcodes that concern the whole module
    // ignore it.
    const int index = commandIndex(rawIndex);
    switch (opcode)
    {
    case kOpSetParameterFromGui:
        // The new value is read through data as a float; the float argument of the call is not
        // used by this opcode.
        if (data != nullptr)
            SetParameterFromGui(index, GuardGuiValue(index, *static_cast<const float*>(data)));
        break;
    case kOpGetParameterFromGui:
        if (data != nullptr)
            GetParameterFromGui(index, static_cast<float*>(data));
        break;
    case kOpGetParameterDescription:
        // The float argument carries the field number here. The module writes as many bytes as the
        // field has, so data has to be large enough for the field asked for.
        if (data != nullptr)
            GetParameterDescription(index, fieldNumber(value), data);
        break;
    case kOpGetParameterString:
        if (data != nullptr)
            GetParameterString(index, static_cast<char*>(data));
        break;
    case kOpGetDspValue:
        if (data != nullptr)
            GetDspValue(index, static_cast<float*>(data));
        break;
    case kOpGetNumParameters:
        if (data != nullptr)
            GetNumParameters(index, static_cast<int*>(data));
        break;
    case kOpGetNumDspValues:
        if (data != nullptr)
            GetNumDspValues(index, static_cast<int*>(data));
        break;
    case kOpNotifyDsp:
        // Unlike the opcodes that read or write through data, this one passes a null pointer on,
        // so a module's NotifyDsp has to expect it.
        NotifyDsp(index, data);
        break;
    case kOpSetExpPedalMinMax:
        if (data != nullptr)
        {
            const auto* bounds = static_cast<const std::int32_t*>(data);
            SetExpPedalMinMaxParameter(bounds[0], bounds[1]);
        }
        break;
    case kOpInitializeDspRam:
        InitializeDspRam();
        break;
    case kOpClearDspRam:
        ClearDspRam();
        break;
    case kOpClearInitialized:
        // Clears only the flag that IsDspRamInitialized returns; the RAM keeps its contents.
        SetStateOfInitialize(false);
        break;
    case kOpGetParameterValueString:
        if (data != nullptr)
            GetParameterValueString(index, value, static_cast<char*>(data));
        break;
    default:
        break;
    }
    // Known and unknown opcodes return the same 0, so a caller learns the outcome only from what
    // was written at data.
    return 0;
}

float CKSFXVst::GuardGuiValue(int index, float value)
{
    // The usual case leaves here without asking the module for its row.
    if (KSFX::IsMeantValue(value))
        return value;
    // The row as the module describes it now (a model may change its table); a row the
    // module does not have leaves 0, which it ignores with the index.
    float row[3] = { 0.0f, 0.0f, 0.0f };
    // Listed in the order in which GuardValue takes them below. Each query is expected to write
    // one 4-byte float into its slot.
    const int fields[3] = { ModuleCommands::kFieldMinimum, ModuleCommands::kFieldMaximum, ModuleCommands::kFieldDefault };
    for (int i = 0; i < 3; ++i)
        GetParameterDescription(index, fields[i], &row[i]);
    return KSFX::GuardValue(value, row[0], row[1], row[2]);
}

// ---- Module operation defaults ----

void CKSFXVst::SetParameterFromGui(int, float) {}
// The defaults that take an output pointer leave its target untouched, so a caller that needs a
// defined result has to set it beforehand, as GuardGuiValue does with its zeros.
void CKSFXVst::GetParameterFromGui(int, float*) {}
void CKSFXVst::GetParameterDescription(int, int, void*) {}
void CKSFXVst::GetNumParameters(int, int*) {}
void CKSFXVst::GetParameterString(int, char*) {}
void CKSFXVst::GetParameterValueString(int, float, char*) {}
void CKSFXVst::GetDspValue(int, float*) {}
void CKSFXVst::GetNumDspValues(int, int*) {}
void CKSFXVst::NotifyDsp(int, void*) {}
void CKSFXVst::SetExpPedalMinMaxParameter(int, int) {}
void CKSFXVst::InitializeDspRam() {}
void CKSFXVst::ClearDspRam() {}
void CKSFXVst::SetParameter(int, float, int) {}
float CKSFXVst::GetParameter(int) { return 0.0f; }
void CKSFXVst::GetParameterLabel(int, char*) {}
void CKSFXVst::GetParameterDisplay(int, char*) {}
void CKSFXVst::GetParameterName(int, char*) {}
bool CKSFXVst::GetEffectName(char*) { return true; }
bool CKSFXVst::GetProductString(char*) { return true; }
int CKSFXVst::GetVendorVersion() { return 0; }
void CKSFXVst::SetBlockSize(int) {}
void CKSFXVst::Suspend() {}
void CKSFXVst::Resume() {}
void CKSFXVst::SetSampleRate(float) {}
float CKSFXVst::GetSampleRate() { return getSampleRate(); }
bool CKSFXVst::IsDspRamInitialized() { return m_bDspRamInitialized; }
void CKSFXVst::SetStateOfInitialize(bool state) { m_bDspRamInitialized = state; }
int CKSFXVst::GetUniqueId() { return 0; }

// ---- Designers ----

float CKSFXVst::CalculateTimeConstantCoeff(float milliseconds)
{
    // Rate times milliseconds is a thousand times the sample count; the 0.001 in the next line
    // corrects that in double.
    const float samples = GetSampleRate() * milliseconds;
    // Chosen so that N steps multiply the remaining distance by 0.001. At 44100 and 40 ms, N is
    // 1764 and the coefficient about 0.99609, as in word 0 of the common table. With 0 ms the
    // exponent is infinite and the coefficient 0, so the target is reached at once.
    return static_cast<float>(std::pow(0.001, 1.0 / (static_cast<double>(samples) * 0.001)));
}

void CKSFXVst::CalculateHpfCoeffs(float frequency, SEQCoefficients* out)
{
    const float p = static_cast<float>(std::exp(-omega(frequency, GetSampleRate())));
    // With b1 = −b0 a constant input gives 0, and this scale makes the gain 1 at half the sample
    // rate: 2·b0 / (1 + p) = 1.
    out->b0 = (p + 1.0f) * 0.5f;
    out->b1 = -out->b0;
    out->b2 = 0.0f;
    out->a1 = p;
    out->a2 = 0.0f;
}

void CKSFXVst::CalculateLpfCoeffs(float frequency, SEQCoefficients* out)
{
    const float p = static_cast<float>(std::exp(-omega(frequency, GetSampleRate())));
    // Makes the gain 1 for a constant input, (1 − p) / (1 − p). At 1000 Hz and 44100, p is about
    // 0.867 and b0 about 0.133.
    out->b0 = 1.0f - p;
    out->b1 = 0.0f;
    out->b2 = 0.0f;
    out->a1 = p;
    out->a2 = 0.0f;
}

void CKSFXVst::CalculatePEqCoeffs(float frequency, float gainDb, float q, SEQCoefficients* out)
{
    // At 0 dB the formulas below would give b1 = −a1 and b2 = −a2, which cancel the feedback only
    // on paper. The early return makes the section pass its input unchanged.
    if (gainDb == 0.0f)
    {
        *out = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        return;
    }
    // Linear gain less 1, the share of the band-pass added to the direct signal: +20 dB gives 9
    // and −20 dB gives −0.9.
    const float g = static_cast<float>(std::pow(10.0, static_cast<double>(gainDb / 20.0f))) - 1.0f;
    const double w = omega(frequency, GetSampleRate());
    const float c = static_cast<float>(std::cos(w));
    const float s = static_cast<float>(std::sin(w));
    // Cuts narrow the band by the linear gain so that a cut mirrors the boost.
    const float k = gainDb < 0.0f ? (g + 1.0f) * q : q;
    // With k and s positive, a2 stays between −1 and 1. That needs q above 0 and a frequency
    // between 0 and half the sample rate.
    const float a1 = 4.0f * k * c / (2.0f * k + s);
    const float a2 = -(2.0f * k - s) / (2.0f * k + s);
    // The three b terms are the direct path plus g times a band-pass with gain 1 at its centre.
    // The section therefore has gain 1 + g at the centre frequency and 1 at both ends of the
    // spectrum.
    out->b0 = 0.5f * (a2 + 1.0f) * g + 1.0f;
    out->b1 = -a1;
    out->b2 = -0.5f * (a2 + 1.0f) * g - a2;
    out->a1 = a1;
    out->a2 = a2;
}

void CKSFXVst::CalculateBpfCoeffs(float frequency, float q, SEQCoefficients* out)
{
    const double w = omega(frequency, GetSampleRate());
    const float c = static_cast<float>(std::cos(w));
    const float s = static_cast<float>(std::sin(w));
    // The same feedback pair as the peaking section's with k = q, so q sets the width the same way
    // here.
    const float a1 = 4.0f * q * c / (2.0f * q + s);
    const float a2 = -(2.0f * q - s) / (2.0f * q + s);
    out->b0 = (a2 + 1.0f) * 0.5f;
    out->b1 = -out->b0;
    out->b2 = 0.0f;
    out->a1 = a1;
    out->a2 = a2;
}

void CKSFXVst::CalculateLowSEqCoeffs(float frequency, float gainDb, SEQCoefficients* out)
{
    const ShelfTerms t = shelfTerms(frequency, gainDb, GetSampleRate());
    const float p = t.k + 1.0f;
    const float q = (1.0f - t.k) * t.v;
    const float d = p + q;
    // At low frequencies the gain is 1/V for a boost and V for a cut, and at half the sample rate
    // it is 1 either way. The two branches swap poles and zeros, so a cut exactly undoes a boost
    // of the same size. At 0 dB the second branch runs with V = 1 and gives b0 = 1 and b1 = −a1,
    // which passes the signal.
    if (gainDb > 0.0f)
    {
        out->b0 = d / (2.0f * t.v);
        out->b1 = (p - q) * out->b0 / d;
        out->a1 = -t.k;
    }
    else
    {
        out->b0 = 2.0f * t.v / d;
        out->b1 = t.k * out->b0;
        out->a1 = -(p - q) / d;
    }
    out->b2 = 0.0f;
    out->a2 = 0.0f;
}

void CKSFXVst::CalculateHighSEq1Coeffs(float frequency, float gainDb, SEQCoefficients* out)
{
    const ShelfTerms t = shelfTerms(frequency, gainDb, GetSampleRate());
    const float q = (t.k + 1.0f) * t.v;
    // Equal to q − m, the form in which both branches use it below as a divisor.
    const float d = (1.0f - t.k) + q;
    const float m = t.k - 1.0f;
    // The mirror of the low shelf: gain 1 for a constant input, and 1/V (boost) or V (cut) at half
    // the sample rate. With +20 dB, V is 0.1 and the top is raised tenfold.
    if (gainDb > 0.0f)
    {
        out->b0 = d * 0.5f / t.v;
        out->b1 = (m + q) * out->b0 / (q - m);
        out->a1 = -t.k;
    }
    else
    {
        out->b0 = (2.0f / d) * t.v;
        out->b1 = t.k * out->b0;
        out->a1 = -(m + q) / (q - m);
    }
    out->b2 = 0.0f;
    out->a2 = 0.0f;
}

void CKSFXVst::CalculateHighSEq2Coeffs(float frequency, float gainDb, SEQCoefficients* out)
{
    const ShelfTerms t = shelfTerms(frequency, gainDb, GetSampleRate());
    const float p1 = 1.0f + t.k;
    const float q2 = (t.k - 1.0f) * t.v;
    const float d = p1 - q2;
    // Broadband factor in single precision throughout.
    const float a = std::pow(10.0f, gainDb / 20.0f);
    // Builds the high shelf from a low shelf of the opposite sign times the broadband factor. For
    // +20 dB the low end is cut by 0.1 and everything raised by 10, leaving 1 at the bottom and 10
    // at the top. The end gains match CalculateHighSEq1Coeffs, but in a boost −K is now the zero
    // rather than the pole, which moves the transition.
    if (gainDb > 0.0f)
    {
        const float u = (2.0f / d) * t.v;
        out->a1 = -(p1 + q2) / d;
        out->b0 = u * a;
        out->b1 = (t.k * u) * a;
    }
    else
    {
        const float u = 0.5f * d / t.v;
        out->a1 = -t.k;
        out->b0 = u * a;
        out->b1 = ((p1 + q2) * u / d) * a;
    }
    out->b2 = 0.0f;
    out->a2 = 0.0f;
}

// ---- Curves ----

float CKSFXVst::CalculateACurve(float x) { return x * x; }
// None of the four curves clamps, so x is expected in 0 to 1. For x = 0.25 they give, in order,
// 0.0625, 0.5625, 0.4375 and 0.9375.
float CKSFXVst::CalculateRevACurve(float x) { return (1.0f - x) * (1.0f - x); }
float CKSFXVst::CalculateCCurve(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
float CKSFXVst::CalculateRevCCurve(float x) { return 1.0f - x * x; }

// ---- Tempo factors ----

float CKSFXVst::GetTempoFactor(int factorIndex)
{
    static const float kFactors[kNumTempoFactors] = {
        1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.75f, 1.0f, 4.0f / 3.0f, 1.5f, 2.0f, 3.0f, 4.0f,
    };
    // An unknown index gives 0, as in ApplyTempoFactor, so a caller that divides by the factor has
    // to check first.
    if (factorIndex < 0 || factorIndex >= kNumTempoFactors)
        return 0.0f;
    return kFactors[factorIndex];
}

float CKSFXVst::ApplyTempoFactor(float interval, int factorIndex)
{
    // Does its own arithmetic instead of multiplying by GetTempoFactor, since the order of the
    // steps decides the rounding: index 4 doubles the interval and then divides by 3. An interval
    // of 500 at index 5 gives 500·3·0.25 = 375.
    switch (factorIndex)
    {
    case 0: return interval / 6.0f;
    case 1: return interval * 0.25f;
    case 2: return interval / 3.0f;
    case 3: return interval * 0.5f;
    case 4: return interval * 2.0f / 3.0f;
    case 5: return interval * 3.0f * 0.25f;
    case 6: return interval;
    case 7: return interval * 4.0f / 3.0f;
    case 8: return interval * 3.0f * 0.5f;
    case 9: return interval * 2.0f;
    case 10: return interval * 3.0f;
    case 11: return interval * 4.0f;
    default: return 0.0f;
    }
}

// ---- Text copies ----

void CKSFXVst::Strcpy(char* destination, int capacity, const char* source)
{
    if (destination == nullptr || capacity <= 0)
        return;
    // The copy stops one short of the capacity, so the end mark after the loop fits in every case.
    // A capacity of 4 turns "Default" into "Def", and a null source gives an empty text.
    int i = 0;
    if (source != nullptr)
        for (; i < capacity - 1 && source[i] != 0; ++i)
            destination[i] = source[i];
    destination[i] = 0;
}

void CKSFXVst::Strncpy(char* destination, int capacity, const char* source, int count)
{
    if (destination == nullptr)
        return;
    // For fixed-width fields: the rest of the width is filled with zeros, and a source as long as
    // the width gets no end mark. With width 4, "ms" becomes two letters and two zeros, while a
    // four-letter text fills all four places.
    const int width = capacity < count ? capacity : count;
    int i = 0;
    if (source != nullptr)
        for (; i < width && source[i] != 0; ++i)
            destination[i] = source[i];
    for (; i < width; ++i)
        destination[i] = 0;
}

// ---- Coefficient writes and the common RAM ----

void CKSFXVst::AddEventFloat(int time, float* destination, float value)
{
    // A time of 0 or less means now, and the word is written before the call returns.
    if (time <= 0)
        KSFX::StoreWord(*destination, value);
}

void CKSFXVst::AddEventInt(int time, std::int32_t* destination, std::int32_t value)
{
    if (time <= 0)
        KSFX::StoreWord(*destination, value);
}

void CKSFXVst::InitializeCommonRam()
{
    // The block has to be allocated already; one pointer runs through both tables, so the common
    // words follow directly on the constants.
    float* ram = m_pDspRam;
    // The integer entries, such as the masks, also travel through the float member. They are only
    // copied, with no arithmetic on them.
    for (const UKSFXRamWord& word : sm_mRamConstants)
        KSFX::StoreWord(*ram++, word.f);
    for (const UKSFXRamWord& word : sm_mInitRamCommon)
        KSFX::StoreWord(*ram++, word.f);
    // Has to come after the copy, which has just put the table's fixed coefficient into word 0;
    // this replaces it with the one for the current rate.
    UpdateParamIntCoef();
}

void CKSFXVst::UpdateParamIntCoef()
{
    // Depends on the sample rate, so it has to be repeated when the rate changes; the default
    // SetSampleRate does not do that.
    AddEventFloat(0, GetCommonRam() + kCommonWordSmoothing, CalculateTimeConstantCoeff(40.0f));
}

void CKSFXVst::AllocateDspRam(std::size_t bytes)
{
    // Releases the previous block first, so pointers a module kept into it are no longer valid
    // after this call.
    FreeDspRam();
    // Even a module that asks for less gets the part of the RAM that lies before its own words.
    std::size_t size = bytes < kModuleRamOffsetBytes ? kModuleRamOffsetBytes : bytes;
    // Rounds up to whole 16-byte groups: 530 becomes (530 + 15) / 16 = 34 groups, or 544 bytes.
    size = (size + kRamAlignment - 1) / kRamAlignment * kRamAlignment;
    void* block = ::operator new(size, std::align_val_t { kRamAlignment });
    // Zeroes the whole block, rounding included. The constants and coefficients still have to be
    // written, and the initialised flag is not touched here.
    std::memset(block, 0, size);
    m_pDspRam = static_cast<float*>(block);
    m_dspRamBytes = size;
    m_bDspRamAllocated = true;
}

void CKSFXVst::FreeDspRam()
{
    // A non-zero size is the mark of a block made by AllocateDspRam, so a second call does
    // nothing.
    if (m_dspRamBytes == 0)
        return;
    ::operator delete(m_pDspRam, std::align_val_t { kRamAlignment });
    m_pDspRam = nullptr;
    m_dspRamBytes = 0;
    m_bDspRamAllocated = false;
}

// ---- Descriptor-table helpers ----

void CKSFXVst::CopyParameterDescription(const SParamDesc* table, int count, int index, int field, void* out)
{
    // A row the table does not have leaves out as it was, which is why GuardGuiValue can rely on
    // the zeros it put there.
    if (!inTable(table, count, index) || out == nullptr)
        return;
    const SParamDesc& row = table[index];
    switch (field)
    {
    // The copies go by bytes because out carries no type: 4 bytes for numbers, the full field for
    // texts. A text that fills its field arrives without an end mark.
    case ModuleCommands::kFieldKind: std::memcpy(out, &row.iKind, 4); break;
    case ModuleCommands::kFieldName: std::memcpy(out, row.szName, sizeof row.szName); break;
    case ModuleCommands::kFieldLabel: std::memcpy(out, row.szLabel, sizeof row.szLabel); break;
    case ModuleCommands::kFieldSteps: std::memcpy(out, &row.iSteps, 4); break;
    case ModuleCommands::kFieldStep: std::memcpy(out, &row.fStep, 4); break;
    case ModuleCommands::kFieldMinimum: std::memcpy(out, &row.fMin, 4); break;
    case ModuleCommands::kFieldMaximum: std::memcpy(out, &row.fMax, 4); break;
    case ModuleCommands::kFieldDefault: std::memcpy(out, &row.fDefault, 4); break;
    // Flags are a single byte, so a caller that passes a wider variable has to clear it first.
    case ModuleCommands::kFieldPedalAssignable: std::memcpy(out, &row.cExpPedal, 1); break;
    case ModuleCommands::kFieldFootSwitch: std::memcpy(out, &row.cFootSwitch, 1); break;
    case ModuleCommands::kFieldTapTempo: std::memcpy(out, &row.cTapTempo, 1); break;
    default: break;
    }
}

void CKSFXVst::CopyParameterName(const SParamDesc* table, int count, int index, char* text)
{
    const bool present = inTable(table, count, index);
    // The row is only touched when the index is valid; otherwise the null field makes
    // CopyFieldText write an empty text.
    CopyFieldText(present ? table[index].szName : nullptr, kParamNameCapacity, text);
}

void CKSFXVst::CopyParameterLabel(const SParamDesc* table, int count, int index, char* text)
{
    const bool present = inTable(table, count, index);
    CopyFieldText(present ? table[index].szLabel : nullptr, kParamLabelCapacity, text);
}

// A descriptor's fixed-width text, or an empty text for a row the table does not have.
void CKSFXVst::CopyFieldText(const char* field, int width, char* text)
{
    if (text == nullptr)
        return;
    // A missing row writes one byte, whereas a present one writes the full width, so text has to
    // have room for that many.
    if (field == nullptr)
        text[0] = 0;
    else
        Strncpy(text, width, field, width);
}

void CKSFXVst::AppendParameterLabel(const SParamDesc* table, int count, int index, char* text)
{
    if (text == nullptr || !inTable(table, count, index))
        return;
    // One byte longer than the field and zeroed, because a label may fill its field without an end
    // mark and strcat needs one.
    char label[kParamLabelCapacity + 1] = {};
    std::memcpy(label, table[index].szLabel, kParamLabelCapacity);
    // The text has to be terminated already and have room for a full label more.
    std::strcat(text, label);
}

void CKSFXVst::SetParameterQuantized(const SParamDesc* table, int count, int index, float x01)
{
    if (!inTable(table, count, index))
        return;
    const SParamDesc& row = table[index];
    const int value = CParameter::QuantizeToInt(x01, row.iSteps, static_cast<int>(row.fMin));
    // The host's 0 to 1 value ends up as a table value on the same path as a GUI change, so a
    // module applies parameters in one place.
    SetParameterFromGui(index, static_cast<float>(value));
}

float CKSFXVst::GetParameterRegulated(const SParamDesc* table, int count, int index, float value)
{
    if (!inTable(table, count, index))
        return 0.0f;
    const SParamDesc& row = table[index];
    // A stored value is a table value; the clamp keeps a damaged one from overflowing the conversion.
    const float clamped = std::isnan(value) ? 0.0f : std::fmax(-2.0e9f, std::fmin(value, 2.0e9f));
    // The way back from SetParameterQuantized, from a table value to the host's range. The cast
    // truncates toward zero, so a stored 3.9 counts as 3.
    return CParameter::RegulateFromInt(static_cast<int>(clamped), row.iSteps, static_cast<int>(row.fMin));
}

// ---- Tap tempo ----

bool CKSFXVst::CountTapTempoSample(int timeoutSamples)
{
    // Meant to be called once per sample; while no tap is pending it costs one load.
    if (!m_bTapWaiting.load(std::memory_order_relaxed))
        return false;
    const int count = m_iTapCount.load(std::memory_order_relaxed);
    // With a timeout of 3, three calls raise the count to 3 and the fourth resets it.
    if (count >= timeoutSamples)
        ResetTapTempo();
    else
        m_iTapCount.store(count + 1, std::memory_order_relaxed);
    // True for the call that times out as well, since a tap was pending when it began; the next
    // call returns false.
    return true;
}

void CKSFXVst::ResetTapTempo()
{
    // Once this is cleared the count stands still until the flag is set again. Both stores are
    // relaxed, so another thread may see them in either order.
    m_bTapWaiting.store(false, std::memory_order_relaxed);
    m_iTapCount.store(0, std::memory_order_relaxed);
}
