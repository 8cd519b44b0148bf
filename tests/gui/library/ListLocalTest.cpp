// The local list on a real library: its private copy, the search, the
// notifications, sorting and the cells it makes.
#include "gui/library/ListCellsOnline.h"
#include "gui/library/ListLocal.h"
#include "gui/library/ListSortSteps.h"
#include "gui/library/ListTableSupport.h"
#include "library/TUGuidManager.h"
#include "tests/gui/library/LibraryTableFixture.h"

#include <functional>
#include <thread>

using librarytabletest::LibraryTableTest;

namespace
{
// Gives every test two source lists, of which the first holds three songs and is the selected
// library. A test builds its view on one of these lists, changes the library through addTo, calls
// the view's listener methods itself and then pumps the message loop until the view has caught up.
// Rebuilds and searches finish only while messages run, so a check made right after a notification
// sees the old rows.
class ListLocalTest : public LibraryTableTest
{
protected:
    ListLocalTest()
    {
        listId = library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        otherId = library->AddNewSourceList("Other", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        // The order matters: songs[0] is Riff A, songs[1] Ballad and songs[2] Riff B. It differs
        // from the order by name, so a sort can be told from the stored order.
        for (auto* name : { "Riff A", "Ballad", "Riff B" })
            songs.push_back(addTo(listId, "Music", juce::String("Name=\"") + name + "\""));
        library->SetSelectedLibraryByID(listId, true);
    }

    ~ListLocalTest() override
    {
        // Runs before the base class is torn down, so the words of one test are gone and pending
        // messages have had time to run while the library still exists.
        search->SetSearchWords({}, false);
        pump(50);
    }

    // Returns the entry that the list made for the item, not the item itself. The two are
    // different objects, which is why tests compare or load songs by GetOriginalID.
    CTUItemData* addTo(const juce::Uuid& id, const juce::String& type, const juce::String& attributes)
    {
        auto* item = addItem(type, attributes);
        return dynamic_cast<CTUItemData*>(library->AddItem(item, list(id), false, false));
    }

    // Pumps until the condition holds or two seconds have passed.
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 100 && !condition(); ++i)
            pump(20);
        // Asks once more after the last pump, so a condition that this pump made true still
        // counts.
        return condition();
    }

    // Reads the names through the view's rows, top to bottom, so the result shows the order on
    // screen and not that of the library's list. Each row must have XML.
    static juce::StringArray names(ListLocal& view)
    {
        juce::StringArray result;
        for (int row = 0; row < view.getNumRows(); ++row)
            result.add(view.GetChildXml(row)->getStringAttribute("Name"));
        return result;
    }

    juce::Uuid listId, otherId;
    // The entries of the first list in the order they were added. Nothing here deletes them.
    std::vector<CTUItemData*> songs;
};

// A local list that tells which search it runs.
class SearchingList : public ListLocal
{
public:
    using ListLocal::ListLocal;
    // Copies the ID under the view's own lock, since results may arrive on another thread. The
    // copy stays valid after the view moves on to a new search.
    juce::Uuid runningSearch()
    {
        const juce::ScopedLock lock(m_mLock);
        return m_searchId;
    }
};

// The names in every list a view shows, as it hands each to the library.
class ShownLists : public CTULibraryListener
{
public:
    // Adds one string per notification, such as "Riff A,Riff B", so a list shown for a moment
    // stays on record after another replaces it. A null list adds an empty string.
    void OnTULibraryActiveSourceListChanged(CTULibraryManager*, CTUListData* list) override
    {
        juce::StringArray names;
        for (int i = 0; list != nullptr && i < list->GetNumChildren(); ++i)
            names.add(list->GetChild(i)->GetName(false));
        lists.add(names.joinIntoString(","));
    }
    juce::StringArray lists;
};

TEST_F(ListLocalTest, ASearchShowsTheTableWithItsFirstResultAndIgnoresStaleOnes)
{
    search->SetSearchWords("Riff", false);
    ListLocal view(list(listId), "Riff", juce::Uuid::null());
    view.setSize(500, 300);
    // No message has run since the view was built, so the search cannot have been taken yet and
    // the table must still be hidden.
    EXPECT_TRUE(view.isWaitingForSearch());
    EXPECT_FALSE(view.GetTable()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !view.isWaitingForSearch(); }));
    EXPECT_TRUE(view.GetTable()->isVisible());
    EXPECT_EQ(names(view).joinIntoString(","), "Riff A,Riff B");

    // A result of an older search changes nothing.
    juce::XmlElement stale("Library");
    // The stale result has no children. If the view took it, the two rows would drop to none, so
    // an unchanged count proves that it was ignored.
    view.OnTUSearchResultReturned(search, &stale, CTUGuidManager::NewID());
    pump(50);
    EXPECT_EQ(view.getNumRows(), 2);

    // Cleared words bring the whole list back; late results stay ignored.
    search->SetSearchWords({}, false);
    view.OnTUSearchSearchWordsChanged(search, {});
    ASSERT_TRUE(waitFor([&] { return view.getNumRows() == 3; }));
    // With no words set, a null ID must not pass for the answer to a current search. Taking this
    // empty result would replace the three rows with none.
    view.OnTUSearchResultReturned(search, &stale, juce::Uuid::null());
    pump(50);
    EXPECT_EQ(view.getNumRows(), 3);
    EXPECT_EQ(view.GetStringForEmptyLibrary(),
              CGRVResource::sm_pInstance->GetLocalizedString("ListView_SourceListEmpty"));
}

// The search thread leaves its result and the message thread takes it later:
// a result left for a search that the words replaced or cleared in between
// is never shown, not even for a moment.
TEST_F(ListLocalTest, AResultLeftForASearchSinceReplacedOrClearedIsNeverShown)
{
    search->SetSearchWords("Riff", false);
    SearchingList view(list(listId), "Riff", juce::Uuid::null());
    ASSERT_TRUE(waitFor([&] { return !view.isWaitingForSearch(); }));
    ShownLists shown;
    // Added only after the first search is done, so the record starts with the lists shown from
    // here on.
    library->AddListener(&shown);
    // What a search for "Ballad" would find.
    juce::XmlElement ballad("Library");
    // The parent element owns the child from here and deletes it at the end of the test.
    ballad.addChildElement(CTULibraryManager::CreateXmlOfListEntry(*songs[1]));
    const auto deliverFromAnotherThread = [&](const juce::Uuid& id) {
        // The join keeps the captured references valid and makes sure the result is left before
        // the message loop runs again. It also blocks the message thread, so the call must not
        // wait for that thread.
        std::thread([&] { view.OnTUSearchResultReturned(search, &ballad, id); }).join();
    };

    // New words: their search starts when the message loop runs next, after
    // the running search left its result.
    search->SetSearchWords("Riff B", false);
    view.OnTUSearchSearchWordsChanged(search, "Riff B");
    // The ID still belongs to the search for "Riff", so it matches at the moment of delivery. Only
    // a check made when the result is taken can turn it down.
    deliverFromAnotherThread(view.runningSearch());
    ASSERT_TRUE(waitFor([&] { return names(view).joinIntoString(",") == "Riff B"; }));

    // Words cleared after the running search left its result.
    deliverFromAnotherThread(view.runningSearch());
    search->SetSearchWords({}, false);
    view.OnTUSearchSearchWordsChanged(search, {});
    ASSERT_TRUE(waitFor([&] { return view.getNumRows() == 3; }));
    // Gives a late message the chance to swap the list before the final checks.
    pump(50);
    library->RemoveListener(&shown);
    EXPECT_EQ(view.getNumRows(), 3);
    // Compares whole strings, so "Riff A,Ballad,Riff B" does not match. Only a list with Ballad as
    // its single entry does, which is what the left result would have shown.
    EXPECT_FALSE(shown.lists.contains("Ballad")) << shown.lists.joinIntoString(" | ");
}

TEST_F(ListLocalTest, OnlyChangesToItsOwnListRebuildIt)
{
    ListLocal view(list(listId), {}, juce::Uuid::null());
    EXPECT_EQ(view.getNumRows(), 3);
    addTo(otherId, "Music", "Name=\"Elsewhere\"");
    view.OnTULibraryItemAdded(library, list(otherId), nullptr);
    pump(50);
    EXPECT_EQ(view.getNumRows(), 3);
    addTo(listId, "Music", "Name=\"Later\"");
    // The item is null in both notifications, so the list is what tells them apart.
    view.OnTULibraryItemAdded(library, list(listId), nullptr);
    ASSERT_TRUE(waitFor([&] { return view.getNumRows() == 4; }));
}

TEST_F(ListLocalTest, SortingHandsTheListToAPlayerOfTheSameListOnly)
{
    // The duplicate belongs to the caller and is given back with Release, hence the custom
    // deleter. The transport gets only the bare pointer.
    std::unique_ptr<CTUListData, void (*)(CTUListData*)> other(library->DuplicateSourceList(list(otherId), {}),
                                                              [](CTUListData* l) { l->Release(); });
    transport.playing = other.get();
    ListLocal view(list(listId), {}, juce::Uuid::null());
    EXPECT_EQ(transport.playing, other.get()) << "another list keeps playing";

    std::unique_ptr<CTUListData, void (*)(CTUListData*)> same(library->DuplicateSourceList(list(listId), {}),
                                                             [](CTUListData* l) { l->Release(); });
    // The player now holds a different object from the view's list, but one made from the same
    // source list. Sorting must therefore replace the pointer, not merely find it equal.
    transport.playing = same.get();
    view.GetTable()->getHeader().setSortColumnId(10, true); // by name
    pump(50);
    EXPECT_EQ(transport.playing, view.GetSourceList());
    EXPECT_EQ(names(view).joinIntoString(","), "Ballad,Riff A,Riff B");
    EXPECT_EQ(view.GetSelectedRows().size(), 0);
    // Sorting by column 1 brings back the order in which the songs were added.
    view.GetTable()->getHeader().setSortColumnId(1, true);
    pump(50);
    EXPECT_EQ(names(view).joinIntoString(","), "Riff A,Ballad,Riff B") << "the stored order";
}

// Clearing the words made the whole list again in one step, which held the
// window for a large library. The whole list from before the search comes
// back as it was, unless the library changed meanwhile: then it is made
// again, and shows the change.
TEST_F(ListLocalTest, ClearedWordsBringBackTheWholeListOrOneMadeAgainAfterAChange)
{
    ListLocal view(list(listId), {}, juce::Uuid::null());
    // Kept to compare identity later: equal names alone would not tell the old list from a new one
    // with the same content.
    auto* const whole = view.GetSourceList();
    const auto searchFor = [&](const juce::String& words, int rows) {
        search->SetSearchWords(words, false);
        view.OnTUSearchSearchWordsChanged(search, words);
        // The row count alone is not enough, because it can already fit while work is still
        // pending. The next step must start from a view at rest.
        return waitFor([&] { return view.getNumRows() == rows && view.isIdle(); });
    };
    ASSERT_TRUE(searchFor("Riff", 2));
    ASSERT_TRUE(searchFor({}, 3));
    EXPECT_EQ(view.GetSourceList(), whole) << "the list from before the search, not one made again";
    EXPECT_EQ(names(view).joinIntoString(","), "Riff A,Ballad,Riff B");

    ASSERT_TRUE(searchFor("Riff", 2));
    addTo(listId, "Music", "Name=\"Later\"");
    view.OnTULibraryItemAdded(library, list(listId), nullptr);
    // "Later" does not match "Riff", so the row count stays at 2 and only isIdle can tell that the
    // change has been dealt with.
    ASSERT_TRUE(waitFor([&] { return view.isIdle(); }));
    ASSERT_TRUE(searchFor({}, 4));
    EXPECT_EQ(names(view).joinIntoString(","), "Riff A,Ballad,Riff B,Later");

    // Words typed while the whole list is being made again after a change:
    // the list shown before the change never comes back.
    addTo(listId, "Music", "Name=\"Latest\"");
    view.OnTULibraryItemAdded(library, list(listId), nullptr);
    // No wait comes between the notification and the new words, so the search begins while the
    // rebuild is still due. Clearing the words must then give 5 rows, not the 4 from before the
    // change.
    ASSERT_TRUE(searchFor("Riff", 2));
    ASSERT_TRUE(searchFor({}, 5));
    EXPECT_EQ(names(view).joinIntoString(","), "Riff A,Ballad,Riff B,Later,Latest");
}

// A list of more songs than one message makes, rebuilt after a change while
// sorted by name, comes out as the list made and sorted at once.
TEST_F(ListLocalTest, AListMadeAgainASliceAtATimeIsTheListMadeAtOnce)
{
    // A fixed seed gives the same names on each run. Five letters and twenty numbers make at most
    // 100 different names, so many songs tie and their order among themselves is tested too.
    juce::Random random(5);
    // Two full steps and a remainder, so the rebuild cannot finish in one or two messages.
    for (int i = 0; i < 2 * ListLocal::kEntriesPerStep + 100; ++i)
        addTo(listId, "Music", "Name=\"" + juce::String::charToString(static_cast<juce::juce_wchar>('a' + random.nextInt(5)))
                                   + juce::String(random.nextInt(20)) + "\"");
    ListLocal view(list(listId), {}, juce::Uuid::null());
    // Set before the change, so the rebuild has to apply the sort itself and not just copy the
    // stored order.
    view.GetTable()->getHeader().setSortColumnId(10, false); // by name, backwards
    pump(50);
    addTo(listId, "Music", "Name=\"Last\"");
    view.OnTULibraryItemAdded(library, list(listId), nullptr);
    ASSERT_TRUE(waitFor([&] { return view.getNumRows() == list(listId)->GetNumChildren() && view.isIdle(); }));

    std::unique_ptr<CTUListData, void (*)(CTUListData*)> atOnce(library->DuplicateSourceList(list(listId), {}),
                                                               [](CTUListData* l) { l->Release(); });
    ListTables::sortList(*atOnce, "Name", {}, false);
    // The lists hold different objects, so the rows are matched by original ID. Comparing names
    // would miss two songs of the same name that changed places.
    for (int row = 0; row < view.getNumRows(); ++row)
        ASSERT_EQ(view.GetSourceList()->GetChild(row)->GetOriginalID(), atOnce->GetChild(row)->GetOriginalID()) << row;
}

// The order a sort made a step at a time over many runs and merges gives is
// the list's own sort's, for each kind of column and both ways, with keys
// and order numbers that repeat.
TEST(ListSortStepsTest, TheOrderIsTheListsOwnSortWhateverTheSteps)
{
    auto element = juce::parseXML("<Library ID=\"00000000000000000000000000000077\"/>");
    std::unique_ptr<CTUListData, void (*)(CTUListData*)> songs(
        dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(*element)), [](CTUListData* l) { l->Release(); });
    juce::Random random(3);
    // The names include a pair that differs only in case, one with an accented letter and an empty
    // one. The literal is split after \x89 because the c of "cho" is a hex digit and would
    // otherwise be read as part of the escape.
    const char* const names[] = { "alpha", "Alpha", "beta", "\xc3\x89" "cho", "gamma", "" };
    for (int i = 0; i < 5000; ++i)
    {
        // About a quarter of the songs have no BPM at all. The others share seven values from 0 to
        // 60, so both missing and equal keys occur.
        const juce::String bpm = random.nextInt(4) == 0 ? juce::String() : " BPM=\"" + juce::String(random.nextInt(7) * 10) + "\"";
        auto item = juce::parseXML("<Item ID=\"" + juce::String::toHexString(i + 1).paddedLeft('0', 32)
                                   + "\" Type=\"Music\" Name=\"" + juce::String::fromUTF8(names[random.nextInt(6)]) + "\""
                                   + bpm + "/>");
        auto* song = CTULibData::CreateDataWithXml(*item);
        // Gives numbers from -1 to 2998. With 5000 songs for 3000 numbers, repeats are certain, so
        // the order number alone cannot settle every tie.
        song->SetOrder(random.nextInt(3000) - 1);
        songs->AddChild(song);
    }
    std::vector<CTULibData*> first;
    for (int i = 0; i < songs->GetNumChildren(); ++i)
        first.push_back(songs->GetChild(i));
    const struct
    {
        const char* attribute;
        const char* valueType;
    } columns[] = { { "Status", "" }, { "Name", "" }, { "BPM", "Int" }, { "", "" } };
    for (const auto& column : columns)
        for (const bool forwards : { true, false })
        {
            // Puts the children back in their first order, since sortList below rearranges the
            // list itself. Without this, ties in one case could depend on the case before.
            ASSERT_TRUE(songs->SetChildOrder(first));
            ListSortSteps steps(*songs, column.attribute, column.valueType, forwards);
            int count = 0;
            // Counts the calls that left work to do. The call that finishes the sort returns true
            // and is not counted.
            while (!steps.step())
                ++count;
            const auto stepped = steps.takeOrder();
            // Sorts the same list in one call to get the expected order. The stepped order is
            // already held as separate pointers, so the two can be compared object by object.
            ListTables::sortList(*songs, column.attribute, column.valueType, forwards);
            ASSERT_EQ(stepped.size(), first.size());
            for (int i = 0; i < songs->GetNumChildren(); ++i)
                ASSERT_EQ(stepped[static_cast<std::size_t>(i)], songs->GetChild(i))
                    << column.attribute << (forwards ? " forwards" : " backwards") << ", at " << i;
            // The column without an attribute is left out of the check on the number of steps.
            if (column.attribute[0] != '\0')
            {
                EXPECT_GE(count, 5) << "no step did all the work";
            }
        }
}

TEST_F(ListLocalTest, StatusCellsMarkTheSongAndInvalidItems)
{
    ListLocal view(list(listId), {}, juce::Uuid::null());
    transport.song = songs[1]->GetOriginalID();
    std::unique_ptr<juce::Component> cell(view.refreshComponentForCell(1, 1, true, nullptr));
    auto* number = dynamic_cast<ListCellNumber*>(cell.get());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_iStatus, ListCellNumber::kLoadedSong);
    // The number shown counts from one, so row 1 gives 2.
    EXPECT_EQ(number->m_iNumber, 2);
    EXPECT_TRUE(number->m_bSelected);

    songs[1]->GetXml()->setAttribute("Invalid", true);
    // Hands the old cell over with release, since the view either returns it updated or deletes it
    // and returns another. Keeping ownership here could delete it twice. The song is still the
    // loaded one, so this also shows that an invalid item takes precedence.
    cell.reset(view.refreshComponentForCell(1, 1, false, cell.release()));
    EXPECT_EQ(dynamic_cast<ListCellNumber*>(cell.get())->m_iStatus, ListCellNumber::kInvalid);
    // The cell now serves row 0, a valid song that is not loaded, so the status from its former
    // row must not linger.
    cell.reset(view.refreshComponentForCell(0, 1, false, cell.release()));
    EXPECT_EQ(dynamic_cast<ListCellNumber*>(cell.get())->m_iStatus, ListCellNumber::kNone);
}

TEST_F(ListLocalTest, CellsByColumn)
{
    // Added after the three songs, so it becomes row 3. It is the one entry that is not music,
    // which the checks on column 11 need.
    auto* program = addTo(listId, "Effect", "Name=\"Lead\"");
    ASSERT_NE(program, nullptr);
    ListLocal view(list(listId), {}, juce::Uuid::null());
    ASSERT_EQ(view.getNumRows(), 4);

    EXPECT_EQ(view.refreshComponentForCell(0, 2, false, nullptr), nullptr) << "type: painted";
    std::unique_ptr<juce::Component> name(view.refreshComponentForCell(0, 10, false, nullptr));
    auto* label = dynamic_cast<ListCellLabelLocal*>(name.get());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetSearchButton()->isVisible());
    EXPECT_EQ(label->GetLabel()->getText(), "Riff A");

    std::unique_ptr<juce::Component> song(view.refreshComponentForCell(0, 11, false, nullptr));
    std::unique_ptr<juce::Component> prog(view.refreshComponentForCell(3, 11, false, nullptr));
    auto* songButton = dynamic_cast<ListCellButtonSetToSong*>(song.get());
    auto* progButton = dynamic_cast<ListCellButtonSetToSong*>(prog.get());
    ASSERT_NE(songButton, nullptr);
    ASSERT_NE(progButton, nullptr);
    // A song's row has the component but hides its button, while the effect's row shows it.
    EXPECT_FALSE(songButton->GetButton().isVisible());
    EXPECT_TRUE(progButton->GetButton().isVisible());
    EXPECT_FALSE(progButton->GetButton().isEnabled()) << "no song loaded";
    transport.song = songs[0]->GetOriginalID();
    // The button does not follow the transport by itself in this test: the cell is refreshed after
    // the song is set, and the new state is read from the returned component.
    prog.reset(view.refreshComponentForCell(3, 11, false, prog.release()));
    EXPECT_TRUE(dynamic_cast<ListCellButtonSetToSong*>(prog.get())->GetButton().isEnabled());
    EXPECT_EQ(dynamic_cast<ListCellButtonSetToSong*>(prog.get())->m_iRow, 3);
}

TEST_F(ListLocalTest, TheITunesListsLimits)
{
    auto* itunes = library->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true);
    ASSERT_NE(itunes, nullptr);
    library->AddItem(songs[0]->GetOriginal(true), itunes, false, false);
    library->AddItem(songs[1]->GetOriginal(true), itunes, false, false);
    // Selected before the view is built, just as listId is selected again before the second view
    // below.
    library->SetSelectedLibraryByID(CTULibraryManager::kITunesLibraryID, true);
    ListLocal view(itunes, {}, juce::Uuid::null());
    const auto& header = view.GetTable()->getHeader();
    for (int id : { 3, 11, 16, 22, 23, 24 })
        EXPECT_LT(header.getIndexOfColumnId(id, false), 0) << id;
    EXPECT_GE(header.getIndexOfColumnId(25, false), 0);
    ASSERT_TRUE(view.iTunesLibrary());
    ASSERT_EQ(view.getNumRows(), 2);
    view.GetTable()->selectRow(0);
    // The last argument asks to keep the earlier selection. With multiple selection on, this would
    // leave two rows selected.
    view.GetTable()->selectRow(1, false, false);
    EXPECT_EQ(view.GetSelectedRows().size(), 1) << "single rows only";
    std::unique_ptr<juce::Component> name(view.refreshComponentForCell(0, 10, false, nullptr));
    EXPECT_FALSE(dynamic_cast<ListCellLabelLocal*>(name.get())->GetSearchButton()->isVisible());

    // A view on an ordinary list has column 3 again, so the limits belong to the iTunes list and
    // do not carry over to views made later.
    library->SetSelectedLibraryByID(listId, true);
    ListLocal mine(list(listId), {}, juce::Uuid::null());
    EXPECT_GE(mine.GetTable()->getHeader().getIndexOfColumnId(3, false), 0);
}
} // namespace
