#pragma once

#include <juce_core/juce_core.h>

class CTUItemData;

namespace Tumbra
{
// A set: one song item with its "Seq" of markers, each program marker
// carrying a deep copy of its program's item as its first child, so that the
// song can travel with everything it switches to. Written as the library's
// other XML files are (UTF-8, CR LF, through a temporary file renamed into
// place).
namespace SuloSetFile
{
// Writes the song's element as the set's document; false, with any old file
// left as it was and the system's reason in error, when it could not be written.
bool write(const juce::XmlElement& song, const juce::File& file, juce::String* error = nullptr);

// Opens a set into the library: the embedded programs the library lacks go
// into their master lists, and the song comes in under a new identifier
// (its "ID" and "OriginalID") into the "Music" master list. The new song,
// owned by the library, or null when the file holds no song item. Message
// thread.
CTUItemData* open(const juce::File& file);

// The name made into one legal file name: no path separators, nothing a
// file name cannot hold, never empty, "." or "..", and short enough that
// reservedBytes are left for what is added to it (an extension, a counter).
juce::String legalFileName(const juce::String& name, int reservedBytes);
} // namespace SuloSetFile
} // namespace Tumbra
