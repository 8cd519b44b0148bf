/*
 * Runs the importers on temporary files and checks what reaches the library, the player and the
 * listener. Dropped paths and a plain file list are covered first, then an iTunes library written
 * as XML. The base fixture installs an alert door that only counts, so a refused file shows up as
 * a number. The iTunes tests also share two preferences, the library's path and the hash of the
 * last imported file, and the hash decides whether another import is due.
 */
#include "library/import/ImportDoors.h"
#include "library/import/TUFileImporter.h"
#include "library/import/TUItunesLibraryImporter.h"
#include "tests/library/import/ImportTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

namespace tumbra::test
{
namespace
{
using M = CTULibraryManager;

// The alert door the application opens over its catalogue, counting what the
// importers raise.
class CountingAlerts : public Tumbra::ImportAlerts
{
public:
    explicit CountingAlerts(int& count) : m_count(count) {}
    void alertItemNotCompatible() override { ++m_count; }
    void alertNoOldLibrary() override { ++m_count; }
    void alertNoAutoChangeSongsInOldLibrary() override { ++m_count; }
    // The one alert here that has to give an answer; it is counted like the others and answered
    // with false.
    bool alertSuloSetFolderOpen() override
    {
        ++m_count;
        return false;
    }
    void alertFileNotSaved(const juce::String&, const juce::String&) override { ++m_count; }

private:
    int& m_count;
};

class ImportersTest : public ImportFixture
{
protected:
    ImportersTest() { Tumbra::ImportNeighbours::alerts = &m_alerts; }
    // The door is a static pointer to a member of this fixture. This body runs before the members
    // are destroyed, so the pointer is cleared while m_alerts still exists.
    ~ImportersTest() override { Tumbra::ImportNeighbours::alerts = nullptr; }

    juce::StringArray namesIn(const juce::Uuid& listId)
    {
        juce::StringArray names;
        auto* target = list(listId);
        // A list that doesn't exist gives no names, just as an empty one does, so an empty result
        // doesn't prove that the list is there.
        for (int i = 0; target != nullptr && i < target->GetNumChildren(); ++i)
            names.add(target->GetChild(i)->GetName(false));
        return names;
    }

    // Declared ahead of m_alerts, which holds a reference to it, so the counter is built first and
    // destroyed last.
    int m_iAlerts = 0;
    CountingAlerts m_alerts { m_iAlerts };
};

TEST_F(ImportersTest, ADroppedFolderBringsItsSongsTheLastLoadedAndRevealed)
{
    const auto folder = m_temp.child("Drop");
    writeSong(folder.getChildFile("a.wav"));
    writeSong(folder.getChildFile("sub/b.wav"));
    writeFile(folder.getChildFile("notes.txt"), "not a song");
    const auto listId = manager().AddNewSourceList("Gig", "Local", juce::Uuid::null(), juce::Uuid::null());

    // Two of the three files count: the search goes into "sub", and the text file is passed over
    // without an alert.
    EXPECT_EQ(CTUPathListImporter({ folder.getFullPathName() }, list(listId)).perform(), 2);

    EXPECT_EQ(namesIn(listId), juce::StringArray({ "a", "b" }));
    // Each song goes to the player in turn, so "b" is the one left loaded, and it is also the one
    // revealed.
    EXPECT_EQ(m_player.songs, juce::StringArray({ "a", "b" }));
    EXPECT_EQ(m_reveal.revealed, list(listId)->GetChild(1)->GetID());
    EXPECT_EQ(m_iAlerts, 0);
}

TEST_F(ImportersTest, ARefusedOldProgramFileWarnsAndOneThatParsesComesIn)
{
    // The tag is never closed, so the XML parser refuses the file.
    writeFile(m_temp.child("Broken.tug"), "<Item");
    writeFile(m_temp.child("Lead.tug"), "<Item ID=\"" + idText(5) + "\" Type=\"Effect_300\" Name=\"Lead\"/>");

    // No list named and none selected: the drop goes into "All Music", which
    // takes no program, so the program lands in its master list alone.
    CTUPathListImporter({ m_temp.child("Broken.tug").getFullPathName(), m_temp.child("Lead.tug").getFullPathName(),
                          "relative/Lead.tug" },
                        nullptr)
        .perform();

    // Three paths give one alert, for the file that doesn't parse. The relative path is skipped
    // without one.
    EXPECT_EQ(m_iAlerts, 1);
    EXPECT_NE(manager().GetItem(id(5), "Effect_300", nullptr, true), nullptr);
    EXPECT_TRUE(m_player.songs.isEmpty()); // a program is no song to load
}

// A progress importer of the files it is given, into "All Music".
class FileListImporter : public FileImporterWithProgress
{
public:
    explicit FileListImporter(std::vector<juce::File> files)
        : FileImporterWithProgress("Test"), m_files(std::move(files))
    {}

protected:
    // Replaces whatever the vector held, so the importer sees exactly the files given to the
    // constructor, in that order.
    void GetFilePaths(std::vector<juce::File>& files) override { files = m_files; }
    CTUListData* GetSourceList() override { return nullptr; }

private:
    std::vector<juce::File> m_files;
};

TEST_F(ImportersTest, TheProgressImporterPostsTheOldProgramWarningInsteadOfOpeningIt)
{
    writeFile(m_temp.child("Broken.tug"), "<Item");
    writeSong(m_temp.child("song.wav"));
    FileListImporter importer({ m_temp.child("Broken.tug"), m_temp.child("song.wav") });
    importer.importFiles();
    // importFiles is called directly, and the warning is only a posted message so far. It is
    // counted once dispatchMessages has run the message loop for 50 ms.
    EXPECT_EQ(m_iAlerts, 0);
    // The broken file came first and didn't end the import: the song after it is the last child of
    // the list and the item to reveal.
    EXPECT_EQ(importer.getRevealID(),
              list(M::kAllMusicID)->GetChild(list(M::kAllMusicID)->GetNumChildren() - 1)->GetID());
    dispatchMessages();
    EXPECT_EQ(m_iAlerts, 1);
}

// An iTunes library of three tracks: 1 and 2 are files, 3 a file URL with an
// escaped NUL; the playlist "Music" lists 2, 1 and 2 again.
class ItunesImportTest : public ImportersTest
{
protected:
    // The songs are written before the library that points to them, and the preference then leads
    // the importer to that library.
    ItunesImportTest()
    {
        writeSong(m_temp.child("Songs/one.wav"));
        writeSong(m_temp.child("Songs/two.wav"));
        writeLibrary("Music");
        Preferences::sm_pInstance->SetAttribute("ITunes", "Settings", "LibraryPath", m_library.getFullPathName());
    }

    void writeLibrary(const juce::String& playlist)
    {
        auto location = [this](const juce::String& name) {
            return juce::URL(m_temp.child("Songs/" + name)).toString(false);
        };
        auto track = [](int id, const juce::String& where) {
            return "<key>" + juce::String(id) + "</key><dict><key>Track ID</key><integer>" + juce::String(id)
                   + "</integer><key>Location</key><string>" + where + "</string></dict>";
        };
        auto item = [](int id) {
            return "<dict><key>Track ID</key><integer>" + juce::String(id) + "</integer></dict>";
        };
        // Track 3 is the URL of one.wav followed by an escaped NUL and ".txt". Read only up to the
        // NUL it would name an existing song, but the tests expect it to count as no file.
        writeFile(m_library, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\"><dict><key>Major "
                             "Version</key><integer>1</integer>"
                             "<key>Tracks</key><dict>"
                                 + track(1, location("one.wav")) + track(2, location("two.wav"))
                                 + track(3, location("one.wav") + "%00.txt")
                                 + "</dict><key>Playlists</key><array><dict><key>Name</key><string>" + playlist
                                 + "</string><key>Playlist Items</key><array>" + item(2) + item(1) + item(2)
                                 + "</array></dict></array></dict></plist>");
    }

    static juce::String hash()
    {
        return Preferences::sm_pInstance->GetStringAttribute("ITunes", "Settings", "Hash", {});
    }

    // Set before the constructor's body runs, from a temporary folder that belongs to a base class
    // and so already exists.
    juce::File m_library = m_temp.child("iTunes Music Library.xml");
};

TEST_F(ItunesImportTest, ImportsThePlaylistsTracksAndRemembersTheFile)
{
    // No hash has been stored yet, so an import is due.
    EXPECT_TRUE(CTUItunesLibraryImporter::shouldImport());
    {
        CTUItunesLibraryImporter importer("Music");
        importer.importFiles();
        // The playlist's three entries 2, 1, 2 give two songs: the repeat is dropped, and the
        // order is that of first mention, "two" before "one".
        ASSERT_EQ(list(M::kITunesLibraryID)->GetNumChildren(), 2);
        // The first song of the list is revealed here, whereas the file importers above reveal the
        // last.
        EXPECT_EQ(importer.getRevealID(), list(M::kITunesLibraryID)->GetChild(0)->GetID());
    }
    EXPECT_EQ(namesIn(M::kITunesLibraryID), juce::StringArray({ "two", "one" }));
    // The hash is taken over the library file's contents, so an unchanged file needs no second
    // import.
    EXPECT_EQ(hash(), juce::MD5(m_library).toHexString());
    EXPECT_FALSE(CTUItunesLibraryImporter::shouldImport());

    // A new import starts from an empty list; without the named playlist
    // every track that is a file comes in, in the library's order.
    CTUItunesLibraryImporter("Other").importFiles();
    EXPECT_EQ(namesIn(M::kITunesLibraryID), juce::StringArray({ "one", "two" }));

    // Only the playlist's name differs, but that changes the file's bytes and therefore its hash.
    writeLibrary("Changed");
    EXPECT_TRUE(CTUItunesLibraryImporter::shouldImport());
}

TEST_F(ItunesImportTest, TheWindowedImportRunsOnItsWorkerWithThePlayerStopped)
{
    EXPECT_TRUE(CTUItunesLibraryImporter("Music").Perform());
    // Perform stops the player exactly once for the whole import, and the listener hears of the
    // item to reveal.
    EXPECT_EQ(m_player.stops, 1);
    EXPECT_EQ(namesIn(M::kITunesLibraryID), juce::StringArray({ "two", "one" }));
    EXPECT_EQ(m_reveal.revealed, list(M::kITunesLibraryID)->GetChild(0)->GetID());
}

TEST_F(ItunesImportTest, ACancelledImportForgetsTheFile)
{
    CTUItunesLibraryImporter importer("Music");
    // The exit flag is set before the work begins. importFiles is then called on this thread, so
    // no thread start clears the flag and the import finds it set.
    importer.signalThreadShouldExit();
    importer.importFiles();
    EXPECT_TRUE(namesIn(M::kITunesLibraryID).isEmpty());
    // With the hash left empty the file counts as not yet imported, so the cancelled import is due
    // again.
    EXPECT_EQ(hash(), "");
    EXPECT_TRUE(CTUItunesLibraryImporter::shouldImport());
}

TEST_F(ItunesImportTest, AMissingOrBrokenLibraryImportsNothingAndKeepsTheHash)
{
    // A made-up hash, so that clearing or rewriting it would show. The two imports below meet XML
    // that breaks off and then a file that is gone.
    Preferences::sm_pInstance->SetAttribute("ITunes", "Settings", "Hash", "abc");
    writeFile(m_library, "<plist><dict><key>Tracks");
    CTUItunesLibraryImporter("Music").importFiles();
    m_library.deleteFile();
    CTUItunesLibraryImporter("Music").importFiles();
    EXPECT_TRUE(namesIn(M::kITunesLibraryID).isEmpty());
    EXPECT_EQ(hash(), "abc");
    // An import is still reported as due although the library file has been deleted by now, since
    // the stored hash was never replaced by a matching one.
    EXPECT_TRUE(CTUItunesLibraryImporter::shouldImport());
}
} // namespace
} // namespace tumbra::test
