/*
 * Builds small MP4 files around a list of iTunes items and checks which texts and pictures the
 * reader takes from them. mp4With nests the items under moov, udta, meta and ilst behind a media
 * atom, and open writes the file and keeps the result next to the reader. OpenFile succeeds for
 * any of the existing files here, even without atoms, while FoundMetadata tells whether the list
 * was read through.
 */
#include "media/ItunesMP4MetadataRead.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

using namespace tumbra::test;

namespace
{
const Bytes kPng = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2 };

Bytes item(const std::string& type, const Bytes& children) { return atom(type, children); }

// The first byte is passed separately because a hex escape takes in every hex digit that follows:
// in "\xA9day" the letters d and a would become part of the number.
Bytes itunesItem(unsigned char prefix, const char* letters, const Bytes& children)
{
    return atom(std::string(1, static_cast<char>(prefix)) + letters, children);
}

// ftyp, a large mdat, then moov/udta/meta/ilst around the items.
Bytes mp4With(const Bytes& items, size_t mdatBytes = 100000)
{
    // The four zero bytes are the version and flags of meta, which come before its child atoms. A
    // reader that skipped just the 8-byte header would take them for an atom size.
    const Bytes meta = atom("meta", join({ { 0, 0, 0, 0 }, atom("hdlr", Bytes(25, 0)), atom("ilst", items) }));
    return join({ atom("ftyp", bytes("M4A \0\0\0\0")), atom("mdat", Bytes(mdatBytes, 0x33)),
                  atom("moov", join({ atom("mvhd", Bytes(100, 0)), atom("udta", meta) })) });
}

struct Opened
{
    ItunesMP4MetadataRead reader;
    bool opened = false;
};

void open(Opened& target, const Bytes& file)
{
    // The folder object ends with this call, so the getters that the tests call later must not
    // depend on it.
    TempFolder folder;
    target.opened = target.reader.OpenFile(writeTemp(folder, "song.m4a", file).c_str());
}
} // namespace

TEST(MP4Metadata, FindsTheItemsAfterALargeMediaAtom)
{
    const Bytes items = join({ itunesItem(0xA9, "nam", dataAtom(1, bytes("Title"))),
                               itunesItem(0xA9, "ART", dataAtom(1, bytes("Artist"))),
                               itunesItem(0xA9, "day", dataAtom(1, bytes("2001"))),
                               itunesItem(0xA9, "lyr", dataAtom(1, bytes("la\nla"))),
                               item("trkn", dataAtom(0, { 0, 0, 0, 3, 0, 12, 0, 0 })),
                               item("disk", dataAtom(1, bytes("1/2"))),
                               item("covr", join({ dataAtom(1, bytes("not a picture")), dataAtom(14, kPng) })) });
    Opened mp4;
    open(mp4, mp4With(items));
    ASSERT_TRUE(mp4.opened);
    EXPECT_TRUE(mp4.reader.FoundMetadata());
    std::string text;
    mp4.reader.GetTitle(&text);
    EXPECT_EQ(text, "Title");
    mp4.reader.GetArtist(&text);
    EXPECT_EQ(text, "Artist");
    mp4.reader.GetYear(&text);
    EXPECT_EQ(text, "2001");
    mp4.reader.GetLyrics(&text);
    EXPECT_EQ(text, "la\nla");
    mp4.reader.GetTrkNum(&text);
    // The string still held the lyrics, so this also shows that a getter clears it when it has no
    // text to give.
    EXPECT_EQ(text, ""); // binary track numbers are not texts
    mp4.reader.GetDiscNum(&text);
    EXPECT_EQ(text, "1/2");
    ItunesMP4MetadataRead::Picture picture;
    mp4.reader.GetPicture(picture);
    // The covr item starts with a data atom of type 1, which is passed over for the one of type
    // 14.
    EXPECT_EQ(picture.type, 14);
    EXPECT_EQ(picture.data, kPng);
}

TEST(MP4Metadata, OnlyTheFirstTextDataAtomCounts)
{
    const Bytes items = join({ item("trkn", join({ dataAtom(0, { 0, 1 }), dataAtom(1, bytes("4/9")), dataAtom(1, bytes("x")) })),
                               item("covr", dataAtom(1, bytes("text"))) });
    Opened mp4;
    open(mp4, mp4With(items, 10));
    std::string text;
    mp4.reader.GetTrkNum(&text);
    // The binary atom does not use up the choice: the first atom of type 1 wins, and the "x" after
    // it is ignored.
    EXPECT_EQ(text, "4/9");
    ItunesMP4MetadataRead::Picture picture;
    mp4.reader.GetPicture(picture);
    EXPECT_EQ(picture.type, 0);
    EXPECT_TRUE(picture.data.empty());
}

TEST(MP4Metadata, MalformedAtomsEndTheReadingAndKeepWhatCameBefore)
{
    // An item whose size runs past the list.
    Bytes overrun = itunesItem(0xA9, "alb", dataAtom(1, bytes("Album")));
    // Byte 3 is the lowest byte of the big-endian size, so the item now claims 40 bytes more than
    // it has, beyond the end of ilst.
    overrun[3] = static_cast<unsigned char>(overrun[3] + 40);
    const Bytes items = join({ itunesItem(0xA9, "nam", dataAtom(1, bytes("Before"))), overrun });
    Opened mp4;
    open(mp4, mp4With(items, 10));
    ASSERT_TRUE(mp4.opened);
    // A false result does not mean that the getters are empty, since the title read before the bad
    // item is kept.
    EXPECT_FALSE(mp4.reader.FoundMetadata());
    std::string text;
    mp4.reader.GetTitle(&text);
    EXPECT_EQ(text, "Before");
    mp4.reader.GetAlbum(&text);
    EXPECT_EQ(text, "");

    // In the first case the letters "just" are read as a size of over a gigabyte. In the last, a
    // size of 4 would step to a place inside the atom's own header.
    const Bytes cases[] = {
        bytes("just some bytes, no atoms at all"),
        join({ atom("ftyp", Bytes(8, 0)), bigEndian(1, 4), bytes("mdat"), Bytes(16, 0) }),  // 64-bit size
        join({ atom("ftyp", Bytes(8, 0)), bigEndian(0x7FFFFFF0, 4), bytes("moov"), Bytes(16, 0) }), // huge moov
        join({ bigEndian(4, 4), bytes("moov") }), // smaller than its header
    };
    for (const auto& file : cases)
    {
        Opened broken;
        open(broken, file);
        EXPECT_TRUE(broken.opened);
        EXPECT_FALSE(broken.reader.FoundMetadata());
    }
    Opened missing;
    EXPECT_FALSE(missing.reader.OpenFile(L"/nonexistent/song.m4a"));
}
