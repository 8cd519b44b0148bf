// The library panel as the GUI manager opens it over the main pane, its
// search box and the table factory, on the real library and search manager
// against the stand-in exchange service.
#include "gui/library/ListLocal.h"
#include "gui/library/ListSearchBox.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/library/OnlineListFixture.h"

#include <gmock/gmock.h>

using onlinelisttest::OnlineListTest;
using testing::HasSubstr;

namespace
{
// Keeps each announced text in order, empty ones included, so a test can tell a silent change of
// the words from an announced one.
class WordsHeard : public CTUSearchListener
{
public:
    void OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String& words) override { heard.add(words); }
    juce::StringArray heard;
};

class Traveler : public juce::Component, public Tumbra::MouseDownTraveler
{
public:
    void mouseDownByOthers(const juce::MouseEvent& event) override { ys.push_back(event.getMouseDownY()); }
    std::vector<int> ys;
};

class ListViewTest : public OnlineListTest
{
protected:
    ListViewTest()
    {
        library->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true);
        search->AddListener(&words);
        // On the screen, so that the search box's label can take the focus
        // and open its editor.
        panels.pane.setSize(1200, 800);
        panels.pane.addToDesktop(0);
        panels.pane.setVisible(true);
        pump(100);
    }
    // The member words is already destroyed when the base destructor runs, and the search manager
    // is still in use there, so the listener has to leave here.
    ~ListViewTest() override { search->RemoveListener(&words); }

    // Opens the overlay through the GUI manager and returns null if no ListView came of it. Any
    // kind besides the first two opens the iTunes list. The bounds the tests expect are worked out
    // from the 1200 by 800 size set here.
    ListView* open(Tumbra::TemporaryView kind)
    {
        auto* gui = GuiManager::sm_pInstance;
        if (kind == Tumbra::TemporaryView::programList)
            gui->setProgramListShown(true, true);
        else if (kind == Tumbra::TemporaryView::suloSetList)
            gui->setSuloSetListShown(true, true);
        else
            gui->setiTunesListShown(true, true);
        auto* panel = dynamic_cast<ListView*>(gui->getTemporaryView(kind));
        if (panel != nullptr)
            panel->setSize(1200, 800);
        return panel;
    }

    // Spells the visible tabs in index order, each as a letter and the button's state: L1O0 is a
    // local tab in state 1 beside an online tab in state 0. A hidden tab adds nothing.
    static juce::String tabs(ListView& panel)
    {
        juce::String shown;
        for (int i = 0; i < ListView::kNumTabs; ++i)
            if (panel.GetTab(i)->isVisible())
                shown << (i == ListView::kTabLocal ? "L" : i == ListView::kTabOnline ? "O" : "I")
                      << panel.GetTab(i)->GetState();
        return shown;
    }

    // Types into the search box's label key by key, each change delivered.
    static void type(ListSearchBox& box, const juce::String& text)
    {
        auto* label = box.GetLabel();
        if (!label->isBeingEdited())
            label->showEditor();
        for (auto character : text)
        {
            // The editor is fetched anew for each character, since the pump in between delivers
            // what a key set off and the label may have closed its editor by then. ADD_FAILURE
            // marks the test as failed, but the calling test runs on after the return.
            auto* field = label->getCurrentTextEditor();
            if (field == nullptr)
            {
                ADD_FAILURE() << "the label opened no editor";
                return;
            }
            field->insertTextAtCaret(juce::String::charToString(character));
            pump(20);
        }
    }
    static void pressReturn(ListSearchBox& box)
    {
        // Runs the editor's own return handling without a key event. With no editor open the cast
        // gives null and only the pump happens.
        if (auto* field = dynamic_cast<NativeTextEditor*>(box.GetLabel()->getCurrentTextEditor()))
            field->runReturnPressed();
        pump(20);
    }

    WordsHeard words;
};

TEST_F(ListViewTest, EachOverlayShowsItsTabsTheCurrentOneMarkedAndTheOrderOnlyOnline)
{
    struct Case
    {
        Tumbra::TemporaryView kind;
        const char* tabs;
        bool order;
        bool online;
    };
    const Case cases[] = {
        { Tumbra::TemporaryView::programList, "L1O0", false, false },
        { Tumbra::TemporaryView::suloSetList, "O1", true, true },
        { Tumbra::TemporaryView::iTunesList, "I1", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tabs);
        auto* panel = open(c.kind);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(tabs(*panel), c.tabs);
        EXPECT_EQ(panel->GetOrderBox()->isVisible(), c.order);
        EXPECT_EQ(dynamic_cast<ListOnline*>(panel->GetList()) != nullptr, c.online);
        EXPECT_EQ(GuiManager::sm_pInstance->GetMainListView(), panel->GetList());
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
    }
}

TEST_F(ListViewTest, TheOnlineTabBuildsTheOnlineListAndTheCurrentTabBuildsNothing)
{
    auto* panel = open(Tumbra::TemporaryView::programList);
    ASSERT_NE(panel, nullptr);
    auto* local = panel->GetList();
    ASSERT_NE(dynamic_cast<ListLocal*>(local), nullptr);
    // A click on the tab already shown must keep the very same table, which is why the pointers
    // are compared.
    panel->buttonClicked(panel->GetTab(ListView::kTabLocal));
    pump(50);
    EXPECT_EQ(panel->GetList(), local);

    panel->buttonClicked(panel->GetTab(ListView::kTabOnline));
    pump(50);
    EXPECT_NE(dynamic_cast<ListOnline*>(panel->GetList()), nullptr);
    EXPECT_EQ(tabs(*panel), "L0O1");
    EXPECT_TRUE(panel->GetOrderBox()->isVisible());
    // Nothing stored: recently popular.
    EXPECT_EQ(panel->GetOrderBox()->getSelectedId(), 1);
    // With the panel at 1200 by 800 the table is 1200 - 2 * 40 = 1120 wide and starts at y 51; it
    // ends at 51 + 706 = 757, which leaves 43 pixels below it.
    EXPECT_EQ(panel->GetList()->getBounds(), juce::Rectangle<int>(40, 51, 1120, 706));
}

TEST_F(ListViewTest, ChoosingTheMostDownloadedStoresTwoAndSearchesAgain)
{
    auto* panel = open(Tumbra::TemporaryView::suloSetList);
    ASSERT_NE(panel, nullptr);
    // Opening the set list searches by itself. That search must be in the log before the order
    // changes, or the count of two below would not prove that the choice searched again.
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    // Combo box IDs start at 1, because JUCE reserves 0 for no selection, while the stored order
    // starts at 0: ID 3 is stored as 2, and ID 2 as 1. The synchronous notification lets the next
    // line read the stored value, and the default of -1 shows up a missing one.
    panel->GetOrderBox()->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(Preferences::sm_pInstance->GetIntAttribute("Search", {}, "OrderOnline", -1), 2);
    EXPECT_EQ(panel->GetOrderBox()->getSelectedId(), 3);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 2; }));
    EXPECT_THAT(searches()[1], HasSubstr("f=sulo&o=download"));

    // Over a local list the choice is only stored.
    GuiManager::sm_pInstance->hideAllTemporaryViews(false);
    panel = open(Tumbra::TemporaryView::programList);
    panel->GetOrderBox()->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(Preferences::sm_pInstance->GetIntAttribute("Search", {}, "OrderOnline", -1), 1);
    // An absent search can't be waited for, so the loop runs a fixed 300 ms and the count must
    // still be 2.
    pump(300);
    EXPECT_EQ(searches().size(), 2u);
}

TEST_F(ListViewTest, SwitchingToTheQXREditorShowsTheQXRProgramsInEveryOverlay)
{
    for (auto kind : { Tumbra::TemporaryView::programList, Tumbra::TemporaryView::suloSetList })
    {
        // Each round ends in editor 1, so the next one first goes back to 0; otherwise
        // setEditor(1) would change nothing in the second round.
        GuiManager::sm_pInstance->setEditor(0);
        auto* panel = open(kind);
        ASSERT_NE(panel, nullptr);
        GuiManager::sm_pInstance->setEditor(1);
        EXPECT_EQ(library->GetSelectedLibraryID(), CTULibraryManager::kAllQXRsID);
        // The set list opens on an online table, so finding a ListLocal here means that the switch
        // replaced the table.
        auto* table = dynamic_cast<ListLocal*>(panel->GetList());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetOriginalSourceList()->GetID(), CTULibraryManager::kAllQXRsID);
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
    }
}

TEST_F(ListViewTest, MouseDownsFromY409GoToTheTimelineAndClosingClearsTheWordsSilently)
{
    Traveler timeline;
    GuiManager::sm_pInstance->registerEventTraveler(&timeline);
    auto* panel = open(Tumbra::TemporaryView::programList);
    ASSERT_NE(panel, nullptr);
    for (int y : { 408, 409, 600 })
    {
        // A hand-made event whose position and mouse-down position are both y in the panel's own
        // coordinates. Of 408, 409 and 600 only the first is not handed on, which fixes the
        // boundary to the pixel.
        const juce::MouseEvent down(juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, float(y) }, {}, 0.0f,
                                    0.0f, 0.0f, 0.0f, 0.0f, panel, panel, juce::Time::getCurrentTime(),
                                    { 100.0f, float(y) }, juce::Time::getCurrentTime(), 1, false);
        panel->mouseDown(down);
    }
    EXPECT_THAT(timeline.ys, testing::ElementsAre(409, 600));

    // The close button deletes the panel from within its own click.
    search->SetSearchWords("riff", false);
    // triggerClick posts the click, so the panel is deleted during the pump and its pointer must
    // not be used afterwards.
    panel->GetCloseButton()->triggerClick();
    pump(50);
    EXPECT_FALSE(GuiManager::sm_pInstance->isProgramListShown());
    EXPECT_EQ(search->GetSearchWords(), juce::String());
    // The words were set with notification off, so an entry here would mean that closing the panel
    // announced the clearing.
    EXPECT_TRUE(words.heard.isEmpty());
}

TEST_F(ListViewTest, TheFactoryMakesALocalOrOnlineTableOrNone)
{
    auto* mine = library->GetSourceListByID(
        library->AddNewSourceList("Mine", "Local", CTULibraryManager::kMyLibraryFolderID, {}));
    auto* elsewhere = library->GetSourceListByID(
        library->AddNewSourceList("Elsewhere", "Local", CTULibraryManager::kMyLibraryFolderID, {}));
    // Made just like the first list but for its name, then given this Place: that attribute alone
    // costs it its table.
    elsewhere->GetXml()->setAttribute("Place", "local");
    struct Case
    {
        CTUListData* library;
        const char* made;
    };
    const Case cases[] = {
        { mine, "local" },
        { library->GetSpecialSourceListByID(CTULibraryManager::kTumbraNetID, true), "online" },
        { library->GetFolderByID(CTULibraryManager::kMyLibraryFolderID), "none" },
        { elsewhere, "none" },
        { nullptr, "none" },
    };
    for (const auto& c : cases)
    {
        auto table = Tumbra::ListFactory::create(c.library, juce::Uuid::null(), {});
        const char* made = dynamic_cast<ListLocal*>(table.get()) != nullptr    ? "local"
                           : dynamic_cast<ListOnline*>(table.get()) != nullptr ? "online"
                           : table != nullptr                                  ? "other"
                                                                               : "none";
        EXPECT_STREQ(made, c.made);
    }
}

// --- the search box ---------------------------------------------------------------

// The search box is one dark field the words stand on, not a black bar on a
// light plate, and its cancel mark reads on it.
TEST_F(ListViewTest, TheSearchBoxIsOneDarkFieldWithACancelMarkThatReads)
{
    auto* panel = open(Tumbra::TemporaryView::programList);
    ASSERT_NE(panel, nullptr);
    auto& box = *panel->GetSearchBox();
    // The words change silently here, so the box hears nothing and has to be refreshed through
    // update().
    search->SetSearchWords({}, false);
    box.update();
    pump(50);
    auto& cancel = *box.GetCancelButton();
    const auto empty = box.createComponentSnapshot(box.getLocalBounds(), false);
    const int middle = box.getHeight() / 2;
    const auto field = empty.getPixelAt(3, middle);
    EXPECT_LT(field.getBrightness(), 0.3f) << "a dark field";
    // Compares each pixel of the middle row with the one at x 3, up to two pixels short of the
    // cancel button. ASSERT stops at the first mismatch, where EXPECT would report one failure per
    // pixel.
    for (int x = 3; x < cancel.getX() - 2; ++x)
        ASSERT_EQ(empty.getPixelAt(x, middle), field) << "one field at x " << x;

    search->SetSearchWords("blues", false);
    box.update();
    pump(50);
    ASSERT_TRUE(cancel.isEnabled());
    const auto typed = box.createComponentSnapshot(box.getLocalBounds(), false);
    // Starting from the opposite ends lets the first pixel set both values. Brightness runs from 0
    // to 1, so a button of one flat colour gives a difference of 0 and fails.
    float darkest = 1.0f, lightest = 0.0f;
    for (int y = cancel.getY(); y < cancel.getBottom(); ++y)
        for (int x = cancel.getX(); x < cancel.getRight(); ++x)
        {
            darkest = std::min(darkest, typed.getPixelAt(x, y).getBrightness());
            lightest = std::max(lightest, typed.getPixelAt(x, y).getBrightness());
        }
    EXPECT_GT(lightest - darkest, 0.4f) << "the cancel mark stands out of its button";
    search->SetSearchWords({}, false);
}

TEST_F(ListViewTest, TypingSetsTheWordsPerKeyInLocalListsAndFoldersAndOnlineOnlyOnReturn)
{
    struct Case
    {
        const char* selected;
        int heardWhileTyping;
        int heardAfterReturn;
    };
    auto* panel = open(Tumbra::TemporaryView::programList);
    ASSERT_NE(panel, nullptr);
    auto& box = *panel->GetSearchBox();
    // Two letters are typed: a local list or a folder announces "a" and then "ab", and Return adds
    // nothing, hence 2 and 2. Online, nothing is announced until Return sends "ab" once, hence 0
    // and 1.
    const Case cases[] = { { "local", 2, 2 }, { "folder", 2, 2 }, { "online", 0, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        search->SetSearchWords({}, false);
        box.update();
        const juce::String selected(c.selected);
        if (selected == "local")
            library->SetSelectedLibraryByID(CTULibraryManager::kAllEffectsID, true);
        else if (selected == "folder")
            library->SetSelectedLibraryByID(CTULibraryManager::kMyLibraryFolderID, true);
        else
            library->SetSelectedLibraryByID(CTULibraryManager::kTumbraNetID, true);
        pump(50);
        // Cleared after the selection has settled, so that only the typing is counted.
        words.heard.clear();
        type(box, "ab");
        EXPECT_EQ(words.heard.size(), c.heardWhileTyping);
        // The label keeps its editor while the words follow the typing.
        EXPECT_TRUE(box.GetLabel()->isBeingEdited());
        pressReturn(box);
        EXPECT_EQ(words.heard.size(), c.heardAfterReturn);
        EXPECT_EQ(search->GetSearchWords(), c.heardAfterReturn > 0 ? "ab" : "");
        // Closes the editor and drops its text, so that type() opens a new one in the next round.
        box.GetLabel()->hideEditor(true);
    }
}

TEST_F(ListViewTest, ReturnOverTheOnlineListSearchesTheWordsAndCancelSearchesWithNone)
{
    auto* panel = open(Tumbra::TemporaryView::suloSetList);
    ASSERT_NE(panel, nullptr);
    auto& box = *panel->GetSearchBox();
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    EXPECT_FALSE(box.GetCancelButton()->isEnabled());
    type(box, "solo");
    pump(200);
    EXPECT_EQ(searches().size(), 1u);
    pressReturn(box);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 2; }));
    EXPECT_THAT(searches()[1], HasSubstr("?q=solo&s=all"));
    EXPECT_TRUE(box.GetCancelButton()->isEnabled());

    words.heard.clear();
    box.buttonClicked(box.GetCancelButton());
    // This is one entry holding an empty string, not an empty array: cancelling announces the
    // cleared words exactly once.
    EXPECT_EQ(words.heard, juce::StringArray(""));
    EXPECT_FALSE(box.GetCancelButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return searches().size() == 3; }));
    // The question mark stands right before s, so the query carries no q at all, unlike the search
    // above.
    EXPECT_THAT(searches()[2], HasSubstr("?s=all&n=100"));
}

TEST_F(ListViewTest, WordsChangedElsewhereShowAfterThePostedRefresh)
{
    auto* panel = open(Tumbra::TemporaryView::programList);
    ASSERT_NE(panel, nullptr);
    auto& box = *panel->GetSearchBox();
    search->SetSearchWords("blues", true);
    // The label is still empty because the notification only posts the refresh; the pump below
    // delivers it.
    EXPECT_EQ(box.GetLabel()->getText(), juce::String());
    pump(50);
    EXPECT_EQ(box.GetLabel()->getText(), "blues");
    EXPECT_TRUE(box.GetCancelButton()->isEnabled());
}
} // namespace
