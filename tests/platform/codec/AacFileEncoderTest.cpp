/*
 * Encodes generated tones to AAC files and decodes them again to check length, level, bit rate and
 * title. The helpers split the work: one makes the tone, the other opens the finished file with
 * the project's own decoder and sums up what it finds. A file is decoded only after its encoder
 * has been destroyed, since finishing may be left to the destructor. The remaining tests cover bit
 * rates that are refused, empty and mono files, and paths or formats for which no encoder is
 * created.
 */
#include "platform/codec/AacFileEncoder.h"
#include "platform/codec/AudioFileDecoder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform::codec;

namespace
{
// A 1 kHz tone, left at half scale and right at a quarter.
void tone(std::vector<float>& left, std::vector<float>& right, int frames, int from)
{
    left.resize(static_cast<std::size_t>(frames));
    right.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        // Counting from the given frame keeps the sine continuous from block to block; starting
        // each block at zero would put clicks in the signal and disturb the measured peaks.
        const float s = std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(from + i) / 44100.0f);
        left[static_cast<std::size_t>(i)] = 0.5f * s;
        right[static_cast<std::size_t>(i)] = 0.25f * s;
    }
}

// What decoding found. All of it stays zero or empty if the file did not open or the client format
// was refused, so a failed decode shows up in the callers' comparisons.
struct Decoded
{
    long long frames = 0;
    unsigned bitRate = 0;
    double peak[2] = {};
    std::vector<std::pair<std::string, std::string>> texts;
};

Decoded decode(const juce::File& file)
{
    Decoded out;
    auto decoder = AudioFileDecoder::open(file.getFullPathName().toRawUTF8());
    if (decoder == nullptr)
        return out;
    StreamFormat client;
    client.sampleRate = decoder->fileDataFormat().sampleRate;
    client.formatID = kFormatLinearPcm;
    client.formatFlags = kFlagSignedInteger | kFlagPacked | kFlagNonInterleaved;
    // Each channel has its own plane, so a frame takes the 4 bytes of one 32-bit sample, whatever
    // the number of channels.
    client.bytesPerPacket = client.bytesPerFrame = 4;
    client.framesPerPacket = 1;
    client.channelsPerFrame = decoder->fileDataFormat().channelsPerFrame;
    client.bitsPerChannel = 32;
    if (!decoder->setClientFormat(client))
        return out;
    out.frames = decoder->fileLengthFrames();
    out.bitRate = decoder->statedBitRate();
    out.texts = decoder->infoDictionary();
    std::vector<int> left(4096), right(4096);
    int* planes[] = { left.data(), right.data() };
    // The encoder settles on a stereo coding over its first frames; the
    // level is measured after them.
    int got;
    // The position moves on by the frames really read, and zero or a negative result ends the
    // loop. Blocks that start before frame 4096 are read but not measured. Samples are divided by
    // 2^31, so 1,073,741,824 counts as 0.5.
    for (long long at = 0; (got = decoder->read(planes, 4096)) > 0; at += got)
        for (int i = 0; i < got && at >= 4096; ++i)
            for (int c = 0; c < static_cast<int>(client.channelsPerFrame); ++c)
                out.peak[c] = std::max(out.peak[c], std::abs(planes[c][i] / 2147483648.0));
    return out;
}
} // namespace

TEST(AacFileEncoder, WritesExactlyTheFramesGivenInAnyBlockSizes)
{
    tumbra::test::TempFolder folder;
    const juce::File file = folder.child("take.m4a");
    tumbra::test::writeFile(file, "an older file that is replaced");
    auto encoder = AacFileEncoder::create(file.getFullPathName().toRawUTF8(), 44100.0, 2);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder->bitRate(), AacFileEncoder::kDefaultBitRate);
    encoder->setText("title", "Take One");

    // Uneven blocks, float and integer, so that frames straddle the
    // encoder's 1024-frame boundary; 44,100 + 333 frames in all.
    std::vector<float> left, right;
    int written = 0;
    // The first two blocks fill one encoder frame exactly (1 + 1023 = 1024); the third, 5000,
    // fills four more and leaves 904 frames waiting. The five add up to 44,433.
    for (const int block : { 1, 1023, 5000, 16384, 22025 })
    {
        tone(left, right, block, written);
        const float* planes[] = { left.data(), right.data() };
        ASSERT_TRUE(encoder->write(planes, block));
        written += block;
    }
    tone(left, right, 333, written);
    std::vector<int> intLeft, intRight;
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // As a float the factor is rounded to 2^31, so a sample of 1.0 would not fit an int. The
        // tone stays at or below half scale, about 2^30, and does.
        intLeft.push_back(static_cast<int>(left[i] * 2147483647.0f));
        intRight.push_back(static_cast<int>(right[i] * 2147483647.0f));
    }
    const int* intPlanes[] = { intLeft.data(), intRight.data() };
    ASSERT_TRUE(encoder->write(intPlanes, 333));
    written += 333;
    EXPECT_TRUE(encoder->finish());
    // Once finished, the encoder takes no more frames.
    EXPECT_FALSE(encoder->write(intPlanes, 1));
    encoder.reset();

    const Decoded decoded = decode(file);
    // With the 333 integer frames, 44,766 were written. That is 43 full encoder frames and 734
    // over; counting whole encoder frames would give 45,056, so the padding at the end must not be
    // part of the length.
    EXPECT_EQ(decoded.frames, written);
    EXPECT_NEAR(decoded.peak[0], 0.5, 0.05);
    EXPECT_NEAR(decoded.peak[1], 0.25, 0.03);
    EXPECT_NEAR(decoded.bitRate, 128000.0, 20000.0);
    const auto title = std::find(decoded.texts.begin(), decoded.texts.end(),
                                 std::pair<std::string, std::string>("title", "Take One"));
    EXPECT_NE(title, decoded.texts.end());
}

TEST(AacFileEncoder, RefusesRatesItCannotEncodeAndKeepsTheOldOne)
{
    tumbra::test::TempFolder folder;
    auto encoder = AacFileEncoder::create(folder.child("a.m4a").getFullPathName().toRawUTF8(), 44100.0, 2);
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(encoder->setBitRate(320000));
    // Each refusal must leave the accepted 320000 in force, neither cutting the value to a limit
    // nor going back to the default.
    for (const int refused : { 0, -128000, 7999, 529201, 100000000 })
    {
        EXPECT_FALSE(encoder->setBitRate(refused)) << refused;
        EXPECT_EQ(encoder->bitRate(), 320000);
    }
    std::vector<float> left, right;
    tone(left, right, 44100, 0);
    const float* planes[] = { left.data(), right.data() };
    ASSERT_TRUE(encoder->write(planes, 44100));
    EXPECT_FALSE(encoder->setBitRate(128000)); // too late once encoding began
    encoder.reset(); // finishing is the destructor's when nobody asked
    EXPECT_NEAR(decode(folder.child("a.m4a")).bitRate, 320000.0, 60000.0);
}

TEST(AacFileEncoder, EmptyAndMonoFilesAreValid)
{
    tumbra::test::TempFolder folder;
    const juce::File empty = folder.child("empty.m4a");
    // Finishing without a single write still has to leave a file with content.
    EXPECT_TRUE(AacFileEncoder::create(empty.getFullPathName().toRawUTF8(), 44100.0, 2)->finish());
    EXPECT_GT(empty.getSize(), 0);

    const juce::File mono = folder.child("mono.m4a");
    auto encoder = AacFileEncoder::create(mono.getFullPathName().toRawUTF8(), 48000.0, 1);
    ASSERT_NE(encoder, nullptr);
    std::vector<float> left, right;
    tone(left, right, 4800, 0);
    // The tone helper fills two channels, but a mono encoder gets just one plane.
    const float* planes[] = { left.data() };
    ASSERT_TRUE(encoder->write(planes, 4800));
    encoder.reset();
    // 4800 is four encoder frames of 1024 and 704 over, so the exact length is checked for a
    // partly filled last frame here too.
    EXPECT_EQ(decode(mono).frames, 4800);
}

TEST(AacFileEncoder, CreationFailsForWhatCannotBeWritten)
{
    tumbra::test::TempFolder folder;
    const auto path = [&](const char* name) { return folder.child(name).getFullPathName(); };
    EXPECT_EQ(AacFileEncoder::create(path("no/such/folder/a.m4a").toRawUTF8(), 44100.0, 2), nullptr);
    EXPECT_EQ(AacFileEncoder::create(folder.path().toRawUTF8(), 44100.0, 2), nullptr); // a folder
    // The path can be written from here on, so the refusal comes from the channel count or the
    // sample rate: 12345 is no AAC rate, and 44100.5 must not be rounded to one that is.
    EXPECT_EQ(AacFileEncoder::create(path("a.m4a").toRawUTF8(), 44100.0, 3), nullptr);
    EXPECT_EQ(AacFileEncoder::create(path("a.m4a").toRawUTF8(), 44100.0, 0), nullptr);
    EXPECT_EQ(AacFileEncoder::create(path("a.m4a").toRawUTF8(), 12345.0, 2), nullptr);
    EXPECT_EQ(AacFileEncoder::create(path("a.m4a").toRawUTF8(), 44100.5, 2), nullptr);
}
