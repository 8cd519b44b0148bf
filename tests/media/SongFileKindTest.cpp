/*
 * Checks how a song file gets its kind and its metadata. Small files built byte by byte show that
 * the kind comes from the content and not from the extension, and files encoded by ffmpeg and lame
 * show the same path with real songs. GetFileKind names the kind, TUCreateAudioFile opens a song
 * by it, and TUCreateAudioFileOfKind takes the kind from the caller; both creators answer null
 * when they cannot open the file. Metadata is then asked for by key and comes back as text,
 * numbers included.
 */
#include "media/TUAudioFile.h"

#include "tests/media/MediaFixtures.h"
#include "tests/media/TagBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tumbra::test;

namespace
{
juce::String pathOf(const std::wstring& path)
{
    return juce::String(path.c_str());
}

// Fills a file head up to 64 bytes, so that a case is judged by its signature and not by being too
// short. A head that is already longer is kept whole.
Bytes padded(Bytes head, std::size_t size = 64)
{
    head.resize(std::max(size, head.size()), 0x11);
    return head;
}

TEST(SongFileKindTest, TheContentDecidesTheKind)
{
    TempFolder temp;
    const struct
    {
        const char* name;
        Bytes content;
        const char* kind;
    } cases[] = {
        { "short.mp3", Bytes(20, 0xff), "" },
        { "tagged.wav", padded(bytes("ID3\x03")), "MP3" }, // whatever the extension says
        { "frame.bin", padded({ 0xff, 0xfb, 0x90, 0x64 }), "MP3" },
        { "asf.wma", padded({ 0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11 }), "WMA" },
        { "song.aif", padded(join({ bytes("FORM"), bigEndian(100, 4), bytes("AIFF") })), "AIFF" },
        { "song.wav", padded(join({ bytes("RIFF"), littleEndian(100, 4), bytes("WAVE") })), "WAVE" }, // even unreadable
        { "junk.m4a", padded(join({ bigEndian(24, 4), bytes("ftypmp42") })), "" }, // no reader opens it
    };
    // The kind is read back from the file on disk, so each name's extension is present and can
    // mislead, as with the MP3 content in "tagged.wav".
    for (const auto& c : cases)
        EXPECT_EQ(CTUAudioFile::GetFileKind(pathOf(writeTemp(temp, c.name, c.content))), c.kind) << c.name;
    // Having a kind does not mean a song can be opened: these two were given WAVE and WMA above,
    // yet no object is made. The indexes 5 and 3 follow the order of the table.
    EXPECT_EQ(TUCreateAudioFile(pathOf(writeTemp(temp, "bad.wav", cases[5].content))), nullptr);
    EXPECT_EQ(TUCreateAudioFile(pathOf(writeTemp(temp, "asf.wma", cases[3].content))), nullptr);
    // A FIFO named like a song is not read (the read would wait for a writer).
    const juce::String fifo = temp.child("pipe.mp3").getFullPathName();
    // The FIFO has no writer, so a blocking open or read would hang the test. Naming the kind
    // outright, as below, must not get round that check.
    ASSERT_EQ(mkfifo(fifo.toRawUTF8(), 0600), 0);
    EXPECT_EQ(CTUAudioFile::GetFileKind(fifo), "");
    EXPECT_EQ(TUCreateAudioFileOfKind(fifo, "AAC"), nullptr);

}

TEST(SongFileKindTest, EverySongThePlayerReadsHasItsKindAndRealTime)
{
    // What ffmpeg writes: an ".mp4" and an ".m4a" of brand "isom", the
    // iTunes brand, Apple Lossless, and a bare AAC stream; two seconds each.
    const struct
    {
        const char* name;
        const char* command;
        const char* kind;
    } cases[] = {
        { "isom.mp4", "ffmpeg -v error -y -i {wav} -c:a aac {out}", "AAC" },
        { "isom.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -f mp4 {out}", "AAC" },
        { "ipod.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -f ipod {out}", "AAC" },
        { "lossless.m4a", "ffmpeg -v error -y -i {wav} -c:a alac {out}", "ALAC" },
        { "stream.aac", "ffmpeg -v error -y -i {wav} -c:a aac -f adts {out}", "AAC" },
    };
    // The same ".m4a" extension stands for AAC in two cases and for ALAC in another, so the codec
    // inside has to decide.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = mediaFixture(c.name, c.command, 2.0);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(CTUAudioFile::GetFileKind(path), c.kind);
        const auto song = TUCreateAudioFile(path);
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->GetMetaDataAsString(juce::String("Kind")), c.kind);
        // Encoders work in whole blocks of samples, so the length may differ a little from two
        // seconds.
        EXPECT_NEAR(song->GetMetaDataAsString(juce::String("Time")).getDoubleValue(), 2.0, 0.05);
        EXPECT_EQ(song->GetSampleRate(), 44100.0);
    }
}

TEST(SongFileKindTest, MP3TagsAnswerOnlyWithAnID3v2Tag)
{
    const std::string tagged = mediaFixture(
        "numbers.mp3", "lame --quiet --add-id3v2 --tt Riff --ta Band --tn 3/12 --tv TPOS=1 {wav} {out}", 2.0);
    const std::string plain = mediaFixture("untagged.mp3", "lame --quiet {wav} {out}", 2.0);
    auto song = TUCreateAudioFile(tagged);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("Kind")), "MP3");
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("Name")), "Riff");
    // One tag text, "3/12", is split at the slash into the track and the total.
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("TrackNumber")), "3");
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("TotalTracks")), "12");
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("DiscNumber")), "1");
    // The disc tag was written as plain "1", without a total, and the total then reads as 1.
    EXPECT_EQ(song->GetMetaDataAsString(juce::String("TotalDiscs")), "1");
    EXPECT_NEAR(song->GetMetaDataAsString(juce::String("Time")).getDoubleValue(), 2.0, 0.06);

    auto bare = TUCreateAudioFile(plain);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetMetaDataAsString(juce::String("Kind")), "MP3");
    // The length does not depend on a tag: it is still answered for the bare file, unlike the keys
    // below.
    EXPECT_NE(bare->GetMetaDataAsString(juce::String("Time")), "");
    for (const char* key : { "Name", "Artist", "TrackNumber", "Genre", "BPM" })
        EXPECT_EQ(bare->GetMetaDataAsString(juce::String(key)), "") << key;
}

TEST(SongFileKindTest, AACAtomsGiveTagsLengthAndBitRate)
{
    TempFolder temp;
    // A time scale of 600 units a second and a duration of 1200 units give the 2 seconds expected
    // below.
    const Bytes mvhd = atom("mvhd", join({ Bytes(12, 0), bigEndian(600, 4), bigEndian(1200, 4), Bytes(80, 0) }));
    // The sample rate is a 16.16 fixed-point number: 44100 in the upper two bytes, a zero fraction
    // in the lower two.
    const Bytes mp4a = atom("mp4a", join({ Bytes(24, 0), bigEndian(44100, 2), Bytes(2, 0) }));
    const Bytes trak = atom(
        "trak", atom("mdia", atom("minf", atom("stbl", atom("stsd", join({ Bytes(8, 0), mp4a }))))));
    auto ilst = [](const Bytes& items) {
        // The four zero bytes are the version and flags of "meta", which come before its child
        // atoms; a reader that does not skip them misses "ilst".
        return atom("udta", atom("meta", join({ Bytes(4, 0), atom("hdlr", Bytes(25, 0)), atom("ilst", items) })));
    };
    // The genre number counts from one, so 18 is entry 17 of the ID3 list, Rock. The track item
    // holds 0, 4 and 9 as 16-bit numbers: track 4 of 9.
    const Bytes items = join({ atom("gnre", dataAtom(0, bigEndian(18, 2))), atom("\xa9nam", dataAtom(1, bytes("Song"))),
                               atom("trkn", dataAtom(0, join({ bigEndian(0, 2), bigEndian(4, 2), bigEndian(9, 2) }))) });
    const Bytes file = join({ atom("ftyp", bytes("M4A \0\0\0\0")), atom("moov", join({ mvhd, trak, ilst(items) })),
                              atom("mdat", Bytes(63992, 0)) });

    auto song = TUCreateAudioFileOfKind(pathOf(writeTemp(temp, "song.m4a", file)), "AAC");
    ASSERT_NE(song, nullptr);
    // The bit rate follows from the audio data: 63992 bytes and the 8-byte atom header are 64000
    // bytes, or 512000 bits in 2 s, and 256000 bit/s is 250 times 1024. No tempo item was written,
    // and BPM then reads as 0.
    const std::pair<const char*, const char*> expected[] = {
        { "Genre", "Rock" }, { "BPM", "0" },      { "Name", "Song" },         { "TrackNumber", "4" },
        { "TotalTracks", "9" }, { "Time", "2" }, { "BitRate", "250" }, { "Kind", "AAC" },
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(song->GetMetaDataAsString(juce::String(key)), value) << key;
    EXPECT_EQ(song->GetSampleRate(), 44100.0);

    // Genre number 0 lies below the first entry, so it must not be used as an index. This file
    // also has no track and no audio data, and still opens.
    const Bytes unknown = join({ atom("ftyp", bytes("M4A \0\0\0\0")),
                                 atom("moov", join({ mvhd, ilst(atom("gnre", dataAtom(0, bigEndian(0, 2)))) })) });
    auto other = TUCreateAudioFileOfKind(pathOf(writeTemp(temp, "other.m4a", unknown)), "AAC");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetMetaDataAsString(juce::String("Genre")), "Unknown");

    // An item claiming four gigabytes ends the list; what came before stays.
    const Bytes huge = join({ atom("ftyp", bytes("M4A \0\0\0\0")),
                              atom("moov", join({ mvhd, ilst(join({ atom("\xa9nam", dataAtom(1, bytes("Kept"))),
                                                                    bigEndian(0xfffffff0u, 4), bytes("\xa9" "ART") })) })) });
    // The claimed size, 0xfffffff0, reaches far past the end of the file, and adding it to a
    // 32-bit position could wrap round. The song must open all the same.
    auto cut = TUCreateAudioFileOfKind(pathOf(writeTemp(temp, "huge.m4a", huge)), "AAC");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetMetaDataAsString(juce::String("Name")), "Kept");
    EXPECT_EQ(cut->GetMetaDataAsString(juce::String("Artist")), "");
}
} // namespace
