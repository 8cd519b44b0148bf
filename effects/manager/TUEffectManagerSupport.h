#pragma once

#include "platform/vst/AudioEffectX.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

class CTULibData;
class CTUItemData;
class CTUListData;

// Small helpers the manager's source files share: the module command
// protocol as the manager speaks it (one call per command, null-safe, an
// answer the module leaves untouched reading as the fall-back, zero or
// empty), and the playing-list and new-item steps that guitar and QXR
// programs have in common. Inside the manager library only.
namespace Tumbra::manager
{
// Module commands (vendorSpecific opcodes).
constexpr int kOpSetParameterFromGui = 0;
constexpr int kOpGetParameterFromGui = 1;
constexpr int kOpGetParameterDescription = 2;
constexpr int kOpGetParameterString = 3;
constexpr int kOpGetDspValue = 4;
constexpr int kOpGetNumParameters = 5;
constexpr int kOpNotifyDsp = 7;
constexpr int kOpClearDspRam = 10;
constexpr int kOpGetParameterValueString = 12;

// Descriptor fields of kOpGetParameterDescription, passed in the float argument.
constexpr int kFieldName = 1;
constexpr int kFieldLabel = 2;
constexpr int kFieldSteps = 3;
constexpr int kFieldStep = 4;
constexpr int kFieldMinimum = 5;
constexpr int kFieldMaximum = 6;
constexpr int kFieldDefault = 7;
constexpr int kFieldPedalAssignable = 8;
constexpr int kFieldTapTempo = 10;

// Kinds of kOpGetNumParameters.
constexpr int kUserParameters = 0;
constexpr int kAllParameters = 1;

// Tap commands of kOpNotifyDsp.
constexpr int kTapStart = 0;
constexpr int kTapEnd = 1;
constexpr int kTapCancel = 2;

// A null module is skipped (reads give the fall-back).
inline void sendParameter(AudioEffectX* module, int index, float value)
{
    if (module != nullptr)
        module->vendorSpecific(kOpSetParameterFromGui, index, &value, -1.0f);
}

inline float readParameter(AudioEffectX* module, int index)
{
    float value = 0.0f;
    if (module != nullptr)
        module->vendorSpecific(kOpGetParameterFromGui, index, &value, 0.0f);
    return value;
}

inline int numParameters(AudioEffectX* module, int kind)
{
    int count = 0;
    if (module != nullptr)
        module->vendorSpecific(kOpGetNumParameters, kind, &count, 0.0f);
    return count;
}

// A float answer of any command.
inline float readFloat(AudioEffectX* module, int opcode, int index, float argument = 0.0f, float fallback = 0.0f)
{
    float value = fallback;
    if (module != nullptr)
        module->vendorSpecific(opcode, index, &value, argument);
    return value;
}

inline float descriptorValue(AudioEffectX* module, int index, int field, float fallback)
{
    return readFloat(module, kOpGetParameterDescription, index, static_cast<float>(field), fallback);
}

inline int descriptorInt(AudioEffectX* module, int index, int field)
{
    int value = 0;
    if (module != nullptr)
        module->vendorSpecific(kOpGetParameterDescription, index, &value, static_cast<float>(field));
    return value;
}

// Every text answer is written into a zero-filled buffer of this size.
constexpr int kTextBytes = 32;

inline juce::String readText(AudioEffectX* module, int opcode, int index, float argument = 0.0f)
{
    std::array<char, kTextBytes + 1> text {}; // one spare zero: a text that fills the buffer still ends
    if (module != nullptr)
        module->vendorSpecific(opcode, index, text.data(), argument);
    return juce::String::fromUTF8(text.data());
}

inline bool descriptorFlag(AudioEffectX* module, int index, int field)
{
    unsigned char flag = 0;
    if (module != nullptr)
        module->vendorSpecific(kOpGetParameterDescription, index, &flag, static_cast<float>(field));
    return flag != 0;
}

inline void sendTap(AudioEffectX* module, int command)
{
    if (module != nullptr)
        module->vendorSpecific(kOpNotifyDsp, command, nullptr, 0.0f);
}

// Under the singleton's lock: takes a different list object (retained, the
// old one released) unless onlyIfSameList and the OriginalIDs differ. True
// when the held list changed.
bool swapSourceList(CTUListData*& held, CTUListData* list, bool onlyIfSameList);
// The next (previous) item of one of the types after the working item in
// the held list, skipping auto-change items and wrapping; null without a list.
CTUItemData* walkSourceList(CTUListData* const& held, const CTULibData* working, const juce::StringArray& types,
                            bool forward);
// "Place" is "Online": a program previewed from the online exchange.
bool isPreviewing(const CTULibData* item);
// The attributes from info onto target; a missing one becomes empty text.
void copyInfo(juce::XmlElement& target, const juce::XmlElement& info, const char* const* names, std::size_t count);
// A new item for saving: with newID one fresh identifier as ID and
// OriginalID; "TumbraVersion" the application's version.
void stampNewItem(CTULibData& item, bool newID);
} // namespace Tumbra::manager
