/*
 * Converts blocks of float PCM from one sample rate to another with windowed-sinc filters. A
 * designer computes the taps from length, rate, cutoff, gain and Kaiser window; the filters copy
 * them into tables and run only on those. Very high input rates first pass a decimator with a
 * whole-number factor, then, where the rate still differs, a polyphase interpolator that can reach
 * fractional ratios. Both filters keep history and position between blocks, so the output does not
 * depend on where blocks are cut, and a new design clears that state.
 */
#include "engine/FsConverters.h"

#include "app/core/PcmUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

unsigned clampChannels(long long requested)
{
    return static_cast<unsigned>(std::clamp<long long>(requested, 0, kFsMaxChannels));
}

int clampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Taps per phase: the length spread over R phases, padded to a multiple of 4.
unsigned tapsPerPhase(int length, unsigned oversampling)
{
    // Rounds up twice: 73 taps over 16 phases need 5 each, padded to 8, while 384 over 16 give 24
    // with nothing to pad.
    const long long taps = (static_cast<long long>(length) + oversampling - 1) / oversampling;
    return static_cast<unsigned>((taps + 3) / 4 * 4);
}
} // namespace

int FsBandCutoff(double rate)
{
    constexpr int kCutoff = 22000;
    // Scales the cutoff with rates under 44100 Hz, so it stays just below half the rate: 32000 Hz
    // gives 15963 Hz.
    const double scaled = rate * kCutoff / 44100.0;
    return scaled < kCutoff ? std::max(1, static_cast<int>(scaled)) : kCutoff;
}

// Kaiser window ------------------------------------------------------------------

CKaiserWindowCoeffs::CKaiserWindowCoeffs() = default;

void CKaiserWindowCoeffs::SetFilterLength(int length)
{
    m_iLength = std::max(length, 0);
    m_dCentre = (m_iLength - 1) / 2.0;
    // A one-tap window has no span: its only value is the centre's.
    m_dInverseSpan = m_iLength > 1 ? 1.0 / (m_iLength - 1) : 0.0;
}

double CKaiserWindowCoeffs::GetFilterCoeff(int index) const
{
    return Window(index);
}

void CKaiserWindowCoeffs::SetSideLobeAttenuation(double dB)
{
    m_dAttenuation = dB;
    // Kaiser's empirical fit from attenuation to window shape: 100 dB gives a beta of about 10.06.
    // At 21 dB or less beta is 0, and the window is flat.
    if (dB <= 21.0)
        m_dBeta = 0.0;
    else if (dB >= 50.0)
        m_dBeta = 0.1102 * (dB - 8.7);
    else
        m_dBeta = 0.5842 * std::pow(dB - 21.0, 0.4) + 0.07886 * (dB - 21.0);
    UpdateNormaliser();
}

void CKaiserWindowCoeffs::SetBesselFunctionLength(int terms)
{
    m_iBesselTerms = terms;
    UpdateNormaliser();
}

// Sums the squares of (x/2)^k / k!, building each term from the one before so that no factorial is
// computed. For x = 2, three terms give 1 + 1 + 0.25 + 0.0278, about 2.278.
double CKaiserWindowCoeffs::BesselI0(double x) const
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= m_iBesselTerms; ++k)
    {
        term *= (x / 2.0) / k;
        sum += term * term;
    }
    return sum;
}

void CKaiserWindowCoeffs::UpdateNormaliser()
{
    // Makes the window 1 at its centre, so it must be recomputed whenever beta or the number of
    // terms changes.
    m_dNormaliser = 1.0 / BesselI0(m_dBeta);
}

double CKaiserWindowCoeffs::Window(int index) const
{
    if (index < 0 || index >= m_iLength)
        return 0.0;
    // r runs from -1 at the first tap to 1 at the last. Rounding can push 1 - r * r just below
    // zero, which the square root must not see.
    const double r = 2.0 * (index - m_dCentre) * m_dInverseSpan;
    return BesselI0(m_dBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) * m_dNormaliser;
}

// Windowed-sinc low-pass -------------------------------------------------------------

CFirLpfCoeffs::CFirLpfCoeffs()
{
    UpdateRatios();
}

double CFirLpfCoeffs::GetFilterCoeff(int index) const
{
    if (index < 0 || index >= GetFilterLength())
        return 0.0;
    const double offset = index - (GetFilterLength() - 1) / 2.0;
    // The middle tap of an odd length, where sin(x) / x would be 0 / 0; its limit is 1, as is the
    // window there. An even length has its centre between two taps and does not come here.
    if (offset == 0.0)
        return m_dGain * m_dNormCutoff;
    const double x = m_dOmega * offset;
    return m_dGain * m_dNormCutoff * std::sin(x) / x * Window(index);
}

void CFirLpfCoeffs::SetSampleRate(int rate)
{
    m_iRate = rate;
    UpdateRatios();
}

int CFirLpfCoeffs::GetDelayOffsetInputSamples() const
{
    return GetFilterLength() / 2;
}

void CFirLpfCoeffs::SetCutoffFreq(int hz)
{
    m_iCutoff = hz;
    UpdateRatios();
}

void CFirLpfCoeffs::SetGain(double dB)
{
    m_dGain = std::pow(10.0, dB / 20.0);
}

void CFirLpfCoeffs::UpdateRatios()
{
    // The cutoff as a share of half the rate: 22000 Hz at 44100 Hz gives 0.9977.
    m_dNormCutoff = m_iRate > 0 ? 2.0 * m_iCutoff / m_iRate : 0.0;
    m_dOmega = kPi * m_dNormCutoff;
}

// Oversampling design ------------------------------------------------------------------

double COversamplingFilterCoeffs::GetFilterCoeff(int index) const
{
    // A phase holds just one tap in m_iOversampling, so its sum is only that share of the whole
    // filter's; the factor restores the level.
    return CFirLpfCoeffs::GetFilterCoeff(index) * m_iOversampling;
}

void COversamplingFilterCoeffs::SetSampleRate(int rate)
{
    // The base rate is remembered so that the rate and the oversampling can be set in either
    // order.
    m_iBaseRate = rate;
    CFirLpfCoeffs::SetSampleRate(clampToInt(static_cast<long long>(rate) * m_iOversampling));
}

int COversamplingFilterCoeffs::GetDelayOffsetInputSamples() const
{
    // The taps are spaced at the oversampled rate, so the delay is divided back: 384 taps at 16
    // times delay by 192 / 16 = 12 input samples.
    return CFirLpfCoeffs::GetDelayOffsetInputSamples() / m_iOversampling;
}

void COversamplingFilterCoeffs::SetOversamplingRate(int rate)
{
    m_iOversampling = std::max(rate, 1);
    CFirLpfCoeffs::SetSampleRate(clampToInt(static_cast<long long>(m_iBaseRate) * m_iOversampling));
}

// Filter base ------------------------------------------------------------------------

CFirLpfBase::CFirLpfBase(std::unique_ptr<CFirLpfCoeffs> designer) : m_pDesigner(std::move(designer)) {}

void CFirLpfBase::SetFilterCoeffs(int length, int sampleRate, int cutoffHz, double gaindB)
{
    m_pDesigner->SetFilterLength(length);
    m_pDesigner->SetSampleRate(sampleRate);
    m_pDesigner->SetCutoffFreq(cutoffHz);
    m_pDesigner->SetGain(gaindB);
}

// Changes the designer only. The filters read its taps when SetFilterCoeffs fills their tables, so
// this has to be called before that to be heard.
void CFirLpfBase::SetSideLobeAttenuation(double dB)
{
    m_pDesigner->SetSideLobeAttenuation(dB);
}

void CFirLpfBase::SetBesselFunctionLength(int terms)
{
    m_pDesigner->SetBesselFunctionLength(terms);
}

int CFirLpfBase::GetDelayOffsetInputSamples() const
{
    return m_pDesigner != nullptr ? m_pDesigner->GetDelayOffsetInputSamples() : 0;
}

// Decimator --------------------------------------------------------------------------------

// The history is kept twice over (slot s and s + kHistory), so the newest
// kHistory samples always lie contiguous behind any slot.
CDecimationFilter::CDecimationFilter(unsigned channels)
    : CFirLpfBase(std::make_unique<CFirLpfCoeffs>()), m_uChannels(clampChannels(channels))
{
    m_afHistory.assign(static_cast<std::size_t>(m_uChannels) * 2 * kHistory, 0.0f);
    SetSideLobeAttenuation(100.0);
    SetBesselFunctionLength(15);
}

void CDecimationFilter::SetFilterCoeffs(int length, int sampleRate, int cutoffHz, int decimation, double gaindB)
{
    // The limit keeps the distance to the next output below kHistory, as Process recovers that
    // distance through a mask.
    m_iDecimation = std::clamp(decimation, 1, kHistory);
    // A length under kHistory is cut to a multiple of 8 plus one: 73 stays 73 and 100 becomes 97.
    // The odd count gives Process a middle tap with equal pairs around it.
    m_iLength = length < kHistory ? std::max(length / 8 * 8, 0) + 1 : kMaxLength;
    CFirLpfBase::SetFilterCoeffs(m_iLength, sampleRate, cutoffHz, gaindB);
    std::fill(std::begin(m_afCoeffs), std::end(m_afCoeffs), 0.0f);
    for (int i = 0; i < m_iLength; ++i)
        m_afCoeffs[i] = static_cast<float>(m_pDesigner->GetFilterCoeff(i));
    Reset();
}

void CDecimationFilter::Reset()
{
    std::fill(m_afHistory.begin(), m_afHistory.end(), 0.0f);
    m_uWrite = 0;
    m_uOutput = 0;
}

int CDecimationFilter::Process(float** in, float** out, int frames)
{
    constexpr unsigned kMask = kHistory - 1;
    const int n = std::max(frames, 0);
    const int half = (m_iLength - 1) / 2;
    const unsigned step = static_cast<unsigned>(std::max(m_iDecimation, 1));
    unsigned write = m_uWrite;
    unsigned next = m_uOutput;
    int produced = 0;

    for (unsigned c = 0; c < m_uChannels; ++c)
    {
        float* history = m_afHistory.data() + static_cast<std::size_t>(c) * 2 * kHistory;
        const float* source = in[c];
        float* target = out[c];
        const auto append = [&](int index) {
            const unsigned slot = write & kMask;
            history[slot] = history[slot + kHistory] = source[index];
            ++write;
        };

        // Each channel starts from the same saved counters, and they are stored once, after the
        // last channel.
        write = m_uWrite;
        next = m_uOutput;
        produced = 0;
        int consumed = 0;
        while (true)
        {
            // The samples still to take in up to and including the next output's one. With a
            // factor of 16 a cleared filter needs 1, then 16: a block of 20 gives two outputs and
            // keeps 3 samples, and the next block needs 13. The counters may wrap, since only
            // their masked difference is used.
            const int needed = static_cast<int>((next - write) & kMask) + 1;
            if (consumed + needed > n)
                break;
            for (int i = 0; i < needed; ++i)
                append(consumed++);
            // x[j] is the sample j behind the output's one.
            const float* x = history + (next & kMask) + kHistory;
            float y = 0.0f;
            // The taps are symmetric, so two samples share a multiplication: 73 taps take 37.
            for (int k = 0; k < half; ++k)
                y += m_afCoeffs[k] * (x[-k] + x[-(m_iLength - 1) + k]);
            y += m_afCoeffs[half] * x[-half];
            target[produced++] = y;
            next += step;
        }
        while (consumed < n)
            append(consumed++);
    }
    m_uWrite = write;
    m_uOutput = next;
    return produced;
}

// Polyphase base -------------------------------------------------------------------------

CFscBase::CFscBase(unsigned channels)
    : CFirLpfBase(std::make_unique<COversamplingFilterCoeffs>()), m_uChannels(clampChannels(channels))
{
    m_afHistory.assign(static_cast<std::size_t>(m_uChannels) * 2 * kHistory, 0.0f);
    SetSideLobeAttenuation(100.0);
    SetBesselFunctionLength(15);
}

bool CFscBase::SetFilterCoeffs(int length, int sampleRate, int cutoffHz, int oversampling, int decimation,
                               double gaindB)
{
    const unsigned r = static_cast<unsigned>(std::clamp(oversampling, 1, kMaxOversampling));
    const unsigned taps = tapsPerPhase(length, r);
    // Refused before anything is changed, so a false return leaves the former design in place.
    if (length < 1 || sampleRate <= 0 || taps > static_cast<unsigned>(kHistory))
        return false;

    m_uOversampling = r;
    m_uStepInteger = static_cast<std::uint64_t>(std::max(decimation, 1));
    m_fStepFraction = 0.0f;

    auto& designer = static_cast<COversamplingFilterCoeffs&>(*m_pDesigner);
    designer.SetSampleRate(sampleRate);
    designer.SetOversamplingRate(static_cast<int>(r));
    designer.SetFilterLength(length);
    designer.SetCutoffFreq(cutoffHz);
    designer.SetGain(gaindB);

    m_uTaps = taps;
    // Phase p holds taps p, p + r, p + 2r and so on, with zeros past the length. The row beyond
    // the last phase is phase 0 moved on by one tap; the interpolator needs it as the upper
    // neighbour when it blends from phase r - 1.
    m_afPhases.assign(static_cast<std::size_t>(r + 1) * taps, 0.0f);
    for (unsigned p = 0; p <= r; ++p)
        for (unsigned k = 0; k < taps; ++k)
        {
            const unsigned index = p + k * r;
            if (index < static_cast<unsigned>(length))
                m_afPhases[static_cast<std::size_t>(p) * taps + k] =
                    static_cast<float>(designer.GetFilterCoeff(static_cast<int>(index)));
        }
    Reset();
    return true;
}

void CFscBase::Reset()
{
    std::fill(m_afHistory.begin(), m_afHistory.end(), 0.0f);
    m_uWrite = 0;
    m_uPosition = 0;
    m_fFraction = 0.0f;
}

// Interpolator -------------------------------------------------------------------------------

CFsCwInterpolation::CFsCwInterpolation(unsigned channels) : CFscBase(channels) {}

bool CFsCwInterpolation::SetFilterCoeffs(int length, int inputRate, float outputRate, int cutoffHz,
                                         int oversampling, double gaindB)
{
    if (inputRate <= 0 || !(outputRate > 0.0f))
        return false;
    const int r = std::clamp(oversampling, 1, kMaxOversampling);
    // The distance between outputs in units of 1/16384 phase. From 44100 to 48000 Hz with 16
    // phases it is 14.7 * 16384 = 240844.8, kept as 240844 and a fraction of 0.8.
    const double step = static_cast<double>(inputRate) * r / outputRate * (1u << kFractionBits);
    // The lower bound keeps the whole part of the step above zero, and the negated test also
    // refuses NaN. The upper one keeps it exact in a double and within 64 bits.
    if (!(step >= 1.0) || step > 1e15)
        return false;
    if (!CFscBase::SetFilterCoeffs(length, inputRate, cutoffHz, r, 1, gaindB))
        return false;
    // The base call sets a whole step of 1, so the real step has to be stored after it.
    m_uStepInteger = static_cast<std::uint64_t>(step);
    m_fStepFraction = static_cast<float>(step - static_cast<double>(m_uStepInteger));
    Reset();
    return true;
}

// Positions are 64-bit: a block of n inputs spans n * R * 16384 units, which
// 32 bits would hold only up to 16,383 frames at R = 16.
int CFsCwInterpolation::Process(float** in, float** out, int frames)
{
    constexpr unsigned kMask = kHistory - 1;
    constexpr float kFractionScale = 1.0f / static_cast<float>(1u << kFractionBits);
    const int n = std::max(frames, 0);
    const std::uint64_t unit = static_cast<std::uint64_t>(m_uOversampling) << kFractionBits;
    const std::uint64_t end = static_cast<std::uint64_t>(n) * unit;
    const unsigned taps = m_uTaps;
    if (taps == 0 || m_uChannels == 0)
        return 0;

    unsigned write = m_uWrite;
    std::uint64_t position = m_uPosition;
    float fraction = m_fFraction;
    int produced = 0;

    for (unsigned c = 0; c < m_uChannels; ++c)
    {
        float* history = m_afHistory.data() + static_cast<std::size_t>(c) * 2 * kHistory;
        const float* source = in[c];
        float* target = out[c];
        int consumed = 0;
        const auto append = [&] {
            ++write;
            const unsigned slot = write & kMask;
            history[slot] = history[slot + kHistory] = source[consumed++];
        };

        write = m_uWrite;
        position = m_uPosition;
        fraction = m_fFraction;
        produced = 0;
        std::uint64_t consumedEnd = 0; // M: the position just past the newest appended sample
        while (position < end)
        {
            // Takes in samples until the newest one's span covers the output position. As position
            // is below end, this cannot read past the n inputs.
            while (consumedEnd <= position)
            {
                append();
                consumedEnd += unit;
            }
            // The distance past the newest sample's start picks the phase and the blend. In the
            // 44100 to 48000 Hz case the second output is at 240844, still within sample 0's span
            // of 262144: phase 14, remainder 11468, a blend of about 0.70 towards phase 15.
            const std::uint64_t offset = position - (consumedEnd - unit);
            const unsigned phase = static_cast<unsigned>(offset >> kFractionBits);
            const float blend = static_cast<float>(offset & kFractionMask) * kFractionScale;
            const float* lower = GetPhase(static_cast<int>(phase));
            const float* upper = lower + taps;
            const float* x = history + (write & kMask) + kHistory; // x[-k]: k samples behind the newest
            float a0 = 0.0f;
            float a1 = 0.0f;
            for (unsigned k = 0; k < taps; ++k)
            {
                const float sample = x[-static_cast<int>(k)];
                a0 += lower[k] * sample;
                a1 += upper[k] * sample;
            }
            target[produced++] = (1.0f - blend) * a0 + blend * a1;

            position += m_uStepInteger;
            fraction += m_fStepFraction;
            // Carries whole units out of the fraction, so the average step stays at 240844.8 in
            // that case and not 240844.
            if (fraction >= 1.0f)
            {
                position += 1;
                fraction -= 1.0f;
            }
        }
        while (consumed < n)
            append();
    }
    m_uWrite = write;
    // The overshoot past this block is where the next block's first output lies. With a large step
    // it can exceed a short block, which then yields no output.
    m_uPosition = position - end;
    m_fFraction = fraction;
    return produced;
}

// Converter ---------------------------------------------------------------------------------

namespace
{
// The rows divide the listed rates to 176400 Hz: 2822400 / 16, 5644800 / 32 and 11289600 / 64.
// Length grows with the rate, so the filters span about the same time.
struct SDecimationRow
{
    unsigned minimumRate;
    int length;
    int factor;
};

// From the highest input rate down; the first row the rate reaches applies.
const SDecimationRow kDecimationPlan[] = {
    { 11289600, 289, 64 },
    { 5644800, 145, 32 },
    { 2822400, 73, 16 },
};

constexpr double kDecimationAttenuation = 82.0;
constexpr int kDecimationCutoff = 60000;
constexpr double kDecimationGain = 6.020599913279624; // 20 log10(2): x2

struct SInterpolationRow
{
    int length;
    int cutoff;
    int oversampling;
};

// Higher working rates need fewer phases. Lower output rates take the 22000 Hz cutoff and the
// longer filter, since content above half the output rate would fold back: 176400 to 48000 Hz uses
// 96 taps per phase, 176400 to 192000 Hz only 24.
SInterpolationRow interpolationPlan(unsigned workingRate, unsigned outputRate)
{
    if (workingRate <= 48000)
        return { 384, FsBandCutoff(workingRate), 16 };
    if (workingRate <= 96000)
        return outputRate <= 48000 ? SInterpolationRow { 384, 22000, 8 } : SInterpolationRow { 192, 30000, 8 };
    return outputRate <= 96000 ? SInterpolationRow { 384, 22000, 4 } : SInterpolationRow { 96, 40000, 4 };
}
} // namespace

CRealTimeFsConverterPcmOutput::CRealTimeFsConverterPcmOutput(int channels)
    : m_decimator(clampChannels(channels)),
      m_interpolator(clampChannels(channels)),
      m_iChannels(static_cast<int>(clampChannels(channels)))
{
    // Replaces the 100 dB of the base constructor before a design is made.
    m_interpolator.SetSideLobeAttenuation(85.0);
}

bool CRealTimeFsConverterPcmOutput::SetSampleRates(unsigned inputRate, unsigned outputRate)
{
    // False means that nothing changed, not that a rate was refused; the filters keep their
    // history and the sound runs on.
    if (inputRate == m_uInputRate && outputRate == m_uOutputRate)
        return false;
    m_uInputRate = inputRate;
    m_uOutputRate = outputRate;
    RecalculateFilterCoeffs();
    return true;
}

void CRealTimeFsConverterPcmOutput::RecalculateFilterCoeffs()
{
    m_bInterpolation = false;
    m_bDecimation = false;
    if (m_uInputRate == m_uOutputRate)
        return;

    unsigned working = m_uInputRate;
    for (const SDecimationRow& row : kDecimationPlan)
        if (m_uInputRate >= row.minimumRate)
        {
            m_decimator.SetSideLobeAttenuation(kDecimationAttenuation);
            m_decimator.SetFilterCoeffs(row.length, clampToInt(m_uInputRate), kDecimationCutoff, row.factor,
                                        kDecimationGain);
            m_bDecimation = true;
            working = m_uInputRate / static_cast<unsigned>(row.factor);
            break;
        }
    if (working == m_uOutputRate)
        return;

    const SInterpolationRow row = interpolationPlan(working, m_uOutputRate);
    m_bInterpolation = m_interpolator.SetFilterCoeffs(row.length, clampToInt(working),
                                                      static_cast<float>(m_uOutputRate), row.cutoff,
                                                      row.oversampling, 0.0);
}

int CRealTimeFsConverterPcmOutput::Process(float** in, float** out, int frames)
{
    const int n = std::max(frames, 0);
    // The decimator writes its result over the caller's input, which works because an output is
    // stored only after at least as many samples were read. The interpolator cannot do so when the
    // rate goes up, as outputs overtake inputs: out must be separate and larger, about 480 frames
    // for 441 from 44100 to 48000 Hz.
    if (m_bDecimation && m_bInterpolation)
        return m_interpolator.Process(in, out, m_decimator.Process(in, in, n));
    if (m_bDecimation)
        return m_decimator.Process(in, out, n);
    if (m_bInterpolation)
        return m_interpolator.Process(in, out, n);
    // Equal rates, or an output rate no stage can reach: the input as it is.
    return static_cast<int>(CPcmUtil::Copy(in, out, static_cast<unsigned>(n),
                                           static_cast<unsigned short>(m_iChannels), 0, 0));
}

void CRealTimeFsConverterPcmOutput::Reset()
{
    m_interpolator.Reset();
    m_decimator.Reset();
}

double CRealTimeFsConverterPcmOutput::GetDelayOffsetSeconds() const
{
    // Each stage's delay is counted at its own input rate. From 2822400 to 48000 Hz that is 36 /
    // 2822400 plus 48 / 176400, about 285 microseconds.
    double seconds = 0.0;
    double rate = m_uInputRate;
    if (m_bDecimation)
    {
        seconds += m_decimator.GetDelayOffsetInputSamples() / rate;
        rate /= m_decimator.GetDecimationRate();
    }
    if (m_bInterpolation)
        seconds += m_interpolator.GetDelayOffsetInputSamples() / rate;
    return seconds;
}
