/*
 * Runs the library manager's Load and Save against real files in a data folder and checks which
 * file wins, what a save writes back and what becomes of files that do not parse. Most tests write
 * small XML documents, call Load, and then compare its result code, the tree in memory and the
 * files left on disk. One manager serves all the loads of a test, so a later Load has to replace
 * the earlier tree. The numbers given to id and idText tie the document text to the later lookups,
 * so they must be changed together.
 */
#include "tests/library/LibraryTestSupport.h"

using namespace tumbra::test;
using M = CTULibraryManager;

namespace
{
class LibraryFilesTest : public LibraryFixture
{
protected:
    // A library document: a master list with two songs and a user list that
    // holds an alias of the second, with "extra" inside "Libraries".
    static juce::String document(const juce::String& name, const juce::String& version = "3.05.0",
                                 const juce::String& extra = {})
    {
        // Songs 1 and 2 are originals in "All Music"; entry 51 in list 50 is the alias of song 2.
        // The extra text lands behind both lists, so entries in it can name songs 1 and 2 as
        // originals that have already been read.
        return "<Root><Version Version=\"" + version + "\"/><Libraries ID=\"" + idText(0xfff)
               + "\" RequirePresets=\"0\"><Folder ID=\"f073fb1f90c9214aa6466a5a26af966a\" Name=\"Local\">"
                 "<Library ID=\"e77c5a0c07441f49e696b0e6b1943279\" Name=\"All Music\" MasterLibrary=\"Music\">"
                 "<Item ID=\"" + idText(1) + "\" Type=\"Music\" Name=\"" + name + "\"><Seq Loop=\"1\"/></Item>"
                 "<Item ID=\"" + idText(2) + "\" Type=\"Music\" Name=\"Second\"/></Library></Folder>"
                 "<Library ID=\"" + idText(50) + "\" Name=\"Mine\"><Item ID=\"" + idText(51) + "\" OriginalID=\""
               + idText(2) + "\"/></Library>" + extra + "</Libraries></Root>";
    }

    static juce::File file(const char* name) { return dataFolder().getChildFile(name); }

    // Gives null when the song is not loaded. Several tests rely on that to tell an empty template
    // from a document that was read.
    CTULibData* song(int n) { return manager().GetItem(id(n), "Music", nullptr, false); }
};

TEST_F(LibraryFilesTest, PicksTheNewestReadableFile)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> files; // name, song name ("!" unparsable)
        int result;
        const char* loaded; // song name, or "" for the template
    };
    // A dot file is tried before the plain file of the same name, and Libraries.xml wins over
    // Libraries2.xml. In the last row a damaged Libraries3.xml ends in the template even though a
    // readable Libraries.xml lies beside it. That row must stay last, because the checks behind
    // the loop look at the files it leaves.
    const Case cases[] = {
        { { { ".Libraries3.xml", "cache" }, { "Libraries3.xml", "library" } }, M::LoadedFromCache, "cache" },
        { { { ".Libraries3.xml", "!" }, { "Libraries3.xml", "library" } }, M::LoadedFromLibraryFile, "library" },
        { { { "Libraries.xml", "first" }, { "Libraries2.xml", "second" } }, M::LoadedFromLibraryFile, "first" },
        { { { ".Libraries.xml", "old cache" }, { "Libraries.xml", "first" } }, M::LoadedFromCache, "old cache" },
        { {}, M::LoadedFromTemplate, "" },
        { { { "Libraries3.xml", "!" }, { "Libraries.xml", "first" } }, M::LoadedFromTemplate, "" },
    };
    for (const auto& c : cases)
    {
        // Without the wipe, a file of an earlier row could be picked ahead of those of the current
        // one.
        dataFolder().deleteRecursively();
        dataFolder().createDirectory();
        for (const auto& [name, songName] : c.files)
            writeFile(file(name), juce::String(songName) == "!" ? juce::String("<Root><Libraries") : document(songName));
        EXPECT_EQ(manager().Load(), c.result);
        auto* first = song(1);
        // A missing song becomes an empty string, which matches the "" that the rows use for the
        // template.
        EXPECT_EQ(first != nullptr ? first->GetName(false) : juce::String(), c.loaded);
    }
    // The unreadable library was kept aside, not left to be overwritten.
    EXPECT_EQ(readFile(file("Libraries3.xml.damaged")).toString(), "<Root><Libraries");
    EXPECT_FALSE(file("Libraries3.xml").exists());
}

TEST_F(LibraryFilesTest, SaveThenLoadGivesTheSameTree)
{
    writeFile(file("Libraries3.xml"), document("Song"));
    ASSERT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));

    // The file is parsed here without the manager, so the checks see what was really written and
    // not what a load makes of it.
    auto saved = juce::parseXML(file("Libraries3.xml"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getChildByName("Version")->getStringAttribute("Version"), "3.05.0");
    // The document was read with RequirePresets="0", so the save has to leave the attribute out
    // even when it asks for nothing.
    EXPECT_FALSE(saved->getChildByName("Libraries")->hasAttribute("RequirePresets"));

    // Taken as XML because the next Load replaces the nodes of the tree; the element belongs to
    // this test and can still be compared afterwards.
    std::unique_ptr<juce::XmlElement> before(manager().CreateXmlFromSoruceList(manager().GetSourceListByID(id(50))));
    ASSERT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    std::unique_ptr<juce::XmlElement> after(manager().CreateXmlFromSoruceList(manager().GetSourceListByID(id(50))));
    // The false makes the order of the attributes count as well.
    EXPECT_TRUE(before->isEquivalentTo(after.get(), false));
    auto* alias = manager().GetSourceListByID(id(50))->GetChild(0);
    EXPECT_EQ(alias->GetID(), id(51));
    // Compares pointers: after the load the alias must lead to the very node that the master list
    // holds, not to a second copy of song 2.
    EXPECT_EQ(alias->GetOriginal(false), song(2));
    // The Seq element is a child of the item and not an attribute, so it shows that nested content
    // survives the save too.
    ASSERT_NE(dynamic_cast<CTUSongData*>(song(1))->GetSeq(false), nullptr);
    EXPECT_EQ(dynamic_cast<CTUSongData*>(song(1))->GetSeq(false)->getStringAttribute("Loop"), "1");
    // Saving again writes the same bytes.
    const juce::MemoryBlock first = readFile(file("Libraries3.xml"));
    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    EXPECT_EQ(readFile(file("Libraries3.xml")), first);
}

TEST_F(LibraryFilesTest, AnAliasBeforeItsOriginalIsDropped)
{
    const juce::String early = "<Library ID=\"" + idText(60) + "\" Name=\"Early\"><Item ID=\"" + idText(61)
                               + "\" OriginalID=\"" + idText(1) + "\"/></Library>";
    juce::String text = document("Song");
    // Puts the list in front of the "Local" folder, so its alias 61 is read before "All Music" has
    // supplied song 1.
    text = text.replace("<Folder ID=\"f073", early + "<Folder ID=\"f073");
    writeFile(file("Libraries3.xml"), text);
    manager().Load();
    // The list itself is still loaded; only the entry with no known original is left out. List 50,
    // which comes behind the master list, keeps its alias.
    EXPECT_EQ(manager().GetSourceListByID(id(60))->GetNumChildren(), 0);
    EXPECT_EQ(manager().GetSourceListByID(id(50))->GetNumChildren(), 1);
}

TEST_F(LibraryFilesTest, OldPresetsAreRemovedOnlyFromOldFiles)
{
    // The "QXR Presets" identifier is the one behind kQXRPresetsID, so its entry 72 is counted
    // below through that constant. "Factory" is an ordinary list inside the guitar folder.
    const juce::String presets =
        "<Folder ID=\"52edcdf1cc59400ec4f036611a505d63\" Name=\"My Library\">"
        "<Folder ID=\"555c1b627ba40c65c3a993dbfaead4d0\" Name=\"Guitar Programs\">"
        "<Library ID=\"" + idText(70) + "\" Name=\"Factory\"><Item ID=\"" + idText(71) + "\" OriginalID=\"" + idText(1)
        + "\"/></Library></Folder>"
          "<Library ID=\"e6199d48c83b079cd60549db5b060b00\" Name=\"QXR Presets\"><Item ID=\"" + idText(72)
        + "\" OriginalID=\"" + idText(2) + "\"/></Library></Folder>";
    // With 0.2.9 the list 70 disappears, and song 1 with it, the original behind its alias 71. The
    // "QXR Presets" list and the guitar folder stay as nodes, the list with 0 entries instead of
    // 1. With 3.05.0 everything is kept.
    for (const auto& [version, kept] : { std::pair<const char*, bool> { "0.2.9", false }, { "3.05.0", true } })
    {
        writeFile(file("Libraries3.xml"), document("Song", version, presets));
        manager().Load();
        EXPECT_EQ(manager().GetSourceListByID(id(70)) != nullptr, kept) << version;
        EXPECT_EQ(song(1) != nullptr, kept) << version;
        EXPECT_EQ(manager().GetSourceListByID(M::kQXRPresetsID)->GetNumChildren(), kept ? 1 : 0) << version;
        EXPECT_NE(manager().GetFolderByID(M::kGuitarProgramsFolderID), nullptr) << version;
    }
}

TEST_F(LibraryFilesTest, PresetsComeOnlyWithTheTemplate)
{
    // RequirePresets="1" is the request that makes the load read the two preset resources written
    // below.
    writeResource("Libraries2_Template", "<Root><Version Version=\"3.05.0\"/><Libraries ID=\"" + idText(0xfff)
                                             + "\" RequirePresets=\"1\"/></Root>");
    writeResource("PresetQXRPrograms", "<Presets><Templates TableHeaderLayout=\"layout\"><Item ID=\"" + idText(80)
                                           + "\" Type=\"QXR_300\" Name=\"Vocal\"/></Templates></Presets>");
    // The originals stand apart from the lists here: program 90 is under Original, and list 91
    // refers to it through its alias 92.
    writeResource("PresetGuitarPrograms",
                  "<Presets><Original><Item ID=\"" + idText(90) + "\" Type=\"Effect_300\" Name=\"Clean\"/></Original>"
                  "<SourceLists><Library ID=\"" + idText(91) + "\" OriginalID=\"" + idText(91)
                      + "\" Name=\"Basics\" TableHeaderLayout=\"t\"><Item ID=\"" + idText(92) + "\" OriginalID=\""
                      + idText(90) + "\"/></Library></SourceLists></Presets>");
    EXPECT_EQ(manager().Load(), M::LoadedFromTemplate);
    auto* presets = manager().GetSourceListByID(M::kQXRPresetsID);
    ASSERT_EQ(presets->GetNumChildren(), 1);
    // The layout stands on the Templates element of the resource and has to arrive on the list.
    EXPECT_EQ(presets->GetXml()->getStringAttribute("TableHeaderLayout"), "layout");
    auto* basics = manager().GetSourceListByID(id(91));
    ASSERT_NE(basics, nullptr);
    EXPECT_EQ(basics->GetParent(), manager().GetFolderByID(M::kGuitarProgramsFolderID));
    ASSERT_EQ(basics->GetNumChildren(), 1);
    // The alias keeps the identifier it has in the resource instead of getting a new one.
    EXPECT_EQ(basics->GetChild(0)->GetID(), id(92));

    // The save drops the request, so the next load adds nothing again.
    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    // Removing the only QXR preset makes a repeated import visible: if the next load added the
    // presets again, the count at the end would be 1 and not 0.
    manager().RemoveItem(manager().GetItem(id(80), "QXR_300", nullptr, false), false);
    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    EXPECT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    EXPECT_EQ(manager().GetSourceListByID(M::kQXRPresetsID)->GetNumChildren(), 0);
}

// The shipped template and presets, as a new user gets them.
TEST_F(LibraryFilesTest, ANewUserGetsTheShippedPresetsOnce)
{
    for (const char* name : { "Libraries2_Template", "PresetGuitarPrograms", "PresetQXRPrograms", "PresetRhythmPatterns" })
        ASSERT_TRUE(juce::File(TUMBRA_SOURCE_DIR "/resources/app").getChildFile(juce::String(name) + ".xml")
                        .copyFileTo(m_bundle.resources().getChildFile(juce::String(name) + ".xml")));
    EXPECT_EQ(manager().Load(), M::LoadedFromTemplate);
    // The number is taken from the first load and not written out, so the test still holds when
    // the shipped presets change.
    const int programs = manager().GetSourceListByID(M::kAllEffectsID)->GetNumChildren();
    EXPECT_GT(programs, 0);
    auto* folder = manager().GetFolderByID(M::kGuitarProgramsFolderID);
    ASSERT_EQ(folder->GetNumChildren(), 1);
    // The one list in the folder has an entry for each program in "All Effects".
    EXPECT_EQ(folder->GetChild(0)->GetNumChildren(), programs);
    EXPECT_GT(manager().GetSourceListByID(M::kQXRPresetsID)->GetNumChildren(), 0);
    EXPECT_EQ(manager().GetRoot()->GetChild(1), manager().GetSourceListByID(M::kTumbraNetID));

    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    EXPECT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    EXPECT_EQ(manager().GetSourceListByID(M::kAllEffectsID)->GetNumChildren(), programs); // not added twice
}

TEST_F(LibraryFilesTest, AFailedSaveReportsItAndKeepsTheOldFile)
{
    writeFile(file("Libraries3.xml"), document("Song"));
    manager().Load();
    const juce::MemoryBlock old = readFile(file("Libraries3.xml"));
    // The tree now differs from the file, so a save that wrote anything after all would show up in
    // the comparison of the bytes.
    manager().RemoveItem(song(1), false);
    // A folder where no temporary file can be made fails the same way.
    juce::String reason;
    // Libraries3.xml is a regular file, so nothing can be created beneath it as if it were a
    // folder.
    EXPECT_FALSE(manager().Save(file("Libraries3.xml").getChildFile("inside.xml").getFullPathName(), &reason));
    EXPECT_TRUE(reason.isNotEmpty()) << "the reason is there to tell the user";
    EXPECT_EQ(readFile(file("Libraries3.xml")), old);
    {
        const ScopedReadOnlyFolder readOnly(dataFolder());
        // GTEST_SKIP leaves the whole test, so the last comparison is reached only when the folder
        // really refused writes.
        if (!readOnly.holds())
            GTEST_SKIP() << "running as root where no mount can be made: nothing here can refuse it a write";
        EXPECT_FALSE(manager().Save(M::getIIILibraryFilePath()));
    }
    EXPECT_EQ(readFile(file("Libraries3.xml")), old);
}

// A damaged library was kept aside without a word to the user; the start
// now knows which file it kept, so that it can say so. An unreadable
// recovery copy was passed over in silence and deleted at the next quit,
// with the changes it held; the older files were passed over unreported.
TEST_F(LibraryFilesTest, EveryLibraryFileThatDoesNotReadIsKeptAsideAndNamed)
{
    // The entries of kept stand in the order the manager reports them, the recovery copy first,
    // because both lists are compared by index.
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> files; // name, song name ("!" unparsable)
        int result;
        const char* loaded; // song name, or "" for the template
        std::vector<std::pair<const char*, bool>> kept; // name, recovery copy
    };
    // In the last row the recovery copy reads well, so Load stops there and reports nothing,
    // although Libraries3.xml beside it is damaged.
    const Case cases[] = {
        { { { "Libraries3.xml", "!" } }, M::LoadedFromTemplate, "", { { "Libraries3.xml", false } } },
        { { { ".Libraries3.xml", "!" }, { "Libraries3.xml", "library" } }, M::LoadedFromLibraryFile, "library",
          { { ".Libraries3.xml", true } } },
        { { { ".Libraries3.xml", "!" }, { "Libraries3.xml", "!" } }, M::LoadedFromTemplate, "",
          { { ".Libraries3.xml", true }, { "Libraries3.xml", false } } },
        { { { ".Libraries.xml", "!" } }, M::LoadedFromTemplate, "", { { ".Libraries.xml", true } } },
        { { { "Libraries.xml", "!" } }, M::LoadedFromTemplate, "", { { "Libraries.xml", false } } },
        { { { "Libraries2.xml", "!" } }, M::LoadedFromTemplate, "", { { "Libraries2.xml", false } } },
        { { { ".Libraries3.xml", "cache" }, { "Libraries3.xml", "!" } }, M::LoadedFromCache, "cache", {} },
    };
    for (const auto& c : cases)
    {
        dataFolder().deleteRecursively();
        dataFolder().createDirectory();
        for (const auto& [name, songName] : c.files)
            writeFile(file(name), juce::String(songName) == "!" ? juce::String("<Root><Libraries") : document(songName));
        const auto what = juce::String(c.files.front().first) + " " + c.files.front().second;
        EXPECT_EQ(manager().Load(), c.result) << what;
        auto* first = song(1);
        EXPECT_EQ(first != nullptr ? first->GetName(false) : juce::String(), c.loaded) << what;
        // The list covers the latest Load only: the last row expects it empty right after a row
        // that kept one file.
        const auto& kept = manager().GetFilesKeptAside();
        // This has to be fatal, since the loop below indexes c.kept by the size of the other list.
        ASSERT_EQ(kept.size(), c.kept.size()) << what;
        for (std::size_t i = 0; i < kept.size(); ++i)
        {
            const auto [name, copy] = c.kept[i];
            EXPECT_EQ(kept[i].file, file(name)) << what;
            EXPECT_EQ(kept[i].recoveryCopy, copy) << name;
            // The suffix goes behind the full name, so ".Libraries3.xml" becomes
            // ".Libraries3.xml.damaged" and cannot clash with "Libraries3.xml.damaged" when both
            // are kept.
            EXPECT_EQ(kept[i].keptAs, file(name).getSiblingFile(juce::String(name) + ".damaged")) << name;
            EXPECT_EQ(readFile(kept[i].keptAs).toString(), "<Root><Libraries") << name;
            EXPECT_FALSE(file(name).exists()) << name << " is left where a save or the quit destroys it";
        }
    }
    // The last row leaves a readable recovery copy behind, which would otherwise be loaded ahead
    // of the file written here.
    file(".Libraries3.xml").deleteFile();
    writeFile(file("Libraries3.xml"), document("Song"));
    EXPECT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    EXPECT_TRUE(manager().GetFilesKeptAside().empty()) << "a library that read keeps nothing aside";
}

TEST_F(LibraryFilesTest, SelectionFallsBackToAllEffects)
{
    writeFile(file("Libraries3.xml"), document("Song"));
    manager().Load();
    // Nothing has been selected yet, so this is the selection a load starts with.
    EXPECT_EQ(manager().GetSelectedLibraryID(), M::kAllEffectsID);
    manager().SetSelectedLibraryByID(id(50), false);
    manager().RemoveLibrary(manager().GetSourceListByID(id(50)), false);
    // List 50 is selected and then removed; after CheckLibrary the selection must name a list that
    // still exists.
    manager().CheckLibrary();
    EXPECT_EQ(manager().GetSelectedLibraryID(), M::kAllEffectsID);
}
} // namespace
