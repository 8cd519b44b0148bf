/*
 * Finds resources in the application bundle and hands them out as bytes, XML or images. LoadXml
 * and LoadImage ask Load for the size, grow the one shared buffer, call Load again to fill it, and
 * pass the bytes to a parser or decoder. Each such load overwrites the buffer from its start. The
 * localized table is read once, in the constructor, and stays unchanged until destruction, so
 * looking up texts needs no lock.
 */
#include "foundation/GRVResource.h"

#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVXmlFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

namespace
{
// The size of a regular file, or -1 when the path names none. Sizes beyond
// what an int holds are capped; nothing in a bundle comes near that.
int regularFileSize(const char* path)
{
    struct stat status {};
    // A folder counts as missing here, so Load reports -1 for one although GetFullPath returns its
    // path.
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<int>(std::min<off_t>(status.st_size, std::numeric_limits<int>::max()));
}

int readFileStart(const char* path, void* buffer, int count)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    const auto read = std::fread(buffer, 1, static_cast<std::size_t>(count), file);
    std::fclose(file);
    return static_cast<int>(read);
}
} // namespace

CGRVResource::CGRVResource()
    : m_mainBundle(platform::Bundle::main())
{
    // Needs the bundle and the buffer members, which are initialized before this body runs. The
    // buffer grown for the table stays allocated for later loads.
    m_pLocalizedStrings.reset(LoadXml("LocalizableStrings", "xml"));
}

CGRVResource::~CGRVResource()
{
    m_pLocalizedStrings.reset();
    DisposeBuffer();
}

juce::String CGRVResource::GetLocalizedString(const juce::String& key) const
{
    if (m_pLocalizedStrings == nullptr || key.isEmpty())
        return {};

    // Keys are matched exactly: the framework's own child lookup ignores case.
    for (const auto* entry : m_pLocalizedStrings->getChildIterator())
        if (!entry->isTextElement() && entry->getTagName() == key)
            return entry->getStringAttribute("Text").trimStart();
    return {};
}

juce::File CGRVResource::FindResourceFile(const juce::String& name, const juce::String& type) const
{
    const auto file = m_mainBundle.findResource(name, type);
    const auto pathBytes = file.getFullPathName().getNumBytesAsUTF8();
    if (!file.exists() || pathBytes > static_cast<std::size_t>(kMaxPathBytes))
        return {};
    return file;
}

int CGRVResource::Load(const juce::String& name, const juce::String& type, void* buffer, int capacity,
                       int* size) const
{
    const auto file = FindResourceFile(name, type);
    const auto path = file.getFullPathName();
    const int fileSize = path.isEmpty() ? -1 : regularFileSize(path.toRawUTF8());

    int bytesRead = 0;
    // An empty resource has size 0 and a missing one -1, and neither is read. A resource of 10
    // bytes with a capacity of 4 gives 4 bytes but still reports 10.
    if (fileSize >= 1 && buffer != nullptr && capacity > 0)
        bytesRead = readFileStart(path.toRawUTF8(), buffer, std::min(fileSize, capacity));

    if (size != nullptr)
        *size = fileSize;
    return bytesRead;
}

int CGRVResource::ReadIntoSharedBuffer(const juce::String& name, const juce::String& type)
{
    int size = -1;
    Load(name, type, nullptr, 0, &size);
    if (size < 1)
        return 0;

    AllocateBuffer(size);
    // AllocateBuffer returns nothing; a failed allocation shows only as a capacity that is still
    // too small.
    if (m_iBufferCapacity < size)
        return 0;
    // Callers must use the returned count, not the capacity: the buffer may be larger than this
    // resource and hold bytes of an earlier one behind it.
    return Load(name, type, m_pBuffer.get(), size);
}

juce::XmlElement* CGRVResource::LoadXml(const juce::String& name, const juce::String& type)
{
    const int size = ReadIntoSharedBuffer(name, type);
    if (size < 1)
        return nullptr;

    return CGRVXmlFile::ParseBytes(m_pBuffer.get(), static_cast<std::size_t>(size), kMaxXmlBytes).release();
}

juce::Image CGRVResource::LoadImage(const juce::String& name, const juce::String& type)
{
    const int size = ReadIntoSharedBuffer(name, type);
    if (size < 1)
        return {};
    return CGRVImageDecoder::DecodeWhenDrawn(m_pBuffer.get(), static_cast<std::size_t>(size));
}

juce::Image CGRVResource::LoadImageGRV(const juce::String& name, const juce::String& type)
{
    return LoadImage(name, type);
}

juce::String CGRVResource::GetFullPath(const juce::String& name, const juce::String& type) const
{
    const auto file = FindResourceFile(name, type);
    return file == juce::File() ? juce::String() : file.getFullPathName();
}

void CGRVResource::AllocateBuffer(int size)
{
    if (m_iBufferCapacity >= size)
        return;

    // The old block is freed before the new one is requested, so its contents are lost and the two
    // never exist together. If the request fails, the capacity stays 0 and matches the null
    // buffer.
    DisposeBuffer();
    m_pBuffer.reset(new (std::nothrow) char[static_cast<std::size_t>(size)]);
    if (m_pBuffer != nullptr)
        m_iBufferCapacity = size;
}

void CGRVResource::DisposeBuffer()
{
    // Pointer and capacity are cleared together; a capacity left behind would make AllocateBuffer
    // skip a needed allocation.
    m_pBuffer.reset();
    m_iBufferCapacity = 0;
}
