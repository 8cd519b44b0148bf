#include "platform/PlatformPaths.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::ScopedEnvironment;

TEST(PlatformPaths, UserDataFolderFollowsXdgAndFallsBackToTheHomeFolder)
{
    const auto home = tumbra::test::homeFolder().getFullPathName();
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data/home/");
        EXPECT_EQ(platform::userApplicationDataFolder(), "/data/home");
    }
    {
        ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(platform::userApplicationDataFolder(), home + "/.local/share");
    }
    {
        ScopedEnvironment relative("XDG_DATA_HOME", "relative/folder");
        EXPECT_EQ(platform::userApplicationDataFolder(), home + "/.local/share");
    }
}

TEST(PlatformPaths, MusicFolderFromEnvironmentUserDirsOrDefault)
{
    tumbra::test::TempFolder temp;
    const auto home = tumbra::test::homeFolder().getFullPathName();
    ScopedEnvironment music("XDG_MUSIC_DIR", std::nullopt);
    ScopedEnvironment config("XDG_CONFIG_HOME", temp.path().toStdString());

    EXPECT_EQ(platform::musicFolder(), home + "/Music");

    tumbra::test::writeFile(temp.child("user-dirs.dirs"),
                            "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                            "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ(platform::musicFolder(), home + "/Musik");

    ScopedEnvironment explicitMusic("XDG_MUSIC_DIR", "/srv/music");
    EXPECT_EQ(platform::musicFolder(), "/srv/music");
}

TEST(PlatformPaths, LoginNameAndExecutableAreKnown)
{
    EXPECT_TRUE(platform::loginName().isNotEmpty());
    EXPECT_TRUE(juce::File(platform::executablePath()).existsAsFile());
    EXPECT_EQ(platform::systemApplicationDataFolder(), "/usr/local/share");
}
