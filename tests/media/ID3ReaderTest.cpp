/*
 * Builds ID3v2 tags byte by byte, writes them to temporary files and reads them back through the
 * factory. openTag puts the tag between optional leading bytes and trailing filler, and ask calls
 * one getter and checks its length against the text. The tests go from the choice of reader class
 * through text decoding, genres, dates, descriptions and pictures to tags with false sizes. A tag
 * that opens can still answer with empty texts, so the tests check the reader pointer and the
 * answers separately.
 */
#include "media/ID3v2Read.h"
#include "media/TarnbyFileUtil.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tumbra::test;

namespace
{
constexpr unsigned kCapacity = 256;

// Opens the tag bytes (with some audio-like bytes after them) through the factory.
std::unique_ptr<CID3v2Read> openTag(const TempFolder& folder, const Bytes& tag, long long offset = 0)
{
    // The counter gives each call its own file name, so several readers can be open in one folder
    // without overwriting each other's file.
    static int serial = 0;
    const std::string name = "tag" + std::to_string(++serial) + ".mp3";
    // The 64 filler bytes matter to the tests with false sizes: a reader that runs past the tag
    // finds 0xFF there and returns too much.
    const Bytes file = join({ Bytes(static_cast<size_t>(offset), 0x55), tag, Bytes(64, 0xFF) });
    return std::unique_ptr<CID3v2Read>(TarnbyFileUtil::CreateID3v2ReadObject(writeTemp(folder, name.c_str(), file).c_str(), offset));
}

// Calls a getter through a member pointer, so one helper serves every question with this
// signature. The returned length must leave out the terminator, and an empty answer must still be
// terminated or wcslen would run on.
std::wstring ask(CID3v2Read& reader, unsigned (CID3v2Read::*question)(wchar_t*, unsigned))
{
    wchar_t text[kCapacity];
    const unsigned length = (reader.*question)(text, kCapacity);
    EXPECT_EQ(length, std::wcslen(text));
    return text;
}
} // namespace

TEST(ID3v2Factory, PicksTheClassOfTheVersion)
{
    TempFolder folder;
    EXPECT_EQ(openTag(folder, bytes("no tag here")), nullptr);
    auto v22 = openTag(folder, id3Tag(2, id3Text(2, "TT2", "a")));
    // The tag starts 100 bytes into the file, so the reader has to add that offset to its file
    // positions to find the title asked for below.
    auto v23 = openTag(folder, id3Tag(3, id3Text(3, "TIT2", "a")), 100);
    auto v24 = openTag(folder, id3Tag(4, id3Text(4, "TIT2", "a")));
    // Version 2.5 gets the 2.4 reader, so its frames are built in the 2.4 layout.
    auto v25 = openTag(folder, id3Tag(5, id3Text(4, "TIT2", "a")));
    ASSERT_TRUE(v22 && v23 && v24 && v25);
    EXPECT_EQ(dynamic_cast<CID3v2_3Read*>(v22.get()), nullptr);
    EXPECT_NE(dynamic_cast<CID3v2_3Read*>(v23.get()), nullptr);
    // The 2.3 reader must not pass for a 2.4 one, because the two read extended headers and
    // recording dates differently.
    EXPECT_EQ(dynamic_cast<CID3v2_4Read*>(v23.get()), nullptr);
    EXPECT_NE(dynamic_cast<CID3v2_4Read*>(v24.get()), nullptr);
    EXPECT_NE(dynamic_cast<CID3v2_4Read*>(v25.get()), nullptr);
    for (auto* reader : { v22.get(), v23.get(), v24.get() })
        EXPECT_EQ(ask(*reader, &CID3v2Read::ReadTitle), L"a");
}

TEST(ID3v2Reader, GenreIndexesBecomeNames)
{
    TempFolder folder;
    // A reference counts only when it opens the text and is closed: "17", "((17)" and "(1" stay as
    // stored, and so does "(200)", which has no name. Letters in parentheses other than RX and CR
    // end up as index 0, which is why "(Rock)" becomes Blues.
    const std::pair<const char*, const wchar_t*> cases[] = {
        { "(17)", L"Rock" },   { "(17)Rock", L"Rock" }, { "(RX)", L"Remix" }, { "(CR)", L"Cover" },
        { "((17)", L"((17)" }, { "17", L"17" },         { "(200)", L"(200)" }, { "(Rock)", L"Blues" },
        { "Rock", L"Rock" },   { "(1", L"(1" },
    };
    for (const auto& [stored, shown] : cases)
    {
        auto reader = openTag(folder, id3Tag(3, id3Text(3, "TCON", stored)));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ask(*reader, &CID3v2Read::ReadGenre), shown) << stored;
    }
}

TEST(ID3v2Reader, TextEncodings)
{
    TempFolder folder;
    struct Case
    {
        const char* what;
        Bytes body;
        std::wstring text;
    };
    // The bodies start with the encoding byte. With encoding 1 the first two bytes are taken as
    // the byte order mark whatever they are, so a text without one loses its first character and
    // the rest is read as little-endian. Encodings 2 and 3 are accepted in this 2.3 tag as well.
    const Case cases[] = {
        { "Latin-1, controls replaced", { 0, 'a', 0xE9, 0x01, 'b' }, L"a\u00e9_b" },
        { "UTF-16 FF FE little-endian", { 1, 0xFF, 0xFE, 0xE9, 0, 'x', 0 }, L"\u00e9x" },
        { "UTF-16 FE FF big-endian", { 1, 0xFE, 0xFF, 0, 0xE9, 0, 'x' }, L"\u00e9x" },
        { "UTF-16 without a mark loses two bytes", { 1, 'a', 0, 'b', 0, 'c', 0 }, L"bc" },
        { "UTF-16 big-endian without mark", { 2, 0, 'h', 0, 'i' }, L"hi" },
        { "UTF-8", { 3, 0xC3, 0xA9, 't', 0xC3, 0xA9 }, L"\u00e9t\u00e9" },
        { "several strings: the first", { 3, 'o', 'n', 'e', 0, 't', 'w', 'o' }, L"one" },
        { "encoding 4 is empty", { 4, 'a', 'b' }, L"" },
        { "nothing after the encoding", { 0 }, L"" },
    };
    for (const auto& c : cases)
    {
        auto reader = openTag(folder, id3Tag(3, id3Frame(3, "TIT2", c.body)));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ask(*reader, &CID3v2Read::ReadTitle), c.text) << c.what;
    }
}

TEST(ID3v2Reader, LongTextsAreCutToTheScratchAndTheCapacity)
{
    TempFolder folder;
    auto reader = openTag(folder, id3Tag(3, id3Text(3, "TALB", std::string(2000, 'z'))));
    ASSERT_NE(reader, nullptr);
    std::vector<wchar_t> large(2048);
    // The caller's buffer could hold all 2000 characters, so the limit here is the reader's own
    // scratch space of 512 with one place for the terminator.
    EXPECT_EQ(reader->ReadAlbum(large.data(), 2048), 511u);
    wchar_t small[4];
    // With the smaller buffer the capacity decides instead: four places give three characters and
    // the terminator.
    EXPECT_EQ(reader->ReadAlbum(small, 4), 3u);
    EXPECT_EQ(std::wstring(small), L"zzz");
}

TEST(ID3v2Reader, WhatEndsOrRefusesTheSearch)
{
    TempFolder folder;
    // A zero-sized frame is padding: frames after it are not seen.
    auto padded = openTag(folder, id3Tag(3, join({ id3Text(3, "TALB", "A"), id3Frame(3, "TPE1", {}),
                                                   id3Text(3, "TIT2", "hidden") })));
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(ask(*padded, &CID3v2Read::ReadAlbum), L"A");
    // The title is in the tag, but the empty TPE1 frame before it ends the search. The album comes
    // earlier and is still found.
    EXPECT_EQ(ask(*padded, &CID3v2Read::ReadTitle), L"");

    // An unsynchronised tag opens but answers nothing.
    auto unsynchronised = openTag(folder, id3Tag(3, id3Text(3, "TIT2", "x"), 0x80));
    ASSERT_NE(unsynchronised, nullptr);
    EXPECT_EQ(ask(*unsynchronised, &CID3v2Read::ReadTitle), L"");

    // A frame with a format flag is not read; a compressed frame before the
    // wanted one is passed over by its size alone.
    auto flagged = openTag(folder, id3Tag(3, join({ id3Frame(3, "TIT2", { 0, 'z', 'z', 'z', 'z' }, 0x80),
                                                    id3Text(3, "TALB", "after") })));
    ASSERT_NE(flagged, nullptr);
    // The refused title gives an empty text, not the raw bytes, and the search for the album still
    // gets past it.
    EXPECT_EQ(ask(*flagged, &CID3v2Read::ReadTitle), L"");
    EXPECT_EQ(ask(*flagged, &CID3v2Read::ReadAlbum), L"after");
}

TEST(ID3v2Reader, ExtendedHeadersAndFooters)
{
    TempFolder folder;
    // 2.3: a 4-byte size that leaves out itself; 2.4: a syncsafe size that
    // counts the whole header; a 2.4 footer ends the frames 10 bytes early.
    const Bytes v23 = id3Tag(3, join({ bigEndian(6, 4), Bytes(6, 0), id3Text(3, "TIT2", "three") }), 0x40);
    // Here 6 covers the four size bytes and the two after them, while the 2.3 header above takes 4
    // + 6 = 10 bytes. Reading the 2.3 size the 2.4 way would start the frame search on zeros, and
    // the reverse mistake would start it behind the TIT2 id.
    const Bytes v24 = id3Tag(4, join({ syncsafe(6), { 1, 0 }, id3Text(4, "TIT2", "four") }), 0x40);
    auto three = openTag(folder, v23);
    auto four = openTag(folder, v24);
    ASSERT_TRUE(three && four);
    EXPECT_EQ(ask(*three, &CID3v2Read::ReadTitle), L"three");
    EXPECT_EQ(ask(*four, &CID3v2Read::ReadTitle), L"four");
}

TEST(ID3v2Reader, DescribedTextsMatchTheirDescriptionExactly)
{
    TempFolder folder;
    const auto userText = [](const std::string& description, const std::string& value) {
        return id3Frame(3, "TXXX", join({ { 0 }, bytes(description), { 0 }, bytes(value) }));
    };
    // The description "gu" is only the beginning of "guitarist", so a prefix comparison would
    // return "x" for the guitarist. Description and value have a byte order mark each, and the
    // description ends with two zero bytes.
    const Bytes utf16 = id3Frame(3, "TXXX", join({ { 1, 0xFF, 0xFE }, { 'g', 0, 'u', 0, 0, 0 }, { 0xFF, 0xFE, 'x', 0 } }));
    auto reader = openTag(folder, id3Tag(3, join({ userText("replaygain_track_gain", "wrong case"), utf16,
                                                   userText("REPLAYGAIN_TRACK_GAIN", "-3 dB"),
                                                   userText("guitarist", "Ann") })));
    ASSERT_NE(reader, nullptr);
    // The lower-case frame comes first in the tag, so a comparison that ignored case would return
    // "wrong case".
    EXPECT_EQ(ask(*reader, &CID3v2Read::ReadTrackReplayGain), L"-3 dB");
    EXPECT_EQ(ask(*reader, &CID3v2Read::ReadGuitarist), L"Ann");
    EXPECT_EQ(ask(*reader, &CID3v2Read::ReadAlbumReplayGain), L"");
}

TEST(ID3v2Reader, RecordingDateAndTimeInTheirShapes)
{
    TempFolder folder;
    struct Case
    {
        int version;
        Bytes frames;
        std::wstring date, time;
    };
    // Parts that are not known stay blank, but the separators remain. TDAT and TDA put the day
    // before the month, so "0407" becomes 07-04, and TIME has no seconds, so they read 00. A 2.3
    // tag takes just the year from TDRC, whereas a 2.4 tag takes as much of the date and time as
    // is there.
    const Case cases[] = {
        { 3, {}, L"    -  -  ", L"  :  :  " },
        { 3, join({ id3Text(3, "TYER", "2019"), id3Text(3, "TDAT", "0407"), id3Text(3, "TIME", "2130") }),
          L"2019-07-04", L"21:30:00" },
        { 3, id3Text(3, "TDRC", "2019-07-04T21:30:15"), L"2019-  -  ", L"  :  :  " },
        { 4, id3Text(4, "TDRC", "2019-07-04T21:30:15"), L"2019-07-04", L"21:30:15" },
        { 4, id3Text(4, "TDRC", "2019-07"), L"2019-07-  ", L"  :  :  " },
        { 2, join({ id3Text(2, "TYE", "1999"), id3Text(2, "TDA", "3112"), id3Text(2, "TIM", "0805") }),
          L"1999-12-31", L"08:05:00" },
    };
    for (const auto& c : cases)
    {
        auto reader = openTag(folder, id3Tag(c.version, c.frames));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(ask(*reader, &CID3v2Read::ReadRecDateFormatted), c.date);
        EXPECT_EQ(ask(*reader, &CID3v2Read::ReadRecTimeFormatted), c.time);
    }
}

TEST(ID3v2Reader, PicturesOfTheFirstUsableFrame)
{
    TempFolder folder;
    const Bytes png = { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    // The first picture has the wanted type 3 but the format BMP, and it is passed over for the
    // PNG behind it.
    const Bytes v22 = id3Tag(2, join({ id3Frame(2, "PIC", join({ { 0 }, bytes("BMP"), { 3 }, { 0 }, { 9, 9 } })),
                                       id3Frame(2, "PIC", join({ { 0 }, bytes("PNG"), { 3 }, bytes("desc"), { 0 }, png })) }));
    // The first frame holds a one-byte picture of type 4. The second has type 3 and a UTF-16
    // description, so the picture starts after a two-byte terminator; stopping at the first zero
    // byte would put description bytes in front of it.
    const Bytes v23 = id3Tag(3, join({ id3Frame(3, "APIC", join({ { 0 }, bytes("image/png"), { 0, 4 }, { 0 }, { 7 } })),
                                       id3Frame(3, "APIC", join({ { 1 }, bytes("image/png"), { 0, 3 },
                                                                   { 0xFF, 0xFE, 'd', 0, 0, 0 }, png })) }));
    for (const Bytes& tag : { v22, v23 })
    {
        auto reader = openTag(folder, tag);
        ASSERT_NE(reader, nullptr);
        // A null buffer asks for the size alone, so a caller can allocate that much and call again
        // with the same type.
        EXPECT_EQ(reader->ReadAttachedPictureFrame(nullptr, 0, 3), png.size());
        Bytes picture(png.size());
        EXPECT_EQ(reader->ReadAttachedPictureFrame(picture.data(), static_cast<unsigned>(picture.size()), 3), png.size());
        EXPECT_EQ(picture, png);
        Bytes small(png.size() - 1, 0xEE);
        // A buffer one byte too small gets no partial picture: the result is 0 and the buffer is
        // filled with zeros, which the 0xEE beforehand makes visible.
        EXPECT_EQ(reader->ReadAttachedPictureFrame(small.data(), static_cast<unsigned>(small.size()), 3), 0u);
        EXPECT_EQ(small, Bytes(png.size() - 1, 0));
        EXPECT_EQ(reader->ReadAttachedPictureFrame(nullptr, 0, 5), 0u);
    }
    // Type -1 takes the first frame that got as far as its type.
    auto any = openTag(folder, v23);
    // The single byte is the picture of the type 4 frame, so the type 3 frame after it is not
    // preferred.
    EXPECT_EQ(any->ReadImageFrontCover(nullptr, 0), 1u);
}

TEST(ID3v2Reader, LyricsKeepTheirLineBreaks)
{
    TempFolder folder;
    const Bytes lyrics = id3Frame(3, "USLT", join({ { 0 }, bytes("eng"), bytes("intro"), { 0 }, bytes("line 1\nline 2") }));
    auto reader = openTag(folder, id3Tag(3, lyrics));
    ASSERT_NE(reader, nullptr);
    // The count is 6 + 1 + 6 characters without the terminator. The language code and the
    // description "intro" are not part of it, and the line break is kept, not replaced like the
    // control character in the title test.
    EXPECT_EQ(reader->ReadLyrics(nullptr, 0), 13u);
    EXPECT_EQ(ask(*reader, &CID3v2Read::ReadLyrics), L"line 1\nline 2");
}

TEST(ID3v2Reader, PublisherIsrcAndWebPages)
{
    TempFolder folder;
    auto reader = openTag(folder, id3Tag(3, join({ id3Text(3, "TPUB", "Label"), id3Text(3, "TSRC", "GBAYE0000351"),
                                                   id3Frame(3, "WPUB", bytes("http://label.example/")) })));
    // The getters below are called on the 2.3 class, so the pointer from the factory has to be
    // cast first.
    auto* v23 = dynamic_cast<CID3v2_3Read*>(reader.get());
    ASSERT_NE(v23, nullptr);
    wchar_t text[kCapacity];
    v23->ReadPublisher(text, kCapacity);
    EXPECT_EQ(std::wstring(text), L"Label");
    v23->ReadISRC(text, kCapacity);
    EXPECT_EQ(std::wstring(text), L"GBAYE0000351");
    v23->ReadPublisherOfficialWebsite(text, kCapacity);
    EXPECT_EQ(std::wstring(text), L"http://label.example/");
    // The tag has no such frame, which gives length 0, not the publisher's address.
    EXPECT_EQ(v23->ReadArtistOfficialWebsite(text, kCapacity), 0u);
}

TEST(ID3v2Reader, SizesBeyondTheTagOrTheFileAreNotBelieved)
{
    TempFolder folder;
    // A tag that claims 256 MB, a frame that claims 4 GB, a picture and
    // lyrics whose frames run past the end of the file.
    const Bytes hugeTag = join({ bytes("ID3"), { 3, 0, 0 }, syncsafe(0x0FFFFFFF), id3Text(3, "TIT2", "ok") });
    const Bytes hugeFrame = id3Tag(3, join({ bytes("TIT2"), { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 }, { 0 }, bytes("cut") }));
    const Bytes hugePicture = join({ bytes("ID3"), { 3, 0, 0 }, syncsafe(0x0FFFFFFF), bytes("APIC"),
                                     bigEndian(0x7FFFFFFF, 4), { 0, 0 }, { 0 }, bytes("image/png"), { 0, 3, 0 },
                                     bytes("tail") });
    auto tag = openTag(folder, hugeTag);
    auto frame = openTag(folder, hugeFrame);
    auto picture = openTag(folder, hugePicture);
    ASSERT_TRUE(tag && frame && picture);
    EXPECT_EQ(ask(*tag, &CID3v2Read::ReadTitle), L"ok");
    // The tag's own size is correct here, so the frame is cut at the end of the tag and none of
    // the filler bytes follow "cut".
    EXPECT_EQ(ask(*frame, &CID3v2Read::ReadTitle), L"cut");
    // Only what the file holds: "tail" and the 64 bytes after the tag.
    EXPECT_EQ(picture->ReadImageFrontCover(nullptr, 0), 4u + 64u);
    EXPECT_EQ(ask(*picture, &CID3v2Read::ReadLyrics), L"");
}
