#include "foundation/GRVPath.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
              CGRVPath::kMaxFileNameLength);
}
