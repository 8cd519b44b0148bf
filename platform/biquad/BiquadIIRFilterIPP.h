#pragma once

#include <vector>

// One biquad section as six taps: b0, b1, b2, a0, a1, a2, computing
// y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) / a0.
struct BiquadFilterCoeffs
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// A cascade of biquad sections filtering float samples in place. The taps,
// the arithmetic and the delay lines are double precision; every channel has
// a delay line of its own that persists between calls. All memory is taken at
// construction: SetupFilter, Reset and Process allocate nothing.
class BiquadIIRFilterIPP
{
public:
    BiquadIIRFilterIPP(unsigned short channels, unsigned short sections);

    // Loads one record per section (sections records) and clears every delay
    // line. A null argument loads unity sections.
    void SetupFilter(const BiquadFilterCoeffs* sections);
    // Clears every delay line; the taps stay.
    void Reset();
    // Filters channel 0 .. channels - 1 of the planes in place; a null plane is
    // skipped.
    void Process(float** channels, unsigned frames);

    unsigned short GetNumChannels() const noexcept { return m_uChannels; }
    unsigned short GetNumSections() const noexcept { return m_uSections; }

private:
    struct Taps
    {
        double b0, b1, b2, a1, a2; // normalised by a0
    };
    struct Delay
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    unsigned short m_uChannels;
    unsigned short m_uSections;
    std::vector<Taps> m_aTaps;    // per section
    std::vector<Delay> m_aDelays; // channel-major: channel * sections + section
};
