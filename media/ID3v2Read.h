#pragma once

#include "media/BinaryFile64.h"

// The picture type byte of an ID3v2 picture frame, or -1 for any type.
using eID3v2PictureType = int;

// Reads an ID3v2 tag found at a given offset of a file (0 in an MP3 file, the
// body of an "ID3 " chunk in WAV or AIFF), one question a frame. This class
// reads version 2.2; CID3v2_3Read and CID3v2_4Read the later versions.
//
// Every text question takes a wide buffer and its capacity in characters,
// clears the buffer, writes a terminated text of at most capacity - 1
// characters and returns its length (0 when the frame is missing or cannot be
// read). No size in the tag is trusted: the frame area ends at the tag's end
// and the file's end, and every frame inside it.
class CID3v2Read : public CBinaryFile64
{
public:
    CID3v2Read();
    ~CID3v2Read() override;

    // 0 when an ID3v2 header is at the offset, 2 otherwise (the reader is
    // then closed).
    int OpenFile(const wchar_t* path, long long offset);
    unsigned short GetID3v2Version() const { return m_usVersion; }

    virtual unsigned ReadAlbum(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadAlbumArtist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadTitle(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadArtist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadComposer(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadGuitarist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortGuitarist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadEncodingDevice(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadBPM(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadGrouping(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadTrackNumber(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadDiscNumber(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadCompilation(wchar_t* buffer, unsigned capacity);
    // With a null buffer: the size in bytes of the lyrics text in the tag.
    virtual unsigned ReadLyrics(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortArtist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortAlbum(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortAlbumArtist(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortTitle(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadSortComposer(wchar_t* buffer, unsigned capacity);
    // The genre with "(n)", "(RX)" and "(CR)" turned into names.
    virtual unsigned ReadGenre(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadRecYear(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadRecDate(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadRecTime(wchar_t* buffer, unsigned capacity);
    // "YYYY-MM-DD" and "HH:MM:SS" with blanks where the tag says nothing;
    // these always answer.
    virtual unsigned ReadRecDateFormatted(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadRecTimeFormatted(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadTrackReplayGain(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadAlbumReplayGain(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadPeakTrackAmplitude(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadPeakAlbumAmplitude(wchar_t* buffer, unsigned capacity);

    // The picture of the first picture frame of any type. With a null buffer
    // its size; with a buffer that holds it, the bytes read; otherwise the
    // buffer is cleared and 0 returned.
    unsigned ReadImageFrontCover(unsigned char* buffer, unsigned size) { return ReadAttachedPictureFrame(buffer, size, -1); }
    virtual unsigned ReadAttachedPictureFrame(unsigned char* buffer, unsigned size, eID3v2PictureType type);

    static unsigned DecodeSize4x7bit(const unsigned char* bytes);

protected:
    struct FrameHeader
    {
        char id[5] = {};
        long long size = 0;
        unsigned char formatFlags = 0;
        long long dataStart = 0; // after the header
        long long dataEnd = 0;   // the claimed end, cut to the frame area
    };

    virtual bool ReadID3v2Header();
    virtual unsigned ReadStandardTextFrame(wchar_t* buffer, unsigned capacity, const char* id);
    virtual unsigned ReadTextFrameWithDescription(wchar_t* buffer, unsigned capacity, const char* id,
                                                  const char* description);
    virtual unsigned ReadUnsynchronisedLyricsFrame(wchar_t* buffer, unsigned capacity);
    // From the start of the frame area, or from the current position, to the
    // next frame with the id; leaves the position at its header.
    virtual bool FindFrame(const char* id, bool fromStart);

    // The frame identifier of this version for a question.
    virtual const char* PickID(const char* id22, const char* /*id23*/) const { return id22; }
    // Reads the frame header at the current position.
    virtual bool ReadFrameHeader(FrameHeader& header) { return ReadFrameHeaderOf(header, 3, false); }
    bool ReadFrameHeaderOf(FrameHeader& header, int idLength, bool hasFlags);
    // A frame size field of count bytes: plain big-endian up to 2.3.
    virtual long long DecodeFrameSize(const unsigned char* bytes, int count) const;
    // An unsynchronised (or, in 2.2, compressed) tag cannot be read frame by frame.
    virtual bool IsTagUnreadable() const { return (m_ucFlags & 0xC0) != 0; }

    // The text after an encoding byte up to end (at most 511 bytes).
    unsigned ReadTextWithEncoding(wchar_t* buffer, unsigned capacity, long long end);
    // An ISO-8859-1 description and value; false when the encoding is not 0.
    bool ReadTextWithEncodingAndDescription(wchar_t* buffer, unsigned capacity, long long end,
                                            wchar_t* description, unsigned descriptionCapacity);
    // Skips a terminated text in the given encoding; false for an unknown
    // encoding or a text that does not end before end.
    bool IgnoreCurrentText(int encoding, long long end);
    static unsigned TranslateGenreIndex(wchar_t* text, unsigned capacity);
    unsigned ReadURLFrame(wchar_t* buffer, unsigned capacity, const char* id);
    // A user text frame ("TXX" / "TXXX") by its description.
    unsigned ReadUserText(wchar_t* buffer, unsigned capacity, const char* description);
    // The date and time in their fixed shapes from the year, date and time frames.
    static unsigned FormatRecDate(wchar_t* buffer, unsigned capacity, const wchar_t* year, const wchar_t* month,
                                  const wchar_t* day);
    static unsigned FormatRecTime(wchar_t* buffer, unsigned capacity, const wchar_t* hours, const wchar_t* minutes,
                                  const wchar_t* seconds);

    void Reset();

    char m_acID[3];
    unsigned short m_usVersion = 0;
    unsigned char m_ucFlags = 0;
    unsigned m_uiTagSize = 0;
    long long m_llFrameStart = 0;
    long long m_llFrameEnd = 0;
    long long m_llTagOffset = 0;
};

// ID3v2.3: four-character frames, 32-bit frame sizes, frame flags, and the
// publisher, ISRC and web-page frames.
class CID3v2_3Read : public CID3v2Read
{
public:
    virtual unsigned ReadPublisher(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadISRC(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadAudioFileOfficialWebsite(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadArtistOfficialWebsite(wchar_t* buffer, unsigned capacity);
    virtual unsigned ReadPublisherOfficialWebsite(wchar_t* buffer, unsigned capacity);

protected:
    bool ReadID3v2Header() override;
    const char* PickID(const char*, const char* id23) const override { return id23; }
    bool ReadFrameHeader(FrameHeader& header) override { return ReadFrameHeaderOf(header, 4, true); }
    bool IsTagUnreadable() const override { return (m_ucFlags & 0x80) != 0; }
};

// ID3v2.4: syncsafe frame sizes, the extended header counted whole, the
// footer, and the date and time in one "TDRC" frame.
class CID3v2_4Read : public CID3v2_3Read
{
public:
    unsigned ReadRecDateFormatted(wchar_t* buffer, unsigned capacity) override;
    unsigned ReadRecTimeFormatted(wchar_t* buffer, unsigned capacity) override;

protected:
    bool ReadID3v2Header() override;
    long long DecodeFrameSize(const unsigned char* bytes, int) const override { return DecodeSize4x7bit(bytes); }
};
