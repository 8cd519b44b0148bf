#pragma once

#include "media/AbstractFile.h"

#include <vector>

// The sample data of a PCM file as its readers see it: the byte range of the
// data chunk, the part of it extracted for playing, and one read buffer that
// the interleaved bytes pass through on their way into the caller's planes.
// The WAV and AIFF readers differ only in where the data lies and in the byte
// order that their decode function applies.
class CPcmDataWindow
{
public:
    // Decodes frames interleaved frames of bytes into the planes from index
    // offset on; returns the frames decoded.
    using Decoder = unsigned (*)(void* context, const unsigned char* bytes, int** planes, unsigned frames,
                                 unsigned offset);

    // The data lies from start to end, but never past the end of the file:
    // a length field that promises more (a stream written without knowing
    // its length, a file cut short) leaves the frames the file holds.
    void SetData(long long start, long long end, unsigned blockAlign, long long fileSize);
    // Sizes the buffer (whole frames) and empties it; allocates only when the
    // size changes, so reopening a file of the same shape allocates nothing.
    void AllocateBuffer(unsigned bytes);
    void Reset();
    void ResetBuffer();

    unsigned Read(IAbstractFilePeer& file, int** planes, unsigned frames, unsigned offset, unsigned short channels,
                  Decoder decode, void* context);

    long long GetNumSamples() const;
    long long GetAbsStartSample() const;
    long long GetTotalSamples() const;
    long long GetCurSamplePosition(IAbstractFilePeer& file) const;
    long long SetCurSamplePosition(IAbstractFilePeer& file, long long position);
    // start and stop as frames of the whole data; a start at or after the
    // stop extracts from start to the end of the data.
    void ExtractData(IAbstractFilePeer& file, long long start, long long stop);

    long long DataStart() const { return m_llDataStart; }
    long long ExtractedStart() const { return m_llExtStart; }
    bool ReadErrorOccurred() const { return m_bReadError; }

    // Converts the frames a read delivered into the float planes it was given
    // in place (samples at 2^-31) and returns their count.
    static unsigned ToFloat(float** planes, unsigned delivered, unsigned short channels, unsigned offset);

private:
    long long m_llDataStart = 0;
    long long m_llDataEnd = 0;
    long long m_llExtStart = 0;
    long long m_llExtEnd = 0;
    unsigned m_uiBlockAlign = 0;
    std::vector<unsigned char> m_aBuffer;
    unsigned m_uiFilled = 0;
    unsigned m_uiConsumed = 0;
    bool m_bReadError = false;
};

// The writers' side: planes encoded into interleaved bytes in one buffer,
// which reaches the file only when no further whole frame fits or at close.
class CPcmEncodeBuffer
{
public:
    using Encoder = unsigned (*)(const int* const* source, unsigned char* destination, unsigned frames,
                                 unsigned short channels, unsigned short bits, unsigned sourceOffset);
    // Called with the bytes to write; returns nothing, the buffer is emptied.
    using Sink = void (*)(void* context, const unsigned char* bytes, unsigned count);

    void Allocate(unsigned bytes);
    void Release();
    // Encodes the frames (read from index 0 of the planes) and returns them.
    unsigned Encode(int** planes, unsigned frames, unsigned short channels, unsigned short bits, Encoder encode,
                    Sink sink, void* context);
    void Flush(Sink sink, void* context);
    unsigned Filled() const { return m_uiFilled; }

    // Float planes into integers in place, for an integer file.
    static void ToInteger(float** planes, unsigned frames, unsigned short channels);

private:
    std::vector<unsigned char> m_aBuffer;
    unsigned m_uiFilled = 0;
};
