#pragma once

#include "media/BinaryFile64.h"

// The 128-byte ID3v1 tag image exactly as stored: "TAG", title (30), artist
// (30), album (30), year (4), comment (30; in ID3v1.1 its byte 29 is 0 and
// byte 30 the track number), genre (1). Texts come back as stored bytes.
class CID3v1
{
public:
    static constexpr int kTagSize = 128;
    static constexpr int kGenreCount = 126;
    // The ID3v1 genre names with the Winamp extensions, 0 "Blues" to 125
    // "Dance Hall".
    static const char sm_ID3v1GenreList[kGenreCount][32];

    CID3v1() { Reset(); }
    virtual ~CID3v1() = default;

    // Takes the image when it starts with "TAG", else clears it.
    bool SetID3v1Tag(const unsigned char* image);
    void Reset();

    // Each fills a buffer of size bytes with a terminated text (trailing
    // blanks removed) and returns its length.
    unsigned GetSongTitle(char* buffer, unsigned size) const;
    unsigned GetArtist(char* buffer, unsigned size) const;
    unsigned GetAlbum(char* buffer, unsigned size) const;
    // "YYYY-  -  " trimmed, or the blank date when the year is not four characters.
    unsigned GetRecDateFormatted(char* buffer, unsigned size) const;
    // The ID3v1.1 track number as decimal text; empty without one.
    unsigned GetAlbumTrack(char* buffer, unsigned size) const;
    // Empty for a genre byte above 125.
    unsigned GetGenre(char* buffer, unsigned size) const;

protected:
    unsigned char m_aucTag[kTagSize];
};

class CID3v1FileRead : public CBinaryFile64, public CID3v1
{
public:
    // 0 with a tag, 2 when the file cannot be opened, 4 without a tag (the
    // file is then closed).
    int OpenFile(const wchar_t* path);
};
