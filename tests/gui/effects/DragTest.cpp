// Drags in the strip's window driven by xdotool on the test's own display,
// against the real effect manager.
#include "tests/gui/effects/ChainFixture.h"

using chaintest::ChainTest;
using chaintest::StripWindow;

namespace
{
// Runs xdotool with the arguments while the message loop goes on.
void xdotool(const juce::StringArray& arguments)
{
    // Starts xdotool as a child process and pumps messages until it ends, so the view handles each
    // pointer event on this thread while xdotool sleeps between moves. A plain wait would leave
    // those events queued until the gesture was over.
    juce::ChildProcess process;
    juce::StringArray command { "xdotool" };
    command.addArray(arguments);
    // The 0 asks for neither output stream, since nothing here reads them. A fatal assertion in
    // this helper returns from the helper alone, and the calling test runs on.
    ASSERT_TRUE(process.start(command, 0));
    for (int i = 0; i < 500 && process.isRunning(); ++i)
        chaintest::pump(10);
    ASSERT_FALSE(process.isRunning());
    // Events sent just before xdotool ended may still be on their way, so a last round of messages
    // follows.
    chaintest::pump(100);
}

// A pointer move in small steps, so that every step is seen while dragging.
juce::StringArray glide(juce::Point<int> from, juce::Point<int> to, int steps = 12)
{
    juce::StringArray arguments;
    // Counting from 1 leaves out the start point, where the pointer already is, and makes the last
    // move land on the target.
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing keeps the rounding from adding up. For 100 pixels in 12
        // steps, step 1 moves 8 and step 12 gives 1200 / 12 = 100, while 100 / 12 taken first
        // would end at 96.
        const auto p = from + (to - from) * i / steps;
        arguments.addArray({ "mousemove", juce::String(p.x), juce::String(p.y), "sleep", "0.03" });
    }
    return arguments;
}

class DragTest : public ChainTest
{
protected:
    juce::Point<int> screen(juce::Point<int> inView) const { return strip->view.localPointToGlobal(inView); }
    // The xdotool arguments with every "mousemove x y" mapped from the view
    // to the screen.
    juce::StringArray toScreen(const juce::StringArray& viewArgs) const
    {
        juce::StringArray out;
        // Words other than a complete mousemove, such as sleep and its time, pass through
        // unchanged and in order. The two coordinates are consumed together with their command.
        for (int i = 0; i < viewArgs.size(); ++i)
            if (viewArgs[i] == "mousemove" && i + 2 < viewArgs.size())
            {
                const auto p = screen({ viewArgs[i + 1].getIntValue(), viewArgs[i + 2].getIntValue() });
                out.addArray({ "mousemove", juce::String(p.x), juce::String(p.y) });
                i += 2;
            }
            else
            {
                out.add(viewArgs[i]);
            }
        return out;
    }
    // The tests use the result as a point of the view, so it has to go through screen or toScreen
    // before xdotool gets it.
    juce::Point<int> pictureCentre(int module) const
    {
        return strip->view.getModule(module)->getBounds().getCentre();
    }

    void SetUp() override
    {
        ChainTest::SetUp();
        strip = std::make_unique<StripWindow>();
    }
    void TearDown() override
    {
        // The window goes before the fixture it was built on, the reverse of SetUp.
        strip.reset();
        ChainTest::TearDown();
    }

    std::unique_ptr<StripWindow> strip;
};
} // namespace

TEST_F(DragTest, DraggingPedalOneRightSwapsOnceAndLeftSwapsBackWhileUpAndDownSwitchIt)
{
    const auto initial = order();
    // The swap checks below rest on pedal 1 standing directly left of pedal 2.
    ASSERT_EQ(initial[1], 1);
    ASSERT_EQ(initial[2], 2);
    const auto start = pictureCentre(1);
    const auto area2 = strip->view.getRoutingArea(2);
    const int y = start.y;
    ASSERT_GT(y, 97) << "the picture's centre lies in the lower half";

    // The button goes down here and stays down over several xdotool runs until the mouseup near
    // the end, so all the glides belong to one drag.
    auto press = juce::StringArray { "mousemove", juce::String(start.x), juce::String(start.y), "sleep", "0.2",
                                     "mousedown", "1", "sleep", "0.1" };
    // The target lies 10 pixels inside the area pedal 2 had before the drag, at an unchanged
    // height, so the on and off state is not touched.
    press.addArray(glide(start, { area2.getX() + 10, y }));
    xdotool(toScreen(press));
    strip->settle();
    EXPECT_EQ(order()[1], 2) << "swapped";
    EXPECT_EQ(order()[2], 1);
    EXPECT_TRUE(on(1));
    EXPECT_EQ(strip->view.getHighlightedModule(), 1);

    // Holding on, a little further right: no swap back.
    xdotool(toScreen(glide({ area2.getX() + 10, y }, { area2.getX() + 30, y }, 4)));
    strip->settle();
    EXPECT_EQ(order()[1], 2) << "holding does not swap back";
    EXPECT_EQ(order()[2], 1);

    // Up into the upper half: off; back down: on.
    const int x = area2.getX() + 30;
    // The glide goes up to 50, past the height of 97 that the first check uses as the border; the
    // next one returns to 150, well below it.
    xdotool(toScreen(glide({ x, y }, { x, 50 }, 6)));
    strip->settle();
    EXPECT_FALSE(on(1)) << "the upper half disconnects";
    EXPECT_TRUE(strip->view.isHighlightUpperHalf());
    xdotool(toScreen(glide({ x, 50 }, { x, 150 }, 6)));
    strip->settle();
    EXPECT_TRUE(on(1)) << "the lower half connects";

    // Left, over pedal 2's new area: swapped back.
    const auto left = strip->view.getRoutingArea(2);
    xdotool(toScreen(glide({ x, 150 }, { left.getX() + 10, 150 }, 10)));
    strip->settle();
    EXPECT_EQ(order(), initial) << "moving left swaps back";

    // These arguments hold no mousemove, so they need no mapping to the screen.
    xdotool({ "mouseup", "1", "sleep", "0.2" });
    strip->settle(300);
    EXPECT_EQ(order(), initial);
    EXPECT_TRUE(on(1));
    EXPECT_TRUE(strip->view.getModule(1)->isVisible());
}

TEST_F(DragTest, TheAmplifierDoesNotDragAndAPressOnlySelectsIt)
{
    const auto initial = order();
    // A catalog is opened first so that the check below can see the press close it.
    gui->setCatalogShown(0, true);
    const auto start = strip->view.getModule(3)->getBounds().getCentre();
    const auto a = screen(start);
    // The way leads 160 pixels right and 70 up, so it would show both a swap and a switch-off if
    // the amplifier could be dragged.
    const auto b = screen(start.translated(160, -70));
    // Both points are already in screen coordinates, so the list goes to xdotool without toScreen.
    xdotool({ "mousemove", juce::String(a.x), juce::String(a.y), "sleep", "0.2", "mousedown", "1", "sleep", "0.1",
              "mousemove", juce::String(a.x + 40), juce::String(a.y), "sleep", "0.05", "mousemove",
              juce::String(b.x), juce::String(b.y), "sleep", "0.1", "mouseup", "1", "sleep", "0.1" });
    strip->settle();
    EXPECT_EQ(order(), initial);
    EXPECT_TRUE(on(3));
    EXPECT_EQ(program().m_iSelectedSlot, 3);
    EXPECT_FALSE(gui->isCatalogShown());
    EXPECT_EQ(strip->view.getHighlightedModule(), -1) << "no drag started";
}
