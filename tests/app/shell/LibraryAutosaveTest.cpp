// The library autosave over the real library, GUI manager and song player:
// a change marks it, the slow tick writes the cache, and the final save and
// the cache removal of the shut-down.
#include "app/shell/LibraryAutosave.h"

#include "tests/app/shell/PlayerFixture.h"
#include "tests/support/TestSupport.h"

#include <optional>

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

// When the last save at quit failed (a full disk, a read-only folder),
// nothing was said and the shut-down then deleted the cache that held the
// session's changes. Now the user is asked, and the changes stay somewhere.
TEST_F(LibraryAutosaveTest, AFailedLastSaveAsksAndTheChangesSurviveInTheCache)
{
    using Choice = LibraryAutosave::QuitChoice;
    using Save = LibraryAutosave::QuitSave;
    const juce::File target(CTULibraryManager::getIIILibraryFilePath());
    const juce::File cache(CTULibraryManager::getIIILibraryCacheFilePath());
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(target.getFullPathName()));
    const auto before = tumbra::test::readFile(target);
    addSong("Night Take");
    // The autosave of the session already holds the new take.
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(cache.getFullPathName()));

    juce::StringArray reasons;
    {
        const tumbra::test::FileSizeLimit fullDisk(1);
        EXPECT_EQ(LibraryAutosave::saveBeforeQuit([&](const juce::String& reason) {
                      reasons.add(reason);
                      return Choice::cancel;
                  }),
                  Save::cancelled);
        EXPECT_EQ(LibraryAutosave::saveBeforeQuit([&](const juce::String& reason) {
                      reasons.add(reason);
                      return Choice::quitWithoutSaving;
                  }),
                  Save::keptInCache);
    }
    ASSERT_EQ(reasons.size(), 2);
    EXPECT_TRUE(reasons[0].isNotEmpty()) << "the user is told why";
    EXPECT_EQ(tumbra::test::readFile(target), before) << "the old library stays whole";
    ASSERT_TRUE(cache.existsAsFile());
    EXPECT_TRUE(cache.loadFileAsString().contains("Night Take"));

    // The next start reads the cache, with the session's take.
    CTULibraryManager::DestroyInstance();
    library = CTULibraryManager::CreateInstance();
    EXPECT_EQ(library->Load(), CTULibraryManager::LoadedFromCache);
    CTUAudioPlayerManager::sm_pInstance->m_pDataProvider = library;

    // Trying again once there is room saves it.
    std::optional<tumbra::test::FileSizeLimit> fullDisk(std::in_place, 1);
    int asked = 0;
    EXPECT_EQ(LibraryAutosave::saveBeforeQuit([&](const juce::String&) {
                  ++asked;
                  fullDisk.reset();
                  return Choice::retry;
              }),
              Save::saved);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(target.loadFileAsString().contains("Night Take"));
}
