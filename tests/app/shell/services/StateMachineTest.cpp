/*
 * Runs a table-driven state machine through a small table and checks which row wins, how names get
 * ids, who deletes commands and how groups merge. A machine registers the rows as it is built and
 * starts in "Idle". A trigger looks for a row by current state and event, and that row's action
 * name goes to an added command of the same name or else to action(name), which records it. A
 * command's lambda may trigger the next event, so a whole chain finishes inside the outer call.
 */
#include "app/shell/services/GenericStateMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A small machine: "Idle" -go-> "_Check" whose action branches on a flag into
// "Left" or "Right"; "Left" -go-> "Idle"; a second "Idle" -go-> row that must
// never win.
const GenericStateMachine::RegisterInfo kRows[] = {
    { "Idle", "go", "_Check", "check" },
    { "Idle", "go", "Never", "never" },
    { "_Check", "_left", "Left", "enterLeft" },
    { "_Check", "_right", "Right", "enterRight" },
    { "Left", "go", "Idle", "back" },
};

class Machine : public GenericStateMachine
{
public:
    Machine() { registerStateInfo(kRows, (int) std::size(kRows)); }

    // Names of the actions that found no command, in the order they ran.
    juce::StringArray fallbacks;

protected:
    void action(const char* name) override { fallbacks.add(name); }
};

// Hands itself to the lambda, so that the lambda can trigger follow-up events from inside the
// action.
class Command : public GenericStateMachine::ActionCommand
{
public:
    // Only the pointer to the name is kept, so the text must outlive the command; string literals
    // do.
    Command(const char* name, std::function<void(Command&)> work, int* deletions = nullptr)
        : m_name(name),
          m_work(std::move(work)),
          m_deletions(deletions)
    {
    }
    ~Command() override
    {
        // The counter must outlive the command, which is why the deletion test declares it outside
        // the machine's block.
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    const char* getName() override { return m_name; }
    void perform() override { m_work(*this); }

private:
    const char* m_name;
    std::function<void(Command&)> m_work;
    int* m_deletions;
};
} // namespace

TEST(GenericStateMachineTest, FirstMatchingRowWinsAndAFollowUpChainEndsInsideOnePush)
{
    Machine machine;
    // Captured by reference: changing it later sends the same command down the other branch.
    bool goLeft = true;
    juce::StringArray seen;
    machine.addAction(new Command("check", [&](Command& self) {
        seen.add("check in " + machine.getStateName(machine.getCurrentStateId()));
        self.triger(goLeft ? "_left" : "_right");
        // The follow-up ran inside the trigger above.
        seen.add("after follow-up in " + machine.getStateName(machine.getCurrentStateId()));
    }));

    machine.triger("go");
    EXPECT_TRUE(machine.isState("Left"));
    EXPECT_EQ(seen, juce::StringArray({ "check in _Check", "after follow-up in Left" }));
    // The actions without a command ran through action(name), "never" did not.
    EXPECT_EQ(machine.fallbacks, juce::StringArray({ "enterLeft" }));

    // From "Left" the fifth row leads back to "Idle", ready for a second pass through "_Check".
    machine.triger("go");
    EXPECT_TRUE(machine.isState("Idle"));
    goLeft = false;
    machine.triger("go");
    EXPECT_TRUE(machine.isState("Right"));
}

TEST(GenericStateMachineTest, UnknownOrUnmatchedEventsChangeNothing)
{
    Machine machine;
    // Read before the unknown name is used, because using a name adds it to the list and raises
    // the count.
    const int events = machine.getNumEvents();
    machine.triger("noSuchEvent");
    // A known event, but only "_Check" has a row for it and the machine is in "Idle".
    machine.triger("_left");
    machine.triger(-1);
    EXPECT_TRUE(machine.isState("Idle"));
    EXPECT_TRUE(machine.fallbacks.isEmpty());
    // The unknown name was registered after the table's events.
    EXPECT_EQ(machine.getEventId("noSuchEvent"), events);
    EXPECT_EQ(machine.getEventName(events), "noSuchEvent");
    EXPECT_EQ(machine.getEventName(-1), "");
    // The new name took the id equal to the old count, so the first id out of range is now one
    // higher.
    EXPECT_EQ(machine.getEventName(events + 1), "");
}

TEST(GenericStateMachineTest, NamesAreNumberedInRegistrationOrderAndNeverNegative)
{
    Machine machine;
    EXPECT_EQ(machine.getStateId("Idle"), 0);
    EXPECT_EQ(machine.getStateId("_Check"), 1);
    EXPECT_EQ(machine.getEventId("go"), 0);
    const int states = machine.getNumStates();
    EXPECT_FALSE(machine.isState("Elsewhere"));
    // Asking twice for an unknown state gives it one id only, so the next new name follows
    // directly at states + 1.
    EXPECT_EQ(machine.getStateId("Elsewhere"), states);
    EXPECT_EQ(machine.getStateId("idle"), states + 1); // names are case-sensitive
}

TEST(GenericStateMachineTest, AddingACommandOfTheSameNameDeletesTheFirstAndRemovingDeletesIt)
{
    int deletions = 0;
    {
        Machine machine;
        juce::StringArray ran;
        machine.addAction(new Command("check", [&](Command&) { ran.add("first"); }, &deletions));
        machine.addAction(new Command("check", [&](Command&) { ran.add("second"); }, &deletions));
        EXPECT_EQ(deletions, 1);
        machine.triger("go");
        EXPECT_EQ(ran, juce::StringArray({ "second" }));

        // A different object on the stack with the same name: removal goes by name and deletes the
        // held command, not the one passed in. The probe has no counter, so the step from 1 to 2
        // is the second command's.
        Command probe("check", [](Command&) {});
        machine.removeAction(&probe);
        EXPECT_EQ(deletions, 2);
        machine.addAction(new Command("back", [](Command&) {}, &deletions));
    }
    EXPECT_EQ(deletions, 3); // the machine deletes what it still holds
}

TEST(GenericStateMachineTest, GroupsMergeAcrossRegistrationsAndUnknownGroupsAreEmpty)
{
    Machine machine;
    const char* first[] = { "Left" };
    const char* second[] = { "Idle" };
    machine.addStateGroupInfo("Resting", first, 1);
    machine.addStateGroupInfo("Resting", second, 1);
    EXPECT_EQ(machine.getNumGroups(), 1);
    // "Idle" belongs to the group only through the second registration; "Left", checked at the
    // end, only through the first.
    EXPECT_TRUE(machine.isStateGroup("Resting"));
    EXPECT_FALSE(machine.isStateGroup("Nobody"));
    // The question about "Nobody" itself added an empty group, so the count goes from 1 to 2.
    EXPECT_EQ(machine.getNumGroups(), 2);

    machine.addAction(new Command("check", [](Command& self) { self.triger("_left"); }));
    machine.triger("go");
    EXPECT_TRUE(machine.isStateGroup("Resting"));
}
