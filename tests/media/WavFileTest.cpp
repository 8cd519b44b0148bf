/*
 * Checks the WAV and broadcast WAV readers against files built byte by byte, and the WAV writer
 * against the exact bytes it leaves on disk, a read back, and in one case an outside program.
 * Samples travel as 32-bit integers with the 16-bit value in the upper half. Most audio is a ramp,
 * frame i holding i << 16 on the left and its negative on the right, so a sample tells which frame
 * it came from. Planes start with a filler pattern that reveals what a read left alone. A writer
 * must be closed or destroyed before its file is examined.
 */
#include "media/WavFileRead.h"
#include "media/WavFileWrite.h"
#include "tests/media/PcmFileBytes.h"
#include "tests/media/TestPlanes.h"
#include "tests/support/AllocationCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tumbra::test;
using ::testing::ElementsAre;

namespace
{
// Builds a 16-bit stereo file whose extra chunks follow the audio in the order given. The header
// takes 44 bytes and a frame 4, so further chunks start at 44 + 4 * frames.
Bytes plainWav(int frames, std::initializer_list<Bytes> extra = {})
{
    Bytes file = riffFile({ fmtChunk({}), riffChunk("data", pcm16Frames(frames)) });
    for (const auto& chunk : extra)
        file.insert(file.end(), chunk.begin(), chunk.end());
    // The RIFF length is the reader's business only for the header check.
    const Bytes length = littleEndian(file.size() - 8, 4);
    // The length at offset 4 leaves out the 8 bytes of "RIFF" and itself, and it has to be set
    // again because the extra chunks were appended after riffFile computed it. For plainWav(1000)
    // without extras it is 4044 - 8 = 4036.
    std::copy(length.begin(), length.end(), file.begin() + 4);
    return file;
}

Bytes id3Chunk(const std::string& title) { return riffChunk("id3 ", id3Tag(3, id3Text(3, "TIT2", title))); }
} // namespace

TEST(WavFileRead, OpensOnlyTheSupportedFormats)
{
    TempFolder folder;
    // A result of 0 means opened and 3 an unsupported format. The tag is 1 for integer and 3 for
    // float samples; it is compared only when the file opens, so refused cases carry 0.
    struct Case
    {
        const char* name;
        Bytes fmt;
        int result;
        unsigned short tag;
    };
    // The fmtChunk values are tag, channels, rate, bits and, optionally, the block size. 16-bit
    // stereo needs 4 bytes a frame, so a block size of 2 is refused. The extensible cases take
    // their tag from the sub-format: extensibleOtherGuid has the same tag 1 as extensible24 and is
    // still refused, so the rest of the GUID counts too.
    const Case cases[] = {
        { "pcm16", fmtChunk({}), 0, 1 },
        { "pcm24", fmtChunk({ 1, 2, 44100, 24 }), 0, 1 },
        { "pcm32", fmtChunk({ 1, 2, 44100, 32 }), 0, 1 },
        { "float32", fmtChunk({ 3, 2, 44100, 32 }), 0, 3 },
        { "pcm8", fmtChunk({ 1, 2, 44100, 8 }), 3, 0 },
        { "float24", fmtChunk({ 3, 2, 44100, 24 }), 3, 0 },
        { "blockAlignOff", fmtChunk({ 1, 2, 44100, 16, 2 }), 3, 0 },
        { "noChannels", fmtChunk({ 1, 0, 44100, 16 }), 3, 0 },
        { "nineChannels", fmtChunk({ 1, 9, 44100, 16 }), 3, 0 },
        { "extensible24", extensibleFmtChunk(2, 24, 1), 0, 1 },
        { "extensibleFloat", extensibleFmtChunk(2, 32, 3), 0, 3 },
        { "extensibleOtherGuid", extensibleFmtChunk(2, 24, 1, { 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x72 }), 3, 0 },
        { "extensibleAc3", extensibleFmtChunk(2, 16, 0x92), 3, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 48 bytes are whole stereo frames at each accepted width: 12 frames of 16 bits, 8 of 24
        // or 6 of 32.
        const auto path = writeTemp(folder, c.name, riffFile({ c.fmt, riffChunk("data", Bytes(48, 0)) }));
        CWavFileRead reader;
        EXPECT_EQ(reader.OpenFile(path.c_str()), c.result);
        EXPECT_EQ(reader.IsFileOpen(), c.result == 0);
        if (c.result == 0)
        {
            EXPECT_EQ(reader.IsFloatingPoint(), c.tag == 3);
        }
    }

    // One reader goes through three failures in a row. A file without a data chunk and one that is
    // not RIFF both give 4, a path that does not exist gives 2.
    CWavFileRead reader;
    EXPECT_EQ(reader.OpenFile(writeTemp(folder, "noData", riffFile({ fmtChunk({}) })).c_str()), 4);
    EXPECT_EQ(reader.OpenFile(writeTemp(folder, "aiff", iffFile("AIFF", {})).c_str()), 4);
    EXPECT_EQ(reader.OpenFile((folder.path() + "/missing.wav").toWideCharPointer()), 2);
}

TEST(WavFileRead, ThirtyTwoBitsDecodeByTheirTag)
{
    TempFolder folder;
    float value = 0.5f;
    // The bytes are copied in the host's order, which matches the file's little-endian order on a
    // little-endian machine.
    Bytes floatBits(4);
    std::memcpy(floatBits.data(), &value, 4);
    const Bytes sample = join({ floatBits, floatBits });
    for (unsigned tag : { 1u, 3u })
    {
        const auto path = writeTemp(folder, tag == 1 ? "int.wav" : "float.wav",
                                    riffFile({ fmtChunk({ tag, 2, 44100, 32 }), riffChunk("data", sample) }));
        CWavFileRead reader;
        ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
        TestPlanes planes(1);
        ASSERT_EQ(reader.ReadAudioData(planes.get(), 1, 0), 1u);
        int bits = 0;
        std::memcpy(&bits, &value, 4);
        // The same four bytes mean two things. Under tag 1 the bit pattern of 0.5f, 0x3F000000, is
        // the sample itself. Under tag 3 the value is scaled by 2^31, and 0.5 becomes 1 << 30.
        EXPECT_EQ(planes.data[0][0], tag == 1 ? bits : 1 << 30) << tag;
    }
}

TEST(WavFileRead, FindsTheId3TagAtTheTopLevelAndInsideTheInfoList)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        Bytes file;
        const wchar_t* title;
    };
    // The tag may stand inside the INFO list, after it, before it or without any list, with its
    // chunk name in small or capital letters. A usable INAM text wins over the tag's title; a list
    // that holds only IART leaves the title to the tag.
    const Case cases[] = {
        { "inside", plainWav(4, { infoList({ infoText("IART", "Artist"), id3Chunk("Tag title") }) }), L"Tag title" },
        { "after", plainWav(4, { infoList({ infoText("IART", "Artist") }), id3Chunk("After") }), L"After" },
        { "before", plainWav(4, { id3Chunk("Before"), infoList({ infoText("IART", "Artist") }) }), L"Before" },
        { "noList", plainWav(4, { id3Chunk("Alone") }), L"Alone" },
        { "capitals", plainWav(4, { riffChunk("ID3 ", id3Tag(3, id3Text(3, "TIT2", "Capitals"))) }), L"Capitals" },
        // A text with a line feed is ignored, so the tag's title shows.
        { "lineFeed", plainWav(4, { infoList({ infoText("INAM", "Two\nlines"), id3Chunk("Tag title") }) }),
          L"Tag title" },
        { "infoWins", plainWav(4, { infoList({ infoText("INAM", "Info title"), id3Chunk("Tag title") }) }),
          L"Info title" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWavFileRead reader;
        ASSERT_EQ(reader.OpenFile(writeTemp(folder, c.name, c.file).c_str()), 0);
        EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Title), c.title);
    }
}

TEST(WavFileRead, CuePointsInsideTheExtractedPartBecomeMarkers)
{
    TempFolder folder;
    // The third cue point, 60000, lies past the 50000 frames and must not show up as a marker.
    const auto path = writeTemp(folder, "cue.wav", plainWav(50000, { cueChunk({ 0, 44100, 60000 }) }));
    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(0u, 44100u));

    // From here positions count from frame 44100. The marker at 0 falls before the part and goes
    // away, the one at 44100 becomes 0, and 5900 frames remain.
    reader.ExtractData(44100, reader.GetNumSamples());
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(0u));
    EXPECT_EQ(reader.GetAbsStartSample(), 44100);
    EXPECT_EQ(reader.GetNumSamples(), 50000 - 44100);
    TestPlanes planes(1);
    reader.ReadAudioData(planes.get(), 1, 0);
    // 44100 does not fit a signed 16-bit sample and is stored as -21436; the shift on the right
    // wraps to the same 32-bit value.
    EXPECT_EQ(planes.data[0][0], 44100 << 16);
}

TEST(WavFileRead, AShortReadDeliversWhatIsLeftAndSilence)
{
    TempFolder folder;
    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(writeTemp(folder, "short.wav", plainWav(1000)).c_str()), 0);
    EXPECT_EQ(reader.SetCurSamplePosition(400), 400);

    // Room for the 256 frames skipped at the front plus the 1000 asked for.
    TestPlanes planes(1256);
    {
        // The planes are allocated before the counter starts, so that only the read itself is
        // measured.
        AllocationCounter allocations;
        EXPECT_EQ(reader.ReadAudioData(planes.get(), 1000, 256), 600u);
        EXPECT_EQ(allocations.count(), 0) << "reading allocates nothing";
    }
    // Frames 400 to 999 land at indexes 256 to 855. Index 255 keeps the filler, because nothing
    // before the offset may be written, and the 400 frames that could not be read become zeros up
    // to 1255.
    EXPECT_EQ(planes.data[0][255], 0x5A5A5A5A);
    EXPECT_EQ(planes.data[0][256], 400 << 16);
    EXPECT_EQ(planes.data[1][855], -(999 << 16));
    // The OR of both channels is zero only if each is zero. ASSERT stops at the first bad index
    // instead of reporting hundreds.
    for (int i = 856; i < 1256; ++i)
        ASSERT_EQ(planes.data[0][static_cast<std::size_t>(i)] | planes.data[1][static_cast<std::size_t>(i)], 0) << i;
    // The position advances by the 600 frames delivered, not the 1000 requested, and reaching the
    // end does not count as a read error.
    EXPECT_EQ(reader.GetCurSamplePosition(), 1000);
    EXPECT_FALSE(reader.AudioDataReadErrorOccured());

    // Positions are clamped to 0 through 1000, where 1000 is the end, just past the last frame.
    EXPECT_EQ(reader.SetCurSamplePosition(5000), 1000);
    EXPECT_EQ(reader.SetCurSamplePosition(-3), 0);
}

TEST(WavFileRead, ADataChunkLongerThanTheFileEndsWhereTheFileDoes)
{
    // A cut file, or one streamed with a size field it could not know: its
    // frames are the ones the file holds, read to the end without an error.
    TempFolder folder;
    Bytes file = plainWav(100);
    const Bytes claimed = littleEndian(4000, 4); // data says 1,000 frames, 100 are there
    // Offset 40 is the size field of the data chunk, the last four bytes of the 44-byte header.
    std::copy(claimed.begin(), claimed.end(), file.begin() + 40);
    file.push_back(0x55); // and half a frame more
    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(writeTemp(folder, "cut.wav", file).c_str()), 0);
    // 401 bytes follow the header. At 4 bytes a frame that makes 100 whole frames, and the odd
    // byte is dropped.
    EXPECT_EQ(reader.GetNumSamples(), 100);
    TestPlanes planes(1000);
    EXPECT_EQ(reader.ReadAudioData(planes.get(), 1000, 0), 100u);
    EXPECT_FALSE(reader.AudioDataReadErrorOccured());
    // The first index past the real frames holds silence, neither the stray 0x55 nor the filler.
    EXPECT_EQ(planes.data[0][100], 0);
}

TEST(BwfFileRead, TakesTheBextFieldsAndFillsEmptyOnesFromInfo)
{
    TempFolder folder;
    // Bext fields have fixed widths, so each text is filled up with zeros; without that, every
    // later field would shift.
    auto field = [](const std::string& text, std::size_t width) {
        Bytes out = bytes(text);
        out.resize(width, 0);
        return out;
    };
    // The empty first field is the description. The two runs of zeros cover the 10 bytes after the
    // time and the 254 up to the coding history, which starts at offset 602.
    const Bytes bext = riffChunk("bext", join({ field("", 256), field("Originator  ", 32), field("", 32),
                                                field("2024-05-06", 10), field("07:08:09", 8), Bytes(10, 0),
                                                Bytes(64 + 190, 0), field("A=PCM", 256) }));
    const auto path = writeTemp(folder, "broadcast.wav",
                                riffFile({ fmtChunk({}), bext, riffChunk("data", pcm16Frames(4)),
                                           infoList({ infoText("INAM", "Info title"), infoText("IART", "Info") }) }));
    CBwfFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    const MetadataTag& tag = *reader.GetMetadataTagPtr();
    // The title comes from INFO because the description is empty. The artist stays with the
    // originator, stripped of its trailing spaces, although INFO has an IART text as well.
    EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::Title), L"Info title");
    EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::Artist), L"Originator");
    EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::RecDate), L"2024-05-06");
    EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::RecTime), L"07:08:09");
    EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::EncodingDevice), L"A=PCM");
    EXPECT_STREQ(reader.GetFormatUniqueID(), "BWF");
    // The INFO list lies behind the audio, yet after opening the position must be back at the
    // first frame.
    EXPECT_EQ(reader.GetCurSamplePosition(), 0);

    // A WAV file without a bext chunk is not accepted by this reader, which then stays closed.
    CBwfFileRead plain;
    EXPECT_EQ(plain.OpenFile(writeTemp(folder, "plain.wav", plainWav(4)).c_str()), 4);
    EXPECT_FALSE(plain.IsFileOpen());
}

namespace
{
// Writes frames of a ramp (left i << 16, right -(i << 16)) and closes.
std::wstring writeWav(const TempFolder& folder, const char* name, unsigned frames, const std::wstring& title,
                      const MarkerList& markers = {})
{
    const auto path = std::wstring((folder.path() + "/" + name).toWideCharPointer());
    CWavFileWrite writer;
    // The checks here are EXPECT because ASSERT returns without a value and so does not compile in
    // a function that returns a string.
    EXPECT_EQ(writer.OpenFile(path.c_str(), 44100, 16, 2, 0), 0);
    TestPlanes planes(frames);
    for (unsigned i = 0; i < frames; ++i)
    {
        planes.data[0][i] = static_cast<int>(i << 16);
        planes.data[1][i] = -static_cast<int>(i << 16);
    }
    EXPECT_EQ(writer.WriteAudioData(planes.get(), frames), frames);
    // Title and markers are set after the audio but must be in place before CloseFile, as their
    // chunks follow the samples in the finished file.
    writer.GetMetadataTagPtr()->SetMetadataTextW(MetadataTag::Title, title, false);
    writer.SetMarkers(markers);
    writer.CloseFile();
    return path;
}
} // namespace

TEST(WavFileWrite, WritesTheCanonicalHeaderThenTheInfoList)
{
    TempFolder folder;
    const Bytes file = fileBytes(writeWav(folder, "title.wav", 1000, L"Song"));
    // Guards the fixed offsets below: if the file were too short, the test ends here instead of
    // reading past its bytes.
    ASSERT_GT(file.size(), 44u + 4000u + 12u);
    EXPECT_EQ(textAt(file, 0, 4), "RIFF");
    EXPECT_EQ(leAt(file, 4, 4), file.size() - 8);
    EXPECT_EQ(textAt(file, 8, 8), "WAVEfmt ");
    EXPECT_EQ(leAt(file, 16, 4), 16u);
    EXPECT_EQ(leAt(file, 20, 2), 1u);
    // The byte rate: 44100 frames of 4 bytes each.
    EXPECT_EQ(leAt(file, 28, 4), 176400u);
    EXPECT_EQ(textAt(file, 36, 4), "data");
    EXPECT_EQ(leAt(file, 40, 4), 4000u);
    EXPECT_EQ(leAt(file, 44 + 4 * 999, 2), 999u);

    const std::size_t list = 44 + 4000;
    EXPECT_EQ(textAt(file, list, 4), "LIST");
    // 4 bytes for "INFO" and 14 for the entry, which has an 8-byte header and 6 bytes of text.
    EXPECT_EQ(leAt(file, list + 4, 4), 4u + 14u);
    EXPECT_EQ(textAt(file, list + 8, 4), "INFO");
    // Four letters: length 6 with two zero bytes after the text.
    EXPECT_EQ(textAt(file, list + 12, 4), "INAM");
    EXPECT_EQ(leAt(file, list + 16, 4), 6u);
    // The explicit length keeps the zero bytes, at which a string made from the literal alone
    // would end.
    EXPECT_EQ(textAt(file, list + 20, 6), std::string("Song\0\0", 6));
    // The tag follows the list at the top level, on an even offset.
    const std::size_t tag = list + 8 + leAt(file, list + 4, 4);
    EXPECT_EQ(textAt(file, tag, 4), "id3 ");
    EXPECT_EQ(textAt(file, tag + 8, 3), "ID3");
    // Chunks are padded to an even size while their length field may be odd, so it is rounded up,
    // for example 35 to 36. The tag must be the last thing in the file.
    EXPECT_EQ(tag + 8 + (leAt(file, tag + 4, 4) + 1) / 2 * 2, file.size());
}

TEST(WavFileWrite, InfoTextsArePaddedAndOnlyAscii)
{
    TempFolder folder;
    const Bytes odd = fileBytes(writeWav(folder, "five.wav", 10, L"Songs"));
    // Ten frames take 40 bytes, which puts the list at offset 84. Five letters need only one zero
    // to reach an even length, so "Songs" is stored with 6 bytes, the same as "Song".
    EXPECT_EQ(leAt(odd, 44 + 40 + 16, 4), 6u);
    EXPECT_EQ(textAt(odd, 44 + 40 + 20, 6), std::string("Songs\0", 6));

    const auto accented = writeWav(folder, "accent.wav", 10, L"Caf\u00e9");
    const Bytes file = fileBytes(accented);
    // The tag chunk stands right after the audio, where the list would have been. The accented
    // title therefore survives only in the tag, and the reader must fetch it from there.
    EXPECT_EQ(textAt(file, 44 + 40, 4), "id3 ") << "no list for a text that is not ASCII";
    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(accented.c_str()), 0);
    EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Title), L"Caf\u00e9");
}

TEST(WavFileWrite, TextsOfAnyLettersReachOtherProgramsAndOurReader)
{
    TempFolder folder;
    const auto path = std::wstring((folder.path() + "/letters.wav").toWideCharPointer());
    {
        CWavFileWrite writer;
        ASSERT_EQ(writer.OpenFile(path.c_str(), 44100, 16, 2, 0), 0);
        // The audio does not matter here, so the filler pattern is written as it is.
        TestPlanes planes(4410);
        EXPECT_EQ(writer.WriteAudioData(planes.get(), 4410), 4410u);
        writer.GetMetadataTagPtr()->SetMetadataTextW(MetadataTag::Title, L"\u00dcn\u00ef \u66f2", false);
        writer.GetMetadataTagPtr()->SetMetadataTextW(MetadataTag::Artist, L"\u00dcn\u00ef B\u00e4nd & Co", false);
        writer.CloseFile();
    }
    // The expected texts are spelled as UTF-8 bytes, independently of the wide literals handed to
    // the writer.
    const juce::String title = juce::CharPointer_UTF8("\xc3\x9cn\xc3\xaf \xe6\x9b\xb2");
    const juce::String artist = juce::CharPointer_UTF8("\xc3\x9cn\xc3\xaf B\xc3\xa4nd & Co");

    // This needs ffprobe from FFmpeg to be installed; if it cannot be started, the test fails
    // here. The arguments go as a list, so the path needs no quoting.
    juce::ChildProcess ffprobe;
    ASSERT_TRUE(ffprobe.start(juce::StringArray { "ffprobe", "-v", "error", "-show_entries", "format_tags=title,artist",
                                                  "-of", "default=noprint_wrappers=1", juce::String(path.c_str()) }));
    const auto lines = juce::StringArray::fromLines(ffprobe.readAllProcessOutput().trim());
    // With the wrappers turned off, each line reads like "TAG:title=...", and contains compares
    // whole lines, so a text with anything added or lost does not match.
    EXPECT_TRUE(lines.contains("TAG:title=" + title)) << lines.joinIntoString("|");
    EXPECT_TRUE(lines.contains("TAG:artist=" + artist)) << lines.joinIntoString("|");

    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    EXPECT_EQ(juce::String(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Title).c_str()), title);
    EXPECT_EQ(juce::String(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Artist).c_str()), artist);
    EXPECT_EQ(reader.GetNumSamples(), 4410);
}

TEST(WavFileWrite, MarkersBecomeCuePointsThatReadBack)
{
    TempFolder folder;
    const auto path = writeWav(folder, "markers.wav", 50000, L"", { 0, 44100 });
    const Bytes file = fileBytes(path);
    // 50000 frames of 4 bytes follow the header. The empty title produces no INFO list, so the cue
    // chunk comes directly after the audio.
    const std::size_t cue = 44 + 200000;
    EXPECT_EQ(textAt(file, cue, 4), "cue ");
    // 4 bytes for the count and 24 for each of the two points. Points are numbered from 1, and the
    // frame position is the last 4 bytes of a point, hence the offset of 20.
    EXPECT_EQ(leAt(file, cue + 4, 4), 52u);
    EXPECT_EQ(leAt(file, cue + 8, 4), 2u);
    EXPECT_EQ(leAt(file, cue + 12, 4), 1u);
    EXPECT_EQ(leAt(file, cue + 12 + 24, 4), 2u);
    EXPECT_EQ(leAt(file, cue + 12 + 24 + 20, 4), 44100u);

    CWavFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(0u, 44100u));
    TestPlanes planes(50000);
    EXPECT_EQ(reader.ReadAudioData(planes.get(), 50000, 0), 50000u);
    EXPECT_EQ(planes.data[0][12345], 12345 << 16);
    EXPECT_EQ(planes.data[1][49999], -(49999 << 16));
}

TEST(WavFileWrite, FloatPlanesGoToFloatFilesUnchangedAndAreConvertedForIntegerFiles)
{
    TempFolder folder;
    // Asking the writer for 32 bits yields a float file, 16 bits an integer one.
    for (unsigned short bits : { 16, 32 })
    {
        SCOPED_TRACE(bits);
        const auto path = std::wstring((folder.path() + "/f" + juce::String(bits) + ".wav").toWideCharPointer());
        std::vector<float> left = { 0.25f, -0.5f }, right = { 0.125f, 1.0f };
        float* planes[2] = { left.data(), right.data() };
        {
            CWavFileWrite writer;
            ASSERT_EQ(writer.OpenFile(path.c_str(), 48000, bits, 2, 0), 0);
            EXPECT_EQ(writer.IsFloatingPoint(), bits == 32);
            EXPECT_EQ(writer.WriteAudioData(planes, 2), 2u);
            EXPECT_EQ(writer.GetCurSamplePosition(), 2);
        } // the destructor finishes the file
        // The conversion happens in place, so the caller's float memory may hold integers after
        // the call; copying the bits shows which. 0.25 times 2^31 is 1 << 29.
        int converted = 0;
        std::memcpy(&converted, &left[0], 4);
        if (bits == 16)
        {
            EXPECT_EQ(converted, 1 << 29); // the caller's plane now holds integers
        }
        else
        {
            EXPECT_EQ(left[0], 0.25f);
        }

        CWavFileRead reader;
        ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
        EXPECT_EQ(reader.GetSampleRate(), 48000u);
        std::vector<float> l(2), r(2);
        float* out[2] = { l.data(), r.data() };
        ASSERT_EQ(reader.ReadAudioData(out, 2, 0), 2u);
        // -0.5 is exact in both formats. Full scale is not: the largest 16-bit sample is 32767 /
        // 32768, about 0.00003 below 1.0, which the tolerance allows.
        EXPECT_FLOAT_EQ(l[1], -0.5f);
        EXPECT_NEAR(r[1], 1.0f, 1e-4f);
    }
}
