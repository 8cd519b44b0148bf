/*
 * Applies record-playback equalisation in place to the first two channels; further ones pass
 * unchanged. A new type or rate makes the control build two fresh equalisers and swap them in
 * under its lock. Each equaliser turns its two bands into coefficients and loads the bands that
 * shape the sound into two biquad sections. Audio takes the control's lock, then the equaliser's
 * own, so a block does not meet half-loaded coefficients.
 */
#include "engine/PhonoEQ.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// tau1 and tau3 are the time constants of the poles and tau2 that of the zero, in microseconds;
// 3180 corresponds to about 50 Hz. gaindB is the gain at DC.
struct PhonoCurve
{
    double tau1Us, tau2Us, tau3Us, gaindB;
};

// Band types 4 .. 11. Types 9 and 10 have no third pole below 2 MHz.
constexpr PhonoCurve kCurves[8] = {
    { 3180.0, 318.0, 75.0, 25.0 }, { 2242.0, 318.0, 100.0, 24.0 }, { 1592.0, 318.0, 100.0, 21.0 },
    { 1273.0, 318.0, 50.0, 14.0 }, { 5305.0, 398.0, 63.6, 26.0 },  { 3180.0, 636.0, 3.0, 12.0 },
    { 3180.0, 318.0, 3.0, 16.0 },  { 3180.0, 318.0, 25.0, 16.0 },
};

// Band type of band 0 for curves 1 .. 9.
constexpr int kBand0Type[10] = { 0, 4, 4, 5, 6, 7, 8, 9, 10, 11 };

struct ScopedEnter
{
    CCriticalSection& lock;
    explicit ScopedEnter(CCriticalSection& l) : lock(l) { lock.Enter(); }
    ~ScopedEnter() { lock.Exit(); }
};
} // namespace

CEqualizerCoefficient::CEqualizerCoefficient() : m_dOmega(2.0 * kPi * m_dFrequency / m_dSampleRate) {}

void CEqualizerCoefficient::GetCoefficientsDisplay(EQCoefficients* coefficients) const
{
    GetCoefficients(coefficients);
}

void CEqualizerCoefficient::GetCoefficients(EQCoefficients* coefficients) const
{
    if (coefficients != nullptr)
        *coefficients = m_Coefficients;
}

void CEqualizerCoefficient::SetSampleRate(double rate)
{
    // The negated test also turns away NaN, which would otherwise spread into the coefficients.
    if (rate == m_dSampleRate || !(rate > 0.0))
        return;
    m_dSampleRate = rate;
    m_dOmega = 2.0 * kPi * m_dFrequency / m_dSampleRate;
    UpdateCoeffs();
}

void CEqualizerCoefficient::SetBandType(eEQBandType type)
{
    if (type == m_eBandType)
        return;
    m_eBandType = type;
    UpdateCoeffs();
}

void CEqualizerCoefficient::UpdateCoeffs()
{
    m_dLinearGain = std::pow(10.0, m_dGaindB / 20.0);
    if (m_eBandType >= 4 && m_eBandType <= 11)
    {
        CalculatePhonoEqCoefficients();
        m_bCanBypass = false;
    }
    else if (m_eBandType == 12)
    {
        // A first-order high-pass with a 7.95 ms time constant, about 20 Hz. The terms 1 and -1
        // cancel at DC; at 44,100 Hz the feedback term is 1 - 1 / 350.6, about 0.99715.
        m_Coefficients = EQCoefficients { 1.0, -1.0, 0.0, 1.0 - 1.0 / (0.00795 * m_dSampleRate), 0.0 };
        m_bCanBypass = false;
    }
    else
    {
        // The general shapes at 0 dB gain are all the unity section.
        m_Coefficients = EQCoefficients {};
        m_bCanBypass = true;
    }
}

void CEqualizerCoefficient::CalculatePhonoEqCoefficients()
{
    const PhonoCurve& curve = kCurves[m_eBandType - 4];
    const double fs = m_dSampleRate;
    // Each pole sits at 1 - k with k = 1 / (tau * fs): 3180 us at 44,100 Hz gives k1 = 1 / 140.2,
    // about 0.0071, and a pole near 0.9929.
    const double k1 = 1.0 / (curve.tau1Us * 1e-6 * fs);
    const double K2 = curve.tau2Us * 1e-6 * fs;
    double k3 = 1.0 / (curve.tau3Us * 1e-6 * fs);
    // With k3 = 1 the third pole moves to zero, so a2 becomes 0 and one pole is left. Above 2 MHz
    // it returns at 50, 100 or 200 kHz; at 2,822,400 Hz k3 is about 0.111.
    if (m_eBandType == 9 || m_eBandType == 10)
    {
        if (fs <= 2000000.0)
            k3 = 1.0;
        else
        {
            const double pole = fs <= 5000000.0 ? 50000.0 : fs <= 10000000.0 ? 100000.0 : 200000.0;
            k3 = 1.0 / (fs / (2.0 * kPi * pole));
        }
    }
    const double g = std::pow(10.0, curve.gaindB / 20.0);
    // At DC the numerator sums to g * k1 * k3 and the denominator to k1 * k3, so the gain there is
    // g at any rate.
    m_Coefficients.b0 = g * k1 * K2 * k3;
    m_Coefficients.b1 = g * k1 * k3 * (1.0 - K2);
    m_Coefficients.b2 = 0.0;
    m_Coefficients.a1 = (1.0 - k1) + (1.0 - k3);
    m_Coefficients.a2 = -(1.0 - k1) * (1.0 - k3);
}

C2BandEqualizerDoublePrecision::C2BandEqualizerDoublePrecision()
    : m_Filter(1, 2), m_adSections { { 1.0, 0.0, 0.0, 0.0, 0.0 }, { 1.0, 0.0, 0.0, 0.0, 0.0 } }
{
}

void C2BandEqualizerDoublePrecision::SetCoeffs(const EQCoefficients* coefficients, int section)
{
    if (coefficients == nullptr || section < 0 || section > 1)
        return;
    double* s = m_adSections[section];
    s[0] = coefficients->b0;
    s[1] = coefficients->b1;
    s[2] = coefficients->b2;
    // The feedback terms arrive in the form that is added to the output; the filter takes them as
    // denominator coefficients after a leading 1.0, hence the changed signs.
    s[3] = -coefficients->a1;
    s[4] = -coefficients->a2;
    BiquadFilterCoeffs taps[2];
    for (int i = 0; i < 2; ++i)
        taps[i] = BiquadFilterCoeffs { m_adSections[i][0], m_adSections[i][1], m_adSections[i][2], 1.0,
                                       m_adSections[i][3], m_adSections[i][4] };
    m_Filter.SetupFilter(taps);
}

void C2BandEqualizerDoublePrecision::ResetBuffer()
{
    m_Filter.Reset();
}

int C2BandEqualizerDoublePrecision::Process(float* samples, int frames)
{
    if (frames > 0)
        m_Filter.Process(&samples, static_cast<unsigned>(frames));
    return frames;
}

CPhonoEqualizer::CPhonoEqualizer() = default;

void CPhonoEqualizer::SetSampleRate(double rate)
{
    if (rate == m_aBands[0].GetSampleRate())
        return;
    for (int band = 0; band < 2; ++band)
    {
        m_aBands[band].SetSampleRate(rate);
        // A rate change keeps the filter memory, whereas a new band type clears it.
        UpdateCoeffs(band, false);
    }
}

void CPhonoEqualizer::SetBandType(eEQBandType type, int band)
{
    if (band < 0 || band > 1 || type == m_aBands[band].GetBandType())
        return;
    m_aBands[band].SetBandType(type);
    UpdateCoeffs(band, true);
}

// Gives a shaping band a section, its own or the first free one, and takes the section back from a
// band that can be bypassed; -1 marks no assignment. The maps must change before SetCoeffs runs,
// because it derives m_bActive from them.
void CPhonoEqualizer::UpdateCoeffs(int band, bool resetBuffer)
{
    const int section = m_aiBandToSection[band];
    if (!m_aBands[band].CanBypass())
    {
        if (section >= 0)
            SetCoeffs(band, section, resetBuffer);
        else
            for (int s = 0; s < 2; ++s)
                if (m_aiSectionToBand[s] < 0)
                {
                    m_aiBandToSection[band] = s;
                    m_aiSectionToBand[s] = band;
                    SetCoeffs(band, s, resetBuffer);
                    break;
                }
    }
    else if (section >= 0)
    {
        m_aiBandToSection[band] = -1;
        m_aiSectionToBand[section] = -1;
        SetCoeffs(-1, section, resetBuffer);
    }
}

void CPhonoEqualizer::SetCoeffs(int band, int section, bool resetBuffer)
{
    const ScopedEnter lock(m_mLock);
    EQCoefficients coefficients;
    if (band >= 0)
        m_aBands[band].GetCoefficients(&coefficients);
    m_Filter.SetCoeffs(&coefficients, section);
    const bool wasActive = m_bActive;
    m_bActive = m_aiSectionToBand[0] >= 0 || m_aiSectionToBand[1] >= 0;
    // Memory is also cleared when the last band goes, so old samples do not sound when a band is
    // next loaded.
    if ((wasActive && !m_bActive) || resetBuffer)
        m_Filter.ResetBuffer();
}

void CPhonoEqualizer::ResetBuffer()
{
    const ScopedEnter lock(m_mLock);
    m_Filter.ResetBuffer();
}

int CPhonoEqualizer::Process(float* samples, int frames)
{
    const ScopedEnter lock(m_mLock);
    if (m_bActive && samples != nullptr)
        m_Filter.Process(samples, frames);
    return frames;
}

CPhonoEQControl::CPhonoEQControl(unsigned short channels) : m_uChannels(channels)
{
    // Process dereferences the equalisers without a null test, so they must exist from
    // construction on.
    CalcPhonoEQCoeff();
}

CPhonoEQControl::~CPhonoEQControl() = default;

void CPhonoEQControl::SetPhonoEQType(PhonoEQType type)
{
    if (type == m_iType)
        return;
    m_iType = type;
    CalcPhonoEQCoeff();
}

void CPhonoEQControl::SetSampleRate(unsigned rate)
{
    if (rate == m_uSampleRate)
        return;
    m_uSampleRate = rate;
    CalcPhonoEQCoeff();
}

// Both equalisers are built afresh, so filter memory starts from silence
// after every change; the pair is swapped under the lock Process takes.
void CPhonoEQControl::CalcPhonoEQCoeff()
{
    // Building happens outside the lock, so Process waits just for the pointer swap. fresh is
    // declared before the lock guard and so destroyed after it: the old equalisers are freed once
    // the lock is released.
    std::unique_ptr<CPhonoEqualizer> fresh[2] = { std::make_unique<CPhonoEqualizer>(),
                                                  std::make_unique<CPhonoEqualizer>() };
    if (m_uChannels > 0)
        for (int i = 0; i < m_uChannels && i < 2; ++i)
        {
            fresh[i]->SetSampleRate(m_uSampleRate);
            if (m_iType >= 1 && m_iType <= 9)
            {
                fresh[i]->SetBandType(kBand0Type[m_iType], 0);
                // Type 2 shares its band 0 curve with type 1 and adds the high-pass in band 1.
                if (m_iType == 2)
                    fresh[i]->SetBandType(12, 1);
            }
        }
    const ScopedEnter lock(m_mLock);
    for (int i = 0; i < 2; ++i)
        m_apEqualizers[i].swap(fresh[i]);
}

unsigned CPhonoEQControl::Process(float** buffers, unsigned frames)
{
    if (m_iType == 0 || buffers == nullptr)
        return frames;
    const ScopedEnter lock(m_mLock);
    for (int i = 0; i < m_uChannels && i < 2; ++i)
        if (buffers[i] != nullptr)
            m_apEqualizers[i]->Process(buffers[i], static_cast<int>(frames));
    return frames;
}
