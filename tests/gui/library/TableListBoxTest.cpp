// Which drags the library tables accept, and the identifier message.
#include "gui/library/TULibraryTableListBox.h"
#include "tests/gui/library/LibraryTableFixture.h"

#include <vector>

using librarytabletest::LibraryTableTest;

namespace
{
// Has no rows and paints nothing: the tests ask the table about drags and its name, not about what
// it shows.
class EmptyModel : public juce::TableListBoxModel
{
public:
    int getNumRows() override { return 0; }
    void paintRowBackground(juce::Graphics&, int, int, int, bool) override {}
    void paintCell(juce::Graphics&, int, int, int, int, bool) override {}
};

// Builds a local table over a newly added source list, and a folder of real entries whose paths
// can be dragged onto it.
class TableListBoxTest : public LibraryTableTest
{
protected:
    TableListBoxTest()
    {
        folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("drops");
        // Deleting first clears what an interrupted run may have left, so a test sees only the
        // entries made here.
        folder.deleteRecursively();
        folder.createDirectory();
        folder.getChildFile("Songs").createDirectory();
        folder.getChildFile("Player.app").createDirectory();
        for (auto* name : { "notes.txt", "take.MP3", "Lead.tug", "Tone.qxr", "Night.suloset" })
            folder.getChildFile(name).create();
        const auto id = library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {});
        // The member called list hides the base fixture's function of that name, so the call has
        // to be qualified.
        list = this->LibraryTableTest::list(id);
        table = std::make_unique<CTULocalLibraryTableListBox>(&model, list);
        auto& header = table->getHeader();
        header.addColumn("#", 1, 40);
        header.addColumn("Name", 2, 100);
        // Row drags count only while column 1 is the sort column, so each test starts from that
        // state.
        header.setSortColumnId(1, true);
    }

    ~TableListBoxTest() override
    {
        // The table goes first, while the model and the library behind its list still exist.
        table.reset();
        folder.deleteRecursively();
    }

    juce::StringArray paths(const std::vector<const char*>& names) const
    {
        juce::StringArray result;
        for (auto* name : names)
            result.add(folder.getChildFile(name).getFullPathName());
        return result;
    }

    // Asks about a drag that carries only this text. The source component lives no longer than the
    // call.
    bool rowDrag(const juce::String& description)
    {
        juce::Component source;
        return table->isInterestedInDragSource({ description, &source, {} });
    }

    juce::File folder;
    EmptyModel model;
    // Borrowed, never deleted here. The table was built with the same pointer, so a change to the
    // list's XML shows in its next answer.
    CTUListData* list = nullptr;
    std::unique_ptr<CTULocalLibraryTableListBox> table;
};

TEST_F(TableListBoxTest, FileDragsQualifyByAnyOnePath)
{
    struct Case
    {
        std::vector<const char*> names;
        bool accepted;
    };
    // The first case is accepted for take.MP3 alone, upper-case extension included; the second
    // holds the other two names and is refused. Songs and Player.app are both directories, so
    // being one is not enough.
    const std::vector<Case> cases = {
        { { "notes.txt", "Player.app", "take.MP3" }, true }, // only the last one fits
        { { "Player.app", "notes.txt" }, false },
        { { "Songs" }, true },
        { { "Lead.tug" }, true },
        { { "Tone.qxr" }, true },
        { { "Night.suloset" }, true },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(table->isInterestedInFileDrag(paths(c.names)), c.accepted) << paths(c.names).joinIntoString(" ");
    // A path that is not absolute names no file here.
    EXPECT_FALSE(table->isInterestedInFileDrag({ "take.mp3" }));
}

// Changes one condition at a time: sort direction, root tag, text that does not parse, then sort
// column. LibraryItems is accepted with and without a child, so the root tag decides.
TEST_F(TableListBoxTest, RowDragsOnlyOfLibraryItemsWhileSortedByTheFirstColumn)
{
    EXPECT_TRUE(rowDrag("<LibraryItems><Item/></LibraryItems>"));
    table->getHeader().setSortColumnId(1, false);
    EXPECT_TRUE(rowDrag("<LibraryItems/>")) << "either direction";
    EXPECT_FALSE(rowDrag("<Items/>"));
    EXPECT_FALSE(rowDrag("not xml at all"));
    table->getHeader().setSortColumnId(2, true);
    EXPECT_FALSE(rowDrag("<LibraryItems/>"));
}

TEST_F(TableListBoxTest, NothingIsAcceptedForFixedListsOrTheITunesView)
{
    const auto files = paths({ "take.MP3", "Songs" });
    list->GetXml()->setAttribute("CantEdit", true);
    EXPECT_FALSE(rowDrag("<LibraryItems/>"));
    EXPECT_FALSE(table->isInterestedInFileDrag(files));

    // Made editable again first, so that the refusals below can come only from the iTunes view.
    list->GetXml()->removeAttribute("CantEdit");
    GuiManager::sm_pInstance->setiTunesListShown(true, false);
    ASSERT_TRUE(GuiManager::sm_pInstance->isiTunesListShown());
    EXPECT_FALSE(rowDrag("<LibraryItems/>"));
    EXPECT_FALSE(table->isInterestedInFileDrag(files));

    // The same drags are accepted once the view is off, so neither the files nor the text caused
    // the refusals above.
    GuiManager::sm_pInstance->setiTunesListShown(false, false);
    EXPECT_TRUE(rowDrag("<LibraryItems/>"));
    EXPECT_TRUE(table->isInterestedInFileDrag(files));
}

TEST_F(TableListBoxTest, TheOnlineTableAndATableWithoutListAcceptNothing)
{
    CTUOnlineLibraryTableListBox online(&model);
    CTULocalLibraryTableListBox orphan(&model, nullptr);
    orphan.getHeader().addColumn("#", 1, 40);
    // Sorted like the fixture's table, which leaves the null list as the reason for the refusal.
    orphan.getHeader().setSortColumnId(1, true);
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails drag { "<LibraryItems/>", &source, {} };
    const auto files = paths({ "take.MP3" });
    EXPECT_EQ(online.getName(), "CTUOnlineLibraryTableListBox");
    EXPECT_FALSE(online.isInterestedInDragSource(drag));
    EXPECT_FALSE(online.isInterestedInFileDrag(files));
    EXPECT_FALSE(orphan.isInterestedInDragSource(drag));
    EXPECT_FALSE(orphan.isInterestedInFileDrag(files));
    EXPECT_EQ(table->getName(), "CTULocalLibraryTableListBox");
}

TEST(UuidMessage, KeepsItsOwnCopyOfTheIdentifier)
{
    juce::Uuid id;
    const auto before = id;
    CTUUuidMessage message(id, 7, 1, 2, &id);
    // juce::Uuid() makes a new random value, so this changes the variable the message was given
    // both as identifier and by address. GetUuid() must still return the old one.
    id = juce::Uuid();
    EXPECT_EQ(message.GetUuid(), before);
    EXPECT_EQ(message.m_iCode, 7);
    EXPECT_EQ(message.m_iValue2, 2);
}
} // namespace
