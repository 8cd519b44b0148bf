// The online list on the real search manager and online client against the
// stand-in exchange service: the search it sends, the rows it builds from
// the answer, their order, marks and cells.
#include "gui/library/ListCellsOnline.h"
#include "tests/gui/library/OnlineListFixture.h"

#include <gmock/gmock.h>

using onlinelisttest::OnlineListTest;
using testing::HasSubstr;

namespace
{
// Expected texts are looked up by key, so the tests hold in whichever language the resources are
// loaded.
juce::String localized(const char* key)
{
    return CGRVResource::sm_pInstance->GetLocalizedString(key);
}

// Gives null when the row has no component on screen or the cell is of another class. The list
// must therefore be large enough to show the row before the result is used.
ListCellNumber* numberCell(ListOnline& table, int row)
{
    return dynamic_cast<ListCellNumber*>(table.GetTable()->getCellComponent(1, row));
}

TEST_F(OnlineListTest, ANewListEmptiesTheOnlineLibraryAndShowsTheAnswerInOrder)
{
    auto* online = library->GetSpecialSourceListByID(CTULibraryManager::kTumbraNetID, true);
    ASSERT_NE(online, nullptr);
    // A result left from an earlier search, which must be gone once a new list exists.
    auto stale = juce::parseXML("<Item Type=\"Effect_300\" Name=\"Old result\" Place=\"Online\"/>");
    online->AddChild(CTULibData::CreateDataWithXml(*stale));
    // The blanks around the word must not reach the service: the request below has q=crunch.
    search->SetSearchWords(" crunch ", false);

    // The text passed here does not appear in the request; the words come from the search manager.
    ListOnline table(nullptr, "ignored");
    // Rows have cell components only while they are on screen, and the number cells of four rows
    // are read below.
    table.setSize(700, 300);
    // Checked before any waiting, so the constructor itself must empty the online library and
    // start the search.
    EXPECT_EQ(online->GetNumChildren(), 0);
    EXPECT_TRUE(table.isSearching());
    EXPECT_EQ(table.GetStringForEmptyLibrary(), localized("ListView_AccessingTumbraOnline"));

    ASSERT_TRUE(waitFor([&] { return table.getNumRows() == 4; }));
    EXPECT_FALSE(table.isSearching());
    EXPECT_EQ(names(table).joinIntoString(","), "Riff Crunch,Ballad Clean,Vocal Cut,Live Set");
    EXPECT_EQ(table.GetStringForEmptyLibrary(), juce::String());
    for (int row = 0; row < 4; ++row)
    {
        ASSERT_NE(numberCell(table, row), nullptr);
        // The numbers shown begin at 1 while the rows begin at 0.
        EXPECT_EQ(numberCell(table, row)->m_iNumber, row + 1);
    }
    const auto sent = searches();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0], HasSubstr("?q=crunch&s=all&n=100&f=fx&o=popular"));
}

// What is searched for follows the overlay and the editor, the order the
// stored preference.
TEST_F(OnlineListTest, TheSearchAsksForTheEditorsKindOrSetsAndTheStoredOrder)
{
    // The editor decides between fx (0) and qxr (1), but a shown set list asks for sulo with
    // either. The stored order 0 means popular, 1 latest and 2 download; with none stored it is
    // popular.
    struct Case
    {
        int editor;
        bool setList;
        int storedOrder; // -1: none stored
        const char* expected;
    };
    // The case without a stored order has to stay first, because the later ones write the
    // preference and nothing in the loop removes it.
    const Case cases[] = {
        { 0, false, -1, "f=fx&o=popular" },
        { 1, false, 1, "f=qxr&o=latest" },
        { 1, true, 2, "f=sulo&o=download" },
        { 0, true, 0, "f=sulo&o=popular" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        GuiManager::sm_pInstance->setEditor(c.editor);
        if (c.storedOrder >= 0)
            Preferences::sm_pInstance->SetAttribute("Search", {}, "OrderOnline", c.storedOrder);
        // The requests of earlier cases stay in the record, so each case waits for one more than
        // it started with.
        const auto before = searches().size();
        std::unique_ptr<ListOnline> table;
        // Showing the set list is enough to send the search; the test creates no list of its own
        // for these cases.
        if (c.setList)
            GuiManager::sm_pInstance->setSuloSetListShown(true, true);
        else
            table = std::make_unique<ListOnline>(nullptr, juce::String());
        ASSERT_TRUE(waitFor([&] { return searches().size() == before + 1; }));
        EXPECT_THAT(searches().back(), HasSubstr(c.expected));
        // The overlay and the list of this case are closed before the next one starts, so that the
        // next request can come only from its own list.
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
        table.reset();
        pump(50);
    }
}

TEST_F(OnlineListTest, StatusSortsGiveTheAnswerOrderBothWaysAndTimeSortsAsNumbers)
{
    auto table = openList();
    auto& header = table->GetTable()->getHeader();
    // The header reports a new sort order asynchronously, so the names are read after the message
    // loop has run.
    const auto sortBy = [&](int column, bool forwards) {
        header.setSortColumnId(column, forwards);
        pump(50);
        return names(*table).joinIntoString(",");
    };
    // The list opens in the order of the answer, which is also the forward order, so sorting
    // backwards first makes sure that a change is seen.
    EXPECT_EQ(sortBy(1, false), "Live Set,Vocal Cut,Ballad Clean,Riff Crunch");
    EXPECT_EQ(sortBy(1, true), "Riff Crunch,Ballad Clean,Vocal Cut,Live Set");
    // 200 s, 45 s, none, 90 s: as text "200" would come before "45".
    EXPECT_EQ(sortBy(17, true), "Vocal Cut,Ballad Clean,Live Set,Riff Crunch");
    // The number belongs to the place in the answer, not to the row: Vocal Cut is now in row 0 but
    // was third in the answer, so it still shows 3.
    EXPECT_EQ(numberCell(*table, 0)->m_iNumber, 3);
}

TEST_F(OnlineListTest, TheCurrentProgramsAreMarkedAndTheMarksFollowAProgramChange)
{
    auto table = openList();
    const int riff = rowNamed(*table, "Riff Crunch");
    const int ballad = rowNamed(*table, "Ballad Clean");
    const int vocal = rowNamed(*table, "Vocal Cut");
    // The guitar and the QXR program are current side by side, so two rows carry a mark at once,
    // each of its own kind.
    ASSERT_TRUE(effects->SetGuitarProgram(table->GetItem(riff), true));
    ASSERT_TRUE(effects->SetQXRProgram(table->GetItem(vocal), true));
    pump(100);
    EXPECT_EQ(numberCell(*table, riff)->m_iStatus, ListCellNumber::kCurrentGuitarProgram);
    EXPECT_EQ(numberCell(*table, vocal)->m_iStatus, ListCellNumber::kCurrentQXRProgram);
    EXPECT_EQ(numberCell(*table, ballad)->m_iStatus, ListCellNumber::kNone);

    // A local item that is a copy of the result (same original) marks it too.
    auto copy = juce::parseXML(juce::String("<Item Type=\"Effect_300\" Name=\"Mine\" ID=\"") + kBalladOriginal
                               + "\" OriginalID=\"" + kBalladOriginal + "\"/>");
    // This item is another object than the result in the list; the two share just the original
    // identifier, which is what the mark has to go by.
    auto* mine = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(*copy));
    ASSERT_TRUE(effects->SetGuitarProgram(mine, true));
    // The test gives up its reference only after the item has become the current program.
    mine->Release();
    pump(100);
    EXPECT_EQ(numberCell(*table, ballad)->m_iStatus, ListCellNumber::kCurrentGuitarProgram);
    // A new guitar program takes the mark away from the row that had it before.
    EXPECT_EQ(numberCell(*table, riff)->m_iStatus, ListCellNumber::kNone);

    // Ballad Clean is still the current guitar program here, so this also shows that the invalid
    // mark comes before the current one.
    table->GetChildXml(ballad)->setAttribute("Invalid", 1);
    // The attribute was written directly to the XML, so the table is told to refresh its cells.
    table->GetTable()->updateContent();
    EXPECT_EQ(numberCell(*table, ballad)->m_iStatus, ListCellNumber::kInvalid);
}

TEST_F(OnlineListTest, OnlyOnlineNameCellsCarryTheDownloadButton)
{
    auto table = openList();
    const int riff = rowNamed(*table, "Riff Crunch");
    auto* name = dynamic_cast<ListCellLabelOnline*>(table->GetTable()->getCellComponent(10, riff));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->GetButton().isVisible());
    EXPECT_EQ(name->GetButton().getWidth(), ListOnline::kDownloadButtonWidth);
    EXPECT_EQ(name->GetButton().getButtonText(), localized("ListView_DownloadButtonText"));
    // The author column uses the same cell class as the name column, so the class alone does not
    // say whether a button is shown.
    auto* author = dynamic_cast<ListCellLabelOnline*>(table->GetTable()->getCellComponent(22, riff));
    ASSERT_NE(author, nullptr);
    EXPECT_FALSE(author->GetButton().isVisible());
    // The icon columns are painted: the table holds only its placeholders.
    for (int column : { 2, 3 })
        EXPECT_EQ(dynamic_cast<ListCellLabel*>(table->GetTable()->getCellComponent(column, riff)), nullptr);

    table->GetChildXml(riff)->setAttribute("Place", "Local");
    table->GetTable()->updateContent();
    // The cell is fetched again because a refresh may replace the component, and the earlier
    // pointer could then be stale.
    name = dynamic_cast<ListCellLabelOnline*>(table->GetTable()->getCellComponent(10, riff));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->GetButton().isVisible());
}

TEST_F(OnlineListTest, AnEmptyAnswerEmptiesTheListAndSaysNothingWasFound)
{
    auto table = openList();
    service.setSearchItems(juce::XmlElement("items"));
    table->Search();
    // The state changes within Search itself, before an answer can arrive; without that, the wait
    // below could end at once on the old state.
    EXPECT_TRUE(table->isSearching());
    ASSERT_TRUE(waitFor([&] { return !table->isSearching(); }));
    pump(50);
    EXPECT_EQ(table->getNumRows(), 0);
    EXPECT_EQ(table->GetStringForEmptyLibrary(), localized("ListView_DataNotFound"));

    // A failed request gives an empty answer too.
    service.setFault(tumbra::test::ExchangeService::Fault::html);
    table->Search();
    ASSERT_TRUE(waitFor([&] { return !table->isSearching(); }));
    // The list shows the same text for a failed request as for a search without results.
    EXPECT_EQ(table->GetStringForEmptyLibrary(), localized("ListView_DataNotFound"));
}

TEST_F(OnlineListTest, AnswerItemsOfUnknownKindAreSkippedAndLocalOnesShowTheLibraryItem)
{
    auto* item = addItem("Effect_300", juce::String("Name=\"Kept\" ID=\"") + kRiffOriginal + "\"");
    ASSERT_NE(item, nullptr);
    auto table = openList();
    // The answer is built by hand and handed straight to the list, which allows entries the
    // service's usual answer does not have. The parent takes ownership of its children, hence the
    // release calls.
    juce::XmlElement result("Library");
    result.addChildElement(juce::parseXML("<Item Type=\"Drum\" Name=\"Unknown\" Place=\"Online\"/>").release());
    result.addChildElement(juce::parseXML(juce::String("<Item Type=\"Effect_300\" Place=\"Local\" ID=\"")
                                          + "cc000000000000000000000000000001\" OriginalID=\"" + kRiffOriginal
                                          + "\"/>")
                               .release());
    result.addChildElement(juce::parseXML("<Item Type=\"Effect_300\" Place=\"Local\" OriginalID=\""
                                          "dd000000000000000000000000000009\"/>")
                               .release());
    result.addChildElement(juce::parseXML("<Item Type=\"QXR_300\" Name=\"Q\" Place=\"Online\"/>").release());
    table->SearchReturned(result, juce::Uuid());
    pump(50);
    // Of the four entries two remain: the unknown type goes, and so does the local one whose
    // original is not in the library.
    ASSERT_EQ(table->getNumRows(), 2);
    EXPECT_EQ(names(*table).joinIntoString(","), "Kept,Q");
    // The local entry has no name of its own and shows that of the library item, yet it keeps the
    // identifier from the answer.
    EXPECT_EQ(table->GetChild(0)->GetID(), juce::Uuid("cc000000000000000000000000000001"));
    // Skipped entries leave no gap: Q was fourth in the answer but is numbered 2.
    EXPECT_EQ(numberCell(*table, 1)->m_iNumber, 2);
}

TEST_F(OnlineListTest, AnAnswerArrivingAfterTheListWasDestroyedIsDropped)
{
    // The service holds its answer back so that the list can be destroyed while the request is
    // still open.
    service.setHoldMs(400);
    auto table = std::make_unique<ListOnline>(nullptr, juce::String());
    // The request must have reached the service first; a list destroyed earlier might leave no
    // answer to drop.
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    table.reset();
    // The answer comes back on the client's thread after the list is gone.
    pump(1200);
    auto* online = library->GetSpecialSourceListByID(CTULibraryManager::kTumbraNetID, false);
    ASSERT_NE(online, nullptr);
    // The online library outlives the list, so an answer that was still processed would show up
    // here as children.
    EXPECT_EQ(online->GetNumChildren(), 0);
}

TEST_F(OnlineListTest, ARightClickOnSeveralRowsWithAnOnlineOneWarnsAndGetInfoOfOneDoesNothing)
{
    auto table = openList();
    juce::SparseSet<int> rows;
    // The end of the range is exclusive, so this selects rows 0 and 1.
    rows.addRange({ 0, 2 });
    table->GetTable()->setSelectedRows(rows);
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {},
                                 juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, table.get(), table.get(), juce::Time::getCurrentTime(), {},
                                 juce::Time::getCurrentTime(), 1, false);
    // The handler is called directly with a made-up right click; the selection set above decides
    // what it acts on, not just the clicked row.
    table->cellClicked(0, 10, click);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], juce::String());
    table->ShowGetInfo();
    // With two rows selected, asking for information adds a box of its own.
    EXPECT_EQ(boxes.size(), 2u);

    // This also deselects the other rows, leaving a single online row, for which no further box
    // may appear.
    table->GetTable()->selectRow(1);
    table->ShowGetInfo();
    EXPECT_EQ(boxes.size(), 2u);
    // The description gives the rows no menu entries: a right click on one
    // row shows nothing to choose.
    EXPECT_EQ(table->CreateItemPopupMenu(table->GetSelectedRows()).getNumItems(), 0);
}
} // namespace
