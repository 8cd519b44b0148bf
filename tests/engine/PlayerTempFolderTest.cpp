#include "engine/TUPlayerTempFolder.h"

#include "foundation/GRVPath.h"
#include "media/RecordingConverter.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/media/RecordingSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace
{
TEST(PlayerTempFolder, LivesInTheUsersCacheAndStartsEmpty)
{
    tumbra::test::TempFolder cache;
    tumbra::test::ScopedEnvironment environment("XDG_CACHE_HOME", cache.path().toStdString());
    const auto folder = Tumbra::PlayerTempFolder();
    EXPECT_EQ(folder, cache.child("NORB/Tumbra/Temp"));

    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder()) << "created when missing";
    ASSERT_TRUE(folder.getChildFile("left over/recording.wav").create().wasOk());
    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder());
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE(cache.child("NORB/Tumbra").isDirectory()) << "only the player's own folder is emptied";
}
} // namespace

namespace
{
// After a kill -9 six seconds into a take the capture was in the player's
// folder, and the next start emptied that folder without a word. Now what an
// earlier run left is brought into the recordings folder first, under a
// name that says it was recovered, and only then is the folder emptied;
// what could not be brought over stays.
TEST(PlayerTempFolder, TakesLeftByAnEarlierRunAreRecoveredBeforeTheFolderIsEmptied)
{
    tumbra::test::TempFolder cache;
    tumbra::test::ScopedEnvironment environment("XDG_CACHE_HOME", cache.path().toStdString());
    tumbra::test::TempFolder music;
    const auto recordings = music.child("My Recordings");
    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder());
    const auto folder = Tumbra::PlayerTempFolder();
    tumbra::test::writeCountingCapture(folder.getChildFile("Capture.pcm"), 44100 * 6);
    tumbra::test::writeFile(folder.getChildFile("Song 2026-12-28 0710.m4a"), "a converted take");
    ASSERT_TRUE(folder.getChildFile("Capture2.pcm").create().wasOk()); // nothing was recorded
    tumbra::test::writeFile(folder.getChildFile("stretch.tmp"), "no take");

    juce::Array<juce::File> left;
    const auto recovered = Tumbra::RecoverPlayerTempFolder(recordings, &left);
    ASSERT_EQ(recovered.size(), 2);
    EXPECT_TRUE(left.isEmpty());
    for (const auto& take : recovered)
    {
        EXPECT_EQ(take.getParentDirectory(), recordings);
        EXPECT_TRUE(take.getFileName().startsWith(Tumbra::kRecoveredTakeName)) << take.getFileName();
    }
    EXPECT_EQ(tumbra::test::framesOf(recovered[0].hasFileExtension("wav") ? recovered[0] : recovered[1]),
              44100 * 6)
        << "every frame of the capture";
    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder(left));
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);

    // A disk that is full keeps the capture where it is, and it survives the
    // emptying of the folder for the next start to try again.
    tumbra::test::writeCountingCapture(folder.getChildFile("Capture.pcm"), 44100);
    {
        const tumbra::test::FileSizeLimit fullDisk(4096);
        EXPECT_TRUE(Tumbra::RecoverPlayerTempFolder(recordings, &left).isEmpty());
    }
    ASSERT_EQ(left.size(), 1);
    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder(left));
    EXPECT_EQ(folder.getChildFile("Capture.pcm").getSize(), 44100 * 4);
    EXPECT_EQ(recordings.getNumberOfChildFiles(juce::File::findFiles), 2) << "no cut file of the failed try";
}
} // namespace

namespace
{
// A take named after a long song (the longest name the program makes) that
// could not reach My Recordings on another file system was never recovered:
// "Recovered take - " and the copy's temporary made its name 256 bytes, and
// it stayed hidden in the cache at every start without a word. Every name
// the recovery makes now fits; what cannot be recovered comes back with its
// reason.
TEST(PlayerTempFolder, TakesOfTheLongestNamesAreRecoveredAcrossFileSystems)
{
    const tumbra::test::ScopedTmpfs cache(4 * 1024 * 1024);
    const tumbra::test::ScopedTmpfs music(4 * 1024 * 1024);
    if (!cache.mounted() || !music.mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    tumbra::test::ScopedEnvironment environment("XDG_CACHE_HOME", cache.folder().getFullPathName().toStdString());
    const auto recordings = music.folder().getChildFile("My Recordings");
    ASSERT_TRUE(Tumbra::ResetPlayerTempFolder());
    const auto folder = Tumbra::PlayerTempFolder();
    const juce::String songs[] = {
        juce::String::repeatedString("a", 300), juce::String::repeatedString(juce::String::fromUTF8("\xE5\xA4\x9C"), 100),
        juce::String::repeatedString(juce::String::fromUTF8("\xF0\x9F\x8E\xB8"), 70), "Short",
    };
    juce::StringArray made;
    for (const auto& song : songs)
    {
        const auto take = TUNewConversionFile(folder, song, juce::Time::getCurrentTime(), "WAVE");
        tumbra::test::writeFile(take, "a converted take");
        made.add(take.getFileName());
    }
    // Taken already: the recovery counts on.
    tumbra::test::writeFile(recordings.getChildFile(juce::String(Tumbra::kRecoveredTakeName) + " - " + made[3]), "x");

    juce::Array<juce::File> left;
    juce::StringArray reasons;
    const auto recovered = Tumbra::RecoverPlayerTempFolder(recordings, &left, &reasons);
    EXPECT_TRUE(left.isEmpty()) << reasons.joinIntoString("; ");
    ASSERT_EQ(recovered.size(), 4);
    for (const auto& take : recovered)
    {
        EXPECT_EQ(take.getParentDirectory(), recordings);
        EXPECT_TRUE(take.getFileName().startsWith(Tumbra::kRecoveredTakeName));
        EXPECT_LE(CGRVPath::UTF8Bytes(take.getFileName()), CGRVPath::kMaxFileNameBytes);
        EXPECT_EQ(tumbra::test::readFile(take).toString(), "a converted take");
    }
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 0);

    // A full disk: the take stays, and its name and reason come back.
    const auto big = TUNewConversionFile(folder, songs[0], juce::Time::getCurrentTime(), "WAVE");
    juce::MemoryBlock bytes(5 * 1024 * 1024);
    tumbra::test::writeFile(big, bytes.getData(), bytes.getSize() - 1024 * 1024 - 512 * 1024);
    tumbra::test::writeFile(music.folder().getChildFile("filler"), bytes.getData(), 3 * 1024 * 1024);
    left.clear();
    reasons.clear();
    EXPECT_TRUE(Tumbra::RecoverPlayerTempFolder(recordings, &left, &reasons).isEmpty());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0], big);
    EXPECT_EQ(reasons, juce::StringArray(juce::String::fromUTF8(std::strerror(ENOSPC))));
    EXPECT_TRUE(big.existsAsFile());
}
} // namespace
