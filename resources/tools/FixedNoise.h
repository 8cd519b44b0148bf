#pragma once

#include <cstdint>

// A small deterministic noise source in [-1, 1]: the generators' sounds are
// the same on every run and machine.
class FixedNoise
{
public:
    explicit FixedNoise(std::uint32_t seed) : m_state(seed) {}

    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};
