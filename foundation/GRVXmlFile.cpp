#include "foundation/GRVXmlFile.h"

juce::MemoryBlock CGRVXmlFile::WithCrLfLineEnds(const void* data, std::size_t size)
{
    juce::MemoryOutputStream out(size + 64);
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        if (c == '\r' || c == '\n')
        {
            out.write("\r\n", 2);
            if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
                ++i;
        }
        else
        {
            out.writeByte(c);
        }
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock CGRVXmlFile::Serialise(const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    // The writer ends its own lines with CR LF but copies line breaks inside
    // text content as they are.
    juce::MemoryOutputStream out;
    root.writeTo(out, format);
    return WithCrLfLineEnds(out.getData(), out.getDataSize());
}

bool CGRVXmlFile::Write(const juce::XmlElement& root, const juce::File& file)
{
    if (file == juce::File())
        return false;
    const auto bytes = Serialise(root);
    return file.replaceWithData(bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::Parse(const juce::String& text)
{
    if (text.containsIgnoreCase("<!DOCTYPE") || text.containsIgnoreCase("<!ENTITY"))
        return nullptr;
    // Built over the text alone, the document has no input source to load
    // anything else from.
    juce::XmlDocument document(text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::Read(const juce::File& file)
{
    if (!file.existsAsFile())
        return nullptr;
    return Parse(file.loadFileAsString());
}
