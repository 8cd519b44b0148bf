// The library autosave over the real library, GUI manager and song player:
// a change marks it, the slow tick writes the cache, and the final save and
// the cache removal of the shut-down.
#include "app/shell/LibraryAutosave.h"

#include "tests/app/shell/PlayerFixture.h"

namespace
{
class LibraryAutosaveTest : public shelltest::PlayerFixture
{
};
} // namespace

TEST_F(LibraryAutosaveTest, ALibraryChangeIsWrittenToTheCacheAtTheNextSlowTickOnly)
{
    const juce::File cache(CTULibraryManager::getIIILibraryCacheFilePath());
    cache.deleteFile();
    LibraryAutosave autosave;
    autosave.tick();
    EXPECT_FALSE(cache.existsAsFile()); // nothing changed

    ASSERT_NE(addSong("Midnight Drive"), nullptr);
    EXPECT_TRUE(autosave.hasUnsavedChanges());
    autosave.tick();
    EXPECT_FALSE(autosave.hasUnsavedChanges());
    ASSERT_TRUE(cache.existsAsFile());
    EXPECT_TRUE(cache.loadFileAsString().contains("Midnight Drive"));

    // Once gone, the autosave hears nothing more.
    cache.deleteFile();
    {
        LibraryAutosave second;
        addSong("Paper Boats");
        EXPECT_TRUE(second.hasUnsavedChanges());
    }
    EXPECT_FALSE(cache.existsAsFile());
}

TEST_F(LibraryAutosaveTest, TheShutDownSaveWritesTheLibraryWithoutASongAndTheCachesGo)
{
    addSong("Blue Hour");
    const juce::File target(CTULibraryManager::getIIILibraryFilePath());
    target.deleteFile();
    LibraryAutosave::saveLibraryTo(target.getFullPathName());
    ASSERT_TRUE(target.existsAsFile());
    EXPECT_TRUE(target.loadFileAsString().contains("Blue Hour"));

    for (const auto& path : { CTULibraryManager::GetLibraryCacheFilePath(), CTULibraryManager::getIIILibraryCacheFilePath() })
    {
        juce::File(path).getParentDirectory().createDirectory();
        ASSERT_TRUE(juce::File(path).replaceWithText("x"));
    }
    LibraryAutosave::deleteCache();
    EXPECT_FALSE(juce::File(CTULibraryManager::GetLibraryCacheFilePath()).exists());
    EXPECT_FALSE(juce::File(CTULibraryManager::getIIILibraryCacheFilePath()).exists());
    EXPECT_TRUE(target.existsAsFile());
}
