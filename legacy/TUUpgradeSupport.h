#pragma once

#include <juce_core/juce_core.h>

// What the upgrade's two halves share: the effect side's answers for a slot
// and model read from a file. Every model number is clamped to the slot's
// models before it reaches a table or an instance.
namespace Tumbra::upgrade
{
// A decimal from an old file as the integer it is stored as: cut toward
// zero, held to int's range (an overflow to infinity too); what is no
// number becomes 0.
int toStoredInt(double value);

// An attribute of an old file as a number, 0 when it is absent or no
// number (a real beyond a double is an infinity). Read by our number
// reader: the framework's overflows on a long run of digits.
int intAttribute(const juce::XmlElement& element, const juce::String& name);
double realAttribute(const juce::XmlElement& element, const juce::String& name);

int clampModel(int slot, int model);
// FxVersion of the model's instance in the guitar chain.
int instanceVersion(int slot, int model);
// NumParams: the model's number of user parameters.
int numUserParams(int slot, int model);
// NumParams from the model's control rows alone, with no instance asked.
int numVstParams(int slot, int model);
// ModelName: the model's display name.
juce::String modelFullName(int slot, int model);
// The slot's display name ("Pedal FX 1", "Modulation", …).
juce::String moduleFullName(int slot);
} // namespace Tumbra::upgrade
