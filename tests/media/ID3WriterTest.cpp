/*
 * Checks the bytes that the ID3v2.3 builder produces in memory and what the ID3v1 classes read
 * from a 128-byte tag. The builder's setters append frames in the order of the calls and return
 * the size of the new frame, or 0 when nothing was added. framesOf strips the tag header so that
 * frames can be compared byte for byte. The ID3v1 tests fill fixed offsets by hand and read them
 * through field.
 */
#include "media/ID3v1.h"
#include "media/ID3v2_3Create.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tumbra::test;

namespace
{
// The bytes after the 10-byte tag header.
Bytes framesOf(const CID3v2_3Create& tag)
{
    // An empty builder has no header either, so adding 10 to its pointer would form a range that
    // ends before it starts.
    const unsigned size = tag.GetBufFilledSize();
    return size == 0 ? Bytes() : Bytes(tag.GetBufferPtr() + 10, tag.GetBufferPtr() + size);
}

std::string field(const CID3v1& tag, unsigned (CID3v1::*get)(char*, unsigned) const)
{
    // The longest text in an ID3v1 tag has 30 characters, which leaves room for the terminator.
    char text[32];
    const unsigned length = (tag.*get)(text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}
} // namespace

TEST(ID3v2Writer, TextFramesInSingleBytesOrLittleEndianUtf16)
{
    struct Case
    {
        std::wstring title;
        Bytes frame;
    };
    // The size leaves out the 10-byte frame header: 1 + 5 + 1 = 7 for "Hello", and 1 + 2 + 8 + 2 =
    // 13 for the accented word with its byte order mark and two-byte terminator. A line break also
    // brings on UTF-16, even if the rest is plain ASCII.
    const Case cases[] = {
        { L"Hello", join({ bytes("TIT2"), { 0, 0, 0, 7, 0, 0, 0 }, bytes("Hello"), { 0 } }) },
        { L"Caf\u00e9", join({ bytes("TIT2"), { 0, 0, 0, 13, 0, 0, 1, 0xFF, 0xFE },
                               { 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, 0, 0 } }) },
        { L"a\nb", join({ bytes("TIT2"), { 0, 0, 0, 11, 0, 0, 1, 0xFF, 0xFE }, { 'a', 0, '\n', 0, 'b', 0, 0, 0 } }) },
    };
    for (const auto& c : cases)
    {
        CID3v2_3Create tag;
        EXPECT_EQ(tag.SetTitle(c.title), c.frame.size());
        EXPECT_EQ(framesOf(tag), c.frame);
    }
}

TEST(ID3v2Writer, TheHeaderCountsTheFramesInSevenBitBytes)
{
    CID3v2_3Create tag;
    EXPECT_EQ(tag.GetBufFilledSize(), 0u);
    EXPECT_EQ(tag.SetTitle(L""), 0u);
    // The frame has 212 bytes, more than 7 bits can hold. The syncsafe size is therefore 00 00 01
    // 54, where a plain big-endian one would be 00 00 00 D4.
    const unsigned frame = tag.SetAlbum(std::wstring(200, L'x'));
    EXPECT_EQ(tag.GetBufFilledSize(), 10 + frame);
    EXPECT_EQ(Bytes(tag.GetBufferPtr(), tag.GetBufferPtr() + 10),
              join({ bytes("ID3"), { 3, 0, 0 }, syncsafe(frame) }));
    EXPECT_EQ(frame, 10u + 1 + 200 + 1);
    tag.Clear();
    EXPECT_EQ(tag.GetBufFilledSize(), 0u);
}

TEST(ID3v2Writer, DateAndTimeFrames)
{
    CID3v2_3Create full;
    full.SetRecDateFormatted(L"2019-07-04");
    full.SetRecTimeFormatted(L"21:30:15");
    // The builder ends every text with its terminator.
    const auto text = [](const char* id, const char* value) { return id3Text(3, id, std::string(value, 5)); };
    EXPECT_EQ(framesOf(full), join({ text("TYER", "2019"), text("TDAT", "0407"), text("TIME", "2130") }));
    CID3v2_3Create year;
    // With the year alone there is no TDAT frame, not one with blanks.
    year.SetRecDateFormatted(L"2019");
    EXPECT_EQ(framesOf(year), text("TYER", "2019"));
}

TEST(ID3v2Writer, UserTextUrlAndPictureFrames)
{
    CID3v2_3Create tag;
    tag.SetTrackReplayGain(L"-6.5 dB");
    // The size 31 is 1 + 21 + 1 + 7 + 1: encoding, description, its terminator, value, its
    // terminator. Unlike the plain text frames, this one has a flag bit set.
    EXPECT_EQ(framesOf(tag), join({ bytes("TXXX"), { 0, 0, 0, 31, 0x40, 0 }, { 0 }, bytes("REPLAYGAIN_TRACK_GAIN"),
                                    { 0 }, bytes("-6.5 dB"), { 0 } }));
    CID3v2_3Create url;
    // A URL frame has no encoding byte to announce another character set, so an address with an
    // accented letter is refused and leaves nothing in front of the next one.
    EXPECT_EQ(url.SetPublisherOfficialWebsite(L"http://caf\u00e9.example/"), 0u);
    url.SetPublisherOfficialWebsite(L"http://x/");
    EXPECT_EQ(framesOf(url), id3Frame(3, "WPUB", join({ bytes("http://x/"), { 0 } })));

    const Bytes jpeg = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0 };
    CID3v2_3Create picture;
    picture.SetImageFrontCover(jpeg.data(), static_cast<unsigned>(jpeg.size()));
    EXPECT_EQ(framesOf(picture), id3Frame(3, "APIC", join({ { 0 }, bytes("image/jpeg"), { 0, 0, 0 }, jpeg })));
    Bytes notJpeg = jpeg;
    // Changing just the fourth byte makes the builder refuse the picture, so the first three are
    // not enough to pass as a JPEG.
    notJpeg[3] = 0xE2;
    const Bytes bmp = join({ bytes("BM"), Bytes(20, 0) });
    for (const Bytes& other : { notJpeg, bmp })
    {
        CID3v2_3Create refused;
        EXPECT_EQ(refused.SetImageFrontCover(other.data(), static_cast<unsigned>(other.size())), 0u);
        EXPECT_EQ(refused.GetBufFilledSize(), 0u);
    }
}

TEST(ID3v1, ReadsTheTagAtTheEnd)
{
    Bytes tag(128, 0);
    auto put = [&tag](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), tag.begin() + static_cast<long>(at)); };
    put(0, "TAG");
    put(3, "Title  ");
    put(33, "Artist");
    put(93, "1987");
    // The track number is the last byte of the 30-byte comment at 97, and it counts because the
    // byte before it is zero.
    tag[97 + 29] = 12;
    tag[127] = 17;
    TempFolder folder;
    CID3v1FileRead reader;
    ASSERT_EQ(reader.OpenFile(writeTemp(folder, "song.mp3", join({ Bytes(500, 0xAA), tag })).c_str()), 0);
    EXPECT_EQ(field(reader, &CID3v1::GetSongTitle), "Title");
    EXPECT_EQ(field(reader, &CID3v1::GetArtist), "Artist");
    EXPECT_EQ(field(reader, &CID3v1::GetRecDateFormatted), "1987-  -");
    EXPECT_EQ(field(reader, &CID3v1::GetAlbumTrack), "12");
    EXPECT_EQ(field(reader, &CID3v1::GetGenre), "Rock");
    char text[4];
    // A capacity of 3 gives two characters and the terminator.
    EXPECT_EQ(reader.GetSongTitle(text, 3), 2u);
    EXPECT_STREQ(text, "Ti");
}

TEST(ID3v1, FieldEdgeCases)
{
    Bytes tag(128, 0);
    std::copy_n("TAG", 3, tag.begin());
    std::copy_n("19 ", 3, tag.begin() + 93);
    // The comment fills all 30 bytes, so the byte before the last is a letter and the last one
    // must not be read as a track number.
    std::copy_n("last two chars of a v1.0 comment", 30, tag.begin() + 97);
    tag[127] = 255;
    CID3v1 image;
    ASSERT_TRUE(image.SetID3v1Tag(tag.data()));
    EXPECT_EQ(field(image, &CID3v1::GetGenre), "");
    EXPECT_EQ(field(image, &CID3v1::GetRecDateFormatted), "    -  -");
    EXPECT_EQ(field(image, &CID3v1::GetAlbumTrack), "");
    tag[0] = 'X';
    EXPECT_FALSE(image.SetID3v1Tag(tag.data()));

    // The names are compared letter for letter, so respelling an entry in the list makes this test
    // fail.
    const std::pair<int, const char*> genres[] = { { 0, "Blues" }, { 14, "R&B" }, { 29, "Jazz+Funk" },
                                                   { 40, "AlternRock" }, { 67, "Psychadelic" }, { 85, "Bebob" },
                                                   { 123, "Acapella" }, { 125, "Dance Hall" } };
    for (const auto& [index, name] : genres)
        EXPECT_STREQ(CID3v1::sm_ID3v1GenreList[index], name);
}

TEST(ID3v1, ShortFilesAndFilesWithoutATag)
{
    TempFolder folder;
    CID3v1FileRead reader;
    // With 3 + 124 = 127 bytes the file is one short of a whole tag. It gets the same result as a
    // file without a tag, and the reader is left closed.
    EXPECT_EQ(reader.OpenFile(writeTemp(folder, "short", join({ bytes("TAG"), Bytes(124, 0) })).c_str()), 4);
    EXPECT_FALSE(reader.IsFileOpen());
    EXPECT_EQ(reader.OpenFile(writeTemp(folder, "untagged", Bytes(300, 0)).c_str()), 4);
    EXPECT_EQ(reader.OpenFile(L"/nonexistent/file.mp3"), 2);
}
