#pragma once

// Small helpers of the modulation tests: commands through the protocol and
// blocks of audio through a module.

#include "dsp/framework/ModuleCommands.h"
#include "platform/vst/AudioEffectX.h"

#include <string>
#include <vector>

namespace modtest
{
using namespace ModuleCommands;

// Stereo planes run through a module in 1024-frame blocks, separately from the inputs.
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(std::size_t frames, float value = 0.0f) : left(frames, value), right(frames, value) {}
};

inline Stereo process(AudioEffectX& effect, Stereo input)
{
    Stereo output(input.left.size());
    for (std::size_t start = 0; start < input.left.size(); start += 1024)
    {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, input.left.size() - start));
        float* in[2] = { input.left.data() + start, input.right.data() + start };
        float* out[2] = { output.left.data() + start, output.right.data() + start };
        effect.processReplacing(in, out, frames);
    }
    return output;
}

// Runs silence so that the 40 ms smoothing settles.
inline void settle(AudioEffectX& effect, std::size_t frames = 44100)
{
    process(effect, Stereo(frames));
}

// An impulse of height on both sides at sample 0.
inline Stereo impulse(std::size_t frames, float height)
{
    Stereo s(frames);
    s.left[0] = height;
    s.right[0] = height;
    return s;
}
} // namespace modtest
