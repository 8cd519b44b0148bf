#pragma once

#include "dsp/framework/ModuleCommands.h"
#include "dsp/framework/KSFXVst.h"

#include <cstdint>
#include <vector>

namespace tumbra::test::delay
{
using namespace ModuleCommands;

using Signal = std::vector<float>;

struct Stereo
{
    Signal left;
    Signal right;
};

// Runs the signals through the module in blocks of at most 1024 frames; missing
// inputs (right, side chain) are silence.
Stereo process(CKSFXVst& module, const Signal& left, const Signal& right = {}, const Signal& side = {});
// frames of silence.
Stereo processSilence(CKSFXVst& module, std::size_t frames);
// A unit impulse at sample 0 of frames samples.
Signal impulse(std::size_t frames, float height = 1.0f);
// Indexes of the samples that are not exactly 0.
std::vector<std::size_t> nonZero(const Signal& signal);
} // namespace tumbra::test::delay
