// The shared part of the library tables: column lookups, the header layout
// in the list's XML, selection flags, icon cells and the empty-table picture.
#include "gui/library/ListTemplate.h"
#include "gui/toolkit/TUTableListBox.h"
#include "library/TULibData.h"
#include "tests/gui/library/LibraryTableFixture.h"

using librarytabletest::LibraryTableTest;

namespace
{
// A table over a user list, its columns built from the description.
class TestList : public ListTemplate, public juce::TableListBoxModel
{
public:
    // The description has to be loaded before its columns are read, and the table must exist
    // before they are added. A column without a width gets 100, and the header keeps widths
    // between 16 and 500.
    explicit TestList(CTUListData* shown) : list(shown)
    {
        LoadListDescription();
        table = std::make_unique<CTUTableListBox>("test", this);
        table->setMultipleSelectionEnabled(true);
        addAndMakeVisible(*table);
        if (const auto* columns = GetColumnDescription())
            for (auto* column : columns->getChildWithTagNameIterator("Column"))
                table->getHeader().addColumn(column->getStringAttribute("Name"), column->getIntAttribute("ID"),
                                             column->getIntAttribute("Width", 100), 16, 500,
                                             juce::TableHeaderComponent::defaultFlags);
        // This comes last because setting the size calls resized, which uses the table.
        setSize(400, 300);
    }
    // The table holds this object as its model, so it is destroyed first, while the model is still
    // whole.
    ~TestList() override { table.reset(); }

    void resized() override { table->setBounds(getLocalBounds()); }

    CTUTableListBox* GetTable() override { return table.get(); }
    CTUListData* GetSourceList() override { return list; }
    CTUListData* GetOriginalSourceList() override { return list; }
    juce::String GetTableName() const override { return "LocalLibrary"; }
    juce::String GetStringForEmptyLibrary() override { return emptyText; }
    void UpdateMenus() const override {}
    bool isSearching() override { return searching; }

    int getNumRows() override { return list != nullptr ? list->GetNumChildren() : 0; }
    void paintRowBackground(juce::Graphics&, int, int, int, bool) override {}
    void paintCell(juce::Graphics&, int, int, int, int, bool) override {}

    // Paints just what the list draws over its children, on a transparent image. The rows and the
    // header are not in it, so a pixel that is not transparent comes from the overlay.
    juce::Image render()
    {
        juce::Image image(juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g(image);
        paintOverChildren(g);
        return image;
    }

    CTUListData* list;
    std::unique_ptr<CTUTableListBox> table;
    juce::String emptyText = "No items##here";
    bool searching = false;
};

class ListTemplateTest : public LibraryTableTest
{
protected:
    ListTemplateTest()
    {
        listId = library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {});
    }

    // The list is looked up by identifier on every call, because the save test replaces the whole
    // library and a kept pointer would not survive that.
    CTUListData* mine() { return list(listId); }

    // Every song is first created in the library and then added to the user list, whose children
    // are therefore references and not originals.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* song = addItem("Music", "Name=\"Song " + juce::String(i) + "\"");
            library->AddItem(song, mine(), false, false);
        }
    }

    // The right and bottom edges are exclusive: an area of 30 by 18 at 0, 0 covers x 0 to 29 and y
    // 0 to 17.
    static int countColour(const juce::Image& image, juce::Rectangle<int> area, bool (*match)(juce::Colour))
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += match(image.getPixelAt(x, y)) ? 1 : 0;
        return n;
    }

    // Opaque and light, with equal red and blue: a grey of 0x90 counts, while 0x80 itself does
    // not.
    static bool isText(juce::Colour c) { return c.getAlpha() == 255 && c.getRed() > 0x80 && c.getRed() == c.getBlue(); }
    // Opaque 0xFF323232 counts as nothing drawn, just like a fully transparent pixel.
    static bool isAnything(juce::Colour c) { return c.getAlpha() != 0 && c.getARGB() != 0xFF323232u; }

    juce::Uuid listId;
};

TEST_F(ListTemplateTest, ColumnLookupsReadTheDescription)
{
    TestList view(mine());
    EXPECT_EQ(view.GetColumnString(1, "Attr"), "Status");
    EXPECT_EQ(view.GetColumnString(17, "ValueType"), "Time");
    EXPECT_TRUE(view.GetColumnBoolValue(10, "Editable"));
    EXPECT_FALSE(view.GetColumnBoolValue(17, "Editable"));
    // An identifier without a column gives an empty text or false, so callers need not check that
    // the column exists.
    EXPECT_EQ(view.GetColumnString(999, "Attr"), "");
    EXPECT_EQ(view.GetColumnString(0, "Attr"), "");
    EXPECT_FALSE(view.GetColumnBoolValue(999, "Visible"));
    // Hidden columns are included in this number.
    EXPECT_EQ(view.table->getHeader().getNumColumns(false), 22);
}

TEST_F(ListTemplateTest, FixedColumnsSnapBackAndTheLayoutSurvivesASave)
{
    // Enough rows to make the table scroll; with few rows the vertical position would have nothing
    // to act on.
    fill(60);
    {
        // The view keeps a plain pointer to its list, so it must be gone before the library is
        // destroyed below.
        TestList view(mine());
        auto& header = view.table->getHeader();
        header.setColumnWidth(1, 200);  // fixed
        header.setColumnWidth(10, 300); // resizable
        header.setSortColumnId(12, false);
        view.table->setVerticalPosition(0.5);
        view.SaveTableHeaderLayout();
    }
    const auto file = juce::File(CTULibraryManager::getIIILibraryFilePath());
    ASSERT_TRUE(library->Save(file.getFullPathName()));
    // The layout has to pass through the file, so both managers are rebuilt: the search manager
    // goes before the library and comes back after it. The fixture's pointers are assigned anew,
    // since the old ones are no longer valid.
    CTUSearchManager::DestroyInstance();
    CTULibraryManager::DestroyInstance();
    library = CTULibraryManager::CreateInstance();
    search = CTUSearchManager::CreateInstance();
    ASSERT_EQ(library->Load(), CTULibraryManager::LoadedFromLibraryFile);
    ASSERT_NE(mine(), nullptr);
    EXPECT_TRUE(mine()->GetXml()->getStringAttribute("TableHeaderLayout").contains("TABLELAYOUT"));

    TestList view(mine());
    view.RestoreTableHeaderLayout();
    const auto& header = view.table->getHeader();
    // The width of 200 set above does not come back for the fixed column, while the 300 of the
    // resizable one does.
    EXPECT_EQ(header.getColumnWidth(1), 46);
    EXPECT_EQ(header.getColumnWidth(10), 300);
    EXPECT_EQ(header.getSortColumnId(), 12);
    EXPECT_FALSE(header.isSortedForwards());
    // The position is compared with a tolerance because scrolling lands on whole pixels.
    EXPECT_NEAR(view.table->getVerticalPosition(), 0.5, 0.05);
}

TEST_F(ListTemplateTest, AnEmptyOrBrokenLayoutStillAppliesTheScrollPosition)
{
    fill(60);
    // One layout is empty and the other is not XML. In both cases the column keeps its width from
    // the description, and the scroll position is still applied.
    for (const auto* layout : { "", "not a layout" })
    {
        mine()->GetXml()->setAttribute("TableHeaderLayout", layout);
        mine()->GetXml()->setAttribute("VerticalPosition", 0.75);
        TestList view(mine());
        view.RestoreTableHeaderLayout();
        EXPECT_EQ(view.table->getHeader().getColumnWidth(10), 154) << layout;
        EXPECT_NEAR(view.table->getVerticalPosition(), 0.75, 0.05) << layout;
    }
    mine()->GetXml()->removeAttribute("VerticalPosition");
    TestList view(mine());
    // The table is scrolled away from the top first, so the 0.0 below shows that restoring without
    // a stored position resets it.
    view.table->setVerticalPosition(0.5);
    view.RestoreTableHeaderLayout();
    EXPECT_EQ(view.table->getVerticalPosition(), 0.0);
}

TEST_F(ListTemplateTest, SelectionFlagsMarkTheOriginalsAndStayAfterRestore)
{
    fill(4);
    TestList view(mine());
    view.table->updateContent();
    view.table->selectRow(1);
    // The last argument keeps row 1 selected; by default, selecting a row drops the others.
    view.table->selectRow(3, false, false);
    view.SaveSelectedRows();
    for (int i = 0; i < 4; ++i)
    {
        auto* row = mine()->GetChild(i);
        ASSERT_FALSE(row->IsOriginal());
        // The flags are on the originals in the library, not on the references in the list. Rows 1
        // and 3 are selected, so the odd ones have 1 and the even ones 0.
        EXPECT_EQ(row->GetOriginal(false)->GetFlags(), i % 2 == 1 ? 1u : 0u) << i;
    }
    view.RestoreSelectedRows();
    // Restoring leaves no row selected in this view, yet the flags on the originals remain set.
    EXPECT_EQ(view.GetSelectedRows().size(), 0);
    EXPECT_EQ(mine()->GetChild(3)->GetOriginal(false)->GetFlags(), 1u);
}

TEST_F(ListTemplateTest, IconCellsDrawByTypeAndPlace)
{
    auto* song = addItem("Music", "Name=\"a\"");
    auto* odd = addItem("Music", "Name=\"b\"");
    library->AddItem(song, mine(), false, false);
    library->AddItem(odd, mine(), false, false);
    // The type is changed after the item has joined the list, so the row exists but its type has
    // no icon.
    odd->GetXml()->setAttribute("Type", "Other");
    TestList view(mine());
    auto draw = [&](int row, bool place) {
        juce::Image image(juce::Image::ARGB, 30, 18, true);
        juce::Graphics g(image);
        place ? view.PaintCellPlace(g, row, 30, 18, false) : view.PaintCellType(g, row, 30, 18, false);
        return image;
    };
    EXPECT_GT(countColour(draw(0, false), { 0, 0, 30, 18 }, isAnything), 0);
    EXPECT_EQ(countColour(draw(1, false), { 0, 0, 30, 18 }, isAnything), 0) << "unknown type";
    // The list has two rows, so row 5 is past its end and must be left blank without failing.
    EXPECT_EQ(countColour(draw(5, false), { 0, 0, 30, 18 }, isAnything), 0) << "no row";

    const auto local = draw(0, true);
    // The change is made on the song in the library, while the row is a reference to it, so the
    // icon must be chosen from the original's attributes.
    song->GetXml()->setAttribute("Place", "Online");
    const auto online = draw(0, true);
    EXPECT_GT(countColour(local, { 0, 0, 30, 18 }, isAnything), 0) << "no Place: the local icon";
    EXPECT_NE(local.getPixelAt(15, 9).getARGB(), online.getPixelAt(15, 9).getARGB());
    // In a cell of 30 by 18 the square is 18 - 2 = 16 wide and starts at (30 - 16) / 2 = 7, so x =
    // 4 stays clear and x = 15 lies inside.
    EXPECT_EQ(local.getPixelAt(4, 9).getAlpha(), 0) << "a square of min(w, h) - 2, centred";
}

TEST_F(ListTemplateTest, TheEmptyTablePicture)
{
    TestList view(mine());
    const juce::Rectangle<int> textArea { 0, 115, 400, 185 };
    const juce::Rectangle<int> wheel { 150, 82, 100, 100 };
    const juce::Rectangle<int> notFoundTop { 168, 98, 64, 8 }; // above the text, 20 px over the centre

    // The order of the renders matters: the first one draws the text alone and starts the timer,
    // and the not-found picture appears in a later one.
    auto first = view.render();
    EXPECT_GT(countColour(first, textArea, isText), 0) << "the text at once";
    EXPECT_TRUE(view.isTimerRunning());
    view.searching = true;
    auto spinning = view.render();
    // Every render makes a new image, so the first picture stays unchanged for the comparisons
    // below.
    auto plain = first;
    view.searching = false;
    auto notFound = view.render();
    // The text also reaches into the wheel's area, so the spinner is shown by more drawn pixels
    // than in the first picture, not by any at all.
    EXPECT_GT(countColour(spinning, wheel, isAnything), countColour(plain, wheel, isAnything)) << "spinner";
    EXPECT_GT(countColour(notFound, notFoundTop, isAnything), 0) << "not-found picture";
    EXPECT_EQ(countColour(plain, notFoundTop, isAnything), 0) << "first paint: text only";

    view.emptyText = "";
    EXPECT_EQ(countColour(view.render(), notFoundTop, isAnything), 0) << "no text, no picture";

    fill(1);
    // The song was added to the list behind the table's back, so the table has to count its rows
    // again before the render.
    view.table->updateContent();
    const auto rows = view.render();
    EXPECT_EQ(countColour(rows, { 0, 0, 400, 300 }, isAnything), 0) << "nothing over rows";
    EXPECT_EQ(rows.getPixelAt(200, 200).getAlpha(), 0);
    // Painting with rows present also ends the timer that the empty table had started.
    EXPECT_FALSE(view.isTimerRunning());
}
} // namespace
