/*
 * Assembles WAV and AIFF files in memory from small pieces, and reads numbers and text back out of
 * such bytes. The chunk builders add identifier, size and padding around a body, and the file
 * builders join finished chunks under a form header. RIFF sizes and samples are little-endian, IFF
 * ones big-endian. Sizes are computed from the bodies, so a test that wants a damaged file changes
 * the bytes afterwards or passes odd field values.
 */
#pragma once

#include "tests/media/TagBytes.h"

#include <string>
#include <vector>

// Builders of WAV and AIFF file bytes for the PCM reader and writer tests.
namespace tumbra::test
{
// A RIFF sub-chunk: identifier, little-endian size, body, pad byte.
inline Bytes riffChunk(const std::string& id, const Bytes& body)
{
    // The size leaves out the pad byte: a body of 3 bytes is stored with size 3 but takes 12 bytes
    // in all. A reader has to round up to find the next chunk.
    Bytes out = join({ bytes(id), littleEndian(body.size(), 4), body });
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline Bytes riffFile(std::initializer_list<Bytes> chunks)
{
    // The form type belongs to the body, so the size written is the file's length less 8.
    Bytes body = bytes("WAVE");
    for (const auto& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    return join({ bytes("RIFF"), littleEndian(body.size(), 4), body });
}

struct FmtFields
{
    unsigned tag = 1;
    unsigned channels = 2;
    unsigned rate = 44100;
    unsigned bits = 16;
    int blockAlignDelta = 0; // added to the consistent block align
};

inline Bytes fmtChunk(const FmtFields& f)
{
    // For 16 bits and 2 channels this is 4, and the byte rate 176400. The delta changes only the
    // block align field; the byte rate keeps the consistent value.
    const unsigned blockAlign = f.bits / 8 * f.channels;
    return riffChunk("fmt ", join({ littleEndian(f.tag, 2), littleEndian(f.channels, 2), littleEndian(f.rate, 4),
                                    littleEndian(blockAlign * f.rate, 4),
                                    littleEndian(static_cast<unsigned>(static_cast<int>(blockAlign) + f.blockAlignDelta), 2),
                                    littleEndian(f.bits, 2) }));
}

// An extensible "fmt " with a sub-format GUID whose first field is given.
inline Bytes extensibleFmtChunk(unsigned channels, unsigned bits, unsigned guidFirst,
                                const Bytes& guidTail = { 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 })
{
    // The extension size of 22 covers valid bits (2), channel mask (4) and GUID (16), which makes
    // a body of 40 bytes. Rate and mask are fixed, whatever the number of channels.
    const unsigned blockAlign = bits / 8 * channels;
    return riffChunk("fmt ", join({ littleEndian(0xFFFE, 2), littleEndian(channels, 2), littleEndian(44100, 4),
                                    littleEndian(blockAlign * 44100, 4), littleEndian(blockAlign, 2),
                                    littleEndian(bits, 2), littleEndian(22, 2), littleEndian(bits, 2),
                                    littleEndian(3, 4), littleEndian(guidFirst, 4), littleEndian(0, 2),
                                    littleEndian(16, 2), guidTail }));
}

// Interleaved little-endian 16-bit stereo frames: left = i, right = -i.
inline Bytes pcm16Frames(int frames)
{
    Bytes out;
    for (int i = 0; i < frames; ++i)
    {
        // The casts keep the low 16 bits, so -1 becomes 65535 and is stored as FF FF.
        const Bytes left = littleEndian(static_cast<unsigned short>(i), 2);
        const Bytes right = littleEndian(static_cast<unsigned short>(-i), 2);
        out.insert(out.end(), left.begin(), left.end());
        out.insert(out.end(), right.begin(), right.end());
    }
    return out;
}

inline Bytes cueChunk(const std::vector<unsigned>& offsets)
{
    // Each entry takes 24 bytes and is numbered from 1, so three offsets give a body of 76 bytes.
    // The sample offset is the last field; the play order position before it stays 0.
    Bytes body = littleEndian(offsets.size(), 4);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        body = join({ body, littleEndian(i + 1, 4), littleEndian(0, 4), bytes("data"), littleEndian(0, 4),
                      littleEndian(0, 4), littleEndian(offsets[i], 4) });
    return riffChunk("cue ", body);
}

inline Bytes infoList(std::initializer_list<Bytes> subChunks)
{
    Bytes body = bytes("INFO");
    for (const auto& chunk : subChunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    return riffChunk("LIST", body);
}

// The closing zero counts in the size: "Name" is stored with size 5, and riffChunk then adds a pad
// byte.
inline Bytes infoText(const std::string& id, const std::string& text) { return riffChunk(id, join({ bytes(text), { 0 } })); }

// An IFF chunk: identifier, big-endian size, body, pad byte.
inline Bytes iffChunk(const std::string& id, const Bytes& body)
{
    Bytes out = join({ bytes(id), bigEndian(body.size(), 4), body });
    if (body.size() % 2 == 1)
        out.push_back(0);
    return out;
}

inline Bytes iffFile(const std::string& formType, std::initializer_list<Bytes> chunks)
{
    Bytes body = bytes(formType);
    for (const auto& chunk : chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    return join({ bytes("FORM"), bigEndian(body.size(), 4), body });
}

// AIFF stores the rate as a ten-byte extended float. Keeping it as raw bytes lets a test pass any
// other pattern.
inline const Bytes kRate44100 = { 0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 };

inline Bytes commChunk(unsigned channels, unsigned frames, unsigned bits, const Bytes& rate = kRate44100,
                       const std::string& compression = "")
{
    // These fields make up the 18 bytes of a plain AIFF chunk. A compression type adds its
    // identifier and an empty name of one zero byte, so "sowt" gives 23 bytes and iffChunk pads
    // them.
    Bytes body = join({ bigEndian(channels, 2), bigEndian(frames, 4), bigEndian(bits, 2), rate });
    if (!compression.empty())
        body = join({ body, bytes(compression), { 0 } });
    return iffChunk("COMM", body);
}

inline Bytes ssndChunk(unsigned offset, const Bytes& samples)
{
    // The filler of 0xEE bytes takes up the stated offset, so a reader that ignores the offset
    // returns filler as its first samples.
    return iffChunk("SSND", join({ bigEndian(offset, 4), bigEndian(0, 4), Bytes(offset, 0xEE), samples }));
}

// Big-endian 16-bit stereo frames: left = i, right = -i.
inline Bytes pcm16FramesBigEndian(int frames)
{
    Bytes out;
    for (int i = 0; i < frames; ++i)
    {
        const Bytes left = bigEndian(static_cast<unsigned short>(i), 2);
        const Bytes right = bigEndian(static_cast<unsigned short>(-i), 2);
        out.insert(out.end(), left.begin(), left.end());
        out.insert(out.end(), right.begin(), right.end());
    }
    return out;
}

// The little-endian or big-endian integer of count bytes at an offset.
inline unsigned long long leAt(const Bytes& data, std::size_t at, int count)
{
    // Goes from the last byte to the first, so the most significant one is shifted in first: 44 AC
    // 00 00 gives 44100. The caller must keep the whole range inside the data, and count at 8 or
    // less.
    unsigned long long value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

inline unsigned long long beAt(const Bytes& data, std::size_t at, int count)
{
    // Here the first byte is the most significant: 00 00 AC 44 gives 44100. The same limits apply.
    unsigned long long value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

inline std::string textAt(const Bytes& data, std::size_t at, std::size_t count)
{
    return std::string(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + count));
}

inline Bytes fileBytes(const std::wstring& path)
{
    // The bytes are copied out, so the result does not depend on the block, which ends with this
    // function.
    const auto block = readFile(juce::File(juce::String(path.c_str())));
    const auto* data = static_cast<const unsigned char*>(block.getData());
    return Bytes(data, data + block.getSize());
}
} // namespace tumbra::test
