/*
 * Checks which files the decoder agrees to open and how strict it is about the format it delivers.
 * The first test offers text files, two of which point to a real song, and expects no decoder for
 * them. The second takes a generated MP3 through the order a caller has to follow: open, set the
 * client format, then read or seek.
 */
#include "platform/codec/AudioFileDecoder.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::codec;

namespace
{
std::string mp3File() { return tumbra::test::mediaFixture("plain.mp3", "lame --quiet -b 128 {wav} {out}"); }

// Builds the one layout the decoder accepts: packed 32-bit signed integers, one plane per channel.
// Sample rate and channel count are copied from the file, as changing the rate is refused.
StreamFormat clientFormat(const StreamFormat& file)
{
    StreamFormat client;
    client.sampleRate = file.sampleRate;
    client.formatID = kFormatLinearPcm;
    client.formatFlags = kFlagSignedInteger | kFlagPacked | kFlagNonInterleaved;
    client.bytesPerPacket = client.bytesPerFrame = 4;
    client.framesPerPacket = 1;
    client.channelsPerFrame = file.channelsPerFrame;
    client.bitsPerChannel = 32;
    return client;
}
} // namespace

TEST(AudioFileDecoder, NamesThatWouldReachOtherFilesDoNotOpen)
{
    // Playlists and concatenation scripts name other files; images are no
    // songs. Their demuxers are never used, whatever the file is called.
    tumbra::test::TempFolder folder;
    const std::string song = mp3File();
    // The playlist and the script name a song that exists, so a null result cannot come from a
    // missing target.
    const std::pair<const char*, juce::String> files[] = {
        { "list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + juce::String(song) + "\n#EXT-X-ENDLIST\n" },
        { "join.mp3", "ffconcat version 1.0\nfile '" + juce::String(song) + "'\n" },
        { "text.mp3", "just some words that are no audio at all, repeated. just some words.\n" },
    };
    for (const auto& [name, content] : files)
    {
        const juce::File file = folder.child(name);
        tumbra::test::writeFile(file, content);
        EXPECT_EQ(AudioFileDecoder::open(file.getFullPathName().toRawUTF8()), nullptr) << name;
    }
    EXPECT_EQ(AudioFileDecoder::open(nullptr), nullptr);
    EXPECT_EQ(AudioFileDecoder::open(""), nullptr);
}

TEST(AudioFileDecoder, DecodesOnlyIntoItsOneClientFormat)
{
    auto decoder = AudioFileDecoder::open(mp3File().c_str());
    ASSERT_NE(decoder, nullptr);
    const StreamFormat& file = decoder->fileDataFormat();
    EXPECT_EQ(file.formatID, kFormatMp3);
    EXPECT_EQ(file.framesPerPacket, 1152u);
    int sample = 0;
    int* planes[] = { &sample, &sample };
    // An error is -1, apart from the 0 that marks the end of the file below.
    EXPECT_EQ(decoder->read(planes, 1), -1); // no client format yet

    // Each of the three differs from the accepted format in one respect, the rate, the layout or
    // the sample type, so each refusal has a single cause.
    StreamFormat resampled = clientFormat(file);
    resampled.sampleRate = 48000;
    StreamFormat interleaved = clientFormat(file);
    interleaved.formatFlags &= ~kFlagNonInterleaved;
    StreamFormat floating = clientFormat(file);
    floating.formatFlags = kFlagPacked | kFlagNonInterleaved | 0x1;
    for (const auto& refused : { resampled, interleaved, floating })
        EXPECT_FALSE(decoder->setClientFormat(refused));
    EXPECT_TRUE(decoder->setClientFormat(clientFormat(file)));
    EXPECT_EQ(decoder->tell(), 0);
    // A position far past the end is accepted and cut to the file's length, after which a read
    // gives 0 frames. The LL suffix is needed because shifting a 32-bit int by 40 is undefined.
    EXPECT_TRUE(decoder->seek(1LL << 40));
    EXPECT_EQ(decoder->tell(), decoder->fileLengthFrames());
    EXPECT_EQ(decoder->read(planes, 1), 0);
}
