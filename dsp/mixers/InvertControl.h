#pragma once

#include <cstdint>

// Polarity inverter of the song's dynamics chain: flips the sign of every sample of
// the first channels in place. Its owner sets the two fields and calls Process on
// the audio thread.
class CInvertControl
{
public:
    CInvertControl() = default;
    virtual ~CInvertControl() = default;

    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsEnabled() const { return m_bEnable; }
    void SetNumChannels(std::uint32_t channels) { m_uiNumChannels = channels; }
    std::uint32_t GetNumChannels() const { return m_uiNumChannels; }

    // When enabled and both counts are non-zero, inverts the sign bit of every sample
    // of channels 0 to count − 1 (so 0.0 becomes −0.0). Returns frames in every case.
    unsigned Process(float** planes, unsigned frames);

private:
    bool m_bEnable = false;
    std::uint32_t m_uiNumChannels = 0;
};
