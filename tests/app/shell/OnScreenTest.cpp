#include "app/shell/AboutView.h"
#include "app/shell/WelcomeView.h"
#include "gui/toolkit/TUTextButton.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/support/MapState.h"

#include <gtest/gtest.h>

using namespace shelltest;

// On a real display with a window manager: the about view over a main pane
// window, closed by real key presses and clicks.
namespace
{
class Windows : public FakeWindows
{
public:
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
    {
        if (kind == Tumbra::TemporaryView::about)
            return std::make_unique<Tumbra::AboutView>();
        if (kind == Tumbra::TemporaryView::welcome && realWelcome)
            return std::make_unique<Tumbra::WelcomeView>();
        return FakeWindows::createView(kind);
    }
    bool realWelcome = false;
};

struct MenuBarListener : CommandManagerListener
{
    void menuBarChanged() override { states.add(CommandManager::sm_pInstance->isMenuBarEnabled()); }
    juce::Array<bool> states;
};

class OnScreenTest : public testing::Test
{
protected:
    OnScreenTest()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        CommandManager::CreateInstance()->AddListener(&menuBar);
        gui = GuiManager::CreateInstance();
        windows.pane.setOpaque(true);
        windows.pane.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        windows.pane.setTopLeftPosition(100, 100);
        windows.pane.setVisible(true);
        windows.pane.toFront(true);
        EXPECT_TRUE(tumbra::test::isOnScreen(windows.pane));
        // Real keys go to it once the window manager has given it the focus.
        for (int waited = 0; waited < 5000 && !windows.pane.getPeer()->isFocused(); waited += 20)
            pump(20);
    }

    ~OnScreenTest() override
    {
        gui->setAboutShown(false, false);
        windows.pane.removeFromDesktop();
        GuiManager::DestroyInstance();
        CommandManager::sm_pInstance->RemoveListener(&menuBar);
        CommandManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // Runs xdotool with the arguments and waits for it.
    static void xdotool(const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray(arguments);
        juce::ChildProcess process;
        ASSERT_TRUE(process.start(command));
        process.waitForProcessToFinish(5000);
    }

    Tumbra::AboutView* show()
    {
        gui->setAboutShown(true, false);
        auto* view = dynamic_cast<Tumbra::AboutView*>(gui->getTemporaryView(Tumbra::TemporaryView::about));
        gui->setMainViewSize(windows.pane.getWidth(), windows.pane.getHeight());
        pump(700); // the fade-in, and the view takes the keyboard focus
        // Keys go to the focused window: make sure it is ours.
        if (auto* peer = windows.pane.getPeer())
            peer->grabFocus();
        if (view != nullptr)
            view->grabKeyboardFocus();
        pump(100);
        return view;
    }

    // Waits a little for the view to go.
    bool closes()
    {
        for (int i = 0; i < 40 && gui->isAboutShown(); ++i)
            pump(50);
        return !gui->isAboutShown();
    }

    void clickAt(juce::Point<int> screen)
    {
        xdotool({ "mousemove", "--sync", juce::String(screen.x), juce::String(screen.y), "click", "1" });
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Windows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    MenuBarListener menuBar;
    GuiManager* gui = nullptr;
};
} // namespace

TEST_F(OnScreenTest, ReturnEscapeAndSpaceCloseItOtherKeysDoNot)
{
    for (auto* key : { "Return", "Escape", "space" })
    {
        ASSERT_NE(show(), nullptr);
        xdotool({ "key", "a" });
        pump(200);
        EXPECT_TRUE(gui->isAboutShown()) << "after a, before " << key;
        xdotool({ "key", key });
        EXPECT_TRUE(closes()) << key;
    }
}

TEST_F(OnScreenTest, AClickAnywhereOnItAlsoOnItsTextsClosesIt)
{
    for (int target = 0; target < 2; ++target)
    {
        auto* view = show();
        ASSERT_NE(view, nullptr);
        juce::Component* where = view;
        if (target == 1)
            for (auto* child : view->getChildren())
                if (auto* label = dynamic_cast<juce::Label*>(child);
                    label != nullptr && label->getText() == Tumbra::AboutView::titleText())
                    where = label;
        ASSERT_TRUE(target == 0 || where != view);
        const auto point = target == 0 ? where->localPointToGlobal(juce::Point<int>(5, 5))
                                       : where->localPointToGlobal(juce::Point<int>(20, where->getHeight() / 2));
        clickAt(point);
        EXPECT_TRUE(closes()) << (target == 0 ? "the panel" : "the title");
    }
}

TEST_F(OnScreenTest, TheMenuBarIsOffExactlyWhileItIsOpen)
{
    auto* commands = CommandManager::sm_pInstance;
    EXPECT_TRUE(commands->isMenuBarEnabled());
    show();
    EXPECT_FALSE(commands->isMenuBarEnabled());
    EXPECT_FALSE(commands->isCommandActive(CommandManager::getCommandID("Quit")));
    xdotool({ "key", "Escape" });
    ASSERT_TRUE(closes());
    EXPECT_TRUE(commands->isMenuBarEnabled());
    EXPECT_EQ(menuBar.states, juce::Array<bool>({ false, true }));
}

TEST_F(OnScreenTest, ItDrawsItsPlateAndTextsIntoAPicture)
{
    auto* view = show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getBounds(), windows.pane.getLocalBounds());
    const auto image = windows.pane.createComponentSnapshot(windows.pane.getLocalBounds());

    const juce::File artifacts(TUMBRA_TEST_ARTIFACTS);
    artifacts.createDirectory();
    const auto file = artifacts.getChildFile("AboutView.png");
    {
        // Through a temporary file and a rename: the picture is whole or absent.
        juce::TemporaryFile temporary(file);
        {
            juce::FileOutputStream out(temporary.getFile());
            ASSERT_TRUE(out.openedOk());
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
        }
        ASSERT_TRUE(temporary.overwriteTargetFileWithTemporary());
    }
    EXPECT_GT(file.getSize(), 1000);

    // Text pixels: near the shared text colour, inside the title's box.
    int light = 0;
    juce::Label* title = nullptr;
    for (auto* child : view->getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child); label != nullptr && title == nullptr)
            title = label;
    ASSERT_NE(title, nullptr);
    const auto box = title->getBounds() + view->getPosition();
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.6f)
                ++light;
    EXPECT_GT(light, 50);
}

// The about plate is smaller than the welcome view: shown over it, the
// welcome view steps aside, so that none of its buttons shows round the
// plate's edges, and comes back when the about view closes.
TEST_F(OnScreenTest, OverTheWelcomeViewItShowsNoneOfTheWelcomeButtonsRoundItsEdges)
{
    windows.realWelcome = true;
    const auto bare = windows.pane.createComponentSnapshot(windows.pane.getLocalBounds());
    gui->setWelcomeToTumbraShown(true, false);
    auto* welcome = dynamic_cast<Tumbra::WelcomeView*>(gui->getTemporaryView(Tumbra::TemporaryView::welcome));
    ASSERT_NE(welcome, nullptr);
    pump(100);
    auto* view = show();
    ASSERT_NE(view, nullptr);
    // Each welcome button's edge nearest the pane's edge, outside the plate.
    const auto plate = windows.pane.getLocalBounds().withSizeKeepingCentre(500, 420);
    const auto picture = windows.pane.createComponentSnapshot(windows.pane.getLocalBounds());
    for (int i = 0; i < Tumbra::WelcomeView::kNumButtons; ++i)
    {
        const auto button = welcome->getButton(i).getBounds() + welcome->getPosition();
        for (const auto& p : { button.getTopLeft().translated(4, 4), button.getBottomRight().translated(-5, -5) })
        {
            if (plate.contains(p))
                continue;
            EXPECT_EQ(picture.getPixelAt(p.x, p.y), bare.getPixelAt(p.x, p.y)) << "button " << i << " at " << p.toString();
        }
    }
    EXPECT_FALSE(welcome->isVisible());
    gui->setAboutShown(false, false);
    ASSERT_TRUE(closes());
    EXPECT_TRUE(welcome->isVisible()) << "the welcome view comes back";
    gui->setWelcomeToTumbraShown(false, false);
}

// The floating pedal-settings pane follows the wanted flag on the 500 ms tick,
// as a window of its own.
TEST_F(OnScreenTest, ThePedalPaneIsMadeOnceAMainWindowExistsAndFollowsTheWantedFlag)
{
    windows.sizes[Tumbra::TemporaryView::pedalSettings] = { 396, 334 };
    gui->SetPedalPanePosition(40, 60);
    gui->timerCallback(GuiManager::kTimer500);
    auto* pane = gui->getPedalSettingsWindow();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(pane->isOnDesktop());

    gui->setPedalPaneWanted(true);
    gui->timerCallback(GuiManager::kTimer500);
    EXPECT_TRUE(tumbra::test::isOnScreen(*pane));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(pane->isOnDesktop());
    EXPECT_TRUE(pane->isAlwaysOnTop());
    EXPECT_EQ(pane->getBounds(), juce::Rectangle<int>(40, 60, 396, 334));

    // A modal window hides it for its time and gives it back afterwards.
    gui->HidePanesToShowModalWindow();
    gui->timerCallback(GuiManager::kTimer500);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(tumbra::test::isOffScreen(*pane));
    gui->ShowPanesAfterModalWindow();
    gui->timerCallback(GuiManager::kTimer500);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(tumbra::test::isOnScreen(*pane));
    gui->ShowPanesAfterModalWindow(); // nothing remembered any more
    gui->setPedalPaneWanted(false);
    gui->timerCallback(GuiManager::kTimer500);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(tumbra::test::isOffScreen(*pane));
}

// The panel shows the product name large, above the version line laid over
// its lower part, and every line within the panel.
TEST_F(OnScreenTest, ItShowsTheProductNameAboveTheVersionAndTheCredits)
{
    auto* view = show();
    ASSERT_NE(view, nullptr);
    // The background's own ink; the plate's colour is that of its corner.
    const auto background = CGRVResource::sm_pInstance->LoadImage("BackgroundAbout", "png");
    ASSERT_TRUE(background.isValid());
    const auto plate = background.getPixelAt(4, 4);
    juce::Rectangle<int> name;
    for (int y = 2; y < background.getHeight() - 2; ++y)
        for (int x = 2; x < background.getWidth() - 2; ++x)
        {
            if (background.getPixelAt(x, y) != plate)
                name = name.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : name.getUnion({ x, y, 1, 1 });
        }
    EXPECT_GE(name.getHeight(), 30) << name.toString();
    for (auto* child : view->getChildren())
    {
        auto* label = dynamic_cast<juce::Label*>(child);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(view->getLocalBounds().contains(label->getBounds())) << label->getText();
        if (label->getText() != Tumbra::AboutView::titleText())
            continue;
        // The title's line is centred in its box, below the name.
        const int lineTop = label->getBounds().getCentreY() - juce::roundToInt(label->getFont().getHeight() / 2);
        EXPECT_LT(name.getBottom(), lineTop);
    }
}
