/*
 * Tests moving and copying files as all-or-nothing operations. The failures are real ones: a small
 * mounted file system that fills up, and a limit on file size that stops a copy half way. After
 * each, the tests look at the source, the target and the number of files in the folder, then
 * repeat the operation under conditions where it fits, to show that the earlier failure left
 * nothing in its way.
 */
#include "platform/FileSystem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::TempFolder;

namespace
{
// Fills a block with a pattern that does not simply repeat every 256 bytes: index 0 holds 0, but
// index 256 holds 1, from 1792 + 1 cut to a byte. A piece that is lost or put in the wrong place
// therefore shows in the comparison.
juce::MemoryBlock bytes(std::size_t size)
{
    juce::MemoryBlock block(size);
    for (std::size_t i = 0; i < size; ++i)
        static_cast<char*>(block.getData())[i] = static_cast<char>(i * 7 + i / 251);
    return block;
}

// A take moved into a Music folder on another, smaller disk: the framework's
// move reported success for a cut copy and deleted the take. Only a whole
// copy may replace the source; otherwise it stays and no part is left.
TEST(MoveFileWhole, AcrossFileSystemsOnlyAWholeCopyReplacesTheSource)
{
    // 600 KiB lies between the two takes: the 1 MiB one cannot fit, the 200 KiB one can.
    const tumbra::test::ScopedTmpfs music(600 * 1024);
    if (!music.mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    TempFolder home;
    const auto take = home.child("Take.wav");
    const auto content = bytes(1024 * 1024);
    tumbra::test::writeFile(take, content.getData(), content.getSize());

    juce::String reason;
    EXPECT_FALSE(platform::moveFileWhole(take, music.folder().getChildFile("Take.wav"), &reason));
    EXPECT_TRUE(reason.isNotEmpty());
    EXPECT_EQ(tumbra::test::readFile(take), content) << "the take stays as it was";
    EXPECT_EQ(music.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0)
        << "no cut copy and no temporary is left";

    // The same target name is used again, so this also shows that the failed attempt does not
    // block a later one.
    const auto small = bytes(200 * 1024);
    tumbra::test::writeFile(take, small.getData(), small.getSize());
    ASSERT_TRUE(platform::moveFileWhole(take, music.folder().getChildFile("Take.wav"), &reason)) << reason;
    EXPECT_FALSE(take.exists());
    EXPECT_EQ(tumbra::test::readFile(music.folder().getChildFile("Take.wav")), small);
}

TEST(MoveFileWhole, OnOneFileSystemARenameAndNothingElse)
{
    TempFolder home;
    const auto take = home.child("a.wav");
    tumbra::test::writeFile(take, "take");
    ASSERT_TRUE(home.child("folder").createDirectory().wasOk());
    EXPECT_TRUE(platform::moveFileWhole(take, home.child("folder/a.wav")));
    EXPECT_EQ(tumbra::test::readFile(home.child("folder/a.wav")).toString(), "take");

    juce::String reason;
    // The reason is filled in for a missing source too, not only for a full disk.
    EXPECT_FALSE(platform::moveFileWhole(home.child("missing.wav"), home.child("b.wav"), &reason));
    EXPECT_TRUE(reason.isNotEmpty());
    EXPECT_FALSE(platform::moveFileWhole(home.child("folder"), home.child("c"), &reason)) << "only a file moves";
}

// An export over an existing file that runs out of space leaves the old
// file whole.
TEST(CopyFileWhole, AFailedCopyLeavesTheTargetAsItWas)
{
    TempFolder home;
    const auto source = home.child("take.wav");
    const auto content = bytes(300 * 1024);
    tumbra::test::writeFile(source, content.getData(), content.getSize());
    const auto target = home.child("export.wav");
    tumbra::test::writeFile(target, "the earlier export");
    {
        // The source is 300 KiB, so the copy is stopped part way. The inner block ends the limit
        // before the second copy, which has to succeed.
        const tumbra::test::FileSizeLimit limit(64 * 1024);
        juce::String reason;
        EXPECT_FALSE(platform::copyFileWhole(source, target, &reason));
        EXPECT_TRUE(reason.isNotEmpty());
    }
    EXPECT_EQ(tumbra::test::readFile(target).toString(), "the earlier export");
    // The two files are the source and the target; a third would be a leftover of the failed copy.
    EXPECT_EQ(home.file().getNumberOfChildFiles(juce::File::findFiles), 2) << "the temporary is gone";
    ASSERT_TRUE(platform::copyFileWhole(source, target));
    EXPECT_EQ(tumbra::test::readFile(target), content);
    EXPECT_EQ(tumbra::test::readFile(source), content);
}
} // namespace
