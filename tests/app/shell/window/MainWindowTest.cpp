#include "app/shell/HeaderView.h"
#include "app/shell/MainPane.h"
#include "app/shell/MainWindow.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"

using namespace shelltest;
using Tumbra::HeaderView;
using tumbra::test::isOffScreen;
using tumbra::test::isOnScreen;
using tumbra::test::pumpUntil;

TEST(PanLink, TheGuitarSitsWhereTheIsolationFindsTheSongsGuitar)
{
    struct Case
    {
        double direction;
        int mode;
        int pan;
    };
    const Case cases[] = {
        { 2.0, 3, 127 },  // far right: the top of the range
        { -2.0, 2, 0 },   // mirrored far left: the bottom
        { 0.0, 3, 63 },   // centre, whatever the mode
        { 0.0, 2, 63 },
        { 2.0, 1, 63 },   // other modes always centre
        { -2.0, 0, 63 },
        { -2.0, 3, 63 },  // mode 3 only moves right of centre
        { 0.2, 3, 87 },
        { 1.0, 2, 63 },
        { -0.2, 2, 40 },
        { 50.0, 3, 127 }, // out-of-range directions stay in range
        { -50.0, 2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderView::panLinkValue(c.direction, c.mode), c.pan) << c.direction << " mode " << c.mode;
}

TEST(Sidebar, TheBackgroundTilesDownFromTheTop)
{
    EXPECT_EQ(Tumbra::SidebarView::tileOffsets(1000, 300), (std::vector<int> { 0, 300, 600, 900 }));
    EXPECT_EQ(Tumbra::SidebarView::tileOffsets(600, 300), (std::vector<int> { 0, 300, 600 }));
    EXPECT_TRUE(Tumbra::SidebarView::tileOffsets(440, 0).empty());

    // A painted sidebar shows each copy: a 300 px image with a marked first
    // row leaves the mark at every copy's top.
    juce::Image tile(juce::Image::ARGB, 200, 300, true);
    tile.setPixelAt(0, 0, juce::Colours::red);
    Tumbra::SidebarView sidebar;
    sidebar.setBackgroundImage(tile);
    sidebar.setSize(200, 1000);
    const auto picture = sidebar.createComponentSnapshot(sidebar.getLocalBounds(), false);
    int marks = 0;
    for (int y = 0; y < 1000; ++y)
        marks += picture.getPixelAt(0, y) == juce::Colours::red ? 1 : 0;
    EXPECT_EQ(marks, 4);
}

TEST(MainWindowGeometry, SizeFloorsAndTheLaunchPosition)
{
    const int bar = 24;
    EXPECT_EQ(CTUMainWindow::withSizeFloors({ 5, 6, 969, 680 + bar }, bar), juce::Rectangle<int>(5, 6, 970, 681 + bar));
    EXPECT_EQ(CTUMainWindow::withSizeFloors({ 0, 0, 970, 681 + bar }, bar), juce::Rectangle<int>(0, 0, 970, 681 + bar));
    EXPECT_EQ(CTUMainWindow::withSizeFloors({ 0, 0, 1200, 900 }, bar), juce::Rectangle<int>(0, 0, 1200, 900));

    const juce::Rectangle<int> area(0, 0, 1280, 1000);
    EXPECT_EQ(CTUMainWindow::launchPosition(area, 970, 970), juce::Point<int>(155, 44));  // 30 px to spare
    EXPECT_EQ(CTUMainWindow::launchPosition(area, 970, 800), juce::Point<int>(155, 122)); // 200 px to spare
    EXPECT_EQ(CTUMainWindow::launchPosition(area.withPosition(100, 20), 971, 800), juce::Point<int>(254, 142));
}

namespace
{
class MainWindowTest : public WindowFixture
{
protected:
    MainWindowTest()
    {
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
    }
    ~MainWindowTest() override { CTUEffectManager::DestroyInstance(); }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
};
} // namespace

TEST_F(MainWindowTest, AFirstStartGetsTheDefaultStateTheFloorsAndTheLayout)
{
    ASSERT_TRUE(initialized);
    CTUMainWindow window;
    EXPECT_TRUE(isOffScreen(window)) << "the application shows the window once it has placed it";
    EXPECT_EQ(preferences->GetStringAttribute("Window", "Settings", "PosAndSize", {}), "DefaultBoundsMac");
    EXPECT_EQ(window.getPosition(), juce::Point<int>(0, 100));
    const int bar = window.getMenuBarHeightInUse();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(window.getWidth(), 970);
    EXPECT_EQ(window.getHeight(), 681 + bar);
    EXPECT_EQ(window.getName(), CGRVResource::sm_pInstance->GetLocalizedString("AppName"));

    auto& pane = window.getMainPane();
    EXPECT_EQ(pane.getBounds(), juce::Rectangle<int>(0, bar, 970, 681));
    EXPECT_EQ(pane.header().getBounds(), juce::Rectangle<int>(0, 0, 970, 40));
    EXPECT_EQ(pane.sidebar().getBounds(), juce::Rectangle<int>(0, 40, 200, 440));
    EXPECT_EQ(pane.editor().getBounds(), juce::Rectangle<int>(200, 40, 770, 440));
    EXPECT_EQ(pane.player().getBounds(), juce::Rectangle<int>(0, 480, 970, 201));

    // The smallest the window goes: the pane at 970 x 680 with a 200 px player,
    // also once the window manager has told the frame it put around it.
    window.setVisible(true);
    ASSERT_TRUE(isOnScreen(window));
    gui->initialize(); // its slow tick has the window follow a frame that came after the last move
    const auto* limits = window.getConstrainer();
    ASSERT_TRUE(pumpUntil([&] {
        auto* peer = window.getPeer();
        const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        return frame && limits->getMinimumWidth() == CTUMainWindow::kMinPaneWidth + frame->getLeftAndRight()
               && limits->getMinimumHeight() == CTUMainWindow::kMinPaneHeight + bar + frame->getTopAndBottom();
    })) << "the window manager tells the frame, and the floors take it in";
    window.setBoundsConstrained(window.getBounds().withSize(600, 400));
    EXPECT_EQ(pane.getBounds(), juce::Rectangle<int>(0, bar, 970, 680));
    EXPECT_EQ(pane.player().getBounds(), juce::Rectangle<int>(0, 480, 970, 200));

    // The window remembers what it became.
    window.SavePosition();
    EXPECT_NE(preferences->GetStringAttribute("Window", "Settings", "PosAndSize", {}), "DefaultBoundsMac");
}

TEST_F(MainWindowTest, TheHeaderLaysOutItsGroupsAndSwitchingTheLinkOffResetsThePan)
{
    ASSERT_TRUE(initialized);
    HeaderView header;
    header.initialize();
    EXPECT_EQ(header.getBounds(), juce::Rectangle<int>(0, 0, 970, 40));
    const auto& master = header.masterMeter();
    EXPECT_EQ(master.getX(), 970 - master.getWidth() - 10);
    EXPECT_EQ(header.guitarMeter().getX(), 11);
    EXPECT_EQ(header.panKnob().getX(), header.guitarMeter().getRight() - 5);
    EXPECT_EQ(header.linkButton().getX(), header.panKnob().getRight() + 5);
    EXPECT_EQ(header.effectButton().getRight(), 485 - 4);
    EXPECT_EQ(header.qxrButton().getX(), 485 + 4);
    EXPECT_EQ(header.musicKnob().getRight(), master.getX() - 13);
    EXPECT_EQ(header.panicButton().getX(), master.getX() + 154);
    EXPECT_EQ(header.panKnob().getY(), (40 - header.panKnob().getHeight()) / 2);

    const double initial = effects->GetInitValue(8, 1, -1, -1);
    // The isolation at far right in mode 3: switching the link on moves the pan at once.
    effects->SetParameter(4, 2, 3.0, -1, false);
    effects->SetParameter(4, 4, 2.0, -1, false);
    header.linkButton().triggerClick();
    pump(50);
    EXPECT_TRUE(HeaderView::isPanLinkOn());
    EXPECT_EQ(effects->GetParameter(8, 1, -1), 127.0);
    EXPECT_EQ(header.panKnob().getValue(), 127.0);

    // A turn of the knob holds until the isolation's direction moves again.
    header.panKnob().juce::Slider::setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ(effects->GetParameter(8, 1, -1), 20.0);
    header.OnTUEffectQXRDirectionChanged(effects, 0.0);
    EXPECT_EQ(effects->GetParameter(8, 1, -1), 63.0);

    header.linkButton().triggerClick();
    pump(50);
    EXPECT_FALSE(HeaderView::isPanLinkOn());
    EXPECT_EQ(effects->GetParameter(8, 1, -1), initial);
}

TEST_F(MainWindowTest, UploadAnswersAlertExceptUnknownStatuses)
{
    ASSERT_TRUE(initialized);
    Tumbra::CTUMainPane pane;
    struct Case
    {
        int status;
        const char* titleKey;
    };
    const Case cases[] = {
        { 201, "AlertDialogWindow_ProgramUploadedOnTumbraNET_Title" },
        { 400, "AlertDialogWindow_TumbraNETBadRequest_Title" },
        { 401, "AlertDialogWindow_TumbraNETUnauthorized_Title" },
        { 403, "AlertDialogWindow_TumbraNETConnectionProblem_Title" },
        { 500, nullptr },
        { 200, nullptr },
    };
    for (const auto& c : cases)
    {
        pane.OnTUUploadFinished(c.status);
        // The pane opens its box from a posted message: once a message posted
        // after it has arrived, the box is up if it is ever to be.
        bool delivered = false;
        juce::MessageManager::callAsync([&delivered] { delivered = true; });
        ASSERT_TRUE(pumpUntil([&delivered] { return delivered; }));
        auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        if (c.titleKey == nullptr)
        {
            EXPECT_EQ(alert, nullptr) << c.status;
            continue;
        }
        ASSERT_NE(alert, nullptr) << c.status;
        EXPECT_TRUE(isOnScreen(*alert)) << c.status;
        EXPECT_EQ(alert->getName(), CGRVResource::sm_pInstance->GetLocalizedString(c.titleKey)) << c.status;
        juce::Component::SafePointer<juce::Component> shown(alert);
        alert->exitModalState(0);
        EXPECT_TRUE(pumpUntil([&shown] { return shown == nullptr; })) << "the dismissed box goes with its window";
    }
}

TEST_F(MainWindowTest, TheTitleBarAKioskModeRemovedIsBackWithinTheSlowTick)
{
    ASSERT_TRUE(initialized);
    CTUMainWindow window;
    window.setVisible(true);
    ASSERT_TRUE(isOnScreen(window));
    gui->initialize();
    gui->SetTitleBarHeight(0);
    window.setUsingNativeTitleBar(false);
    // A loaded machine may run the slow tick late; a few ticks are the bound.
    EXPECT_TRUE(pumpUntil([&] { return gui->GetTitleBarHeight() == CTUMainWindow::kTitleBarHeight; }, 2000));
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_TRUE(isOnScreen(window)) << "the window made again for its native title bar is shown";
}
