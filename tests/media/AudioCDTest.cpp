/*
 * Reads audio discs from image files and checks the tracks, samples, texts and identifiers that
 * come out. TUMBRA_CD_IMAGES lists the images that count as discs, so it is set before a reader
 * looks for one. CAudioCDRead presents a disc as one song with a marker per track, CTUAudioCDRead
 * gives its audio tracks one at a time, and CCdTextInfoRead chooses texts by language. Expected
 * samples come from cdSample, by disc frame and channel.
 */
#include "media/AudioCDRead.h"
#include "media/CdTextInfoRead.h"
#include "tests/media/CdImages.h"
#include "tests/media/TagBytes.h"
#include "tests/media/TestPlanes.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScopedEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

using namespace tumbra::test;
using ::testing::ElementsAre;

namespace
{
// The stream is a temporary that ends with the statement, so the file is flushed and closed before
// a reader opens it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The test discs, made once: an album of three audio tracks (20, 30 and 25
// sectors) with CD-Text in its cue sheet; a disc whose audio is followed by
// a data track; one that starts with a data track; and a cdrdao image whose
// table of contents has a known disc identifier.
class CdImages
{
public:
    CdImages()
    {
        dir = (folder.path() + "/").toStdString();
        // Times are minutes:seconds:sectors, with 75 sectors to a second. Tracks at 0, 20 and 50
        // in a file of 75 sectors are 20, 30 and 25 long; the last length follows from the file's
        // size.
        writeCdBin(dir + "album.bin", 75, 75);
        writeText(dir + "album.cue", "TITLE \"Album Title\"\nPERFORMER \"Band Name\"\nFILE \"album.bin\" BINARY\n"
                                     "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                     "  TRACK 02 AUDIO\n    INDEX 01 00:00:20\n"
                                     "  TRACK 03 AUDIO\n    INDEX 01 00:00:50\n");
        writeCdBin(dir + "mixed.bin", 12300, 20);
        writeText(dir + "mixed.cue", "FILE \"mixed.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                     "  TRACK 02 MODE1/2352\n    INDEX 01 " + msf(12000) + "\n");
        writeCdBin(dir + "datafirst.bin", 40, 40);
        writeText(dir + "datafirst.cue", "FILE \"datafirst.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                         "  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n"
                                         "  TRACK 03 AUDIO\n    INDEX 01 00:00:25\n");
        // The three tracks of 17850, 22000 and 20000 sectors add up to 59850. Counted with the 150
        // sectors before a disc's first track, they start at 150, 18000 and 40000 and end at
        // 60000.
        writeCdBin(dir + "id.bin", 59850, 0);
        // cdrdao images name their data files from the working folder, so
        // the path is absolute.
        const std::string bin = "FILE \"" + dir + "id.bin\" ";
        writeText(dir + "id.toc", "CD_DA\nTRACK AUDIO\n" + bin + "0 " + msf(17850) + "\nTRACK AUDIO\n" + bin + msf(17850)
                                      + " " + msf(22000) + "\nTRACK AUDIO\n" + bin + msf(39850) + " " + msf(20000) + "\n");
        // The order matters: tests also open discs by their place in this list, where mixed is 1
        // and datafirst is 2.
        list = dir + "album.cue:" + dir + "mixed.cue:" + dir + "datafirst.cue:" + dir + "id.toc";
    }
    // The test folder's path is ASCII.
    std::wstring path(const char* name) const
    {
        const std::string text = dir + name;
        return std::wstring(text.begin(), text.end());
    }

    TempFolder folder;
    std::string dir;
    std::string list;
};

class AudioCD : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { images = new CdImages(); }
    static void TearDownTestSuite()
    {
        delete images;
        images = nullptr;
    }
    // Initialised with each test object, which is made after SetUpTestSuite, so images already
    // points to the discs.
    ScopedEnvironment discs{ "TUMBRA_CD_IMAGES", images->list };
    static CdImages* images;
};
CdImages* AudioCD::images = nullptr;

// Stereo frames in a sector: 2352 bytes at 4 bytes a frame. 75 sectors make 44100 frames, one
// second.
constexpr long long kSector = 588;

// The shift is done on an unsigned value because shifting a negative int left is undefined before
// C++20. A sample of -1 becomes 0xFFFF0000, which is -65536.
int expected(long long discFrame, int channel) { return static_cast<int>(static_cast<unsigned>(cdSample(discFrame, channel)) << 16); }
} // namespace

TEST_F(AudioCD, TheWholeDiscIsOneSongWithAMarkerPerTrack)
{
    CAudioCDRead reader(true);
    ASSERT_EQ(reader.OpenFile(images->path("album.cue").c_str()), 0);
    EXPECT_EQ(reader.GetNumSamples(), 75 * kSector);
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(0u, 20u * kSector, 50u * kSector));
    EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Album), L"Album Title");
    EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Artist), L"Band Name");
    // The identifier counts the 150 sectors before the first track, so starts of 0, 20 and 50
    // become 150, 170 and 200, and the end becomes 225.
    EXPECT_EQ(static_cast<unsigned>(reader.GetMediaUniqueID()), CDiscUtilMac::ComputeCDDBID({ 150, 170, 200 }, 225));
    EXPECT_STREQ(reader.GetFormatUniqueID(), "CD");

    // An empty or reversed range reaches to the end of the disc.
    reader.ExtractData(100, 50);
    EXPECT_EQ(reader.GetAbsStartSample(), 100);
    EXPECT_EQ(reader.GetNumSamples(), 75 * kSector - 100);
    // Markers count from the new start: 11760 and 29400 become 11660 and 29300. The first track's
    // marker at 0 lies before the range and falls out.
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(20u * kSector - 100, 50u * kSector - 100));

    CAudioCDRead withoutText(false);
    ASSERT_EQ(withoutText.OpenFile(images->path("album.cue").c_str()), 0);
    EXPECT_EQ(withoutText.GetMetadataTagPtr()->GetMetadataTextW(MetadataTag::Album), L"");

    reader.CloseFile();
    EXPECT_EQ(reader.GetMediaUniqueID(), 0);
    EXPECT_EQ(reader.OpenFile(images->path("unlisted.cue").c_str()), 1);
}

TEST_F(AudioCD, ReadsOneSectorAtATime)
{
    CAudioCDRead reader(false);
    ASSERT_EQ(reader.OpenFile(images->path("album.cue").c_str()), 0);
    TestPlanes planes(8192);
    {
        AllocationCounter allocations;
        ASSERT_EQ(reader.ReadAudioData(planes.get(), 8192, 0), 8192u);
        EXPECT_EQ(allocations.count(), 0) << "the sector buffer lives in the reader";
    }
    EXPECT_EQ(reader.GetSectorReadCount(), 14u); // 13 whole sectors and 548 frames of the fourteenth
    EXPECT_EQ(planes.left()[0], expected(0, 0));
    EXPECT_EQ(planes.right()[8191], expected(8191, 1));
    // The first read used 548 of the sector's 588 frames. These 40 are the rest of it, so no
    // further sector is read.
    ASSERT_EQ(reader.ReadAudioData(planes.get(), 40, 0), 40u);
    EXPECT_EQ(reader.GetSectorReadCount(), 14u) << "the rest of the sector was in hand";
    EXPECT_EQ(planes.left()[39], expected(8231, 0));

    EXPECT_EQ(reader.SetCurSamplePosition(-5), 0);
    // Frame 1000 lies 412 frames into the second sector, so a seek has to find the place within a
    // sector as well as the sector.
    EXPECT_EQ(reader.SetCurSamplePosition(1000), 1000);
    ASSERT_EQ(reader.ReadAudioData(planes.get(), 1, 0), 1u);
    EXPECT_EQ(planes.left()[0], expected(1000, 0));

    const long long end = reader.GetNumSamples();
    EXPECT_EQ(reader.SetCurSamplePosition(end + 10), end);
    EXPECT_EQ(reader.ReadAudioData(planes.get(), 10, 0), 0u);
    EXPECT_EQ(planes.left()[0] | planes.right()[9], 0);

    // A read across the end gives the frames up to it, then silence.
    reader.SetCurSamplePosition(end - 3);
    // The planes start at 9, so a zero after the third frame must have been written by the read.
    // Float planes receive samples divided by 32768 instead of shifted integers.
    std::vector<float> l(8, 9.0f), r(8, 9.0f);
    float* out[2] = { l.data(), r.data() };
    EXPECT_EQ(reader.ReadAudioData(out, 8, 0), 3u);
    EXPECT_FLOAT_EQ(l[2], static_cast<float>(cdSample(end - 1, 0)) / 32768.0f);
    EXPECT_EQ(l[3], 0.0f);
}

TEST_F(AudioCD, TheImportReaderSelectsOneAudioTrackAtATime)
{
    CTUAudioCDRead reader;
    EXPECT_EQ(reader.GetNumTracks(), 0);
    const auto names = CTUAudioCDRead::GetAvailableCDNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(reader.OpenFile(images->path("nothing").c_str()), 1);
    // The beginning of a listed path is enough: mix finds mixed.cue, the second disc in the list.
    ASSERT_EQ(reader.OpenFile(images->path("mix").c_str()), 0);
    EXPECT_EQ(reader.m_iCDIndex, 1);
    EXPECT_EQ(reader.GetNumTracks(), 1);
    // The audio ends the data session's gap before the data track.
    EXPECT_EQ(reader.GetNumSamples(), 12000 * kSector - CAudioCDReadBase::kDataSessionGap);
    ASSERT_TRUE(reader.SelectTrack(0));
    EXPECT_EQ(reader.GetNumSamples(), 12000 * kSector - CAudioCDReadBase::kDataSessionGap);
    EXPECT_THAT(reader.GetMarkers(), ElementsAre(0u));

    // Data tracks are not counted. This disc has data in sectors 0 to 9 and audio from 10 to 25
    // and from 25 to 40, so the reader's track 0 is the disc's second track.
    ASSERT_EQ(reader.OpenFile(2), 0);
    EXPECT_EQ(reader.GetNumTracks(), 2);
    ASSERT_TRUE(reader.SelectTrack(0));
    EXPECT_EQ(reader.GetStartOffsetSamples(), 10 * kSector);
    EXPECT_EQ(reader.GetNumSamples(), 15 * kSector);
    TestPlanes planes(1);
    ASSERT_EQ(reader.ReadAudioData(planes.get(), 1, 0), 1u);
    EXPECT_EQ(planes.left()[0], expected(10 * kSector, 0));

    for (int n : { 2, -1 })
        EXPECT_FALSE(reader.SelectTrack(n)) << n;
    EXPECT_EQ(reader.GetStartOffsetSamples(), 10 * kSector) << "a refused selection keeps the range";
    ASSERT_TRUE(reader.SelectTrack(1));
    EXPECT_EQ(reader.GetNumSamples(), 15 * kSector);
    EXPECT_STREQ(reader.GetFormatUniqueID(), "CDDA");
}

// A sheet whose data file is a named pipe, a device or standard input made
// libcdio wait on it for ever, and the disc list or the import with it. Such
// sheets are no disc; a sheet over a regular file beside them still is.
TEST(AudioCDSheets, DataFilesThatAreNoRegularFilesAreNoDisc)
{
    TempFolder folder;
    const std::string dir = (folder.path() + "/").toStdString();
    // Nothing opens the pipe for writing, so a plain open for reading would wait here.
    ASSERT_EQ(::mkfifo((dir + "pipe.bin").c_str(), 0600), 0);
    writeCdBin(dir + "plain.bin", 40, 0);
    const std::string track = "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    const std::pair<const char*, std::string> sheets[] = {
        { "pipe.cue", "FILE \"pipe.bin\" BINARY\n" + track },
        { "device.cue", "FILE \"/dev/zero\" BINARY\n" + track },
        { "input.toc", "CD_DA\nTRACK AUDIO\nAUDIOFILE \"-\" 0 00:00:10\n" },
        { "plain.cue", "FILE \"plain.bin\" BINARY\n" + track },
    };
    std::string list;
    for (const auto& [name, text] : sheets)
    {
        writeText(dir + name, text);
        list += (list.empty() ? "" : ":") + dir + name;
    }
    const ScopedEnvironment discs{ "TUMBRA_CD_IMAGES", list };
    const auto names = CTUAudioCDRead::GetAvailableCDNames();
    const std::string plain = dir + "plain.cue";
    EXPECT_THAT(names, ElementsAre(std::wstring(plain.begin(), plain.end())));
    for (const auto& [name, text] : sheets)
    {
        const std::string path = dir + name;
        EXPECT_EQ(CTUAudioCDRead().OpenFile(std::wstring(path.begin(), path.end()).c_str()),
                  std::string(name) == "plain.cue" ? 0 : 1)
            << name;
    }
}

TEST_F(AudioCD, TheDiscIdentifierComesFromTheTableOfContents)
{
    // Worked by hand: the tracks start at 2, 240 and 533 seconds, whose digits add up to 2 + 6 +
    // 11 = 19 = 0x13. From second 2 to the end at 800 are 798 seconds = 0x31E, and the last byte
    // is the 3 tracks.
    EXPECT_EQ(CDiscUtilMac::GetCDDBID(images->path("id.toc").c_str()), 0x13031E03u);
    EXPECT_EQ(CDiscUtilMac::ComputeCDDBID({ 150, 18000, 40000 }, 60000), 0x13031E03u);
    // 74 sectors are less than a second, so both starts round down to 0 and the table gets no
    // identifier.
    EXPECT_EQ(CDiscUtilMac::ComputeCDDBID({ 0, 74 }, 60000), 0u) << "no track starts a second in";
    EXPECT_EQ(CDiscUtilMac::GetCDDBID(images->path("missing.toc").c_str()), 0u);
    EXPECT_EQ(CDiscUtilMac::GetVolumeName(L"/Volumes/My Disc"), L"My Disc");
    EXPECT_EQ(CDiscUtilMac::GetVolumeName(L"/dev/sr0"), L"/dev/sr0");
    EXPECT_EQ(CDiscUtilMac::GetTocPath(images->path("missing.toc").c_str()), L"");
}

TEST(CdTextInfoRead, PicksTheBlockOfTheUsersLanguage)
{
    TempFolder folder;
    const CdTextBlock english = { 0x09,
                                  { "Album in English", "Track one English", "Track two English" },
                                  { "Band in English", "", "" } };
    const CdTextBlock japanese = { 0x69, { "Album in Japanese", "", "Track two Japanese" }, { "", "", "" } };
    const CdTextBlock korean = { 0x65, { "Album in Korean", "", "" }, { "", "", "" } };
    struct Case
    {
        const char* name;
        const char* language;
        std::vector<CdTextBlock> blocks;
        int primary;
        int fallback;
        std::wstring disc;
        std::wstring track1;
    };
    // primary is the first block in the user's language, and fallback is asked when primary lacks
    // a text. jaUser gets track 1 in English because the Japanese block has none. German matches
    // nothing in onlyJapanese, so block 0 serves as both. Of two English blocks the first wins, at
    // index 1. The Korean block is chosen but gives no text.
    const Case cases[] = {
        { "jaUser", "ja", { english, japanese }, 1, 0, L"Album in Japanese", L"Track one English" },
        { "enUser", "en", { english, japanese }, 0, 0, L"Album in English", L"Track one English" },
        { "onlyJapanese", "de", { japanese }, 0, 0, L"Album in Japanese", L"" },
        { "twoEnglish", "en", { japanese, english, english }, 1, 1, L"Album in English", L"Track one English" },
        { "korean", "ko", { korean }, 0, 0, L"", L"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnvironment language("LANGUAGE", std::string(c.language));
        const Bytes packs = cdTextPacks(c.blocks);
        const auto path = writeTemp(folder, (std::string(c.name) + ".cdt").c_str(), packs);
        CCdTextInfoRead reader;
        ASSERT_EQ(reader.OpenDrive(path.c_str()), 0);
        EXPECT_EQ(reader.GetPrimaryBlock(), c.primary);
        EXPECT_EQ(reader.GetFallbackBlock(), c.fallback);
        // The buffer starts without a value, so the comparisons rely on GetTitle ending the text
        // even where it finds none.
        wchar_t text[64];
        reader.GetTitle(text, 64, 0);
        EXPECT_EQ(std::wstring(text), c.disc);
        reader.GetTitle(text, 64, 1);
        EXPECT_EQ(std::wstring(text), c.track1);
    }
    CCdTextInfoRead reader;
    // A CD-Text pack is 18 bytes long, so 17 bytes do not make one and opening fails. A title
    // asked for after that has length 0.
    EXPECT_EQ(reader.OpenDrive(writeTemp(folder, "broken.cdt", Bytes(17, 0)).c_str()), 1);
    wchar_t text[8] = L"x";
    EXPECT_EQ(reader.GetTitle(text, 8, 0), 0u);
}
