#pragma once

#include "dsp/framework/ModuleCommands.h"
#include "platform/vst/AudioEffectX.h"

#include <string>
#include <vector>

// Small drivers for the guitar-path tests: blocks of planes through
// processReplacing and the command protocol's values and texts.
namespace GuitarPathTest
{
using namespace ModuleCommands;

using Planes = std::vector<std::vector<float>>;

// Processes the input planes (changed in place by the input flush) and returns numOutputs output planes.
inline Planes run(AudioEffectX& effect, Planes& inputs, int numOutputs)
{
    const std::size_t frames = inputs.empty() ? 0 : inputs[0].size();
    Planes outputs(static_cast<std::size_t>(numOutputs), std::vector<float>(frames, 12345.0f));
    std::vector<float*> in;
    std::vector<float*> out;
    for (auto& plane : inputs)
        in.push_back(plane.data());
    for (auto& plane : outputs)
        out.push_back(plane.data());
    effect.processReplacing(in.data(), out.data(), static_cast<VstInt32>(frames));
    return outputs;
}

inline std::vector<float> runMono(AudioEffectX& effect, std::vector<float> input)
{
    Planes inputs { std::move(input) };
    return run(effect, inputs, 1)[0];
}

inline std::string display(AudioEffectX& effect, int index)
{
    char text[64] = "unchanged";
    effect.getParameterDisplay(index, text);
    return text;
}

} // namespace GuitarPathTest
