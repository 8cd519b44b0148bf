/*
 * Exercises the library manager's tree in memory: fixed nodes, lookups, selection, adding,
 * importing, ordering and removing items, and reading them back from a saved file. An item lives
 * once as an original in the master list of its type, while user lists hold aliases with
 * identifiers of their own; much of what is checked is that the two stay in step. The fixture
 * loads the template first, so a test starts with the fixed nodes and no songs of its own. Two
 * tests use further threads to check the data provider lock. Some calls hand a node reference to
 * the caller, and those results sit in a unique_ptr that calls Release.
 */
#include "tests/library/LibraryTestSupport.h"
#include "tests/media/MediaFixtures.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace tumbra::test;
using M = CTULibraryManager;

namespace
{
class LibraryManagerTest : public LibraryFixture
{
protected:
    // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow. GoogleTest builds a new fixture for each test, so the load
    // happens every time.
    LibraryManagerTest() { EXPECT_EQ(manager().Load(), M::LoadedFromTemplate); }

    // Gives name and order by position, for example "A(0) B(1) C(-1)", so one comparison covers
    // both the sequence and the numbering. A node without children gives an empty string.
    juce::String childNames(const CTULibData* node) const
    {
        juce::StringArray names;
        for (int i = 0; i < node->GetNumChildren(); ++i)
            names.add(node->GetChild(i)->GetName(false) + "(" + juce::String(node->GetChild(i)->GetOrder()) + ")");
        return names.joinIntoString(" ");
    }
};

// ---------------------------------------------------------------------------
// Tree, fixed nodes, selection

TEST_F(LibraryManagerTest, FixedNodesComeExactlyFromTheirTables)
{
    // The loops walk the tables themselves, so a new row is checked without a change here.
    for (const auto& row : M::sm_amSpecialFolderData)
    {
        auto* folder = manager().GetFolderByID(Tumbra::IdentifierFromText(row.id));
        ASSERT_NE(folder, nullptr) << row.name;
        EXPECT_EQ(folder->GetName(false), row.name);
    }
    for (const auto& row : M::sm_amSpecialSourceListData)
    {
        auto* list = manager().GetSourceListByID(Tumbra::IdentifierFromText(row.id));
        // A row without the create flag must leave no node behind. The continue is needed because
        // the checks below read through the list pointer.
        if (!row.create)
        {
            EXPECT_EQ(list, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(list, nullptr) << row.name;
        const auto* xml = list->GetXml();
        EXPECT_EQ(xml->getStringAttribute("Name"), row.name);
        EXPECT_EQ(xml->getStringAttribute("Place"), row.place);
        EXPECT_EQ(xml->getStringAttribute("LocalizedKey"), row.localizedKey);
        EXPECT_EQ(xml->getStringAttribute("MasterLibrary"), row.masterLibrary);
        // The three flags are judged by whether the attribute is present, not by its value, so
        // even CantDelete="0" would count as set.
        EXPECT_EQ(xml->hasAttribute("CantDelete"), row.cantDelete) << row.name;
        EXPECT_EQ(xml->hasAttribute("CantEdit"), row.cantEdit) << row.name;
        EXPECT_EQ(xml->hasAttribute("CantMove"), row.cantMove) << row.name;
        const auto* parent = list->GetParent();
        // An empty parent text stands for the root; any other names a folder.
        EXPECT_EQ(*row.parent == 0 ? manager().GetRoot() : manager().GetFolderByID(Tumbra::IdentifierFromText(row.parent)),
                  parent);
    }
    // The repairs put the preset lists first in "My Library" and the online
    // list second in the root.
    EXPECT_EQ(childNames(manager().GetFolderByID(M::kMyLibraryFolderID)).upToFirstOccurrenceOf(" My", false, false),
              "Guitar Programs(-1) QXR Presets(-1) Rhythm Patterns(-1)");
    EXPECT_EQ(manager().GetRoot()->GetChild(1), manager().GetSourceListByID(M::kTumbraNetID));

    // The layout is held in escaped form, so &lt; and &quot; are literally part of the string and
    // count towards its length.
    const juce::String layout = M::sm_sDefaultHeaderLayout;
    EXPECT_TRUE(layout.startsWith("&lt;TABLELAYOUT sortedCol=&quot;1&quot; sortForwards=&quot;1&quot;&gt;"
                                  "&lt;COLUMN id=&quot;1&quot; visible=&quot;1&quot; width=&quot;46&quot;/&gt;"
                                  "&lt;COLUMN id=&quot;2&quot; visible=&quot;1&quot; width=&quot;16&quot;/&gt;"));
    EXPECT_TRUE(layout.endsWith("&lt;COLUMN id=&quot;101&quot; visible=&quot;0&quot; width=&quot;100&quot;/&gt;"
                                "&lt;/TABLELAYOUT&gt;"));
    // The start and end checks say nothing about the columns between them; the exact length
    // catches a change there.
    EXPECT_EQ(layout.length(), 1777);
    EXPECT_TRUE(layout.contains("id=&quot;12&quot; visible=&quot;1&quot; width=&quot;123&quot;/&gt;&lt;COLUMN id=&quot;13"));
}

TEST_F(LibraryManagerTest, LookupsByIdentifierAndFamily)
{
    auto* allEffects = list(M::kAllEffectsID);
    // The types of one family share a master list, whatever their suffix. "GRem" below belongs to
    // no family with a master list and gives null.
    for (const char* type : { "Effect", "EffectEx", "Effect_300" })
        EXPECT_EQ(manager().GetMasterSourceList(type), allEffects) << type;
    EXPECT_EQ(manager().GetMasterSourceList("QXR_200"), list(M::kAllQXRsID));
    EXPECT_EQ(manager().GetMasterSourceList("GRem"), nullptr);
    EXPECT_EQ(manager().GetMasterSourceList("Music"), list(M::kAllMusicID));

    // The last argument decides whether a folder may be returned: the same identifier gives null
    // with false and the folder with true.
    EXPECT_EQ(manager().GetLibraryByID(M::kGuitarProgramsFolderID, nullptr, false), nullptr);
    EXPECT_NE(manager().GetLibraryByID(M::kGuitarProgramsFolderID, nullptr, true), nullptr);
    // The identifier names a list, so no folder comes of it.
    EXPECT_EQ(manager().CreateSpecialFolder(M::kAllMusicID), nullptr);

    // The target is a user list, so the result is the alias; the original went to "All Music" as
    // its first child.
    auto* alias = add(1, "Music", M::kMyDownloadsID);
    EXPECT_EQ(manager().GetItem(id(1), "Music", nullptr, false), list(M::kAllMusicID)->GetChild(0));
    EXPECT_EQ(manager().GetItem(alias->GetID(), "Music", nullptr, false), nullptr); // "All Music" only
    // With an empty type and true as the last argument the search goes beyond the master list and
    // reaches the alias.
    EXPECT_EQ(manager().GetItem(alias->GetID(), "", nullptr, true), alias);
    EXPECT_EQ(manager().DataProviderGetItem(id(1), M::kMyLibraryFolderID), nullptr); // a folder is no list
}

TEST_F(LibraryManagerTest, SelectionNotifiesOnlyOnChangeOrForce)
{
    RecordingListener listener;
    manager().AddListener(&listener);
    auto* downloads = list(M::kMyDownloadsID);
    manager().SetSelectedLibrary(downloads, false);
    // Counted after the first selection, so that any reference the selection itself holds is
    // already included. The forced repeat below must then leave the number as it is.
    const int references = downloads->GetRefCount();
    manager().SetSelectedLibrary(downloads, false);
    // Two calls, one event: the second named the list that was already selected.
    EXPECT_EQ(listener.events.size(), 1);
    manager().SetSelectedLibrary(downloads, true);
    EXPECT_EQ(listener.events.size(), 2);
    EXPECT_EQ(downloads->GetRefCount(), references);
    EXPECT_EQ(manager().GetSelectedSourceList(true), downloads);

    manager().SetSelectedLibrary(list(M::kAllMusicID), false);
    // With true a selected master list counts as no selection, and with false it is returned.
    EXPECT_EQ(manager().GetSelectedSourceList(true), nullptr);
    EXPECT_EQ(manager().GetSelectedSourceList(false), list(M::kAllMusicID));
    manager().SetSelectedLibraryByID(M::kMyLibraryFolderID, false);
    // The selection now names a folder, which is not a source list, so even false gives null.
    EXPECT_EQ(manager().GetSelectedSourceList(false), nullptr);
    // The listener lives on this test's stack and has to be taken out before it goes away.
    manager().RemoveListener(&listener);
}

TEST_F(LibraryManagerTest, DataProviderCopiesAndWalksTheActiveList)
{
    for (int n = 1; n <= 3; ++n)
        add(n, "Effect_300", M::kAllEffectsID);
    auto* effects = list(M::kAllEffectsID);
    // The walk below takes its items from this list, not from the selected one.
    manager().SetActiveSourceList(effects);

    std::unique_ptr<CTUItemData, void (*)(CTUItemData*)> copy(manager().DataProviderCopyItem(id(2), juce::Uuid::null()),
                                                              [](CTUItemData* node) { node->Release(); });
    ASSERT_NE(copy, nullptr);
    // The copy gets its own identifier and remembers item 2 as its original. It hangs in no list,
    // so the caller's reference is what has to be released.
    EXPECT_NE(copy->GetID(), id(2));
    EXPECT_EQ(copy->GetOriginalID(), id(2));
    EXPECT_EQ(copy->GetParent(), nullptr);

    auto* next = manager().DataProviderGetNextItemInActiveSourceList(id(3), "Music", true);
    EXPECT_EQ(next, effects->GetChild(0)); // wraps; the type does not filter
    // The node arrives with a reference for the caller, which the release gives back. The list
    // still holds the node, so its count can be read afterwards.
    const int references = next->GetRefCount();
    manager().DataProviderReleaseItem(next);
    EXPECT_EQ(next->GetRefCount(), references - 1);
    // Item 3 is the last one, so without wrapping there is no next item.
    EXPECT_EQ(manager().DataProviderGetNextItemInActiveSourceList(id(3), {}, false), nullptr);
}

// A player thread that holds items through the data provider while the
// message thread adds and removes them never sees a half-made edit or a
// freed item.
TEST_F(LibraryManagerTest, ItemsStayValidForAnotherThreadDuringEdits)
{
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::thread player([&] {
        while (!stop)
        {
            // The lock is held over the whole pass and given back between passes, which is when
            // the edits of the other thread get their turn.
            manager().GetDataProviderLock();
            for (int n = 1; n <= 20; ++n)
                if (auto* item = manager().DataProviderGetItem(id(n), juce::Uuid::null()))
                {
                    // Reads the item's XML and not just the pointer, so that a node freed too
                    // early has a chance to show.
                    if (item->GetXml()->getStringAttribute("Type") == "Music")
                        ++reads;
                    manager().DataProviderReleaseItem(item);
                }
            manager().ReleaseDataProviderLock();
        }
    });
    // Each round adds 20 songs and takes them out again. Removing the original also removes its
    // alias from "My Recordings", so both lists must end empty.
    for (int round = 0; round < 200; ++round)
    {
        for (int n = 1; n <= 20; ++n)
            add(n, "Music", M::kMyRecordingsID);
        for (int n = 1; n <= 20; ++n)
            manager().RemoveItem(id(n), list(M::kAllMusicID), true);
    }
    stop = true;
    player.join();
    // Makes sure the two threads really overlapped; without a single read the test would have
    // shown nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(list(M::kAllMusicID)->GetNumChildren(), 0);
    EXPECT_EQ(list(M::kMyRecordingsID)->GetNumChildren(), 0);
}

// A listener may wait for a thread that uses the data provider (the song
// player does, under its own lock): no library lock is held while it runs.
TEST_F(LibraryManagerTest, ListenersRunWithoutTheDataProviderLock)
{
    struct Waiting : CTULibraryListener
    {
        CTULibraryManager* manager = nullptr;
        int served = 0;
        void serve()
        {
            // A thread left waiting would only finish after the callback, so
            // a held lock shows as a missed count rather than a hang.
            auto done = std::make_shared<juce::WaitableEvent>();
            // The event is shared by value because the thread is detached: after a wait that timed
            // out it may still signal when serve has returned.
            std::thread player([manager = manager, done] {
                manager->GetDataProviderLock();
                manager->ReleaseDataProviderLock();
                done->signal();
            });
            if (done->wait(5000))
                ++served;
            player.detach();
        }
        void OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*) override { serve(); }
        void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData*, CTUItemData*) override { serve(); }
        void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) override { serve(); }
    } listener;
    listener.manager = &manager();
    manager().AddListener(&listener);
    auto element = itemElement(1, "Music");
    // One call notifies twice, for the original in "All Music" and for the alias in "My
    // Downloads". The removal of the original below does the same.
    manager().AddItem(*element, list(M::kMyDownloadsID), true, true);
    manager().RemoveItem(id(1), list(M::kAllMusicID), true);
    manager().SetSelectedLibrary(list(M::kMyDownloadsID), true);
    manager().RemoveListener(&listener);
    EXPECT_EQ(listener.served, 5); // two additions, two removals, one selection
}

// ---------------------------------------------------------------------------
// Items and source lists

TEST_F(LibraryManagerTest, NewSongGoesToTheMasterListAndAsAliasIntoTheUserList)
{
    add(9, "Music", M::kAllMusicID);
    RecordingListener listener;
    manager().AddListener(&listener);
    auto element = itemElement(1, "Music");
    // The result is the entry in the list that was asked for, here the alias, and the original is
    // reached through it.
    auto* alias = manager().AddItem(*element, list(M::kMyDownloadsID), true, true);
    manager().RemoveListener(&listener);

    ASSERT_NE(alias, nullptr);
    EXPECT_FALSE(alias->IsOriginal());
    EXPECT_NE(alias->GetID(), id(1));
    auto* original = alias->GetOriginal(false);
    EXPECT_EQ(original->GetParent(), list(M::kAllMusicID));
    EXPECT_EQ(original->GetOrder(), 1); // one ordinary song was there before
    EXPECT_TRUE(original->GetXml()->hasAttribute("DateAdded"));
    // The original is announced first, so a listener told of the alias has already heard of the
    // song behind it.
    EXPECT_EQ(listener.events.joinIntoString("|"), "added All Music original|added My Downloads alias");

    // Into a second list only an alias comes; the original is not stamped again.
    original->GetXml()->setAttribute("DateAdded", "old");
    // The value "old" serves as a marker: a new stamp would overwrite it.
    EXPECT_FALSE(manager().AddItem(original, list(M::kMyRecordingsID), false, true)->IsOriginal());
    EXPECT_EQ(original->GetXml()->getStringAttribute("DateAdded"), "old");
    EXPECT_EQ(original->GetNumAliases(), 2);
    // A song given to a master list of another family goes to its own.
    EXPECT_TRUE(add(2, "Music", M::kAllEffectsID)->IsOriginal());
    // The effects list stays empty although it was the target, because the type of the song
    // decides on the master list.
    EXPECT_EQ(list(M::kAllEffectsID)->GetNumChildren(), 0);
    // No family, no item.
    EXPECT_EQ(add(3, "Unknown", M::kMyDownloadsID), nullptr);
}

TEST_F(LibraryManagerTest, RemovingRenumbersAndTakesAliasesAlong)
{
    auto* downloads = list(M::kMyDownloadsID);
    for (auto [n, extra] : { std::pair<int, const char*> { 1, "Name=\"A\"" }, { 2, "Name=\"B\"" },
                             { 3, "Name=\"C\" AutoChange=\"1\"" }, { 4, "Name=\"D\"" } })
        add(n, "Music", M::kMyDownloadsID, extra);
    // The auto-change copy C gets -1 and is not counted, so D, with A and B ahead of it, gets 2.
    EXPECT_EQ(childNames(downloads), "A(0) B(1) C(-1) D(2)");
    // SetOrder numbers from 1. C takes the count reached so far, 2, without raising it, so D gets
    // 3.
    M::SetOrder(manager().GetRoot());
    EXPECT_EQ(childNames(downloads), "A(1) B(2) C(2) D(3)");

    auto* original = downloads->GetChild(1)->GetOriginal(false);
    // B now has an alias in two lists, and both must go when the original is removed.
    manager().AddItem(original, list(M::kMyRecordingsID), false, false);
    RecordingListener listener;
    manager().AddListener(&listener);
    EXPECT_TRUE(manager().RemoveItem(original, false));
    manager().RemoveListener(&listener);
    // A lies before the gap and keeps 1. Behind it the ordinary D drops from 3 to 2, while the
    // auto-change C goes back to -1.
    EXPECT_EQ(childNames(downloads), "A(1) C(-1) D(2)");
    EXPECT_EQ(list(M::kMyRecordingsID)->GetNumChildren(), 0);
    // With false the aliases are still announced but the original is not. The alias added last
    // goes first.
    EXPECT_EQ(listener.events.joinIntoString("|"), "removed My Recordings alias|removed My Downloads alias");

    EXPECT_FALSE(manager().RemoveLibrary(list(M::kMyDownloadsID), false)); // CantDelete
    EXPECT_TRUE(manager().RemoveLibrary(list(M::kMyDownloadsID), true));
    // Removing a list takes its aliases along but leaves the songs: A is still in "All Music", now
    // without an alias.
    EXPECT_EQ(list(M::kAllMusicID)->GetChild(0)->GetNumAliases(), 0);
}

// The order a new item takes counts the ordinary items the list holds now:
// one that became an auto-change copy since, or left, no longer counts.
TEST_F(LibraryManagerTest, NewItemOrderFollowsChangesToTheListedItems)
{
    auto* downloads = list(M::kMyDownloadsID);
    for (auto [n, name] : { std::pair<int, const char*> { 1, "A" }, { 2, "B" }, { 3, "C" } })
        add(n, "Music", M::kMyDownloadsID, juce::String("Name=\"") + name + "\"");
    auto changed = itemElement(2, "Music", "Name=\"B\" AutoChange=\"1\"");
    // Turns B into an auto-change copy without touching the order it already has.
    ASSERT_TRUE(manager().ReplaceItemXml(id(2), *changed));
    add(4, "Music", M::kMyDownloadsID, "Name=\"D\"");
    // B still shows its old 1 but no longer counts. Only A and C do, so D gets 2, the same number
    // as C.
    EXPECT_EQ(childNames(downloads), "A(0) B(1) C(2) D(2)");
    EXPECT_EQ(list(M::kAllMusicID)->GetChild(3)->GetOrder(), 2);

    EXPECT_TRUE(manager().RemoveItem(downloads->GetChild(0), false));
    add(5, "Music", M::kMyDownloadsID, "Name=\"E\"");
    // Removing A takes one off C and D, both from 2 to 1, and sets the auto-change B to -1. E then
    // counts C and D and gets 2.
    EXPECT_EQ(childNames(downloads), "B(-1) C(1) D(1) E(2)");
}

TEST_F(LibraryManagerTest, ReorderMovesTheItemsBehindTheAnchor)
{
    struct Case
    {
        const char* anchor;
        std::vector<const char*> moved;
        const char* expected;
    };
    // In the first row the anchor D is itself moved: B and D land together where D stood, behind C
    // and before E. A null anchor puts the moved items at the front.
    const Case cases[] = {
        { "D", { "B", "D" }, "A C B D E" },
        { "A", { "E" }, "A E B C D" },
        { nullptr, { "C" }, "C A B D E" },
    };
    for (const auto& c : cases)
    {
        const juce::Uuid listId = manager().AddNewSourceList("Mine", "Local", juce::Uuid::null(), juce::Uuid::null());
        auto* mine = list(listId);
        // Holds the identifiers of the entries in the new list, as AddItem returned them, since
        // those entries are what the reorder moves.
        std::map<juce::String, juce::Uuid> ids;
        for (const char* name : { "A", "B", "C", "D", "E" })
            ids[name] = manager().AddItem(*itemElement(0, "Music", juce::String("Name=\"") + name + "\""), mine,
                                          false, true)
                            ->GetID();
        juce::Array<juce::Uuid> moved;
        for (const char* name : c.moved)
            moved.add(ids[name]);
        manager().ReorderSourceList(listId, c.anchor != nullptr ? ids[c.anchor] : juce::Uuid::null(), moved);
        juce::StringArray order;
        for (int i = 0; i < mine->GetNumChildren(); ++i)
            order.add(mine->GetChild(i)->GetName(false));
        EXPECT_EQ(order.joinIntoString(" "), c.expected);
        // The list is numbered again from 0 after the move. In the last row C comes to the front
        // with an order that was 2 before.
        EXPECT_EQ(mine->GetChild(0)->GetOrder(), 0);
    }
}

TEST_F(LibraryManagerTest, DuplicateKeepsOnlyTheTypesAskedFor)
{
    const juce::Uuid listId = manager().AddNewSourceList("Mixed", "Local", juce::Uuid::null(), juce::Uuid::null());
    // No parent was given, so the new list ends up in "My Library".
    EXPECT_EQ(list(listId)->GetParent(), manager().GetFolderByID(M::kMyLibraryFolderID));
    EXPECT_EQ(list(listId)->GetXml()->getStringAttribute("TableHeaderLayout"), M::sm_sDefaultHeaderLayout);
    add(1, "Effect_300", listId);
    add(2, "Music", listId);
    add(3, "Effect_300", listId);
    std::unique_ptr<CTUListData, void (*)(CTUListData*)> copy(
        manager().DuplicateSourceList(list(listId), { "Effect_300" }), [](CTUListData* node) { node->Release(); });
    ASSERT_EQ(copy->GetNumChildren(), 2);
    // The entries of the copy keep the identifiers of the aliases they were made from; no new ones
    // are handed out.
    EXPECT_EQ(copy->GetChild(0)->GetID(), list(listId)->GetChild(0)->GetID());
    EXPECT_EQ(copy->GetChild(1)->GetID(), list(listId)->GetChild(2)->GetID());
    // The song between the two effects is left out, so the third entry becomes the second and its
    // order is 1 instead of 2.
    EXPECT_EQ(copy->GetChild(1)->GetOrder(), 1);
    EXPECT_EQ(copy->GetOriginalID(), listId);
}

TEST_F(LibraryManagerTest, ImportingAProgramWhoseIdExistsMakesASecondProgram)
{
    const juce::File file = m_temp.child("Lead.tug");
    writeFile(file, "<Item ID=\"" + idText(5) + "\" Type=\"Effect_300\" Name=\"Lead\"/>");
    auto* first = manager().ImportAnItem(file, list(M::kAllEffectsID), false, false);
    auto* second = manager().ImportAnItem(file, list(M::kAllEffectsID), false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetID(), id(5));
    EXPECT_NE(second->GetID(), id(5));
    // The second program is an original in its own right and not an alias of the first, so its
    // original identifier is its own.
    EXPECT_EQ(second->GetOriginalID(), second->GetID());
    EXPECT_EQ(list(M::kAllEffectsID)->GetNumChildren(), 2);

    writeFile(m_temp.child("Broken.tug"), "<Item");
    EXPECT_EQ(manager().ImportAnItem(m_temp.child("Broken.tug"), nullptr, false, false), nullptr);
}

TEST_F(LibraryManagerTest, ImportedSongsTakeTheirFilesTags)
{
    // The file gets an artist and "2/9" as track number but no title and no genre, and the checks
    // below depend on both gaps.
    const std::string tagged =
        mediaFixture("library-tagged.mp3", "lame --quiet --add-id3v2 --ta Band --tn 2/9 {wav} {out}", 1.0);
    const juce::File song = m_temp.child("Take One.mp3");
    ASSERT_TRUE(juce::File(tagged).copyFileTo(song));
    auto* alias = manager().ImportAnItem(song, list(M::kMyDownloadsID), false, true);
    ASSERT_NE(alias, nullptr);
    // Read through the alias, which answers with the attributes of the song it stands for.
    const auto* xml = alias->GetXml();
    EXPECT_EQ(xml->getStringAttribute("Name"), "Take One"); // no title: the file's name
    EXPECT_EQ(xml->getStringAttribute("Artist"), "Band");
    EXPECT_EQ(xml->getStringAttribute("TotalTracks"), "9");
    EXPECT_EQ(xml->getStringAttribute("Kind"), "MP3");
    EXPECT_EQ(xml->getStringAttribute("Path"), song.getFullPathName());

    juce::XmlElement element("Item");
    element.setAttribute("Path", song.getFullPathName());
    element.setAttribute("Genre", "Jazz");
    // The file has no genre tag, so the old "Jazz" must go: the attributes are made to match the
    // file, not merged with what was there.
    EXPECT_TRUE(M::UpdateSongAttributes(element));
    EXPECT_FALSE(element.hasAttribute("Genre"));

    // The name ends in mp3 but the content is plain text, so the extension alone does not get a
    // file in.
    writeFile(m_temp.child("noise.mp3"), "not a song at all, only text in a file");
    EXPECT_EQ(manager().ImportAnItem(m_temp.child("noise.mp3"), nullptr, false, false), nullptr);
}

// A title tag holding U+0001 once made the next saved library unreadable as
// a whole: at the next start every song and list was gone.
TEST_F(LibraryManagerTest, ASongWhoseTitleHoldsAControlCharacterSurvivesTheNextStart)
{
    // The shell's printf turns the octal escapes into U+0001 and ESC. XML 1.0 allows neither, not
    // even as a character reference, so both have to be gone before the library is written.
    const std::string tagged = mediaFixture("library-control-title.mp3",
                                            "ffmpeg -v error -y -i {wav} -metadata title=\"$(printf 'Tone\\001X\\033')\" {out}");
    ASSERT_FALSE(tagged.empty());
    const juce::File song = m_temp.child("control.mp3");
    ASSERT_TRUE(juce::File(tagged).copyFileTo(song));
    auto* alias = manager().ImportAnItem(song, list(M::kMyDownloadsID), false, true);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->GetName(false), "ToneX");
    // Kept as an identifier because the Load below replaces the nodes, and a pointer to the song
    // would not outlast it.
    const auto songId = alias->GetOriginal(true)->GetID();

    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    EXPECT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    auto* loaded = manager().GetItem(songId, "Music", nullptr, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(false), "ToneX");
    EXPECT_EQ(list(M::kMyDownloadsID)->GetNumChildren(), 1);
}

// A file name holding U+0001 was kept in the library as the name without
// it: an entry that never played, and no word to the user. A tab is kept.
TEST_F(LibraryManagerTest, ASongIsAddedOnlyUnderThePathOfItsFile)
{
    const std::string tone = mediaFixture("library-plain.mp3", "lame --quiet {wav} {out}", 1.0);
    ASSERT_FALSE(tone.empty());
    // An octal escape takes at most three digits, so the X behind \001 stays a letter. XML 1.0
    // allows the tab but not U+0001, which is why just the second name can be kept.
    const std::pair<const char*, bool> cases[] = { { "Tone\001X.mp3", false }, { "Tone\tX.mp3", true } };
    for (const auto& [name, added] : cases)
    {
        const juce::File song = m_temp.child(name);
        ASSERT_TRUE(juce::File(tone).copyFileTo(song));
        EXPECT_EQ(M::CanKeepPath(song), added) << name;
        // Both rows share one list, so each compares with the count it found.
        const int before = list(M::kMyDownloadsID)->GetNumChildren();
        auto* alias = manager().ImportAnItem(song, list(M::kMyDownloadsID), false, true);
        EXPECT_EQ(alias != nullptr, added) << name;
        EXPECT_EQ(list(M::kMyDownloadsID)->GetNumChildren(), before + (added ? 1 : 0)) << name;
        if (alias != nullptr)
        {
            // The path must come back exactly, tab included, since it is what leads to the file.
            EXPECT_EQ(alias->GetXml()->getStringAttribute("Path"), song.getFullPathName()) << name;
        }
    }
}

// Items are found by identifier through their lists' indexes: right after
// adds, removals (with the aliases they take along) and a reorder, and after
// the library is read again from its file.
TEST_F(LibraryManagerTest, ItemsAreFoundByIdentifierAfterAddsRemovalsAReorderAndAReload)
{
    const juce::Uuid listId = manager().AddNewSourceList("Mine", "Local", juce::Uuid::null(), juce::Uuid::null());
    std::vector<juce::Uuid> aliases;
    // Song n has its alias at index n - 1, which the check below uses to find the pair again.
    for (int n = 1; n <= 6; ++n)
        aliases.push_back(add(n, "Music", listId, "Name=\"Song " + juce::String(n) + "\"")->GetID());
    // Takes the original of song 2 and its alias with it. The next line removes just the alias of
    // song 5, so that song itself stays in "All Music".
    EXPECT_TRUE(manager().RemoveItem(id(2), list(M::kAllMusicID), false));
    EXPECT_TRUE(manager().RemoveItem(aliases[4], list(listId), false)); // the alias only
    // Moves the aliases of songs 6 and 1 to the front, so positions no longer match the order in
    // which the items were added.
    manager().ReorderSourceList(listId, juce::Uuid::null(), { aliases[5], aliases[0] });
    const auto check = [&](const char* stage) {
        for (int n = 1; n <= 6; ++n)
        {
            auto* song = manager().GetItem(id(n), "Music", nullptr, true);
            // An ASSERT inside the lambda returns from the lambda only; the save and reload after
            // it still run.
            ASSERT_EQ(song != nullptr, n != 2) << stage << ", song " << n;
            if (song != nullptr)
            {
                EXPECT_EQ(song->GetID(), id(n)) << stage;
            }
            auto* alias = manager().GetItem(aliases[static_cast<std::size_t>(n - 1)], {}, list(listId), false);
            ASSERT_EQ(alias != nullptr, n != 2 && n != 5) << stage << ", alias of " << n;
            if (alias != nullptr)
            {
                // Compares nodes and not identifiers, so after the reload the alias must lead to
                // the newly read song.
                EXPECT_EQ(alias->GetOriginal(false), song) << stage;
            }
        }
        // Number 7 was never added, so the lookup has to give null and not some neighbouring item.
        EXPECT_EQ(manager().GetItem(id(7), "Music", nullptr, true), nullptr) << stage;
    };
    check("edited");
    ASSERT_TRUE(manager().Save(M::getIIILibraryFilePath()));
    EXPECT_EQ(manager().Load(), M::LoadedFromLibraryFile);
    check("read again");
}

TEST_F(LibraryManagerTest, SearchXmlRoundTripsThroughAliases)
{
    const juce::Uuid listId = manager().AddNewSourceList("Mine", "Local", juce::Uuid::null(), juce::Uuid::null());
    add(1, "Music", listId, "Name=\"One\"");
    add(2, "Music", listId, "Name=\"Two\"");
    std::unique_ptr<juce::XmlElement> xml(manager().CreateXmlFromSoruceList(list(listId)));
    ASSERT_EQ(xml->getNumChildElements(), 2);
    // An entry carries two identifiers: its own as an alias and, in OriginalID, that of the song.
    // Order counts from 0, so the second entry has 1.
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("ID"), Tumbra::IdentifierToText(list(listId)->GetChild(1)->GetID()));
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("OriginalID"), idText(2));
    EXPECT_EQ(xml->getChildElement(1)->getIntAttribute("Order"), 1);

    std::unique_ptr<CTUListData, void (*)(CTUListData*)> back(manager().CreateSourceListFromXml(*xml),
                                                              [](CTUListData* node) { node->Release(); });
    ASSERT_EQ(back->GetNumChildren(), 2);
    EXPECT_EQ(back->GetChild(1)->GetID(), list(listId)->GetChild(1)->GetID());
    // The rebuilt entry is linked to the song already in "All Music", with no second original made
    // for it.
    EXPECT_EQ(back->GetChild(1)->GetOriginal(false), list(M::kAllMusicID)->GetChild(1));

    // A part at a time, the same list: each call goes on from where the
    // last stopped, and the last says there is no more.
    std::unique_ptr<CTUListData, void (*)(CTUListData*)> parts(manager().CreateEmptySourceListFor(*xml),
                                                               [](CTUListData* node) { node->Release(); });
    // With a limit of 1 one entry is added, and the result points at the element still to do. It
    // points into xml, which must therefore live until the last call.
    auto* next = manager().AddListEntriesFromXml(*parts, xml->getFirstChildElement(), 1);
    EXPECT_EQ(next, xml->getChildElement(1));
    EXPECT_EQ(parts->GetNumChildren(), 1);
    // The limit of 5 is more than the one entry left; reaching the end gives null.
    EXPECT_EQ(manager().AddListEntriesFromXml(*parts, next, 5), nullptr);
    ASSERT_EQ(parts->GetNumChildren(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(parts->GetChild(i)->GetID(), back->GetChild(i)->GetID());
}
} // namespace
