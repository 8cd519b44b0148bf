/*
 * Builds small AIFF and AIFC files from chunks, checks what the readers accept and decode, and
 * checks the writer's file both byte by byte and through the reader. CAiffFileRead takes
 * big-endian AIFF; CAifcSowtFileRead builds on it and takes little-endian sowt data. Both hand out
 * integers with the 16-bit sample in the upper half. For a track of a mounted disc the sowt reader
 * also puts disc texts into its tag, taken here from a fake that is installed before the file is
 * set.
 */
#include "media/AiffFileRead.h"
#include "media/AiffFileWrite.h"
#include "media/CdTextInfoRead.h"
#include "tests/media/PcmFileBytes.h"
#include "tests/media/TestPlanes.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using namespace tumbra::test;

namespace
{
// samples are stored as given, so the caller picks the byte order. frames goes into COMM alone and
// need not match the stored length, which lets a test make the two disagree.
Bytes aiff(unsigned channels, unsigned bits, unsigned frames, const Bytes& samples, unsigned offset = 0,
           const Bytes& rate = kRate44100)
{
    return iffFile("AIFF", { commChunk(channels, frames, bits, rate), ssndChunk(offset, samples) });
}
} // namespace

TEST(AiffFormat, DecodesTheIntegerPartOfTheRateField)
{
    struct Case
    {
        Bytes field;
        unsigned rate;
    };
    // The field is an 80-bit big-endian float: sign and exponent, biased by 16383, in two bytes,
    // then the mantissa with its integer bit. For 44100 the exponent is 0x400E - 0x3FFF = 15, so
    // the mantissa's top 16 bits, 0xAC44, are the integer itself. For 384000 it is 18, and 0xBB80
    // = 48000 is doubled three times.
    const Case cases[] = {
        { { 0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 }, 44100 },
        { { 0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 }, 22050 },
        { { 0x40, 0x11, 0xBB, 0x80, 0, 0, 0, 0, 0, 0 }, 384000 },
        { { 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0 }, 0 },  // 1 Hz
        { { 0x40, 0x1D, 0x80, 0, 0, 0, 0, 0, 0, 0 }, 0 },  // 2^30: past what the field may state
        { { 0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 }, 0 }, // negative
    };
    CAiffFormat format;
    for (const auto& c : cases)
    {
        format.SetSampleRateBytes(c.field.data());
        EXPECT_EQ(format.GetSampleRate(), c.rate) << c.rate;
    }
    EXPECT_EQ(format.SetSampleRate(96000), 96000u);
    EXPECT_EQ(format.SetSampleRate(22050), 0u) << "only the eight rates of the table are written";
}

TEST(AiffFileRead, OpensOnlyTheSupportedFormats)
{
    TempFolder folder;
    // aiff and aifc are the codes the two readers return: 0 for opened, 3 for the right form with
    // COMM absent or a format that is not taken, 4 for another form or no SSND.
    struct Case
    {
        const char* name;
        Bytes file;
        int aiff;
        int aifc;
    };
    const Bytes sowt = iffFile("AIFC", { commChunk(2, 4, 16, kRate44100, "sowt"), ssndChunk(0, pcm16Frames(4)) });
    const Case cases[] = {
        { "plain", aiff(2, 16, 4, pcm16FramesBigEndian(4)), 0, 4 },
        { "mono24", aiff(1, 24, 4, Bytes(12, 0)), 0, 4 },
        { "eightBit", aiff(2, 8, 4, Bytes(8, 0)), 3, 4 },
        { "threeChannels", aiff(3, 16, 4, Bytes(24, 0)), 3, 4 },
        { "sowt", sowt, 4, 0 },
        { "none", iffFile("AIFC", { commChunk(2, 4, 16, kRate44100, "NONE"), ssndChunk(0, Bytes(16, 0)) }), 4, 3 },
        { "noSsnd", iffFile("AIFF", { commChunk(2, 4, 16) }), 4, 4 },
        { "noComm", iffFile("AIFF", { ssndChunk(0, Bytes(16, 0)) }), 3, 4 },
        { "wave", riffFile({ fmtChunk({}) }), 4, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = writeTemp(folder, c.name, c.file);
        CAiffFileRead aiffReader;
        EXPECT_EQ(aiffReader.OpenFile(path.c_str()), c.aiff);
        EXPECT_EQ(aiffReader.IsFileOpen(), c.aiff == 0);
        CAifcSowtFileRead aifcReader;
        EXPECT_EQ(aifcReader.OpenFile(path.c_str()), c.aifc);
    }
}

TEST(AiffFileRead, DecodesBothByteOrders)
{
    TempFolder folder;
    const Bytes sowt = iffFile("AIFC", { commChunk(2, 8, 16, kRate44100, "sowt"), ssndChunk(0, pcm16Frames(8)) });
    CAiffFileRead aiffReader;
    CAifcSowtFileRead aifcReader;
    ASSERT_EQ(aiffReader.OpenFile(writeTemp(folder, "be.aif", aiff(2, 16, 8, pcm16FramesBigEndian(8))).c_str()), 0);
    ASSERT_EQ(aifcReader.OpenFile(writeTemp(folder, "le.aifc", sowt).c_str()), 0);
    // The list needs one pointer type, hence the casts to the base. Reading through the base must
    // still use the sowt reader's byte order.
    for (CAiffFileRead* reader : { static_cast<CAiffFileRead*>(&aiffReader), static_cast<CAiffFileRead*>(&aifcReader) })
    {
        EXPECT_EQ(reader->GetSampleRate(), 44100u);
        TestPlanes planes(8);
        AllocationCounter allocations;
        ASSERT_EQ(reader->ReadAudioData(planes.get(), 8, 0), 8u);
        EXPECT_EQ(allocations.count(), 0);
        EXPECT_EQ(planes.left()[7], 7 << 16);
        EXPECT_EQ(planes.right()[7], -(7 << 16));
    }
}

TEST(AiffFileRead, SkipsTheSsndOffsetAndTrustsCommsFrameCount)
{
    TempFolder folder;
    // 10 frames stored, COMM says 6, the SSND length says 10 (+ the offset).
    const auto path = writeTemp(folder, "offset.aif", aiff(2, 16, 6, pcm16FramesBigEndian(10), 12));
    CAiffFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    EXPECT_EQ(reader.GetNumSamples(), 6);
    TestPlanes planes(10);
    EXPECT_EQ(reader.ReadAudioData(planes.get(), 10, 0), 6u);
    EXPECT_EQ(planes.left()[0], 0);
    // Had the 12 offset bytes been read as audio, they would have made three frames of 4 bytes,
    // and this value would sit three places later.
    EXPECT_EQ(planes.left()[5], 5 << 16);
    EXPECT_EQ(planes.left()[6], 0) << "past COMM's count is silence";

    // The end is exclusive, so 2 to 4 leaves frames 2 and 3. The reading position moves too: the
    // next read starts at frame 2 without a seek.
    reader.ExtractData(2, 4);
    EXPECT_EQ(reader.GetNumSamples(), 2);
    EXPECT_EQ(reader.GetAbsStartSample(), 2);
    EXPECT_EQ(reader.ReadAudioData(planes.get(), 10, 0), 2u);
    EXPECT_EQ(planes.left()[0], 2 << 16);
}

TEST(AiffFileWrite, WritesA54ByteHeaderAndATagThatReadBack)
{
    TempFolder folder;
    const std::wstring path = (folder.path() + "/out.aif").toWideCharPointer();
    {
        CAiffFileWrite writer;
        ASSERT_EQ(writer.OpenFile(path.c_str(), 44100, 16, 2, 0), 0);
        std::vector<float> left(1000), right(1000);
        for (unsigned i = 0; i < 1000; ++i)
        {
            left[i] = static_cast<float>(i) / 32768.0f;
            right[i] = -left[i];
        }
        float* planes[2] = { left.data(), right.data() };
        EXPECT_EQ(writer.WriteAudioData(planes, 1000), 1000u);
        // The writer converts inside the caller's buffers, so they no longer hold usable floats.
        // memcpy reads the stored bits as an int without breaking the aliasing rules.
        int converted = 0;
        std::memcpy(&converted, &left[999], 4);
        EXPECT_EQ(converted, 999 << 16) << "the caller's planes now hold integers";
        EXPECT_EQ(writer.GetCurSamplePosition(), 1000);
        writer.GetMetadataTagPtr()->SetMetadataTextW(MetadataTag::Title, L"Caf\u00e9", false);
        writer.CloseFile();
    }
    const Bytes file = fileBytes(path);
    EXPECT_EQ(textAt(file, 0, 4), "FORM");
    EXPECT_EQ(beAt(file, 4, 4), file.size() - 8);
    EXPECT_EQ(textAt(file, 8, 8), "AIFFCOMM");
    // COMM holds 18 bytes: channels in 2, the frame count in 4, bits in 2 and the rate in 10. It
    // starts at 20, so SSND follows at 38.
    EXPECT_EQ(beAt(file, 16, 4), 18u);
    EXPECT_EQ(beAt(file, 22, 4), 1000u);
    EXPECT_EQ(beAt(file, 28, 4), 0x400EAC44u);
    EXPECT_EQ(textAt(file, 38, 4), "SSND");
    // 1000 frames of 4 bytes plus 8 bytes for the offset and block size, which stand before the
    // samples and end at byte 54.
    EXPECT_EQ(beAt(file, 42, 4), 4008u);
    EXPECT_EQ(beAt(file, 54 + 4 * 999, 2), 999u);
    EXPECT_EQ(textAt(file, 54 + 4000, 4), "ID3 ");

    CAiffFileRead reader;
    ASSERT_EQ(reader.OpenFile(path.c_str()), 0);
    EXPECT_EQ(reader.GetNumSamples(), 1000);
    EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Title), L"Caf\u00e9");
}

namespace
{
// Disc texts by block and track, as a mounted disc would give them.
class FakeCdText : public CCdTextInfoReadImp
{
public:
    std::wstring opened;
    std::map<int, std::wstring> titles, performers;

    int OpenDrive(const wchar_t* path) override
    {
        opened = path;
        return opened == L"Disc" ? 0 : 1;
    }
    void CloseDrive() override {}
    unsigned GetTitle(wchar_t* buffer, unsigned size, int, int track) override { return put(titles, buffer, size, track); }
    unsigned GetPerformer(wchar_t* buffer, unsigned size, int, int track) override
    {
        return put(performers, buffer, size, track);
    }
    int GetLanguageCode(int block) override { return block == 0 ? 9 : 0; }

private:
    // size counts the terminator: a buffer of 64 takes at most 63 characters, and the return value
    // leaves the terminator out. A track without a text returns 0 and leaves the buffer as it was.
    static unsigned put(const std::map<int, std::wstring>& texts, wchar_t* buffer, unsigned size, int track)
    {
        const auto it = texts.find(track);
        if (it == texts.end())
            return 0;
        const auto count = static_cast<unsigned>(std::min<std::size_t>(it->second.size(), size - 1));
        std::wcsncpy(buffer, it->second.c_str(), count);
        buffer[count] = 0;
        return count;
    }
};

// A file opened at a real path that presents itself under another, as a
// track of a mounted disc does.
class FileNamedAs : public CBinaryFile64Base
{
public:
    // The real file is opened first and the shown path is put into m_sPath afterwards, so the
    // bytes come from one path while the name seen is the other.
    FileNamedAs(const std::wstring& real, const std::wstring& shown) : CBinaryFile64Base(false)
    {
        Open(real.c_str());
        m_sPath = shown;
    }
};
} // namespace

TEST(AifcSowtFileRead, ATrackOfAMountedDiscTakesTheDiscTexts)
{
    TempFolder folder;
    const Bytes track = iffFile("AIFC", { commChunk(2, 4, 16, kRate44100, "sowt"), ssndChunk(0, pcm16Frames(4)) });
    const auto real = writeTemp(folder, "track.aiff", track);
    struct Case
    {
        const wchar_t* shownPath;
        const wchar_t* album;
        const wchar_t* title;
        const wchar_t* trackNumber;
    };
    // The volume's name decides on the texts, and the digits that begin the file name give the
    // track number. On Disc, 3 Third.aiff looks up track 3; on Other the disc does not open and
    // the number alone is left; the last path has neither.
    const Case cases[] = {
        { L"/Volumes/Disc/3 Third.aiff", L"Album", L"Third title", L"3" },
        { L"/Volumes/Other/3 Third.aiff", L"", L"", L"3" }, // no CD-Text: the number alone
        { L"/home/user/Third.aiff", L"", L"", L"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.shownPath));
        auto fake = std::make_unique<FakeCdText>();
        fake->titles = { { 0, L"Album" }, { 3, L"Third title" } };
        fake->performers = { { 0, L"Band" }, { 3, L"Singer" } };
        CAifcSowtFileRead reader;
        reader.SetCdTextReader(std::make_unique<CCdTextInfoRead>(std::move(fake)));
        ASSERT_EQ(reader.setFile(new FileNamedAs(real, c.shownPath)), 0);
        const MetadataTag& tag = *reader.GetMetadataTagPtr();
        EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::Album), c.album);
        EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::Title), c.title);
        EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::TrackNumber), c.trackNumber);
        if (*c.album != 0)
        {
            EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::AlbumArtist), L"Band");
            EXPECT_EQ(tag.GetMetadataTextW(MetadataTag::Artist), L"Singer");
        }
    }
}
