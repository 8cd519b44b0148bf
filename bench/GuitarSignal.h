#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace tumbra::bench
{
// A deterministic guitar-like take at 44.1 kHz: a phrase of plucked single
// notes and chords, each a bright attack that decays (upper partials faster),
// with silences between, repeated to the length asked for. Amplitudes stay
// below 0.5, as a guitar's pickup does after the input stage.
inline std::vector<float> GuitarTake(double seconds)
{
    constexpr double kRate = 44100.0;
    struct SPluck
    {
        double at;        // start within the phrase, s
        double length;    // until it is damped, s
        double hz[3];     // one to three strings; 0 = unused
        double level;
    };
    // Eight seconds: an open low string, single notes up the neck, two
    // strummed chords, a silence, a high bend-free run and a final chord
    // left to ring out.
    static const SPluck kPhrase[] = {
        { 0.00, 1.20, { 82.41, 0, 0 }, 0.45 },
        { 1.20, 0.40, { 146.83, 0, 0 }, 0.35 },
        { 1.60, 0.40, { 196.00, 0, 0 }, 0.35 },
        { 2.00, 0.60, { 246.94, 0, 0 }, 0.30 },
        { 2.60, 1.00, { 110.00, 164.81, 220.00 }, 0.20 },
        { 3.60, 0.90, { 98.00, 146.83, 196.00 }, 0.20 },
        // 4.5 … 5.2: silence
        { 5.20, 0.25, { 329.63, 0, 0 }, 0.25 },
        { 5.45, 0.25, { 392.00, 0, 0 }, 0.25 },
        { 5.70, 0.25, { 440.00, 0, 0 }, 0.25 },
        { 5.95, 0.45, { 659.26, 0, 0 }, 0.22 },
        { 6.40, 1.60, { 82.41, 123.47, 164.81 }, 0.22 },
    };
    constexpr double kPhraseLength = 8.0;
    constexpr double kTwoPi = 6.283185307179586;

    const std::size_t n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> take(n, 0.0f);
    std::uint32_t noise = 0x9e3779b9u;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = std::fmod(static_cast<double>(i) / kRate, kPhraseLength);
        double v = 0.0;
        for (const SPluck& p : kPhrase)
        {
            const double age = t - p.at;
            if (age < 0.0 || age >= p.length)
                continue;
            // Damping at the end of the note instead of a click.
            const double release = std::fmin(1.0, (p.length - age) / 0.02);
            for (int s = 0; s < 3 && p.hz[s] > 0.0; ++s)
            {
                const double strum = 0.012 * s; // strings of a chord a little apart
                const double a = age - strum;
                if (a < 0.0)
                    continue;
                for (int h = 1; h <= 8; ++h)
                    v += p.level * release / h * std::exp(-a * (2.5 + 1.5 * h)) * std::sin(kTwoPi * p.hz[s] * h * a);
            }
            if (age < 0.004) // the pick's scrape
            {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                v += 0.05 * (static_cast<double>(noise) / 4294967296.0 - 0.5);
            }
        }
        take[i] = static_cast<float>(v);
    }
    return take;
}
} // namespace tumbra::bench
