#pragma once

#include "media/AudioFileReadBase.h"
#include "media/PcmDataWindow.h"
#include "media/WavFormat.h"

class CID3v2Read;

// Reads RIFF/WAVE files of 16-, 24- or 32-bit integer or 32-bit float PCM in
// one to eight channels, with the LIST/INFO texts, an ID3v2 tag in an "id3 "
// chunk inside (or after) the INFO list, and the cue points as markers.
class CWavFileRead : public CPcmFileReadBase, public CWavFormat
{
public:
    // The players' planes stop at eight channels; a wider file is refused
    // rather than written past their end.
    static constexpr unsigned short kMaxChannels = 8;

    CWavFileRead() = default;
    ~CWavFileRead() override;

    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sWavID; }
    void ExtractData(long long start, long long stop) override;
    long long GetAbsStartSample() override { return m_Window.GetAbsStartSample(); }
    unsigned GetAttachedPictureSize() override { return m_uiPictureSize; }
    unsigned ReadAttachedPicture(unsigned char* buffer, unsigned size) override;
    int OpenPostProc() override;
    unsigned long long ReadData(int count) override;

    unsigned GetSampleRate() override { return m_uiSampleRate; }
    unsigned short GetBitsPerSample() override { return m_usBitsPerSample; }
    unsigned short GetNumChannels() override { return m_usChannels; }
    bool IsFloatingPoint() override { return m_usFormatTag == 3; }
    long long GetNumSamples() override { return m_Window.GetNumSamples(); }
    long long GetCurSamplePosition() override { return m_Window.GetCurSamplePosition(*this); }
    long long SetCurSamplePosition(long long position) override;
    using CPcmFileReadBase::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override;
    unsigned ReadAudioData(int** planes, unsigned frames, unsigned offset) override;
    const MarkerList& GetMarkers() override { return m_aMarkers; }
    bool AudioDataReadErrorOccured() override { return m_Window.ReadErrorOccurred(); }

    virtual long long GetID3v2DataStartPosition() { return m_llID3v2Start; }
    virtual void SetupMetaData();
    virtual bool ReadFormatChunk();

    // The cue point at index of the table; false outside it.
    bool ReadCuePointData(CuePointData& record, int index);

protected:
    bool ReadListInfoChunk();
    bool ReadListInfoID3v2Chunk();
    void ReadListInfoChunkData(MetadataTag::MetadataText key, const char* id, bool onlyWhenEmpty);
    // The INFO texts into the record, each only when onlyWhenEmpty is clear
    // or the record's text is still empty.
    void ReadListInfoTexts(bool onlyWhenEmpty);
    // The ID3v2 tag's texts and picture after the file's own texts.
    void ReadID3v2Metadata();
    void FillEmptyTextWithID3v2(CID3v2Read& reader);
    void SetupPlayerMarkers();
    void ResetBuffer();

    long long m_llRiffBodyStart = 0;
    long long m_llListInfoStart = 0;
    long long m_llListInfoEnd = 0;
    long long m_llCueStart = 0;
    long long m_llCueEnd = 0;
    long long m_llID3v2Start = 0;
    CPcmDataWindow m_Window;
    unsigned m_uiPictureSize = 0;
    bool m_bHasPicture = false;
    MarkerList m_aMarkers;

private:
    static unsigned Decode(void* context, const unsigned char* bytes, int** planes, unsigned frames,
                           unsigned offset);
    void ResetState();
};

// The "bext" chunk of a Broadcast WAVE file, field by field as stored.
class CBextChunk
{
public:
    static constexpr unsigned kLength = 858;

    CBextChunk() { Initialize(); }
    virtual ~CBextChunk() = default;

    void Initialize();
    // Each field copied into destination: at most capacity - 1 bytes and the
    // field's width, up to a zero byte, trailing blanks removed, terminated.
    unsigned GetDescription(char* destination, unsigned capacity) const;
    unsigned GetOriginator(char* destination, unsigned capacity) const;
    unsigned GetOriginationDate(char* destination, unsigned capacity) const;
    unsigned GetOriginationTime(char* destination, unsigned capacity) const;
    unsigned GetCodingHistory(char* destination, unsigned capacity) const;
    // Reads the chunk from the file's position (at its identifier).
    void Read(IAbstractFilePeer& file);

    char m_acID[4];
    unsigned m_uiLength;
    char m_acDescription[256];
    char m_acOriginator[32];
    char m_acOriginatorReference[32];
    char m_acOriginationDate[10];
    char m_acOriginationTime[8];
    unsigned m_uiTimeReferenceLow;
    unsigned m_uiTimeReferenceHigh;
    unsigned short m_usVersion;
    unsigned char m_aucUMID[64];
    unsigned char m_aucReserved[190];
    char m_acCodingHistory[256];
};

// A WAV file that carries a "bext" chunk: its description, originator, date,
// time and coding history come first, the INFO texts fill what they leave.
class CBwfFileRead : public CWavFileRead
{
public:
    int OpenFile(const wchar_t* path) override;
    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sBwfID; }
    void SetupMetaData() override;

    const CBextChunk& GetBextChunk() const { return m_Bext; }

private:
    CBextChunk m_Bext;
};
