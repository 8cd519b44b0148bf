#include "engine/TUPlayerTempFolder.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
