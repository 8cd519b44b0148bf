// A PCM song as the player and the library read it from a user's file: every
// input is opened as WAV, Broadcast WAVE, AIFF and AIFC, and whatever opens
// is read from the start, from the middle and from a selected range, with
// its texts, cue points, picture and lyrics, as the player and the song's
// information panel ask for them.

#include "fuzz/FuzzSupport.h"
#include "media/AiffFileRead.h"
#include "media/MetadataTag.h"
#include "media/WavFileRead.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned kFrames = 1024;
// The players' planes stop at eight channels.
constexpr unsigned kMaxPlanes = 8;
// What a picture or lyrics of a song may claim before the panel refuses it.
constexpr unsigned kMaxAttachment = 1u << 24;

template <typename Reader>
void readSong(const juce::File& file)
{
    Reader reader;
    if (reader.OpenFile(file.getFullPathName().toWideCharPointer()) != 0)
        return;
    // A rate the header cannot state reads as 0, which the players take as
    // a song without time; channels and length must be usable.
    const unsigned channels = reader.GetNumChannels();
    if (channels == 0 || channels > kMaxPlanes || reader.GetNumSamples() < 0)
        tumbra::fuzz::fail("a song opened with no channels, too many channels or a negative length");
    (void)reader.GetTotalTimeSecond();

    std::vector<std::vector<int>> data(kMaxPlanes, std::vector<int>(kFrames + 8));
    int* planes[kMaxPlanes];
    for (unsigned c = 0; c < kMaxPlanes; ++c)
        planes[c] = data[c].data();
    auto readSome = [&](unsigned frames, unsigned offset) {
        if (reader.ReadAudioData(planes, frames, offset) > frames)
            tumbra::fuzz::fail("a read delivered more frames than asked for");
    };
    for (int block = 0; block < 4; ++block)
        readSome(kFrames, 0);
    reader.SetCurSamplePosition(reader.GetNumSamples() / 2);
    reader.ReadAudioData(reinterpret_cast<float**>(planes), 7, 3);
    reader.SetCurSamplePosition(reader.GetNumSamples() + 10);
    readSome(kFrames, 8);
    reader.ExtractData(1, 3);
    readSome(kFrames, 0);
    if (reader.GetCurSamplePosition() > reader.GetNumSamples())
        tumbra::fuzz::fail("the position ran past the selected range");

    for (const auto marker : reader.GetMarkers())
        (void)marker;
    const MetadataTag* tag = reader.GetMetadataTagPtr();
    for (int key = 0; key < MetadataTag::NumTexts; ++key)
        (void)tag->GetMetadataText(static_cast<MetadataTag::MetadataText>(key));
    if (const unsigned size = reader.GetAttachedPictureSize(); size > 0 && size <= kMaxAttachment)
    {
        std::vector<unsigned char> picture(size);
        if (reader.ReadAttachedPicture(picture.data(), size) > size)
            tumbra::fuzz::fail("the picture overran its buffer");
    }
    if (const unsigned size = reader.GetLyricsSize(); size > 0 && size <= kMaxAttachment)
    {
        std::vector<wchar_t> lyrics(size + 1);
        if (reader.ReadLyrics(lyrics.data(), size + 1) > size)
            tumbra::fuzz::fail("the lyrics overran their buffer");
    }
    reader.CloseFile();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto wav = tumbra::fuzz::privateHome().getChildFile("song.wav");
    wav.replaceWithData(data, size);
    readSong<CWavFileRead>(wav);
    readSong<CBwfFileRead>(wav);
    const auto aiff = tumbra::fuzz::privateHome().getChildFile("song.aif");
    aiff.replaceWithData(data, size);
    readSong<CAiffFileRead>(aiff);
    readSong<CAifcSowtFileRead>(aiff);
    return 0;
}
