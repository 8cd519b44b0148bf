/*
 * Reads the ID3v1 tag at the end of a song file and gives its fields as texts. CID3v1 keeps a copy
 * of the whole tag image, and the getters cut their field out of it at fixed offsets on each call.
 * CID3v1FileRead loads that image from a file, and a failed load leaves it zeroed.
 */
#include "media/ID3v1.h"

#include "foundation/TextUtil.h"

#include <cstdio>
#include <cstring>

// The tag's genre byte is the index into this list, so the order must not change: 0 is "Blues" and
// 17 is "Rock".
const char CID3v1::sm_ID3v1GenreList[kGenreCount][32] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk",
    "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer",
    "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam",
    "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "Acapella", "Euro-House", "Dance Hall",
};

namespace
{
// Field offsets in the tag image.
constexpr unsigned kTitle = 3, kArtist = 33, kAlbum = 63, kYear = 93, kComment = 97, kGenre = 127;
constexpr unsigned kTextField = 30, kYearField = 4;

// The width bounds the copy because a full field has no terminator: a title of 30 characters runs
// straight into the artist. Returns the length of the text as it stands in the buffer, or 0
// without a buffer.
unsigned copyField(char* buffer, unsigned size, const char* field, unsigned width)
{
    if (buffer == nullptr || size == 0)
        return 0;
    CTextUtil::CopyText(buffer, size, field, width, true, true, 0);
    return static_cast<unsigned>(std::strlen(buffer));
}
} // namespace

// The image must hold kTagSize bytes. One without the "TAG" mark also wipes the tag held before,
// so texts of an earlier song cannot linger.
bool CID3v1::SetID3v1Tag(const unsigned char* image)
{
    if (image == nullptr || std::memcmp(image, "TAG", 3) != 0)
    {
        Reset();
        return false;
    }
    std::memcpy(m_aucTag, image, kTagSize);
    return true;
}

void CID3v1::Reset() { std::memset(m_aucTag, 0, sizeof m_aucTag); }

unsigned CID3v1::GetSongTitle(char* buffer, unsigned size) const
{
    return copyField(buffer, size, reinterpret_cast<const char*>(m_aucTag + kTitle), kTextField);
}

unsigned CID3v1::GetArtist(char* buffer, unsigned size) const
{
    return copyField(buffer, size, reinterpret_cast<const char*>(m_aucTag + kArtist), kTextField);
}

unsigned CID3v1::GetAlbum(char* buffer, unsigned size) const
{
    return copyField(buffer, size, reinterpret_cast<const char*>(m_aucTag + kAlbum), kTextField);
}

unsigned CID3v1::GetRecDateFormatted(char* buffer, unsigned size) const
{
    char year[kYearField + 1] = {};
    char date[16];
    // A full four-digit year gives "1999-  -  ", with month and day left blank. A shorter one is
    // dropped, which keeps the text at ten characters either way.
    if (copyField(year, sizeof year, reinterpret_cast<const char*>(m_aucTag + kYear), kYearField) == kYearField)
        std::snprintf(date, sizeof date, "%s-  -  ", year);
    else
        std::snprintf(date, sizeof date, "    -  -  ");
    return copyField(buffer, size, date, static_cast<unsigned>(std::strlen(date)));
}

unsigned CID3v1::GetAlbumTrack(char* buffer, unsigned size) const
{
    // ID3v1.1: a zero byte before the last comment byte makes that byte the
    // track. An ID3v1.0 comment uses both bytes for text and has no track.
    char track[4] = {};
    // These are bytes 125 and 126 of the image, just before the genre at 127. Values 0 and 7 give
    // track "7"; the largest, 255, just fits the four-character buffer with its terminator.
    const unsigned char marker = m_aucTag[kComment + 28];
    const unsigned char number = m_aucTag[kComment + 29];
    if (marker == 0 && number != 0)
        std::snprintf(track, sizeof track, "%u", number);
    return copyField(buffer, size, track, sizeof track);
}

unsigned CID3v1::GetGenre(char* buffer, unsigned size) const
{
    // A byte outside the list gives an empty text. A zeroed tag has genre 0, so whether a tag was
    // found has to be taken from the result of SetID3v1Tag or OpenFile.
    const unsigned genre = m_aucTag[kGenre];
    return copyField(buffer, size, genre < kGenreCount ? sm_ID3v1GenreList[genre] : "", 32);
}

// Returns 0 with the tag loaded and the file still open, 2 when the file cannot be opened, and 4
// when it holds no tag, in which case it is closed again.
int CID3v1FileRead::OpenFile(const wchar_t* path)
{
    if (IsFileOpen())
        Close();
    Reset();
    if (Open(path) == -1)
        return 2;
    unsigned char image[kTagSize];
    // The size is checked first because a shorter file has no position kTagSize bytes before its
    // end.
    if (GetFileSize() >= kTagSize && Seek(-kTagSize, 2) >= 0 && Read(image, kTagSize) == kTagSize
        && SetID3v1Tag(image))
        return 0;
    Close();
    Reset();
    return 4;
}
