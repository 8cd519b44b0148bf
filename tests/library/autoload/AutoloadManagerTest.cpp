/*
 * Runs the autoload manager over a library with two songs and a preferences store read from a
 * template, with a fake player that records what it is handed. A case loads the store through
 * prefs(), creates the manager, which restores at once, and then looks at the player's record or
 * at the section the manager saved. The manager, the store and the player pointer are static and
 * outlast a single step, so each turn of a loop releases them itself. The manager has to go before
 * the store, because its release saves into it.
 */
#include "library/autoload/TUAutoloadManager.h"

#include "app/core/Preferences.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tumbra::test;
using M = CTULibraryManager;

namespace
{
const juce::String kZeros = "00000000000000000000000000000000";

class FakeSongPlayer : public CTUAutoloadSongPlayer
{
public:
    bool SetSong(CTUItemData* item, bool play) override
    {
        songs.push_back(item);
        // Once set this stays set, so one call with play on is still visible after later calls.
        played = played || play;
        return true;
    }
    juce::Uuid GetSongID() const override { return songID; }
    juce::Uuid GetSongOriginalID() const override { return originalID; }

    // Kept in call order and not owned; the items belong to the library.
    std::vector<CTUItemData*> songs;
    bool played = false;
    // Null ids stand for a player without a song, which the first save writes as 32 zeros.
    juce::Uuid songID = juce::Uuid::null();
    juce::Uuid originalID = juce::Uuid::null();
};

class CountingListener : public CTUAutoloadManagerListener
{
public:
    void OnAutoloadSongRestored(CTUAutoloadManager*) override { ++songs; }
    int songs = 0;
};

// A library with two songs, preferences from a template the test writes
// (the file itself is missing, so the template is what the store reads).
class AutoloadManagerTest : public LibraryFixture
{
protected:
    // The player is registered before a case creates the manager, since creation already hands
    // songs to it.
    AutoloadManagerTest()
    {
        EXPECT_EQ(manager().Load(), M::LoadedFromTemplate);
        song1 = add(1, "Music", M::kAllMusicID);
        add(2, "Music", M::kAllMusicID);
        CTUAutoloadManager::SetSongPlayer(&player);
    }

    ~AutoloadManagerTest() override
    {
        // Repeats until the pointer is null, so a case that an ASSERT ended early leaves no
        // instance behind. The player is unset only afterwards, because the manager's last save
        // still asks it for the song ids.
        while (CTUAutoloadManager::sm_pInstance != nullptr)
            CTUAutoloadManager::DestroyInstance();
        CTUAutoloadManager::SetSongPlayer(nullptr);
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }

    Preferences& prefs(const juce::String& sections)
    {
        // The store writes its file when released: each case reads the template.
        dataFolder().getChildFile(Preferences::kFileName).deleteFile();
        writeResource("PreferencesTemplate", "<Preferences>" + sections + "</Preferences>");
        auto* store = Preferences::CreateInstance();
        store->Load();
        return *store;
    }

    juce::XmlElement* savedSection() { return Preferences::sm_pInstance->GetSection("Autoload", false); }

    FakeSongPlayer player;
    CTULibData* song1 = nullptr;
};

// No section, or the empty one the preferences template brings.
TEST_F(AutoloadManagerTest, WithoutSavedStateNothingIsRestoredAndTheFirstSaveAllowsEverything)
{
    for (const char* sections : { "<Player/>", "<Autoload/><Player/>" })
    {
        SCOPED_TRACE(sections);
        // The player lives for the whole test, so its record is emptied for each turn.
        player.songs.clear();
        prefs(sections);
        auto* autoload = CTUAutoloadManager::CreateInstance();
        EXPECT_TRUE(player.songs.empty());

        autoload->saveItemsToPrefs();
        auto* section = savedSection();
        ASSERT_NE(section, nullptr);
        // Nothing was read here, so all three flags default to 1. A section that has attributes
        // but lacks a flag is different: that flag counts as 0.
        for (const char* flag : { "CanMusicLoad", "CanEffectLoad", "CanQXRLoad" })
            EXPECT_EQ(section->getStringAttribute(flag), "1") << flag;
        EXPECT_EQ(section->getStringAttribute("SongSourceListID"), kZeros);
        EXPECT_EQ(section->getStringAttribute("SongID"), kZeros) << "no song loaded";
        CTUAutoloadManager::DestroyInstance();
        Preferences::DestroyInstance();
    }
}

TEST_F(AutoloadManagerTest, SongIsRestoredOnlyWhenAllowedAndFound)
{
    struct Case
    {
        juce::String section;
        bool restored;
    };
    const Case cases[] = {
        { "<Autoload CanMusicLoad=\"1\" SongID=\"00000000000000000000000000000001\"/>", true },
        { "<Autoload CanMusicLoad=\"1\" SongID=\"0000000000000000000000000000000A\"/>", false }, // not in the library
        { "<Autoload CanMusicLoad=\"1\" SongID=\"not an id\"/>", false },
        { "<Autoload CanMusicLoad=\"1\" SongID=\"" + kZeros + "\"/>", false },
        { "<Autoload CanMusicLoad=\"0\" SongID=\"00000000000000000000000000000001\"/>", false },
        { "<Autoload SongID=\"00000000000000000000000000000001\"/>", false }, // a missing flag is false
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        player.songs.clear();
        prefs(c.section);
        CountingListener listener;
        auto* autoload = CTUAutoloadManager::CreateInstance();
        EXPECT_EQ(player.songs.size(), c.restored ? 1u : 0u);
        if (c.restored)
        {
            EXPECT_EQ(player.songs.front(), song1);
        }
        // The listener joins after creation and so misses the first restore. The explicit load
        // restores again, which makes the expected count 1, while the player has by then been
        // called twice.
        autoload->AddListener(&listener);
        autoload->loadItemsFromPrefs();
        EXPECT_EQ(listener.songs, c.restored ? 1 : 0);
        EXPECT_FALSE(player.played) << "restoring never starts playing";
        autoload->RemoveListener(&listener);
        CTUAutoloadManager::DestroyInstance();
        Preferences::DestroyInstance();
    }
}

TEST_F(AutoloadManagerTest, MissingMusicFlagIsSavedAsZeroAndOtherAttributesSurvive)
{
    prefs("<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" EffectID=\"" + idText(7)
          + "\"><EditedState/></Autoload>");
    auto* autoload = CTUAutoloadManager::CreateInstance();
    EXPECT_FALSE(autoload->CanMusicLoad());
    autoload->saveItemsToPrefs();
    auto* section = savedSection();
    EXPECT_EQ(section->getStringAttribute("CanMusicLoad"), "0");
    EXPECT_EQ(section->getStringAttribute("CanEffectLoad"), "1");
    EXPECT_EQ(section->getStringAttribute("EffectID"), idText(7)) << "a skipped step keeps what was read";
    EXPECT_EQ(section->getNumChildElements(), 0) << "the old edit states are rewritten, not kept";
}

TEST_F(AutoloadManagerTest, SaveWritesTheMasterListIdOverTheSongsOwn)
{
    prefs("<Autoload CanMusicLoad=\"1\"/>");
    auto* autoload = CTUAutoloadManager::CreateInstance();
    player.songID = id(3);
    autoload->saveItemsToPrefs();
    EXPECT_EQ(savedSection()->getStringAttribute("SongID"), idText(3));

    // With only songID set, 3 was saved. Now both ids are set, and the original id 4 wins over 3.
    player.originalID = id(4);
    autoload->saveItemsToPrefs();
    EXPECT_EQ(savedSection()->getStringAttribute("SongID"), idText(4));

    // No explicit save follows this change, so a saved 5 can only come from the manager's release.
    player.originalID = id(5);
    CTUAutoloadManager::DestroyInstance();
    EXPECT_EQ(savedSection()->getStringAttribute("SongID"), idText(5)) << "releasing the manager saves";
}

TEST_F(AutoloadManagerTest, EverySectionIsAppliedAndTheLastStays)
{
    auto& store = prefs("<Autoload CanMusicLoad=\"1\" SongID=\"" + idText(1) + "\"/>");
    // The root takes ownership of the released element. Sections are applied in document order:
    // song 1, then song 2, and the flags left standing are those of the second section.
    store.GetRoot()->addChildElement(
        juce::parseXML("<Autoload CanMusicLoad=\"1\" CanQXRLoad=\"1\" SongID=\"" + idText(2) + "\"/>").release());
    auto* autoload = CTUAutoloadManager::CreateInstance();
    ASSERT_EQ(player.songs.size(), 2u);
    EXPECT_EQ(player.songs[0], song1);
    EXPECT_EQ(player.songs[1]->GetID(), id(2));
    EXPECT_FALSE(autoload->CanEffectLoad());
    EXPECT_TRUE(autoload->CanQXRLoad());
}
} // namespace
