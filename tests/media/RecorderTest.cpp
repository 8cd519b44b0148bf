/*
 * Checks the recorder from the producer's side and then by the file it leaves. Push puts stereo
 * float frames into a ring of fixed size and returns how many it took; a writer thread begun by
 * Start converts and writes them, and Stop or Finish drains what is left. The tests destroy the
 * recorder before they check a finished file's size or samples, except where a failed recording is
 * examined after Finish. Counters and flags shared with the writer thread are atomic, and the
 * command function is global, so the test that sets it also clears it.
 */
#include "media/AudioRecorder.h"
#include "tests/media/RecordingSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using tumbra::test::TempFolder;

namespace
{
// Stereo float planes of a given length, left = value, right = -value.
struct Planes
{
    explicit Planes(int frames, float value = 0.25f)
        : left(static_cast<std::size_t>(frames), value), right(static_cast<std::size_t>(frames), -value)
    {
    }
    // The pointers are set afresh on each call, so a copied Planes does not hand out the vectors
    // of its source. They hold until the vectors are resized or destroyed.
    const float* const* get()
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<float> left, right;
    const float* pointers[2] {};
};

std::atomic<int> commandsAsked { 0 };
std::atomic<int> lastCommand { 0 };
void countCommand(int id)
{
    // The id is stored before the count goes up, so a thread that sees the new count also sees the
    // id that belongs to it.
    lastCommand = id;
    ++commandsAsked;
}

// A headerless stereo recording, where the file size is the frame count times 4. A maxMinutes of 0
// does not cut the recording: the tests push well over a ring's worth with it.
std::unique_ptr<CTUAudioRecorder> rawRecorder(const juce::File& file, double rate = 44100.0, int maxMinutes = 0)
{
    return TUCreateAudioRecorder("PCM", file.getFullPathName(), rate, 2, maxMinutes);
}

// The offset is in bytes and must not exceed the file size, since the unsigned subtraction would
// wrap. An odd last byte is dropped by the division.
std::vector<std::int16_t> samplesOf(const juce::File& file, std::size_t offset = 0)
{
    const auto bytes = tumbra::test::readFile(file);
    std::vector<std::int16_t> samples((bytes.getSize() - offset) / 2);
    std::memcpy(samples.data(), static_cast<const char*>(bytes.getData()) + offset, samples.size() * 2);
    return samples;
}
} // namespace

TEST(Recorder, CaptureSamplesAreClampedAndTruncated)
{
    // The scale is 32767 and the fraction is cut toward zero: 0.5 gives 16383.5 and so 16383, -0.5
    // gives -16383. Both ends are clamped symmetrically, so -32768 does not occur, and NaN becomes
    // 0 instead of an undefined conversion.
    const std::pair<float, int> cases[] = {
        { 1.5f, 32767 }, { -1.5f, -32767 }, { 1.0f, 32767 }, { -1.0f, -32767 }, { 0.5f, 16383 },
        { -0.5f, -16383 }, { 0.0f, 0 }, { 1.0f / 32768.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { std::numeric_limits<float>::infinity(), 32767 }, { -std::numeric_limits<float>::infinity(), -32767 },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CTUAudioRecorder::ToCaptureSample(in), out) << in;
}

TEST(Recorder, PushTakesOnlyTheFreeRoom)
{
    TempFolder folder;
    auto recorder = rawRecorder(folder.child("a.pcm"));
    ASSERT_NE(recorder, nullptr);
    Planes planes(CTUAudioRecorder::kRingFrames + 5000);
    // Start has not been called, so nothing drains the ring and the room left can be stated
    // exactly. The numbers need a ring of at least 60000 and at most 70000 frames.
    EXPECT_EQ(recorder->Push(planes.get(), 60000), 60000);
    EXPECT_EQ(recorder->GetFreeRoom(), CTUAudioRecorder::kRingFrames - 60000);
    // A push that does not fit is taken in part, not refused; the caller has to look at the
    // returned count.
    EXPECT_EQ(recorder->Push(planes.get(), 10000), CTUAudioRecorder::kRingFrames - 60000);
    EXPECT_EQ(recorder->Push(planes.get(), 1), 0);
    EXPECT_EQ(recorder->GetFramesAccepted(), CTUAudioRecorder::kRingFrames);
    EXPECT_EQ(recorder->Push(nullptr, 10), 0);
    EXPECT_EQ(recorder->Push(planes.get(), -3), 0);

    // Once the writer has made room, pushing goes on and the file gets
    // exactly the frames taken.
    recorder->Start();
    // The ring is full here, so 20000 free frames can come only from the writer having taken some.
    while (recorder->GetFreeRoom() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(recorder->Push(planes.get(), 20000), 20000);
    recorder->Stop();
    recorder.reset();
    // Two channels of two bytes make 4 bytes a frame. The frames refused above must not show up in
    // the size.
    EXPECT_EQ(folder.child("a.pcm").getSize(), (CTUAudioRecorder::kRingFrames + 20000) * 4);
}

TEST(Recorder, TheLengthLimitCutsExactlyAndAsksForTheCommandOnce)
{
    TempFolder folder;
    CTUAudioRecorder::SetCommandFunction(countCommand);
    // The counter is shared by the whole program and keeps its value between tests, so it is set
    // back before the recorder can call.
    commandsAsked = 0;
    // One minute at 100 Hz: 6,000 frames.
    auto recorder = rawRecorder(folder.child("limit.pcm"), 100.0, 1);
    ASSERT_NE(recorder, nullptr);
    Planes planes(5000);
    recorder->Start();
    EXPECT_EQ(recorder->Push(planes.get(), 5000), 5000);
    // 5000 of the 6000 frames are used, so 1000 of these 2000 are taken and the rest is refused,
    // although the ring may have room.
    EXPECT_EQ(recorder->Push(planes.get(), 2000), 1000);
    EXPECT_EQ(recorder->Push(planes.get(), 1), 0);
    // The command comes from another thread, so it is waited for, up to 4000 times 5 ms, about 20
    // seconds.
    for (int i = 0; i < 4000 && commandsAsked == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(commandsAsked, 1);
    EXPECT_EQ(lastCommand, CTUAudioRecorder::kLimitReachedCommand);
    EXPECT_EQ(recorder->Push(planes.get(), 100), 0);
    recorder->Stop();
    recorder.reset();
    // Cleared only after the recorder is gone, so its writer cannot meet a change of function
    // while it runs.
    CTUAudioRecorder::SetCommandFunction(nullptr);
    // The writer has ended: no second ask can come any more.
    EXPECT_EQ(commandsAsked, 1);
    EXPECT_EQ(folder.child("limit.pcm").getSize(), 6000 * 4);
}

TEST(Recorder, OneBufferedBlockWaitsForTheDrain)
{
    TempFolder folder;
    auto recorder = rawRecorder(folder.child("block.pcm"));
    Planes planes(CTUAudioRecorder::kBlockFrames);
    // Taken before Start, so that the ids missing from this list afterwards are the writer's.
    const auto before = tumbra::test::threadIds();
    recorder->Start();
    // The writer is the thread the start added.
    auto writer = tumbra::test::threadIds();
    for (const auto& id : before)
        writer.removeString(id);
    ASSERT_EQ(recorder->Push(planes.get(), CTUAudioRecorder::kBlockFrames), CTUAudioRecorder::kBlockFrames);
    // The writer has looked at the ring since the push, and left the block.
    ASSERT_EQ(writer.size(), 1) << writer.joinIntoString(" ");
    const long waits = tumbra::test::threadWaits(writer);
    // One more wait could end a look at the ring that began before the push. Two more mean that a
    // full look came after it.
    for (int i = 0; i < 4000 && tumbra::test::threadWaits(writer) < waits + 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(tumbra::test::threadWaits(writer), waits + 2) << "the writer does not run";
    // Exactly one block is missing from the free room: the block is still in the ring, and Stop is
    // what writes it.
    EXPECT_EQ(recorder->GetFreeRoom(), CTUAudioRecorder::kRingFrames - CTUAudioRecorder::kBlockFrames);
    recorder->Stop();
    EXPECT_EQ(recorder->GetFreeRoom(), CTUAudioRecorder::kRingFrames);
    recorder.reset();
    EXPECT_EQ(folder.child("block.pcm").getSize(), CTUAudioRecorder::kBlockFrames * 4);
}

TEST(Recorder, EveryAcceptedFrameIsWrittenOnceInOrder)
{
    // A producer pushing uneven blocks while the writer takes them: the
    // file must be the same sequence, with the ring wrapping many times.
    TempFolder folder;
    for (const char* word : { "PCM", "WAVE" })
    {
        const juce::File file = folder.child(juce::String("order.") + word);
        auto recorder = TUCreateAudioRecorder(word, file.getFullPathName(), 44100.0, 2, 0);
        ASSERT_NE(recorder, nullptr) << word;
        recorder->Start();
        std::vector<std::int16_t> expected;
        int next = 0;
        // Until the ring has wrapped three times, however slowly the writer
        // drains it on a loaded machine (a sanitizer's build, other suites).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // At least 400 rounds and more than three rings of frames, whichever takes longer, but no
        // more than the 120 seconds.
        for (int round = 0; (round < 400 || next <= 3 * CTUAudioRecorder::kRingFrames)
                            && std::chrono::steady_clock::now() < giveUp;
             ++round)
        {
            // Block lengths run from 37 to 1536 and do not divide the ring evenly: rounds 0, 1 and
            // 2 ask for 37, 1034 and 531 frames.
            const int frames = 37 + (round * 997) % 1500;
            Planes planes(frames);
            for (int i = 0; i < frames; ++i)
            {
                // The value follows from the frame's place in the whole sequence, so a lost,
                // doubled or swapped frame shows. The modulus keeps it below 1.0, at most about
                // 0.916, so clamping cannot hide a difference.
                planes.left[static_cast<std::size_t>(i)] = static_cast<float>((next + i) % 30000) / 32767.9f;
                planes.right[static_cast<std::size_t>(i)] = -planes.left[static_cast<std::size_t>(i)];
            }
            // The ring may take less than the block. Only the frames taken are expected in the
            // file, and the next round starts again at the first refused one, because next grows
            // by taken.
            const int taken = recorder->Push(planes.get(), frames);
            for (int i = 0; i < taken; ++i)
            {
                expected.push_back(CTUAudioRecorder::ToCaptureSample(planes.left[static_cast<std::size_t>(i)]));
                expected.push_back(CTUAudioRecorder::ToCaptureSample(planes.right[static_cast<std::size_t>(i)]));
            }
            next += taken;
            if (round % 20 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            else if (taken == 0)
                std::this_thread::yield();
        }
        // Tells a run that ended by the time limit from one that wrapped the ring often enough.
        EXPECT_GT(next, 3 * CTUAudioRecorder::kRingFrames);
        recorder->Stop();
        recorder.reset();
        // The WAV file has its 44-byte header before the samples; the raw capture starts with
        // them.
        const auto samples = samplesOf(file, std::string(word) == "WAVE" ? 44 : 0);
        ASSERT_EQ(samples.size(), expected.size()) << word;
        EXPECT_TRUE(samples == expected) << word;
    }
}

TEST(Recorder, EmptyRecordingsLeaveAnEmptyCaptureAndABareWavHeader)
{
    TempFolder folder;
    // Destroyed without Start or a push: creating the recorder alone makes the file, and
    // destroying it must complete it.
    rawRecorder(folder.child("empty.pcm")).reset();
    EXPECT_TRUE(folder.child("empty.pcm").existsAsFile());
    EXPECT_EQ(folder.child("empty.pcm").getSize(), 0);

    TUCreateAudioRecorder("WAVE", folder.child("empty.wav").getFullPathName(), 44100.0, 2, 0).reset();
    const auto bytes = tumbra::test::readFile(folder.child("empty.wav"));
    ASSERT_EQ(bytes.getSize(), 44u);
    const auto* b = static_cast<const unsigned char*>(bytes.getData());
    const auto le32 = [&](int at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
    EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 with no data.
    EXPECT_EQ(le32(4), 36);
    EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(16), 16);
    EXPECT_EQ(le32(20), 1 | 2 << 16); // integer PCM, two channels
    EXPECT_EQ(le32(24), 44100);
    EXPECT_EQ(le32(28), 44100 * 4);
    // Two 16-bit fields read as one: 4 bytes a frame in the low half, 16 bits a sample in the high
    // half.
    EXPECT_EQ(le32(32), 4 | 16 << 16);
    EXPECT_EQ(std::memcmp(b + 36, "data", 4), 0);
    EXPECT_EQ(le32(40), 0);
}

TEST(Recorder, EveryFormatWritesAFileThatReadsBack)
{
    TempFolder folder;
    const tumbra::test::ScopedEncoderBundle bundle(folder.file(), juce::File("/usr/bin/lame"));
    const std::pair<const char*, const char*> formats[] = {
        { "WAVE", "r.wav" }, { "AIFF", "r.aif" }, { "AAC", "r.m4a" }, { "MP3", "r.mp3" },
    };
    for (const auto& [word, name] : formats)
    {
        const juce::File file = folder.child(name);
        // The target exists already, so the recorder has to replace its content; leftovers would
        // spoil what is read back.
        tumbra::test::writeFile(file, "an older file of that name");
        auto recorder = TUCreateAudioRecorder(word, file.getFullPathName(), 44100.0, 2, 360);
        ASSERT_NE(recorder, nullptr) << word;
        recorder->Start();
        Planes planes(4410);
        for (int i = 0; i < 4410; ++i)
            planes.left[static_cast<std::size_t>(i)] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
        // Ten blocks of 4410 frames are one second. All 44100 fit into the ring at once, so each
        // push is taken whole however slow the writer is.
        for (int block = 0; block < 10; ++block)
            EXPECT_EQ(recorder->Push(planes.get(), 4410), 4410);
        recorder->Stop();
        recorder.reset();
        // A file that does not open gives -1, which fails both comparisons below.
        const long long frames = tumbra::test::framesOf(file);
        if (std::string(word) == "MP3") // the encoder pads to whole frames of its own
            EXPECT_NEAR(static_cast<double>(frames), 44100.0, 2000.0) << word;
        else
            EXPECT_EQ(frames, 44100) << word;
    }
}

TEST(Recorder, TheFactoryRefusesUnknownWordsMissingEncodersAndUnwritablePaths)
{
    TempFolder folder;
    const auto path = folder.child("x").getFullPathName();
    // The word must match exactly: a change of case, a trailing space or a line break is enough
    // for a refusal.
    for (const char* word : { "", "pcm", "Wave", "MP3 ", "FLAC", "AAC\n" })
        EXPECT_EQ(TUCreateAudioRecorder(word, path, 44100.0, 2, 0), nullptr) << word;
    {
        // An empty encoder file leaves the bundle without its "lame" link. The bundle lasts for
        // this block only, so the cases after it do not depend on it.
        const tumbra::test::ScopedEncoderBundle noEncoder(folder.file(), {});
        EXPECT_EQ(TUCreateAudioRecorder("MP3", folder.child("a.mp3").getFullPathName(), 44100.0, 2, 0), nullptr);
    }
    for (const char* word : { "PCM", "WAVE", "AIFF", "AAC" })
    {
        // The parent folder does not exist, and the recorder must not create it. The second path
        // below is an existing folder, which cannot be opened as a file.
        EXPECT_EQ(TUCreateAudioRecorder(word, folder.child("no/folder/a").getFullPathName(), 44100.0, 2, 0), nullptr)
            << word;
        EXPECT_EQ(TUCreateAudioRecorder(word, folder.path(), 44100.0, 2, 0), nullptr) << word;
    }
}

// On a full disk the WAV recorder (the CD import's writer) ended with a
// header of 0 data bytes and said nothing. Every recorder now tells its
// owner at once, on its writer thread, and Finish says the file is not whole.
TEST(Recorder, AFullDiskIsToldAtOnceFromTheWriterThreadAndTheFileIsNotWhole)
{
    TempFolder folder;
    for (const auto& [word, name] : { std::pair<const char*, const char*> { "PCM", "r.pcm" }, { "WAVE", "r.wav" },
                                      { "AIFF", "r.aif" }, { "AAC", "r.m4a" } })
    {
        const juce::File file = folder.child(name);
        auto recorder = TUCreateAudioRecorder(word, file.getFullPathName(), 44100.0, 2, 0);
        ASSERT_NE(recorder, nullptr) << word;
        std::atomic<int> told { 0 };
        std::atomic<bool> onTheProducersThread { false };
        const auto producer = std::this_thread::get_id();
        juce::String reason;
        // The reason is a plain string written on the writer thread. It is set before the count
        // goes up, and the test reads it only after Finish.
        recorder->SetFailureListener([&](const juce::String& why) {
            onTheProducersThread = std::this_thread::get_id() == producer;
            reason = why;
            ++told;
        });
        // Starts as true, so that only the answer of Finish can make it false.
        bool whole = true;
        {
            // 65536 bytes are about 16000 raw frames, while the loop offers up to 1,764,000. The
            // limit covers Finish as well, and ends with the block, before the file is examined.
            const tumbra::test::FileSizeLimit fullDisk(64 * 1024);
            recorder->Start();
            Planes planes(4410, 0.3f);
            for (int block = 0; block < 400; ++block)
            {
                // Only what the ring has room for; the writer drains it.
                while (recorder->Push(planes.get(), 4410) == 0 && told.load() == 0)
                    std::this_thread::yield();
                // After a failure nobody may drain the ring, so both this loop and the inner one
                // end on the count instead of waiting for room.
                if (told.load() > 0)
                    break;
            }
            whole = recorder->Finish();
        }
        EXPECT_FALSE(whole) << word;
        EXPECT_EQ(told.load(), 1) << word;
        // The flag is false from the start, so this counts only together with the check that the
        // listener was called once.
        EXPECT_FALSE(onTheProducersThread.load()) << word;
        // The system's reason, as the conversions give it: the file may grow
        // no more.
        EXPECT_EQ(reason, juce::String::fromUTF8(std::strerror(EFBIG))) << word;
        EXPECT_EQ(recorder->GetFailure(), reason) << word;
        if (std::string(word) == "WAVE")
        {
            // The disk filled up in the middle of a block: part of it is in
            // the file. The header counts exactly the whole frames there are,
            // not the whole blocks taken before.
            juce::MemoryBlock bytes;
            ASSERT_TRUE(file.loadFileAsData(bytes));
            ASSERT_GE(bytes.getSize(), 44u);
            // Each byte is widened to 32 unsigned bits before its shift, so a high top byte does
            // not become a negative number.
            const auto le32 = [&bytes](std::size_t at) {
                const auto* b = static_cast<const unsigned char*>(bytes.getData()) + at;
                return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
                       | std::uint32_t(b[3]) << 24;
            };
            EXPECT_GT(le32(40), 0u);
            EXPECT_EQ(le32(40) % 4, 0u) << "whole frames only";
            // A file that grew right up to the limit would hold 65536 - 44 = 65492 data bytes,
            // which is 16373 whole frames.
            EXPECT_EQ(le32(40) + 44, bytes.getSize()) << "the data size counts every byte after the header";
            EXPECT_EQ(le32(4) + 8, bytes.getSize()) << "the RIFF size counts the whole file";
            EXPECT_EQ(tumbra::test::framesOf(file) * 4 + 44, static_cast<long long>(bytes.getSize()));
        }
    }
}
