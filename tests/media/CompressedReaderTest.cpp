/*
 * Encodes a short source tone with command-line tools, opens the results through
 * CAExtAudioFileRead and checks lengths, samples, seeking, bit rates, tags, lyrics and pictures. A
 * test gets a file's path from a fixture, opens it, checks what the reader states, and then often
 * drains it with readAll to compare the stated length with the delivered one. Tests that need a
 * damaged or retagged file load the bytes, change them in memory and open the copy from a
 * temporary folder. Reading moves the reader's position and can correct its length, so the order
 * of checks within a test matters.
 */
#include "media/CAExtAudioFileRead.h"
#include "media/ID3v2_3Create.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using tumbra::test::mediaFixture;

namespace
{
// Widens byte by byte without decoding, so it suits ASCII paths: a two-byte UTF-8 character would
// become two wide ones.
std::wstring widePath(const std::string& path) { return std::wstring(path.begin(), path.end()); }

// The constant 128 kbit/s matters: the bit rate test expects exactly 128000 from this file, and
// the cut test relies on how much sound a byte holds.
std::string mp3File() { return mediaFixture("plain.mp3", "lame --quiet -b 128 {wav} {out}"); }
// For AAC the 128k is a target that the encoder meets roughly, so tests compare the rate with a
// tolerance.
std::string aacFile() { return mediaFixture("plain.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 128k {out}"); }
// Shares the .m4a extension with the AAC file, so the two can be told apart by their content but
// not by name.
std::string alacFile() { return mediaFixture("plain-alac.m4a", "ffmpeg -v error -y -i {wav} -c:a alac {out}"); }
std::string adtsFile() { return mediaFixture("plain.aac", "ffmpeg -v error -y -i {wav} -c:a aac -f adts {out}"); }

struct Decoded
{
    int result = -1;
    std::vector<std::vector<int>> planes;
};

// Everything the reader delivers from its current position to the end.
std::vector<std::vector<int>> readAll(CAExtAudioFileRead& reader)
{
    // One plane per channel, so the reader must already be open when this is called.
    std::vector<std::vector<int>> all(reader.GetNumChannels());
    std::vector<std::vector<int>> block(reader.GetNumChannels(), std::vector<int>(4096));
    std::vector<int*> planes;
    for (auto& plane : block)
        planes.push_back(plane.data());
    for (;;)
    {
        // The last argument is the frame offset in the planes at which writing starts; 0 reuses
        // the block from its beginning each time.
        const unsigned got = reader.ReadAudioData(planes.data(), 4096, 0);
        for (size_t c = 0; c < all.size(); ++c)
            all[c].insert(all[c].end(), block[c].begin(), block[c].begin() + got);
        // A short block is not the end, only an empty one is. With full blocks, 44,100 frames
        // arrive as ten of 4096, one of 3140 and then 0. Appending just the frames got keeps the
        // zeros behind a short read out of the result.
        if (got == 0)
            return all;
    }
}

std::vector<unsigned char> bytesOf(const std::string& path)
{
    // Binary mode and a stream buffer iterator keep every byte, whitespace included. A file that
    // cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The stream is a temporary, destroyed at the end of this statement, so the data is flushed
    // and the file closed before a reader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
// Writes the bytes into the folder and opens the reader on them.
int openCopy(CAExtAudioFileRead& reader, const tumbra::test::TempFolder& folder, const char* name,
             const std::vector<unsigned char>& bytes)
{
    // The callers declare the folder before the reader, so the reader is destroyed first and the
    // folder outlasts its use of the file.
    const std::string path = folder.child(name).getFullPathName().toStdString();
    writeBytes(path, bytes);
    return reader.OpenFile(widePath(path).c_str());
}
} // namespace

TEST(CompressedReader, OpensEachFormatWithItsExactLength)
{
    struct Case
    {
        std::string path;
        const char* id;
        bool lossless;
        unsigned short bits;
        unsigned rate;
        unsigned short channels;
        long long frames;
    };
    // The shared source is one second at 44,100 Hz, which gives the frame counts. Lossy formats
    // are expected to report 32 bits, ALAC the 16 of its source. The ADTS length is 45 AAC frames
    // of 1024: 45 * 1024 = 46,080.
    const Case cases[] = {
        { mp3File(), "MP3", false, 32, 44100, 2, 44100 },
        { aacFile(), "AAC", false, 32, 44100, 2, 44100 },
        { alacFile(), "ALAC", true, 16, 44100, 2, 44100 },
        { adtsFile(), "AAC", false, 32, 44100, 2, 46080 }, // ADTS keeps no delay: whole frames
        { mediaFixture("mono.mp3", "lame --quiet -a -b 64 {wav} {out}"), "MP3", false, 32, 44100, 1, 44100 },
        // Decoded at the file's own rate: the players convert.
        { mediaFixture("48k.m4a", "ffmpeg -v error -y -i {wav} -ar 48000 -c:a aac {out}"), "AAC", false, 32, 48000, 2,
          48000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Stops here when the fixture gave no path, rather than reporting a misleading open error.
        ASSERT_FALSE(c.path.empty());
        CAExtAudioFileRead reader(true);
        ASSERT_EQ(reader.OpenFile(widePath(c.path).c_str()), 0);
        EXPECT_STREQ(reader.GetFormatUniqueID(), c.id);
        EXPECT_EQ(reader.GetSampleRate(), c.rate);
        EXPECT_EQ(reader.GetNumChannels(), c.channels);
        EXPECT_EQ(reader.GetBitsPerSample(), c.bits);
        EXPECT_EQ(reader.IsLossless(), c.lossless);
        EXPECT_TRUE(reader.IsCompressed());
        // The encoder's delay and padding are not part of the song.
        EXPECT_EQ(reader.GetNumSamples(), c.frames);
        // Checks the stated length against what is really delivered; a reader could get either one
        // right alone.
        const auto all = readAll(reader);
        EXPECT_EQ(static_cast<long long>(all[0].size()), c.frames);
        EXPECT_EQ(reader.GetCurSamplePosition(), c.frames);
    }
}

TEST(CompressedReader, ITunSmpbGivesTheDelayAndLengthWithoutAnEditList)
{
    // The same encoding as the edit-list file, with the gapless facts in
    // iTunSMPB instead: 0x400 frames of delay, 0xAC44 (44,100) frames.
    const std::string smpb = mediaFixture(
        "smpb.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 128k -use_editlist 0 -movflags use_metadata_tags "
                    "-metadata iTunSMPB=' 00000000 00000400 000003C4 000000000000AC44 00000000 00000000' {out}");
    CAExtAudioFileRead withSmpb(false), withEditList(false);
    ASSERT_EQ(withSmpb.OpenFile(widePath(smpb).c_str()), 0);
    ASSERT_EQ(withEditList.OpenFile(widePath(aacFile()).c_str()), 0);
    EXPECT_EQ(withSmpb.GetNumSamples(), 44100);
    // Comparing whole planes proves the delay too: with the right length but a start one frame
    // off, the counts would agree and the samples would not.
    EXPECT_EQ(readAll(withSmpb), readAll(withEditList));
}

TEST(CompressedReader, LosslessDecodingGivesTheSourceSamplesLeftJustified)
{
    struct Case
    {
        std::string wav, alac;
        unsigned short bits;
    };
    // Two different tones, one per channel, make swapped channels show up as differing samples.
    // The ALAC command below names this file itself, since {wav} stands for the shared source.
    const std::string wav24 = mediaFixture("source24.wav", "sox -n -r 44100 -c 2 -b 24 {out} synth 0.5 sine 440 sine 523 gain -3");
    const Case cases[] = {
        { mediaFixture("copy.wav", "cp {wav} {out}"), alacFile(), 16 },
        { wav24, mediaFixture("alac24.m4a", "ffmpeg -v error -y -i '" + wav24 + "' -c:a alac {out}"), 24 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        CAExtAudioFileRead reader(false);
        ASSERT_EQ(reader.OpenFile(widePath(c.alac).c_str()), 0);
        EXPECT_EQ(reader.GetBitsPerSample(), c.bits);
        const auto all = readAll(reader);
        const auto wav = bytesOf(c.wav);
        const size_t bytesPerSample = c.bits / 8;
        // The interleaved frames follow the "data" chunk header.
        const std::string text(wav.begin(), wav.end());
        // The 8 skips the chunk's four-letter name and its four-byte size.
        const size_t data = text.find("data") + 8;
        // Requires the samples to run to the end of the WAV and the decoded length to match it,
        // which also keeps the byte reads below inside the file.
        ASSERT_EQ(wav.size(), data + all[0].size() * 2 * bytesPerSample);
        // Differences are counted, so a bad decode gives one failure with a total and not one for
        // each sample.
        size_t differing = 0;
        for (size_t i = 0; i < all[0].size(); ++i)
            for (size_t channel = 0; channel < 2; ++channel)
            {
                const unsigned char* bytes = wav.data() + data + (i * 2 + channel) * bytesPerSample;
                unsigned value = 0;
                // Puts the little-endian bytes at the top of the 32-bit value. For 16 bits the
                // shifts are 16 and 24, so bytes 34 12 become 0x12340000; for 24 bits they are 8,
                // 16 and 24. The sign bit thus lands in bit 31, and the conversion to int gives
                // the signed sample.
                for (size_t k = 0; k < bytesPerSample; ++k)
                    value |= static_cast<unsigned>(bytes[k]) << (8 * (4 - bytesPerSample + k));
                differing += all[channel][i] != static_cast<int>(value) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0u);
    }
}

// The difference between a block read after a seek and the same frames read
// from the start, relative to the block's level, when the block is taken
// shift frames later than it should be.
double seekError(const std::vector<int>& block, const std::vector<int>& whole, long long target, int shift)
{
    double error = 0.0, level = 0.0;
    for (size_t i = 0; i < block.size(); ++i)
    {
        // The caller must leave room: target + shift + block size may not pass the end of whole.
        // The furthest use here is 30,000 + 1 + 2000 of 44,100 or more frames.
        const double expected = whole[static_cast<size_t>(target + shift) + i];
        error += std::abs(block[i] - expected);
        level += std::abs(expected);
    }
    // Zero exactly when all samples match. A block of 10, 20 against 10, 25 gives 5 / 35, about
    // 0.14. The floor of 1 avoids dividing by zero on silence.
    return error / std::max(level, 1.0);
}

TEST(CompressedReader, SeeksToTheExactFrame)
{
    // MP3 and ALAC decode the same bits after a seek. AAC's noise
    // substitution draws from a generator that runs from the first frame, so
    // its noise bands differ after a seek: there the frames must line up and
    // stay close.
    struct Case
    {
        std::string path;
        bool bitExact;
    };
    for (const auto& c : { Case { mp3File(), true }, Case { alacFile(), true }, Case { aacFile(), false },
                           Case { adtsFile(), false } })
    {
        SCOPED_TRACE(c.path);
        CAExtAudioFileRead reader(false);
        ASSERT_EQ(reader.OpenFile(widePath(c.path).c_str()), 0);
        const auto all = readAll(reader);
        // The order seeks backwards from the end, back again, forwards and back to the start, all
        // on one reader, so state left by an earlier read would show. Targets such as 1 fall
        // inside a codec frame, whose earlier samples must be dropped.
        for (long long target : { 30000LL, 1LL, 22050LL, 0LL })
        {
            EXPECT_EQ(reader.SetCurSamplePosition(target), target);
            EXPECT_EQ(reader.GetCurSamplePosition(), target);
            std::vector<int> left(2000), right(2000);
            int* planes[] = { left.data(), right.data() };
            ASSERT_EQ(reader.ReadAudioData(planes, 2000, 0), 2000u);
            EXPECT_EQ(reader.GetCurSamplePosition(), target + 2000);
            const double error = seekError(left, all[0], target, 0);
            if (c.bitExact)
                EXPECT_EQ(error, 0.0) << "target " << target;
            else
            {
                EXPECT_LT(error, 0.05) << "target " << target;
                // A small error alone could hide a slip of one frame, as neighbouring samples of a
                // tone are close. Taking the block one frame later must fit at least five times
                // worse.
                EXPECT_LT(error * 5, seekError(left, all[0], target, 1)) << "target " << target;
            }
        }
    }
}

TEST(CompressedReader, ATailReadReturnsTheRestAndZeros)
{
    CAExtAudioFileRead reader(false);
    ASSERT_EQ(reader.OpenFile(widePath(aacFile()).c_str()), 0);
    // Leaves 100 frames for a request of 500 written at offset 100: indexes 100 to 199 get sound,
    // 200 to 599 zeros.
    reader.SetCurSamplePosition(44100 - 100);
    // Filled with 0.5 so that samples left alone can be told from samples set to zero.
    std::vector<float> left(600, 0.5f), right(600, 0.5f);
    float* planes[] = { left.data(), right.data() };
    EXPECT_EQ(reader.ReadAudioData(planes, 500, 100), 100u);
    EXPECT_FLOAT_EQ(left[0], 0.5f); // before the offset: untouched
    for (size_t i = 200; i < 600; ++i)
        ASSERT_EQ(left[i], 0.0f);
    EXPECT_EQ(reader.GetNumSamplesLeft(), 0);
}

TEST(CompressedReader, ExtractDataNarrowsTheRangeAndAnEndBeforeTheStartMeansTheEnd)
{
    CAExtAudioFileRead reader(false);
    ASSERT_EQ(reader.OpenFile(widePath(mp3File()).c_str()), 0);
    // The end is exclusive, 3000 - 1000 = 2000 frames, and positions then count from the start of
    // the range.
    reader.ExtractData(1000, 3000);
    EXPECT_EQ(reader.GetNumSamples(), 2000);
    EXPECT_EQ(reader.GetAbsStartSample(), 1000);
    EXPECT_EQ(reader.GetCurSamplePosition(), 0);
    // Both values count from the start of the file, not of the range set before, or the start
    // would be 6000. The end, 10, lies before the start, so the range runs to the end of the song.
    reader.ExtractData(5000, 10);
    EXPECT_EQ(reader.GetAbsStartSample(), 5000);
    EXPECT_EQ(reader.GetNumSamples(), 44100 - 5000);
}

TEST(CompressedReader, RefusesWhatItCannotPlay)
{
    const std::string wavAsM4a = mediaFixture("wave.m4a", "cp {wav} {out}");
    const std::string sixChannels = mediaFixture(
        "six.m4a", "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.5 -ac 6 -c:a aac {out}");
    struct Case
    {
        std::string path;
        int result;
    };
    // Expects 3 where a file exists but its content is not accepted, whatever its extension, and 2
    // where the path does not lead to a regular file. URL and FFmpeg "concat:" names must answer
    // like a missing file, even though the parts of the latter exist.
    const Case cases[] = {
        { sixChannels, 3 },
        { wavAsM4a, 3 },
        { "/nonexistent/song.mp3", 2 },
        { "http://localhost/song.mp3", 2 },
        { "concat:" + mp3File() + "|" + mp3File(), 2 },
        { "/dev/zero", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CAExtAudioFileRead reader(true);
        EXPECT_EQ(reader.OpenFile(widePath(c.path).c_str()), c.result);
        // After a refusal the reader must look empty, with no length left from the attempt.
        EXPECT_EQ(reader.GetNumSamples(), 0);
        EXPECT_EQ(reader.GetCurSamplePosition(), 0);
    }
}

TEST(CompressedReader, AStreamShorterThanStatedShrinksWhenItEnds)
{
    // An interrupted download: the MP4 header (in front) states the whole
    // song, the media data stops short.
    const auto whole = bytesOf(mediaFixture(
        "faststart.m4a", "ffmpeg -v error -y -i {wav} -c:a aac -b:a 128k -movflags +faststart {out}"));
    tumbra::test::TempFolder folder;
    CAExtAudioFileRead reader(false);
    // Drops the last third of the bytes. With the header in front it survives whole, so opening
    // still succeeds.
    ASSERT_EQ(openCopy(reader, folder, "cut.m4a", std::vector<unsigned char>(whole.begin(), whole.end() - whole.size() / 3)), 0);
    EXPECT_EQ(reader.GetNumSamples(), 44100);
    const auto all = readAll(reader);
    // Two thirds of the song is about 29,400 frames; the wide bounds allow for the header's share
    // of the bytes and for uneven frame sizes.
    EXPECT_LT(all[0].size(), 40000u);
    EXPECT_GT(all[0].size(), 20000u);
    // Must come after the read: the length is corrected once the data runs out, and was still
    // 44,100 above.
    EXPECT_EQ(reader.GetNumSamples(), static_cast<long long>(all[0].size()));
    EXPECT_EQ(reader.GetNumSamplesLeft(), 0);
}

TEST(CompressedReader, AnMp3WithoutALameHeaderIsMeasuredInWholeFrames)
{
    // Without the header there is no delay or padding to leave out.
    CAExtAudioFileRead reader(false);
    // The -t switch keeps LAME from writing its info header.
    ASSERT_EQ(reader.OpenFile(widePath(mediaFixture("untagged.mp3", "lame --quiet -t -b 128 {wav} {out}")).c_str()), 0);
    const long long frames = reader.GetNumSamples();
    // An MP3 frame holds 1152 samples at this rate. Since 44,100 / 1152 is about 38.3, at least 39
    // frames, or 44,928 samples, are needed to hold the song.
    EXPECT_EQ(frames % 1152, 0);
    EXPECT_GT(frames, 44100);
    EXPECT_FALSE(reader.IsVBR());
    EXPECT_EQ(static_cast<long long>(readAll(reader)[0].size()), frames);
}

TEST(CompressedReader, ACutMp3IsMeasuredByWhatItHolds)
{
    // MP3 frames are counted at opening, so a cut file states no more than
    // it holds, whatever its LAME header says.
    const auto whole = bytesOf(mp3File());
    tumbra::test::TempFolder folder;
    CAExtAudioFileRead reader(false);
    ASSERT_EQ(openCopy(reader, folder, "cut.mp3", std::vector<unsigned char>(whole.begin(), whole.end() - 3000)), 0);
    const long long stated = reader.GetNumSamples();
    // The 3000 bytes cut off are about 0.19 seconds at 128 kbit/s, some 8,200 frames, so a limit
    // 3000 frames below the full length leaves a wide margin.
    EXPECT_LT(stated, 44100 - 3000);
    EXPECT_EQ(static_cast<long long>(readAll(reader)[0].size()), stated);
}

TEST(CompressedReader, BitRatesStatedOrAveraged)
{
    CAExtAudioFileRead mp3(false), m4a(false), adts(false), alac(false);
    ASSERT_EQ(mp3.OpenFile(widePath(mp3File()).c_str()), 0);
    EXPECT_FALSE(mp3.IsVBR());
    EXPECT_EQ(mp3.GetBitRate(), 128000u);

    ASSERT_EQ(m4a.OpenFile(widePath(aacFile()).c_str()), 0);
    EXPECT_FALSE(m4a.IsVBR());
    EXPECT_NEAR(m4a.GetBitRate(), 128000.0, 20000.0);

    // ADTS states no bit rate: variable, at the average of its data.
    ASSERT_EQ(adts.OpenFile(widePath(adtsFile()).c_str()), 0);
    EXPECT_TRUE(adts.IsVBR());
    EXPECT_NEAR(adts.GetBitRate(), 128000.0, 30000.0);

    ASSERT_EQ(alac.OpenFile(widePath(alacFile()).c_str()), 0);
    EXPECT_TRUE(alac.IsVBR());
    // A loose lower bound, well above the lossy files' rates; the true figure depends on how well
    // the source compresses.
    EXPECT_GT(alac.GetBitRate(), 200000u);
}

TEST(CompressedReader, AnMp4WithoutAnAverageBitRateIsVariable)
{
    auto bytes = bytesOf(aacFile());
    // In the "esds" atom, the decoder configuration: object type 0x40, stream
    // type 0x15, buffer size (3), maximum (4), average (4).
    const std::string text(bytes.begin(), bytes.end());
    const size_t esds = text.find("esds");
    ASSERT_NE(esds, std::string::npos);
    // Searching from the atom's name onwards keeps an equal byte pair earlier in the file from
    // matching.
    const size_t at = text.find("\x40\x15", esds);
    ASSERT_LT(at + 13, bytes.size());
    // From the object type the fields start at 0, 1, 2, 5 and 9, so this clears the four bytes of
    // the average and leaves the maximum as it was.
    std::fill_n(bytes.begin() + static_cast<long>(at) + 9, 4, 0);
    tumbra::test::TempFolder folder;
    CAExtAudioFileRead reader(false);
    ASSERT_EQ(openCopy(reader, folder, "nobitrate.m4a", bytes), 0);
    EXPECT_TRUE(reader.IsVBR());
    // With the stated average gone, the figure has to come from the data itself, and still lands
    // near the encoder's target.
    EXPECT_NEAR(reader.GetBitRate(), 128000.0, 20000.0);
}

TEST(CompressedReader, TextsFromTheContainerThenTheId3v2Tag)
{
    // A tag of our own builder in front of a song without one.
    CID3v2_3Create tag;
    tag.SetTitle(L"Tag Title");
    tag.SetSortTitle(L"Title, The");
    tag.SetISRC(L"USRC17607839");
    tag.SetDiscNumber(L"2/2");
    tag.SetRecDateFormatted(L"2019-07-04");
    // Copies the finished tag, so every field must be set before this line.
    std::vector<unsigned char> bytes(tag.GetBufferPtr(), tag.GetBufferPtr() + tag.GetBufFilledSize());
    const auto song = bytesOf(mp3File());
    bytes.insert(bytes.end(), song.begin(), song.end());
    tumbra::test::TempFolder folder;
    CAExtAudioFileRead reader(true);
    ASSERT_EQ(openCopy(reader, folder, "tagged.mp3", bytes), 0);
    const MetadataTag& record = *reader.GetMetadataTagPtr();
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "Tag Title");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::SortTitle), "Title, The");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::ISRC), "USRC17607839");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::DiscNumber), "2/2");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecDate), "2019-07-04");
    // The tag in front must not count as sound, nor keep the LAME header behind it from being
    // found: the length is still exact.
    EXPECT_EQ(reader.GetNumSamples(), 44100);
}

TEST(CompressedReader, TheId3v1TagFillsOnlyWhatIsStillEmpty)
{
    // An M4A whose container names the title, with an ID3v1 tag appended.
    const std::string m4a = mediaFixture(
        "titled.m4a", "ffmpeg -v error -y -i {wav} -metadata title=Container -c:a aac -b:a 96k {out}");
    auto bytes = bytesOf(m4a);
    // The zero fill ends and pads each text, as put copies no terminator. It also leaves byte 125
    // at zero, which is what marks byte 126 as a track number in ID3v1.1.
    std::vector<unsigned char> v1(128, 0);
    auto put = [&v1](size_t at, const char* text) { std::copy(text, text + std::strlen(text), v1.begin() + static_cast<long>(at)); };
    put(0, "TAG");
    put(3, "Tag One Title");
    put(33, "Tag One Artist");
    put(63, "Tag One Album");
    v1[126] = 7;   // ID3v1.1 track
    v1[127] = 17;  // Rock
    // An ID3v1 tag is the last 128 bytes of a file, so nothing may follow it.
    bytes.insert(bytes.end(), v1.begin(), v1.end());
    tumbra::test::TempFolder folder;
    CAExtAudioFileRead reader(true);
    ASSERT_EQ(openCopy(reader, folder, "v1.m4a", bytes), 0);
    const MetadataTag& record = *reader.GetMetadataTagPtr();
    // The title is the one field both sources name, and the container's wins; the fields below
    // come from the appended tag.
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "Container");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Artist), "Tag One Artist");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Album), "Tag One Album");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Genre), "Rock");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::TrackNumber), "7");
}

TEST(CompressedReader, ASongBehindALargeCoverOpens)
{
    // A tag larger than what the format probe reads must not hide the song.
    const std::string png = mediaFixture(
        "noise.png", "ffmpeg -v error -y -f lavfi -i 'nullsrc=s=1024x1024,geq=random(1)*255:random(2)*255:128' "
                     "-frames:v 1 {out}");
    // Noise hardly compresses, which is what makes the cover, and so the tag in front of the
    // sound, large.
    const std::string path = mediaFixture("large-cover.mp3", "lame --quiet -b 128 --ti '" + png + "' {wav} {out}");
    CAExtAudioFileRead reader(true);
    ASSERT_EQ(reader.OpenFile(widePath(path).c_str()), 0);
    EXPECT_EQ(reader.GetNumSamples(), 44100);
    const auto expected = bytesOf(png);
    // Ends the test on a wrong size, before the buffer is made and compared.
    ASSERT_EQ(reader.GetAttachedPictureSize(), expected.size());
    std::vector<unsigned char> picture(expected.size());
    EXPECT_EQ(reader.ReadAttachedPicture(picture.data(), static_cast<unsigned>(picture.size())), expected.size());
    EXPECT_EQ(picture, expected);
}

TEST(CompressedReader, LyricsFromTheMp4ItemList)
{
    const std::string path = mediaFixture(
        "lyrics.m4a", "ffmpeg -v error -y -i {wav} -metadata 'lyrics=first line\nsecond' -c:a aac {out}");
    CAExtAudioFileRead reader(true);
    ASSERT_EQ(reader.OpenFile(widePath(path).c_str()), 0);
    const unsigned size = reader.GetLyricsSize();
    // The size counts wide characters including the closing zero, so 1 would mean an empty text.
    // The string built below relies on that zero.
    ASSERT_GT(size, 1u);
    std::vector<wchar_t> text(size);
    EXPECT_EQ(reader.ReadLyrics(text.data(), size), size);
    // rfind from position 0 tests for a prefix, which leaves open how the line break is delivered.
    EXPECT_EQ(std::wstring(text.data()).rfind(L"first line", 0), 0u);
}

TEST(CompressedReader, AnAttachedPictureIsAnsweredInTwoCalls)
{
    const std::string png = mediaFixture("cover.png", "ffmpeg -v error -y -f lavfi -i color=red:s=8x8 -frames:v 1 {out}");
    // The attached_pic disposition marks the image stream as cover art rather than a video track;
    // copying it keeps the PNG as it is.
    const std::string path = mediaFixture(
        "cover.m4a", "ffmpeg -v error -y -i {wav} -i '" + png
                         + "' -map 0:a -map 1:v -c:a aac -c:v copy -disposition:v attached_pic {out}");
    CAExtAudioFileRead reader(true);
    ASSERT_EQ(reader.OpenFile(widePath(path).c_str()), 0);
    const unsigned size = reader.GetAttachedPictureSize();
    // A PNG's signature alone takes 8 bytes, so a real picture must be larger.
    ASSERT_GT(size, 8u);
    // An embedded picture is reported with the song's own path as its picture file.
    EXPECT_EQ(reader.GetMetadataTagPtr()->GetMetadataText(MetadataTag::PictureFile), path);
    std::vector<unsigned char> picture(size);
    EXPECT_EQ(reader.ReadAttachedPicture(picture.data(), size), size);
    // The second byte of the PNG signature is the letter P.
    EXPECT_EQ(picture[1], 'P');
    // A buffer one byte too small gets 0 and not a partial picture, so callers must ask for the
    // size first.
    EXPECT_EQ(reader.ReadAttachedPicture(picture.data(), size - 1), 0u);
}
