/*
 * Weights a stereo spectrum bin by bin according to how the two channels compare. processReplacing
 * fills two input rings and, after every 4096 new samples, has processFrame transform the latest
 * 8192, scale both channels through weightEachBand and overlap-add the windowed result into the
 * output rings. Each bin's weight comes from beamWindow or silentBinWeight and is kept for the
 * next frame's smoothing. The four ring positions advance in step, so output lags input by 8192
 * samples.
 */
#include "tests/dsp/isolation/ReferenceCanceler.h"

#include "dsp/framework/DspIdioms.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr int kFrameSize = 8192;
constexpr int kHopSize = kFrameSize / 2;
constexpr int kNumBins = kFrameSize / 2;
// Wraps ring positions, 8191 + 1 giving 0, which needs a power-of-two frame size.
constexpr unsigned kIndexMask = kFrameSize - 1;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEnergyFloor = 1.0e-12;
constexpr double kInverseScale = 1.0 / 4096.0;
// The order fixes which beamType number, 0 to 5, selects which curve.
enum { kBeam, kDip, kLeftShelf, kRightShelf, kBeam2, kDip2 };

int clampInt(int value, int minimum, int maximum) { return std::min(std::max(value, minimum), maximum); }
} // namespace

CReferenceCanceler::CReferenceCanceler()
    : m_fft(kFrameSize),
      m_afInputRingL(kFrameSize),
      m_afInputRingR(kFrameSize),
      m_adOutputL(kFrameSize),
      m_adOutputR(kFrameSize),
      m_adFrameL(kFrameSize),
      m_adFrameR(kFrameSize),
      m_adStoredWeight(kNumBins, 1.0),
      m_adHann(kFrameSize)
{
    // Applied only after the inverse transform; copies half a frame apart add up to about 1.
    for (int i = 0; i < kFrameSize; ++i)
        m_adHann[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(kTwoPi * i / (kFrameSize - 1));
}

void CReferenceCanceler::resume()
{
    for (std::vector<float>* ring : { &m_afInputRingL, &m_afInputRingR })
        std::fill(ring->begin(), ring->end(), 0.0f);
    for (std::vector<double>* sums : { &m_adOutputL, &m_adOutputR, &m_adFrameL, &m_adFrameR })
        std::fill(sums->begin(), sums->end(), 0.0);
    std::fill(m_adStoredWeight.begin(), m_adStoredWeight.end(), 1.0);
}

void CReferenceCanceler::processReplacing(float** inputs, float** outputs, int frames)
{
    float* inL = inputs[0];
    float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    for (int i = 0; i < frames; ++i)
    {
        // Must come before the store: the slot about to be overwritten still holds the frame's
        // oldest sample. Testing per sample makes the host's block size irrelevant.
        if (m_uInputWrite == m_uFrameStart)
            processFrame();
        m_afInputRingL[m_uInputWrite] = KSFX::FlushInput(inL[i]);
        m_afInputRingR[m_uInputWrite] = KSFX::FlushInput(inR[i]);
        outL[i] = static_cast<float>(m_adOutputL[m_uOutputRead]);
        outR[i] = static_cast<float>(m_adOutputR[m_uOutputRead]);
        // The slot is added to again once the ring comes round, so it must be empty by then.
        m_adOutputL[m_uOutputRead] = 0.0;
        m_adOutputR[m_uOutputRead] = 0.0;
        m_uInputWrite = (m_uInputWrite + 1) & kIndexMask;
        m_uOutputRead = (m_uOutputRead + 1) & kIndexMask;
    }
}

void CReferenceCanceler::processFrame()
{
    for (unsigned i = 0; i < static_cast<unsigned>(kFrameSize); ++i)
    {
        const unsigned at = (m_uFrameStart + i) & kIndexMask;
        m_adFrameL[i] = m_afInputRingL[at];
        m_adFrameR[i] = m_afInputRingR[at];
    }
    m_uFrameStart = (m_uFrameStart + kHopSize) & kIndexMask;

    m_fft.forward(m_adFrameL.data());
    m_fft.forward(m_adFrameR.data());
    weightEachBand();
    m_fft.inverse(m_adFrameL.data());
    m_fft.inverse(m_adFrameR.data());

    for (unsigned i = 0; i < static_cast<unsigned>(kFrameSize); ++i)
    {
        const unsigned at = (m_uOverlapWrite + i) & kIndexMask;
        m_adOutputL[at] += m_adFrameL[i] * kInverseScale * m_adHann[i];
        m_adOutputR[at] += m_adFrameR[i] * kInverseScale * m_adHann[i];
    }
    m_uOverlapWrite = (m_uOverlapWrite + kHopSize) & kIndexMask;
}

void CReferenceCanceler::weightEachBand()
{
    const SParams& p = m_params;
    double* left = m_adFrameL.data();
    double* right = m_adFrameR.data();
    // The lower limit of 1 keeps the pair at index 0 out of the weighting loop.
    const int lo = clampInt(p.bandMin, 1, kNumBins);
    const int hi = clampInt(p.bandMax, 1, kNumBins);

    if (lo < hi && p.on)
    {
        for (int k = lo; k < hi; ++k)
        {
            const double lRe = left[2 * k], lIm = left[2 * k + 1];
            const double rRe = right[2 * k], rIm = right[2 * k + 1];
            const double energyL = lRe * lRe + lIm * lIm;
            const double energyR = rRe * rRe + rIm * rIm;
            double& stored = m_adStoredWeight[static_cast<std::size_t>(k)];
            double e;
            if (p.version != 1 && energyL + energyR == 0.0)
            {
                // Avoids dividing by zero below, and replaces the stored weight without smoothing.
                e = silentBinWeight();
            }
            else
            {
                double x;
                if (p.version == 1)
                {
                    // The floor keeps the logarithm finite. Right energy 100 times the left's
                    // gives 2, and two silent channels give 0.
                    x = std::log10(std::max(kEnergyFloor, energyR)) - std::log10(std::max(kEnergyFloor, energyL));
                }
                else
                {
                    const double dRe = lRe - rRe, dIm = lIm - rIm;
                    // Equal channels give 0, sound on the right only 1, on the left only -1; equal
                    // levels in opposite phase give -2, as a tie takes the negative sign.
                    x = (dRe * dRe + dIm * dIm) / (energyL + energyR);
                    if (!(energyR > energyL))
                        x = -x;
                }
                e = beamWindow(x);
                if (p.smoothing)
                    e = (e + stored) / 2.0;
            }
            // Extraction takes the complement, but the stored weight stays uninverted. Smoothing
            // from 1 towards a steady 0 gives 0.5, 0.25, 0.125.
            const double g = p.extraction ? 1.0 - e : e;
            left[2 * k] *= g;
            left[2 * k + 1] *= g;
            right[2 * k] *= g;
            right[2 * k + 1] *= g;
            stored = e;
        }
    }

    // Bins outside the band are silenced here; otherwise they pass unchanged. With the weighting
    // off, the band itself passes at full level.
    if (p.extraction || !p.on)
    {
        std::fill(left, left + 2 * lo, 0.0);
        std::fill(right, right + 2 * lo, 0.0);
        if (p.bandMax < kNumBins)
        {
            std::fill(left + 2 * hi, left + kFrameSize, 0.0);
            std::fill(right + 2 * hi, right + kFrameSize, 0.0);
        }
    }
}

double CReferenceCanceler::beamWindow(double x) const
{
    const double width = m_params.width;
    const double w2 = width * width;
    const double d = m_params.direction;
    const double gain = m_params.gain;
    const double bell = std::exp(-(x - d) * (x - d) / w2);
    const double k = gain - 1.0;
    // Used for gains of 1 and up, where the top is flat for gain - 1 either side of direction and
    // the bell falls from the nearer edge. With gain 1.5, direction 0 and width 0.4, x = 0.7 lies
    // 0.2 past the edge at 0.5, giving exp(-0.25), about 0.78.
    const auto edgeBell = [&] {
        const double edge = x < d - k ? d - k : d + k;
        return std::exp(-(x - edge) * (x - edge) / w2);
    };
    const bool onTop = d - k <= x && x <= d + k;

    double e = 0.0;
    switch (clampInt(m_params.beamType, 0, 5))
    {
    case kBeam: e = gain * bell; break;
    case kDip: e = 1.0 - gain * bell; break;
    case kLeftShelf: e = x >= d ? gain : gain * bell; break;
    case kRightShelf: e = x <= d ? gain : gain * bell; break;
    case kBeam2: e = gain < 1.0 ? gain * bell : (onTop ? 1.0 : edgeBell()); break;
    case kDip2: e = gain < 1.0 ? 1.0 - gain * bell : (onTop ? 0.0 : 1.0 - edgeBell()); break;
    default: break;
    }
    // Gains above 1 can push a beam past 1 or a dip below 0.
    return std::min(std::max(e, 0.0), 1.0);
}

// Gives a fixed weight by curve type, since a bin without energy has no position x to evaluate.
double CReferenceCanceler::silentBinWeight() const
{
    switch (m_params.beamType)
    {
    case kLeftShelf:
    case kRightShelf: return std::min(static_cast<double>(m_params.gain), 1.0);
    case kDip2: return m_params.gain < 1.0f ? 1.0 : 0.0;
    default: return 1.0;
    }
}
