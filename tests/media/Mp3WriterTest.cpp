/*
 * Drives the MP3 writer against a fake encoder that records its arguments, and against the real
 * lame program. The writer takes samples into a temporary WAV and runs the encoder on it when it
 * is closed or destroyed, so the tests look at runs and target files only after the writer's block
 * has ended. Covered are the rate and tag arguments, a failing encoder, reuse of an old target and
 * paths that cannot be opened.
 */
#include "app/core/TUUtilities.h"
#include "media/JuceAudioFileWrite.h"
#include "tests/media/RecordingSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using tumbra::test::FakeEncoder;
using tumbra::test::TempFolder;

namespace
{
// Writes a second of a tone through the writer; returns OpenFile's result.
int writeSecond(CJuceLAMEMP3FileWrite& writer, const juce::File& target, int quality)
{
    const int opened = writer.OpenFile(target.getFullPathName().toWideCharPointer(), 44100, 16, 2, quality);
    std::vector<float> left(44100), right(44100);
    // A step of 0.0627 radians at 44100 samples a second is a tone of about 440 Hz, at half of
    // full scale.
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0627f);
    float* planes[] = { left.data(), right.data() };
    writer.WriteAudioData(planes, 44100);
    return opened;
}

// Values are searched as well as options, so a tag text that itself starts with "--t" would be
// counted here.
juce::StringArray tagArguments(const juce::StringArray& run)
{
    juce::StringArray tags;
    for (int i = 0; i < run.size(); ++i)
        if (run[i].startsWith("--t"))
            tags.add(run[i]);
    return tags;
}
} // namespace

TEST(Mp3Writer, QualityOptionsBecomeTheEncodersRateArguments)
{
    TempFolder folder;
    // Qualities 0 and 9 go through as VBR levels. From 10 on, the quality less 10 is a position in
    // the MPEG-1 Layer III bit rates: 20 gives position 10, which is 192 kbit/s, and 23 gives the
    // last, 320.
    const std::pair<int, juce::StringArray> cases[] = {
        { 0, { "--vbr-new", "-V", "0" } },
        { 9, { "--vbr-new", "-V", "9" } },
        { 10, { "--cbr", "-b", "32" } },
        { 20, { "--cbr", "-b", "192" } },
        { 23, { "--cbr", "-b", "320" } },
    };
    for (const auto& [quality, expected] : cases)
    {
        const FakeEncoder encoder(folder.child(juce::String(quality)), false);
        const juce::File target = folder.child(juce::String(quality) + ".mp3");
        {
            // CloseFile is not called. The destructor at the end of this block does the encoding,
            // so reading the runs inside the block would be too early.
            CJuceLAMEMP3FileWrite writer(encoder.program());
            ASSERT_EQ(writeSecond(writer, target, quality), 0);
            EXPECT_EQ(writer.GetCurSamplePosition(), 44100);
        }
        const auto runs = encoder.runs();
        ASSERT_EQ(runs.size(), 1u) << quality;
        const juce::StringArray& run = runs[0];
        EXPECT_EQ(run[0], "--quiet");
        // Takes the three arguments that follow "--quiet".
        EXPECT_EQ(juce::StringArray(run.begin() + 1, 3), expected) << quality;
        // The input is a WAV beside the target, gone afterwards; the output
        // goes into the target.
        const juce::File input(run[run.size() - 2]);
        EXPECT_EQ(input.getParentDirectory(), folder.file());
        EXPECT_TRUE(input.getFileName().startsWith("."));
        EXPECT_FALSE(input.exists());
        EXPECT_FALSE(juce::File(run[run.size() - 1]).exists());
        // One second is 44100 frames of two 16-bit samples, 176400 bytes. The WAV header makes the
        // copy larger than that.
        EXPECT_GT(target.getSize(), 44100 * 4); // the fake copies the WAV
    }
}

TEST(Mp3Writer, OnlyNonEmptyTextsBecomeTagArguments)
{
    TempFolder folder;
    const FakeEncoder bare(folder.child("bare"), false);
    {
        CJuceLAMEMP3FileWrite writer(bare.program());
        // A title of blanks alone counts as empty and gives no "--tt". The comment option remains,
        // since the writer fills it with the application's description.
        writer.GetMetadataTagPtr()->SetMetadataText(MetadataTag::Title, "   ", false);
        ASSERT_EQ(writeSecond(writer, folder.child("bare.mp3"), 20), 0);
    }
    ASSERT_EQ(bare.runs().size(), 1u);
    EXPECT_EQ(tagArguments(bare.runs()[0]), juce::StringArray { "--tc" });
    const auto bareRun = bare.runs().at(0);
    EXPECT_EQ(bareRun[bareRun.indexOf("--tc") + 1], CTUUtilities::getApplicationDescription(false));

    const FakeEncoder full(folder.child("full"), false);
    {
        CJuceLAMEMP3FileWrite writer(full.program());
        MetadataTag& tag = *writer.GetMetadataTagPtr();
        // Quotes and a command substitution: a shell would change this text or run it.
        tag.SetMetadataText(MetadataTag::Title, "Blue \"Take\" $(rm -rf ~)", false);
        tag.SetMetadataText(MetadataTag::Artist, "Norb", false);
        tag.SetMetadataText(MetadataTag::Album, "Sessions", false);
        tag.SetMetadataText(MetadataTag::RecDate, "2026-12-27", false);
        tag.SetMetadataText(MetadataTag::Genre, "Blues", false);
        tag.SetMetadataText(MetadataTag::TrackNumber, "3", false);
        ASSERT_EQ(writeSecond(writer, folder.child("full.mp3"), 20), 0);
    }
    const auto run = full.runs().at(0);
    // The comparison includes the order, which is the writer's own and not the order in which the
    // texts were set.
    EXPECT_EQ(tagArguments(run), (juce::StringArray { "--tt", "--ta", "--tl", "--tc", "--ty", "--tg", "--tn" }));
    // Texts reach the encoder as single arguments, untouched by any shell.
    EXPECT_EQ(run[run.indexOf("--tt") + 1], "Blue \"Take\" $(rm -rf ~)");
    EXPECT_EQ(run[run.indexOf("--ty") + 1], "2026-12-27");
    EXPECT_EQ(run[run.indexOf("--tn") + 1], "3");
}

TEST(Mp3Writer, AFailingEncoderIsTriedTwiceAndLeavesTheTargetEmpty)
{
    TempFolder folder;
    // The encoder works in the test folder itself, not in a subfolder as above, so its files enter
    // the count below.
    const FakeEncoder encoder(folder.file(), true);
    const juce::File target = folder.child("fail.mp3");
    {
        CJuceLAMEMP3FileWrite writer(encoder.program());
        // Opening still succeeds, because the encoder has not run yet at that point. Its failure
        // shows only in the empty target.
        ASSERT_EQ(writeSecond(writer, target, 20), 0);
    }
    EXPECT_EQ(encoder.runs().size(), 2u);
    EXPECT_TRUE(target.existsAsFile());
    EXPECT_EQ(target.getSize(), 0);
    // Nothing is left beside it.
    EXPECT_EQ(folder.file().getNumberOfChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 3);
    // The temporary WAV has a name that starts with a dot, so this shows that it is removed after
    // a failure too.
    EXPECT_EQ(folder.file().getNumberOfChildFiles(juce::File::findFiles, ".*"), 0);
}

TEST(Mp3Writer, OpensOverAnOldFileAndReportsDefaultsWhenClosed)
{
    TempFolder folder;
    const juce::File target = folder.child("real.mp3");
    tumbra::test::writeFile(target, "an older file that must not survive");
    CJuceLAMEMP3FileWrite writer(juce::File("/usr/bin/lame"));
    // Captures the writer by reference, so each call reads its present state: before opening,
    // while open and after closing.
    const auto defaults = [&] {
        return std::make_tuple(writer.GetSampleRate(), writer.GetBitsPerSample(), writer.GetNumChannels());
    };
    EXPECT_EQ(defaults(), std::make_tuple(44100u, 16, 2));
    EXPECT_EQ(writer.OpenFile(target.getFullPathName().toWideCharPointer(), 32000, 16, 1, 20), 0);
    EXPECT_EQ(defaults(), std::make_tuple(32000u, 16, 1));
    // The old content is gone as soon as the file is open, not only after encoding.
    EXPECT_EQ(target.getSize(), 0);
    std::vector<int> samples(32000, 1 << 28);
    int* planes[] = { samples.data() };
    EXPECT_EQ(writer.WriteAudioData(planes, 32000), 32000u);
    writer.CloseFile();
    EXPECT_EQ(defaults(), std::make_tuple(44100u, 16, 2));
    EXPECT_EQ(writer.GetCurSamplePosition(), 0);
    // Writing after the close is refused with a count of 0.
    EXPECT_EQ(writer.WriteAudioData(planes, 10), 0u);
    writer.CloseFile(); // twice is harmless

    // The real encoder made a real MP3 of about the second written.
    EXPECT_NEAR(static_cast<double>(tumbra::test::framesOf(target)), 32000.0, 1500.0);
}

TEST(Mp3Writer, OpenFailsWithoutLeavingAnythingOpen)
{
    TempFolder folder;
    CJuceLAMEMP3FileWrite writer(juce::File("/usr/bin/lame"));
    // A folder, a relative path and an empty one. The same writer is used for all three, so a
    // failed attempt must leave it closed and ready for the next.
    for (const juce::String& path : { folder.path(), juce::String("relative.mp3"), juce::String() })
    {
        EXPECT_EQ(writer.OpenFile(path.toWideCharPointer(), 44100, 16, 2, 20), 2) << path;
        EXPECT_FALSE(writer.IsFileOpen());
        EXPECT_EQ(writer.GetFileSize(), 0);
    }
    EXPECT_EQ(writer.OpenFile(nullptr, 44100, 16, 2, 20), 2);
}
