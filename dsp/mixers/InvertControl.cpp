/*
 * Flips polarity by toggling the top bit of each sample as an integer, which leaves magnitudes and
 * NaN payloads intact; a null plane is skipped and the remaining channels are still processed.
 */
#include "dsp/mixers/InvertControl.h"

#include <cstring>

unsigned CInvertControl::Process(float** planes, unsigned frames)
{
    if (!m_bEnable || m_uiNumChannels == 0 || frames == 0 || planes == nullptr)
        return frames;
    for (std::uint32_t ch = 0; ch < m_uiNumChannels; ++ch)
    {
        float* plane = planes[ch];
        if (plane == nullptr)
            continue;
        for (unsigned i = 0; i < frames; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &plane[i], sizeof bits);
            bits ^= 0x80000000u;
            std::memcpy(&plane[i], &bits, sizeof bits);
        }
    }
    return frames;
}
