/*
 * Checks when the hint window appears, where it is placed and what hides it. The fixture puts a
 * hinted button and a scripted tooltip into one parent; a test sets what lies under the mouse and
 * then calls tick() by hand, so delays are counted in ticks and not by a clock. A hint comes by
 * two paths: hovering, which waits out kDelayTicks, and a forced request made on the button, which
 * skips that wait. The last test works with a real window and pointer instead.
 */
#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/TUTextButton.h"
#include "gui/toolkit/TUTooltip.h"
#include "tests/gui/toolkit/HoverScene.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

using toolkittest::ToolkitTest;

namespace
{
// The tooltip window inside a parent, with the mouse, the active window and
// the display area given by the test.
class ScriptedTooltip : public Tooltip
{
public:
    explicit ScriptedTooltip(juce::Component* parent) : Tooltip(parent, 0) {}

    // Null stands for a pointer that rests on no component. The tooltip does not own it, so the
    // component must outlive the last tick that reads it.
    juce::Component* under = nullptr;
    bool active = true;
    // Same size as the desk in the fixture; the edge tests take their 400 and 300 from here.
    juce::Rectangle<int> area { 0, 0, 400, 300 };

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

protected:
    juce::Component* componentUnderMouse() override { return under; }
    bool applicationIsActive() override { return active; }
    juce::Rectangle<int> combinedDisplayArea() override { return area; }
};

class TooltipTest : public ToolkitTest
{
protected:
    TooltipTest()
    {
        gui = GuiManager::CreateInstance();
        desk.setSize(400, 300);
        tooltip = std::make_unique<ScriptedTooltip>(&desk);
        Tumbra::ToolkitNeighbours::tooltip = tooltip.get();
        button.SetHint("Loop##between A and B");
        desk.addAndMakeVisible(button);
    }
    ~TooltipTest() override
    {
        // The shared raw pointer is cleared before the tooltip is destroyed, so it never dangles,
        // and the tooltip goes before the GuiManager.
        Tumbra::ToolkitNeighbours::tooltip = nullptr;
        tooltip.reset();
        GuiManager::DestroyInstance();
    }

    // The pointer rests on the button until its hint shows.
    void hover()
    {
        tooltip->under = &button;
        // After kDelayTicks ticks the hint is still hidden; the one extra tick shows it.
        tooltip->ticks(Tooltip::kDelayTicks + 1);
    }

    GuiManager* gui = nullptr;
    juce::Component desk;
    CTUTextButton button { "b", {} };
    std::unique_ptr<ScriptedTooltip> tooltip;
};
} // namespace

TEST_F(TooltipTest, TheHintComesAfterTheDelayAtTheLowerRightCorner)
{
    button.setBounds(50, 60, 40, 20);
    tooltip->under = &button;
    tooltip->ticks(Tooltip::kDelayTicks);
    EXPECT_FALSE(tooltip->isVisible());
    tooltip->tick();
    ASSERT_TRUE(tooltip->isVisible());
    // The "##" in the hint text becomes a line break.
    EXPECT_EQ(tooltip->getText(), "Loop\nbetween A and B");
    // The button's lower right corner: 50 + 40 and 60 + 20.
    EXPECT_EQ(tooltip->getPosition(), juce::Point<int>(90, 80));
    EXPECT_EQ(tooltip->getBounds().getWidth(), look->getTooltipBounds(tooltip->getText(), {}, {}).getWidth());

    tooltip->under = nullptr;
    tooltip->tick();
    EXPECT_FALSE(tooltip->isVisible());
}

TEST_F(TooltipTest, ABoxThatWouldLeaveTheRightEdgeMovesLeftByTheOverflowAndFive)
{
    button.setBounds(320, 60, 40, 20);
    hover();
    ASSERT_TRUE(tooltip->isVisible());
    const int width = tooltip->getWidth();
    // Guards the premise: the button ends at 360, so a box of 40 pixels or less would fit and the
    // shift would go untested.
    ASSERT_GT(360 + width, 400);
    // With a width of 100, say, the box would end at 460: overflow 60 plus 5 moves it from 360 to
    // 295, and its right edge lands on 395.
    EXPECT_EQ(tooltip->getX(), 360 - (360 + width - 400 + 5));
    EXPECT_EQ(tooltip->getRight(), 395);
}

TEST_F(TooltipTest, NearTheBottomTheBoxGoesAboveTheControl)
{
    button.setBounds(50, 270, 40, 20);
    hover();
    ASSERT_TRUE(tooltip->isVisible());
    // Below the button only 300 - 290 = 10 pixels remain, so the box ends where the button begins.
    EXPECT_EQ(tooltip->getBottom(), 270);
}

TEST_F(TooltipTest, WithHintsOffNothingShowsEvenWhenForced)
{
    button.setBounds(50, 60, 40, 20);
    gui->SetTooltipEnabled(false);
    button.ShowTooltipForciblyIfNotUnuderMouseComp(100);
    hover();
    EXPECT_FALSE(tooltip->isVisible());

    gui->SetTooltipEnabled(true);
    // With nothing under the mouse, the hint below can come only from the request made while hints
    // were off.
    tooltip->under = nullptr;
    tooltip->tick();
    EXPECT_TRUE(tooltip->isVisible()) << "the forced hint, at the next tick";
}

TEST_F(TooltipTest, AForcedHintEndsAtTheNextTickOnceTheControlHidesItsHint)
{
    button.setBounds(50, 60, 40, 20);
    button.ShowTooltipForciblyIfNotUnuderMouseComp(100);
    tooltip->tick();
    ASSERT_TRUE(tooltip->isVisible());
    tooltip->ticks(10);
    EXPECT_TRUE(tooltip->isVisible());
    // Only 11 of the 100 requested ticks have run, so the hint ends here by the hiding and not by
    // running out.
    button.SetTooltipVisible(false);
    tooltip->tick();
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_EQ(tooltip->getForcedComponent(), nullptr);
}

TEST_F(TooltipTest, AForcedHintLastsItsTicksUnlessAnotherHintedControlComesUnderTheMouse)
{
    CTUTextButton other("o", {});
    other.SetHint("Other");
    other.setBounds(200, 60, 40, 20);
    desk.addAndMakeVisible(other);
    button.setBounds(50, 60, 40, 20);

    button.ShowTooltipForciblyIfNotUnuderMouseComp(100);
    tooltip->ticks(100);
    EXPECT_TRUE(tooltip->isVisible());
    tooltip->tick();
    EXPECT_FALSE(tooltip->isVisible()) << "after 100 ticks";

    button.ShowTooltipForciblyIfNotUnuderMouseComp(100);
    tooltip->tick();
    tooltip->under = &other;
    tooltip->tick();
    EXPECT_EQ(tooltip->getForcedComponent(), nullptr);
}

TEST_F(TooltipTest, ADraggedControlShowsAtOnceAndMovingBetweenControlsKeepsTheCountdown)
{
    button.setBounds(50, 60, 40, 20);
    button.ShowTooltipForciblyIfInterval(true);
    tooltip->under = &button;
    tooltip->tick();
    EXPECT_TRUE(tooltip->isVisible());
    tooltip->under = nullptr;
    tooltip->tick();
    // The flag must be gone before the second half, which measures the ordinary delay.
    EXPECT_FALSE(button.IsTooltipShownForciblyIfInterval()) << "hiding ends the drag's hint";

    CTUTextButton other("o", {});
    other.SetHint("Other");
    other.setBounds(200, 60, 40, 20);
    desk.addAndMakeVisible(other);
    tooltip->under = &button;
    tooltip->ticks(30);
    tooltip->under = &other;
    // 30 ticks on the first button and the rest on the second make exactly kDelayTicks. A
    // countdown restarted by the move would need 30 more before the next tick could show the hint.
    tooltip->ticks(Tooltip::kDelayTicks - 30);
    EXPECT_FALSE(tooltip->isVisible());
    tooltip->tick();
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->getText(), "Other");
}

TEST_F(TooltipTest, NoHintWhileTheApplicationIsInactive)
{
    button.setBounds(50, 60, 40, 20);
    hover();
    ASSERT_TRUE(tooltip->isVisible());
    // The button stays under the mouse, so losing the active state alone hides the hint.
    tooltip->active = false;
    tooltip->tick();
    EXPECT_FALSE(tooltip->isVisible());
}

// The real window on the desktop under a window manager: the pointer moved
// onto a hinted button in the active main window brings up the hint window.
TEST_F(ToolkitTest, AHoveredButtonInTheActiveMainWindowShowsItsHintWindow)
{
    GuiManager::CreateInstance();
    {
        CTUTextButton hinted("b", "Play");
        hinted.SetHint("Play the song");
        hinted.setBounds(40, 40, 80, 24);
        toolkittest::HoverScene scene(hinted, { 100, 100 });
        ASSERT_TRUE(tumbra::test::isOnScreen(scene.window));
        ASSERT_TRUE(scene.hover());
        EXPECT_TRUE(scene.tooltip->isOnDesktop());
        EXPECT_TRUE(tumbra::test::isOnScreen(*scene.tooltip)) << "the hint window the user sees";
        EXPECT_EQ(scene.tooltip->getText(), "Play the song");
        // Same corner rule as in the scripted tests, here in screen coordinates because the hint
        // window sits on the desktop.
        EXPECT_EQ(scene.tooltip->getPosition(), hinted.getScreenBounds().getBottomRight());
    }
    GuiManager::DestroyInstance();
}
