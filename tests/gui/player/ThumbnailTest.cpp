/*
 * Exercises Thumbnail with real song files: the mapping between time and pixels, the zoom and
 * wheel window, and the loading and drawing of levels. Files are made in the scratch folder and
 * given to setFile, after which the length can be read at once, while the level data needs
 * loadFully to pump messages until it is complete. Drawing is judged by counting the pixels that
 * differ from a snapshot taken without a song, so the tests hold no colours of their own.
 */
#include "gui/player/Thumbnail.h"
#include "gui/player/TimeMapping.h"
#include "media/CompressedAudioFormat.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/SongFiles.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds a path and creates nothing; a test that does not write a tone first has to make the
// folder itself.
juce::File scratch(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs").getChildFile(name);
}

class ThumbnailTest : public shelltest::WindowFixture
{
protected:
    // Pumps until the level data is complete; false on a timeout.
    bool loadFully(int timeoutMs = 20000)
    {
        // The time is counted in pump steps of 20 ms, so the default allows 1000 of them.
        for (int waited = 0; waited < timeoutMs && !thumbnail.isFullyLoaded(); waited += 20)
            pump(20);
        return thumbnail.isFullyLoaded();
    }
    juce::Image picture()
    {
        // The fixed size gives the column numbers in the tests their meaning: 0 is the left edge
        // and 199 the right.
        thumbnail.setSize(200, 60);
        return thumbnail.createComponentSnapshot(thumbnail.getLocalBounds(), false);
    }
    // Pixels in the column that differ from the empty background's.
    static int litPixels(const juce::Image& image, const juce::Image& background, int x)
    {
        // Both images should come from picture(), as pixels are compared place by place; the count
        // then runs from 0 to 60.
        int lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            lit += image.getPixelAt(x, y) != background.getPixelAt(x, y) ? 1 : 0;
        return lit;
    }

    Tumbra::Thumbnail thumbnail;
};

TEST_F(ThumbnailTest, TheMappingRoundsRegionsToEvenAndTruncatesMarks)
{
    // 8 seconds on 64 pixels: 8 pixels a second, exact in binary.
    const Tumbra::TimeMapping map { 2.0, 10.0, 64 };
    // 20 pixels at 8 a second are 2.5 seconds after the start at 2.
    EXPECT_DOUBLE_EQ(map.timeAt(20), 4.5);
    // The exact x is (t - 2) * 8. So 2.3125 gives 2.5, which rounds to 2; 2.4375 gives 3.5, which
    // rounds to 4 and truncates to 3; 1.8125 gives -1.5, which rounds to -2 and truncates to -1.
    struct Case
    {
        double t;
        int rounded;
        int truncated;
    };
    // Ties of the exact x go to the even pixel; truncation goes toward zero
    // on both sides of the window's start.
    for (const auto& c : { Case { 2.3125, 2, 2 }, Case { 2.4375, 4, 3 }, Case { 2.34375, 3, 2 },
                           Case { 1.9375, 0, 0 }, Case { 1.8125, -2, -1 }, Case { 10.0, 64, 64 } })
    {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(map.roundedX(c.t), c.rounded);
        EXPECT_EQ(map.truncatedX(c.t), c.truncated);
    }
    const Tumbra::TimeMapping empty;
    EXPECT_EQ(empty.roundedX(5.0), 0);
}

TEST_F(ThumbnailTest, ZoomTakesAFractionOfWhatRemainsAfterTheStart)
{
    ASSERT_TRUE(playertest::writeTone(scratch("zoom.wav"), 42.0).existsAsFile());
    thumbnail.setFile(scratch("zoom.wav"));
    EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 0.0);
    EXPECT_NEAR(thumbnail.getEndTime(), 42.0, 1e-9);
    // The fraction applies to the 40 seconds left after a start at 2 in a song of 42. Factor 0.1
    // shows 0.819 * 40 = 32.76 seconds and factor 1 shows 40 / 21, about 1.9. Factors outside 0 to
    // 1 are stored as the nearer bound, so -3 acts as 0 and 7 as 1.
    struct Case
    {
        double factor;
        double stored;
        double fraction;
    };
    for (const auto& c : { Case { 0.0, 0.0, 1.0 }, Case { 0.1, 0.1, 0.819 }, Case { 0.4, 0.4, 0.3905 },
                           Case { 0.6, 0.6, 0.2 }, Case { 1.0, 1.0, 1.0 / 21.0 }, Case { -3.0, 0.0, 1.0 },
                           Case { 7.0, 1.0, 1.0 / 21.0 } })
    {
        SCOPED_TRACE(c.factor);
        thumbnail.setStartTime(2.0);
        thumbnail.setZoomFactor(c.factor);
        EXPECT_DOUBLE_EQ(thumbnail.getZoomFactor(), c.stored);
        EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 2.0);
        // The tolerance is 0.02 seconds, since the fractions in the table are rounded.
        EXPECT_NEAR(thumbnail.getDisplayedTime(), c.fraction * 40.0, 0.0005 * 40.0);
    }
    // Near the song's end the span does not fall below a millisecond.
    thumbnail.setStartEndTime(42.0, 43.0);
    thumbnail.setZoomFactor(0.5);
    EXPECT_NEAR(thumbnail.getDisplayedTime(), 0.001, 1e-9);
    // The window is taken as given, past the song too.
    thumbnail.setStartEndTime(50.0, 30.0);
    // The end minus the start, 30 - 50: the setter neither swaps nor clamps, so code that uses the
    // span has to expect a negative one.
    EXPECT_DOUBLE_EQ(thumbnail.getDisplayedTime(), -20.0);
}

TEST_F(ThumbnailTest, WithoutASongZoomAndWheelLeaveTheWindowAlone)
{
    thumbnail.setStartEndTime(3.0, 8.0);
    thumbnail.setZoomFactor(1.7);
    // The factor is still clamped and stored without a song; only the window stays as it was.
    EXPECT_DOUBLE_EQ(thumbnail.getZoomFactor(), 1.0);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    thumbnail.mouseWheelMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                              &thumbnail, &thumbnail, juce::Time(), {}, juce::Time(), 1, false),
                             wheel);
    EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 3.0);
    EXPECT_DOUBLE_EQ(thumbnail.getEndTime(), 8.0);
}

TEST_F(ThumbnailTest, TheWheelMovesByATenthOfTheSpanPerDeltaAndStopsAtEitherEnd)
{
    ASSERT_TRUE(playertest::writeTone(scratch("wheel.wav"), 30.0).existsAsFile());
    thumbnail.setFile(scratch("wheel.wav"));
    // A span of 10 seconds makes one unit of wheel delta worth one second.
    thumbnail.setStartEndTime(10.0, 20.0);
    const auto turn = [this](float dx, float dy) {
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = dx;
        wheel.deltaY = dy;
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, &thumbnail,
                                 &thumbnail, juce::Time(), {}, juce::Time(), 1, false);
        thumbnail.mouseWheelMove(e, wheel);
    };
    // Both axes add up: 0.25 + 0.25 moves the window by half a second.
    turn(0.25f, 0.25f);
    EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 10.5);
    // Fifty seconds on would be 60.5, but the start stops at 30 - 10 = 20, so the window keeps its
    // span instead of shrinking against the end.
    turn(0.0f, 50.0f);
    EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 20.0);
    EXPECT_DOUBLE_EQ(thumbnail.getEndTime(), 30.0);
    // The horizontal axis works alone too: 20 - 25 falls below zero, so the window rests at the
    // song's start.
    turn(-25.0f, 0.0f);
    EXPECT_DOUBLE_EQ(thumbnail.getStartTime(), 0.0);
    EXPECT_DOUBLE_EQ(thumbnail.getEndTime(), 10.0);
}

TEST_F(ThumbnailTest, EverySongFormatIsReadWholeAndDrawnOnItsSecondChannel)
{
    const auto wav = playertest::writeTone(scratch("song.wav"), 12.0);
    ASSERT_TRUE(wav.existsAsFile());
    // A source name of its own keeps the lossless m4a apart from the other m4a made from song.wav.
    const auto alacSource = wav.getSiblingFile("lossless.wav");
    ASSERT_TRUE(wav.copyFileTo(alacSource));
    struct Case
    {
        juce::File file;
        double tolerance;
    };
    // The lossless files must match to the nanosecond; the mp3 and the plain m4a get 30 ms, as
    // lossy codecs work in whole frames and may pad the ends.
    const Case cases[] = { { wav, 1e-9 },
                           { playertest::encode(wav, "mp3"), 0.03 },
                           { playertest::encode(wav, "m4a"), 0.03 },
                           { playertest::encode(alacSource, "m4a", "alac"), 1e-9 } };
    // Taken before a song is set, so it holds the empty view that the later pictures are compared
    // with.
    const auto background = picture();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFileName().toStdString());
        ASSERT_TRUE(c.file.existsAsFile());
        thumbnail.setFile(c.file);
        EXPECT_NEAR(thumbnail.getEndTime(), 12.0, c.tolerance);
        ASSERT_TRUE(loadFully());
        const auto image = picture();
        // The tone swells: little at the start, much near the end.
        EXPECT_LT(litPixels(image, background, 10), litPixels(image, background, 190));
        // More than half of the 60 rows must be lit, which guide lines alone would not reach.
        EXPECT_GT(litPixels(image, background, 190), 30);
        // The same thumbnail serves the next case, so its length must be back to zero first.
        thumbnail.clear();
        EXPECT_DOUBLE_EQ(thumbnail.getTotalLength(), 0.0);
    }
}

// A streamed WAV carries 0xFFFFFFFF as its data size, and a file cut short
// still announces its whole length: the waveform is as long as the audio the
// file holds, as the player hears it.
TEST_F(ThumbnailTest, ASongWhoseLengthFieldIsWrongShowsTheAudioItHolds)
{
    const auto streamed = playertest::writeTone(scratch("streamed.wav"), 4.0);
    ASSERT_TRUE(streamed.existsAsFile());
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(streamed.loadFileAsData(bytes));
        auto* data = static_cast<char*>(bytes.getData());
        const char* end = data + bytes.getSize();
        const char kData[] = "data";
        // Searches for the four letters without the terminating null and turns the result into an
        // offset. If the tag is absent, the offset equals the file size and the assertion below
        // stops the test before any byte is written.
        const auto tag = std::search(data, static_cast<char*>(data) + bytes.getSize(), kData, kData + 4) - data;
        ASSERT_LT(data + tag, end);
        // The chunk's size field follows directly after its tag.
        std::memset(data + tag + 4, 0xFF, 4);
        // Offset 4 holds the size of the whole RIFF file, which a streaming writer cannot know
        // either.
        std::memset(data + 4, 0xFF, 4);
        ASSERT_TRUE(streamed.replaceWithData(bytes.getData(), bytes.getSize()));
    }
    const auto cut = scratch("cut.aiff");
    // An output stream on an existing file appends to it, so an old one has to go first.
    cut.deleteFile();
    {
        // This scope ends before the file is cut, so that the writer is destroyed and has
        // completed the header and the data by then.
        juce::AiffAudioFormat aiff;
        juce::WavAudioFormat wav;
        // release() hands the stream to createReaderFor, which owns it from then on; the same goes
        // for the writer's stream once the writer is made.
        std::unique_ptr<juce::AudioFormatReader> tone(wav.createReaderFor(
            playertest::writeTone(scratch("ten.wav"), 10.0).createInputStream().release(), true));
        ASSERT_NE(tone, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            aiff.createWriterFor(cut.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->writeFromAudioReader(*tone, 0, tone->lengthInSamples));
    }
    // 2.5 s of 16-bit stereo frames off the end.
    ASSERT_EQ(::truncate(cut.getFullPathName().toRawUTF8(), cut.getSize() - 110250 * 4), 0);
    // At 44100 Hz, 110250 frames are 2.5 seconds, and with 4 bytes a frame 441000 bytes are gone,
    // so 7.5 of the ten seconds remain.
    struct Case
    {
        juce::File file;
        double seconds;
    };
    for (const auto& c : { Case { streamed, 4.0 }, Case { cut, 7.5 } })
    {
        SCOPED_TRACE(c.file.getFileName().toStdString());
        thumbnail.setFile(c.file);
        EXPECT_NEAR(thumbnail.getEndTime(), c.seconds, 1e-3);
        ASSERT_TRUE(loadFully());
        // Asked again after loading, as the finished level data must not bring back the announced
        // length.
        EXPECT_NEAR(thumbnail.getTotalLength(), c.seconds, 1e-3);
    }
}

// A song exported again under its old name is read again, not taken from
// the level cache as the file was.
TEST_F(ThumbnailTest, ASongFileWrittenAnewUnderTheSameNameIsReadAgain)
{
    const auto file = scratch("again.wav");
    ASSERT_TRUE(playertest::writeTone(file, 31.0).existsAsFile());
    thumbnail.setFile(file);
    ASSERT_TRUE(loadFully());
    // Lets go of the first version before the file is replaced under the same path.
    thumbnail.clear();
    ASSERT_TRUE(playertest::writeTone(file, 60.0).existsAsFile());
    thumbnail.setFile(file);
    // The new length has to show right after setFile; 31 here would mean that the old entry was
    // reused.
    EXPECT_NEAR(thumbnail.getEndTime(), 60.0, 1e-9);
    ASSERT_TRUE(loadFully());
    EXPECT_NEAR(thumbnail.getTotalLength(), 60.0, 1e-9);
}

TEST_F(ThumbnailTest, AnUnreadableSongShowsOnlyTheBackgroundAndTheHintWhenAsked)
{
    const auto background = picture();
    const auto text = scratch("not-a-song.mp3");
    // No tone is written in this test, so nothing else has made the folder yet.
    text.getParentDirectory().createDirectory();
    ASSERT_TRUE(text.replaceWithText("no audio here"));
    const auto fifo = scratch("song.fifo");
    // mkfifo fails if the path already exists, so the folder must not hold one from an earlier
    // run.
    ASSERT_EQ(mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // The empty name yields the songs folder itself, so a directory is tried as well as a text
    // file, a pipe and a missing file.
    for (const auto& file : { text, fifo, scratch("missing.wav"), scratch("") })
    {
        SCOPED_TRACE(file.getFullPathName().toStdString());
        // A FIFO would block here if it were opened.
        thumbnail.setFile(file);
        EXPECT_DOUBLE_EQ(thumbnail.getEndTime(), 0.0);
        // Gives any loading started by setFile time to finish, so a late waveform would still be
        // caught.
        pump(50);
        const auto image = picture();
        for (int x : { 0, 100, 199 })
            EXPECT_EQ(litPixels(image, background, x), 0);
    }
    thumbnail.m_bDropHint = true;
    const auto hinted = picture();
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        lit += litPixels(hinted, background, x);
    // The sum over all 200 columns, so the hint may sit anywhere in the view.
    EXPECT_GT(lit, 100);
}

TEST_F(ThumbnailTest, AMonoSongShowsGuideLinesButNoWaveform)
{
    // The last argument asks for one channel; the waveform is drawn from the second, which this
    // song does not have.
    const auto mono = playertest::writeTone(scratch("mono.wav"), 5.0, 1);
    thumbnail.setFile(mono);
    ASSERT_NEAR(thumbnail.getEndTime(), 5.0, 1e-9);
    ASSERT_TRUE(loadFully());
    const auto image = picture();
    thumbnail.clear();
    const auto background = picture();
    // Only the two middle lines and the bottom line differ, each smoothed
    // over the rows it falls between.
    for (int x : { 20, 150, 190 })
        EXPECT_LE(litPixels(image, background, x), 4);
    // The lower bound shows that the lines are really drawn; an empty picture would pass the check
    // above.
    EXPECT_GE(litPixels(image, background, 150), 2);
}

TEST_F(ThumbnailTest, TheCompressedFormatRefusesStreamsThatAreNoLocalSong)
{
    CompressedAudioFormat format;
    // Not deleted here, because createReaderFor is told to delete the stream when it fails. The
    // bytes start like an MP3 tag, so the refusal cannot rest on the content looking wrong.
    juce::MemoryInputStream* memory = new juce::MemoryInputStream("ID3", 3, false);
    EXPECT_EQ(format.createReaderFor(memory, true), nullptr);
    // A local file this time, but plain WAV, which this format has to leave to another.
    const auto wav = playertest::writeTone(scratch("plain.wav"), 1.0);
    auto* stream = new juce::FileInputStream(wav);
    EXPECT_EQ(format.createReaderFor(stream, true), nullptr);
    EXPECT_EQ(format.createWriterFor(nullptr, 44100.0, 2, 16, {}, 0), nullptr);
}
} // namespace
