#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using tumbra::test::TempFolder;

TEST(ApplicationDataPath, SharedFolderWithoutSubFoldersIsTheBareFolder)
{
    EXPECT_EQ(CGRVPath::GetApplicationDataPath(false, false, "", ""), "/usr/local/share");
    EXPECT_EQ(CGRVPath::GetApplicationDataPath(false, false, "NORB", ""), "/usr/local/share/NORB");
}

TEST(ApplicationDataPath, UserFolderWithSubFoldersIsCreated)
{
    const auto dataHome = tumbra::test::homeFolder().getChildFile(".local/share").getFullPathName();
    const auto path = CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra");
    EXPECT_EQ(path, dataHome + "/NORB/Tumbra");
    EXPECT_TRUE(juce::File(path).isDirectory());

    EXPECT_EQ(CGRVPath::GetApplicationDataPath(true, false, "", "Second"), dataHome + "/Second");
    EXPECT_FALSE(juce::File(dataHome + "/Second").exists());
}

TEST(MusicFolderPath, FollowsTheUsersMusicFolder)
{
    const auto music = tumbra::test::homeFolder().getChildFile("Music").getFullPathName();
    EXPECT_EQ(CGRVPath::GetMusicFolderPath(false, "", ""), music);
    const auto path = CGRVPath::GetMusicFolderPath(true, "Tumbra", "Recordings");
    EXPECT_EQ(path, music + "/Tumbra/Recordings");
    EXPECT_TRUE(juce::File(path).isDirectory());
}

TEST(MakeDirectoryRecursively, CreatesEveryComponentAndToleratesATrailingSeparator)
{
    TempFolder temp;
    CGRVPath::MakeDirectoryRecursively(temp.path() + "/a/b/c");
    EXPECT_TRUE(temp.child("a/b/c").isDirectory());

    CGRVPath::MakeDirectoryRecursively(temp.path() + "/x/y/");
    EXPECT_TRUE(temp.child("x/y").isDirectory());

    // Existing folders and a file in the way are not errors.
    tumbra::test::writeFile(temp.child("file"), "text");
    CGRVPath::MakeDirectoryRecursively(temp.path() + "/a/b/c");
    CGRVPath::MakeDirectoryRecursively(temp.path() + "/file/sub");
    EXPECT_TRUE(temp.child("file").existsAsFile());
}

TEST(UniqueNameByNumbering, SkipsTakenNamesOfFilesAndFolders)
{
    TempFolder temp;
    tumbra::test::writeFile(temp.child("Take1.wav"), "x");
    temp.child("Take2.wav").createDirectory();
    EXPECT_EQ(CGRVPath::GetUniqueNameByNumbering(temp.path(), "Take", ".wav", 1), "Take3.wav");
    EXPECT_EQ(CGRVPath::GetUniqueNameByNumbering(temp.path(), "Take", ".wav", 2), "Take3.wav");
    EXPECT_EQ(CGRVPath::GetUniqueNameByNumbering(temp.path(), "Take", "", 1), "Take1");
    EXPECT_EQ(CGRVPath::GetUniqueNameByNumbering(temp.path(), "Take", ".wav", 10), "Take10.wav");
}

TEST(StringAssistanceSplit, TrimsPartsDropsEmptyOnesAndIgnoresCase)
{
    struct Case
    {
        const char* text;
        const char* separator;
        juce::StringArray parts;
    };
    const Case cases[] = {
        { "3 . 05 ..1", ".", { "3", "05", "1" } },
        { "", ".", {} },
        { "  ", " ", {} },
        { "aXbxc", "x", { "a", "b", "c" } },
        { "Tumbra  silent", " ", { "Tumbra", "silent" } },
        { "one", ",", { "one" } },
        { "a::b", "::", { "a", "b" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRVStringAssistance::split(c.text, c.separator), c.parts) << c.text;
}

TEST(TranslateString, RemoveSchemeFromURLGivesTheDecodedPath)
{
    struct Case
    {
        const char* url;
        const char* path;
    };
    const Case cases[] = {
        { "file:///home/me/My%20Song.mp3", "/home/me/My Song.mp3" },
        { "file://localhost/home/me/a+b.wav", "/home/me/a+b.wav" },
        { "file:///M%C3%BCsic/%E6%9B%B2.m4a", "/M\xc3\xbcsic/\xe6\x9b\xb2.m4a" },
        { "http://example.invalid/path/x?q=1#top", "/path/x" },
        { "/already/a/path", "/already/a/path" },
        { "not a url", "" },
        { "", "" },
        { "file:///bad%zzescape", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRVTranslateString::removeSchemeFromURL(c.url), juce::String::fromUTF8(c.path)) << c.url;
}

TEST(UserName, IsTheLoginName)
{
    EXPECT_TRUE(GetUserName().isNotEmpty());
    EXPECT_FALSE(GetUserName().containsChar('/'));
}

// A song called "~Intro" gave its recording and set file a name the
// framework took for a home folder it could not find, so they landed in the
// process's current folder. Every name made from a song or program name
// stays one name inside the folder it is meant for.
TEST(FileNameInFolder, NamesFromSongsStayInsideTheirFolder)
{
    const std::pair<juce::String, juce::String> cases[] = {
        { "~Intro", "Intro" },
        { "~/Music/x", "Music_x" },
        { "../../etc/passwd", "etc_passwd" },
        { ".hidden", "hidden" },
        { "-rf take", "rf take" },
        { "  Blues  ", "Blues" },
        { "AC/DC", "AC_DC" },
        { "a\\b", "a_b" },
        { juce::String("Tone") + juce::juce_wchar(1) + "X", "Tone_X" },
        { juce::String::fromUTF8("\xE5\xA4\x9C\xE6\x9B\xB2 ~ 2"), juce::String::fromUTF8("\xE5\xA4\x9C\xE6\x9B\xB2 ~ 2") },
        { "take.", "take" },
        { "~", "Untitled" },
        { "...", "Untitled" },
        { "", "Untitled" },
    };
    const TempFolder folder;
    for (const auto& [name, expected] : cases)
    {
        const auto safe = CGRVPath::FileNameInFolder(name, "Untitled");
        EXPECT_EQ(safe, expected) << name;
        EXPECT_EQ(folder.file().getChildFile(safe).getParentDirectory(), folder.file()) << name;
    }
    EXPECT_EQ(CGRVPath::FileNameInFolder(juce::String::repeatedString("a", 500), {}).length(),
              CGRVPath::kMaxFileNameBytes);
}

// Names were cut at 200 characters, but the file system counts 255 bytes: a
// take of a song named in 79 Japanese characters (3 bytes each, and the
// date and extension after them) could not be created, and the take did not
// appear. Every name made with what is added to it fits, cut between whole
// characters, in any script, at the limit and past it.
TEST(FileNameInFolder, NamesOfAnyScriptFitWithWhatIsAddedToThem)
{
    const juce::String acute = juce::String::fromUTF8("e\xCC\x81");  // e + combining acute
    const juce::String ga = juce::String::fromUTF8("\xE3\x81\x8B\xE3\x82\x99"); // ka + voicing mark
    const juce::String family = juce::String::fromUTF8(
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // woman, joiner, girl
    const juce::String scripts[] = {
        "a",
        juce::String::fromUTF8("\xE5\xA4\x9C"),     // a Japanese character, 3 bytes
        juce::String::fromUTF8("\xF0\x9F\x8E\xB8"), // a guitar emoji, 4 bytes
        acute, ga, family,
    };
    // What the program adds: a take's date, counters and extension; a set's
    // extension and counter; a program file's extension.
    const juce::String additions[] = { " 2026-12-28 21.05.42-1-1.wav", " 12.suloset", ".tug", "" };
    const TempFolder folder;
    for (const auto& unit : scripts)
        for (const int bytes : { CGRVPath::kMaxFileNameBytes - 40, CGRVPath::kMaxFileNameBytes - 1,
                                 CGRVPath::kMaxFileNameBytes, CGRVPath::kMaxFileNameBytes + 1, 1000 })
            for (const auto& added : additions)
            {
                const int count = std::max(1, bytes / CGRVPath::UTF8Bytes(unit));
                const auto name = juce::String::repeatedString(unit, count);
                const auto made = CGRVPath::FileNameInFolder(name, "Untitled", CGRVPath::UTF8Bytes(added));
                const auto trace = unit + " x" + juce::String(count) + " + \"" + added + "\"";
                const auto written = folder.child(made + added);
                EXPECT_TRUE(name.startsWith(made)) << trace;
                EXPECT_EQ(made.length() % unit.length(), 0) << trace << ": cut inside a character";
                const int room = CGRVPath::kMaxFileNameBytes;
                if (CGRVPath::UTF8Bytes(name + added) <= room)
                    EXPECT_EQ(made, name) << trace << ": a name that fits is kept whole";
                else
                    EXPECT_GT(CGRVPath::UTF8Bytes(made + unit + added), room)
                        << trace << ": cut no shorter than it must be";
                EXPECT_TRUE(CGRVXmlFile::WriteBytes("x", 1, written, nullptr)) << trace;
                written.deleteFile();
            }
    EXPECT_EQ(CGRVPath::CutToUTF8Bytes(acute + acute, 4), acute) << "the mark stays with its letter";
    EXPECT_EQ(CGRVPath::CutToUTF8Bytes("a" + acute, 3), "a") << "never a letter without its mark";
}
