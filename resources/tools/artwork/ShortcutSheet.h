#pragma once

#include <juce_core/juce_core.h>

namespace artwork
{
// A one-page PDF that lists every menu command with a default key.
juce::MemoryBlock shortcutSheet(const juce::XmlElement& menuBar);
} // namespace artwork
