#pragma once

#include <juce_core/juce_core.h>

// How the programs write their XML files: the framework's writer with the
// declaration "UTF-8", no document type, a line width of 60, no byte-order
// mark, and CR LF as the only line end (other programs of the family read
// these files and expect nothing else).
class CGRVXmlFile
{
public:
    // The document's bytes for the tree.
    static juce::MemoryBlock Serialise(const juce::XmlElement& root);

    // Writes the document through a temporary file that is then renamed over
    // the target, so a crash or a full disk never leaves a half-written file.
    // False when the file could not be written; the old one then stays.
    static bool Write(const juce::XmlElement& root, const juce::File& file);

    // Reads a document from text in memory. Documents with a document type
    // or entity declarations are refused (null): the framework's parser would
    // expand their entities and could fetch files they name, and no file the
    // programs write carries one. Null for text that is no XML document.
    static std::unique_ptr<juce::XmlElement> Parse(const juce::String& text);

    // The file's whole text, parsed as Parse does; null when it cannot be
    // read or is refused.
    static std::unique_ptr<juce::XmlElement> Read(const juce::File& file);

    // The bytes with every CR, LF and CR LF turned into CR LF.
    static juce::MemoryBlock WithCrLfLineEnds(const void* data, std::size_t size);
};
