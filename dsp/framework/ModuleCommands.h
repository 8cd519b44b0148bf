#pragma once

#include "platform/vst/AudioEffectX.h"

#include <cstdint>
#include <cstring>
#include <string>

// The command protocol every effect module answers behind vendorSpecific, by name:
// the opcodes, the descriptor field numbers, the parameter-count kinds and the tap
// codes, and one typed wrapper per command. Every wrapper accepts a null module and
// then does nothing; a read gives its fall-back where the module (or a null module)
// leaves the answer untouched, so a caller never sees an unset value.
namespace ModuleCommands
{
enum Opcode : VstInt32
{
    kOpSetParameterFromGui = 0,
    kOpGetParameterFromGui = 1,
    kOpGetParameterDescription = 2, // the field number in the float argument
    kOpGetParameterString = 3,
    kOpGetDspValue = 4,
    kOpGetNumParameters = 5,
    kOpGetNumDspValues = 6,
    kOpNotifyDsp = 7,
    kOpSetExpPedalMinMax = 8, // two int32 at data
    kOpInitializeDspRam = 9,
    kOpClearDspRam = 10,
    kOpClearInitialized = 11,
    kOpGetParameterValueString = 12 // the value in the float argument
};

// Descriptor fields of kOpGetParameterDescription (the SParamDesc members in order).
enum Field : int
{
    kFieldKind = 0,
    kFieldName = 1,
    kFieldLabel = 2,
    kFieldSteps = 3,
    kFieldStep = 4,
    kFieldMinimum = 5,
    kFieldMaximum = 6,
    kFieldDefault = 7,
    kFieldPedalAssignable = 8,
    kFieldFootSwitch = 9,
    kFieldTapTempo = 10,
    kNumFields = 11
};
constexpr int kFieldNameWidth = 32;
constexpr int kFieldLabelWidth = 8;

// Kinds of kOpGetNumParameters.
enum CountKind : int
{
    kUserParameters = 0,
    kAllParameters = 1
};

// Codes of kOpNotifyDsp for tap tempo.
enum TapCode : int
{
    kTapStart = 0,
    kTapEnd = 1,
    kTapCancel = 2
};

// Every text answer is written into a zero-filled buffer of this size (and one spare
// zero, so that a text filling the buffer still ends).
constexpr int kTextBytes = 64;

inline VstIntPtr Send(AudioEffectX* module, Opcode opcode, int index, void* data, float argument)
{
    return module != nullptr ? module->vendorSpecific(opcode, index, data, argument) : 0;
}

template <typename T>
T Read(AudioEffectX* module, Opcode opcode, int index, float argument, T fallback)
{
    T value = fallback;
    Send(module, opcode, index, &value, argument);
    return value;
}

inline std::string ReadText(AudioEffectX* module, Opcode opcode, int index, float argument, const char* fallback)
{
    char text[kTextBytes + 1] = {};
    std::strncpy(text, fallback, kTextBytes);
    Send(module, opcode, index, text, argument);
    return std::string(text);
}

inline void SetGuiValue(AudioEffectX* module, int index, float value)
{
    Send(module, kOpSetParameterFromGui, index, &value, -1.0f);
}

inline float GetGuiValue(AudioEffectX* module, int index, float fallback = 0.0f)
{
    return Read(module, kOpGetParameterFromGui, index, 0.0f, fallback);
}

inline float DescriptorValue(AudioEffectX* module, int index, int field, float fallback = 0.0f)
{
    return Read(module, kOpGetParameterDescription, index, static_cast<float>(field), fallback);
}

inline std::int32_t DescriptorInt(AudioEffectX* module, int index, int field, std::int32_t fallback = 0)
{
    return Read(module, kOpGetParameterDescription, index, static_cast<float>(field), fallback);
}

inline bool DescriptorFlag(AudioEffectX* module, int index, int field)
{
    return Read<std::uint8_t>(module, kOpGetParameterDescription, index, static_cast<float>(field), 0) != 0;
}

// The name or label field, without its zero padding.
inline std::string DescriptorText(AudioEffectX* module, int index, int field)
{
    const std::string text = ReadText(module, kOpGetParameterDescription, index, static_cast<float>(field), "");
    const std::size_t width = field == kFieldName ? kFieldNameWidth : kFieldLabelWidth;
    return text.size() > width ? text.substr(0, width) : text;
}

inline std::string ParameterString(AudioEffectX* module, int index, const char* fallback = "")
{
    return ReadText(module, kOpGetParameterString, index, 0.0f, fallback);
}

inline std::string ValueString(AudioEffectX* module, int index, float value, const char* fallback = "")
{
    return ReadText(module, kOpGetParameterValueString, index, value, fallback);
}

inline float DspValue(AudioEffectX* module, int index, float fallback = 0.0f)
{
    return Read(module, kOpGetDspValue, index, 0.0f, fallback);
}

inline int NumParameters(AudioEffectX* module, int kind, int fallback = 0)
{
    return Read(module, kOpGetNumParameters, kind, 0.0f, fallback);
}

inline int NumDspValues(AudioEffectX* module, int index, int fallback = 0)
{
    return Read(module, kOpGetNumDspValues, index, 0.0f, fallback);
}

// A tap notification; the module's int32 answer (the tapped value, −1 for an end
// without a start), or the fall-back where it gives none.
inline std::int32_t Tap(AudioEffectX* module, int code, std::int32_t fallback = 0)
{
    return Read(module, kOpNotifyDsp, code, 0.0f, fallback);
}

inline void Notify(AudioEffectX* module, int code, void* data)
{
    Send(module, kOpNotifyDsp, code, data, 0.0f);
}

inline void SetPedalRange(AudioEffectX* module, std::int32_t minimum, std::int32_t maximum)
{
    std::int32_t bounds[2] = { minimum, maximum };
    Send(module, kOpSetExpPedalMinMax, 0, bounds, 0.0f);
}

inline void Initialize(AudioEffectX* module) { Send(module, kOpInitializeDspRam, 0, nullptr, 0.0f); }
inline void Clear(AudioEffectX* module) { Send(module, kOpClearDspRam, 0, nullptr, 0.0f); }
inline void ClearInitialized(AudioEffectX* module) { Send(module, kOpClearInitialized, 0, nullptr, 0.0f); }

// The same commands on a module held by reference (tests and benchmarks own theirs).
inline void SetGuiValue(AudioEffectX& m, int index, float value) { SetGuiValue(&m, index, value); }
inline float GetGuiValue(AudioEffectX& m, int index, float fallback = 0.0f) { return GetGuiValue(&m, index, fallback); }
inline float DescriptorValue(AudioEffectX& m, int index, int field, float fallback = 0.0f)
{
    return DescriptorValue(&m, index, field, fallback);
}
inline std::int32_t DescriptorInt(AudioEffectX& m, int index, int field, std::int32_t fallback = 0)
{
    return DescriptorInt(&m, index, field, fallback);
}
inline bool DescriptorFlag(AudioEffectX& m, int index, int field) { return DescriptorFlag(&m, index, field); }
inline std::string DescriptorText(AudioEffectX& m, int index, int field) { return DescriptorText(&m, index, field); }
inline std::string ParameterString(AudioEffectX& m, int index, const char* fallback = "")
{
    return ParameterString(&m, index, fallback);
}
inline std::string ValueString(AudioEffectX& m, int index, float value, const char* fallback = "")
{
    return ValueString(&m, index, value, fallback);
}
inline float DspValue(AudioEffectX& m, int index, float fallback = 0.0f) { return DspValue(&m, index, fallback); }
inline int NumParameters(AudioEffectX& m, int kind, int fallback = 0) { return NumParameters(&m, kind, fallback); }
inline int NumDspValues(AudioEffectX& m, int index, int fallback = 0) { return NumDspValues(&m, index, fallback); }
inline std::int32_t Tap(AudioEffectX& m, int code, std::int32_t fallback = 0) { return Tap(&m, code, fallback); }
inline void Clear(AudioEffectX& m) { Clear(&m); }
inline void Initialize(AudioEffectX& m) { Initialize(&m); }
} // namespace ModuleCommands
