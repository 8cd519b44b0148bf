// The library autosave over the real library, GUI manager and song player:
// a change marks it, the slow tick writes the cache, and the final save and
// the cache removal of the shut-down.
#include "app/shell/LibraryAutosave.h"
#include "app/shell/LibraryChangesReader.h"


#include "tests/app/shell/PlayerFixture.h"
#include "tests/support/GuiWait.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <cstring>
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

// A periodic save that failed (a full disk) was dropped without a word, and
// the user went on trusting the cache. It is told once, however many ticks
// fail after it, and again when a save keeps the changes once more.
TEST_F(LibraryAutosaveTest, AFailingAutosaveIsToldOnceAndAgainWhenItSucceeds)
{
    juce::StringArray told;
    const juce::File cache(CTULibraryManager::getIIILibraryCacheFilePath());
    LibraryAutosave autosave;
    autosave.setTeller([&](bool saved, const juce::String& reason) {
        told.add(saved ? juce::String("saved") : "failed: " + reason);
    });
    addSong("First");
    autosave.tick();
    EXPECT_TRUE(told.isEmpty()) << "a save that works is not told";
    {
        const tumbra::test::FileSizeLimit fullDisk(1);
        for (const char* song : { "Second", "Third" })
        {
            addSong(song);
            autosave.tick();
        }
    }
    EXPECT_EQ(told, juce::StringArray("failed: " + juce::String::fromUTF8(std::strerror(EFBIG))));
    addSong("Fourth");
    autosave.tick();
    addSong("Fifth");
    autosave.tick();
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(told[1], "saved");
    EXPECT_TRUE(cache.loadFileAsString().contains("Fifth"));
}

// After "Quit Without Saving" or a crash the next start read the cache
// without a word. What it brought back is now told: each song or list
// added, changed or removed since the library file was saved, by name.
TEST_F(LibraryAutosaveTest, WhatTheCacheBringsBackIsToldByName)
{
    const juce::File target(CTULibraryManager::getIIILibraryFilePath());
    const juce::File cache(CTULibraryManager::getIIILibraryCacheFilePath());
    auto* gone = addSong("Gone Song");
    auto* kept = addSong("Kept Song");
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(target.getFullPathName()));
    EXPECT_TRUE(LibraryAutosave::changesInCache(target.getFullPathName(), target.getFullPathName()).isEmpty());

    addSong("Night Take");
    kept->GetXml()->setAttribute("Name", "Kept Song (live)");
    ASSERT_TRUE(library->RemoveItem(gone, true));
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(cache.getFullPathName()));
    const auto changes = LibraryAutosave::changesInCache(cache.getFullPathName(), target.getFullPathName());
    auto sorted = changes;
    sorted.sort(false);
    EXPECT_EQ(sorted, juce::StringArray("Added: Night Take", "Changed: Kept Song (live)", "Removed: Gone Song"))
        << "each change once, and nothing else";

    for (int i = 0; i < 20; ++i)
        addSong("Song " + juce::String(i));
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(cache.getFullPathName()));
    const auto many = LibraryAutosave::changesInCache(cache.getFullPathName(), target.getFullPathName());
    ASSERT_EQ(many.size(), LibraryAutosave::kMaxChangesTold + 1);
    EXPECT_TRUE(many[LibraryAutosave::kMaxChangesTold].startsWith("and ")) << many.joinIntoString("; ");
}

// What counts as a change, over small documents: a node is known by its
// place (its parents' identifiers and its own), and changed when anything
// it holds besides its child nodes differs, a marker deep in its sequence
// or a text; an element with an empty identifier is no node, and neither is
// anything outside the first "Libraries".
TEST_F(LibraryAutosaveTest, ANodeIsKnownByItsPlaceAndChangedByAnythingItHolds)
{
    const auto document = [](const juce::String& lists) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Version Version=\"3.05.0\"/>"
               "<Libraries ID=\"00000000000000000000000000000001\">"
               + lists + "</Libraries><Libraries ID=\"2\"><Item ID=\"9\" Name=\"Elsewhere\"/></Libraries></Root>";
    };
    const juce::String one = "<Item ID=\"11\" Name=\"One\" Artist=\"A\"><Seq><Marker Time=\"1\"/></Seq></Item>";
    const juce::String two = "<Item ID=\"12\" Name=\"Two\"/>";
    const auto list = [](const char* id, const char* name, const juce::String& items) {
        return juce::String("<Library ID=\"") + id + "\" Name=\"" + name + "\">" + items + "</Library>";
    };
    const juce::String saved = document(list("21", "Rock", one + two) + list("22", "Live", {}));
    const struct
    {
        const char* name;
        juce::String cache;
        juce::StringArray told;
    } cases[] = {
        { "the same", saved, {} },
        { "a marker moved", document(list("21", "Rock", one.replace("Time=\"1\"", "Time=\"2\"") + two)
                                     + list("22", "Live", {})),
          { "Changed: One" } },
        { "an attribute added", document(list("21", "Rock", one + two.replace("/>", " Genre=\"Jazz\"/>"))
                                         + list("22", "Live", {})),
          { "Changed: Two" } },
        { "a text in a part", document(list("21", "Rock", one.replace("<Seq>", "<Seq>note") + two)
                                       + list("22", "Live", {})),
          { "Changed: One" } },
        { "moved to another list", document(list("21", "Rock", one) + list("22", "Live", two)),
          { "Added: Two", "Removed: Two" } },
        { "a list renamed, its songs not", document(list("21", "Hard Rock", one + two) + list("22", "Live", {})),
          { "Changed: Hard Rock" } },
        { "an empty identifier is no node", document(list("21", "Rock", one + two) + list("22", "Live", {})
                                                     + "<Library ID=\"\" Name=\"Nameless\"/>"),
          {} },
        { "outside the first Libraries", saved.replace("Elsewhere", "Moved away"), {} },
        // Opening another song once wrote the playing one back with a new
        // stamp, and the start after a crash told it changed.
        { "only the program's stamp",
          document(list("21", "Rock", one.replace("Artist=", "DateModified=\"2026-12-29 06:00:00\" Artist=") + two)
                   + list("22", "Live", {})),
          {} },
        { "a stamp and a change",
          document(list("21", "Rock", one.replace("Artist=\"A\"", "DateModified=\"1\" Artist=\"B\"") + two)
                   + list("22", "Live", {})),
          { "Changed: One" } },
        // Only where the two files differ is read for both; these differ
        // little, yet change what the bytes around mean.
        { "the songs in another order", document(list("21", "Rock", two + one) + list("22", "Live", {})), {} },
        { "a list split before its songs, their bytes the same",
          document(list("21", "Rock", {}) + list("23", "Slow", one + two) + list("22", "Live", {})),
          { "Added: One", "Added: Slow", "Added: Two", "Removed: One", "Removed: Two" } },
        { "a song met again in its list",
          document(list("21", "Rock", one + one.replace("Time=\"1\"", "Time=\"3\"") + two) + list("22", "Live", {})),
          { "Changed: One" } },
        { "songs added to two lists",
          document(list("21", "Rock", one + two + "<Item ID=\"13\" Name=\"Three\"/>")
                   + list("22", "Live", "<Item ID=\"14\" Name=\"Four\"/>")),
          { "Added: Four", "Added: Three" } },
        { "a list given another identifier, a song in it changed",
          document(list("23", "Slow", one.replace("Artist=\"A\"", "Artist=\"B\"") + two) + list("22", "Live", {})),
          { "Added: One", "Added: Slow", "Added: Two", "Removed: One", "Removed: Rock", "Removed: Two" } },
    };
    tumbra::test::TempFolder folder;
    const auto savedFile = folder.child("saved.xml");
    const auto cacheFile = folder.child("cache.xml");
    tumbra::test::writeFile(savedFile, saved);
    for (const auto& c : cases)
    {
        tumbra::test::writeFile(cacheFile, c.cache);
        auto told = LibraryAutosave::changesInCache(cacheFile.getFullPathName(), savedFile.getFullPathName());
        told.sort(false);
        EXPECT_EQ(told, c.told) << c.name << ": " << told.joinIntoString("; ");
    }
}

// The start used to compare the cache with the library file before it went
// on, seconds for a large library. The reader compares on its own thread and
// tells the same answer on the message thread later; one destroyed first
// tells nothing.
TEST_F(LibraryAutosaveTest, TheChangesAreToldLaterOnTheMessageThreadAndNeverByAReaderGone)
{
    const juce::File target(CTULibraryManager::getIIILibraryFilePath());
    const juce::File cache(CTULibraryManager::getIIILibraryCacheFilePath());
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(target.getFullPathName()));
    addSong("Night Take");
    ASSERT_TRUE(LibraryAutosave::saveLibraryTo(cache.getFullPathName()));
    const auto expected = LibraryAutosave::changesInCache(cache.getFullPathName(), target.getFullPathName());
    ASSERT_EQ(expected, juce::StringArray("Added: Night Take"));

    std::optional<juce::StringArray> told;
    bool onMessageThread = false;
    LibraryChangesReader reader(cache.getFullPathName(), target.getFullPathName(), [&](const juce::StringArray& changes) {
        told = changes;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });
    EXPECT_FALSE(reader.hasTold()) << "the answer waits for the message loop";
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return reader.hasTold(); }));
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(onMessageThread);

    bool toldByGone = false;
    std::make_unique<LibraryChangesReader>(cache.getFullPathName(), target.getFullPathName(),
                                           [&](const juce::StringArray&) { toldByGone = true; })
        .reset();
    // Whatever the gone reader might have posted comes before this.
    bool marker = false;
    juce::MessageManager::callAsync([&] { marker = true; });
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return marker; }));
    EXPECT_FALSE(toldByGone);
}
