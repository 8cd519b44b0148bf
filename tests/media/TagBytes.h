#pragma once

#include "media/BinaryFile64.h"
#include "tests/support/TestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

// Small builders of tag and container bytes for the media tests.
namespace tumbra::test
{
using Bytes = std::vector<unsigned char>;

inline Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes bigEndian(unsigned long long value, int count)
{
    Bytes out;
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

inline Bytes littleEndian(unsigned long long value, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

inline Bytes syncsafe(unsigned value)
{
    return { static_cast<unsigned char>(value >> 21 & 0x7F), static_cast<unsigned char>(value >> 14 & 0x7F),
             static_cast<unsigned char>(value >> 7 & 0x7F), static_cast<unsigned char>(value & 0x7F) };
}

// One ID3v2 frame of the given major version (2, 3 or 4) around its body.
inline Bytes id3Frame(int version, const std::string& id, const Bytes& body, unsigned char formatFlags = 0)
{
    if (version == 2)
        return join({ bytes(id), bigEndian(body.size(), 3), body });
    const Bytes size = version == 4 ? syncsafe(static_cast<unsigned>(body.size())) : bigEndian(body.size(), 4);
    return join({ bytes(id), size, { 0, formatFlags }, body });
}

// A text frame in ISO-8859-1.
inline Bytes id3Text(int version, const std::string& id, const std::string& text)
{
    return id3Frame(version, id, join({ { 0 }, bytes(text) }));
}

// A whole tag: header with its syncsafe size, then the frames.
inline Bytes id3Tag(int version, const Bytes& frames, unsigned char flags = 0)
{
    return join({ bytes("ID3"), { static_cast<unsigned char>(version), 0, flags },
                  syncsafe(static_cast<unsigned>(frames.size())), frames });
}

// An MP4 atom: 32-bit size including the header, type, body.
inline Bytes atom(const std::string& type, const Bytes& body)
{
    return join({ bigEndian(body.size() + 8, 4), bytes(type), body });
}

// An item-list "data" atom of a type (1 text, 0 binary, 13 JPEG, 14 PNG).
inline Bytes dataAtom(unsigned char type, const Bytes& payload)
{
    return atom("data", join({ { 0, 0, 0, type }, { 0, 0, 0, 0 }, payload }));
}

// Writes the bytes into a file of the folder and returns its wide path.
inline std::wstring writeTemp(const TempFolder& folder, const char* name, const Bytes& content)
{
    const juce::File file = folder.child(name);
    writeFile(file, content.data(), content.size());
    return file.getFullPathName().toWideCharPointer();
}
// A file peer over a little-endian file, as the RIFF readers are.
class LittleEndianPeer : public IAbstractFilePeer
{
public:
    LittleEndianPeer() = default;
    explicit LittleEndianPeer(const std::wstring& path) { open(path); }
    ~LittleEndianPeer() override { delete m_pFile; }
    int setFactory(CAbstractFile::Factory& factory) override { return setFile(factory.create()); }
    int setFile(CAbstractFile* file) override
    {
        delete m_pFile;
        m_pFile = file;
        return file != nullptr ? 0 : 2;
    }
    unsigned long long ReadData(int count) override { return m_pFile->ReadDataLittleEndian(count); }
    void WriteData(long long, int) override {}

    int open(const std::wstring& path)
    {
        CBinaryFile64Base::Factory factory(false, path.c_str());
        return setFactory(factory);
    }
};
} // namespace tumbra::test
