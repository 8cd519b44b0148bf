#pragma once

#include "platform/vst/AudioEffectX.h"

#include <juce_core/juce_core.h>

#include <array>

// The module command protocol as the manager speaks it: one call per
// command, null-safe, with the answer a module leaves untouched reading as
// zero or empty.
namespace TUModuleCommands
{
enum Opcode : int
{
    kSetParameterFromGui = 0,
    kGetParameterFromGui = 1,
    kGetParameterDescription = 2,
    kGetParameterString = 3,
    kGetDspValue = 4,
    kGetNumParameters = 5,
    kClearDspRam = 10,
    kGetParameterValueString = 12
};

// Descriptor fields of kGetParameterDescription, passed in the float argument.
enum Field : int
{
    kFieldName = 1,
    kFieldLabel = 2,
    kFieldSteps = 3,
    kFieldStep = 4,
    kFieldMin = 5,
    kFieldMax = 6,
    kFieldDefault = 7,
    kFieldExpPedal = 8
};

// kGetNumParameters: the parameters the panel shows, or all of them.
enum Count : int
{
    kUserParams = 0,
    kAllParams = 1
};

// Every text answer is written into a zero-filled buffer of this size.
constexpr int kTextBytes = 32;

inline void setParameter(AudioEffectX* module, int index, float value)
{
    if (module != nullptr)
        module->vendorSpecific(kSetParameterFromGui, index, &value, -1.0f);
}

inline float getParameter(AudioEffectX* module, int index)
{
    float value = 0.0f;
    if (module != nullptr)
        module->vendorSpecific(kGetParameterFromGui, index, &value, 0.0f);
    return value;
}

inline int getCount(AudioEffectX* module, int which)
{
    int count = 0;
    if (module != nullptr)
        module->vendorSpecific(kGetNumParameters, which, &count, 0.0f);
    return count;
}

inline float getFloat(AudioEffectX* module, int opcode, int index, float argument = 0.0f)
{
    float value = 0.0f;
    if (module != nullptr)
        module->vendorSpecific(opcode, index, &value, argument);
    return value;
}

inline juce::String getText(AudioEffectX* module, int opcode, int index, float argument = 0.0f)
{
    std::array<char, kTextBytes + 1> text {}; // one spare zero: a text that fills the buffer still ends
    if (module != nullptr)
        module->vendorSpecific(opcode, index, text.data(), argument);
    return juce::String::fromUTF8(text.data());
}

inline int getIntField(AudioEffectX* module, int index, int field)
{
    int value = 0;
    if (module != nullptr)
        module->vendorSpecific(kGetParameterDescription, index, &value, static_cast<float>(field));
    return value;
}

inline bool getByteField(AudioEffectX* module, int index, int field)
{
    unsigned char value = 0;
    if (module != nullptr)
        module->vendorSpecific(kGetParameterDescription, index, &value, static_cast<float>(field));
    return value != 0;
}
} // namespace TUModuleCommands
