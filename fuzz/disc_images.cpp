// A disc image as a user lists it: every input is tried as a cue sheet, as a
// cdrdao table of contents (both with their CD-Text) and as a file of raw
// CD-Text packs. What opens is laid out into tracks, read at the start and
// end of every track through the sector reader and through both CD readers,
// and its CD-Text asked for every track, as the CD import and the player do.
// The sheets' data file is a small image in the private folder.

#include "fuzz/FuzzSupport.h"
#include "media/AudioCDRead.h"
#include "media/CdTextInfoRead.h"
#include "platform/cd/CdDrive.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace
{
using platform::cd::kFramesPerSector;

// The data file both sheet kinds find: by the cue sheet's own name, and by
// the name a table of contents gives from the working folder.
constexpr int kImageSectors = 75;
constexpr int kFrames = 2 * kFramesPerSector;

struct Planes
{
    std::vector<int> left = std::vector<int>(kFrames), right = std::vector<int>(kFrames);
    int* get[2] = { left.data(), right.data() };
};

void writeImage(const juce::File& file)
{
    juce::MemoryBlock bytes(static_cast<std::size_t>(kImageSectors) * platform::cd::kBytesPerSector, true);
    auto* samples = static_cast<unsigned char*>(bytes.getData());
    for (std::size_t i = 0; i < bytes.getSize(); ++i)
        samples[i] = static_cast<unsigned char>(i * 7);
    file.replaceWithData(bytes.getData(), bytes.getSize());
}

// The sector reader: track starts on the disc and in order, and a read at
// each track's start and end.
void readSectors(const std::string& name)
{
    const auto disc = platform::cd::AudioCDReader::createReaderForName(name);
    if (disc == nullptr)
        return;
    const int tracks = disc->getNumTracks();
    const long long leadout = disc->getPositionOfTrackStart(tracks);
    Planes planes;
    long long previous = 0;
    for (int track = 0; track <= tracks; ++track)
    {
        const long long start = disc->getPositionOfTrackStart(track);
        if (start < previous || start > leadout)
            tumbra::fuzz::fail("a track starts before the disc, after its lead-out or before the track ahead of it");
        previous = start;
        disc->isTrackAudio(track);
        disc->read(planes.get, 2, start - kFramesPerSector / 2, kFrames, false);
    }
    disc->read(planes.get, 2, leadout - kFramesPerSector, kFrames, true);
    disc->getTableOfContents();
}

template <typename Reader>
void readRange(Reader& reader)
{
    Planes planes;
    reader.ReadAudioData(planes.get, kFrames, 0);
    reader.SetCurSamplePosition(reader.GetNumSamples() - kFramesPerSector);
    reader.ReadAudioData(planes.get, kFrames, 0);
    if (reader.GetCurSamplePosition() > std::max(0LL, reader.GetNumSamples()))
        tumbra::fuzz::fail("a CD reader's position ran past its range");
}

void readDisc(const std::string& name)
{
    readSectors(name);
    const std::wstring path = juce::String(name).toWideCharPointer();

    CTUAudioCDRead import;
    if (import.OpenFile(path.c_str()) == 0)
        for (int track = 0; track < import.GetNumTracks(); ++track)
        {
            if (!import.SelectTrack(track))
                tumbra::fuzz::fail("an audio track of the disc could not be selected");
            readRange(import);
        }

    CAudioCDRead whole(true);
    if (whole.OpenFile(path.c_str()) == 0)
    {
        readRange(whole);
        whole.GetMarkers();
        whole.GetMediaUniqueID();
    }
}

void readTexts(const std::string& name)
{
    CCdTextInfoRead texts;
    const std::wstring path = juce::String(name).toWideCharPointer();
    if (texts.OpenDrive(path.c_str()) != 0)
        return;
    wchar_t buffer[64];
    for (int track = 0; track <= 99; ++track)
    {
        if (texts.GetTitle(buffer, 64, track) >= 64 || texts.GetPerformer(buffer, 64, track) >= 64)
            tumbra::fuzz::fail("a CD-Text overran its buffer");
    }
    texts.CloseDrive();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const auto home = tumbra::fuzz::privateHome();
    writeImage(home.getChildFile("disc.bin"));
    if (::chdir(home.getFullPathName().toRawUTF8()) != 0)
        tumbra::fuzz::fail("no private working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto home = tumbra::fuzz::privateHome();
    for (const char* kind : { "disc.cue", "disc.toc" })
    {
        const auto sheet = home.getChildFile(kind);
        sheet.replaceWithData(data, size);
        const std::string name = sheet.getFullPathName().toStdString();
        ::setenv("TUMBRA_CD_IMAGES", name.c_str(), 1);
        readDisc(name);
        readTexts(name);
    }
    const auto packs = home.getChildFile("disc.cdt");
    packs.replaceWithData(data, size);
    readTexts(packs.getFullPathName().toStdString());
    return 0;
}
