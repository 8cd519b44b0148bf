// The library autosave over the real library, GUI manager and song player:
// a change marks it, the slow tick writes the cache, and the final save and
// the cache removal of the shut-down.
#include "app/shell/LibraryAutosave.h"

#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

namespace
{
class LibraryAutosaveTest : public testing::Test
{
protected:
    LibraryAutosaveTest()
    {
        // The library starts from the bundle's template.
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        GuiManager::CreateInstance();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        CTUAudioPlayerManager::CreateInstance()->m_pDataProvider = library;
    }
    ~LibraryAutosaveTest() override
    {
        if (auto* player = CTUAudioPlayerManager::sm_pInstance)
        {
            player->ShutDown();
            CTUAudioPlayerManager::DestroyInstance();
        }
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    CTUItemData* addSong(const juce::String& name)
    {
        juce::XmlElement element("Item");
        const auto id = juce::Uuid();
        element.setAttribute("ID", Tumbra::IdentifierToText(id));
        element.setAttribute("OriginalID", Tumbra::IdentifierToText(id));
        element.setAttribute("Type", "Music");
        element.setAttribute("Name", name);
        return dynamic_cast<CTUItemData*>(library->AddItem(element, nullptr, true, true));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    CTULibraryManager* library = nullptr;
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
