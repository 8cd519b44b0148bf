#include "gui/dialogs/preferences/PreferencesWindow.h"

#include "app/core/Preferences.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "tests/gui/toolkit/ToolkitFixture.h"
#include "gui/toolkit/Palette.h"
#include "tests/support/BusyCores.h"
#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Pages of fixed heights, as the real ones set their own.
constexpr std::array<int, 4> kPageHeights { 300, 132, 210, 250 };

PreferencesView::PageFactory fixedPages()
{
    return [](int tab) {
        auto page = std::make_unique<juce::Component>("page " + juce::String(tab));
        page->setSize(10, kPageHeights[(size_t) tab]);
        return page;
    };
}

class HidingWindows : public toolkittest::PaneWindows
{
public:
    void hidePreferencesWindow() override { ++hides; }
    int hides = 0;
};

class Actions : public Tumbra::CommandActions
{
public:
    void perform(const char* actionClass, const char* operation, int) override
    {
        log.add(juce::String(actionClass) + "::" + operation);
    }
    juce::StringArray log;
};

class PreferencesWindowTest : public toolkittest::ToolkitTest
{
protected:
    PreferencesWindowTest()
    {
        Preferences::CreateInstance()->Load();
        Tumbra::ShellNeighbours::windows = &windows;
    }

    ~PreferencesWindowTest() override
    {
        Tumbra::ShellNeighbours::windows = nullptr;
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }

    static juce::XmlElement& section() { return *PreferencesWindow::getPreferencesSection(true); }

    static juce::Rectangle<int> mainArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    HidingWindows windows;
};

TEST_F(PreferencesWindowTest, TabsSitInARowAndTheWindowTakesEachPagesHeight)
{
    PreferencesWindow window(fixedPages());
    auto& view = *window.getView();
    EXPECT_EQ(view.getWidth(), 620);
    const int xs[] = { 0, 119, 238, 357 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.getTabButton(i)->getBounds(), juce::Rectangle<int>(xs[i], 0, 120, 69)) << i;

    for (int tab : { 2, 1, 3, 0 })
    {
        view.setTab(tab);
        EXPECT_EQ(view.getHeight(), 69 + kPageHeights[(size_t) tab]) << tab;
        EXPECT_EQ(view.getContentHeight(), kPageHeights[(size_t) tab]);
        EXPECT_EQ(window.getHeight(), view.getHeight());
        EXPECT_EQ(window.getWidth(), 620);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(view.getPage(i)->isVisible(), i == tab);
            EXPECT_EQ(view.getTabButton(i)->isSelected(), i == tab);
        }
        EXPECT_EQ(view.getPage(tab)->getBounds(), juce::Rectangle<int>(0, 69, 620, kPageHeights[(size_t) tab]));
    }
}

TEST_F(PreferencesWindowTest, AStoredTabIsClampedAndAStoredPlaceOffEveryDisplayComesBack)
{
    struct Case
    {
        int storedTab, tab;
        juce::Point<int> stored;
        bool kept;
    };
    const Case cases[] = {
        { 7, 3, { 100, 120 }, true },
        { -2, 0, { 40, 60 }, true },
        { 2, 2, { -20000, 30000 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedTab);
        section().setAttribute("Tab", c.storedTab);
        section().setAttribute("X", c.stored.x);
        section().setAttribute("Y", c.stored.y);
        PreferencesWindow window(fixedPages());
        EXPECT_EQ(window.getView()->getTab(), c.tab);
        EXPECT_EQ(window.getHeight(), 69 + kPageHeights[(size_t) c.tab]);
        if (c.kept)
            EXPECT_EQ(window.getPosition(), c.stored);
        else
            EXPECT_TRUE(mainArea().contains(window.getBounds().getCentre()));
    }
}

TEST_F(PreferencesWindowTest, WithoutASectionItOpensCentredOnGeneralAndTheFirstSaveWritesIt)
{
    ASSERT_EQ(PreferencesWindow::getPreferencesSection(false), nullptr);
    PreferencesWindow window(fixedPages());
    EXPECT_EQ(window.getView()->getTab(), 0);
    EXPECT_LE(std::abs(window.getBounds().getCentreX() - mainArea().getCentreX()), 1);
    EXPECT_LE(std::abs(window.getBounds().getCentreY() - mainArea().getCentreY()), 1);
    EXPECT_EQ(PreferencesWindow::getPreferencesSection(false), nullptr);

    window.getView()->setTab(2);
    window.SavePosition();
    const auto* saved = PreferencesWindow::getPreferencesSection(false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getIntAttribute("Tab", -1), 2);
    EXPECT_EQ(saved->getIntAttribute("X", -1), window.getView()->getScreenX());
    EXPECT_EQ(saved->getIntAttribute("Y", -1), window.getView()->getScreenY());
}

// Made once and hidden at start-up, as the application does: the display
// agrees with the window about whether it is shown, so the close button
// takes a shown window off the screen.
TEST_F(PreferencesWindowTest, TheWindowIsOnTheScreenOnlyWhileShown)
{
    Tumbra::ShellNeighbours::windows = nullptr; // the window hides itself
    PreferencesWindow window(fixedPages());
    window.setVisible(false);
    EXPECT_TRUE(tumbra::test::isOffScreen(window));

    window.setVisible(true);
    EXPECT_TRUE(tumbra::test::isOnScreen(window));
    window.closeButtonPressed();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tumbra::test::isOffScreen(window));
}

// A page that grows (as the hardware page does with its device's settings)
// makes the window taller. The display uncovers the new strip at once, before
// the view is drawn into it: it shows the view's colour meanwhile, not
// whatever was on the screen there.
TEST_F(PreferencesWindowTest, AGrowingPageUncoversTheViewsColour)
{
    PreferencesWindow window(fixedPages());
    window.setVisible(true);
    ASSERT_TRUE(tumbra::test::isOnScreen(window));
    auto& view = *window.getView();
    const int before = window.getHeight();
    auto& page = *view.getPage(view.getTab());
    page.setSize(page.getWidth(), page.getHeight() + 120);
    view.refresh();
    ASSERT_EQ(window.getHeight(), before + 120);

    // The window manager has made it taller; nothing has been drawn since.
    tumbra::test::settleWindows();
    for (int y : { before + 5, before + 60, before + 115 })
        EXPECT_EQ(tumbra::test::pixelOnScreen(window, { 300, y }).getARGB(), Tumbra::BackgroundColour.getARGB()) << y;
}

TEST_F(PreferencesWindowTest, EscapeAndCtrlWHideItAndTheMenuCommandsAreForwarded)
{
    GuiManager::CreateInstance();
    auto* commands = CommandManager::CreateInstance();
    Actions actions;
    Tumbra::ShellNeighbours::actions = &actions;
    {
        PreferencesWindow window(fixedPages());
        using MK = juce::ModifierKeys;
        for (const auto& key : { juce::KeyPress(juce::KeyPress::escapeKey), juce::KeyPress('w', MK::ctrlModifier, 0),
                                 juce::KeyPress('W', MK::ctrlModifier, 0) })
            EXPECT_TRUE(window.keyPressed(key)) << key.getTextDescription();
        EXPECT_EQ(windows.hides, 3);
        EXPECT_FALSE(window.keyPressed(juce::KeyPress('w', MK(), 0)));
        EXPECT_EQ(windows.hides, 3);

        juce::Array<juce::CommandID> ids;
        window.getAllCommands(ids);
        EXPECT_TRUE(ids.contains(CommandManager::kPreferencesCommandID));
        EXPECT_NE(commands->getCommandManager()->getCommandForID(CommandManager::kPreferencesCommandID), nullptr);
        EXPECT_TRUE(window.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandManager::kPreferencesCommandID)));
        EXPECT_EQ(actions.log, juce::StringArray({ "ActionOnline::preferences" }));
    }
    Tumbra::ShellNeighbours::actions = nullptr;
    CommandManager::DestroyInstance();
    GuiManager::DestroyInstance();
}

TEST_F(PreferencesWindowTest, AMenuShortcutTypedIntoTheWindowRunsItsCommand)
{
    GuiManager::CreateInstance();
    CommandManager::CreateInstance();
    Actions actions;
    Tumbra::ShellNeighbours::actions = &actions;
    {
        PreferencesWindow window(fixedPages());
        window.setVisible(true);
        window.toFront(true);
        ASSERT_TRUE(tumbra::test::isOnScreen(window));
        // The command manager sends a shortcut to the active window.
        ASSERT_TRUE(tumbra::test::pumpUntil([&window] { return window.isActiveWindow(); }));
        auto* peer = window.getPeer();
        // Through the window's key mappings, as the display delivers it.
        EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(',', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ(actions.log, juce::StringArray({ "ActionOnline::preferences" }));
        EXPECT_FALSE(peer->handleKeyPress(juce::KeyPress('j', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ(actions.log.size(), 1);
    }
    Tumbra::ShellNeighbours::actions = nullptr;
    CommandManager::DestroyInstance();
    GuiManager::DestroyInstance();
}

// The state a focus that leaves the new window and comes back can leave on
// a busy machine: the window holds the display's focus and no component the
// keyboard focus. No further focus event comes, so the window itself gives it
// to its first tab again.
TEST_F(PreferencesWindowTest, AFocusedWindowWithNothingFocusedGivesTheFocusToTheFirstTabAgain)
{
    PreferencesWindow window(fixedPages());
    auto* first = window.getView()->getTabButton(0);
    const auto firstHasIt = [&] { return tumbra::test::takesTyping(window) && first->hasKeyboardFocus(false); };
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(tumbra::test::pumpUntil(firstHasIt));
    juce::Component::unfocusAllComponents();
    ASSERT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_TRUE(tumbra::test::pumpUntil(firstHasIt, 10000));
}

// Each show on a loaded machine puts the keyboard focus on the first tab,
// given by the window alone.
TEST_F(PreferencesWindowTest, EveryShowUnderLoadPutsTheFocusOnTheFirstTab)
{
    constexpr int kShows = 300;
    PreferencesWindow window(fixedPages());
    auto* first = window.getView()->getTabButton(0);
    juce::StringArray without;
    {
        tumbra::test::BusyCores load;
        // A show without the focus waits out its limit: a few tell enough.
        for (int i = 0; i < kShows && without.size() < 5; ++i)
        {
            // As the application shows it.
            window.setVisible(true);
            window.toFront(true);
            if (!tumbra::test::pumpUntil([&] { return tumbra::test::takesTyping(window) && first->hasKeyboardFocus(false); },
                                         10000))
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                without.add("show " + juce::String(i) + (window.getPeer()->isFocused() ? ": window focused" : ": window not focused")
                            + ", focus on " + (focused != nullptr ? focused->getName().quoted() : "nothing"));
            }
            window.setVisible(false);
            ASSERT_TRUE(tumbra::test::pumpUntil(
                [&] { return tumbra::test::mapStateOf(window) != tumbra::test::MapState::viewable; }));
        }
    }
    EXPECT_TRUE(without.isEmpty()) << without.joinIntoString("\n");
}

TEST_F(PreferencesWindowTest, AReleaseAnywhereAfterAPressAndTabKeyFocusSelectTheTab)
{
    PreferencesWindow window(fixedPages());
    window.setVisible(true);
    auto& view = *window.getView();

    auto& hardware = *view.getTabButton(1);
    hardware.mouseDown(mouse(hardware, 5, 5));
    EXPECT_EQ(hardware.getMouseState(), 2);
    hardware.mouseUp(mouse(hardware, -300, 400));
    EXPECT_EQ(view.getTab(), 1);
    EXPECT_EQ(hardware.getMouseState(), 0);

    // Focus given directly does not choose a tab; the Tab key does. Either
    // needs the window to hold the focus.
    ASSERT_TRUE(tumbra::test::pumpUntil([&window] { return tumbra::test::takesTyping(window); }));
    view.getTabButton(1)->grabKeyboardFocus();
    ASSERT_TRUE(view.getTabButton(1)->hasKeyboardFocus(false));
    EXPECT_EQ(view.getTab(), 1);
    view.getTabButton(1)->moveKeyboardFocusToSibling(true);
    EXPECT_EQ(view.getTab(), 2);
}
} // namespace
