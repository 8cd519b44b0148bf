// The local list's user operations on a real library and effect manager:
// clicks and keys on rows, the row menu, removal, the item information
// dialog, dragging rows, dropping files and set to song. The song player is
// the fixture's stand-in; boxes are answered through the catalogue's seam.
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"
#include "app/core/Preferences.h"
#include "app/shell/services/CommandManager.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/ListCellsOnline.h"
#include "gui/library/ListLocal.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/library/online/TumbraOnlineUser.h"
#include "gui/toolkit/SharedComponents.h"
#include "library/TUGuidManager.h"
#include "platform/secret/SecretStore.h"
#include "tests/gui/library/LibraryTableFixture.h"
#include "tests/support/GuiWait.h"

#include <functional>

using librarytabletest::LibraryTableTest;

namespace
{
using Tumbra::DialogManager;

// The stand-in player, also recording the song switches and the markers.
class RecordingTransport : public librarytabletest::FakeTransport
{
public:
    // One entry per AddSeqData call, holding its arguments unchanged, so a test can check what the
    // list passed for each marker.
    struct Marker
    {
        double seconds;
        juce::Uuid guitar, qxr;
        int qxrSwitch, flags;
        bool selected, autoChangeOn;
    };

    // Keeps the identifier instead of the item, so the record stays usable after the item has left
    // the library. The item must not be null.
    void SwitchAudioFile(CTUItemData* item) override { switched.add(item->GetID()); }
    int AddSeqData(double seconds, const juce::Uuid& guitar, const juce::Uuid& qxr, int qxrSwitch, int flags,
                   bool selected, bool autoChangeOn) override
    {
        markers.push_back({ seconds, guitar, qxr, qxrSwitch, flags, selected, autoChangeOn });
        // Returns the index of the marker just added: 0 for the first call, 1 for the second.
        return static_cast<int>(markers.size()) - 1;
    }

    juce::Array<juce::Uuid> switched;
    std::vector<Marker> markers;
};

// Counts what the library tells its listeners.
class LibraryEvents : public CTULibraryListener
{
public:
    // The two counters tell a single notice for a whole list from separate notices per item, which
    // is how the tests see the way a removal was reported.
    int listChanges = 0, removals = 0;
    juce::Array<juce::Uuid> shown;
    juce::StringArray removed; // the names of the removed items
    void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*) override { ++listChanges; }
    void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData*, CTUItemData* item) override
    {
        ++removals;
        // The name is copied during the call because the item may be gone afterwards. A null item
        // still counts as a removal and leaves an empty name.
        removed.add(item != nullptr ? item->GetName(false) : juce::String());
    }
    void OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid& id) override { shown.add(id); }
};

// Adds what the list's commands need to the base fixture: the program item types, an initialised
// effect manager, a player that records, and a selected user list named "Mine" that starts empty.
class ListCommandsTest : public LibraryTableTest
{
protected:
    ListCommandsTest()
    {
        Tumbra::RegisterProgramItems();
        effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
        effects->initialize();
        ListSongTransport::Install(&player);
        windows.pane.setSize(900, 600);
        listId = library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        library->SetSelectedLibraryByID(listId, true);
        // Registered last, so that creating and selecting the list is not counted in the events a
        // test checks.
        library->AddListener(&events);
    }

    ~ListCommandsTest() override
    {
        DialogManager::setAnswerer({});
        library->RemoveListener(&events);
        // The recording player is a member of this class and dies before the base destructor runs.
        // That destructor still runs the message loop before it uninstalls the player, so the
        // base's own transport has to be current again by then. The listener and the answerer are
        // taken out above for the same reason: they refer to members and test locals that are
        // about to go.
        ListSongTransport::Install(&transport);
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
    }

    // Makes the original in the master list of its type and then adds it to "Mine". The pointer
    // returned is the alias in "Mine", so its ID differs from the original's, and tests that
    // compare with the original use GetOriginalID. Programs, meaning types other than "Music",
    // also get a version attribute.
    CTUItemData* add(const juce::String& type, const juce::String& name, const juce::String& more = {})
    {
        const bool program = type != "Music";
        auto* item = addItem(type, "Name=\"" + name + "\" " + (program ? "TumbraVersion=\"3.05.0\" " : "") + more);
        return dynamic_cast<CTUItemData*>(library->AddItem(item, list(listId), false, false));
    }

    // Names the songs S0, S1 and so on in the order they are added, so that a row order can be
    // read straight from the string that stored() returns.
    void addSongs(int count)
    {
        for (int i = 0; i < count; ++i)
            add("Music", "S" + juce::String(i));
    }

    // The view, laid out, in the stored order.
    std::unique_ptr<ListLocal> makeView()
    {
        // The view is given a size because its rows and its drop line depend on the layout, and
        // sorted forwards by column 1, which makes row numbers match positions in the library
        // list. The short pump delivers the messages this causes before a test reads any row.
        auto view = std::make_unique<ListLocal>(list(listId), juce::String(), juce::Uuid::null());
        view->setSize(500, 300);
        view->GetTable()->getHeader().setSortColumnId(1, true);
        pump(20);
        return view;
    }

    // Runs the message loop for up to 100 * 20 ms, about two seconds, and stops as soon as the
    // condition holds. The condition is evaluated many times and once more at the end, so it
    // should have no side effects.
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 100 && !condition(); ++i)
            pump(20);
        return condition();
    }

    // The names of the library list's items in their stored order.
    juce::String stored()
    {
        // Reads the library's list and not the view, so the result does not depend on the sort
        // direction or on a rebuild the view has yet to do.
        juce::StringArray names;
        for (int i = 0; i < list(listId)->GetNumChildren(); ++i)
            names.add(list(listId)->GetChild(i)->GetName(false));
        return names.joinIntoString(",");
    }

    // Builds an event at a fixed point with the press and the current position equal and no drag,
    // for handing straight to the view's click methods. Only the modifiers and the click count
    // differ between tests.
    static juce::MouseEvent click(juce::Component& on, juce::ModifierKeys mods, int clicks = 1)
    {
        const juce::Point<float> at(10.0f, 10.0f);
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on,
                 now, at, now, clicks, false };
    }

    static void select(ListLocal& view, std::initializer_list<int> rows)
    {
        // The rows below are added without deselecting the others, so the old selection has to be
        // cleared first.
        view.GetTable()->deselectAllRows();
        for (int row : rows)
            view.GetTable()->selectRow(row, false, false);
    }

    RecordingTransport player;
    LibraryEvents events;
    CTUEffectManager* effects = nullptr;
    juce::Uuid listId;
};

TEST_F(ListCommandsTest, RemovingRowsTwoFiveAndNineTellsTheListOnceAndARefusalKeepsThem)
{
    addSongs(10);
    auto view = makeView();
    select(*view, { 2, 5, 9 });
    // The answerer captures this variable by reference, so assigning a new value changes the next
    // reply without installing another answerer.
    int answer = DialogManager::kCancel;
    int boxes = 0;
    DialogManager::setAnswerer([&](Tumbra::AlertBox&) {
        ++boxes;
        return answer;
    });
    view->RemoveSelectedItems();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(stored(), "S0,S1,S2,S3,S4,S5,S6,S7,S8,S9") << "refused";
    EXPECT_EQ(events.listChanges, 0);
    EXPECT_EQ(view->GetSelectedRows().size(), 3);

    answer = DialogManager::kOK;
    view->RemoveSelectedItems();
    // The rows refer to the list as it was when selected: S2, S5 and S9 go. Had S2 been taken out
    // first and the numbers then used unchanged, row 5 would have meant S6.
    EXPECT_EQ(stored(), "S0,S1,S3,S4,S6,S7,S8");
    EXPECT_EQ(events.listChanges, 1);
    EXPECT_EQ(events.removals, 0) << "one notification for the list, none per item";
    EXPECT_EQ(view->GetSelectedRows().size(), 0);
    // The library's list is changed at once, but the view follows through the message loop, so its
    // row count has to be waited for.
    ASSERT_TRUE(waitFor([&] { return view->getNumRows() == 7; })) << "the list rebuilds itself";

    // The delete key removes too, but not in the iTunes list view.
    select(*view, { 0 });
    GuiManager::sm_pInstance->setiTunesListShown(true, false);
    view->deleteKeyPressed(0);
    // Still 2, one box for the refusal and one for the accepted removal: in the iTunes list view
    // the key does not even ask.
    EXPECT_EQ(boxes, 2);
    GuiManager::sm_pInstance->setiTunesListShown(false, false);
    view->deleteKeyPressed(0);
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(stored(), "S1,S3,S4,S6,S7,S8");
}

// Removing originals from a master list takes their aliases along, each with
// a notification of its own: that shows the order of the removals.
TEST_F(ListCommandsTest, RemovalRunsFromTheHighestSelectedRowDown)
{
    addSongs(10);
    auto* master = library->GetMasterSourceList("Music");
    // The master list can already hold songs from the template, so rows are counted from the first
    // new one. With 3 songs there before, first is 13 - 10 = 3 and S2 is row 5.
    const int first = master->GetNumChildren() - 10; // the new songs come last
    library->SetSelectedLibraryByID(master->GetID(), true);
    ListLocal view(master, {}, juce::Uuid::null());
    view.GetTable()->getHeader().setSortColumnId(1, true);
    // Checks that a row in the view has the same number as the song's place in the master list,
    // which the selection below relies on.
    ASSERT_EQ(view.GetChildXml(first)->getStringAttribute("Name"), "S0");
    select(view, { first + 2, first + 5, first + 9 });
    DialogManager::setAnswerer([](Tumbra::AlertBox&) { return DialogManager::kOK; });
    view.RemoveSelectedItems();
    // removeDuplicates keeps the first occurrence of each name, so the result is the order in
    // which the songs were first reported, however many aliases followed.
    events.removed.removeDuplicates(false); // each original has aliases in the user list and the list's copy
    EXPECT_EQ(events.removed.joinIntoString(","), "S9,S5,S2");
    EXPECT_EQ(events.listChanges, 1);
    EXPECT_EQ(stored(), "S0,S1,S3,S4,S6,S7,S8") << "their aliases went with them";
}

TEST_F(ListCommandsTest, DropsAnchorAfterTheRowAboveTheLineOrBelowItWhenSortedBackwards)
{
    addSongs(6);
    auto view = makeView();
    const int h = ListLocal::kRowHeight, header = ListLocal::kHeaderHeight;
    // The line lies at the top of the fourth row, three whole rows below the header. Positions
    // passed to the drag methods include the header's height.
    const int betweenThirdAndFourth = header + 3 * h;

    // Dragging over the list moves the line; leaving the list area hides it.
    view->OnTUTableListBoxItemDragMove(view->GetTable(), {}, nullptr, 50, betweenThirdAndFourth + 4);
    // A pointer 4 pixels into the fourth row still belongs to the line above it, so the indicator
    // goes to the edge between rows and not to the pointer.
    EXPECT_EQ(view->GetDropIndicator(), betweenThirdAndFourth);
    view->OnTUTableListBoxItemDragMove(view->GetTable(), {}, nullptr, 50, 250);
    EXPECT_EQ(view->GetDropIndicator(), header + 6 * h) << "below the last row: after it";
    view->OnTUTableListBoxItemDragMove(view->GetTable(), {}, nullptr, 50, 5);
    EXPECT_EQ(view->GetDropIndicator(), -1) << "over the header";
    view->OnTUTableListBoxItemDragMove(view->GetTable(), {}, nullptr, 50, header + 2);
    EXPECT_EQ(view->GetDropIndicator(), header);
    view->OnTUTableListBoxItemDragExit(view->GetTable(), {}, nullptr);
    EXPECT_EQ(view->GetDropIndicator(), -1);

    // Forwards: S5 and S4 dragged (in that order) go after S2, the row above.
    auto drag = [&](std::initializer_list<int> rows) {
        // A SparseSet keeps its rows sorted, so the description lists them from the top down
        // whatever order the caller names them in.
        juce::SparseSet<int> set;
        for (int row : rows)
            set.addRange({ row, row + 1 });
        return view->getDragSourceDescription(set).toString();
    };
    const auto s4s5 = drag({ 4, 5 });
    view->OnTUTableListBoxItemDragMove(view->GetTable(), s4s5, nullptr, 50, betweenThirdAndFourth);
    view->OnTUTableListBoxItemDropped(view->GetTable(), s4s5, nullptr, 50, betweenThirdAndFourth);
    // S2, in row 2 above the line, is the anchor. S4 and S5 follow it in their dragged order and
    // S3, which was below the line, ends up last.
    EXPECT_EQ(stored(), "S0,S1,S2,S4,S5,S3");
    EXPECT_EQ(view->GetDropIndicator(), -1);
    // The next drag picks its item by row number, so the view has to show the new order first; row
    // 5 is S3 from then on.
    ASSERT_TRUE(waitFor([&] { return view->GetChildXml(3)->getStringAttribute("Name") == "S4"; }));

    // The very top of the list: the items move to the front.
    const auto s3 = drag({ 5 });
    // At the first line there is no row above to act as the anchor, so the item goes to the front
    // of the list.
    view->OnTUTableListBoxItemDropped(view->GetTable(), s3, nullptr, 50, header + 2);
    EXPECT_EQ(stored(), "S3,S0,S1,S2,S4,S5");
    ASSERT_TRUE(waitFor([&] { return view->GetChildXml(0)->getStringAttribute("Name") == "S3"; }));

    // Backwards the rows show S5 S4 S2 S1 S0 S3; S0 and S3 dragged onto the
    // line between the third and the fourth row land after S1, the row below
    // it, and show at the line in the order they were dragged.
    view->GetTable()->getHeader().setSortColumnId(1, false);
    // The table header reports a new sort order through an asynchronous update, so the rows are
    // read only after messages have run.
    pump(20);
    ASSERT_EQ(view->GetChildXml(3)->getStringAttribute("Name"), "S1");
    const auto s0s3 = drag({ 4, 5 });
    view->OnTUTableListBoxItemDropped(view->GetTable(), s0s3, nullptr, 50, betweenThirdAndFourth);
    // Rows 4 and 5 are S0 and S3, and S1 is the anchor below the line. They are stored after it in
    // reverse, S1, S3, S0, because the backwards view turns them round again: it then shows S5 S4
    // S2 S0 S3 S1, with S0 at the line.
    EXPECT_EQ(stored(), "S1,S3,S0,S2,S4,S5");
    ASSERT_TRUE(waitFor([&] { return view->GetChildXml(3)->getStringAttribute("Name") == "S0"; }));
    EXPECT_EQ(view->GetChildXml(4)->getStringAttribute("Name"), "S3");

    // Outside the list, or no XML: nothing moves.
    view->OnTUTableListBoxItemDropped(view->GetTable(), s0s3, nullptr, 50, 5);
    // This drop is at a valid line, so the unreadable description alone is the reason nothing
    // moves; the one before it had a good description but a position over the header.
    view->OnTUTableListBoxItemDropped(view->GetTable(), "not xml", nullptr, 50, betweenThirdAndFourth);
    EXPECT_EQ(stored(), "S1,S3,S0,S2,S4,S5");
}

TEST_F(ListCommandsTest, TheDragDescriptionNamesEveryRowInOrder)
{
    auto* song = add("Music", "Take");
    auto* program = add("Effect_300", "Lead");
    auto view = makeView();
    juce::SparseSet<int> rows;
    // A juce::Range leaves out its end, so { 0, 2 } stands for rows 0 and 1.
    rows.addRange({ 0, 2 });
    const auto text = view->getDragSourceDescription(rows).toString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("LibraryItems"));
    ASSERT_EQ(xml->getNumChildElements(), 2);
    // Both pointers come from add and are the aliases in the list, in the order of the rows, so
    // element i of the XML can be compared with items[i].
    const CTUItemData* items[] = { song, program };
    for (int i = 0; i < 2; ++i)
    {
        const auto* entry = xml->getChildElement(i);
        EXPECT_EQ(entry->getStringAttribute("ID"), Tumbra::IdentifierToText(items[i]->GetID()));
        EXPECT_EQ(entry->getStringAttribute("OriginalID"), Tumbra::IdentifierToText(items[i]->GetOriginalID()));
        EXPECT_NE(entry->getStringAttribute("ID"), entry->getStringAttribute("OriginalID")) << "list rows are aliases";
    }
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("Type"), "Effect_300");
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("Name"), "Lead");
}

TEST_F(ListCommandsTest, DroppedFilesAndFoldersAreImportedIntoTheListAndTheLastIsRevealed)
{
    add("Music", "Already");
    auto view = makeView();
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto folder = home.getChildFile("drops");
    auto program = [](const juce::File& file, const juce::String& name) {
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<Item Type=\"Effect_300\" TumbraVersion=\"3.05.0\" Name=\"" + name + "\"/>");
    };
    // The files are written with folder b before folder a. The expected order below, First before
    // Second, therefore cannot come from the order of their creation.
    program(folder.getChildFile("b/Second.tug"), "Second");
    program(folder.getChildFile("a/First.tug"), "First");
    program(home.getChildFile("Loose.tug"), "Loose");
    home.getChildFile("notes.txt").replaceWithText("no program");

    view->OnTUTableListBoxFilesDropped(view->GetTable(),
                                       { folder.getFullPathName(), home.getChildFile("notes.txt").getFullPathName(),
                                         "relative/Loose.tug", home.getChildFile("Loose.tug").getFullPathName() },
                                       50, 30);
    // The folder's programs are found in its subfolders and come in as a group at the folder's
    // place in the drop. The text file adds nothing, and neither does the relative path: Loose
    // appears once, from its full path.
    EXPECT_EQ(stored(), "Already,First,Second,Loose");
    ASSERT_FALSE(events.shown.isEmpty());
    // The item to be shown is the alias in this list at index 3, the last one imported, and not
    // its original in the master list.
    EXPECT_EQ(events.shown.getLast(), list(listId)->GetChild(3)->GetID());
    ASSERT_TRUE(waitFor([&] { return view->getNumRows() == 4; }));
}

// A folder dragged onto the list from another program by X drag and drop:
// an editable list takes in what the folder holds; a fixed list takes
// nothing (the framework says yes to every drag, so only the library tells).
TEST_F(ListCommandsTest, AFolderDraggedInFromAnotherProgramComesIntoAnEditableListOnly)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Dragged In");
    for (const char* name : { "First", "Live/Second" })
    {
        // "Live/Second" puts a program one folder deeper; the name written into its XML is the
        // part after the last slash, "Second".
        const auto file = folder.getChildFile(juce::String(name) + ".tug");
        file.getParentDirectory().createDirectory();
        file.replaceWithText("<Item Type=\"Effect_300\" TumbraVersion=\"3.05.0\" Name=\""
                             + juce::String(name).fromLastOccurrenceOf("/", false, false) + "\"/>");
    }
    folder.getChildFile("notes.txt").replaceWithText("nothing to import");

    struct Case
    {
        const char* what;
        juce::Uuid list;
        const char* after; // the editable list afterwards
        int programsAdded;
    };
    auto* programs = library->GetMasterSourceList("Effect");
    // Taken once for both cases. The fixed list comes first and adds nothing, so the same number
    // still holds when the editable list adds its two.
    const int before = programs->GetNumChildren();
    for (const auto& c : { Case { "fixed", CTULibraryManager::kAllEffectsID, "", 0 },
                           Case { "editable", listId, "First,Second", 2 } })
    {
        SCOPED_TRACE(c.what);
        ListLocal view(list(c.list), juce::String(), juce::Uuid::null());
        view.setBounds(100, 100, 500, 300);
        view.GetTable()->getHeader().setSortColumnId(1, true);
        // A drop from another process is aimed at a window on the screen, so the view needs one of
        // its own here, unlike in the tests that call the drop methods directly.
        view.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        view.setVisible(true);
        view.toFront(true);
        // The dropper is told screen coordinates, so the window must really be up and in front
        // before it starts.
        ASSERT_TRUE(tumbra::test::pumpUntilFocused(view));
        const auto at = view.GetTable()->getScreenBounds().getCentre();
        juce::ChildProcess dropper;
        ASSERT_TRUE(dropper.start({ TUMBRA_XDND_DROP, juce::String(at.x), juce::String(at.y), folder.getFullPathName() }, 0));
        // The loop keeps the messages running while the other process works, because this thread
        // has to answer its drag. Simply waiting for the process would leave both sides stuck. The
        // limit is 1000 * 20 ms, about 20 seconds.
        for (int i = 0; i < 1000 && dropper.isRunning(); ++i)
            pump(20);
        ASSERT_FALSE(dropper.isRunning());
        // The toolkit hands the drop on from its message loop.
        waitFor([&] { return programs->GetNumChildren() == before + c.programsAdded; });
        // Both cases look at "Mine": it must stay empty after the drop on the fixed list and hold
        // both programs after the second drop.
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(programs->GetNumChildren(), before + c.programsAdded);
    }
}

TEST_F(ListCommandsTest, SetToSongAddsAFrozenAutoChangeCopyAndAMarker)
{
    add("Music", "Song");
    auto* lead = add("Effect_300", "Lead");
    auto* space = add("QXR_300", "Space");
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(space, nullptr);
    auto view = makeView();
    auto* qxrMaster = library->GetMasterSourceList("QXR");
    auto* guitarMaster = library->GetMasterSourceList("Effect");
    // New items are appended, so the count before the click is also the index at which the copy is
    // found afterwards.
    const int qxrBefore = qxrMaster->GetNumChildren(), guitarBefore = guitarMaster->GetNumChildren();

    // Row 2 is "Space" and column 11 holds the set to song button. The time comes from the cell,
    // which has already held it within the song, and is passed on to the marker unchanged.
    view->OnTUMainListButtonClicked(nullptr, 2, 11, 12.5, nullptr);
    ASSERT_EQ(player.markers.size(), 1u);
    const auto& marker = player.markers[0];
    EXPECT_DOUBLE_EQ(marker.seconds, 12.5);
    // A marker names one program: for a QXR row the guitar ID stays null and the switch is 1,
    // while the guitar row further down gives the opposite, a null QXR ID and the switch at 0.
    EXPECT_TRUE(marker.guitar.isNull());
    EXPECT_EQ(marker.qxrSwitch, 1);
    EXPECT_EQ(marker.flags, 0);
    EXPECT_FALSE(marker.selected);
    EXPECT_TRUE(marker.autoChangeOn);
    ASSERT_EQ(qxrMaster->GetNumChildren(), qxrBefore + 1);
    auto* copy = qxrMaster->GetChild(qxrBefore);
    EXPECT_EQ(copy->GetID(), marker.qxr);
    // The copy's ID and original ID are the same, so it is an original of its own and not an
    // alias. Later edits to the listed program therefore leave the marker's copy as it was.
    EXPECT_EQ(copy->GetOriginalID(), marker.qxr);
    EXPECT_TRUE(copy->GetXml()->getBoolAttribute("AutoChange"));
    EXPECT_EQ(copy->GetName(false), "Space");
    EXPECT_FALSE(space->GetXml()->hasAttribute("AutoChange")) << "the listed program is untouched";
    EXPECT_EQ(list(listId)->GetNumChildren(), 3) << "the copy stays out of the list";

    view->OnTUMainListButtonClicked(nullptr, 1, 11, 3.0, nullptr);
    ASSERT_EQ(player.markers.size(), 2u);
    EXPECT_EQ(player.markers[1].qxrSwitch, 0);
    EXPECT_TRUE(player.markers[1].qxr.isNull());
    ASSERT_EQ(guitarMaster->GetNumChildren(), guitarBefore + 1);
    EXPECT_EQ(guitarMaster->GetChild(guitarBefore)->GetID(), player.markers[1].guitar);

    // A song row, and a button of another column, add nothing.
    view->OnTUMainListButtonClicked(nullptr, 0, 11, 3.0, nullptr);
    view->OnTUMainListButtonClicked(nullptr, 2, 10, 3.0, nullptr);
    EXPECT_EQ(player.markers.size(), 2u);
    EXPECT_EQ(qxrMaster->GetNumChildren(), qxrBefore + 1);
}

TEST_F(ListCommandsTest, PerformingRowsSwitchesSongsAndLoadsProgramsWhichTheStatusCellsThenMark)
{
    auto* song = add("Music", "Song");
    auto* lead = add("Effect_300", "Lead");
    auto* space = add("QXR_300", "Space");
    add("Music", "Gone");
    auto view = makeView();
    auto status = [&](int row) {
        // With no existing component to reuse, the view makes a new cell that the caller owns,
        // hence the unique_ptr. The status is copied out before the cell is deleted. The reference
        // cast throws if column 1 does not hold a number cell.
        std::unique_ptr<juce::Component> cell(view->refreshComponentForCell(row, 1, false, nullptr));
        return dynamic_cast<ListCellNumber&>(*cell).m_iStatus;
    };

    view->cellDoubleClicked(0, 10, click(*view, {}, 2));
    // The player is given the alias in the list, as its ID shows, and not the original from the
    // master list.
    EXPECT_EQ(player.switched, juce::Array<juce::Uuid>({ song->GetID() }));

    view->cellDoubleClicked(1, 10, click(*view, {}, 2));
    ASSERT_NE(effects->GetWorkingGuitarItem(), nullptr);
    // The working item need not be the row's own alias, so the two are matched by the original
    // they share. The status cells are then checked to mark row 1 and leave row 2 plain.
    EXPECT_EQ(effects->GetWorkingGuitarItem()->GetOriginalID(), lead->GetOriginalID());
    EXPECT_EQ(status(1), ListCellNumber::kCurrentGuitarProgram);
    EXPECT_EQ(status(2), ListCellNumber::kNone);

    // Return with several rows performs the first of them.
    select(*view, { 2, 3 });
    // Row 3 is passed as the current row, yet row 2 is the one performed. The count of switched
    // songs below stays at 1, which shows that the song in row 3 was not played.
    view->returnKeyPressed(3);
    ASSERT_NE(effects->GetWorkingQXRItem(), nullptr);
    EXPECT_EQ(effects->GetWorkingQXRItem()->GetOriginalID(), space->GetOriginalID());
    EXPECT_EQ(status(2), ListCellNumber::kCurrentQXRProgram);
    EXPECT_EQ(player.switched.size(), 1);

    // A row whose item has left the library does nothing.
    library->RemoveItem(list(listId)->GetChild(3)->GetID(), list(listId), false);
    // No messages run between the removal and this click, so the view may still list the row
    // although its item is gone. The click has to cope with that.
    view->cellDoubleClicked(3, 10, click(*view, {}, 2));
    EXPECT_EQ(player.switched.size(), 1);
}

// The local list with its row menu caught instead of shown.
class MenuCatchingList : public ListLocal
{
public:
    using ListLocal::ListLocal;
    int menus = 0;

protected:
    void ShowCellMenu(juce::PopupMenu menu) override
    {
        // The menu is counted and then dropped, so no popup opens and the test does not wait for a
        // choice.
        ++menus;
        EXPECT_EQ(menu.getNumItems(), 3);
    }
};

TEST_F(ListCommandsTest, ClicksVerifyTheItemAndOnlyAPopupClickOutsideTheITunesViewShowsTheMenu)
{
    add("Music", "Missing", "Path=\"/nowhere/missing.mp3\"");
    add("Music", "Other");
    MenuCatchingList view(list(listId), {}, juce::Uuid::null());
    auto* xml = list(listId)->GetChild(0)->GetXml();

    view.cellClicked(1, 10, click(view, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(view.menus, 0) << "a plain click";
    view.cellClicked(1, 10, click(view, juce::ModifierKeys::rightButtonModifier));
    // A left click with ctrl held asks for the menu just as a right click does, so these two
    // clicks bring the count from 0 to 2.
    view.cellClicked(1, 10, click(view, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(view.menus, 2);

    GuiManager::sm_pInstance->setiTunesListShown(true, false);
    view.cellClicked(0, 10, click(view, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(view.menus, 2) << "no menu in the iTunes view";
    // Up to here the clicks went to row 1, and this one is on row 0, whose path leads nowhere. The
    // mark on its XML shows that the check of the file does not depend on the menu being shown.
    EXPECT_TRUE(xml->getBoolAttribute("Invalid")) << "but the item is verified again";
}

TEST_F(ListCommandsTest, TheRowMenuDisablesSingleRowEntriesForSeveralRows)
{
    addSongs(2);
    auto view = makeView();
    auto entries = [&](std::initializer_list<int> rows) {
        juce::SparseSet<int> set;
        for (int row : rows)
            set.addRange({ row, row + 1 });
        juce::StringArray result;
        auto menu = view->getCellMenu(set);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            // Writes each entry as its ID followed by + or - for enabled or disabled, and ! if
            // ticked. "1- 2+ 3+" is a menu whose first entry is disabled and which has no ticks.
            result.add(juce::String(item.itemID) + (item.isEnabled ? "+" : "-") + (item.isTicked ? "!" : ""));
        }
        return result.joinIntoString(" ");
    };
    EXPECT_EQ(entries({ 0 }), "1+ 2+ 3+");
    // An empty set of rows is treated like a single row: the first entry stays enabled. It is
    // switched off from two rows on.
    EXPECT_EQ(entries({}), "1+ 2+ 3+");
    EXPECT_EQ(entries({ 0, 1 }), "1- 2+ 3+");
}

TEST_F(ListCommandsTest, GetInfoOpensTheDialogOverTheMainPaneAndClosingItHandsBack)
{
    {
        auto empty = makeView();
        empty->ShowGetInfo();
        EXPECT_EQ(empty->GetItemInfoPane(), nullptr) << "an empty list has no row 0";
    }
    addSongs(2);
    auto view = makeView();
    view->ShowGetInfo(); // no selection: row 0
    ASSERT_NE(view->GetItemInfo(), nullptr);
    // Compared by original ID, so the check holds whether the dialog was given the alias or the
    // original.
    EXPECT_EQ(view->GetItemInfo()->getItem()->GetOriginalID(), list(listId)->GetChild(0)->GetOriginalID());
    view->exitItemInfo();
    // The pane is deleted through the message loop after the dialog hands back, so this lets the
    // first one go before the next is opened.
    pump(50);

    select(*view, { 1 });
    view->PerformMenuResult(ListLocal::kMenuGetInfo);
    auto* dialog = view->GetItemInfo();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getItem()->GetOriginalID(), list(listId)->GetChild(1)->GetOriginalID());
    // The opener is how the dialog finds the view to hand back to when it closes.
    EXPECT_EQ(dialog->opener, view.get());
    EXPECT_EQ(dialog->getAction(), ItemInfoBase::kActionEdit);
    auto* pane = view->GetItemInfoPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->getParentComponent(), &windows.pane);
    EXPECT_EQ(pane->getContent(), dialog);

    // A SafePointer turns null when its component is deleted, which lets the test see the deletion
    // without touching a dead pointer.
    juce::Component::SafePointer<juce::Component> watch(pane);
    // triggerClick only posts the click, so the dialog closes once the message loop runs.
    dialog->getCancelButton().triggerClick();
    ASSERT_TRUE(waitFor([&] { return watch == nullptr; })) << "the pane is deleted once the dialog hands back";
    EXPECT_EQ(view->GetItemInfo(), nullptr);

    // Still open when the list goes: the list deletes it.
    view->ShowGetInfo();
    watch = view->GetItemInfoPane();
    // Makes sure a pane was really open; otherwise the null check after the list's deletion would
    // prove nothing.
    ASSERT_NE(watch, nullptr);
    view.reset();
    EXPECT_EQ(watch, nullptr);
}
TEST_F(ListCommandsTest, TheMenuStateNeverSwitchesPreferencesOff)
{
    // The base fixture makes no command manager, so this test creates one and destroys it at the
    // end.
    auto* commands = CommandManager::CreateInstance();
    addSongs(1);
    auto view = makeView();
    GuiManager::sm_pInstance->SetMainListView(view.get());
    auto preferencesEnabled = [&] {
        // getCommandInfo fills in the flags as a menu would ask for them, and the command counts
        // as enabled when the isDisabled bit is clear.
        juce::ApplicationCommandInfo info(CommandManager::kPreferencesCommandID);
        commands->getCommandInfo(CommandManager::kPreferencesCommandID, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    view->GetTable()->deselectAllRows();
    view->UpdateMenus();
    EXPECT_TRUE(preferencesEnabled()) << "no selection";
    select(*view, { 0 });
    view->UpdateMenus();
    EXPECT_TRUE(preferencesEnabled());
    // The GUI manager must let go of the view before the view is deleted on the next line, or it
    // would keep a pointer to a dead component.
    GuiManager::sm_pInstance->SetMainListView(nullptr);
    view.reset();
    CommandManager::DestroyInstance();
}

TEST_F(ListCommandsTest, UploadAsksForALoginThenChecksEverySelectedItem)
{
    Preferences::CreateInstance()->Load();
    // Credentials are kept in memory for this test, so the user's real secret store is neither
    // read nor changed. Dropping the online instance afterwards makes the next use start from the
    // empty store, that is, logged out.
    platform::secret::replaceSessionStore(platform::secret::makeMemoryStore());
    Tumbra::TumbraOnlineAPI::deleteInstance();
    add("Music", "Theirs", "Author=\"bob\"");
    add("Music", "Mine", "Author=\"alice\"");
    add("Music", "Fresh");
    add("Music", "Also theirs", "Author=\"carol\"");
    auto view = makeView();
    // The four rows cover the cases: an item by someone else, one by the user who logs in below,
    // one with no author, and a second one by someone else.
    select(*view, { 0, 1, 2, 3 });
    juce::StringArray boxes;
    DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
        boxes.add(box.getName() + ": " + box.getMessage());
        return 3; // the login offer's Cancel; any other box has one button
    });
    view->PerformMenuResult(ListLocal::kMenuUpload);
    ASSERT_EQ(boxes.size(), 1) << "logged out: the login offer, and nothing once it is refused";

    boxes.clear();
    // The instance that found nobody logged in is dropped before the login is stored, so the next
    // one starts with the credentials in place.
    Tumbra::TumbraOnlineAPI::deleteInstance();
    Tumbra::OnlineCredentialStore(platform::secret::sessionStore("Tumbra")).store("alice", "hash");
    view->UploadSelectedItems();
    // Two boxes for four rows: bob's and carol's items are refused, each with its name as the
    // title, while alice's own and the one without an author raise none. The second box also shows
    // that the first refusal does not end the loop.
    ASSERT_EQ(boxes.size(), 2) << boxes.joinIntoString(" | ");
    EXPECT_TRUE(boxes[0].startsWith("Theirs: "));
    EXPECT_TRUE(boxes[1].startsWith("Also theirs: "));
    // The online instance, the stored login and the preferences are shared by the whole process
    // and the base fixture does not reset them, so they are cleared here for the tests that
    // follow.
    Tumbra::TumbraOnlineAPI::deleteInstance();
    Tumbra::OnlineCredentialStore(platform::secret::sessionStore("Tumbra")).remove();
    Preferences::DestroyInstance();
}
} // namespace
