#pragma once

#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/KSFXVst.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Small helpers for driving a mono pedal module the way the effect manager does.
namespace pedaltest
{
using namespace ModuleCommands;

inline VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

constexpr double kRate = 44100.0;

// Runs the buffer through the module in place, in blocks of 1024 frames.
inline void process(CKSFXVst& module, std::vector<float>& samples)
{
    for (std::size_t start = 0; start < samples.size(); start += 1024)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, samples.size() - start));
        float* plane = samples.data() + start;
        module.ProcessReplacing(&plane, &plane, frames);
    }
}

inline std::vector<float> sine(double frequency, double amplitude, std::size_t frames)
{
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / kRate));
    return out;
}

// Full-scale uniform noise, the same sequence for the same seed.
inline std::vector<float> noise(std::size_t frames, std::uint32_t seed = 0x9E3779B9u)
{
    std::vector<float> out(frames);
    for (float& x : out)
    {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(static_cast<double>(seed) / 2147483648.0 - 1.0);
    }
    return out;
}

// Amplitude of one frequency over samples [begin, end) (a single DFT bin).
inline double amplitudeAt(const std::vector<float>& x, double frequency, std::size_t begin, std::size_t end)
{
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = begin; i < end; ++i)
    {
        const double phase = 2.0 * M_PI * frequency * static_cast<double>(i) / kRate;
        re += x[i] * std::cos(phase);
        im += x[i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(end - begin);
}

inline double peak(const std::vector<float>& x, std::size_t begin = 0)
{
    double p = 0.0;
    for (std::size_t i = begin; i < x.size(); ++i)
        p = std::fmax(p, std::fabs(static_cast<double>(x[i])));
    return p;
}

inline std::uint32_t bits(float value)
{
    std::uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

inline std::string effectName(CKSFXVst& module)
{
    char text[64] = {};
    module.GetEffectName(text);
    return text;
}

inline std::string productString(CKSFXVst& module)
{
    char text[64] = {};
    module.GetProductString(text);
    return text;
}
} // namespace pedaltest
