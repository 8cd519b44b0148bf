// Built with AddressSanitizer and UndefinedBehaviorSanitizer: the WAV,
// Broadcast WAVE, AIFF and AIFC readers are run over every truncation of
// small well-formed files and over files whose chunk sizes claim far more
// than is there, and the CD readers over disc images whose tables of
// contents point outside the disc. Any read outside the data fails the test.
#include "media/AiffFileRead.h"
#include "media/AudioCDRead.h"
#include "media/WavFileRead.h"
#include "tests/media/CdImages.h"
#include "tests/media/PcmFileBytes.h"
#include "tests/media/TestPlanes.h"
#include "tests/support/ScopedEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

using namespace tumbra::test;

namespace
{
// Opens the file with the reader and, when it opens, uses every operation.
template <typename Reader>
void useEverything(const std::wstring& path)
{
    Reader reader;
    if (reader.OpenFile(path.c_str()) != 0)
        return;
    std::vector<int> left(1200), right(1200);
    int* planes[2] = { left.data(), right.data() };
    const unsigned channels = std::min<unsigned>(reader.GetNumChannels(), 2);
    if (channels == 2)
    {
        while (reader.ReadAudioData(planes, 1000, 200) > 0)
        {
        }
        reader.SetCurSamplePosition(reader.GetNumSamples() / 2);
        reader.ReadAudioData(reinterpret_cast<float**>(planes), 7, 3);
        reader.ExtractData(1, 3);
        reader.ReadAudioData(planes, 1000, 0);
    }
    std::vector<unsigned char> picture(reader.GetAttachedPictureSize() + 1);
    reader.ReadAttachedPicture(picture.data(), static_cast<unsigned>(picture.size()));
    reader.GetMarkers();
    reader.CloseFile();
}

void useAll(const std::wstring& path)
{
    useEverything<CWavFileRead>(path);
    useEverything<CBwfFileRead>(path);
    useEverything<CAiffFileRead>(path);
    useEverything<CAifcSowtFileRead>(path);
}

// Offsets of every chunk size field of a RIFF or IFF body (after the form
// header), walking the chunks as written.
std::vector<std::size_t> sizeFields(const Bytes& file, bool bigEndian)
{
    std::vector<std::size_t> fields = { 4 };
    std::size_t at = 12;
    while (at + 8 <= file.size())
    {
        fields.push_back(at + 4);
        const auto size = bigEndian ? beAt(file, at + 4, 4) : leAt(file, at + 4, 4);
        if (size == 0)
            break;
        at += 8 + ((size + 1) & ~1ULL);
    }
    return fields;
}
} // namespace

TEST(PcmSanitizer, TruncatedAndOversizedFilesStayInsideTheirData)
{
    TempFolder folder;
    const Bytes tag = riffChunk("id3 ", id3Tag(3, join({ id3Text(3, "TIT2", "Title"), id3Text(3, "TPE1", "Artist") })));
    const Bytes wav = riffFile({ fmtChunk({}), riffChunk("bext", Bytes(602, 'b')), riffChunk("data", pcm16Frames(40)),
                                 cueChunk({ 0, 3, 90 }), infoList({ infoText("INAM", "Name"), tag }) });
    const Bytes extensible = riffFile({ extensibleFmtChunk(2, 24, 1), riffChunk("data", Bytes(60, 1)) });
    const Bytes aiff = iffFile("AIFF", { commChunk(2, 40, 16), ssndChunk(4, pcm16FramesBigEndian(40)),
                                         iffChunk("ID3 ", id3Tag(3, id3Text(3, "TIT2", "Title"))) });
    const Bytes aifc = iffFile("AIFC", { commChunk(2, 40, 24, kRate44100, "sowt"), ssndChunk(0, Bytes(240, 7)) });
    struct Sample
    {
        const char* name;
        const Bytes* file;
        bool bigEndian;
    };
    const Sample samples[] = { { "wav", &wav, false }, { "ext", &extensible, false }, { "aiff", &aiff, true },
                               { "aifc", &aifc, true } };
    for (const auto& sample : samples)
    {
        SCOPED_TRACE(sample.name);
        for (std::size_t length = 0; length <= sample.file->size(); ++length)
            useAll(writeTemp(folder, sample.name, Bytes(sample.file->begin(), sample.file->begin() + static_cast<long>(length))));
        for (const std::size_t field : sizeFields(*sample.file, sample.bigEndian))
            for (const unsigned long long claim : { 0xFFFFFFFFULL, 0x7FFFFFFFULL, 1ULL })
            {
                Bytes damaged = *sample.file;
                const Bytes value = sample.bigEndian ? bigEndian(claim, 4) : littleEndian(claim, 4);
                std::copy(value.begin(), value.end(), damaged.begin() + static_cast<long>(field));
                useAll(writeTemp(folder, sample.name, damaged));
            }
    }
}

// Silent 40-sector images whose cue sheets name track starts before the disc
// (a track without its INDEX 01, as the sheet that read 350 KB below the
// sector buffer), out of order, or past the data. Every track reads as the
// silence the disc holds, and no track reaches outside its 40 sectors. A
// sheet libcdio cannot read safely is never handed to it.
TEST(PcmSanitizer, DiscImagesWithStartsOutsideTheDiscReadOnlyTheDisc)
{
    TempFolder folder;
    const std::string dir = (folder.path() + "/").toStdString();
    struct Sheet
    {
        const char* name;
        const char* cue;
        std::vector<long long> trackSectors;
    };
    const Sheet sheets[] = {
        { "before", "CATALOG 0000000000000\nPERFORMER \"0:00:00\n  TRACK 02 AUDIO\n    TITLE \" INDEX 01 00:00:20\n",
          { 40 } },
        { "pregap", "FILE \"pregap.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    INDEX 00 00:00:10\n",
          { 0, 40 } },
        { "unordered", "FILE \"unordered.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:30\n"
                       "  TRACK 02 AUDIO\n    INDEX 01 00:00:10\n  TRACK 03 AUDIO\n    INDEX 01 00:00:35\n",
          { 0, 5, 5 } },
        { "beyond", "FILE \"beyond.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    INDEX 01 10:00:00\n",
          { 40, 0 } },
    };
    std::string list;
    for (const auto& sheet : sheets)
    {
        writeCdBin(dir + sheet.name + ".bin", 40, 0);
        std::ofstream(dir + sheet.name + ".cue") << sheet.cue;
        list += dir + sheet.name + ".cue:";
    }
    // A table of contents whose track names no mode: libcdio would divide a
    // byte offset by a sector size of 0. It is not listed, and opens as no disc.
    const std::string modeless = dir + "modeless.toc";
    std::ofstream(modeless) << "CD_ROM\nTRACK\nDATAFILE \"" << dir << "before.bin\" #9408 00:00:02\n";
    ScopedEnvironment discs{ "TUMBRA_CD_IMAGES", list + modeless };
    const auto names = CTUAudioCDRead::GetAvailableCDNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::wstring(modeless.begin(), modeless.end())), 0);
    EXPECT_EQ(CTUAudioCDRead().OpenFile(std::wstring(modeless.begin(), modeless.end()).c_str()), 1);
    const auto silent = ::testing::Each(0);
    for (const auto& sheet : sheets)
    {
        SCOPED_TRACE(sheet.name);
        const std::string name = dir + sheet.name + ".cue";
        const std::wstring path(name.begin(), name.end());
        CTUAudioCDRead tracks;
        ASSERT_EQ(tracks.OpenFile(path.c_str()), 0);
        ASSERT_EQ(tracks.GetNumTracks(), static_cast<int>(sheet.trackSectors.size()));
        for (int track = 0; track < tracks.GetNumTracks(); ++track)
        {
            ASSERT_TRUE(tracks.SelectTrack(track));
            const long long wanted = sheet.trackSectors[static_cast<std::size_t>(track)] * kSectorFrames;
            // An empty selection reaches to the end of the disc.
            EXPECT_EQ(tracks.GetNumSamples(), wanted > 0 ? wanted : 40 * kSectorFrames - tracks.GetAbsStartSample())
                << "track " << track;
            EXPECT_GE(tracks.GetAbsStartSample(), 0);
            TestPlanes planes(4096);
            while (tracks.ReadAudioData(planes.get(), 4096, 0) == 4096)
            {
                ASSERT_THAT(planes.left(), silent);
                ASSERT_THAT(planes.right(), silent);
            }
        }

        CAudioCDRead disc(false);
        if (disc.OpenFile(path.c_str()) != 0)
            continue;
        EXPECT_LE(disc.GetNumSamples(), 40 * kSectorFrames);
        TestPlanes planes(4096);
        for (unsigned got = 1; got > 0;)
        {
            got = disc.ReadAudioData(planes.get(), 4096, 0);
            ASSERT_THAT(std::vector<int>(planes.left().begin(), planes.left().begin() + got), silent);
        }
    }
}
