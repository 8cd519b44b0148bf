/*
 * Checks where the program looks for the user's data, cache, music and desktop folders. Each case
 * sets the XDG variables for one scope and compares the answer with a path under the home folder
 * or the one given. For music and desktop, three sources are tried from the weakest to the
 * strongest: the built-in name, the user-dirs.dirs file, then the variable itself.
 */
#include "platform/PlatformPaths.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::ScopedEnvironment;

TEST(PlatformPaths, UserDataFolderFollowsXdgAndFallsBackToTheHomeFolder)
{
    const auto home = tumbra::test::homeFolder().getFullPathName();
    {
        // The trailing slash is dropped from the answer, so a caller can append "/name" to it.
        ScopedEnvironment data("XDG_DATA_HOME", "/data/home/");
        EXPECT_EQ(platform::userApplicationDataFolder(), "/data/home");
    }
    {
        ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(platform::userApplicationDataFolder(), home + "/.local/share");
    }
    {
        // The XDG rules accept absolute paths only; a relative one counts as if the variable were
        // not set.
        ScopedEnvironment relative("XDG_DATA_HOME", "relative/folder");
        EXPECT_EQ(platform::userApplicationDataFolder(), home + "/.local/share");
    }
}

TEST(PlatformPaths, UserCacheFolderFollowsXdgAndFallsBackToTheHomeFolder)
{
    const auto home = tumbra::test::homeFolder().getFullPathName();
    {
        ScopedEnvironment cache("XDG_CACHE_HOME", "/cache/home/");
        EXPECT_EQ(platform::userCacheFolder(), "/cache/home");
    }
    {
        ScopedEnvironment relative("XDG_CACHE_HOME", "relative/folder");
        EXPECT_EQ(platform::userCacheFolder(), home + "/.cache");
    }
}

TEST(PlatformPaths, UserFoldersFromEnvironmentUserDirsOrDefault)
{
    struct Case
    {
        const char* key;
        juce::String (*folder)();
        const char* defaultName;
    };
    const Case cases[] = {
        { "XDG_MUSIC_DIR", platform::musicFolder, "Music" },
        { "XDG_DESKTOP_DIR", platform::desktopFolder, "Desktop" },
    };
    const auto home = tumbra::test::homeFolder().getFullPathName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        tumbra::test::TempFolder temp;
        ScopedEnvironment unset(c.key, std::nullopt);
        // The configuration folder is the empty temporary one, so the first check finds no
        // user-dirs.dirs and cannot pick up the real user's file.
        ScopedEnvironment config("XDG_CONFIG_HOME", temp.path().toStdString());

        EXPECT_EQ(c.folder(), home + "/" + c.defaultName);

        tumbra::test::writeFile(temp.child("user-dirs.dirs"),
                                "# written by xdg-user-dirs-update\n"
                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
        const juce::String localName = juce::String(c.key) == "XDG_MUSIC_DIR" ? "Musik" : "Schreibtisch";
        EXPECT_EQ(c.folder(), home + "/" + localName);

        // The file written above is still there, so this shows that the variable wins over it. It
        // is declared after the object that unsets the same key and therefore goes first.
        ScopedEnvironment explicitFolder(c.key, "/srv/folder/");
        EXPECT_EQ(c.folder(), "/srv/folder");
    }
}

TEST(PlatformPaths, LoginNameAndExecutableAreKnown)
{
    EXPECT_TRUE(platform::loginName().isNotEmpty());
    EXPECT_TRUE(juce::File(platform::executablePath()).existsAsFile());
    EXPECT_EQ(platform::systemApplicationDataFolder(), "/usr/local/share");
}
