// The button, label and number cells of the library tables.
#include "gui/library/ListCells.h"
#include "gui/library/ListCellsOnline.h"
#include "library/TULibData.h"
#include "tests/gui/library/LibraryTableFixture.h"

#include <vector>

using librarytabletest::LibraryTableTest;

namespace
{
// Keeps the seconds of each click in order but just the row and column of the latest one, so a
// test that clicks several times can check the values one by one and the place once at the end.
class ButtonRecorder : public ListCellButtonListener
{
public:
    std::vector<double> seconds;
    int row = -1;
    int column = -1;
    void OnTUMainListButtonClicked(juce::Button*, int r, int c, double s, void*) override
    {
        row = r;
        column = c;
        seconds.push_back(s);
    }
};

// Collects the items carried by cell messages and passes over messages of other types. The
// pointers are not retained here, so they are meant for comparing addresses while the library
// still holds the items.
class MessageRecorder : public juce::MessageListener
{
public:
    std::vector<CTUItemData*> items;
    void handleMessage(const juce::Message& message) override
    {
        if (const auto* cell = dynamic_cast<const CTUListCellMessage*>(&message))
            items.push_back(cell->GetItem());
    }
};

using CellsTest = LibraryTableTest;

TEST_F(CellsTest, SetToSongReportsThePositionHeldWithinTheSong)
{
    struct Case
    {
        double position, length, expected;
    };
    // The reported time is held between 0 and the song's length: -1 becomes 0, 250 in a song of
    // 200 becomes 200, and a player with no length gives 0.
    const Case cases[] = { { 12.5, 200.0, 12.5 }, { -1.0, 200.0, 0.0 }, { 250.0, 200.0, 200.0 }, { 0.0, 0.0, 0.0 } };
    ListCellButtonSetToSong cell;
    ButtonRecorder recorder;
    cell.buttonClicked(&cell.GetButton()); // no listener: ignored
    cell.m_pListener = &recorder;
    cell.m_iRow = 4;
    cell.m_iColumn = 11;
    for (const auto& c : cases)
    {
        // The fixture has installed this transport as the current player, so the cell reads these
        // values at the moment of the click.
        transport.position = c.position;
        transport.length = c.length;
        cell.buttonClicked(&cell.GetButton());
    }
    // Stops the test on a wrong count, because the loop below indexes the recorded seconds by case
    // number.
    ASSERT_EQ(recorder.seconds.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(recorder.seconds[i], cases[i].expected) << "position " << cases[i].position;
    EXPECT_EQ(recorder.row, 4);
    EXPECT_EQ(recorder.column, 11);
    EXPECT_EQ(cell.GetButton().getButtonText(), "SET TO SONG");
    EXPECT_TRUE(cell.GetButton().getTooltip().isNotEmpty());

    cell.setSize(100, 20);
    // Leaves a margin of 3 pixels left and right and 1 above and below: 100 - 2 * 3 = 94 wide and
    // 20 - 2 * 1 = 18 high.
    EXPECT_EQ(cell.GetButton().getBounds(), juce::Rectangle<int>(3, 1, 94, 18));
}

TEST_F(CellsTest, AnEditStampsTheOriginalOnlyWhenTheTextChanged)
{
    auto* song = addItem("Music", "Name=\"Riff\" Artist=\"Band\" Time=\"125\"");
    ASSERT_NE(song, nullptr);
    const auto listId = library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {});
    // Adding an item to a user list gives an alias that points back to the original. The cell is
    // given the alias while the checks below look at the XML of the original.
    auto* alias = dynamic_cast<CTUItemData*>(library->AddItem(song, list(listId), false, false));
    ASSERT_NE(alias, nullptr);
    ASSERT_FALSE(alias->IsOriginal());

    ListCellLabel cell;
    cell.SetAttribute("Time");
    // Taken before the cell sees the item, so the later checks count just the cell's own
    // reference, whatever the library already holds.
    const int held = alias->GetRefCount();
    cell.SetItem(alias);
    // 125 seconds are 2 * 60 + 5, shown as minutes and two-digit seconds.
    EXPECT_EQ(cell.GetLabel()->getText(), "2:05");
    EXPECT_EQ(alias->GetRefCount(), held + 1);
    cell.SetItem(alias);
    EXPECT_EQ(alias->GetRefCount(), held + 1) << "the same item is retained once";

    cell.SetAttribute("Name");
    EXPECT_EQ(cell.GetLabel()->getText(), "Riff");
    // Clears any stamp left from adding the item, so that finding one later proves it came from an
    // edit.
    song->GetXml()->removeAttribute("DateModified");
    // A juce::Label tells its listeners nothing when it is given the text it already has. The
    // callback is therefore also called by hand, which makes the cell itself compare the old and
    // the new name.
    cell.GetLabel()->setText("Riff", juce::sendNotificationSync);
    cell.labelTextChanged(cell.GetLabel());
    EXPECT_FALSE(song->GetXml()->hasAttribute("DateModified"));

    cell.GetLabel()->setText("Riff Two", juce::sendNotificationSync);
    // The edit made through the alias is written to the original's XML, and the synchronous
    // notification means it is there as soon as setText returns.
    EXPECT_EQ(song->GetXml()->getStringAttribute("Name"), "Riff Two");
    EXPECT_TRUE(song->GetXml()->hasAttribute("DateModified"));

    // Taking the item away empties the label and gives back the one reference the cell held.
    cell.SetItem(nullptr);
    EXPECT_EQ(cell.GetLabel()->getText(), "");
    EXPECT_EQ(alias->GetRefCount(), held);
    cell.GetLabel()->setText("lost", juce::sendNotificationSync); // no item: nothing to edit
}

TEST_F(CellsTest, SearchButtonLooksTheRowUpOnline)
{
    auto* song = addItem("Music", "Name=\"Riff\" Artist=\"Band\"");
    auto* program = addItem("Effect", "Name=\"Lead\"");
    ASSERT_NE(song, nullptr);
    ASSERT_NE(program, nullptr);

    ListCellLabelLocal cell(0);
    auto* button = cell.GetSearchButton();
    ASSERT_NE(button, nullptr);
    // The layout checks below subtract this width, and a button of width 0 would let them pass
    // without any room being made for it.
    ASSERT_GT(button->getWidth(), 0) << "sized from the search image";
    cell.SearchItemButtonClicked(); // no item: nothing
    EXPECT_TRUE(search->GetSearchWords().isEmpty());

    cell.SetItem(song);
    cell.RefreshTooltip();
    EXPECT_EQ(button->getTooltip(), CGRVResource::sm_pInstance->GetLocalizedString("Hint_MainList_ProgramSearchButton"));
    cell.SetItem(program);
    cell.RefreshTooltip();
    EXPECT_EQ(button->getTooltip(),
              CGRVResource::sm_pInstance->GetLocalizedString("Hint_MainList_RelatedProgramSearchButton"));
    EXPECT_NE(button->getTooltip(), cell.GetTooltip(-1));

    cell.setSize(200, 20);
    // The button ends 4 pixels before the right edge. With a button 16 wide, for example, it would
    // span 180 to 196 and the label would get 200 - 16 - 2 = 182.
    EXPECT_EQ(cell.GetLabel()->getWidth(), 200 - button->getWidth() - 2);
    EXPECT_EQ(button->getRight(), 196);
    // The size of the cell does not change here, so JUCE would not lay it out again; resized is
    // called by hand to give the label the full width.
    cell.ShowButtons(false, true);
    cell.resized();
    EXPECT_EQ(cell.GetLabel()->getWidth(), 200);

    cell.SetItem(program); // no artist: the name and one space
    cell.buttonClicked(button);
    EXPECT_EQ(search->GetSearchWords(), "Lead ");
    cell.SetItem(song);
    cell.buttonClicked(button);
    EXPECT_EQ(search->GetSearchWords(), "Riff Band");
    // The click does more than set the words: it also selects the online library, where the
    // results belong.
    EXPECT_EQ(library->GetSelectedLibraryID(), CTULibraryManager::kTumbraNetID);
}

TEST_F(CellsTest, DownloadButtonPostsOneMessageWithTheRowsItem)
{
    auto* program = addItem("Effect", "Name=\"Lead\"");
    MessageRecorder recorder;
    {
        // The cell lives in a block of its own so that it is destroyed before the queued message
        // is delivered. The message must then still carry a valid item without its cell.
        ListCellLabelOnline cell(&recorder);
        cell.SetItem(program);
        cell.SetButtonWidth(60);
        cell.setSize(200, 20);
        // The button takes its set width at the right with 1 pixel left free: 200 - 60 - 1 = 139.
        // The label gets the rest, 200 - 60 = 140.
        EXPECT_EQ(cell.GetButton().getBounds(), juce::Rectangle<int>(139, 1, 60, 18));
        EXPECT_EQ(cell.GetLabel()->getWidth(), 140);
        cell.ShowButton(false, false);
        cell.resized();
        EXPECT_EQ(cell.GetLabel()->getWidth(), 200);

        cell.SetSelected(true, false);
        EXPECT_EQ(cell.GetButton().GetState(), 1);
        // Read after SetItem, so the cell's own reference is already included and the increase
        // comes from the message alone.
        const int before = program->GetRefCount();
        cell.buttonClicked(&cell.GetButton());
        EXPECT_EQ(program->GetRefCount(), before + 1) << "the queued message holds the item";
    }
    // Posted messages arrive when the message loop runs, so the recorder is still empty up to this
    // point.
    pump(100);
    ASSERT_EQ(recorder.items.size(), 1u);
    EXPECT_EQ(recorder.items[0], program);

    // Without a listener the click has nobody to post to, and the recorder's count stays at 1.
    ListCellLabelOnline silent(nullptr);
    silent.buttonClicked(&silent.GetButton());
    pump(50);
    EXPECT_EQ(recorder.items.size(), 1u);
}

class NumberCellTest : public LibraryTableTest
{
protected:
    // The images are static and shared by the cells, so a set loaded in one test, including one
    // loaded with no resources present, must not reach the next.
    ~NumberCellTest() override
    {
        delete ListCellNumber::sm_pImages; // the next cell loads them again
    }

    // Calls paint directly on an image, with no window needed. The image starts fully transparent,
    // so a pixel with alpha 0 is one the cell has not painted.
    static juce::Image render(ListCellNumber& cell, int w, int h)
    {
        cell.setSize(w, h);
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        cell.paint(g);
        return image;
    }

    // Whether any pixel of the rectangle is opaque white.
    static bool hasWhite(const juce::Image& image, juce::Rectangle<int> area)
    {
        // The right and bottom edges are exclusive: an area of { 0, 0, 31, 17 } covers x 0 to 30
        // and y 0 to 16, which keeps the separator in row 17 out of the search.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y).getARGB() == 0xFFFFFFFFu)
                    return true;
        return false;
    }

    // The component whose keyboard focus the cells look at. As a fixture member it outlives the
    // cells, which are locals of the tests.
    juce::Component owner;
};

TEST_F(NumberCellTest, TheNumberNeedsAtLeast31Pixels)
{
    ListCellNumber cell(owner);
    cell.m_iNumber = 1;
    EXPECT_TRUE(hasWhite(render(cell, 46, 18), { 0, 0, 31, 17 }));
    EXPECT_FALSE(hasWhite(render(cell, 30, 18), { 0, 0, 30, 17 }));
    cell.m_iNumber = 0;
    EXPECT_FALSE(hasWhite(render(cell, 46, 18), { 0, 0, 46, 17 }));
}

TEST_F(NumberCellTest, SelectedRowsOfAFocusedTableShowTheLowerHalf)
{
    ListCellNumber cell(owner);
    ASSERT_NE(ListCellNumber::sm_pImages, nullptr);
    owner.setWantsKeyboardFocus(true);
    owner.setBounds(0, 0, 100, 40);
    owner.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    owner.setVisible(true);
    owner.addAndMakeVisible(cell);
    cell.m_iStatus = ListCellNumber::kCurrentGuitarProgram;
    const auto icon = ListCellNumber::sm_pImages->m_aImages[4];
    ASSERT_TRUE(icon.isValid());
    // The icon holds two pictures, one above the other, each hh high. For an icon 16 wide and 32
    // high, hh is 16 and the picture is drawn at x 46 - 16 - 2 = 28 and y (18 - 16) / 2 = 1.
    const int hh = icon.getHeight() / 2;
    const int x = 46 - icon.getWidth() - 2;
    const int y = (18 - hh) / 2;
    const int cx = 2; // inside the disc, left of its glyph
    const auto upper = icon.getPixelAt(cx, hh / 2).getARGB();
    const auto lower = icon.getPixelAt(cx, hh + hh / 2).getARGB();
    // The sampled pixel must differ between the halves, or the checks below could not tell which
    // one was drawn.
    ASSERT_NE(upper, lower);

    cell.m_bSelected = true;
    EXPECT_EQ(render(cell, 46, 18).getPixelAt(x + cx, y + hh / 2).getARGB(), upper) << "not focused";
    owner.grabKeyboardFocus();
    // The window system grants focus some time after the request, so the loop runs messages for up
    // to 50 * 20 ms, about one second.
    for (int i = 0; i < 50 && !owner.hasKeyboardFocus(true); ++i)
        pump(20);
    ASSERT_TRUE(owner.hasKeyboardFocus(true));
    EXPECT_EQ(render(cell, 46, 18).getPixelAt(x + cx, y + hh / 2).getARGB(), lower);
    cell.m_bSelected = false;
    EXPECT_EQ(render(cell, 46, 18).getPixelAt(x + cx, y + hh / 2).getARGB(), upper);
    owner.removeFromDesktop();
}

TEST_F(NumberCellTest, WithoutImagesTheStatusLettersStandIn)
{
    // The order matters: the shared images go first, then the resources, so the new cell has to
    // load a set and finds nothing. The resources come back afterwards for the rest of the test
    // and the fixture's teardown.
    delete ListCellNumber::sm_pImages;
    CGRVResource::DestroyInstance(); // the images find no resources
    ListCellNumber cell(owner);
    CGRVResource::CreateInstance();

    struct Case
    {
        int status;
        juce::uint32 colour;
    };
    const Case cases[] = { { 1, 0xFF0000FF }, { 3, 0xFFFF0000 }, { 4, 0xFF800080 }, { 7, 0xFF000000 }, { 0, 0 } };
    for (const auto& c : cases)
    {
        cell.m_iStatus = c.status;
        const auto image = render(cell, 46, 18);
        bool found = false;
        // Looks for one pixel of the exact colour in the icon's place at the right, x 30 to 45,
        // above the separator.
        for (int y = 0; y < 17 && !found; ++y)
            for (int x = 30; x < 46 && !found; ++x)
                found = c.colour != 0 && image.getPixelAt(x, y).getARGB() == c.colour;
        EXPECT_EQ(found, c.colour != 0) << "status " << c.status;
        // The separator along the bottom from x 3 to w - 3.
        EXPECT_EQ(image.getPixelAt(3, 17).getARGB(), 0xFF3C3C3Cu);
        EXPECT_EQ(image.getPixelAt(42, 17).getARGB(), 0xFF3C3C3Cu);
        EXPECT_EQ(image.getPixelAt(2, 17).getAlpha(), 0);
    }
}

TEST_F(NumberCellTest, TheSpeakerMovesEveryTenTicksWhilePlaying)
{
    ListCellNumber cell(owner);
    transport.status = 2;
    std::vector<int> frames;
    for (int tick = 0; tick < 31; ++tick)
    {
        cell.guiIdle200();
        frames.push_back(cell.m_iAnimationFrame);
    }
    EXPECT_EQ(frames[0], 0) << "only the loaded song moves";

    cell.m_iStatus = ListCellNumber::kLoadedSong;
    frames.clear();
    for (int tick = 0; tick < 31; ++tick)
    {
        cell.guiIdle200();
        frames.push_back(cell.m_iAnimationFrame);
    }
    // Index i is tick i + 1, so the frame changes on ticks 10 and 20 and wraps from 2 to 0 on tick
    // 30. The change on tick 10 also shows that the 31 ticks before the status was set left no
    // count behind.
    EXPECT_EQ(frames[8], 0);
    EXPECT_EQ(frames[9], 1);
    EXPECT_EQ(frames[19], 2);
    EXPECT_EQ(frames[29], 0);
    EXPECT_EQ(frames[30], 0);

    for (int tick = 0; tick < 12; ++tick)
        cell.guiIdle200();
    // 31 + 12 = 43 ticks have passed since the status was set; the change on tick 40 moved the
    // frame from 0 to 1.
    ASSERT_EQ(cell.m_iAnimationFrame, 1);
    transport.status = 3;
    cell.guiIdle200();
    EXPECT_EQ(cell.m_iAnimationFrame, 0) << "stopped: frame 0 at the next tick";
    pump(50); // the repaint messages are delivered and ignored safely
}
} // namespace
