#include "app/core/TUUtilities.h"
#include "engine/TimePitch.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "media/AudioRecorder.h"
#include "media/MetadataTag.h"
#include "media/RecordingConverter.h"
#include "media/TUConversionSource.h"
#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "platform/codec/AudioFileDecoder.h"
#include "tests/media/RecordingSupport.h"
#include "tests/media/TestPlanes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <cstring>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using tumbra::test::TempFolder;
using tumbra::test::TestPlanes;

namespace
{
// Opening happens in Initialize, not in the constructor. The outcome is not asserted here, because
// the missing-file test needs a source that failed to open.
std::unique_ptr<CTURawPcmAudioPlayer> rawSource(const juce::File& file)
{
    auto source = std::make_unique<CTURawPcmAudioPlayer>(file.getFullPathName(), 44100.0, nullptr);
    source->Initialize();
    return source;
}

// True from Run only says that it was not cancelled. The failing-encoder case further down also
// expects true here, although its result turns out empty once the converter is gone.
void convert(CTUAudioFileConverter& converter)
{
    EXPECT_TRUE(converter.Run());
}

// BitRate is in kbps, while the AAC converter reports bits per second: 192 here is read back there
// as 192000.
juce::XmlElement settings(int kbps)
{
    juce::XmlElement element("Settings");
    element.setAttribute("BitRate", kbps);
    return element;
}
} // namespace

TEST(ConversionSource, RawCapturesReadAsTheyWereWritten)
{
    TempFolder folder;
    // One frame of the extremes, one ordinary frame, and two bytes of a
    // frame that never finished.
    const unsigned char bytes[] = { 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12, 0xCC, 0xED, 0x01, 0x02 };
    tumbra::test::writeFile(folder.child("ten.pcm"), bytes, sizeof bytes);
    auto source = rawSource(folder.child("ten.pcm"));
    ASSERT_TRUE(source->IsSuccessfullyCreated());
    // Ten bytes at four per frame (two channels of two bytes) make two whole frames; the two bytes
    // left over are not counted and not read.
    EXPECT_EQ(source->GetLength(), 2);
    EXPECT_EQ(source->GetEndPosition(), 2);

    TestPlanes ints(16);
    EXPECT_EQ(source->FillBuffers(ints.get(), 16), 2);
    // Samples are little-endian 16-bit and land in the upper half of a 32-bit int. FF 7F is
    // 0x7FFF, or 32767, and the factor 65536 is the shift by sixteen bits.
    EXPECT_EQ(ints.left()[0], 32767 * 65536);
    EXPECT_EQ(ints.right()[0], -32768 * 65536);
    EXPECT_EQ(ints.left()[1], 0x1234 * 65536);
    // CC ED is 0xEDCC, whose top bit makes it negative as a 16-bit sample. The expected value is
    // written as an unsigned pattern and cast, since it does not fit a positive int.
    EXPECT_EQ(ints.right()[1], static_cast<int>(0xEDCC0000u));
    EXPECT_EQ(source->FillBuffers(ints.get(), 16), 0);

    // The integer reads above used up the stream, so the float reads need this seek to see the
    // same two frames again.
    EXPECT_EQ(source->SetStreamPositionBySampleFrame(0), 0);
    // The 9.0 filling lies outside the sample range, so the check of left[2] shows that a short
    // read leaves the rest of the buffer untouched.
    std::vector<float> left(16, 9.0f), right(16, 9.0f);
    float* floats[] = { left.data(), right.data() };
    EXPECT_EQ(source->FillBuffers(floats, 16), 2);
    // Floats are scaled by 32768, which makes the lowest sample exactly -1 while the highest stays
    // just below 1.
    EXPECT_EQ(left[0], 32767.0f / 32768.0f);
    EXPECT_EQ(right[0], -1.0f);
    EXPECT_EQ(left[2], 9.0f);
}

TEST(ConversionSource, EmptyAndMissingFilesHaveNothingToRead)
{
    TempFolder folder;
    // A raw capture has no header, so a file of zero bytes opens as a valid source of length 0.
    // The same file is refused by the WAV source below, which needs a header to open.
    ASSERT_TRUE(folder.child("empty.pcm").create().wasOk());
    auto empty = rawSource(folder.child("empty.pcm"));
    EXPECT_TRUE(empty->IsSuccessfullyCreated());
    auto missing = rawSource(folder.child("missing.pcm"));
    EXPECT_FALSE(missing->IsSuccessfullyCreated());
    CTUWavAudioPlayer notWav(folder.child("empty.pcm").getFullPathName(), 44100.0, nullptr);
    notWav.Initialize();
    EXPECT_FALSE(notWav.IsSuccessfullyCreated());
    // The casts give the list one element type, the common base. Sources that failed to open must
    // still answer every query with zero, and both kinds of read with no frames.
    for (CTUAudioPlayer* source : { static_cast<CTUAudioPlayer*>(empty.get()), static_cast<CTUAudioPlayer*>(missing.get()),
                                    static_cast<CTUAudioPlayer*>(&notWav) })
    {
        EXPECT_EQ(source->GetLength(), 0);
        EXPECT_EQ(source->GetStartPosition(), 0);
        EXPECT_EQ(source->GetEndPosition(), 0);
        TestPlanes ints(16);
        EXPECT_EQ(source->FillBuffers(ints.get(), 16), 0);
        std::vector<float> left(16), right(16);
        float* floats[] = { left.data(), right.data() };
        EXPECT_EQ(source->FillBuffers(floats, 16), 0);
    }
}

TEST(ConversionSource, TheRangeStaysInsideTheFile)
{
    TempFolder folder;
    tumbra::test::writeCountingCapture(folder.child("c.pcm"), 1000);
    auto source = rawSource(folder.child("c.pcm"));
    // The calls build on each other, so their order matters. With the start at 0, an end of 0 is
    // raised to 1, and an end of 5000 is lowered to the file's 1000 frames.
    EXPECT_EQ(source->SetEndPositionBySampleFrame(0), 1);
    EXPECT_EQ(source->SetEndPositionBySampleFrame(5000), 1000);
    EXPECT_EQ(source->SetStartPositionBySampleFrame(400), 400);
    // Neither bound may pass the other. An end of 300 is held at the start, 400, and then a start
    // of 900 is held at that end, so both can be equal at 400.
    EXPECT_EQ(source->SetEndPositionBySampleFrame(300), 400);
    EXPECT_EQ(source->SetStartPositionBySampleFrame(900), 400);
    EXPECT_EQ(source->SetEndPositionBySampleFrame(700), 700);
    // The range is also handed on to the time and pitch stage as its loop points, and the two must
    // agree after every change.
    EXPECT_EQ(source->GetTimePitch().m_llLoopStart, 400);
    EXPECT_EQ(source->GetTimePitch().m_llLoopEnd, 700);
}

TEST(ConversionSource, ThePreFillWrapsWhenLoopingAndStopsAtTheEndOtherwise)
{
    TempFolder folder;
    tumbra::test::writeCountingCapture(folder.child("c.pcm"), 10000);
    // A new source for each pass, since Prepare moves the read position and fills the stage.
    for (const bool loop : { false, true })
    {
        auto source = rawSource(folder.child("c.pcm"));
        source->SetEndPositionBySampleFrame(9000);
        source->SetStartPositionBySampleFrame(1000);
        source->EnableLoop(loop);
        source->Prepare();
        const double written = source->GetTimePitch().GetFramesWritten();
        if (loop)
        {
            // The stage filled to its room, which takes many passes of the range.
            EXPECT_FALSE(source->IsEndReached());
            // The range from 1000 to 9000 is 8000 frames long, so more than 80000 written means
            // that it was read over ten times without the end being reported.
            EXPECT_GT(written, 10 * 8000.0);
            // Less than one block of room left means that no further whole block would fit, which
            // is where the filling stops.
            EXPECT_LT(source->GetTimePitch().GetBlankBufferSamples(), CTUAudioPlayer::kBlockFrames);
            EXPECT_GE(source->GetReadPosition(), 1000);
            EXPECT_LT(source->GetReadPosition(), 9000);
        }
        else
        {
            // From the stream's position (the start of the file) to the end.
            EXPECT_TRUE(source->IsEndReached());
            EXPECT_EQ(written, 9000.0);
            EXPECT_EQ(source->GetReadPosition(), 9000);
        }
    }
}

TEST(RecordingConverter, ChoicesOfThePreferences)
{
    // Settings 0 to 3 each name a format; values outside them, such as 7 and -1, fall back to AAC.
    // Word and extension are joined so that one comparison covers both.
    const std::pair<int, const char*> formats[] = { { 0, "WAVE.wav" }, { 1, "AIFF.aif" }, { 2, "AAC.m4a" },
                                                    { 3, "MP3.mp3" },  { 7, "AAC.m4a" },  { -1, "AAC.m4a" } };
    for (const auto& [setting, expected] : formats)
    {
        const auto format = TURecordingFormatForSetting(setting);
        EXPECT_EQ(format.word + format.extension, expected) << setting;
    }
    // Indexes 0 to 6 run from 64 to 320 kbps, and an index outside them gives 128, the same as
    // index 2.
    const std::pair<int, int> rates[] = { { 0, 64 },  { 1, 96 },  { 2, 128 }, { 3, 160 }, { 4, 192 },
                                          { 5, 256 }, { 6, 320 }, { 7, 128 }, { 9, 128 }, { -1, 128 } };
    for (const auto& [index, kbps] : rates)
        EXPECT_EQ(TURecordingBitRateForSetting(index), kbps) << index;
    // The expected numbers match ten plus the rate's place in the MPEG-1 Layer III bit rate list:
    // 32 is at place 0, 40 at 1, 128 at 8 and 320 at 13. A rate that is not in the list, such as
    // 100 or 0, gives 10, just like the lowest rate.
    const std::pair<int, int> qualities[] = { { 192, 20 }, { 100, 10 }, { 32, 10 }, { 40, 11 },
                                              { 128, 18 }, { 320, 23 }, { 0, 10 },  { -5, 10 } };
    for (const auto& [kbps, quality] : qualities)
        EXPECT_EQ(TUMp3QualityIndexForBitRate(kbps), quality) << kbps;
}

TEST(RecordingConverter, WritesEveryFrameOfTheCaptureAndRemovesIt)
{
    TempFolder folder;
    // One length is an exact number of blocks, where the end shows only on the read after the last
    // full one; the other is a take of just ten frames.
    for (const int frames : { 3 * CTUAudioFileConverter::kBlockFrames, 10 })
    {
        const juce::File capture = folder.child("take.pcm");
        tumbra::test::writeCountingCapture(capture, frames);
        const juce::File result = folder.child("take.wav");
        auto converter = TUCreateAudioFileConverter("WAVE", capture.getFullPathName(), result.getFullPathName(),
                                                    nullptr, nullptr, true);
        ASSERT_NE(converter, nullptr);
        const auto started = juce::Time::getMillisecondCounter();
        convert(*converter);
        EXPECT_GE(juce::Time::getMillisecondCounter() - started, 450u); // the wait after the last read
        EXPECT_EQ(converter->GetProgressValue(), 1.0);
        EXPECT_FALSE(converter->WasCancelled());
        // Destroying the converter completes its work and removes the capture, so both the capture
        // and the result are looked at only after this line.
        converter.reset();
        EXPECT_FALSE(capture.exists());
        EXPECT_EQ(tumbra::test::framesOf(result), frames);

        // The frames are the capture's, in order.
        std::unique_ptr<CAudioPlayerInput> input(TUCreateAudioPlayerInput(result.getFullPathName().toWideCharPointer()));
        TestPlanes planes(static_cast<unsigned>(frames));
        ASSERT_EQ(input->ReadAudioData(planes.get(), static_cast<unsigned>(frames), 0), static_cast<unsigned>(frames));
        // One flag for the whole take, so a mismatch gives a single failure instead of one for
        // each frame.
        bool same = true;
        // Left counts up and right counts down, which exposes swapped channels as well as lost or
        // reordered frames: frame 5 must be 5 * 65536 and -5 * 65536. The casts wrap the counter
        // to 16 bits, as the samples do.
        for (int i = 0; i < frames; ++i)
            same = same && planes.left()[static_cast<std::size_t>(i)] == static_cast<std::int16_t>(i) * 65536
                   && planes.right()[static_cast<std::size_t>(i)] == static_cast<std::int16_t>(-i) * 65536;
        EXPECT_TRUE(same) << frames;
        // Both passes use the same result name, so the next one must not find this file.
        result.deleteFile();
    }
}

TEST(RecordingConverter, EveryFormatFromEitherSource)
{
    TempFolder folder;
    // The MP3 case runs the LAME program at this path, so the test needs it to be installed. The
    // object has to outlive the converters that use it.
    const tumbra::test::ScopedEncoderBundle bundle(folder.file(), juce::File("/usr/bin/lame"));
    MetadataTag song;
    song.SetMetadataText(MetadataTag::Title, "Tumbra Blues", false);
    song.SetMetadataText(MetadataTag::Genre, "Blues", false);
    // The source suffix does two jobs: it becomes part of the source's file name and picks between
    // a raw capture and a WAV made by the recorder.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "AIFF", ".pcm", "out.aif" }, { "WAVE", ".wav", "out.wav" }, { "AAC", ".pcm", "out.m4a" },
        { "AAC", ".wav", "out2.m4a" }, { "MP3", ".pcm", "out.mp3" },
    };
    for (const auto& [word, sourceKind, name] : cases)
    {
        const juce::File source = folder.child(juce::String("source") + sourceKind);
        if (juce::String(sourceKind) == ".pcm")
            tumbra::test::writeCountingCapture(source, 30000);
        else
        {
            auto recorder = TUCreateAudioRecorder("WAVE", source.getFullPathName(), 44100.0, 2, 0);
            std::vector<float> left(30000, 0.25f), right(30000, -0.25f);
            const float* planes[] = { left.data(), right.data() };
            recorder->Start();
            // The number of frames taken is not looked at here; a short push would show below,
            // where the AAC result made from this WAV must have 30000 frames.
            recorder->Push(planes, 30000);
            recorder->Stop();
            // The recorder lets go of the file before a converter opens it.
            recorder.reset();
        }
        const juce::File result = folder.child(name);
        // The converter gets pointers to this element and to the song, so both are kept alive past
        // its reset below.
        const auto bitRate = settings(192);
        auto converter = TUCreateAudioFileConverter(word, source.getFullPathName(), result.getFullPathName(), &bitRate,
                                                    &song, true);
        ASSERT_NE(converter, nullptr) << word;
        convert(*converter);
        converter.reset();
        EXPECT_FALSE(source.exists()) << word;
        // WAVE, AIFF and AAC must give back the exact length. MP3 is stored in frames of 1152
        // samples and the encoder adds delay and padding, so its length is only required to be
        // within 2000.
        const long long frames = tumbra::test::framesOf(result);
        if (std::string(word) == "MP3")
            EXPECT_NEAR(static_cast<double>(frames), 30000.0, 2000.0);
        else
            EXPECT_EQ(frames, 30000) << word << sourceKind;
        // An independent reader agrees on what the compressed files are.
        if (std::string(word) == "MP3")
        {
            EXPECT_EQ(tumbra::test::probe(result), std::make_pair(juce::String("mp3"), 192000));
        }
        if (std::string(word) == "AAC")
        {
            const auto [codec, rate] = tumbra::test::probe(result);
            EXPECT_EQ(codec, "aac");
            // AAC spends bits as the sound needs them, so the measured rate only has to lie near
            // the requested 192000.
            EXPECT_NEAR(rate, 192000, 40000);
        }

        std::unique_ptr<CAudioPlayerInput> input(TUCreateAudioPlayerInput(result.getFullPathName().toWideCharPointer()));
        ASSERT_NE(input, nullptr);
        const MetadataTag& tags = *input->GetMetadataTagPtr();
        EXPECT_EQ(tags.GetMetadataText(MetadataTag::Title), "Tumbra Blues") << word;
        // The song has no album set. The converter puts the application's description there by
        // itself.
        EXPECT_EQ(tags.GetMetadataText(MetadataTag::Album), CTUUtilities::getApplicationDescription(true).toStdString())
            << word;
    }
}

TEST(RecordingConverter, AacTakesTheBitRateOrFallsBackTo128)
{
    TempFolder folder;
    // Rates the converter takes are multiplied by 1000, and the others give 128000. The last value
    // is the largest whose product still fits a 32-bit int: 2147483 * 1000 is 2147483000, just
    // under 2147483647. It must therefore be refused for its size and not by way of an overflow.
    for (const auto& [kbps, expected] : { std::pair { 192, 192000 }, { 64, 64000 }, { 9999, 128000 }, { 0, 128000 }, { 2147483, 128000 } })
    {
        // Written anew each time, because the converters are made with source removal on and the
        // previous one was destroyed at the end of its pass.
        tumbra::test::writeCountingCapture(folder.child("c.pcm"), 1000);
        const auto bitRate = settings(kbps);
        auto converter = TUCreateAudioFileConverter("AAC", folder.child("c.pcm").getFullPathName(),
                                                    folder.child("c.m4a").getFullPathName(), &bitRate, nullptr, true);
        ASSERT_NE(converter, nullptr);
        // Run is not called, since the rate is already settled at creation. The static cast is
        // valid only because the word "AAC" makes this class.
        EXPECT_EQ(static_cast<CTUAACFileConverter&>(*converter).GetBitRate(), expected) << kbps;
    }
    tumbra::test::writeCountingCapture(folder.child("c.pcm"), 1000);
    auto byDefault = TUCreateAudioFileConverter("AAC", folder.child("c.pcm").getFullPathName(),
                                                folder.child("c.m4a").getFullPathName(), nullptr, nullptr, true);
    EXPECT_EQ(static_cast<CTUAACFileConverter&>(*byDefault).GetBitRate(), 128000);
}

TEST(RecordingConverter, ACancelRemovesBothFiles)
{
    TempFolder folder;
    for (const char* word : { "WAVE", "AAC" })
    {
        const juce::File capture = folder.child("take.pcm");
        // Forty blocks leave enough work for the cancel to arrive while the run is still going.
        tumbra::test::writeCountingCapture(capture, 40 * CTUAudioFileConverter::kBlockFrames);
        const juce::File result = folder.child("take.out");
        auto converter = TUCreateAudioFileConverter(word, capture.getFullPathName(), result.getFullPathName(),
                                                    nullptr, nullptr, true);
        ASSERT_NE(converter, nullptr);
        // Starts as true, so the later check passes only if Run itself returned false.
        bool ended = true;
        std::thread running([&] { ended = converter->Run(); });
        // Waits for the first progress, so that the cancel hits a run that has begun. The loop
        // relies on Run to move the value away from 0.
        while (converter->GetProgressValue() == 0.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        converter->Cancel();
        // The thread writes to ended by reference, so it may be read only after the join.
        running.join();
        EXPECT_FALSE(ended) << word;
        EXPECT_TRUE(converter->WasCancelled());
        // The small allowance lets exactly 1.0 pass, as the cancel may come when the last block
        // has already been counted.
        EXPECT_LT(converter->GetProgressValue(), 1.0 + 1e-9);
        // A cancelled run leaves its partial result for the caller to delete. The checks after the
        // reset then show that destroying the converter does not bring the file back, and that the
        // capture goes on a cancel too.
        result.deleteFile(); // the caller's part
        converter.reset();
        EXPECT_FALSE(capture.exists()) << word;
        EXPECT_FALSE(result.exists()) << word;
    }
}

TEST(RecordingConverter, ACancelledMp3IsNotEncoded)
{
    TempFolder folder;
    const tumbra::test::FakeEncoder encoder(folder.child("encoder"), false);
    const tumbra::test::ScopedEncoderBundle bundle(folder.child("encoder"), encoder.program());
    const juce::File capture = folder.child("take.pcm");
    tumbra::test::writeCountingCapture(capture, 5000);
    auto converter = TUCreateAudioFileConverter("MP3", capture.getFullPathName(),
                                                folder.child("take.mp3").getFullPathName(), nullptr, nullptr, true);
    ASSERT_NE(converter, nullptr);
    EXPECT_TRUE(converter->Run());
    // Run has already returned true here. Encoding to MP3 waits for the destructor, so a mark set
    // between the two still keeps the encoder from being started.
    converter->MarkCancelled(); // as when the window's cancel came during the last wait
    converter.reset();
    EXPECT_TRUE(encoder.runs().empty());
    EXPECT_FALSE(folder.child("take.mp3").exists());
    EXPECT_FALSE(capture.exists());
}

TEST(RecordingConverter, NoTakeIsLostWhenTheResultIsMissingOrEmpty)
{
    TempFolder folder;
    const juce::File capture = folder.child("take.pcm");
    // Writes a fresh capture, converts it, and returns whether a converter could be made at all.
    // The converter is destroyed as the lambda returns, so callers see the files in their final
    // state. Without a converter nothing touches the capture, whatever deleteSource says.
    const auto convertWith = [&](const char* word, const juce::File& destination, bool deleteSource) {
        tumbra::test::writeCountingCapture(capture, 5000);
        auto converter = TUCreateAudioFileConverter(word, capture.getFullPathName(), destination.getFullPathName(),
                                                    nullptr, nullptr, deleteSource);
        if (converter != nullptr)
            convert(*converter);
        return converter != nullptr;
    };
    {
        // No encoder program: no converter, and the capture stays.
        const tumbra::test::ScopedEncoderBundle none(folder.file(), {});
        EXPECT_FALSE(convertWith("MP3", folder.child("a.mp3"), true));
        EXPECT_TRUE(capture.existsAsFile());
    }
    // A format word that is not known and a target whose folder does not exist are both refused at
    // creation, before anything is read or removed.
    EXPECT_FALSE(convertWith("OGG", folder.child("a.ogg"), true));
    EXPECT_TRUE(capture.existsAsFile());
    EXPECT_FALSE(convertWith("WAVE", folder.child("no/folder/a.wav"), true));
    EXPECT_TRUE(capture.existsAsFile());
    {
        // An encoder that fails leaves an empty result: the capture stays.
        const tumbra::test::FakeEncoder failing(folder.child("failing"), true);
        const tumbra::test::ScopedEncoderBundle bundle(folder.child("failing"), failing.program());
        EXPECT_TRUE(convertWith("MP3", folder.child("a.mp3"), true));
        // JUCE gives size 0 for a missing file as well as for an empty one, so this holds in
        // either case.
        EXPECT_EQ(folder.child("a.mp3").getSize(), 0);
        EXPECT_TRUE(capture.existsAsFile());
    }
    {
        // An encoder that works: the MP3 converter removes the capture even
        // when asked to keep it.
        const tumbra::test::FakeEncoder working(folder.child("working"), false);
        const tumbra::test::ScopedEncoderBundle bundle(folder.child("working"), working.program());
        EXPECT_TRUE(convertWith("MP3", folder.child("b.mp3"), false));
        EXPECT_GT(folder.child("b.mp3").getSize(), 0);
        EXPECT_FALSE(capture.exists());
    }
}

// On a full disk the WAV and AIFF converters called every write a success,
// deleted the capture and kept a cut file whose header claimed the whole
// take; the AAC one kept the capture but returned a cut file. Now the cut
// file goes, the capture stays whole, and the outcome says why.
TEST(RecordingConverter, AFullDiskKeepsTheCaptureAndRemovesTheCutFile)
{
    TempFolder folder;
    const juce::File capture = folder.child("capture.pcm");
    const juce::File out = folder.child("out");
    ASSERT_TRUE(out.createDirectory().wasOk());
    // None of the three formats tried here needs the encoder program, so the test runs without
    // one.
    const tumbra::test::ScopedEncoderBundle none(folder.file(), {});
    for (const auto& [format, extension] : { std::pair<int, const char*> { 0, ".wav" }, { 1, ".aif" }, { 2, ".m4a" } })
    {
        // The capture is 800000 bytes and has to be written before the limit below applies. Even
        // AAC at 128 kbps needs about 72000 bytes for these 4.5 seconds, well over the 16384
        // allowed, so every format is cut.
        tumbra::test::writeCountingCapture(capture, 200000);
        const auto before = tumbra::test::readFile(capture);
        TUCaptureConversion outcome;
        {
            // The limit ends with this block, so the checks that follow run without it.
            const tumbra::test::FileSizeLimit disk(16 * 1024);
            outcome = TUConvertCapture(capture, format, 2, nullptr, "Song", out, false);
        }
        EXPECT_EQ(outcome.result, juce::File()) << extension;
        EXPECT_FALSE(outcome.cancelled) << extension;
        EXPECT_TRUE(outcome.failure.isNotEmpty()) << extension;
        EXPECT_EQ(outcome.failedFile.getFileExtension(), extension) << "the chosen format is told about";
        EXPECT_EQ(tumbra::test::readFile(capture), before) << extension << ": the capture stays whole";
        EXPECT_EQ(out.getNumberOfChildFiles(juce::File::findFiles), 0) << extension << ": no cut file is left";
    }
}

// The encoder's output is copied onto the target last; when the disk filled
// during that copy, the cut MP3 was called the take and the capture deleted.
// Now the MP3 counts as failed, goes, and the take is kept as a whole WAV.
TEST(RecordingConverter, AnMp3CutShortOnTheWayToItsTargetIsNotTheTake)
{
    TempFolder folder;
    const juce::File capture = folder.child("capture.pcm");
    const juce::File out = folder.child("out");
    ASSERT_TRUE(out.createDirectory().wasOk());
    const tumbra::test::FakeEncoder encoder(folder.child("encoder"), false, true);
    const tumbra::test::ScopedEncoderBundle bundle(folder.child("encoder"), encoder.program());
    constexpr int kFrames = 200000;
    tumbra::test::writeCountingCapture(capture, kFrames);
    TUCaptureConversion outcome;
    {
        // Room for the capture as a WAV, not for the encoder's twice as long output.
        const tumbra::test::FileSizeLimit disk(static_cast<rlim_t>(capture.getSize() + 64 * 1024));
        outcome = TUConvertCapture(capture, 3, 2, nullptr, "Song", out, false);
    }
    ASSERT_EQ(encoder.runs().size(), 1u) << "a cut copy is not encoded again";
    // The word tells what the take ended up as, not the format that was asked for, which is MP3
    // (setting 3) here.
    EXPECT_EQ(outcome.formatWord, "WAVE");
    EXPECT_EQ(outcome.result.getFileExtension(), ".wav");
    EXPECT_EQ(tumbra::test::framesOf(outcome.result), kFrames);
    EXPECT_EQ(out.findChildFiles(juce::File::findFiles, false, "*.mp3").size(), 0) << "no cut MP3 is left";
}

TEST(RecordingConverter, NewRecordingsAreNamedAfterTheSongAndNeverOverwrite)
{
    TempFolder folder;
    // JUCE counts months from 0, so 11 is December.
    const juce::Time when(2026, 11, 27, 23, 5, 42);
    // Date and 24-hour time without seconds; the colon is taken out because file names may not
    // carry it. Two takes of one song within the same minute therefore get the same base name,
    // which is what the numbered endings are for.
    const juce::String date = when.toString(true, true, false, true).removeCharacters(":");
    const juce::File first = TUNewConversionFile(folder.file(), "Slow/Blues: take.mp3", when, "WAVE");
    EXPECT_EQ(first.getParentDirectory(), folder.file());
    // The slash and the colon are dropped, not replaced, and the song's own extension goes before
    // the date is added.
    EXPECT_EQ(first.getFileName(), "SlowBlues take " + date + ".wav");
    for (const char* expected : { "-1.wav", "-2.wav" })
    {
        // The function only proposes a name; creating the file is what takes it. The first pass
        // takes the plain name, so the next proposal ends in -1, and the second pass takes that
        // one, so the next ends in -2.
        ASSERT_TRUE(TUNewConversionFile(folder.file(), "Slow/Blues: take.mp3", when, "WAVE").create().wasOk());
        EXPECT_TRUE(TUNewConversionFile(folder.file(), "Slow/Blues: take.mp3", when, "WAVE")
                        .getFileName()
                        .endsWith(expected))
            << expected;
    }
    // An empty song name becomes "My Recording". The lines below cover the other characters that
    // are dropped, and an unknown format word, which simply gets no extension.
    EXPECT_EQ(TUNewConversionFile(folder.file(), {}, when, "MP3").getFileName(), "My Recording " + date + ".mp3");
    EXPECT_EQ(TUNewConversionFile(folder.file(), "a*b?c\"d<e>f|g\\h", when, "AAC").getFileName(),
              "abcdefgh " + date + ".m4a");
    EXPECT_EQ(TUNewConversionFile(folder.file(), "x", when, "OGG").getFileName(), "x " + date);
    // JUCE treats a path that begins with ~ as absolute, so the character has to go before the
    // name is joined to the folder.
    const juce::File tilde = TUNewConversionFile(folder.file(), "~Intro.mp3", when, "WAVE");
    EXPECT_EQ(tilde.getParentDirectory(), folder.file()) << "a leading ~ once left the folder";
    EXPECT_EQ(tilde.getFileName(), "Intro " + date + ".wav");
}

TEST(RecordingConverter, ACaptureBecomesTheChosenFormatOrElseAWav)
{
    TempFolder folder;
    const juce::File capture = folder.child("capture.pcm");
    const juce::File out = folder.child("out");
    out.createDirectory();
    MetadataTag song;
    song.SetMetadataText(MetadataTag::Title, "Song", false);
    // One choice of format with the encoder at hand, and the format the take must end up in. Only
    // MP3 depends on the encoder, so the AAC and AIFF cases must succeed with none.
    struct Case
    {
        const char* encoder; // "real", "failing" or "none"
        int format;
        const char* word;
        const char* extension;
    };
    const Case cases[] = {
        { "real", 3, "MP3", ".mp3" },    { "none", 3, "WAVE", ".wav" }, { "failing", 3, "WAVE", ".wav" },
        { "none", 2, "AAC", ".m4a" },    { "none", 1, "AIFF", ".aif" },
    };
    for (const auto& each : cases)
    {
        // Each case has a folder of its own, so an encoder set up for one cannot be found by
        // another.
        const juce::File home = folder.child(juce::String(each.encoder) + juce::String(each.format));
        const tumbra::test::FakeEncoder failing(home, true);
        const juce::File encoder = juce::String(each.encoder) == "real" ? juce::File("/usr/bin/lame")
                                   : juce::String(each.encoder) == "failing" ? failing.program()
                                                                              : juce::File();
        const tumbra::test::ScopedEncoderBundle bundle(home, encoder);
        tumbra::test::writeCountingCapture(capture, 20000);
        const auto outcome = TUConvertCapture(capture, each.format, 4, &song, "Song.wav", out.getFullPathName(), false);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.formatWord, each.word) << each.encoder << each.format;
        EXPECT_EQ(outcome.result.getFileExtension(), each.extension) << each.encoder << each.format;
        // A lower bound rather than 20000 exactly, because the MP3 case does not keep the precise
        // length.
        EXPECT_GT(tumbra::test::framesOf(outcome.result), 19000);
        EXPECT_FALSE(capture.exists());
        // Only the result is left: no empty file of the format that failed.
        EXPECT_EQ(out.getNumberOfChildFiles(juce::File::findFiles), 1) << each.encoder << each.format;
        // The count above expects a single file in the folder, so each result is removed before
        // the next case.
        outcome.result.deleteFile();
    }

    // Without a song the recording has no tags; an empty capture gives no file.
    tumbra::test::writeCountingCapture(capture, 2000);
    // This removes the capture as well, which is why the empty one below has to be created again.
    const auto untagged = TUConvertCapture(capture, 0, 0, nullptr, {}, out, false);
    ASSERT_TRUE(untagged.result.existsAsFile());
    EXPECT_TRUE(untagged.result.getFileName().startsWith("My Recording "));
    std::unique_ptr<CAudioPlayerInput> input(TUCreateAudioPlayerInput(untagged.result.getFullPathName().toWideCharPointer()));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetMetadataTagPtr()->GetMetadataText(MetadataTag::Title), "");
    ASSERT_TRUE(capture.create().wasOk());
    const auto empty = TUConvertCapture(capture, 0, 0, nullptr, {}, out, false);
    // An empty capture is no failure to be kept for later: there is no result, and the capture is
    // removed all the same.
    EXPECT_EQ(empty.result, juce::File());
    EXPECT_FALSE(capture.exists());
}

// A take of a song whose name ran past the file system's 255 bytes with the
// date and extension (79 Japanese characters) had no file to be written
// into: no converter, no result, no failure, and the player took it for a
// cancelled take. Now the name gives way, in any script.
TEST(RecordingConverter, ATakeOfASongWithALongNameIsMadeInAnyScript)
{
    TempFolder folder;
    const juce::File capture = folder.child("capture.pcm");
    const juce::File out = folder.child("out");
    ASSERT_TRUE(out.createDirectory().wasOk());
    const tumbra::test::ScopedEncoderBundle none(folder.file(), {});
    // All four go past 255 bytes once date and extension are added. The second is 79 * 3 = 237
    // bytes before them, and the others are 300, 280 and 270. They cover characters of one, three
    // and four bytes, and a letter followed by a combining accent.
    const juce::String names[] = {
        juce::String::repeatedString("Long Song ", 30),
        juce::String::repeatedString(juce::String::fromUTF8("\xE5\xA4\x9C"), 79),
        juce::String::repeatedString(juce::String::fromUTF8("\xF0\x9F\x8E\xB8"), 70),
        juce::String::repeatedString(juce::String::fromUTF8("e\xCC\x81"), 90),
    };
    for (const auto& name : names)
    {
        tumbra::test::writeCountingCapture(capture, 2000);
        const auto outcome = TUConvertCapture(capture, 0, 0, nullptr, name + ".mp3", out, false);
        ASSERT_TRUE(outcome.result.existsAsFile()) << name << ": " << outcome.failure;
        // The limit counts UTF-8 bytes, not characters, so a name can be too long at well under
        // 255 characters.
        EXPECT_LE(CGRVPath::UTF8Bytes(outcome.result.getFileName()), CGRVPath::kMaxFileNameBytes);
        // Only the beginning is compared, since the end of the song's name is what gives way.
        EXPECT_TRUE(outcome.result.getFileName().startsWith(name.substring(0, 3))) << outcome.result.getFileName();
        EXPECT_FALSE(capture.exists());
        outcome.result.deleteFile();
    }
}

// A converter that cannot be made is a failure with the system's reason,
// told as a recording that was not saved, never taken for a cancel.
TEST(RecordingConverter, AConverterThatCannotBeMadeFailsWithItsReason)
{
    TempFolder folder;
    const juce::File capture = folder.child("capture.pcm");
    const tumbra::test::ScopedEncoderBundle none(folder.file(), {});
    tumbra::test::writeCountingCapture(capture, 2000);
    const auto before = tumbra::test::readFile(capture);
    // The folder "gone" is never created, so opening the target fails with ENOENT, and its text
    // must reach the caller unchanged.
    const auto outcome = TUConvertCapture(capture, 0, 0, nullptr, "Song", folder.child("gone"), false);
    EXPECT_EQ(outcome.result, juce::File());
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.failure, juce::String::fromUTF8(std::strerror(ENOENT)));
    EXPECT_EQ(outcome.failedFile.getParentDirectory(), folder.child("gone"));
    EXPECT_EQ(tumbra::test::readFile(capture), before) << "the capture stays for the next start";
}

// An MP3 export on a full disk said "write failed": its PCM goes into the
// encoder's own file first, whose refusal was not asked for. Every format
// now gives the system's reason, and leaves neither the target nor anything
// of its own beside it.
TEST(RecordingConverter, AnExportOnAFullDiskGivesTheSystemsReasonInEveryFormat)
{
    TempFolder folder;
    const tumbra::test::ScopedEncoderBundle bundle(folder.file(), juce::File("/usr/bin/lame"));
    const juce::File out = folder.child("out");
    ASSERT_TRUE(out.createDirectory().wasOk());
    // The take lies beside the output folder and not in it, so the counts below see only what the
    // exports leave.
    const juce::File take = folder.child("take.wav");
    {
        auto recorder = TUCreateAudioRecorder("WAVE", take.getFullPathName(), 44100.0, 2, 0);
        std::vector<float> left(200000, 0.25f), right(200000, -0.25f);
        const float* planes[] = { left.data(), right.data() };
        recorder->Start();
        // Push may take fewer frames than it is offered and returns how many it took. Every pass
        // offers the same planes again, which is fine because all frames of a channel are equal.
        for (int done = 0; done < 200000;)
            done += recorder->Push(planes, 200000 - done);
        ASSERT_TRUE(recorder->Finish());
    }
    for (const auto& [word, name] : { std::pair<const char*, const char*> { "MP3", "mine.mp3" }, { "WAVE", "mine.wav" },
                                      { "AIFF", "mine.aif" }, { "AAC", "mine.m4a" } })
    {
        juce::String reason;
        bool written = true;
        {
            // The limit is 65536 bytes, and 200000 frames are enough to pass it in every format:
            // 800000 bytes as PCM, and about 72000 as AAC at 128 kbps.
            const tumbra::test::FileSizeLimit fullDisk(64 * 1024);
            written = TUExportRecording(take, out.getChildFile(name), word, 2, false, &reason);
        }
        EXPECT_FALSE(written) << word;
        // What stands in for the full disk is a file size limit, so the system's reason is EFBIG
        // and not the error for a device without space.
        EXPECT_EQ(reason, juce::String::fromUTF8(std::strerror(EFBIG))) << word;
        // Hidden files are left out of this count and looked for separately below, so a failure
        // tells a leftover target from a leftover temporary.
        EXPECT_EQ(out.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 0)
            << word;
        EXPECT_EQ(out.findChildFiles(juce::File::findFiles, false, ".*").size(), 0) << word << ": nothing hidden";
    }
}

namespace
{
juce::File wavTake(const juce::File& file, int frames)
{
    auto recorder = TUCreateAudioRecorder("WAVE", file.getFullPathName(), 44100.0, 2, 0);
    std::vector<float> left(static_cast<std::size_t>(frames), 0.25f), right(static_cast<std::size_t>(frames), -0.25f);
    const float* planes[] = { left.data(), right.data() };
    recorder->Start();
    recorder->Push(planes, frames);
    recorder->Stop();
    return file;
}

// Temporaries are made beside their target with a leading dot, which is what this pattern looks
// for. Subfolders are not searched.
juce::Array<juce::File> hiddenFilesIn(const juce::File& folder)
{
    return folder.findChildFiles(juce::File::findFiles, false, ".*");
}

// An export named up to the file system's 255 bytes failed: the temporary
// beside the target added 11 bytes ("File name too long"), and the MP3
// encoder's intermediates beside it failed from about 236 bytes ("the MP3
// writer could not start"). A legal name is written in every format, and
// nothing hidden is left beside it.
TEST(ExportRecording, NamesUpToTheFileSystemsLimitInEveryFormat)
{
    TempFolder folder;
    const tumbra::test::ScopedEncoderBundle bundle(folder.file(), juce::File("/usr/bin/lame"));
    // A short take is enough, since the names are what is tested and 36 exports are made from it.
    const auto take = wavTake(folder.child("take.wav"), 1024);
    const std::pair<const char*, const char*> formats[] = {
        { "WAVE", ".wav" }, { "AIFF", ".aif" }, { "AAC", ".m4a" }, { "MP3", ".mp3" }
    };
    const char* units[] = { "a", "\xE5\xA4\x9C", "\xF0\x9F\x8E\xB8" }; // Latin, Japanese, emoji
    for (const auto& [word, extension] : formats)
        for (const char* unit : units)
            for (const int bytes : { 240, 245, 255 })
            {
                const int unitBytes = static_cast<int>(std::strlen(unit));
                // The extension counts towards the total, so the rest of the name gets what
                // remains.
                const int room = bytes - static_cast<int>(std::strlen(extension));
                // The name must have an exact byte length although a unit has up to four bytes, so
                // plain letters fill the remainder. For 255 bytes with ".wav" the room is 251:
                // Japanese gives "bb" and 83 units, the emoji "bbb" and 62.
                const auto name = juce::String::repeatedString("b", room % unitBytes)
                                  + juce::String::repeatedString(juce::String::fromUTF8(unit), room / unitBytes)
                                  + extension;
                // Checks the arithmetic above, so that a wrong name is not taken for a failed
                // export.
                ASSERT_EQ(CGRVPath::UTF8Bytes(name), bytes);
                const auto target = folder.child(name);
                juce::String reason;
                EXPECT_TRUE(TUExportRecording(take, target, word, 2, false, &reason))
                    << word << " " << bytes << " bytes: " << reason;
                EXPECT_GT(target.getSize(), 0) << word << " " << bytes;
                target.deleteFile();
            }
    EXPECT_TRUE(hiddenFilesIn(folder.file()).isEmpty()) << hiddenFilesIn(folder.file())[0].getFileName();
    EXPECT_TRUE(take.existsAsFile());
}

// An MP3 export killed while the encoder ran left the whole take as PCM in
// a hidden ".<name>-XXXXXXXX.wav" beside the target, with its ".mp3", and
// no start removed them. Each is recorded while it exists, and the sweep at
// the next start takes them and the export's own temporary.
TEST(ExportRecording, WhatAKilledMp3ExportLeavesGoesAtTheNextStart)
{
    TempFolder folder;
    const auto desktop = folder.child("Desktop");
    const auto journal = folder.child("journal");
    ASSERT_TRUE(desktop.createDirectory().wasOk());
    // An encoder that ends the exporting process the moment it is started.
    const auto encoder = folder.child("tools/lame");
    // The shell's parent is the process that launched the encoder, so the kill reaches the
    // exporter only if it starts the program directly. The check of the child's status below
    // confirms that it did.
    tumbra::test::writeFile(encoder, "#!/bin/sh\nkill -KILL $PPID\n");
    encoder.setExecutePermission(true);
    const tumbra::test::ScopedEncoderBundle bundle(folder.child("bundle"), encoder);
    const auto take = wavTake(folder.child("take.wav"), 44100);

    // The export runs in a child process, so that the kill ends that one and not the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test, where its copies of the folder objects would be
    // destroyed and the results reported twice; _exit ends it at once should the kill fail to
    // come.
    if (child == 0)
    {
        // The journal has to be set before the export starts, because a killed process gets no
        // chance to record its files afterwards.
        platform::recordTemporariesIn(journal);
        TUExportRecording(take, desktop.getChildFile("Mix.mp3"), "MP3", 2, false, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the export was to be killed";
    // This name has the same form as the encoder's intermediates. It must survive, which shows
    // that the sweep goes by the journal and not by how a file is called.
    tumbra::test::writeFile(desktop.getChildFile(".Mix-1A2B3C4D.wav"), "the user's, named alike");
    ASSERT_EQ(hiddenFilesIn(desktop).size(), 4) << "the temporary, the encoder's two files and the user's";

    // The same journal is opened from the parent, as the next start of the program would do. Three
    // files are recorded in it; the user's is not.
    platform::recordTemporariesIn(journal);
    EXPECT_EQ(platform::removeLeftoverTemporaries(), 3);
    ASSERT_EQ(hiddenFilesIn(desktop).size(), 1);
    EXPECT_EQ(hiddenFilesIn(desktop)[0].getFileName(), ".Mix-1A2B3C4D.wav");
}
} // namespace

namespace
{
// Every writer killed in the middle of its file (a disk limit whose signal
// ends the process stands in for the kill -9, at a point each write is sure
// to reach): a save of the library or a set, an export's copy, an export to
// each format the program encodes itself (the MP3 encoder's kill is the
// test above). What each left is its own temporaries, and the next start
// takes them all.
TEST(ExportRecording, WhatEveryKilledWriterLeavesGoesAtTheNextStart)
{
    TempFolder folder;
    const auto journal = folder.child("journal");
    const tumbra::test::ScopedEncoderBundle bundle(folder.file(), juce::File("/usr/bin/lame"));
    const auto take = wavTake(folder.child("take.wav"), 441000);
    // Only the size matters: 300 KiB cannot be written under the limit of 8 KiB, so the save is
    // sure to be cut.
    const juce::MemoryBlock document(300 * 1024, true);
    // Each writer gets the folder to write into and puts one target there. The lambdas refer to
    // the take and the document above and run only inside the child, which has its own copy of
    // both.
    const std::pair<const char*, std::function<void(const juce::File&)>> writers[] = {
        { "a document", [&](const juce::File& desktop) {
             CGRVXmlFile::WriteBytes(document.getData(), document.getSize(), desktop.getChildFile("Live.suloset"));
         } },
        { "a copy", [&](const juce::File& desktop) { platform::copyFileWhole(take, desktop.getChildFile("Mix.wav")); } },
        { "WAVE", [&](const juce::File& desktop) { TUExportRecording(take, desktop.getChildFile("Mix.wav"), "WAVE", 2, false, nullptr); } },
        { "AIFF", [&](const juce::File& desktop) { TUExportRecording(take, desktop.getChildFile("Mix.aif"), "AIFF", 2, false, nullptr); } },
        { "AAC", [&](const juce::File& desktop) { TUExportRecording(take, desktop.getChildFile("Mix.m4a"), "AAC", 2, false, nullptr); } },
    };
    for (const auto& [what, write] : writers)
    {
        // A folder for each writer, so that one writer's leftovers cannot be counted as another's.
        const auto desktop = folder.child(juce::String("Desktop ") + what);
        ASSERT_TRUE(desktop.createDirectory().wasOk());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // By default SIGXFSZ also dumps core, which this limit prevents.
            const rlimit noCore { 0, 0 };
            // Set directly instead of through FileSizeLimit, because here the signal is meant to
            // end the process, while the other tests need the write to return with an error. The
            // limits bind only the child, so the parent's checks and sweep are not affected.
            const rlimit disk { 8 * 1024, 8 * 1024 };
            ::setrlimit(RLIMIT_CORE, &noCore);
            platform::recordTemporariesIn(journal);
            ::setrlimit(RLIMIT_FSIZE, &disk);
            write(desktop);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The signal itself is checked, so a writer that crashed for some other reason does not
        // count as cut by the limit.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << what << " was to be killed";
        // Without something left behind, the sweep below would prove nothing.
        EXPECT_FALSE(hiddenFilesIn(desktop).isEmpty()) << what << " left nothing to remove";

        platform::recordTemporariesIn(journal);
        // At least one, as the writers may leave different numbers of temporaries. The count after
        // it is the strict check: the folder must be empty, with no target and nothing hidden.
        EXPECT_GE(platform::removeLeftoverTemporaries(), 1) << what;
        EXPECT_EQ(desktop.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0)
            << what << ": " << desktop.findChildFiles(juce::File::findFiles, false)[0].getFileName();
    }
}
} // namespace
