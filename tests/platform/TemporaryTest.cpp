#include "platform/Temporary.h"

#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using tumbra::test::TempFolder;

namespace
{
// Runs the steps in a child process that records its temporaries in the
// journal folder and is then killed with SIGKILL, as a user's kill -9 or a
// crash ends the program in the middle of its writes.
template <typename Steps>
void killedWriter(const juce::File& journal, Steps steps)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        platform::recordTemporariesIn(journal);
        steps();
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A process that holds the file open for writing until the object goes.
class HeldOpen
{
public:
    explicit HeldOpen(const juce::File& file)
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(pipe[1]);
            const int fd = ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_APPEND);
            char byte;
            while (::read(pipe[0], &byte, 1) < 0)
                ;
            ::close(fd);
            ::_exit(0);
        }
        ::close(pipe[0]);
        m_iRelease = pipe[1];
    }
    ~HeldOpen()
    {
        ::close(m_iRelease);
        ::waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    int m_iRelease = -1;
};

juce::Array<juce::File> ownTemporariesIn(const juce::File& folder)
{
    return folder.findChildFiles(juce::File::findFiles, false, juce::String(platform::kTemporaryPrefix) + "*");
}

// The start-up sweep took every file named "<name>.<kind>.tmp-" and six
// letters or digits, wherever the program had written: the user's own
// "Gig.wav.tmp-backup" in My Recordings, a draft on the Desktop, a file
// another program was writing. Now only what a writer that is gone recorded
// goes, and only while it is still the file recorded.
TEST(OwnTemporary, TheSweepTakesWhatAKilledWriterLeftAndNothingOfTheUsers)
{
    const TempFolder home;
    const auto journal = home.child("data/Temporaries");
    const auto desktop = home.child("Desktop");
    const auto recordings = home.child("Music/My Recordings");
    for (const auto& folder : { desktop, recordings })
        ASSERT_TRUE(folder.createDirectory().wasOk());

    // The user's files, alike in every way a pattern could see.
    const juce::File lookAlikes[] = {
        recordings.getChildFile("Gig.wav.tmp-backup"),      desktop.getChildFile("Mix.mp3.tmp-draft1"),
        home.child("Band.suloset.tmp-v2v2v2"),              home.child("Lead.tug.tmp-old001"),
        home.child("Live.suloset.tmp-000aaa"),              desktop.getChildFile("take 1.wav.tmp-Ab12Cd"),
        desktop.getChildFile(juce::String(platform::kTemporaryPrefix) + "1-Ab12Cd.wav"),
    };
    for (const auto& file : lookAlikes)
        tumbra::test::writeFile(file, "the user's");
    const auto held = desktop.getChildFile("Export.wav.tmp-a1b2c3");
    tumbra::test::writeFile(held, "another program writes this");
    const HeldOpen writing(held);
    const auto link = recordings.getChildFile("take.wav.tmp-Zz09yx");
    ASSERT_TRUE(recordings.getChildFile("Gig.wav.tmp-backup").createSymbolicLink(link, false));
    const auto folder = recordings.getChildFile("Song.wav.tmp-q1w2e3");
    ASSERT_TRUE(folder.createDirectory().wasOk());

    const auto target = desktop.getChildFile("Saved.wav");
    killedWriter(journal, [&] {
        // One write finished before the kill, two were under way.
        platform::OwnTemporary finished(desktop, ".wav");
        platform::writeWhole(finished.descriptor(), "whole", 5);
        finished.replace(target);
        for (const auto& where : { desktop, recordings })
        {
            auto* open = new platform::OwnTemporary(where, ".wav"); // left as the kill leaves it
            platform::writeWhole(open->descriptor(), "half a take", 11);
        }
        auto* gone = new platform::OwnTemporary(home.file());
        platform::writeWhole(gone->descriptor(), "x", 1);
    });
    auto leftovers = ownTemporariesIn(desktop);
    leftovers.addArray(ownTemporariesIn(recordings));
    ASSERT_EQ(leftovers.size(), 3) << "two leftovers and the user's look-alike";
    const auto homeLeftover = ownTemporariesIn(home.file());
    ASSERT_EQ(homeLeftover.size(), 1);
    // The user put a file of their own where one temporary was.
    ASSERT_TRUE(homeLeftover[0].deleteFile());
    tumbra::test::writeFile(homeLeftover[0], "the user's now");

    // This process writes too, while the sweep runs, and so does another
    // that runs on: their files stay.
    platform::recordTemporariesIn(journal);
    const platform::OwnTemporary running(recordings, ".mp3");
    ASSERT_TRUE(running.made());
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0)
    {
        ::close(release[1]); // so that the parent's close ends the wait
        platform::recordTemporariesIn(journal);
        const platform::OwnTemporary itsOwn(home.file(), ".wav");
        char byte = 1;
        if (::write(ready[1], &byte, 1) == 1)
            while (::read(release[0], &byte, 1) < 0)
                ;
        ::_exit(0); // its file stays, as a kill would leave it
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    EXPECT_EQ(platform::removeLeftoverTemporaries(), 2);
    EXPECT_EQ(ownTemporariesIn(home.file()).size(), 2) << "the running writer's file and the user's";
    for (const int fd : { ready[0], ready[1], release[0], release[1] })
        ::close(fd);
    ASSERT_EQ(::waitpid(other, nullptr, 0), other);
    for (const auto& file : lookAlikes)
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE(held.existsAsFile());
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_TRUE(homeLeftover[0].existsAsFile()) << "no longer the file recorded";
    EXPECT_EQ(tumbra::test::readFile(target).toString(), "whole");
    EXPECT_TRUE(running.file().existsAsFile());
    EXPECT_EQ(ownTemporariesIn(desktop).size() + ownTemporariesIn(recordings).size(), 2)
        << "the look-alike and the running writer's file";
    EXPECT_EQ(platform::removeLeftoverTemporaries(), 1) << "only what the writer gone since left";
    EXPECT_EQ(platform::removeLeftoverTemporaries(), 0) << "each journal went with its files";
}

// A journal that does not read whole (edited, cut short by a crash, empty)
// could name anything: it is kept aside and nothing it names is removed.
TEST(OwnTemporary, ADamagedJournalIsKeptAsideAndTrustedWithNothing)
{
    const std::pair<const char*, std::function<juce::String(const juce::String&)>> damages[] = {
        { "edited", [](const juce::String& text) { return text.replace(".wav", ".way"); } },
        { "cut short", [](const juce::String& text) { return text.substring(0, text.length() / 2); } },
        { "empty", [](const juce::String&) { return juce::String(); } },
    };
    for (const auto& [damage, damaged] : damages)
    {
        const TempFolder home;
        const auto journal = home.child("Temporaries");
        killedWriter(journal, [&] {
            auto* open = new platform::OwnTemporary(home.file(), ".wav");
            platform::writeWhole(open->descriptor(), "half", 4);
        });
        const auto journals = journal.findChildFiles(juce::File::findFiles, false, "*.journal");
        ASSERT_EQ(journals.size(), 1);
        ASSERT_TRUE(journals[0].replaceWithText(damaged(journals[0].loadFileAsString()), false, false, "\n"));

        platform::recordTemporariesIn(journal);
        EXPECT_EQ(platform::removeLeftoverTemporaries(), 0) << damage;
        EXPECT_EQ(ownTemporariesIn(home.file()).size(), 1) << damage;
        EXPECT_TRUE(journals[0].withFileExtension(".journal.damaged").existsAsFile()) << damage;
    }
}

// The temporary added 11 bytes to the target's name: a name of 245 to 255
// bytes, which the file system takes, could not be written at all. Its
// length is now its own, whatever the target is called.
TEST(OwnTemporary, NamesUpToTheFileSystemsLimitAreWritten)
{
    const TempFolder home;
    const auto source = home.child("take.wav");
    tumbra::test::writeFile(source, "a take");
    const char* units[] = { "a", "\xE5\xA4\x9C", "\xF0\x9F\x8E\xB8" }; // Latin, Japanese, emoji
    for (const char* unit : units)
        for (int bytes = 240; bytes <= 255; ++bytes)
        {
            const auto character = juce::String::fromUTF8(unit);
            const int unitBytes = static_cast<int>(std::strlen(unit));
            auto name = juce::String::repeatedString(character, (bytes - 4) / unitBytes) + ".wav";
            name = juce::String::repeatedString("b", bytes - static_cast<int>(name.getNumBytesAsUTF8())) + name;
            ASSERT_EQ(static_cast<int>(name.getNumBytesAsUTF8()), bytes);
            juce::String reason;
            EXPECT_TRUE(platform::copyFileWhole(source, home.child(name), &reason)) << bytes << " " << reason;
            EXPECT_EQ(tumbra::test::readFile(home.child(name)).toString(), "a take");
            home.child(name).deleteFile();
        }
    EXPECT_TRUE(ownTemporariesIn(home.file()).isEmpty());
}
} // namespace
