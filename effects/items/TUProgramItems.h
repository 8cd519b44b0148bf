#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

class CTUItemData;

namespace Tumbra
{
// Makes the library build CTUFXData and CTUQXRData nodes for guitar- and
// QXR-program items. Called once at start-up, before the library loads.
void RegisterProgramItems();

// Largest program file read: a program is a few kilobytes.
constexpr std::size_t kMaxProgramFileBytes = 1024 * 1024;

// A ".tug" or ".qxr" file: its root is the item element itself. Reading
// gives a new node (one reference for the caller) for a guitar or QXR
// program item, null for a file that cannot be read, is refused by the
// parser, or holds anything else. The node is not yet extracted.
CTUItemData* ReadProgramFile(const juce::File& file);

// Writes the item's current program into its element and the element whole
// into the file, through a temporary file renamed over it once complete;
// false when the item is no program item or the file could not be written
// (the old file is then as it was).
bool WriteProgramFile(CTUItemData& item, const juce::File& file);
} // namespace Tumbra
