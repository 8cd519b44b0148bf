#pragma once

// Small helpers of the modulation tests: commands through the protocol and
// blocks of audio through a module.

#include "platform/vst/AudioEffectX.h"

#include <string>
#include <vector>

namespace modtest
{
inline void setGui(AudioEffectX& effect, int index, float value)
{
    effect.vendorSpecific(0, index, &value, -1.0f);
}

inline float getGui(AudioEffectX& effect, int index)
{
    float value = -12345.0f;
    effect.vendorSpecific(1, index, &value, 0.0f);
    return value;
}

inline float dspValue(AudioEffectX& effect, int index)
{
    float value = -1.0f;
    effect.vendorSpecific(4, index, &value, 0.0f);
    return value;
}

inline int tap(AudioEffectX& effect, int code)
{
    int result = -12345;
    effect.vendorSpecific(7, code, &result, 0.0f);
    return result;
}

inline std::string valueString(AudioEffectX& effect, int index, float value)
{
    char text[64] = "untouched";
    effect.vendorSpecific(12, index, text, value);
    return text;
}

inline std::string parameterString(AudioEffectX& effect, int index)
{
    char text[64] = "untouched";
    effect.vendorSpecific(3, index, text, 0.0f);
    return text;
}

inline void clear(AudioEffectX& effect)
{
    effect.vendorSpecific(10, 0, nullptr, 0.0f);
}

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
