#pragma once

#include "media/AiffFormat.h"
#include "media/AudioFileReadBase.h"
#include "media/PcmDataWindow.h"

#include <memory>

class CCdTextInfoRead;

// Reads AIFF files of 16- or 24-bit big-endian PCM in one or two channels,
// with the texts, picture and lyrics of an ID3v2 tag in an "ID3 " chunk.
// Marker chunks are not read.
class CAiffFileRead : public CPcmFileReadBase, public CAiffFormat
{
public:
    CAiffFileRead() = default;
    ~CAiffFileRead() override;

    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sAiffID; }
    void ExtractData(long long start, long long stop) override;
    long long GetAbsStartSample() override { return m_Window.GetAbsStartSample(); }
    unsigned GetAttachedPictureSize() override { return m_uiPictureSize; }
    unsigned ReadAttachedPicture(unsigned char* buffer, unsigned size) override;
    unsigned GetLyricsSize() override { return m_uiLyricsSize; }
    unsigned ReadLyrics(wchar_t* buffer, unsigned size) override;
    int OpenPostProc() override;
    unsigned long long ReadData(int count) override;

    unsigned GetSampleRate() override { return CAiffFormat::GetSampleRate(); }
    unsigned short GetBitsPerSample() override { return m_usBitsPerSample; }
    unsigned short GetNumChannels() override { return m_usChannels; }
    long long GetNumSamples() override { return m_Window.GetNumSamples(); }
    long long GetCurSamplePosition() override { return m_Window.GetCurSamplePosition(*this); }
    long long SetCurSamplePosition(long long position) override;
    using CPcmFileReadBase::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override;
    unsigned ReadAudioData(int** planes, unsigned frames, unsigned offset) override;
    bool AudioDataReadErrorOccured() override { return m_Window.ReadErrorOccurred(); }

    virtual long long GetID3v2DataStartPosition() { return m_llID3v2Start; }
    virtual bool ReadCommonChunk();
    virtual void SetupMetaData();
    virtual bool ReadFormHeader();
    virtual unsigned DecodePcmData(const unsigned char* bytes, int** planes, unsigned frames, unsigned offset);

    bool ReadID3Chunk();

protected:
    // Runs action on a tag reader opened inside the "ID3 " chunk, keeping the
    // file position; 0 without chunk or tag.
    template <typename Action>
    unsigned WithID3v2Tag(Action action);
    const char* FormType() const { return m_pszFormType; }

    long long m_llFormBodyStart = 0;
    long long m_llID3v2Start = 0;
    CPcmDataWindow m_Window;
    unsigned m_uiPictureSize = 0;
    unsigned m_uiLyricsSize = 0;
    const char* m_pszFormType = "AIFF";

private:
    static unsigned Decode(void* context, const unsigned char* bytes, int** planes, unsigned frames,
                           unsigned offset);
    void ResetState();
};

// AIFC with "sowt" compression: the same PCM little-endian, the form the
// tracks of a mounted audio CD take. Its texts come from the disc's CD-Text
// first.
class CAifcSowtFileRead : public CAiffFileRead
{
public:
    CAifcSowtFileRead();
    ~CAifcSowtFileRead() override;

    bool ReadCommonChunk() override;
    void SetupMetaData() override;
    bool ReadFormHeader() override;
    unsigned DecodePcmData(const unsigned char* bytes, int** planes, unsigned frames, unsigned offset) override;

    // Replaces the CD-Text reader (the disc texts of a mounted track).
    void SetCdTextReader(std::unique_ptr<CCdTextInfoRead> reader);

private:
    std::unique_ptr<CCdTextInfoRead> m_pCdText;
};
