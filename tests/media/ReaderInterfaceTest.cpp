/*
 * Runs the shared code of the audio source, reader and writer base classes through small stub
 * subclasses, without a real audio format. The source stub supplies rate, length and position,
 * from which the base class derives times, percentages and default reads. The reader stub throws
 * in its opening step, and the writer stub counts its closings. Each temporary folder is declared
 * before the reader or writer that uses it, so it outlives them.
 */
#include "media/AudioFileReadBase.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tumbra::test;

namespace
{
// A source of a given length and rate whose position is whatever was set.
class FixedSource : public CAudioPlayerInput
{
public:
    FixedSource(unsigned rate, long long frames) : m_rate(rate), m_frames(frames) {}
    unsigned GetSampleRate() override { return m_rate; }
    unsigned short GetBitsPerSample() override { return 16; }
    unsigned short GetNumChannels() override { return 2; }
    long long GetNumSamples() override { return m_frames; }
    long long GetCurSamplePosition() override { return m_position; }
    // Stored without clamping, so a test can put the position past the end and see what the base
    // class makes of it.
    long long SetCurSamplePosition(long long position) override { return m_position = position; }

private:
    unsigned m_rate;
    long long m_frames;
    long long m_position = 0;
};

// A reader whose own opening step fails by throwing.
class ThrowingReader : public CPcmFileReadBase
{
public:
    unsigned long long ReadData(int count) override { return m_pFile->ReadDataLittleEndian(count); }
    void CloseFile() override { Close(); }
    const char* GetFormatUniqueID() override { return "TEST"; }
    void ExtractData(long long, long long) override {}
    long long GetAbsStartSample() override { return 0; }
    // OpenFile gets here with the file already open; the exception comes out as its result 2.
    int OpenPostProc() override { throw std::runtime_error("unreadable"); }
    unsigned GetSampleRate() override { return 44100; }
    unsigned short GetBitsPerSample() override { return 16; }
    unsigned short GetNumChannels() override { return 2; }
    long long GetNumSamples() override { return 0; }
    long long GetCurSamplePosition() override { return 0; }
    long long SetCurSamplePosition(long long) override { return 0; }
};

class NeverOpenedWriter : public CPcmFileWriteBase
{
public:
    int OpenFile(const wchar_t*, unsigned, unsigned short, unsigned short, int) override { return 2; }
    // Counts and closes nothing, so the count shows whether RemoveFile came through here.
    void CloseFile() override { ++closes; }
    const char* GetFormatUniqueID() override { return "TEST"; }
    long long GetCurSamplePosition() override { return 0; }
    unsigned GetSampleRate() override { return 44100; }
    unsigned short GetNumChannels() override { return 2; }
    unsigned short GetBitsPerSample() override { return 16; }
    int closes = 0;
};
} // namespace

TEST(AudioSource, TimesAndPercentagesFollowTheFramePosition)
{
    FixedSource source(44100, 441000);
    // 1.9999 s at 44100 Hz is frame 88195.59; the fraction is dropped, and the returned time is
    // that of frame 88195, not the time asked for.
    EXPECT_DOUBLE_EQ(source.SetCurTimeSecond(1.9999), 88195.0 / 44100.0);
    EXPECT_EQ(source.GetCurSamplePosition(), 88195);

    FixedSource odd(44100, 1001);
    // Half of 1001 frames is 500.5, cut to 500.
    odd.SetCurPositionPercent(50);
    EXPECT_EQ(odd.GetCurSamplePosition(), 500);
    odd.SetCurSamplePosition(5000);
    // 1001 - 5000 would be negative; the count of frames left stops at 0.
    EXPECT_EQ(odd.GetNumSamplesLeft(), 0);

    // A rate or a length of zero would be a divisor in these calls, so they answer 0.0 instead of
    // infinity or NaN.
    FixedSource noRate(0, 1000);
    EXPECT_EQ(noRate.GetTotalTimeSecond(), 0.0);
    EXPECT_EQ(noRate.GetCurTimeSecond(), 0.0);
    FixedSource empty(44100, 0);
    EXPECT_EQ(empty.GetCurPositionPercent(), 0.0);
    EXPECT_EQ(empty.GetBitRate(), 44100u * 16 * 2);
}

TEST(AudioSource, DefaultReadsDeliverSilence)
{
    FixedSource source(44100, 10);
    std::vector<float> left(8, 1.0f), right(8, 1.0f);
    float* planes[] = { left.data(), right.data() };
    // Four frames from offset 2: indexes 2 to 5 are cleared and their neighbours stay. The result
    // is 0 although the buffer was written.
    EXPECT_EQ(source.ReadAudioData(planes, 4, 2), 0u);
    EXPECT_EQ(left, (std::vector<float> { 1, 1, 0, 0, 0, 0, 1, 1 }));
    std::vector<unsigned char> bitsLeft(4, 0), bitsRight(4, 0);
    unsigned char* bitPlanes[] = { bitsLeft.data(), bitsRight.data() };
    // Count and offset are in bits here: 16 bits from bit 8 on are bytes 1 and 2.
    source.ReadAudioData(bitPlanes, 16, 8);
    EXPECT_EQ(bitsLeft, (std::vector<unsigned char> { 0, 0x96, 0x96, 0 }));
    EXPECT_TRUE(source.GetMarkers().empty());
}

TEST(Marker, IndexOfTheLastMarkerAtOrBeforeATime)
{
    const CMarker markers({ 10.0, 20.0, 30.0 });
    // A time equal to a marker belongs to it (20 gives 1), a time between two belongs to the
    // earlier one (25 gives 1), and a time before the first gives -1.
    const std::pair<double, int> cases[] = { { 5, -1 }, { 10, 0 }, { 20, 1 }, { 25, 1 }, { 99, 2 } };
    for (const auto& [time, index] : cases)
        EXPECT_EQ(markers.TimeToMarkerIndex(time), index) << time;
    // An index one past the end, and the -1 of a search that found nothing, may both be passed and
    // give 0.0.
    EXPECT_EQ(markers.GetMarkerTimeSecond(3), 0.0);
    EXPECT_EQ(markers.GetMarkerTimeSecond(-1), 0.0);
    EXPECT_EQ(CMarker().TimeToMarkerIndex(1.0), -1);
}

TEST(ReaderBase, AThrowingOpeningStepGivesTwoAndKeepsTheFile)
{
    TempFolder folder;
    ThrowingReader reader;
    EXPECT_EQ(reader.OpenFile(writeTemp(folder, "any.bin", Bytes(16, 0)).c_str()), 2);
    EXPECT_TRUE(reader.IsFileOpen());
    EXPECT_EQ(reader.GetFileSize(), 16);
    // The result is 2 again, but this time the earlier file is gone and none is open, so only
    // IsFileOpen tells the two failures apart.
    EXPECT_EQ(reader.OpenFile(L"/nonexistent/file.wav"), 2);
    EXPECT_FALSE(reader.IsFileOpen());
    EXPECT_EQ(reader.Close(), 1);
}

TEST(ReaderBase, WithoutADateTheFileTimeStampIsTheRecordingDate)
{
    TempFolder folder;
    ThrowingReader reader;
    // The opening step throws here too, so the result is not checked; the reader keeps the file
    // all the same.
    reader.OpenFile(writeTemp(folder, "dated.bin", Bytes(4, 0)).c_str());
    reader.UseFileTimeStampAsRecDate();
    const std::string date = reader.GetMetadataTagPtr()->GetMetadataText(MetadataTag::RecDate);
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[4], '-');
    EXPECT_NE(date[0], ' ');
}

TEST(WriterBase, RemovingANeverOpenedFileDoesNothing)
{
    NeverOpenedWriter writer;
    writer.RemoveFile();
    EXPECT_EQ(writer.closes, 0);
    EXPECT_FALSE(writer.IsFileOpen());
}

TEST(WriterBase, RemovingAnOpenFileDeletesIt)
{
    TempFolder folder;
    NeverOpenedWriter writer;
    const juce::File target = folder.child("partial.wav");
    // Calls the base class's Open directly, because the stub's OpenFile returns 2 without creating
    // a file.
    ASSERT_NE(writer.Open(target.getFullPathName().toWideCharPointer()), -1);
    writer.Write("abc", 3);
    writer.RemoveFile();
    EXPECT_EQ(writer.closes, 1);
    EXPECT_FALSE(target.exists());
}
