#include "gui/player/PlayerView.h"
#include "gui/player/FooterView.h"
#include "gui/player/SongStatusView.h"
#include "gui/player/TimelineView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/SongFiles.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <sys/stat.h>

namespace
{
// Builds a single press without a drag: x and y are relative to the given component, which is both
// the event's target and its origin, and the press position equals the current one.
juce::MouseEvent pressAt(juce::Component& on, int x, int y)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> p((float) x, (float) y);
    return juce::MouseEvent(source, p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, juce::Time::getCurrentTime(), p,
                            juce::Time::getCurrentTime(), 1, false);
}

class TimelineViewTest : public shelltest::WindowFixture
{
protected:
    TimelineViewTest()
    {
        library = CTULibraryManager::CreateInstance();
        library->Load();
        // The temporary path serves as a folder, which holds the tone and the files the tests
        // write beside it.
        dir.getFile().createDirectory();
        song = playertest::writeTone(dir.getFile().getChildFile("tone.wav"), 60.0);
        timeline.setSize(770, 144);
        timeline.initialize();
    }
    // A destructor's body runs before the members are destroyed, so the library goes while the
    // timeline and the player still exist.
    ~TimelineViewTest() override { CTULibraryManager::DestroyInstance(); }

    // The song change is pumped through before the window is set, so that the ten second window is
    // the one the tests start from.
    void load()
    {
        player.loadSong(song.getFullPathName(), 60.0);
        pump(50);
        gui->setThumbnailStartEndTime(10.0, 20.0);
        pump(20);
    }
    // Runs the idle step by hand instead of waiting for a timer, then lets the messages it posted
    // arrive.
    void tick()
    {
        timeline.guiIdle20();
        pump(20);
    }

    juce::TemporaryFile dir;
    juce::File song;
    playertest::StandInSongPlayer player;
    CTULibraryManager* library = nullptr;
    Tumbra::TimelineView timeline;
};

TEST_F(TimelineViewTest, WithoutASongOnlyTheDropHintShows)
{
    timeline.commandMessageReceived(Tumbra::TimelineView::kSongChangedCommand);
    timeline.update();
    EXPECT_EQ(timeline.getHintLabel().getText(), "Drag Song Here");
    EXPECT_TRUE(timeline.getDropIcon().isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(timeline.getLane(i).isVisible()) << i;
    EXPECT_FALSE(timeline.getScrollBar().isVisible());
    // The lanes stack into the view: ruler, waveform, auto-change lane.
    EXPECT_EQ(timeline.getLane(0).getBounds(), juce::Rectangle<int>(0, 0, 770, 22));
    EXPECT_EQ(timeline.getLane(1).getBounds(), juce::Rectangle<int>(0, 22, 770, 90));
    EXPECT_EQ(timeline.getLane(2).getBounds(), juce::Rectangle<int>(0, 112, 770, 32));
    // The three lanes fill the height (22 + 90 + 32 = 144), so the scroll bar has no room of its
    // own: it covers the lowest 15 pixels of the auto-change lane.
    EXPECT_EQ(timeline.getScrollBar().getBounds(), juce::Rectangle<int>(0, 129, 770, 15));
}

TEST_F(TimelineViewTest, ThePlayheadShowsInsideTheWindowAndAClickOutsideItSeeks)
{
    load();
    EXPECT_TRUE(timeline.getLane(1).isVisible());
    EXPECT_FALSE(timeline.getDropIcon().isVisible());
    player.position = 17.5;
    tick();
    EXPECT_TRUE(timeline.getPlayheadMarker().isVisible());
    // The position is 7.5 seconds into a ten second window: 770 * 0.75 = 577.5, cut to pixel 577.
    EXPECT_EQ(timeline.getPlayheadMarker().getX(), (int) (770 * 7.5 / 10.0));
    EXPECT_TRUE(timeline.getPositionSlider().isVisible());
    // x 385 is the middle of the lane. Were the click taken, the position would become 15, as it
    // does below once the playhead is outside the window.
    timeline.mouseDown(pressAt(timeline.getLane(2), 385, 5));
    EXPECT_DOUBLE_EQ(player.position, 17.5) << "the slider is visible: the timeline leaves the click";

    player.position = 50.0;
    tick();
    EXPECT_FALSE(timeline.getPlayheadMarker().isVisible());
    EXPECT_FALSE(timeline.getPositionSlider().isVisible());
    timeline.mouseDown(pressAt(timeline.getLane(2), 385, 5));
    EXPECT_DOUBLE_EQ(player.position, 15.0) << "start + half the span";
    // A click forwarded from the library panel, whose x origin is 200 left.
    player.position = 50.0;
    // The 200 pixels of the panel's offset are taken off, so x 200 means the left edge of the
    // timeline and seeks to the window's start, 10.
    gui->mouseEventTraveler(pressAt(timeline, 200, 5));
    EXPECT_DOUBLE_EQ(player.position, 10.0);
    {
        // A timeline that has gone is off the travelers' list.
        Tumbra::TimelineView other;
        other.setSize(770, 144);
        other.initialize();
    }
    // Nothing is asserted after this call: a destroyed timeline still on the list would be called
    // here.
    gui->mouseEventTraveler(pressAt(timeline, 200, 5));
}

TEST_F(TimelineViewTest, FollowPlaybackPagesTheWindowAndComesBackAtNinetyFivePercent)
{
    load();
    player.status = Tumbra::PlayerAreaPlayer::kPlaying;
    timeline.OnTUAudioPlayerPlayingStatusChanged(player.status);
    EXPECT_TRUE(timeline.isFollowingPlayback());
    // 41 lies outside the window of 10 to 20, which forces a page. The new start is the playhead
    // itself, not a multiple of the ten second span.
    player.position = 41.0;
    tick();
    pump(50); // the scroll bar reports asynchronously
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 41.0) << "the window starts at the playhead";

    // A loop jump back below 0.1 s: the window starts at 0.
    player.position = 0.05;
    tick();
    pump(50);
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 0.0);

    // Scrolling away from the playhead stops following; 95 % brings it back.
    player.position = 5.0;
    // The new window runs from 20 to 30 while the playhead is at 5, so the two have parted.
    timeline.scrollBarMoved(&timeline.getScrollBar(), 20.0);
    EXPECT_FALSE(timeline.isFollowingPlayback());
    EXPECT_DOUBLE_EQ(gui->getThumbnailStartTime(), 20.0);
    // 29.4 is inside the window but short of 95 percent of its span, so being visible is not
    // enough to resume following; 29.6 below is past it.
    player.position = 20.0 + 0.94 * 10.0;
    tick();
    EXPECT_FALSE(timeline.isFollowingPlayback());
    player.position = 20.0 + 0.96 * 10.0;
    tick();
    EXPECT_TRUE(timeline.isFollowingPlayback());
}

TEST_F(TimelineViewTest, SeveralFilesWarnOnceADragAndTheWelcomeViewRefusesDrags)
{
    // The second path ends in "wavx", which shows that a drag is judged by its first file.
    const juce::StringArray two { song.getFullPathName(), song.getFullPathName() + "x" };
    EXPECT_TRUE(timeline.isInterestedInFileDrag(two)) << "the first file is a song";
    EXPECT_TRUE(timeline.isInterestedInFileDrag(two));
    EXPECT_EQ(timeline.getWarningsShown(), 1) << "asked again over each child, warned once";
    timeline.fileDragExit(two);
    EXPECT_TRUE(timeline.isInterestedInFileDrag(two));
    EXPECT_EQ(timeline.getWarningsShown(), 2) << "a new drag warns again";
    ASSERT_NE(timeline.getWarning(), nullptr);
    EXPECT_EQ(timeline.getWarning()->getName(), "2 files selected");
    timeline.fileDragExit(two);
    const juce::StringArray four { song.getFullPathName(), "/a.wav", "/b.wav", "/c.wav" };
    timeline.isInterestedInFileDrag(four);
    ASSERT_NE(timeline.getWarning(), nullptr);
    EXPECT_EQ(timeline.getWarning()->getName(), "4 files selected") << "the count dragged";
    EXPECT_FALSE(timeline.isInterestedInFileDrag({ dir.getFile().getChildFile("notes.txt").getFullPathName() }));
    // The same single song is accepted in a drag while the welcome view is hidden.
    gui->setWelcomeToTumbraShown(true, false);
    EXPECT_FALSE(timeline.isInterestedInFileDrag({ song.getFullPathName() }));
    gui->setWelcomeToTumbraShown(false, false);
    pump(100);
}

TEST_F(TimelineViewTest, ASetFileAddsASongWithAFreshIdAndLoadsIt)
{
    load();
    // Playback and recording both run, so the drop has to stop both before it replaces the song;
    // the expected calls below fix that order.
    player.status = Tumbra::PlayerAreaPlayer::kPlaying;
    player.recordingStatus = Tumbra::PlayerAreaPlayer::kPlaying;
    const juce::Uuid stored;
    const auto set = dir.getFile().getChildFile("Practice.SULOSET");
    set.replaceWithText("<Item Type=\"Music\" Name=\"Practice\" ID=\"" + stored.toString() + "\" Path=\""
                        + song.getFullPathName() + "\"/>");
    timeline.filesDropped({ set.getFullPathName() }, 10, 10);
    EXPECT_EQ(player.calls, juce::StringArray({ "Stop", "StopRecording", "ClearSong", "SetSong" }))
        << "the extension counts without regard to case";
    ASSERT_NE(player.songItem, nullptr);
    // The item gets a new ID instead of the one stored in the set, and its original ID follows the
    // new one, so nothing refers back to the stored ID.
    EXPECT_NE(player.songItem->GetID(), stored);
    EXPECT_EQ(player.songItem->GetOriginalID(), player.songItem->GetID());
    EXPECT_NE(library->GetItem(player.songItem->GetID(), "Music", nullptr, true), nullptr);
    EXPECT_TRUE(timeline.isImporting());

    // Not XML, no song item, or a song path that is no regular file: the
    // drop is ignored and the hint comes back.
    const auto fifo = dir.getFile().getChildFile("pipe.wav");
    // A pipe exists as a path and has a song's extension, but opening one for reading blocks until
    // something writes to it. An existence check alone would not keep it out.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const juce::String bad[] = { "not xml", "<Item Type=\"Effect\" Name=\"x\"/>",
                                 "<Item Type=\"Music\" Name=\"p\" Path=\"" + fifo.getFullPathName() + "\"/>" };
    for (const auto& text : bad)
    {
        player.calls.clear();
        set.replaceWithText(text);
        timeline.filesDropped({ set.getFullPathName() }, 10, 10);
        EXPECT_FALSE(player.calls.contains("SetSong")) << text;
        // The good drop above left the import flag on, so the first round also shows that a
        // refused drop clears it.
        EXPECT_FALSE(timeline.isImporting()) << text;
        EXPECT_EQ(timeline.getHintLabel().getText(), "Drag Song Here");
    }
}

TEST_F(TimelineViewTest, ThePlayerViewFillsItsPlaceWithTheThreeParts)
{
    Tumbra::PlayerView view;
    view.initialize();
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, 970, 200));
    // The footer's height is read from the view; the other two parts share what is left of the 200
    // pixels.
    const int footer = view.getFooter().getHeight();
    EXPECT_EQ(view.getStatus().getBounds(), juce::Rectangle<int>(0, 0, 200, 200 - footer));
    EXPECT_EQ(view.getTimeline().getBounds(), juce::Rectangle<int>(200, 0, 770, 200 - footer));
    EXPECT_EQ(view.getFooter().getBounds(), juce::Rectangle<int>(0, 200 - footer, 970, footer));
    shelltest::RecordingDispatcher dispatcher;
    view.setDispatcher(&dispatcher);
    // A triggered click is delivered as a message, hence the pump before the event is read.
    view.getFooter().getButton(Tumbra::FooterView::kRecord).triggerClick();
    pump(20);
    EXPECT_EQ(dispatcher.events, juce::StringArray("FooterRecording")) << "the footer got the dispatcher";
}
} // namespace
