/*
 * Runs the selector, its popup menu, an icon menu row and the panel base, and checks pixels,
 * bounds and call counts. Selector and Panel override the hooks of the base classes: a test sets
 * the fields that the base code reads back as answers, then looks at what the hooks recorded.
 * Painting is checked through component snapshots, menu choices through keys typed into an open
 * menu. Posted refreshes show only after the test has pumped the message loop.
 */
#include "effects/manager/TUEffectManager.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PanelEvents.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
// The selection is an index counted from 0, with -1 for none, while newItemSelected receives a
// menu id counted from 1: choosing the third entry records 3.
class Selector : public SidebarTemplateSelector
{
public:
    int getSelectedItem() const override { return selected; }
    int getNumItems() const override { return offered; }
    void newItemSelected(int id) override { chosen.push_back(id); }

    int selected = -1;
    int offered = 0;
    std::vector<int> chosen;
};

class Panel : public SidebarTemplateView
{
public:
    void customize() override { ++customized; }
    void update() override
    {
        // The base update still does its work; the count goes up only once it has returned.
        SidebarTemplateView::update();
        ++updates;
    }
    void powerButtonClicked(juce::Button*) override { ++powerClicks; }
    void updatePowerButton() override {}
    // The panel test expects bounds of 200 by 142, so the height set by initialize must come from
    // here.
    int getDefaultHeight() const override { return 142; }

    int customized = 0;
    int updates = 0;
    int powerClicks = 0;
};

// The menu text and the label text differ by " item", so a test can tell which of them was used:
// entry("one") holds "one item" and "one". One icon name fills both icon slots, and an empty face
// or icon stands for none.
SidebarTemplateSelector::NameSet entry(const char* text, const char* face = "", const char* icon = "")
{
    return { juce::String(text) + " item", juce::String(text), face, icon, icon };
}

using playertest::mouseAt;

// C++ builds the base fixture before the effect manager and destroys it after, so the manager
// lives wholly inside the window set-up. The manager is released through DestroyInstance, never
// through the pointer kept here.
class SidebarTemplateTest : public shelltest::WindowFixture
{
protected:
    SidebarTemplateTest()
    {
        effects = CTUEffectManager::CreateInstance();
        effects->initialize();
    }
    ~SidebarTemplateTest() override { CTUEffectManager::DestroyInstance(); }

    CTUEffectManager* effects = nullptr;
};
} // namespace

TEST_F(SidebarTemplateTest, TheSelectorShowsTheSelectedEntrysTextAndFace)
{
    Selector selector;
    selector.initialize();
    EXPECT_EQ(selector.getBounds(), juce::Rectangle<int>(0, 0, 119, 18));
    selector.setNames({ entry("one"), entry("two") });
    selector.offered = 2;

    // No faces: nothing drawn, whatever is selected; -1 shows no text.
    for (int selected : { -1, 0, 1, 5 })
    {
        selector.selected = selected;
        selector.update();
        const auto picture = selector.createComponentSnapshot(selector.getLocalBounds(), false);
        bool blank = true;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                blank = blank && picture.getPixelAt(x, y).getAlpha() == 0;
        const char* texts[] = { "one", "two" };
        // Index 5 is past the two entries and must give an empty text just as -1 does; the range
        // check also keeps texts from being read out of bounds.
        EXPECT_EQ(selector.getValueLabel()->getText(),
                  juce::isPositiveAndBelow(selected, 2) ? juce::String(texts[selected]) : juce::String())
            << selected;
        if (selected < 0)
        {
            EXPECT_TRUE(blank);
        }
    }

    // With faces the selected one is drawn at the corner; -1 draws none.
    Selector faced;
    faced.initialize();
    // With the label hidden, the pixel compared below can come only from the face.
    faced.setLabelVisible(false);
    faced.setNames({ entry("one", "LevelMeterOff"), entry("two", "LevelMeterOn") });
    faced.offered = 2;
    faced.selected = 1;
    auto picture = faced.createComponentSnapshot(faced.getLocalBounds(), false);
    const auto on = CGRVResource::sm_pInstance->LoadImage("LevelMeterOn", "png");
    EXPECT_EQ(picture.getPixelAt(2, 2), on.getPixelAt(2, 2));
    // No update() follows the change: the face is looked up from the current selection while
    // painting.
    faced.selected = -1;
    picture = faced.createComponentSnapshot(faced.getLocalBounds(), false);
    EXPECT_EQ(picture.getPixelAt(2, 2).getAlpha(), 0);
}

TEST_F(SidebarTemplateTest, TheMenuOffersIconRowsOrPlainItemsAndReportsTheChoice)
{
    Selector selector;
    selector.initialize();
    selector.setNames({ entry("plain"), entry("icon", "", "MetronomeButtonPower"), entry("third") });
    selector.offered = 7; // never more than the entries held
    auto menu = selector.createPopupMenu();
    std::vector<int> ids;
    std::vector<bool> custom;
    for (juce::PopupMenu::MenuItemIterator it(*menu); it.next();)
    {
        const auto& item = it.getItem();
        ids.push_back(item.itemID);
        custom.push_back(item.customComponent != nullptr);
        if (item.customComponent == nullptr)
            EXPECT_TRUE(item.text.endsWith(" item"));
        else
        {
            int w = 0, h = 0;
            item.customComponent->getIdealSize(w, h);
            EXPECT_EQ(juce::Point<int>(w, h), juce::Point<int>(180, 36));
        }
    }
    // Ids are the index plus 1, because a JUCE menu returns 0 when it is dismissed.
    EXPECT_EQ(ids, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(custom, (std::vector<bool> { false, true, false }));

    selector.offered = 1;
    EXPECT_EQ(selector.createPopupMenu()->getNumItems(), 1);
    selector.offered = 3;

    // A real menu on the screen: the third item chosen with the keyboard,
    // then one dismissed with Escape.
    juce::DocumentWindow window("selector", juce::Colours::black, 0);
    // The selector is a local object, so the window must not take ownership of it.
    window.setContentNonOwned(&selector, true);
    window.setBounds(100, 100, 200, 60);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(playertest::readyForMenus(window));
    {
        // The keys are set up before the click, since the choice is checked right after this block
        // with no pump between.
        const playertest::KeysIntoTheMenu typing("Down Down Down Return");
        selector.mouseDown(mouseAt(selector, 5, 5));
    }
    EXPECT_EQ(selector.chosen, (std::vector<int> { 3 }));

    {
        const playertest::KeysIntoTheMenu typing("Escape");
        selector.mouseDown(mouseAt(selector, 5, 5));
    }
    EXPECT_EQ(selector.chosen, (std::vector<int> { 3 }));
    window.setContentNonOwned(nullptr, false);
}

TEST_F(SidebarTemplateTest, AnIconRowShowsTheLowerFrameWhileHighlighted)
{
    // A two-frame icon: red above, blue from 26 pixels down.
    juce::Image icon(juce::Image::ARGB, 20, 52, true);
    icon.clear({ 0, 0, 20, 26 }, juce::Colours::red);
    icon.clear({ 0, 26, 20, 26 }, juce::Colours::blue);
    CTUCustomMenuItem item(icon, icon, "Row", 1);
    item.setSize(180, 36);
    // Each call paints the row afresh, so the picture follows the highlight at that moment.
    const auto snapshot = [&item] { return item.createComponentSnapshot(item.getLocalBounds(), false); };

    auto picture = snapshot();
    EXPECT_EQ(picture.getPixelAt(4, 5), juce::Colours::red);
    // The last pixel of the upper frame: 4 + 20 - 1 = 23 across and 5 + 26 - 1 = 30 down.
    EXPECT_EQ(picture.getPixelAt(23, 30), juce::Colours::red);
    EXPECT_EQ(picture.getPixelAt(3, 5).getAlpha(), 0); // the icon starts at 4, 5
    EXPECT_EQ(picture.getPixelAt(24, 5).getAlpha(), 0); // and is 20 wide
    EXPECT_EQ(picture.getPixelAt(170, 34).getAlpha(), 0);
    // The text begins 12 pixels right of the icon's width.
    bool textBefore = false, textAfter = false;
    // Text may start at 20 + 12 = 32, so a drawn pixel in columns 25 to 31 counts as too early.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 180; ++x)
            if (picture.getPixelAt(x, y).getAlpha() != 0 && x > 24)
                (x < 32 ? textBefore : textAfter) = true;
    EXPECT_FALSE(textBefore);
    EXPECT_TRUE(textAfter);

    item.mouseEnter(mouseAt(item, 50, 10));
    EXPECT_TRUE(item.isRowHighlighted());
    picture = snapshot();
    EXPECT_EQ(picture.getPixelAt(4, 5), juce::Colours::blue);
    // This point is near the far corner, clear of the icon, so it shows the highlight's
    // background.
    EXPECT_EQ(picture.getPixelAt(170, 34), Tumbra::SelectedColour);

    item.mouseExit(mouseAt(item, 500, 10));
    EXPECT_FALSE(item.isRowHighlighted());
    picture = snapshot();
    EXPECT_EQ(picture.getPixelAt(4, 5), juce::Colours::red);
    EXPECT_EQ(picture.getPixelAt(170, 34).getAlpha(), 0);
}

TEST_F(SidebarTemplateTest, APanelIsBuiltOnceAndRefreshesOncePerPost)
{
    Panel panel;
    panel.initialize();
    EXPECT_EQ(panel.customized, 1);
    EXPECT_EQ(panel.updates, 1);
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 200, 142));
    ASSERT_NE(panel.getPowerButton(), nullptr);
    EXPECT_EQ(panel.getPowerButton()->getPosition(), juce::Point<int>(11, 14));
    EXPECT_GT(panel.getPowerButton()->getWidth(), 0);

    // Posted refreshes are not merged: one update from initialize plus two posts makes 3. With
    // false the update runs inside the call, which makes 4 without a pump.
    panel.refresh(true);
    panel.refresh(true);
    EXPECT_EQ(panel.updates, 1); // nothing until the message thread runs
    pump(100);
    EXPECT_EQ(panel.updates, 3);
    panel.refresh(false);
    EXPECT_EQ(panel.updates, 4);

    // A message for someone else changes nothing.
    panel.handleMessage(juce::Message());
    EXPECT_EQ(panel.updates, 4);

    // The click is matched against the power button itself, so the unrelated button adds nothing
    // to the count.
    panel.buttonClicked(panel.getPowerButton());
    juce::TextButton other;
    panel.buttonClicked(&other);
    EXPECT_EQ(panel.powerClicks, 1);
}
