// The waveform lane in a window of its own on the test's display, driven by
// real pointer events from xdotool, over a stand-in song player.
#include "gui/player/Thumbnail.h"
#include "gui/player/WaveformView.h"
#include "gui/toolkit/Palette.h"
#include "tests/support/GuiWait.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PointerScript.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInSongPlayer.h"

namespace
{
// With a 50 s song shown whole, a pixel position divided by ten is a time in seconds: x 100 is
// 10.0 s and x 420 is 42.0 s. The expected loop edges in the tests below rest on this, so changing
// the width or the length means recomputing them.
constexpr int kWidth = 500;
constexpr int kHeight = 90;
constexpr double kSongSeconds = 50.0; // opens whole: 0.1 s a pixel

// An existing file is returned as it is, whatever length is asked for; the tone is written when
// the file is absent. A name must therefore stay tied to one length, as fifty.wav is to 50 s.
juce::File songFile(const char* name, double seconds)
{
    const auto file
        = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("songs").getChildFile(name);
    return file.existsAsFile() ? file : playertest::writeTone(file, seconds);
}

class SizeChanges : public GuiManagerListener
{
public:
    void thumbnailSizeChanged() override { ++count; }
    int count = 0;
};

// Puts the view into a bare desktop window and drives it from outside. Mouse input comes in
// through the display, while the player's loop, position and flags are plain fields that a test
// sets before a gesture and reads after it.
class WaveformViewTest : public shelltest::WindowFixture
{
protected:
    WaveformViewTest()
    {
        view = std::make_unique<Tumbra::WaveformView>();
        view->initialize();
        window.setSize(kWidth, kHeight);
        view->setBounds(0, 0, kWidth, kHeight);
        window.addAndMakeVisible(*view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        window.toFront(true);
        // A failed expectation in a constructor is recorded but does not stop the test, so when
        // the window gets no focus the failures that follow in the body are probably its
        // consequence.
        EXPECT_TRUE(tumbra::test::pumpUntilFocused(window)) << "the window never came to the front";
    }
    // The window leaves the desktop before the view is deleted, and the view takes itself out of
    // its parent as a JUCE component does on destruction. This also holds when a test has moved
    // the view to another parent that is already gone.
    ~WaveformViewTest() override
    {
        window.removeFromDesktop();
        view.reset();
    }

    // Hands the song to the player and then polls until the waveform has been read. The loop gives
    // up after 1000 rounds without reporting anything, so a file that never loads shows up as a
    // failure in the checks that follow.
    void load(const char* name = "fifty.wav", double seconds = kSongSeconds)
    {
        player.loadSong(songFile(name, seconds).getFullPathName(), seconds);
        pump(100);
        for (int i = 0; i < 1000 && !view->getThumbnail().isFullyLoaded(); ++i)
            pump(20);
    }
    // Writes the loop straight into the player without telling any listener, so the view has to
    // read these values when it handles a press or paints.
    void setLoop(double a, double b)
    {
        player.abEnabled = true;
        player.repeatMode = 2;
        player.a = a;
        player.b = b;
    }

    using Script = playertest::PointerScript;

    // Builds the gesture without performing it; nothing moves until the caller calls run(). The
    // default y of 45 is the middle of the 90-pixel lane, and a constant y keeps the movement
    // purely horizontal.
    Script drag(int x0, int x1, int y = 45)
    {
        Script s(*view);
        s.at(x0, y).down().glide(x1, y).up();
        return s;
    }

    // Members are destroyed in reverse order, so the player declared first outlives both the
    // window and the view that refers to it.
    playertest::StandInSongPlayer player;
    juce::Component window;
    std::unique_ptr<Tumbra::WaveformView> view;
};

// The two lengths, 59.9 s and 60.0 s, sit on either side of the limit, and 60.0 itself already
// counts as long.
TEST_F(WaveformViewTest, ASongOpensWholeUnderAMinuteAndAtZoomPointFourFromAMinuteOn)
{
    EXPECT_FALSE(player.abEnabled) << "the loop starts off";
    EXPECT_EQ(player.repeatMode, 2);
    EXPECT_EQ(gui->getThumbnailDisplayedTime(), 0.0) << "the view registered its thumbnail";
    SizeChanges sizes;
    gui->AddListener(&sizes);
    load("short.wav", 59.9);
    EXPECT_DOUBLE_EQ(gui->getThumbnailZoomFactor(), 0.0);
    EXPECT_NEAR(gui->getThumbnailEndTime(), 59.9, 1e-6);
    EXPECT_EQ(sizes.count, 1) << "the new span was announced once";
    EXPECT_EQ(view->getThumbnail().getColour(), juce::Colours::white.withAlpha(0.7f));

    // The preview flag has to be set before the load, because the waveform takes its colour from
    // it: translucent white for the first song, the selection colour for this one.
    player.preview = true;
    load("minute.wav", 60.0);
    EXPECT_DOUBLE_EQ(gui->getThumbnailZoomFactor(), 0.4);
    // This comes to about 23.43 s: 0.64 / 1.05 is 0.6095, and the remaining 0.3905 of 60 s is
    // shown.
    EXPECT_NEAR(gui->getThumbnailDisplayedTime(), 60.0 * (1.0 - 0.64 / 1.05), 1e-6);
    EXPECT_EQ(view->getThumbnail().getColour(), Tumbra::SelectedColour);

    // Stopping sends the window back to the start, keeping its span.
    gui->setThumbnailStartTime(20.0);
    // Starting at 20 s the window ends near 43.4 s, well inside the song, so the move needs no
    // limiting and the span read here is the one that must survive the stop.
    const double span = gui->getThumbnailDisplayedTime();
    // The stop is delivered by hand to the first registered listener, which requires that the list
    // is not empty.
    player.listeners.front()->songStopped();
    pump(50);
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0);
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), span);

    // A song whose item has no file clears the waveform.
    player.loadSong({}, 10.0);
    pump(50);
    EXPECT_DOUBLE_EQ(view->getThumbnail().getTotalLength(), 0.0);
    // The listener is a local object, so it has to be taken off the manager before it goes out of
    // scope.
    gui->RemoveListener(&sizes);
}

// At start-up the last song is restored before the window and its views
// exist: the view made later draws it all the same.
TEST_F(WaveformViewTest, ASongLoadedBeforeTheViewIsMadeIsDrawn)
{
    // The fixture's view is removed first so that no view is there to hear the song being loaded.
    // The new one can learn of it only by asking the player for its current song.
    window.removeChildComponent(view.get());
    view.reset();
    player.loadSong(songFile("fifty.wav", kSongSeconds).getFullPathName(), kSongSeconds);
    view = std::make_unique<Tumbra::WaveformView>();
    view->initialize();
    view->setBounds(0, 0, kWidth, kHeight);
    window.addAndMakeVisible(*view);
    pump(100);
    for (int i = 0; i < 1000 && !view->getThumbnail().isFullyLoaded(); ++i)
        pump(20);
    EXPECT_NEAR(view->getThumbnail().getTotalLength(), kSongSeconds, 0.01);
    EXPECT_NEAR(gui->getThumbnailEndTime(), kSongSeconds, 1e-6);
}

TEST_F(WaveformViewTest, DraggingRightOrLeftOverNoEdgeDrawsANewLoop)
{
    load();
    drag(100, 300).run();
    EXPECT_TRUE(player.abEnabled);
    EXPECT_NEAR(player.a, 10.0, 1e-9);
    EXPECT_NEAR(player.b, 30.0, 1e-9);
    EXPECT_NEAR(player.position, 10.0, 1e-9) << "the playhead jumped to A";

    // Without switching the loop off, the next check of abEnabled would pass on what the first
    // drag left behind.
    player.abEnabled = false;
    drag(420, 250).run();
    EXPECT_TRUE(player.abEnabled);
    // The press at 42.0 s and the release at 25.0 s are put in order, so A is the earlier time
    // whichever way the hand moved.
    EXPECT_NEAR(player.a, 25.0, 1e-9);
    EXPECT_NEAR(player.b, 42.0, 1e-9);
    EXPECT_EQ(view->getHitZone(), Tumbra::WaveformView::kNoGesture);
    EXPECT_FALSE(view->isPressed());
}

// A quick hand moves right after the press and needs few steps to cross
// the lane: that draws the loop as a slow drag does, and a move within a few
// pixels of the press is still a click.
TEST_F(WaveformViewTest, AQuickDragDrawsALoopAsASlowOneDoes)
{
    load();
    struct Case
    {
        const char* what;
        double pause;
        int moves;
    };
    for (const auto& c : { Case { "at once, in one move", 0.0, 1 }, Case { "at once, in two moves", 0.0, 2 },
                           Case { "at once, in three moves", 0.0, 3 }, Case { "after a pause", 0.3, 2 } })
    {
        SCOPED_TRACE(c.what);
        player.abEnabled = false;
        // The playhead goes back to 0 each round; otherwise the jump to A at 10.0 s would already
        // be in place from the round before.
        player.position = 0.0;
        Script s(*view);
        s.at(100, 45).press().pause(c.pause);
        // Integer division spaces the hops, for three moves at x 166, 233 and 300. The last hop
        // always lands on 300, so each case must end with the same loop.
        for (int i = 1; i <= c.moves; ++i)
            s.hop(100 + 200 * i / c.moves, 45);
        s.up().run();
        EXPECT_TRUE(player.abEnabled);
        EXPECT_NEAR(player.a, 10.0, 1e-9);
        EXPECT_NEAR(player.b, 30.0, 1e-9);
        EXPECT_NEAR(player.position, 10.0, 1e-9);
    }
    // The loop of the last round, 10 to 30 s, is on again. The press at 25.0 s is 5 s from B and
    // holds no edge, and the playhead goes to the pressed pixel rather than to 25.3 s where the
    // button came up.
    player.abEnabled = true;
    Script small(*view);
    small.at(250, 45).press().hop(253, 45).up().run();
    EXPECT_FALSE(player.abEnabled) << "three pixels are a click";
    EXPECT_NEAR(player.position, 25.0, 1e-9);
}

TEST_F(WaveformViewTest, AHeldEdgeMovesAloneAndTurnsOverPastTheOtherEdge)
{
    load();
    struct Case
    {
        int from;
        int to;
        double a;
        double b;
    };
    // At zoom 0 an edge is held within 2 s (20 pixels) of it.
    for (const auto& c : { Case { 110, 200, 20.0, 30.0 }, Case { 105, 400, 30.0, 40.0 }, Case { 295, 200, 10.0, 20.0 },
                           Case { 310, 50, 5.0, 10.0 }, Case { 119, 150, 15.0, 30.0 }, Case { 121, 160, 12.1, 16.0 } })
    {
        SCOPED_TRACE(juce::String(c.from) + " to " + juce::String(c.to));
        // Each drag changes the loop, so every case starts again from 10 to 30 s.
        setLoop(10.0, 30.0);
        drag(c.from, c.to).run();
        EXPECT_NEAR(player.a, c.a, 1e-9);
        EXPECT_NEAR(player.b, c.b, 1e-9);
    }
}

// The expected values fit 2 s times (1 - zoom) with a floor of 0.2 s: zoom 0.85 gives 0.3, zoom
// 0.9 just reaches the floor, and zoom 1.0 stays on it instead of dropping to 0, where an edge
// could hardly be caught.
TEST_F(WaveformViewTest, TheEdgeToleranceShrinksWithTheZoom)
{
    struct Case
    {
        double zoom;
        double tolerance;
    };
    for (const auto& c : { Case { 0.0, 2.0 }, Case { 0.5, 1.0 }, Case { 0.85, 0.3 }, Case { 0.9, 0.2 }, Case { 1.0, 0.2 } })
        EXPECT_NEAR(Tumbra::WaveformView::edgeTolerance(c.zoom), c.tolerance, 1e-9) << c.zoom;
}

TEST_F(WaveformViewTest, ADiagonalDragWaitsUntilTheMovementIsPlainlyHorizontal)
{
    load();
    Script s(*view);
    // The script ends without releasing the button. From the press the pointer has gone 50 pixels
    // across and 70 down, so the gesture is still open and must have neither sought nor drawn a
    // loop.
    s.at(100, 10).down().glide(150, 80, 6).run();
    EXPECT_EQ(view->getDragMode(), Tumbra::WaveformView::kUndecided);
    EXPECT_FALSE(player.abEnabled);
    EXPECT_DOUBLE_EQ(player.position, 0.0);

    // This continues the same press. At x 300 the movement is 200 across against 70 down, which
    // settles it as horizontal.
    s.at(150, 80).glide(300, 80, 8).up().run();
    EXPECT_TRUE(player.abEnabled);
    EXPECT_NEAR(player.a, 10.0, 1e-9) << "the loop begins where the press was";
    EXPECT_NEAR(player.b, 30.0, 1e-9);
}

TEST_F(WaveformViewTest, AVerticalDragZoomsInUpwardsAndOutDownwardsInSteps)
{
    load();
    // Starting from the middle of the zoom range leaves room to move both ways.
    gui->setThumbnailZoomFactor(0.5);
    const double span = gui->getThumbnailDisplayedTime();
    Script up(*view);
    up.at(250, 85).down().glide(250, 5).up().run();
    // The zoom moves in whole steps of 0.04, so 0.62 would be three of them. How many steps 80
    // pixels yield is left open; a fraction of a step is what fails here.
    const double steps = (gui->getThumbnailZoomFactor() - 0.5) / 0.04;
    EXPECT_GE(steps, 1.0);
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    EXPECT_LT(gui->getThumbnailDisplayedTime(), span);
    EXPECT_FALSE(player.abEnabled) << "zooming leaves the loop alone";

    const double zoomed = gui->getThumbnailZoomFactor();
    Script down(*view);
    down.at(250, 5).down().glide(250, 85).up().run();
    EXPECT_LT(gui->getThumbnailZoomFactor(), zoomed);
}

TEST_F(WaveformViewTest, AClickSeeksAndEndsTheLoopAShiftClickMovesTheNearerEdge)
{
    load();
    setLoop(10.0, 30.0);
    Script click(*view);
    click.at(250, 40).key("mousedown", "1").key("mouseup", "1").run();
    EXPECT_FALSE(player.abEnabled);
    EXPECT_NEAR(player.position, 25.0, 1e-9);

    struct Case
    {
        bool loopOn;
        int x;
        double position;
        double a;
        double b;
        double newPosition;
    };
    // Whenever A moves, the playhead goes to the new A. When B moves, the playhead stays unless it
    // was already past the old B: at 35.0 s it returns to A at 10.0, although the new B at 40.0
    // would contain it. The click at 25.0 s is 15 s from A and 5 s from B, so B moves.
    for (const auto& c : { Case { true, 50, 20.0, 5.0, 30.0, 5.0 },     // before A
                           Case { true, 400, 35.0, 10.0, 40.0, 10.0 },  // after B, playhead past B: to A
                           Case { true, 400, 20.0, 10.0, 40.0, 20.0 },  // after B
                           Case { true, 250, 20.0, 10.0, 25.0, 20.0 },  // nearer to B
                           Case { true, 150, 20.0, 15.0, 30.0, 15.0 },  // nearer to A
                           Case { true, 200, 12.0, 20.0, 30.0, 20.0 },  // halfway: A moves
                           Case { false, 50, 20.0, 5.0, 30.0, 5.0 } })  // the loop switches on
    {
        SCOPED_TRACE(c.x);
        setLoop(10.0, 30.0);
        // This must follow setLoop, which switches the loop on. In the last case the edges are set
        // while the loop is off, and the click keeps B at 30.0.
        player.abEnabled = c.loopOn;
        player.position = c.position;
        Script s(*view);
        // Shift is released inside the script, since a key left down on the display would turn the
        // following clicks into shift clicks.
        s.at(c.x, 40).key("keydown", "shift").key("click", "1").key("keyup", "shift").run();
        EXPECT_TRUE(player.abEnabled);
        EXPECT_NEAR(player.a, c.a, 1e-9);
        EXPECT_NEAR(player.b, c.b, 1e-9);
        EXPECT_NEAR(player.position, c.newPosition, 1e-9);
    }
}

TEST_F(WaveformViewTest, ANewLoopDraggedPastAnEdgeScrollsTheWindow)
{
    load();
    // A 25 s window over 500 pixels makes 0.05 s a pixel, so the press at x 400 is 20.0 s.
    gui->setThumbnailStartEndTime(0.0, 25.0);
    Script right(*view);
    right.at(400, 45).down().glide(490, 45, 8).run();
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0) << "inside the view nothing scrolls";
    right.at(510, 45).run();
    // 10 pixels past the edge: 10 * 0.0005 of the 25 s span.
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.125);
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), 25.0);
    right.up().run();
    EXPECT_NEAR(player.a, 20.0, 1e-9);
    // B is worked out after the scroll: x 510 is 25.5 s into a window that now starts at 0.125 s,
    // which gives 25.625.
    EXPECT_NEAR(player.b, 0.125 + 510 * 0.05, 1e-9);

    player.abEnabled = false;
    gui->setThumbnailStartEndTime(10.0, 35.0);
    Script left(*view);
    left.at(100, 45).down().glide(10, 45, 8).at(-10, 45).up().run();
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 10.0 - 10 * 25.0 * 0.0005);
    // The fixed end follows the playhead, which stayed at the first A.
    EXPECT_NEAR(player.a, 9.875 - 10 * 0.05, 1e-9);
    // The playhead at 15.0 s lies 102.5 pixels into the scrolled window. Taken as the whole pixel
    // 102 it gives 14.975 s, slightly short of where the press was.
    EXPECT_NEAR(player.b, 9.875 + 102 * 0.05, 1e-9);
}

TEST_F(WaveformViewTest, InsideATimelineTheLaneScrollsAndRefreshesThroughIt)
{
    // Stands in for the timeline around the lane. The view is given no pointer to it; being its
    // child is the only link between them.
    struct Timeline : juce::Component, Tumbra::TimelineLaneHost
    {
        void refreshTimeline() override { ++refreshes; }
        // The request is recorded but not carried out, so the window stays at 10.0 s and both
        // edges below are worked out from that start.
        void scrollWindowTo(double start) override { starts.push_back(start); }
        // A fixed pixel that the drag does not touch: B at 10.0 + 6.15 = 16.15 s can only have
        // come from this answer.
        int getPlayheadMarkerX() override { return 123; }
        int refreshes = 0;
        std::vector<double> starts;
    } timeline;
    window.removeFromDesktop();
    timeline.setSize(kWidth, kHeight);
    timeline.addAndMakeVisible(*view);
    timeline.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    timeline.setTopLeftPosition(40, 40);
    timeline.setVisible(true);
    timeline.toFront(true);
    EXPECT_TRUE(tumbra::test::pumpUntilFocused(timeline)) << "the window never came to the front";
    load();
    gui->setThumbnailStartEndTime(10.0, 35.0);
    Script s(*view);
    s.at(100, 45).down().glide(10, 45, 8).at(-10, 45).up().run();
    EXPECT_EQ(timeline.starts, std::vector<double> { 10.0 - 10 * 25.0 * 0.0005 });
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 10.0) << "the window moves when the scroll bar says so";
    EXPECT_EQ(timeline.refreshes, 2) << "when the loop began and when the gesture ended";
    // The fixed end is the timeline's playhead marker.
    EXPECT_NEAR(player.a, 10.0 - 10 * 0.05, 1e-9);
    EXPECT_NEAR(player.b, 10.0 + 123 * 0.05, 1e-9);
    // The timeline is a local object and leaves the desktop before it is destroyed; its destructor
    // releases the view, which the fixture still owns.
    timeline.removeFromDesktop();
}

TEST_F(WaveformViewTest, TheWheelOverTheWaveformScrollsTheWindowWithinTheSong)
{
    load();
    gui->setThumbnailStartEndTime(5.0, 45.0);
    // Under X11 buttons 4 and 5 are the two wheel directions, and each click is one notch.
    const auto wheel = [this](const char* button, int turns) {
        Script s(*view);
        s.at(250, 45);
        for (int i = 0; i < turns; ++i)
            s.key("click", button);
        s.run();
    };
    wheel("4", 1);
    // The sign of the first notch tells which button moves forward, so the direction itself is not
    // fixed. With 40 s of 50 s shown, the start can lie between 0 and 10 s.
    const double moved = gui->getThumbnailStartTime() - 5.0;
    EXPECT_NE(moved, 0.0);
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), 40.0) << "the span stays";
    // Far enough either way, the window stops at the song's ends.
    wheel(moved > 0.0 ? "4" : "5", 20);
    EXPECT_DOUBLE_EQ(gui->getThumbnailEndTime(), kSongSeconds);
    wheel(moved > 0.0 ? "5" : "4", 30);
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0);
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), 40.0);
}

// The press is exactly on A. Ten pixels across and six down is not yet plainly horizontal, so the
// edge is held while the direction is open. A changed cursor at that point cancels the gesture,
// and the further move to x 200, which would otherwise take A to 20.0 s, has no effect. The
// cancelled state lasts until the button is released.
TEST_F(WaveformViewTest, ACancelledGestureLeavesNothingForTheNextOne)
{
    load();
    setLoop(10.0, 30.0);
    Script s(*view);
    // A first move off the row leaves the drag undecided with A held.
    s.at(100, 45).down().glide(110, 51, 2).run();
    EXPECT_EQ(view->getHitZone(), Tumbra::WaveformView::kEdgeA);
    EXPECT_EQ(view->getDragMode(), Tumbra::WaveformView::kUndecided);
    // Something else gives the waveform the normal cursor while A is held.
    view->getThumbnail().setMouseCursor(juce::MouseCursor());
    s.at(110, 51).glide(200, 51, 5).run();
    EXPECT_TRUE(view->isCancelled());
    s.up().run();
    EXPECT_NEAR(player.a, 10.0, 1e-9);
    EXPECT_NEAR(player.b, 30.0, 1e-9);
    EXPECT_FALSE(view->isCancelled());
    EXPECT_FALSE(view->isPressed());
    EXPECT_EQ(view->getHitZone(), Tumbra::WaveformView::kNoGesture);

    // Had the hold on A survived, this drag would have moved A alone instead of setting both
    // edges.
    drag(350, 450).run();
    EXPECT_NEAR(player.a, 35.0, 1e-9) << "the next drag draws a loop of its own";
    EXPECT_NEAR(player.b, 45.0, 1e-9);
}

TEST_F(WaveformViewTest, TheLoopIsTintedBetweenItsRoundedEdges)
{
    load();
    const auto plain = view->createComponentSnapshot(view->getLocalBounds(), false);
    setLoop(10.0, 30.0);
    const auto looped = view->createComponentSnapshot(view->getLocalBounds(), false);
    // The tint covers pixels from A up to but not including B: x 100 and 299 change, x 99 and 300
    // do not.
    for (int x : { 99, 300, 450 })
        EXPECT_EQ(looped.getPixelAt(x, 5), plain.getPixelAt(x, 5)) << x;
    for (int x : { 100, 200, 299 })
        EXPECT_NE(looped.getPixelAt(x, 5), plain.getPixelAt(x, 5)) << x;
}
} // namespace
