#pragma once

#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/KSFXVst.h"

#include <algorithm>
#include <string>
#include <vector>

// Driving a reverb module the way the effect manager does: the command protocol
// for parameters and texts, processReplacing for audio.
namespace reverbtest
{
using namespace ModuleCommands;

inline std::string name(CKSFXVst& module, int index)
{
    char buffer[64] = "unwritten";
    module.getParameterName(index, buffer);
    return buffer;
}

inline std::string effectName(CKSFXVst& module)
{
    char buffer[64] = "unwritten";
    module.getEffectName(buffer);
    return buffer;
}

// Two planes processed in blocks of at most 1024 frames into separate outputs.
struct Stereo
{
    explicit Stereo(std::size_t frames, float left = 0.0f, float right = 0.0f)
        : inL(frames, left), inR(frames, right), outL(frames), outR(frames)
    {
    }

    void run(CKSFXVst& module)
    {
        for (std::size_t start = 0; start < inL.size(); start += 1024)
        {
            const int frames = static_cast<int>(std::min<std::size_t>(1024, inL.size() - start));
            float* in[2] = { inL.data() + start, inR.data() + start };
            float* out[2] = { outL.data() + start, outR.data() + start };
            module.processReplacing(in, out, frames);
        }
    }

    std::vector<float> inL, inR, outL, outR;
};

// Silence for the given frames, so that the smoothed values reach their targets.
inline void settle(CKSFXVst& module, std::size_t frames = 44100)
{
    Stereo silence(frames);
    silence.run(module);
}

// The first frame from start on where either output is not 0, or −1.
inline long firstNonZero(const Stereo& s, std::size_t start = 0)
{
    for (std::size_t i = start; i < s.outL.size(); ++i)
        if (s.outL[i] != 0.0f || s.outR[i] != 0.0f)
            return static_cast<long>(i);
    return -1;
}

// A deterministic full-scale test signal in [−scale, scale].
inline std::vector<float> noise(std::size_t frames, unsigned seed, float scale = 1.0f)
{
    std::vector<float> v(frames);
    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = scale * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}
} // namespace reverbtest
