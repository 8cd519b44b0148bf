#pragma once

#include "media/AudioFileReadBase.h"
#include "media/PcmDataWindow.h"
#include "media/BinaryFileWriteBuffer.h"
#include "media/WavFormat.h"

#include <string>
#include <vector>

class MetadataTag;

// Writes RIFF/WAVE files of 16- or 24-bit integer or 32-bit float PCM in the
// canonical 44-byte layout, finished by a "cue " chunk of the markers and a
// LIST/INFO chunk of the texts with an ID3v2.3 tag in its "id3 " sub-chunk.
class CWavFileWrite : public CPcmFileWriteBase, public CWavFormat
{
public:
    // The LIST/INFO chunk assembled in memory.
    class CListInfoChunkCreate : public CBinaryFileWriteBuffer
    {
    public:
        CListInfoChunkCreate() { Clear(); }
        void Clear() override;
        // An empty text or one outside printable ASCII adds nothing. Returns
        // the bytes added.
        unsigned CreateLocalChunk(const std::string& utf8, const char* id);

    private:
        void UpdateListLength();
    };

    // Markers beyond this many are dropped from the cue table.
    static constexpr unsigned kMaxCuePoints = 1024;

    CWavFileWrite() = default;
    ~CWavFileWrite() override;

    int OpenFile(const wchar_t* path, unsigned sampleRate, unsigned short bitsPerSample, unsigned short channels,
                 int option) override;
    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sWavID; }
    long long GetCurSamplePosition() override;
    unsigned GetSampleRate() override { return m_uiSampleRate; }
    unsigned short GetNumChannels() override { return m_usChannels; }
    unsigned short GetBitsPerSample() override { return m_usBitsPerSample; }
    bool IsFloatingPoint() override { return m_usFormatTag == 3; }
    // The float form converts the caller's planes in place to integers for
    // an integer file; a float file gets the float bits unchanged.
    using CPcmFileWriteBase::WriteAudioData;
    unsigned WriteAudioData(float** planes, unsigned frames) override;
    unsigned WriteAudioData(int** planes, unsigned frames) override;

    virtual void WriteHeader();
    virtual void WriteFooter();

private:
    static void Sink(void* context, const unsigned char* bytes, unsigned count);
    void FlushBuffer();
    void WriteCuePointsChunk();
    void WriteListInfoChunk();
    void WriteID3v2Chunk();

    long long m_llFmtPosition = 0;
    long long m_llDataStart = 0;
    long long m_llDataEnd = 0;
    CPcmEncodeBuffer m_Buffer;
};
