#pragma once

#include "platform/vst/AudioEffectX.h"

namespace playertest
{
// A tuner module that reports the note and deviation (in semitones) it is
// given, for the tuner manager to read.
struct FixedTunerReadings : AudioEffectX
{
    FixedTunerReadings() : AudioEffectX(nullptr, 0, 0) {}

    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float) override
    {
        // The effect manager's read of a DSP value: index 1 is the note.
        if (opcode == 4 && data != nullptr)
            *static_cast<float*>(data) = index == 1 ? note : deviation;
        return 0;
    }
    void processReplacing(float**, float**, VstInt32) override {}

    float note = -1.0f;
    float deviation = 0.0f;
};
} // namespace playertest
