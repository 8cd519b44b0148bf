// The timeline and its loop editing over the real song player playing on
// the test's own JACK server: real pointer events from xdotool, the real
// player's loop, position and playback checked.
#include "app/core/Preferences.h"
#include "app/shell/services/FileChooserSeam.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/player/FooterView.h"
#include "gui/player/PlaybackTime.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/player/PointerScript.h"
#include "tests/gui/player/RealPlayerFixture.h"

#include <cmath>
#include <limits>

namespace
{
// Marks a case whose final position is not compared. NaN equals nothing, itself included, so it
// has to be found with std::isnan.
constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

class RealPlayerTimeline : public playertest::RealPlayerFixture
{
protected:
    using Script = playertest::PointerScript;

    // Puts the player into a known state, with all times in seconds. The position is set last,
    // when the loop already stands, and the pump lets the views take it up.
    void setLoop(bool on, double a, double b, double position)
    {
        player->SetABStartPositionBySecond(a);
        player->SetABEndPositionBySecond(b, false);
        player->EnableAB(on);
        player->SetCurPositionBySecond(position);
        pump(60);
    }
    // Drags the files from a second X client onto the timeline's centre
    // and drops them; the helper's exit status (0 dropped, 2 refused).
    int dropFromAnotherClient(const juce::StringArray& files)
    {
        // In screen pixels, as the helper is a separate process and knows nothing of this
        // program's components.
        const auto at = timeline().getScreenBounds().getCentre();
        juce::StringArray command { TUMBRA_XDND_DROP, juce::String(at.x), juce::String(at.y) };
        command.addArray(files);
        juce::ChildProcess helper;
        if (!helper.start(command, 0))
            return -1;
        // The message loop has to run during the wait: this program is the drop's target and must
        // answer the helper's messages, which a blocking wait would leave unanswered.
        waitFor([&] { return !helper.isRunning(); }, 20000);
        pump(100);
        // A helper that did not start or is still running after 20 seconds gives -1, which differs
        // from both exit codes.
        return helper.isRunning() ? -1 : static_cast<int>(helper.getExitCode());
    }
    // The library's song item whose file that is, or null.
    CTULibData* libraryItemFor(const juce::File& file)
    {
        // Compares full paths, so the file must be named exactly as it was imported. A missing
        // list gives null, like a missing song.
        auto* all = library->GetMasterSourceList("Music");
        for (int i = 0; all != nullptr && i < all->GetNumChildren(); ++i)
            if (auto* song = dynamic_cast<CTUSongData*>(all->GetChild(i)); song != nullptr && song->GetPath() == file.getFullPathName())
                return song;
        return nullptr;
    }
    juce::String playersSongPath() { return Tumbra::PlayerAreaPlayer::instance->getSongPath(); }

    // Builds the script without running it; the caller adds run(). It refers to the timeline,
    // which must still exist then.
    Script drag(int x0, int x1)
    {
        Script s(timeline());
        s.at(x0, laneY()).down().glide(x1, laneY(), 5).up();
        return s;
    }
};

TEST_F(RealPlayerTimeline, TheMainWindowsTimelineStacksTheAutoChangeLanesUnderTheWaveform)
{
    load();
    EXPECT_EQ(timeline().getBounds().getWidth(), 770);
    EXPECT_NE(dynamic_cast<Tumbra::AutoChangeView*>(&timeline().getLane(2)), nullptr);
    // The heights 22, 62 and 60 add up to the timeline's 144. The scroll bar, from 129 to 144,
    // lies over the bottom 15 pixels of the third lane.
    EXPECT_EQ(timeline().getLane(0).getBounds(), juce::Rectangle<int>(0, 0, 770, 22));
    EXPECT_EQ(timeline().getLane(1).getBounds(), juce::Rectangle<int>(0, 22, 770, 62));
    EXPECT_EQ(timeline().getLane(2).getBounds(), juce::Rectangle<int>(0, 84, 770, 60));
    EXPECT_EQ(timeline().getScrollBar().getBounds(), juce::Rectangle<int>(0, 129, 770, 15));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(timeline().getLane(i).isVisible()) << i;
    // The song opens whole: 20 pixels a second.
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0);
    // 770 pixels over 38.5 seconds give the 20 pixels a second that the pixel positions in these
    // tests count on.
    EXPECT_NEAR(gui->getThumbnailEndTime(), kSongSeconds, 1e-3);
}

// Drags, clicks and shift-clicks on the waveform with a loop of 10 to 30 s
// (x 200 to 600) standing; at the opening zoom an edge is held within 2 s
// (40 pixels) of it.
TEST_F(RealPlayerTimeline, GesturesOnTheWaveformSetTheRealPlayersLoopAndPosition)
{
    load();
    enum Gesture
    {
        kDrag,
        kQuickDrag,
        kClick,
        kShiftClick
    };
    // One gesture and its outcome: from and to are x positions in the timeline, while position, a,
    // b and positionAfter are seconds.
    struct Case
    {
        const char* what;
        bool loopOn;
        double position;
        Gesture gesture;
        int from;
        int to;
        bool loopAfter;
        double a;
        double b;
        double positionAfter;
    };
    // Divide x by 20 for seconds. "A dragged past B" lets go at 700, or 35 s; the edges change
    // roles, so the loop runs from 30 to 35. A press at 242 is 12.1 s, more than 2 s from A, and
    // starts a new loop there. A plain click turns the loop off but keeps A and B. A shift-click
    // that moves A takes the playhead to the new A. One that moves B leaves a playhead at 20
    // alone, but one at 35 goes back to A.
    const Case cases[] = {
        { "new loop rightwards", false, 0.0, kDrag, 100, 300, true, 5.0, 15.0, 5.0 },
        { "new loop leftwards", false, 0.0, kDrag, 700, 400, true, 20.0, 35.0, 20.0 },
        { "quick new loop", false, 0.0, kQuickDrag, 100, 300, true, 5.0, 15.0, 5.0 },
        { "A held alone", true, 20.0, kDrag, 220, 400, true, 20.0, 30.0, kUnchecked },
        { "A dragged past B", true, 20.0, kDrag, 210, 700, true, 30.0, 35.0, kUnchecked },
        { "B held alone", true, 20.0, kDrag, 590, 400, true, 10.0, 20.0, kUnchecked },
        { "B dragged before A", true, 20.0, kDrag, 620, 100, true, 5.0, 10.0, kUnchecked },
        { "A held at 1.9 s", true, 20.0, kDrag, 238, 300, true, 15.0, 30.0, kUnchecked },
        { "2.1 s off A draws anew", true, 20.0, kDrag, 242, 320, true, 12.1, 16.0, 12.1 },
        { "click", true, 20.0, kClick, 500, 500, false, 10.0, 30.0, 25.0 },
        { "shift before A", true, 20.0, kShiftClick, 100, 100, true, 5.0, 30.0, 5.0 },
        { "shift after B, playhead past B", true, 35.0, kShiftClick, 700, 700, true, 10.0, 35.0, 10.0 },
        { "shift after B", true, 20.0, kShiftClick, 700, 700, true, 10.0, 35.0, 20.0 },
        { "shift nearer B", true, 20.0, kShiftClick, 500, 500, true, 10.0, 25.0, 20.0 },
        { "shift nearer A", true, 20.0, kShiftClick, 300, 300, true, 15.0, 30.0, 15.0 },
        { "shift halfway moves A", true, 12.0, kShiftClick, 400, 400, true, 20.0, 30.0, 20.0 },
        { "shift with the loop off", false, 20.0, kShiftClick, 100, 100, true, 5.0, 30.0, 5.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Sets loop and position afresh, so no case depends on the one before it.
        setLoop(c.loopOn, 10.0, 30.0, c.position);
        // The quick drag presses and moves without pauses, through a single point halfway, where
        // the ordinary one makes five separate steps.
        if (c.gesture == kDrag)
            drag(c.from, c.to).run();
        else if (c.gesture == kQuickDrag)
            Script(timeline()).at(c.from, laneY()).press().hop((c.from + c.to) / 2, laneY()).hop(c.to, laneY()).up().run();
        else if (c.gesture == kClick)
            Script(timeline()).at(c.from, laneY()).down().up().run();
        else
            Script(timeline()).at(c.from, laneY()).key("keydown", "shift").key("click", "1").key("keyup", "shift").run();
        // A seek is finished later than the gesture that asked for it; read too early, the
        // position would still be the old one.
        ASSERT_TRUE(waitFor([&] { return !player->IsSeekPending(); }));
        EXPECT_EQ(player->IsABEnabled(), c.loopAfter);
        EXPECT_NEAR(player->GetABStartPositionAsSecond(), c.a, 1e-3);
        EXPECT_NEAR(player->GetABEndPositionAsSecond(), c.b, 1e-3);
        if (!std::isnan(c.positionAfter))
        {
            EXPECT_NEAR(player->GetCurPositionAsSecond(), c.positionAfter, 1e-3);
        }
        // The release has to clear the gesture, or the next press would start with an edge already
        // held.
        EXPECT_EQ(waveform().getHitZone(), Tumbra::WaveformView::kNoGesture);
        EXPECT_FALSE(waveform().isPressed());
    }
}

TEST_F(RealPlayerTimeline, ANewLoopDraggedPastTheRightEdgeScrollsThroughTheTimelinesScrollBar)
{
    load();
    gui->setThumbnailStartEndTime(0.0, 12.5);
    pump(100);
    // About 0.016 s to the pixel in this window, so the press at 600 lies near 9.74 s.
    const double perPixel = 12.5 / 770.0;
    Script s(timeline());
    // There is no up() here, so the button stays down after run() returns. The script can be used
    // again, since run() empties its list, and the next moves continue the same drag.
    s.at(600, laneY()).down().glide(760, laneY(), 8).run();
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0) << "inside the lane nothing scrolls";
    // The lane ends at 770. The three moves at 780 and 781 are 10 pixels or so beyond it, and
    // since they differ they arrive as separate drag events.
    s.at(780, laneY()).at(781, laneY()).at(780, laneY()).run();
    pump(100);
    const double start = gui->getThumbnailStartTime();
    EXPECT_GT(start, 0.0) << "the window moved on past the edge";
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), 12.5);
    // The bar and the window must agree, whichever of the two the scrolling went through.
    EXPECT_NEAR(timeline().getScrollBar().getCurrentRangeStart(), start, 1e-9);
    s.up().run();
    ASSERT_TRUE(waitFor([&] { return !player->IsSeekPending(); }));
    EXPECT_TRUE(player->IsABEnabled());
    EXPECT_NEAR(player->GetABStartPositionAsSecond(), 600 * perPixel, 1e-3);
    // B is where the pointer let go in the window as it then stood.
    EXPECT_NEAR(player->GetABEndPositionAsSecond(), gui->getThumbnailStartTime() + 780 * perPixel, perPixel);
    // The first window ended at 12.5 s, so a later B shows that the loop grew with the scrolling.
    EXPECT_GT(player->GetABEndPositionAsSecond(), 12.5);
}

TEST_F(RealPlayerTimeline, ADiagonalDragLeavesTheRealLoopAloneUntilItIsPlainlyHorizontal)
{
    load();
    setLoop(false, 10.0, 30.0, 3.0);
    Script s(timeline());
    // 40 pixels across and 55 down, still inside the waveform lane, which covers rows 22 to 84.
    // More down than across is not yet a loop drag.
    s.at(200, 25).down().glide(240, 80, 6).run();
    EXPECT_EQ(waveform().getDragMode(), Tumbra::WaveformView::kUndecided);
    EXPECT_FALSE(player->IsABEnabled());
    EXPECT_NEAR(player->GetCurPositionAsSecond(), 3.0, 1e-3);
    // The same press goes on until it is 400 pixels across against 55 down. The loop then runs
    // from the press at 200 (10 s) to 600 (30 s), not from where the drag was decided.
    s.at(240, 80).glide(600, 80, 8).up().run();
    ASSERT_TRUE(waitFor([&] { return !player->IsSeekPending(); }));
    EXPECT_TRUE(player->IsABEnabled());
    EXPECT_NEAR(player->GetABStartPositionAsSecond(), 10.0, 1e-3) << "the loop begins where the press was";
    EXPECT_NEAR(player->GetABEndPositionAsSecond(), 30.0, 1e-3);
}

TEST_F(RealPlayerTimeline, ACancelledGestureLeavesTheRealLoopAndNoStateForTheNextDrag)
{
    load();
    // A at 10 s is x 200, exactly where the press below lands, so that edge is the one held.
    setLoop(true, 10.0, 30.0, 20.0);
    Script s(timeline());
    // A first move off the row leaves the drag undecided with A held.
    s.at(200, laneY()).down().glide(210, laneY() + 6, 2).run();
    EXPECT_EQ(waveform().getHitZone(), Tumbra::WaveformView::kEdgeA);
    EXPECT_EQ(waveform().getDragMode(), Tumbra::WaveformView::kUndecided);
    // Something else gives the waveform the normal cursor while A is held.
    waveform().getThumbnail().setMouseCursor(juce::MouseCursor());
    // The button is still down. With the cursor changed under a held edge, these moves cancel the
    // gesture and A does not follow to 400.
    s.at(210, laneY() + 6).glide(400, laneY() + 6, 5).run();
    EXPECT_TRUE(waveform().isCancelled());
    s.up().run();
    EXPECT_NEAR(player->GetABStartPositionAsSecond(), 10.0, 1e-3);
    EXPECT_NEAR(player->GetABEndPositionAsSecond(), 30.0, 1e-3);
    // The release ends the cancelled state too; otherwise the drag below would be ignored.
    EXPECT_FALSE(waveform().isCancelled());
    EXPECT_FALSE(waveform().isPressed());

    // 660 is 33 s, 3 s past B and so outside the 2 s within which an edge is held. That makes it a
    // new loop, up to 740 or 37 s.
    drag(660, 740).run();
    EXPECT_NEAR(player->GetABStartPositionAsSecond(), 33.0, 1e-3) << "the next drag draws a loop of its own";
    EXPECT_NEAR(player->GetABEndPositionAsSecond(), 37.0, 1e-3);
}

TEST_F(RealPlayerTimeline, ThePlayheadFollowsRealPlaybackAndTheWindowPagesAlongUntilScrolledAway)
{
    load();
    // A 2-second window, 385 pixels a second, so that playback reaches its end quickly.
    gui->setThumbnailStartEndTime(0.0, 2.0);
    pump(100);
    player->Play();
    ASSERT_TRUE(waitFor([&] { return player->GetPlayingStatus() == Tumbra::PlayerAreaPlayer::kPlaying; }));
    // Within the window the marker stands where the player is.
    ASSERT_TRUE(waitFor([&] { return player->GetCurPositionAsSecond() > 0.8; }));
    // Updates the marker by hand right before the position is read, to keep the two close
    // together.
    timeline().guiIdle20();
    const double p = player->GetCurPositionAsSecond();
    EXPECT_TRUE(timeline().getPlayheadMarker().isVisible());
    // Playback goes on between the update and the reading. The margin is 0.05 s, about 19 pixels.
    EXPECT_NEAR(timeline().getPlayheadMarker().getX(), 770.0 * p / 2.0, 770.0 * 0.05 / 2.0);
    EXPECT_TRUE(timeline().isFollowingPlayback());

    // Past the window's end the window pages to the playhead.
    ASSERT_TRUE(waitFor([&] { return gui->getThumbnailStartTime() >= 2.0; }));
    // The new page begins at the playhead, not at a multiple of the window's length. The 0.3 s
    // cover what has played since.
    EXPECT_NEAR(gui->getThumbnailStartTime(), player->GetCurPositionAsSecond(), 0.3);
    EXPECT_DOUBLE_EQ(gui->getThumbnailDisplayedTime(), 2.0);

    // Scrolled away, the window stays...
    timeline().getScrollBar().setCurrentRangeStart(20.0, juce::sendNotificationSync);
    pump(300);
    // A scroll made by hand ends the following; without that the next update would pull the window
    // back to the playhead.
    EXPECT_FALSE(timeline().isFollowingPlayback());
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 20.0);
    // ...until playback passes 95 % of it: then it follows again.
    player->SetCurPositionBySecond(21.92);
    // The window covers 20 to 22 s, so its 95 % point is at 21.9 s and the seek to 21.92 s lands
    // just past it.
    ASSERT_TRUE(waitFor([&] { return timeline().isFollowingPlayback(); }));
    // Following again, the window pages on once playback reaches its end at 22 s.
    ASSERT_TRUE(waitFor([&] { return gui->getThumbnailStartTime() >= 22.0; }));
}

TEST_F(RealPlayerTimeline, AClickOnTheTimelineOutsideThePlayheadSeeksTheRealPlayer)
{
    load();
    gui->setThumbnailStartEndTime(10.0, 20.0);
    pump(100);
    EXPECT_FALSE(timeline().getPositionSlider().isVisible()) << "the playhead at 0 is outside the window";
    // Row 10 is in the top lane, above the waveform. x 385 is half of 770, so the click means the
    // middle of 10 to 20 s, which is 15 s.
    Script(timeline()).at(385, 10).down().up().run();
    ASSERT_TRUE(waitFor([&] { return !player->IsSeekPending(); }));
    EXPECT_NEAR(player->GetCurPositionAsSecond(), 15.0, 1e-3);

    // Playing on from there.
    player->Play();
    ASSERT_TRUE(waitFor([&] { return player->GetCurPositionAsSecond() > 15.3; }));
    // The upper bound tells playing on from 15 s apart from a jump further on, and leaves room for
    // a slow message loop.
    EXPECT_LT(player->GetCurPositionAsSecond(), 17.0);
}

TEST_F(RealPlayerTimeline, AClickOnPlayInTheFooterPlaysTheRealPlayerAndAdvancesTheReadout)
{
    load();
    auto& footer = view->getFooter();
    auto& play = footer.getButton(Tumbra::FooterView::kPlayPause);
    auto& readout = footer.getPlaybackTime().getTimeLabel();
    EXPECT_EQ(readout.getText(), "00:00.000");
    EXPECT_EQ(play.GetState(), 0);
    // The script counts in the footer's pixels, so the button's centre is converted to them first.
    const auto centre = footer.getLocalPoint(&play, play.getLocalBounds().getCentre());
    Script(footer).at(centre.x, centre.y).down().up().run();
    ASSERT_TRUE(waitFor([&] { return player->GetPlayingStatus() == Tumbra::PlayerAreaPlayer::kPlaying; }));
    ASSERT_TRUE(waitFor([&] { return player->GetCurPositionAsSecond() > 0.5; }));
    pump(100);
    EXPECT_NE(readout.getText(), "00:00.000");
    // The prefix holds for any position under ten seconds, so the exact moment of reading does not
    // matter.
    EXPECT_TRUE(readout.getText().startsWith("00:0")) << readout.getText();
    EXPECT_EQ(play.GetState(), 1) << "play/pause shows its second row";

    // A second click pauses where it is.
    Script(footer).at(centre.x, centre.y).down().up().run();
    ASSERT_TRUE(waitFor([&] { return player->GetPlayingStatus() != Tumbra::PlayerAreaPlayer::kPlaying; }));
    pump(100);
    EXPECT_EQ(play.GetState(), 0);
    // The position is kept, which tells a pause from a stop that goes back to the start.
    EXPECT_GT(player->GetCurPositionAsSecond(), 0.5);
}
TEST_F(RealPlayerTimeline, HoldingForwardRepeatsItsStepAfter300MsThenAboutEvery100Ms)
{
    load();
    auto& footer = view->getFooter();
    auto& forward = footer.getButton(Tumbra::FooterView::kForward);
    const auto at = footer.getLocalPoint(&forward, forward.getLocalBounds().getCentre());
    // key("sleep", s) adds a wait to the script and presses no key. down() and key() each add 0.05
    // s of their own, so the button is held for s plus 0.1 s: 0.15 s for "0.05" and 1.3 s for
    // "1.2".
    const auto hold = [&](const char* seconds) {
        player->SetCurPositionBySecond(0.0);
        Script(footer).at(at.x, at.y).down().key("sleep", seconds).up().run();
        EXPECT_TRUE(waitFor([&] { return !player->IsSeekPending(); }));
        // Each step is a second.
        return player->GetCurPositionAsSecond();
    };
    EXPECT_NEAR(hold("0.05"), 1.0, 1e-3) << "held 150 ms: one step, no repeat yet";
    // Held 1.3 s: the press, a repeat at 300 ms and then one about every
    // 100 ms (the interval shrinks towards 20 ms only over seconds): 12.
    const double steps = hold("1.2");
    // Steps are whole seconds, so the position has to be a whole number whatever the count.
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    // The limits lie around the expected 12, because timers on a busy machine fire early or late.
    EXPECT_GE(steps, 8.0);
    EXPECT_LE(steps, 16.0);
}

TEST_F(RealPlayerTimeline, ASongDroppedFromAnotherWindowIsImportedIntoTheLibraryAndPlayed)
{
    // No song is loaded in this test, so the timeline starts with its hint.
    EXPECT_EQ(timeline().getHintLabel().getText(), "Drag Song Here");
    const auto song = playertest::writeTone(songsFolder().getChildFile("dropped.wav"), 12.0);
    ASSERT_EQ(dropFromAnotherClient({ song.getFullPathName() }), 0) << "the timeline took the drop";
    // The drop returns before the import is over, so the path and the end of the player's work are
    // both awaited.
    ASSERT_TRUE(waitFor([&] { return playersSongPath() == song.getFullPathName() && !player->IsBusy(); }));
    ASSERT_NE(libraryItemFor(song), nullptr) << "the song is in the library";
    EXPECT_EQ(player->GetSongID(), libraryItemFor(song)->GetID());
    EXPECT_NEAR(player->GetTotalTimeAsSecond(), 12.0, 0.01);
    pump(200);
    EXPECT_TRUE(timeline().getLane(1).isVisible());
    EXPECT_FALSE(timeline().getDropIcon().isVisible());

    // A second song dropped while the first plays stops it and takes its place.
    player->Play();
    ASSERT_TRUE(waitFor([&] { return player->GetCurPositionAsSecond() > 0.2; }));
    const auto next = playertest::writeTone(songsFolder().getChildFile("next.wav"), 9.0);
    ASSERT_EQ(dropFromAnotherClient({ next.getFullPathName() }), 0);
    ASSERT_TRUE(waitFor([&] { return playersSongPath() == next.getFullPathName() && !player->IsBusy(); }));
    // The new song is loaded but not started, even though the old one was playing.
    EXPECT_NE(player->GetPlayingStatus(), Tumbra::PlayerAreaPlayer::kPlaying);
    EXPECT_NE(libraryItemFor(song), nullptr) << "the first song stays in the library";
}

TEST_F(RealPlayerTimeline, ADropWhileTheSongPlaysAndRecordsEndsTheTakeBeforeTheImport)
{
    // Set before recording begins, so that the take is written in a known format.
    Preferences::sm_pInstance->SetAttribute("Recording3", "Settings", "Format", 0); // WAVE
    load();
    player->Play();
    ASSERT_TRUE(waitFor([&] { return player->GetPlayingStatus() == Tumbra::PlayerAreaPlayer::kPlaying; }));
    player->ToggleRecording();
    // The recording status uses the same value for running as the playing status does.
    ASSERT_EQ(player->GetRecordingStatus(), Tumbra::PlayerAreaPlayer::kPlaying);
    pump(500); // half a second into the take

    const auto next = playertest::writeTone(songsFolder().getChildFile("after-take.wav"), 4.0);
    ASSERT_EQ(dropFromAnotherClient({ next.getFullPathName() }), 0);
    // Checked without a wait: the take must be over by the time the drop has been handled, not at
    // some point during the import.
    EXPECT_EQ(player->GetRecordingStatus(), 0) << "the take ended";
    // Ending the take by a drop must still finish its file, not throw the recording away.
    EXPECT_TRUE(player->IsLastConversionSucceeded());
    EXPECT_TRUE(player->GetRecordedFile().existsAsFile());
    ASSERT_TRUE(waitFor([&] { return playersSongPath() == next.getFullPathName() && !player->IsBusy(); }));
    EXPECT_NE(player->GetPlayingStatus(), Tumbra::PlayerAreaPlayer::kPlaying);
}

TEST_F(RealPlayerTimeline, WhileTheWelcomeViewShowsADropIsRefused)
{
    gui->setWelcomeToTumbraShown(true, false);
    const auto song = playertest::writeTone(songsFolder().getChildFile("refused.wav"), 3.0);
    // The framework answers every drag with yes; the timeline, not
    // interested, is just no target for the drop.
    EXPECT_EQ(dropFromAnotherClient({ song.getFullPathName() }), 0);
    gui->setWelcomeToTumbraShown(false, false);
    // The view is hidden again before the library is read, and an import the drop might have
    // started would have this time to show up.
    pump(100);
    EXPECT_EQ(libraryItemFor(song), nullptr);
    EXPECT_TRUE(player->isSongEmpty(true));
}

TEST_F(RealPlayerTimeline, TwoFilesDraggedInWarnOnceAndAreImportedTheLastStaying)
{
    // Two lengths and two names, so that the song left in the player can be told from the other.
    const auto first = playertest::writeTone(songsFolder().getChildFile("one.wav"), 5.0);
    const auto second = playertest::writeTone(songsFolder().getChildFile("two.wav"), 6.0);
    ASSERT_EQ(dropFromAnotherClient({ first.getFullPathName(), second.getFullPathName() }), 0);
    EXPECT_EQ(timeline().getWarningsShown(), 1) << "one warning for the whole drag";
    // The warning stood while the drop went through: all songs imported.
    ASSERT_TRUE(waitFor([&] { return playersSongPath() == second.getFullPathName(); }));
    auto* warning = timeline().getWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isShowing());
    // A modal warning would hold up the program until it is answered; this one leaves the import
    // running underneath.
    EXPECT_FALSE(warning->isCurrentlyModal());
    auto* ok = dynamic_cast<juce::Button*>(warning->getChildComponent(0));
    // The button's place among the children is not relied on: the first child is tried, then the
    // others in order.
    for (int i = 0; ok == nullptr && i < warning->getNumChildComponents(); ++i)
        ok = dynamic_cast<juce::Button*>(warning->getChildComponent(i));
    ASSERT_NE(ok, nullptr);
    const auto centre = ok->getLocalBounds().getCentre();
    // Built on the button itself, so the point is in the button's own pixels.
    Script(*ok).at(centre.x, centre.y).down().up().run();
    EXPECT_TRUE(waitFor([&] { return timeline().getWarning() == nullptr; })) << "its button closes it";
    EXPECT_NE(libraryItemFor(first), nullptr);
    EXPECT_NE(libraryItemFor(second), nullptr);
}

// A set file whose audio file is gone: the user is asked to locate it.
TEST_F(RealPlayerTimeline, ADroppedSetWithAMissingSongAsksForItAndPlaysTheFileLocated)
{
    // A static hook, set here to the application's own file selection. It is cleared at the end so
    // that later tests do not inherit it.
    Tumbra::TimelineView::locateAudioFile = [](CTUItemData* item) { return Tumbra::ActionFile().selectAudioFile(item); };
    const auto located = playertest::writeTone(songsFolder().getChildFile("found.wav"), 7.0);
    const auto set = songsFolder().getChildFile("Practice.suloset");
    struct Case
    {
        bool locate;
        bool loaded;
    };
    // Declining comes first because that round checks for an empty player. After the located round
    // a song would be loaded.
    for (const auto& c : { Case { false, false }, Case { true, true } })
    {
        SCOPED_TRACE(c.locate ? "located" : "declined");
        const juce::String gone = songsFolder().getChildFile("gone.wav").getFullPathName();
        // A default-constructed Uuid is a new random id and not a null one, so it can be told from
        // the id the item gets later.
        const juce::Uuid stored;
        set.replaceWithText("<Item Type=\"Music\" Name=\"Practice\" ID=\"" + stored.toString() + "\" Path=\"" + gone
                            + "\"/>");
        juce::StringArray asked;
        // Answers the box in the user's place: 1 agrees to locate the file, 0 declines. The titles
        // are kept to count the questions.
        Tumbra::DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
            asked.add(box.getName());
            return c.locate ? 1 : 0;
        });
        Tumbra::setFileChoiceAnswerer([&](const Tumbra::FileChoice& choice) -> std::optional<juce::File> {
            asked.add(choice.title);
            return located;
        });
        ASSERT_EQ(dropFromAnotherClient({ set.getFullPathName() }), 0);
        // Both answerers refer to locals of this round, so they are removed before those go out of
        // scope.
        Tumbra::DialogManager::setAnswerer({});
        Tumbra::setFileChoiceAnswerer({});
        // Agreeing leads to two questions, the box and then the file chooser; declining ends after
        // the box.
        EXPECT_EQ(asked.size(), c.locate ? 2 : 1) << asked.joinIntoString("|");
        if (c.locate)
        {
            EXPECT_EQ(asked[1], "Please select the audio file you want to play...");
            // The path awaited is that of the located file, not the one written in the set.
            ASSERT_TRUE(waitFor([&] { return playersSongPath() == located.getFullPathName() && !player->IsBusy(); }));
            auto* item = libraryItemFor(located);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetName(false), "found") << "the item takes the located file's name";
            EXPECT_NE(item->GetID(), stored) << "the set's song gets an id of its own";
            EXPECT_EQ(item->GetOriginalID(), item->GetID());
            EXPECT_EQ(player->GetSongID(), item->GetID());
            EXPECT_NEAR(player->GetTotalTimeAsSecond(), 7.0, 0.01);
        }
        else
        {
            // There is no event to wait for when nothing should happen, so a fixed time is given
            // for a load to show up.
            pump(300);
            EXPECT_TRUE(player->isSongEmpty(true)) << "nothing is loaded";
            EXPECT_EQ(timeline().getHintLabel().getText(), "Drag Song Here");
            EXPECT_TRUE(timeline().getDropIcon().isVisible());
            // The set's song stays in the library, pointing at the missing file.
            int practice = 0;
            auto* all = library->GetMasterSourceList("Music");
            for (int i = 0; i < all->GetNumChildren(); ++i)
                practice += all->GetChild(i)->GetName(false) == "Practice" ? 1 : 0;
            // Exactly one, so the item was neither dropped on declining nor added twice.
            EXPECT_EQ(practice, 1);
        }
    }
    Tumbra::TimelineView::locateAudioFile = nullptr;
}
} // namespace
