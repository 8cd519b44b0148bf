#pragma once

#include "foundation/GRVSingleton.h"
#include "platform/Bundle.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

// The files that ship inside the application bundle: the localized text
// table, XML documents, images and raw bytes, addressed by a name and a type
// (the file name without its extension, and the extension).
//
// Every user-visible text is looked up here by its key. All failures are
// silent: a missing resource gives a size of -1, no bytes, a null element, a
// null image, an empty path or an empty text.
//
// Threads: GetLocalizedString, Load and GetFullPath may run on any thread.
// LoadXml, LoadImage and LoadImageGRV go through the one shared buffer and
// belong to the message thread; other threads call Load with a buffer of
// their own.
class CGRVResource : public CGRVSingleton<CGRVResource>
{
public:
    ~CGRVResource() override;

    // Longest file-system path, in UTF-8 bytes, under which a resource is
    // still found.
    static constexpr int kMaxPathBytes = 1024;
    // Largest XML document LoadXml reads; the localized table is the largest
    // the bundles hold, far below it.
    static constexpr std::size_t kMaxXmlBytes = 16 * 1024 * 1024;

    // The "Text" attribute of the key's entry in the localized string table,
    // leading white space removed (trailing white space is kept). Empty when
    // the table, the key or the attribute is missing.
    juce::String GetLocalizedString(const juce::String& key) const;

    // Reads at most capacity bytes of the resource into buffer and returns the
    // number read. When size is given it receives the resource's full size,
    // or -1 when the resource is missing. With no buffer and capacity 0 it
    // only reports the size.
    int Load(const juce::String& name, const juce::String& type, void* buffer, int capacity,
             int* size = nullptr) const;

    // The resource parsed as an XML document (UTF-8 unless it says otherwise),
    // through the hardened reader: its root element, which the caller owns
    // and deletes; null when the resource is missing, empty or refused.
    [[nodiscard]] juce::XmlElement* LoadXml(const juce::String& name, const juce::String& type);

    // The resource decoded as an image (PNG or JPEG, by content; see
    // CGRVImageDecoder); the null image when it is missing, empty, damaged or
    // of another format.
    juce::Image LoadImage(const juce::String& name, const juce::String& type);
    juce::Image LoadImageGRV(const juce::String& name, const juce::String& type);

    // The full path of the resource (a file or a folder); empty when missing.
    juce::String GetFullPath(const juce::String& name, const juce::String& type) const;

    // Grows the shared buffer to exactly size bytes when it is smaller; it
    // never shrinks.
    void AllocateBuffer(int size);
    void DisposeBuffer();
    int GetBufferCapacity() const noexcept { return m_iBufferCapacity; }

private:
    friend class CGRVSingleton<CGRVResource>;
    CGRVResource();

    // Reads the resource whole into the shared buffer; the number of bytes
    // read, 0 when it is missing or empty.
    int ReadIntoSharedBuffer(const juce::String& name, const juce::String& type);

    // The resource's file when it exists and its path is short enough.
    juce::File FindResourceFile(const juce::String& name, const juce::String& type) const;

    const platform::Bundle m_mainBundle;
    std::unique_ptr<juce::XmlElement> m_pLocalizedStrings;
    std::unique_ptr<char[]> m_pBuffer;
    int m_iBufferCapacity = 0;
};
