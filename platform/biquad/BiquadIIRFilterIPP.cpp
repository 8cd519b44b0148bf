/*
 * Filters each channel through the sections in series, in direct form I. SetupFilter divides the
 * taps by a0 once, so the sample loop only multiplies, adds and subtracts. Both methods use the
 * same taps and delay lines without a lock, so the caller must keep their calls apart.
 */
#include "platform/biquad/BiquadIIRFilterIPP.h"

#include <algorithm>

// Unity taps and zeroed delays let Process pass samples unchanged before SetupFilter is called.
BiquadIIRFilterIPP::BiquadIIRFilterIPP(unsigned short channels, unsigned short sections)
    : m_uChannels(channels),
      m_uSections(sections),
      m_aTaps(sections, Taps { 1.0, 0.0, 0.0, 0.0, 0.0 }),
      m_aDelays(static_cast<std::size_t>(channels) * sections)
{
}

void BiquadIIRFilterIPP::SetupFilter(const BiquadFilterCoeffs* sections)
{
    for (unsigned short s = 0; s < m_uSections; ++s)
    {
        const BiquadFilterCoeffs c = sections != nullptr ? sections[s] : BiquadFilterCoeffs {};
        // A zero a0 would divide by zero; such a section passes its input.
        if (c.a0 == 0.0)
            m_aTaps[s] = Taps { 1.0, 0.0, 0.0, 0.0, 0.0 };
        else
            m_aTaps[s] = Taps { c.b0 / c.a0, c.b1 / c.a0, c.b2 / c.a0, c.a1 / c.a0, c.a2 / c.a0 };
    }
    // History built with the old taps would otherwise leak into the new filter's output.
    Reset();
}

void BiquadIIRFilterIPP::Reset()
{
    std::fill(m_aDelays.begin(), m_aDelays.end(), Delay {});
}

void BiquadIIRFilterIPP::Process(float** channels, unsigned frames)
{
    if (channels == nullptr)
        return;
    for (unsigned short c = 0; c < m_uChannels; ++c)
    {
        float* samples = channels[c];
        if (samples == nullptr)
            continue;
        // With 3 sections, channel 1 owns delays 3 to 5.
        Delay* delays = m_aDelays.data() + static_cast<std::size_t>(c) * m_uSections;
        for (unsigned j = 0; j < frames; ++j)
        {
            double v = samples[j];
            for (unsigned short s = 0; s < m_uSections; ++s)
            {
                const Taps& t = m_aTaps[s];
                Delay& d = delays[s];
                const double y = t.b0 * v + t.b1 * d.x1 + t.b2 * d.x2 - t.a1 * d.y1 - t.a2 * d.y2;
                // The older value moves first, or the previous input would be lost.
                d.x2 = d.x1;
                d.x1 = v;
                d.y2 = d.y1;
                d.y1 = y;
                v = y;
            }
            samples[j] = static_cast<float>(v);
        }
    }
}
