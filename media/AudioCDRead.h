#pragma once

#include "media/AudioFileReadBase.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::cd
{
class AudioCDReader;
}
class CCdTextInfoRead;

// What both CD readers share: the audio part of a disc (from the first to
// the last audio track, a final data session's lead-in and lead-out cut
// off), a selected range of it, and one sector of 588 frames in hand. CD
// audio is 44,100 Hz, 16 bits, 2 channels; samples come at full 32-bit scale.
class CAudioCDReadBase : public CPcmFileReadBase
{
public:
    static constexpr int kSectorFrames = 588;
    // A data session after the audio starts this far after the audio ends:
    // 11,400 sectors of lead-out, lead-in and pregap.
    static constexpr long long kDataSessionGap = 6703200;

    CAudioCDReadBase();
    ~CAudioCDReadBase() override;

    unsigned long long ReadData(int count) override;
    int OpenPostProc() override { return 0; }
    unsigned GetSampleRate() override { return 44100; }
    unsigned short GetBitsPerSample() override { return 16; }
    unsigned short GetNumChannels() override { return 2; }
    long long GetNumSamples() override { return m_llRangeEnd - m_llRangeStart; }
    long long GetCurSamplePosition() override { return m_llBlockStart + m_uiBlockIndex; }
    long long SetCurSamplePosition(long long position) override;
    // start and end relative to the disc's audio start; an empty or
    // reversed range reaches to the end of the disc.
    void ExtractData(long long start, long long end) override;
    using CPcmFileReadBase::ReadAudioData;
    unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset) override;
    unsigned ReadAudioData(int** planes, unsigned frames, unsigned offset) override;
    const MarkerList& GetMarkers() override { return m_aMarkers; }

    // The disc reader's sector reads since it was opened (0 when closed).
    unsigned long long GetSectorReadCount() const;
    // Whether a sector of the range could not be read since the range was
    // chosen (ExtractData): those frames came out as silence, so what was
    // read is not the whole track.
    bool HasReadFailed() const noexcept { return m_bReadFailed; }

protected:
    void CloseDisc();
    // Finds the audio part of the open disc and selects all of it.
    void LayOutAudioPart();
    void ResetBlock();
    virtual void RebuildMarkers() = 0;
    virtual bool FillLeftoverChannels() const = 0;

    std::unique_ptr<platform::cd::AudioCDReader> m_pCD;
    bool m_bReadFailed = false;
    long long m_llDiscStart = 0;
    long long m_llDiscEnd = 0;
    long long m_llRangeStart = 0;
    long long m_llRangeEnd = 0;
    int m_aiSector[2][kSectorFrames] = {};
    unsigned m_uiBlockLength = 0;
    unsigned m_uiBlockIndex = 0;
    long long m_llBlockStart = 0;
    int m_iFirstAudioTrack = 0;
    int m_iLastAudioTrack = 0;
    MarkerList m_aMarkers;
};

// The whole audio part of a disc as one song: a marker at every audio
// track, the disc's CD-Text album and performer, and its disc identifier.
class CAudioCDRead : public CAudioCDReadBase
{
public:
    static const char* const m_sAudioCdID; // "CD"

    explicit CAudioCDRead(bool readCdText);
    ~CAudioCDRead() override;

    // 0 opened, 1 no disc has the path's name, 2 the disc cannot be read.
    int OpenFile(const wchar_t* path) override;
    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sAudioCdID; }
    long long GetAbsStartSample() override { return m_llRangeStart - m_llDiscStart; }
    int GetMediaUniqueID() override { return static_cast<int>(m_uiDiscID); }

    virtual void SetupMetaDataFromAlbum();
    virtual void SetupPlayerMarkersFromAlbum();

    // Replaces the CD-Text reader.
    void SetCdTextReader(std::unique_ptr<CCdTextInfoRead> reader);

protected:
    void RebuildMarkers() override { SetupPlayerMarkersFromAlbum(); }
    bool FillLeftoverChannels() const override { return true; }

private:
    std::unique_ptr<CCdTextInfoRead> m_pCdText;
    bool m_bReadCdText;
    bool m_bCdTextOpen = false;
    unsigned m_uiDiscID = 0;
};

// The reader the CD import rips from: a disc opened by name prefix or by
// index, one audio track selected at a time.
class CTUAudioCDRead : public CAudioCDReadBase
{
public:
    static const char* const m_sAudioCdID; // "CDDA"

    CTUAudioCDRead();
    ~CTUAudioCDRead() override;

    // 0 opened, 1 none opened. The empty prefix opens the first disc.
    int OpenFile(const wchar_t* namePrefix) override;
    virtual int OpenFile(int index);
    void CloseFile() override;
    const char* GetFormatUniqueID() override { return m_sAudioCdID; }
    long long GetAbsStartSample() override { return m_llRangeStart; }
    virtual long long GetStartOffsetSamples() { return m_llRangeStart; }

    void SetupPlayerMarkers();
    int GetNumTracks() const;
    void EjectDisk() {}
    static std::vector<std::wstring> GetAvailableCDNames();
    // Selects audio track n (0 the first audio track); false leaves the
    // selection as it was.
    bool SelectTrack(int n);

    // The index of the opened disc among the available names; -1 until a
    // disc is opened by name.
    int m_iCDIndex = -1;

protected:
    void RebuildMarkers() override { SetupPlayerMarkers(); }
    bool FillLeftoverChannels() const override { return false; }
};
