// The two auto-change lanes in their view, in a window on the test's
// display, over a stand-in song player with a real marker sequencer, the
// real library and effect manager; gestures come from xdotool.
#include "tests/gui/player/AutoChangeFixture.h"
#include "tests/gui/player/PointerScript.h"

#include <cmath>
#include <limits>
#include <thread>

using autochangetest::AutoChangeTest;
using autochangetest::kHeight;
using autochangetest::kSong;
using autochangetest::kWidth;

namespace
{
// The lane's own picture, without its buttons.
juce::Image painted(AutoChange& lane)
{
    // The image starts out fully transparent, so an alpha of 0 means that the lane painted nothing
    // at that pixel.
    juce::Image picture(juce::Image::ARGB, lane.getWidth(), lane.getHeight(), true);
    juce::Graphics g(picture);
    lane.paint(g);
    return picture;
}
} // namespace

// The lanes hang from the view's bottom edge: 15 px stay free below, each lane is 19 px high and 1
// px lies between them. At a height of 100 the lower lane ends at 85 and the upper one starts at
// 85 - 19 - 1 - 19 = 46.
TEST_F(AutoChangeTest, TheLanesLieAboveTheScrollBarsStrip)
{
    EXPECT_EQ(guitarLane().getBounds(), juce::Rectangle<int>(0, 6, kWidth, 19));
    EXPECT_EQ(qxrLane().getBounds(), juce::Rectangle<int>(0, 26, kWidth, 19));
    view->setSize(kWidth, 100);
    EXPECT_EQ(guitarLane().getY(), 46);
    EXPECT_EQ(qxrLane().getBottom(), 85);
}

TEST_F(AutoChangeTest, AZoomRedrawsTheLanesAtOnceASongChangeAtTheNextTick)
{
    load();
    addMarker(50.0, false);
    settle();
    ASSERT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 250 }));
    // 500 px now stand for 200 s, 2.5 px a second, which puts the marker at 50 s on x 125. No
    // settle comes before the check, so the lane must follow the zoom inside this call.
    gui->setThumbnailStartEndTime(0.0, 200.0);
    EXPECT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 125 })) << "without the message loop";

    const juce::Uuid before = guitarLane().getCurrentSongId();
    // The old sequencer is dropped first, so its marker at 50 s cannot carry over to the next
    // song.
    player.seqPlayer.reset();
    player.loadSongWithMarkers("/nowhere/other.wav", kSong, juce::Uuid());
    EXPECT_EQ(guitarLane().getCurrentSongId(), before) << "never inside the player's notification";
    settle();
    EXPECT_EQ(guitarLane().getCurrentSongId(), player.GetSongID());
    EXPECT_TRUE(guitarLane().getRegionStarts().empty());
}

TEST_F(AutoChangeTest, MarkersStandAtTheirTimesAndTheirRegionsRunToTheNext)
{
    load();
    show(0.0, 50.0); // 10 px a second
    const int first = addMarker(0.0, false); // at the start time
    addMarker(10.0, false);
    addMarker(10.5, false);  // 5 px on
    // 50 s at 10 px a second gives x 500, one past the lane's last pixel, yet the marker still
    // counts as a region start.
    addMarker(50.0, false);  // at the end time
    addMarker(25.0, true);   // the other lane's
    settle();
    auto* atStart = buttonOf(guitarLane(), first);
    ASSERT_NE(atStart, nullptr);
    EXPECT_TRUE(atStart->isVisible());
    EXPECT_EQ(atStart->getX(), 0);
    EXPECT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 0, 100, 105, kWidth }))
        << "the marker at the end time counts as visible at x = W";
    // Each lane lists its own kind only: the QXR marker at 25 s stands at x 250 here and does not
    // appear among the guitar lane's starts.
    EXPECT_EQ(qxrLane().getRegionStarts(), (std::vector<int> { 250 }));

    // The region at x 100 is 13 px wide although the next starts 5 px on:
    // its outline's right edge lies at x 112, over the next region.
    const auto picture = painted(guitarLane());
    // Row 9 is the middle of the 19 px high lane, away from the outlines along its top and bottom.
    const auto level = [&](int x) { return picture.getPixelAt(x, 9).getAlpha(); };
    EXPECT_GT(level(112), level(111));
    EXPECT_GT(level(111), level(113)) << "two fills overlap up to x 112, one from x 113";
}

TEST_F(AutoChangeTest, BetweenMarkersTheLaneShowsTheLastEarlierColourAndNothingBeforeTheFirst)
{
    load();
    addMarker(10.0, false);
    const int second = addMarker(20.0, false);
    addMarker(60.0, false);
    show(30.0, 40.0);
    settle();
    EXPECT_TRUE(guitarLane().getRegionStarts().empty());
    // Of the markers at 10, 20 and 60 s, the one at 20 s is the last before the window's start at
    // 30 s, so its colour fills the lane although no region starts inside the window.
    EXPECT_EQ(guitarLane().getLeadColour(), record(second).colour) << "the later marker does not count";
    const auto inside = painted(guitarLane()).getPixelAt(100, 9);
    EXPECT_GT(inside.getAlpha(), 0);

    show(2.0, 8.0);
    settle();
    // The window ends at 8 s, before the first marker at 10 s. A lead colour of -1 stands for
    // none, and the lane then stays transparent.
    EXPECT_EQ(guitarLane().getLeadColour(), -1);
    const auto empty = painted(guitarLane());
    for (int x = 0; x < kWidth; x += 50)
        EXPECT_EQ(empty.getPixelAt(x, 9).getAlpha(), 0) << x;
}

TEST_F(AutoChangeTest, AClickSelectsAndSeeksJustPastTheMarkerADraggedPressOnlySelects)
{
    load();
    const int index = addMarker(30.0, false);
    const int other = addMarker(60.0, false);
    settle();
    auto* button = buttonOf(guitarLane(), index);
    ASSERT_TRUE(button != nullptr && button->isVisible());
    const auto centre = view->getLocalPoint(button, button->getLocalBounds().getCentre());
    playertest::PointerScript(*view).at(centre.x, centre.y).down().up().run();
    EXPECT_TRUE(record(index).selected);
    EXPECT_DOUBLE_EQ(player.position, 30.0 + 0.000001);

    // Set back to 0 so that a seek made by the dragged press would show.
    player.position = 0.0;
    auto* second = buttonOf(guitarLane(), other);
    const auto from = view->getLocalPoint(second, second->getLocalBounds().getCentre());
    // The pointer moves 30 px straight down before the release, which is enough to make the press
    // a drag and suppress the seek. The x stays the same throughout.
    playertest::PointerScript(*view).at(from.x, from.y).down().glide(from.x, from.y + 30, 4).up().run();
    EXPECT_TRUE(record(other).selected);
    EXPECT_FALSE(record(index).selected) << "one selection";
    EXPECT_EQ(player.position, 0.0);
}

TEST_F(AutoChangeTest, AClickOnTheFreeAreaAddsAMarkerWithTheWorkingProgramOfTheLanesKind)
{
    load();
    // Switched off beforehand, so that the last check of the test proves a new marker turns it on.
    player.autoChange = false;
    struct Case
    {
        bool qxr;
        bool bypassed;
        int stored;
    };
    // The stored switch is 2 for a QXR marker set while bypassed and 1 for one set while not
    // bypassed. The last case has the bypass on as well, but a guitar marker stores 0 whatever its
    // state.
    for (const Case c : { Case { true, true, 2 }, Case { true, false, 1 }, Case { false, true, 0 } })
    {
        c.bypassed ? effects->EnableQXRBypass(true) : effects->DisableQXRBypass(true);
        AutoChange& lane = c.qxr ? qxrLane() : guitarLane();
        const int before = count();
        // Each round clicks 100 px further on, which is 20 s at 5 px a second. The click therefore
        // misses the buttons of earlier markers and stays well outside the one-second snap range.
        const int x = 100 + 100 * before;
        playertest::PointerScript(*view).at(x, lane.getY() + 9).down().up().run();
        settle();
        ASSERT_EQ(count(), before + 1) << c.qxr;
        // A click hands back no index, so the new record is found by its time: x 100 means 100 *
        // 100 / 500 = 20 s. The tolerance of 0.3 s is 1.5 px at this zoom.
        const auto added = record(player.GetSeqDataIndex([&] {
            tagTUSeqData r;
            for (int i = 0; player.GetSeqDataByIndex(i, r); ++i)
                if (std::abs(r.time - x * kSong / kWidth) < 0.3)
                    return r.id;
            return juce::Uuid::null();
        }()));
        EXPECT_EQ(added.qxrSwitch, c.stored);
        // A marker carries a program of its own lane's kind only; the other item stays null.
        EXPECT_EQ(added.qxrItem != nullptr, c.qxr);
        EXPECT_EQ(added.effectItem != nullptr, !c.qxr);
        auto* program = c.qxr ? added.qxrItem : added.effectItem;
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->GetXml()->getBoolAttribute("AutoChange"));
        EXPECT_NE(library->GetItem(program->GetID(), c.qxr ? "QXR" : "Effect", nullptr, true), nullptr)
            << "the program is in the library";
        auto* button = buttonOf(lane, player.GetSeqDataIndex(added.id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_TRUE(player.autoChange) << "a new marker turns auto-change on";
}

TEST_F(AutoChangeTest, KeysMoveAndDeleteTheFocusedMarker)
{
    load();
    const int late = addMarker(kSong - 0.5, false);
    settle();
    auto* button = buttonOf(guitarLane(), late);
    ASSERT_NE(button, nullptr);
    const auto id = record(late).id;
    // Looks the marker up by its ID, which stays the same when a move changes its time and
    // possibly its index.
    const auto timeOf = [&] {
        tagTUSeqData r;
        player.GetSeqDataByID(id, r);
        return r.time;
    };
    EXPECT_TRUE(guitarLane().keyPressed(juce::KeyPress(juce::KeyPress::upKey), button));
    // From 99.5 s the Up key must land exactly on the song's end at 100 s, and below, Down from
    // 0.4 s must land on 0 and not before it.
    EXPECT_DOUBLE_EQ(timeOf(), kSong);
    // A false result tells JUCE that the key was not used, so it can be offered to other handlers.
    // That holds for an arrow key with Shift, for an unrelated letter, and for a key that does not
    // come from a button.
    EXPECT_FALSE(guitarLane().keyPressed(juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0),
                                         button));
    EXPECT_FALSE(guitarLane().keyPressed(juce::KeyPress('a'), button));
    EXPECT_FALSE(guitarLane().keyPressed(juce::KeyPress(juce::KeyPress::upKey), &guitarLane()))
        << "only a button's keys";
    player.ChangeSeqDataTime(player.GetSeqDataIndex(id), 0.4);
    EXPECT_TRUE(guitarLane().keyPressed(juce::KeyPress(juce::KeyPress::downKey), button));
    EXPECT_DOUBLE_EQ(timeOf(), 0.0);
    EXPECT_TRUE(guitarLane().keyPressed(juce::KeyPress(juce::KeyPress::rightKey), button));
    EXPECT_NEAR(timeOf(), 0.01, 1e-12);
    settle();
    EXPECT_TRUE(button->getTooltip().contains("0:00.01"));

    // Backspace and Delete both remove; the button that showed the last
    // record is hidden afterwards.
    addMarker(50.0, false);
    settle();
    for (int key : { juce::KeyPress::backspaceKey, juce::KeyPress::deleteKey })
    {
        const int before = count();
        // Index 1 serves both rounds: once the marker near 0 s is removed, the one at 50 s moves
        // down into its place.
        auto* first = buttonOf(guitarLane(), 1); // after the loop start
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(guitarLane().keyPressed(juce::KeyPress(key), first));
        settle();
        EXPECT_EQ(count(), before - 1);
        // With n records left, the buttons 0 to n - 1 are in use, so button n must no longer be
        // visible.
        EXPECT_FALSE(guitarLane().getButton(player.GetNumSeqData(false))->isVisible());
    }
}

TEST_F(AutoChangeTest, TheSnapRuleTakesTheFirstOtherLaneMarkerStrictlyWithinASecond)
{
    load();
    addMarker(10.0, true);
    addMarker(10.8, true);
    addMarker(20.5, false);
    settle();
    // 10.0 is 0.9 s away and 10.8 only 0.1 s, but the search stops at the first marker within
    // range.
    EXPECT_DOUBLE_EQ(guitarLane().getSnapTime(10.9), 10.0) << "the first in button order, not the nearest";
    EXPECT_EQ(guitarLane().getSnapTime(11.7), 10.8);
    // 10.0 is now exactly one second away and falls out, so the search goes on to 10.8. When no
    // marker qualifies the result is -1.
    EXPECT_EQ(guitarLane().getSnapTime(11.0), 10.8);
    EXPECT_EQ(guitarLane().getSnapTime(9.0), -1.0) << "exactly a second away";
    EXPECT_EQ(guitarLane().getSnapTime(20.0), -1.0) << "the guitar lane never snaps to its own kind";
    EXPECT_DOUBLE_EQ(qxrLane().getSnapTime(20.0), 20.5);

    // A click near the other lane's marker asks; yes puts it on that time.
    snapAnswer = true;
    // 20.2 s is about x 101 at 5 px a second. Cutting off the fraction costs less than one pixel,
    // 0.2 s, so the click stays within a second of the guitar marker at 20.5.
    const int x = static_cast<int>(20.2 * kWidth / kSong);
    playertest::PointerScript(*view).at(x, qxrLane().getY() + 9).down().up().run();
    settle();
    EXPECT_EQ(questions, 1);
    tagTUSeqData r;
    bool found = false;
    // The test for a QXR item keeps the guitar marker at 20.5 s from matching. The times can be
    // compared exactly because the snapped marker takes over the other one's time unchanged.
    for (int i = 0; player.GetSeqDataByIndex(i, r); ++i)
        found = found || (r.qxrItem != nullptr && r.time == 20.5);
    EXPECT_TRUE(found);
}

TEST_F(AutoChangeTest, NextAndPreviousWrapAndStartAtAnEndWhenNothingHasTheFocus)
{
    load();
    addMarker(10.0, false);
    addMarker(20.0, false);
    settle();
    // Index 0 is the loop start, so the two markers are at 1 and 2. With the loop off, stepping
    // must pass over the loop's own records.
    auto* a = buttonOf(guitarLane(), 1);
    auto* b = buttonOf(guitarLane(), 2);
    guitarLane().OnTUCommandManagerAboutToSelectNextMarker(nullptr);
    EXPECT_TRUE(a->hasKeyboardFocus(false)) << "the first entry, loop off";
    guitarLane().OnTUCommandManagerAboutToSelectNextMarker(nullptr);
    EXPECT_TRUE(b->hasKeyboardFocus(false));
    guitarLane().OnTUCommandManagerAboutToSelectNextMarker(nullptr);
    EXPECT_TRUE(a->hasKeyboardFocus(false)) << "wraps";
    guitarLane().OnTUCommandManagerAboutToSelectPrevMarker(nullptr);
    EXPECT_TRUE(b->hasKeyboardFocus(false));
    // The focus is on the marker at 20 s at this point, so the call has to move it for the next
    // check to hold.
    guitarLane().onKeyEventHandlerGoToMarkerCalled(nullptr, 1);
    EXPECT_TRUE(a->hasKeyboardFocus(false));
}

// Stored sequences come from files: more records than buttons, any colour
// number, any time.
TEST_F(AutoChangeTest, StoredOdditiesAreBoundedColourClampedAndNonFiniteTimesHidden)
{
    load();
    const int one = addMarker(1.0, false);
    tagTUSeqData model = record(one);
    // The times run from 0.5 to 0.5 + 104 * 0.9 = 94.1 s, all inside the 100 s song, so no button
    // is hidden for lying outside the window.
    for (int i = 0; i < 105; ++i)
    {
        model.id = juce::Uuid();
        model.time = 0.5 + i * 0.9;
        model.colour = i % 5;
        player.stored.push_back(model);
    }
    guitarLane().OnTUAudioPlayerSeqDataAdded(0, model.id);
    settle();
    int shown = 0;
    for (int i = 0; i < AutoChange::kNumButtons; ++i)
        shown += guitarLane().getButton(i)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 100) << "only the first 100 records get buttons";

    const juce::Uuid odd = record(0).id;
    const juce::Uuid lost = record(1).id;
    // The hook alters records as they are read, which lets the lane see values that the sequencer
    // itself was never given. Colour 7 must come out as 4, the highest colour number.
    player.tamper = [&](tagTUSeqData& r) {
        if (r.id == odd)
            r.colour = 7;
        if (r.id == lost)
            r.time = -std::numeric_limits<double>::infinity();
    };
    show(0.0, 10.0);
    settle();
    ASSERT_FALSE(guitarLane().getRegionColours().empty());
    EXPECT_EQ(guitarLane().getRegionColours().front(), 4);
    EXPECT_FALSE(guitarLane().getButton(1)->isVisible());
    show(50.0, 60.0);
    settle();
    EXPECT_NE(guitarLane().getLeadColour(), -1);
    // Minus infinity lies before any window start and would pass a plain test for an earlier
    // marker, while comparisons with NaN are false. With every record holding one or the other,
    // the lane must find no lead colour.
    player.tamper = [&](tagTUSeqData& r) {
        if (r.id != lost)
            r.time = std::numeric_limits<double>::quiet_NaN();
        else
            r.time = -std::numeric_limits<double>::infinity();
    };
    guitarLane().refresh();
    EXPECT_EQ(guitarLane().getLeadColour(), -1) << "no record with a time that is not finite counts";
}

TEST_F(AutoChangeTest, AnAdditionFromAnotherThreadReassignsTheButtonsOnTheMessageThread)
{
    load();
    addMarker(10.0, false);
    settle();
    const juce::Uuid before = guitarLane().getButton(1)->GetID();
    // The sequencer's notification is raised on this second thread. Joining it before the check
    // ensures the marker is already stored, so an unchanged button shows that the lane has put its
    // update off.
    std::thread other([&] { player.AddSeqData(5.0, program(false), juce::Uuid::null(), 0, 0, false, true); });
    other.join();
    EXPECT_EQ(guitarLane().getButton(1)->GetID(), before) << "nothing touched off the message thread";
    // Only now does the message loop run and deliver the update. The marker at 5 s sorts before
    // the one at 10 s and takes over index 1, so the same button gets a new ID.
    pump(60);
    EXPECT_EQ(guitarLane().getButton(1)->GetID(), record(1).id);
    EXPECT_NE(guitarLane().getButton(1)->GetID(), before);
}

TEST_F(AutoChangeTest, MarkersSavedWithTheSongComeBackOnBothLanes)
{
    load();
    addMarker(12.0, false);
    addMarker(40.0, true);
    // The markers are written to XML before the sequencer is dropped, so after the second load
    // they can only have come from there. At 5 px a second, 12 s and 40 s stand at x 60 and 200.
    std::unique_ptr<juce::XmlElement> saved(player.seqPlayer->createXml());
    player.seqPlayer.reset();
    load(saved.get());
    EXPECT_EQ(guitarLane().getRegionStarts(), (std::vector<int> { 60 }));
    EXPECT_EQ(qxrLane().getRegionStarts(), (std::vector<int> { 200 }));
}
