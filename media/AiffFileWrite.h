#pragma once

#include "media/AiffFormat.h"
#include "media/AudioFileReadBase.h"
#include "media/PcmDataWindow.h"

#include <vector>

// Writes AIFF files of 16- or 24-bit big-endian PCM with a 54-byte header,
// followed by an ID3v2.3 tag in an "ID3 " chunk. Markers are kept but not
// written: the file gets no marker chunk.
class CAiffFileWrite : public CPcmFileWriteBase, public CAiffFormat
{
public:
    static constexpr unsigned kBufferBytes = 6144;

    CAiffFileWrite() = default;
    ~CAiffFileWrite() override;

    int OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample, unsigned short channels,
                 int option) override;
    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sAiffID; }
    long long GetCurSamplePosition() override;
    unsigned GetSampleRate() override { return CAiffFormat::GetSampleRate(); }
    unsigned short GetNumChannels() override { return m_usChannels; }
    unsigned short GetBitsPerSample() override { return m_usBitsPerSample; }
    // The float form converts the caller's planes in place to integers.
    using CPcmFileWriteBase::WriteAudioData;
    unsigned WriteAudioData(float** planes, unsigned frames) override;
    unsigned WriteAudioData(int** planes, unsigned frames) override;

private:
    void WriteHeader();
    void WriteID3v2Chunk();
    static void Sink(void* context, const unsigned char* bytes, unsigned count);
    void FlushBuffer();

    long long m_llCommPosition = 0;
    long long m_llDataStart = 0;
    long long m_llDataEnd = 0;
    CPcmEncodeBuffer m_Buffer;
};
