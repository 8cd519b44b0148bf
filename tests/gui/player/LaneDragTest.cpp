// Drags onto the auto-change lanes: library descriptions from a list of the
// test's own and the lanes' own marker buttons, all through the framework's
// in-process drag and drop driven by real pointer events.
#include "tests/gui/player/AutoChangeFixture.h"

using autochangetest::AutoChangeTest;
using autochangetest::itemsOf;
using autochangetest::kSong;
using autochangetest::kWidth;

namespace
{
// The centre of a component in the view's coordinates, which the pointer scripts and library drops
// below are given.
juce::Point<int> centreOf(juce::Component& view, juce::Component& c)
{
    return view.getLocalPoint(&c, c.getLocalBounds().getCentre());
}
} // namespace

TEST_F(AutoChangeTest, LibraryDropsOnTheFreeAreaAddOnlyOneProgramOfTheLanesKind)
{
    load();
    const juce::Uuid guitar = program(false);
    const juce::Uuid qxr = program(true);
    // Both heights lie 9 pixels below the lane's top edge, so the drops land inside the lane.
    const int guitarY = guitarLane().getY() + 9;
    const int qxrY = qxrLane().getY() + 9;

    dropFromLibrary(itemsOf({ { "EffectEx", guitar }, { "EffectEx", guitar } }), 100, guitarY);
    // The ID is that of a real guitar program, so only the item's type can rule this drop out.
    dropFromLibrary(itemsOf({ { "Music", guitar } }), 120, guitarY);
    dropFromLibrary(itemsOf({ { "EffectEx", guitar } }), 140, qxrY);
    dropFromLibrary(itemsOf({ { "GRem", qxr } }), 160, guitarY);
    // Checked once after all four drops: a marker created by any one of them would show here.
    EXPECT_EQ(count(), 0) << "two items, a song and programs on the other kind's lane create nothing";

    dropFromLibrary(itemsOf({ { "EffectEx", guitar } }), 200, guitarY);
    ASSERT_EQ(count(), 1);
    tagTUSeqData r = record(1);
    EXPECT_EQ(r.effectID, guitar);
    EXPECT_TRUE(r.qxrID.isNull());
    // The drop's x position maps linearly onto the song: pixel 200 of kWidth stands for the same
    // share of kSong.
    EXPECT_NEAR(r.time, 200 * kSong / kWidth, 0.5);

    dropFromLibrary(itemsOf({ { "GRem", qxr } }), 300, qxrY);
    ASSERT_EQ(count(), 2);
    r = record(2);
    EXPECT_EQ(r.qxrID, qxr);
    EXPECT_TRUE(r.effectID.isNull());
    EXPECT_FALSE(guitarLane().isDropIndicatorShown());
    EXPECT_FALSE(qxrLane().isDropIndicatorShown());
}

TEST_F(AutoChangeTest, AProgramHoveringOverAMarkerHintsTheOverwriteAndTheDropReplacesIt)
{
    load();
    const int index = addMarker(40.0, false);
    settle();
    // Read before the drag, because the drop replaces the program that this name belongs to.
    const juce::String oldName = guitarLane().getProgramName(buttonOf(guitarLane(), index));
    ASSERT_FALSE(oldName.isEmpty());
    auto* button = buttonOf(guitarLane(), index);
    const auto at = centreOf(*view, *button);
    const juce::Uuid replacement = program(false);

    // The last argument leaves the button held over the marker, so the hint can be read before the
    // release below.
    dropFromLibrary(itemsOf({ { "Effect_300", replacement } }), at.x, at.y, true);
    const juce::String hint = guitarLane().getTooltip();
    EXPECT_TRUE(hint.contains(oldName + "  >  Dropped Effect_300")) << hint;
    playertest::PointerScript(window).up().run();
    pump(100);
    // The same index now holds the new program and the count is still 1: the marker was
    // overwritten, not joined by a second one.
    EXPECT_EQ(record(index).effectID, replacement);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(guitarLane().getTooltip().isEmpty());
}

TEST_F(AutoChangeTest, AMarkerDroppedOnFreeSpaceLandsAtItsLastShownTimeAndAltCopiesIt)
{
    load();
    const int index = addMarker(20.0, false);
    settle();
    // The ID finds the marker again after the move, whatever its new time is.
    const juce::Uuid id = record(index).id;
    auto* button = buttonOf(guitarLane(), index);
    const auto from = centreOf(*view, *button);
    playertest::PointerScript(*view).at(from.x, from.y).down().glide(from.x + 73, from.y, 12).up().run();
    pump(100);
    tagTUSeqData moved;
    ASSERT_TRUE(player.GetSeqDataByID(id, moved));
    // Formats the time to hundredths and parses it back. Only a time that already lies on a
    // hundredth survives this unchanged; a raw 27.3146 would come back different and fail the
    // comparison.
    const double shown = Tumbra::TimeConverter::ConvertTimeStringToSecond(
        Tumbra::TimeConverter::ConvertSecondToTimeString(moved.time, Tumbra::TimeConverter::kTUTimeStringHundredths));
    EXPECT_DOUBLE_EQ(moved.time, shown) << "to the hundredth the tooltip showed";
    EXPECT_NEAR(moved.time, (from.x + 73) * kSong / kWidth, 0.5) << "the pointer, not the button centre";
    EXPECT_EQ(count(), 1);

    // Measured again because the first drag moved the button. In the script below Alt is released
    // only after the drop, and the pointer ends 80 pixels below the button.
    const auto again = centreOf(*view, *button);
    // Alt after the press: the window manager moves windows on an Alt press.
    playertest::PointerScript(*view).at(again.x, again.y).down().key("keydown", "alt").glide(again.x + 60, again.y, 12)
        .up().key("keyup", "alt").at(again.x, again.y + 80).run();
    pump(100);
    ASSERT_EQ(count(), 2) << "the copy is added and the marker stays";
    tagTUSeqData still;
    ASSERT_TRUE(player.GetSeqDataByID(id, still));
    // Compared exactly: the original must not have moved at all, while its copy was dropped 60
    // pixels further right.
    EXPECT_EQ(still.time, moved.time);
    EXPECT_EQ(record(2).effectID, moved.effectID) << "the copy has the same program";
}

TEST_F(AutoChangeTest, AMarkerDroppedNearTheOtherLanesMarkerAsksToSnapOnItsOwnButtonsNever)
{
    load();
    addMarker(50.0, true);
    const int index = addMarker(20.0, false);
    settle();
    const juce::Uuid id = record(index).id;
    auto* button = buttonOf(guitarLane(), index);
    const auto from = centreOf(*view, *button);
    // The pixel for 0.6 seconds after the other lane's marker at 50, close enough to bring up the
    // question but not on the same time.
    const int near = static_cast<int>(50.6 * kWidth / kSong);
    // Set before the drag, since the question is asked and answered while the drop is handled.
    snapAnswer = true;
    playertest::PointerScript(*view).at(from.x, from.y).down().glide(near, from.y, 12).up().run();
    pump(100);
    EXPECT_EQ(questions, 1);
    tagTUSeqData r;
    ASSERT_TRUE(player.GetSeqDataByID(id, r));
    // Exactly the other marker's time, not the 50.6 or so under the pointer, which shows that the
    // snap took place.
    EXPECT_EQ(r.time, 50.0);

    // Over another guitar marker: it moves so that its button is centred
    // under the pointer, without a question.
    const int other = addMarker(80.0, false);
    settle();
    auto* target = buttonOf(guitarLane(), other);
    const auto over = centreOf(*view, *target);
    // The snap moved the dragged button to 50 seconds, so the drag has to start from its new
    // centre.
    const auto start = centreOf(*view, *button);
    playertest::PointerScript(*view).at(start.x, start.y).down().glide(over.x, over.y, 12).up().run();
    pump(100);
    // Still the one question from the first drop; this drop added none.
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(player.GetSeqDataByID(id, r));
    // A marker's time belongs to its button's left edge here, so half the width is taken off the
    // pointer's x: with the pointer at 400 and a button 18 wide, the time is that of pixel 391. On
    // free space the pointer's own x counts instead.
    EXPECT_NEAR(r.time, (over.x - button->getWidth() / 2) * kSong / kWidth, 0.21);
}

TEST_F(AutoChangeTest, AMarkerDraggedOntoTheOtherLaneStays)
{
    load();
    const int index = addMarker(30.0, false);
    addMarker(60.0, true);
    settle();
    const juce::Uuid id = record(index).id;
    auto* button = buttonOf(guitarLane(), index);
    const auto from = centreOf(*view, *button);
    // First drop: the free area of the other lane, 50 pixels to the right, so that an accepted
    // drop would also change the time.
    playertest::PointerScript(*view).at(from.x, from.y).down().glide(from.x + 50, qxrLane().getY() + 9, 12).up().run();
    pump(100);
    // Second drop: straight onto the other lane's marker, which was added second and so has index
    // 2. The assertion guards the dereference below.
    auto* qxrButton = buttonOf(qxrLane(), 2);
    ASSERT_NE(qxrButton, nullptr);
    const auto onButton = centreOf(*view, *qxrButton);
    const auto again = centreOf(*view, *button);
    playertest::PointerScript(*view).at(again.x, again.y).down().glide(onButton.x, onButton.y, 12).up().run();
    pump(100);
    tagTUSeqData r;
    ASSERT_TRUE(player.GetSeqDataByID(id, r));
    // One exact check covers both drops, since either of them would have moved the marker off 30
    // seconds.
    EXPECT_EQ(r.time, 30.0);
    // Neither drop added a copy or removed a marker.
    EXPECT_EQ(count(), 2);
}
