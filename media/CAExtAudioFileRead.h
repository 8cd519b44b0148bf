#pragma once

#include "media/AudioFileReadBase.h"
#include "platform/codec/AudioFileDecoder.h"

#include <vector>

class CID3v2Read;

// The reader of compressed songs: MP3, AAC and ALAC in one or two channels,
// decoded at the file's own rate into 32-bit integer planes. With metadata
// reading on, the record is filled from the container's texts, then the
// ID3v2 tag (or, without one, the ID3v1 tag), then the MP4 item list, each
// filling what the earlier ones left empty; sort names, replay gain, disc
// number, date and time come from the ID3v2 tag whenever it has them.
class CAExtAudioFileRead : public CPcmFileReadBase
{
public:
    static const char* const m_sMp3ID;
    static const char* const m_sAacID;
    static const char* const m_sAppleLosslessID;
    static const char* const m_sNoID;

    explicit CAExtAudioFileRead(bool readMetadata);
    ~CAExtAudioFileRead() override;

    // 0 ready, 2 the file cannot be opened or decoded, 3 not 1- or 2-channel
    // MP3, AAC or ALAC.
    int OpenFile(const wchar_t* path) override;
    void CloseFile() override;
    const char* GetFormatUniqueID() override;
    void ExtractData(long long start, long long end) override;
    long long GetAbsStartSample() override { return m_llStartSample; }
    unsigned GetAttachedPictureSize() override { return m_uiPictureSize; }
    unsigned ReadAttachedPicture(unsigned char* buffer, unsigned size) override;
    unsigned GetLyricsSize() override { return m_uiLyricsSize; }
    unsigned ReadLyrics(wchar_t* buffer, unsigned size) override;
    int OpenPostProc() override;

    bool IsLossless() override;
    bool IsVBR() override;
    unsigned GetBitRate() override;
    unsigned GetSampleRate() override;
    unsigned short GetBitsPerSample() override;
    unsigned short GetNumChannels() override;
    using CPcmFileReadBase::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override;
    unsigned ReadAudioData(int** planes, unsigned frames, unsigned offset) override;
    long long GetNumSamples() override { return m_llEndSample - m_llStartSample; }
    long long GetCurSamplePosition() override;
    long long SetCurSamplePosition(long long position) override;
    bool IsCompressed() override { return true; }
    bool AudioDataReadErrorOccured() override { return m_bReadError; }
    // The decoder does all audio access; there are no raw integers to read.
    unsigned long long ReadData(int) override { return 0; }

private:
    platform::codec::AudioFileDecoder* Decoder() const;
    bool CreateAudioBuffer();
    void SetupMetaData();
    void FillEmptyTextWithID3v2(CID3v2Read& reader);
    bool FillEmptyTextWithID3v1();
    void ReadItunesTextMetadata();
    unsigned ReadAttachedPictureID3v2(unsigned char* buffer, unsigned size);
    unsigned ReadAttachedPictureExtAudioFile(unsigned char* buffer, unsigned size);
    unsigned ReadAttachedPictureItunesMetadata(unsigned char* buffer, unsigned size);
    void ResetState();

    platform::codec::StreamFormat m_Format;
    long long m_llTotalFrames = 0;
    bool m_bReadMetadata;
    unsigned m_uiStatedBitRate = 0;
    unsigned m_uiAverageBitRate = 0;
    long long m_llTotalSamples = 0;
    long long m_llStartSample = 0;
    long long m_llEndSample = 0;
    unsigned m_uiPictureSize = 0;
    bool m_bPictureFromID3v2 = false;
    unsigned m_uiLyricsSize = 0;
    bool m_bReadError = false;
    std::wstring m_sPath;
    std::vector<int> m_aIntegerScratch[2];
};
