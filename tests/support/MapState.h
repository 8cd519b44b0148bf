#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tumbra::test
{
// What the X server holds for a native window, which is what the user sees:
// a component can say it is invisible while its window is on the screen.
enum class MapState
{
    noWindow,   // no peer, or its window is gone
    unmapped,   // not on the screen
    unviewable, // mapped, under an unmapped ancestor
    viewable    // on the screen
};

const char* toString(MapState state);

// The map state of the component's own native window, read on a connection
// of the test's own after the toolkit's requests have reached the server.
MapState mapStateOf(const juce::Component& window);

// Returns once the window manager has acted on every map request sent so far
// (a window of the test's own goes through it after them), so that a window
// that is to stay hidden has had its chance to appear.
void settleWindows();

// Makes the toolkit handle the events its connection holds: it handles them
// when new data comes in, but a question it asks the server (is a window
// focused?) reads the events before the answer into its queue, where they
// wait for the next event to come. A property of the test's own changed on
// the component's window is that event.
void nudgeToolkit(const juce::Component& window);

// Gives the keyboard focus to the screen's root window, as a click on the
// desktop would.
void focusTheDesktop();

// Gtest checks that wait for the state (pumping the message loop, at most
// 15 s) rather than for a time: on the screen, and off it (after settling).
testing::AssertionResult isOnScreen(const juce::Component& window);
testing::AssertionResult isOffScreen(const juce::Component& window);

// The viewable native windows inside the component's window that show some
// of it (embedded views such as a web page), as rectangles in that window,
// after settling.
std::vector<juce::Rectangle<int>> viewableChildWindows(const juce::Component& window);
// The colour the display shows at the point of the component's window, as
// the server holds it (transparent when the point is outside the window).
juce::Colour pixelOnScreen(const juce::Component& window, juce::Point<int> point);
} // namespace tumbra::test
