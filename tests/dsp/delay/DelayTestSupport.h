#pragma once

#include "dsp/framework/KSFXVst.h"

#include <cstdint>
#include <vector>

namespace tumbra::test::delay
{
using Signal = std::vector<float>;

struct Stereo
{
    Signal left;
    Signal right;
};

// Opcode 0: a GUI value in descriptor units.
inline void setGui(CKSFXVst& module, int index, float value)
{
    module.vendorSpecific(0, index, &value, 0.0f);
}

// Opcode 1: the stored GUI value.
inline float gui(CKSFXVst& module, int index)
{
    float value = -12345.0f;
    module.vendorSpecific(1, index, &value, 0.0f);
    return value;
}

// Opcode 7: a tap notification; returns what the module wrote.
inline std::int32_t tap(CKSFXVst& module, int code)
{
    std::int32_t out = 12345;
    module.vendorSpecific(7, code, &out, 0.0f);
    return out;
}

// Opcode 4: a DSP value.
inline float dspValue(CKSFXVst& module, int index)
{
    float value = -1.0f;
    module.vendorSpecific(4, index, &value, 0.0f);
    return value;
}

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
