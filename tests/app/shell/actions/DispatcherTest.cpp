/*
 * Drives a table-based state machine through its dispatcher, with fakes in place of the song
 * player and the windows, and checks the states, state groups and player calls that result. An
 * event pushed by name is handled inside the push, and its action may call the fake player in the
 * same step. A status change of the player takes the other path: a task firer listening to it
 * posts an id, which has no effect until the message loop runs. Tests of that path therefore
 * attach a firer first and deliver the posted messages before they look at the state.
 */
#include "app/shell/actions/RecordingCountViewController.h"
#include "app/shell/actions/TaskFirers.h"
#include "app/shell/services/GuiManager.h"
#include "tests/app/shell/ShellFakes.h"

#include <gtest/gtest.h>

#include <thread>

using namespace shelltest;

namespace
{
class DispatcherTest : public testing::Test
{
protected:
    // Delivers what was posted to the message thread so far.
    static void deliverPostedMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil(50); }

    // Pushes the events one after another and names the state reached.
    juce::String stateAfter(std::initializer_list<const char*> events)
    {
        // Events continue from whatever state the last call left, so two calls in one test form a
        // single sequence.
        for (auto* event : events)
            dispatcher.pushNotifyStateUpdated(juce::String(event));
        auto& machine = dispatcher.getMachine();
        return machine.getStateName(machine.getCurrentStateId());
    }

    // Declaration order matters: the message manager exists before anything can post, and the
    // player is in its slot before the dispatcher is built. Destruction runs in reverse, so the
    // dispatcher goes first.
    juce::ScopedJuceInitialiser_GUI gui;
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> playerSlot { Tumbra::ShellNeighbours::songPlayer, &player };
    Tumbra::RecordingCountViewController dispatcher;
};

class DispatcherCommand : public Tumbra::TaskDispatcher::ActionCommand
{
public:
    // The counters are references to the test's own variables, so they can still be read after the
    // dispatcher has deleted the command.
    DispatcherCommand(const char* name, int& performed, int& deletions)
        : m_name(name),
          m_performed(performed),
          m_deletions(deletions)
    {
    }
    ~DispatcherCommand() override { ++m_deletions; }
    const char* getName() override { return m_name; }
    void perform() override { ++m_performed; }
    void setDispatcher(Tumbra::TaskDispatcher* d) override { dispatcherSeen = d; }

    Tumbra::TaskDispatcher* dispatcherSeen = nullptr;

private:
    // Holds the caller's pointer without copying the text, so the name must outlive the command;
    // string literals do.
    const char* m_name;
    int& m_performed;
    int& m_deletions;
};
} // namespace

TEST_F(DispatcherTest, TheTableNumbersItsNamesBeforeAnyoneAsks)
{
    auto& machine = dispatcher.getMachine();
    // Ids count from 0: 35 events occupy 0 to 34 and 39 states 0 to 38, which is why the first new
    // names below get 35 and 39.
    EXPECT_EQ(machine.getNumTransitions(), 156);
    EXPECT_EQ(machine.getNumStates(), 39);
    EXPECT_EQ(machine.getNumEvents(), 35);
    EXPECT_EQ(machine.getNumActions(), 30);
    // Events and states are numbered separately, so an event and the state "Initial" can both have
    // id 0.
    EXPECT_EQ(dispatcher.getNameFromId(0), "ActionControlsRecording");
    EXPECT_EQ(dispatcher.getStateIdByName("Initial"), 0);
    // The expected ids depend on registration order; another group registered ahead of these would
    // shift them.
    EXPECT_EQ(machine.registerStateGroup("AnyRecording"), 0);
    EXPECT_EQ(machine.registerStateGroup("AnyPlaying"), 1);
    EXPECT_EQ(machine.registerStateGroup("AnyCounting"), 2);

    // A new name gets the next id; a new state name is never current.
    EXPECT_EQ(dispatcher.getIDFromName("SomethingNew"), 35);
    EXPECT_EQ(dispatcher.getNameFromId(35), "SomethingNew");
    EXPECT_EQ(dispatcher.getNameFromId(-1), "");
    EXPECT_FALSE(dispatcher.isState("NoSuchState"));
    EXPECT_EQ(dispatcher.getStateIdByName("NoSuchState"), 39);
}

TEST_F(DispatcherTest, PlayPauseStartsThePlayerInsideThePushAndItsPostedEventsChangeNothing)
{
    // Being local, the firer is destroyed before the fixture's dispatcher and player, both of
    // which it works with.
    CTUAudioPlayerManagerTaskFirer firer;
    firer.setDispatcher(&dispatcher);
    player.songLoaded = true;

    EXPECT_EQ(stateAfter({ "ActionControlsPlayPause" }), "Playing");
    EXPECT_EQ(player.calls, juce::StringArray({ "Play" }));
    deliverPostedMessages(); // the did-start event
    EXPECT_TRUE(dispatcher.isState("Playing"));

    // Pause fires "_ActionDone", which "Initial" has no row for; the posted
    // did-pause then arrives in "Initial" and changes nothing either.
    EXPECT_EQ(stateAfter({ "ActionControlsPlayPause" }), "Initial");
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("Initial"));
    EXPECT_EQ(player.calls, juce::StringArray({ "Play", "Pause" }));
    EXPECT_EQ(player.status, 3);
}

TEST_F(DispatcherTest, TransportAndRecordingPathsEndInTheirStatesAndGroups)
{
    struct Case
    {
        // Goes into the player's songLoaded and decides the branch: the same
        // "ActionControlsRecording" ends in "RecordingCounting" with a song and in
        // "RecordingOnlyGuitarRecording" without one.
        bool song;
        std::initializer_list<const char*> events;
        const char* state;
        bool playing, recording, counting;
    };
    // The event lists view arrays that live as long as this table; a Case copied out to outlive it
    // would be left with a dangling list.
    const Case cases[] = {
        { false, {}, "Initial", false, false, false },
        { true, { "ActionControlsPlayPause" }, "Playing", true, false, false },
        // In "Playing" the command records at once: "Playing" has its own row.
        { true, { "ActionControlsPlayPause", "ActionControlsRecording" }, "RecordingRecording", false, true, false },
        // Without a song the inquiry branches to the guitar alone in the same push.
        { false, { "ActionControlsRecording" }, "RecordingOnlyGuitarRecording", false, true, false },
        { true, { "ActionControlsRecording" }, "RecordingCounting", false, false, true },
        { true, { "ActionControlsRecording", "RecordingCountViewRecStart" }, "RecordingRecording", false, true, false },
        { true, { "ActionControlsRecording", "RecordingCountViewClose" }, "Initial", false, false, false },
        { false, { "ActionControlsRecordingWithMetronome" }, "RecordingWithMetronomeRecording", false, true, false },
        { false, { "ActionControlsRecordingWithDrum" }, "RecordingWithDrumRecording", false, true, false },
        { false, { "PreviewControllerExport" }, "Initial", false, false, false },
        { false, { "ActionFileSwitchAudioFile" }, "Playing", true, false, false },
        { true, { "ActionControlsPlayPause", "ActionControlsStop" }, "Initial", false, false, false },
    };
    for (const auto& c : cases)
    {
        // A new dispatcher puts each case back in "Initial". The player is shared by the cases and
        // its recorded calls pile up, so only states and groups are compared here.
        Tumbra::RecordingCountViewController fresh;
        // Has to precede the pushes, because the check for a song happens inside them.
        player.songLoaded = c.song;
        for (auto* event : c.events)
            fresh.pushNotifyStateUpdated(juce::String(event));
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(fresh.isState(c.state));
        EXPECT_EQ(fresh.isStateGroup("AnyPlaying"), c.playing);
        EXPECT_EQ(fresh.isStateGroup("AnyRecording"), c.recording);
        EXPECT_EQ(fresh.isStateGroup("AnyCounting"), c.counting);
    }
}

TEST_F(DispatcherTest, EndOfSongWhileRecordingFollowsTheAutomaticStopSetting)
{
    ScopedPreferences preferences;
    // With the setting off, the end of the song leaves the recording running, and the second half
    // of the test starts from that state.
    preferences->SetAutoRecStopEnabled(false);
    player.songLoaded = true;
    EXPECT_EQ(stateAfter({ "ActionControlsPlayPause", "ActionControlsRecording", "PlayerReachEOF" }),
              "RecordingRecording");

    // The same dispatcher now answers the same event differently, which shows that the setting is
    // read when the event arrives and not once at construction.
    preferences->SetAutoRecStopEnabled(true);
    // The take ends as if stop had been pressed: it is converted and
    // previewed.
    player.conversionSucceeded = true;
    // Drops the calls made so far, so that a "StopRecording" found below must come from the second
    // end of song.
    player.calls.clear();
    EXPECT_EQ(stateAfter({ "PlayerReachEOF" }), "RecordingPreviewStop");
    EXPECT_TRUE(player.calls.contains("StopRecording")) << player.calls.joinIntoString("|");
}

TEST_F(DispatcherTest, StopInInitialStopsAndRewinds)
{
    player.songLoaded = true;
    EXPECT_EQ(stateAfter({ "ActionControlsStop" }), "Initial");
    // The state is "Initial" before and after, so the player's calls are the only sign that the
    // event did anything.
    EXPECT_EQ(player.calls, juce::StringArray({ "Stop", "Seek 0" }));
}

TEST_F(DispatcherTest, AddedCommandsGetTheDispatcherReplaceTheirNamesakeAndAreDeleted)
{
    // Declared outside the block because the dispatcher's destructor still deletes a command, and
    // so raises the count, at the closing brace.
    int performed = 0, deletions = 0;
    {
        Tumbra::RecordingCountViewController local;
        // The dispatcher takes ownership. This pointer dangles once the namesake is added, so
        // dispatcherSeen has to be read before that.
        auto* first = new DispatcherCommand("ActionPlayStart", performed, deletions);
        local.addAction(first);
        EXPECT_EQ(first->dispatcherSeen, &local);
        local.addAction(new DispatcherCommand("ActionPlayStart", performed, deletions));
        // The replaced command is deleted at once, not when the dispatcher goes; the second
        // deletion follows at the end of the block.
        EXPECT_EQ(deletions, 1);

        player.songLoaded = true;
        // The event is not the command's name: the table's row for it in "Initial" leads to
        // "ActionPlayStart", which is looked up among the added commands.
        local.pushNotifyStateUpdated("ActionControlsPlayPause");
        EXPECT_EQ(performed, 1);
        EXPECT_TRUE(player.calls.isEmpty()); // the built-in command was replaced
    }
    EXPECT_EQ(deletions, 2);
}

TEST_F(DispatcherTest, PlayerEventsFromAnotherThreadArriveAsPostedIdsAndNonPositiveIdsAreDropped)
{
    CTUAudioPlayerManagerTaskFirer firer;
    firer.setDispatcher(&dispatcher);
    // Attaching the dispatcher also subscribes the firer to the player. Without that subscription
    // the "Initial" checks below would pass for the wrong reason, hence the assertion.
    ASSERT_EQ(player.listeners.size(), 1u);

    // Joining before delivery makes sure that whatever the thread posts is already queued when the
    // loop runs.
    std::thread([&] {
        // 0 is the id of "ActionControlsRecording": were it passed on, the
        // machine would leave "Initial".
        firer.stateUpdatedByIdFromOtherThread(0);
        firer.stateUpdatedByIdFromOtherThread(-3);
        player.setStatus(1); // stand-by: no row holds it
    }).join();
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("Initial"));

    std::thread([&] { player.setStatus(2); }).join();
    EXPECT_TRUE(dispatcher.isState("Initial")); // not before the message thread runs
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("Playing")); // a start from elsewhere

    // Status 0 reported from outside takes "Playing" back to "Initial", again by way of a posted
    // id.
    std::thread([&] { player.setStatus(0); }).join();
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("Initial"));
}

TEST_F(DispatcherTest, TheRetakeWaitsForTheReloadedSongBeforeSeekingBack)
{
    CTUAudioPlayerManagerTaskFirer firer;
    firer.setDispatcher(&dispatcher);
    player.songLoaded = true;
    // An uneven position, so that the later "Seek 12.5" can only be the start of the take and not
    // a rewind to 0.
    player.takeStart = 12.5;
    player.conversionSucceeded = true;
    // Runs a whole take: count-in, recording, stop. The stop reaches the preview with
    // conversionSucceeded set above.
    stateAfter({ "ActionControlsRecording", "RecordingCountViewRecStart", "ActionControlsStop" });
    ASSERT_TRUE(dispatcher.isState("RecordingPreviewStop"));
    player.calls.clear();

    dispatcher.pushNotifyStateUpdated("PreviewControllerRetake");
    EXPECT_TRUE(dispatcher.isState("RecordingWaitPosSet"));
    // No seek yet: leaving the preview is the only call until the song reports that it has
    // changed.
    EXPECT_EQ(player.calls, juce::StringArray({ "exitPreview" }));

    // Plays the part of the finished reload by notifying the listeners directly; the firer turns
    // this into a posted event, so the loop must run before the state moves on.
    for (auto* listener : player.listeners)
        listener->songChanged();
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("RecordingCounting"));
    // The count-in starts again where the take began.
    EXPECT_EQ(player.calls, juce::StringArray({ "exitPreview", "Seek 12.5", "ToggleRecording" }));
}

TEST_F(DispatcherTest, FirersWithoutADispatcherDoNothing)
{
    // The using declarations make these members public here, so the test can call them directly.
    struct Firer : Tumbra::TaskFirer
    {
        using Tumbra::TaskFirer::getStateIdByName;
        using Tumbra::TaskFirer::isStateGroup;
        using Tumbra::TaskFirer::notifyStateUpdated;
    } firer;
    firer.notifyStateUpdated("ActionControlsPlayPause");
    EXPECT_FALSE(firer.isStateGroup("AnyPlaying"));
    // -1 stands for "no dispatcher"; 0 would be mistaken for the real id of "Initial".
    EXPECT_EQ(firer.getStateIdByName("Initial"), -1);

    CTUAudioPlayerManagerTaskFirer unattached;
    unattached.playingStatusChanged(2); // ids not looked up yet: nothing posted
    deliverPostedMessages();
    EXPECT_TRUE(dispatcher.isState("Initial"));
}

TEST(GuiManagerTaskFirerTest, TheAboutAndWelcomeViewsShowingAndHidingBecomeEvents)
{
    // Records events pushed by name and discards those pushed by id, so the list compared at the
    // end shows that the firer reports by name.
    struct Recorder : Tumbra::TaskDispatcher
    {
        void pushNotifyStateUpdated(const juce::String& event) override { events.add(event); }
        void pushNotifyStateUpdated(int) override {}
        juce::StringArray events;
    } recorder;

    juce::ScopedJuceInitialiser_GUI gui;
    FakeWindows windows;
    // This test has no fixture, so it fills the windows slot itself, before the manager is created
    // and used.
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    auto* manager = GuiManager::CreateInstance();
    {
        // The inner block ends the firer's life while the manager and the recorder still exist.
        std::unique_ptr<Tumbra::TaskFirer> firer(createGuiManagerTaskFirer());
        firer->setDispatcher(&recorder);
        manager->setAboutShown(true, false);
        manager->setAboutShown(false, false);
        manager->setWelcomeToTumbraShown(true, false);
        manager->setWelcomeToTumbraShown(false, false);
    }
    // Had the firer stayed registered, this call would reach a destroyed object or add a fifth
    // event to the four expected.
    manager->setAboutShown(true, false); // the firer has left the manager
    EXPECT_EQ(recorder.events, juce::StringArray({ "AboutViewDidShow", "AboutViewDidHide", "WelcomeToTumbraDidShow",
                                                   "WelcomeToTumbraDidHide" }));
    GuiManager::DestroyInstance();
}

TEST(RecordingStateTest, EachGroupHoldsExactlyItsMemberStates)
{
    // Test-only rows lead from "Initial" into every state and back, under
    // event names the table does not use, so its own rows are untouched.
    struct Probe : Tumbra::RecordingState
    {
        // Actions are swallowed, so walking through the states needs no player or other neighbour.
        void action(const char*) override {}
    } machine;
    // Taken before the extra rows are registered, so the loops cover the table's own states.
    const int states = machine.getNumStates();
    // These vectors own the text that the rows point into. Both are filled completely before the
    // first c_str() is taken, since a later push_back could move the strings and leave the
    // pointers dangling.
    std::vector<std::string> names, to;
    for (int id = 0; id < states; ++id)
        names.push_back(machine.getStateName(id).toStdString());
    for (const auto& name : names)
        to.push_back("__to " + name);
    std::vector<GenericStateMachine::RegisterInfo> rows;
    for (int id = 0; id < states; ++id)
    {
        // Each state gets a way in and a way out, two rows per state. "Initial" gets them too and
        // simply leads to itself.
        rows.push_back({ "Initial", to[(size_t) id].c_str(), names[(size_t) id].c_str(), "none" });
        rows.push_back({ names[(size_t) id].c_str(), "__home", "Initial", "none" });
    }
    machine.registerStateInfo(rows.data(), (int) rows.size());

    const juce::StringArray playing { "Playing", "RecordingPreviewPlay", "RecordingOnlyGuitarPreviewPlay",
                                      "RecordingWithMetronomePreviewPlay", "RecordingWithDrumPreviewPlay",
                                      "MovieStandbyPlaying", "MoviePreviewingPlaying" };
    const juce::StringArray recording { "RecordingRecording", "RecordingOnlyGuitarRecording",
                                        "RecordingWithMetronomeRecording", "RecordingWithDrumRecording",
                                        "MovieRecording" };
    int inPlaying = 0;
    for (int id = 0; id < states; ++id)
    {
        const juce::String name(names[(size_t) id]);
        machine.triger(to[(size_t) id].c_str());
        // Stops the test if the state was not reached; the group checks would otherwise describe
        // some other state.
        ASSERT_TRUE(machine.isState(name.toRawUTF8()));
        EXPECT_EQ(machine.isStateGroup("AnyPlaying"), playing.contains(name)) << name;
        EXPECT_EQ(machine.isStateGroup("AnyRecording"), recording.contains(name)) << name;
        EXPECT_EQ(machine.isStateGroup("AnyCounting"), name == "RecordingCounting") << name;
        inPlaying += machine.isStateGroup("AnyPlaying") ? 1 : 0;
        // The "__to" rows start from "Initial", so the machine must return there before the next
        // state can be entered.
        machine.triger("__home");
    }
    // The list above has seven names. Reaching seven proves that each of them is a real state; a
    // name matching no state would go unnoticed in the loop.
    EXPECT_EQ(inPlaying, 7);
}
