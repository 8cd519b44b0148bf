/*
 * Presses foot switches, moves the expression pedal and changes their targets on a manager whose
 * modules are probes. The outcome is read from the probes' values and logs, the program's fields
 * and the listener's log, which are cleared before a step whose effect is counted. What a press
 * does depends on the "FootSW" preference and on the switch's target number. The last test drives
 * the same calls from a second thread and runs the message loop itself.
 */
#include "CommandProbe.h"
#include "PreferencesScope.h"
#include "SourceList.h"

#include "effects/items/TUFXData.h"

#include <thread>
#include <utility>
#include <vector>

// Position 0 to 127 is spread linearly from minimum to maximum: 64 on 20 to 80 gives 20 + 64 / 127
// * 60 = 50.2362. A minimum above the maximum reverses the pedal.
TEST(ExpressionPedalMapping, PositionsMapToTheRangeBothWaysWithClampingAndReversal)
{
    struct Case
    {
        float minimum, maximum;
        int position;
        float value;
    };
    const Case cases[] = {
        { 20.0f, 80.0f, 0, 20.0f },   { 20.0f, 80.0f, 127, 80.0f }, { 20.0f, 80.0f, 64, 20.0f + 64.0f / 127.0f * 60.0f },
        { 80.0f, 20.0f, 0, 80.0f },   { 80.0f, 20.0f, 127, 20.0f }, { 20.0f, 80.0f, 200, 80.0f },
        { 20.0f, 80.0f, -5, 20.0f },
    };
    for (const auto& c : cases)
    {
        const float value = CTUEffectManager::ExpPedalPositionToValue(c.position, c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(value, c.value) << c.position;
        // Positions outside the range come back clamped: 200 maps to 80 and reads back as 127, and
        // -5 reads back as 0.
        EXPECT_EQ(CTUEffectManager::ExpPedalValueToPosition(value, c.minimum, c.maximum), juce::jlimit(0, 127, c.position));
    }
    EXPECT_NEAR(CTUEffectManager::ExpPedalPositionToValue(64, 20.0f, 80.0f), 50.2362f, 1e-4f);
    // With equal ends the inverse would divide by zero, so this case needs an answer of its own.
    EXPECT_EQ(CTUEffectManager::ExpPedalValueToPosition(5.0f, 5.0f, 5.0f), 0) << "an empty range reads as 0";
}

using FootSwitches = CommandProbeFixture;

// Three presses start, end and start a tap, and the target change then cancels the running one.
// The delay therefore sees "tap 0" twice, and "tap 1" and "tap 2" once each.
TEST_F(FootSwitches, TapTargetStartsThenEndsAndATargetChangeCancels)
{
    CTUGuitarProgram& p = program();
    p.setFootSWTarget(0, 12);
    p.m_aFootSW[0].m_iState = 0;
    CommandProbe* delay = manager->probe(0, kTUSlotDelay);
    delay->log.clear();
    manager->ToggleFootSWState(0);
    EXPECT_EQ(p.m_aFootSW[0].m_iState, 1);
    manager->ToggleFootSWState(0);
    EXPECT_EQ(p.m_aFootSW[0].m_iState, 0);
    manager->ToggleFootSWState(0);
    // The third press left a tap running, which is what this change of target has to cancel.
    manager->SetFootSWTarget(0, 9);
    EXPECT_EQ(delay->count("tap 0"), 2);
    EXPECT_EQ(delay->count("tap 1"), 1);
    EXPECT_EQ(delay->count("tap 2"), 1);
    EXPECT_FALSE(manager->IsFootSWTapRunning(0));
    EXPECT_EQ(listener.count("tap canceled 0"), 1);
}

// Two switches cannot hold the same target: giving 8 to switch 0 resets switch 1 to target 0 and
// state 0.
TEST_F(FootSwitches, ASharedTargetIsClearedOnTheOtherSwitch)
{
    program().setFootSWTarget(1, 8);
    manager->SetFootSWTarget(0, 8);
    EXPECT_EQ(program().m_aFootSW[0].m_iTarget, 8);
    EXPECT_EQ(program().m_aFootSW[1].m_iTarget, 0);
    EXPECT_EQ(program().m_aFootSW[1].m_iState, 0);
}

TEST_F(FootSwitches, APedalTargetTakesItsFullRangeAndOffIsZeroToAHundred)
{
    CommandProbe* delay = manager->probe(0, kTUSlotDelay);
    CommandProbe* reverb = manager->probe(0, kTUSlotReverb);
    // With three user parameters the panel shows indices 0 to 2, so index 3 is the first one left
    // to the pedal.
    delay->userCount = 3;
    delay->descriptors[1] = { 5.0f, 40.0f, 0.0f, true, false };
    delay->descriptors[3] = { 1.0f, 9.0f, 7.0f, true, false }; // pedal-only: the first the panel hides
    CTUGuitarProgram& p = program();

    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, false);
    EXPECT_EQ(std::pair(p.m_dPedalMin, p.m_dPedalMax), std::pair(5.0, 40.0));
    // An index the module lacks takes the fallback range of 0 to 10 instead of keeping 5 to 40.
    manager->SetExpPedalTarget(kTUSlotDelay, 20, -1, false); // beyond the delay's parameters
    EXPECT_EQ(std::pair(p.m_dPedalMin, p.m_dPedalMax), std::pair(0.0, 10.0));

    // Leaving the pedal-only parameter gives it back its default; leaving a
    // panel parameter or switching off leaves the old value alone.
    manager->SetExpPedalTarget(kTUSlotDelay, 3, -1, false);
    // 2.5 differs from the default of 7, so the reset on leaving the parameter can be seen.
    manager->SetParameter(0, 3, 2.5, kTUSlotDelay, false);
    manager->SetExpPedalTarget(kTUSlotReverb, 0, -1, false);
    EXPECT_EQ(delay->values[3], 7.0f);
    manager->SetParameter(0, 0, 2.5, kTUSlotReverb, false);
    // Cleared after the write, so that an entry could only come from switching the pedal off.
    reverb->log.clear();
    listener.log.clear();
    // Slot and parameter -1 switch the pedal off.
    manager->SetExpPedalTarget(-1, -1, -1, false);
    EXPECT_EQ(std::pair(p.m_dPedalMin, p.m_dPedalMax), std::pair(0.0, 100.0));
    EXPECT_TRUE(reverb->log.empty());
    EXPECT_EQ(std::pair(p.m_iPedalTargetSlot, p.m_iPedalTargetParam), std::pair(-1, -1));
    EXPECT_EQ(listener.log.back(), "pedal state");

    // Without a target the pedal ignores positions and reads 0.
    listener.log.clear();
    manager->SetExpPedalValue(90);
    EXPECT_TRUE(listener.log.empty());
    EXPECT_EQ(manager->GetExpPedalValue(), 0);

    // The same target again only notifies; with force it takes the range anew.
    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, false);
    // Moves the minimum away from the descriptor's 5, which shows whether the next calls take the
    // range again: without force it stays 20, with force it returns to 5.
    manager->SetExpPedalMinValue(20.0);
    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, false);
    EXPECT_EQ(p.m_dPedalMin, 20.0);
    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, true);
    EXPECT_EQ(p.m_dPedalMin, 5.0);
}

TEST_F(FootSwitches, PedalPositionsWriteTheTargetOnlyWhenTheyMoveIt)
{
    CommandProbe* delay = manager->probe(0, kTUSlotDelay);
    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, false);
    manager->SetExpPedalMinValue(80.0);
    manager->SetExpPedalMaxValue(20.0);
    manager->SetExpPedalValue(0);
    EXPECT_EQ(delay->values[1], 80.0f) << "a reversed range";
    // 200 is clamped to 127, the far end of the reversed range, so the parameter becomes 20.
    manager->SetExpPedalValue(200);
    EXPECT_EQ(delay->values[1], 20.0f);
    EXPECT_EQ(manager->GetExpPedalValue(), 127);
    delay->log.clear();
    listener.log.clear();
    // The pedal already stands at 127, so neither the module nor the listeners hear of it.
    manager->SetExpPedalValue(127);
    EXPECT_TRUE(delay->log.empty());
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(FootSwitches, ModesDecideWhatAPressDoes)
{
    PreferencesScope preferences;
    SourceList list({ { "Effect", false }, { "Effect", false } });
    ASSERT_TRUE(manager->SetGuitarProgram(list.nodes[0], true));
    program().setFootSWTarget(0, 9);
    program().m_aFootSW[0].m_iState = 1;
    program().m_aModules[kTUSlotDelay].m_bOn = true;
    // Switch 1 must not start on target 9, or the refused change to 9 further down would look the
    // same as an accepted one.
    const int target1 = program().m_aFootSW[1].m_iTarget == 9 ? 8 : program().m_aFootSW[1].m_iTarget;
    program().m_aFootSW[1].m_iTarget = target1;

    preferences->SetAttribute("Pedal", "Settings", "FootSW", 2); // neither mode
    listener.log.clear();
    manager->ToggleFootSWState(0);
    EXPECT_TRUE(program().m_aModules[kTUSlotDelay].m_bOn);
    EXPECT_EQ(program().m_aFootSW[0].m_iState, 1);
    // In this mode no target counts as active, even though the delay module is on.
    for (int target = 0; target <= 15; ++target)
        EXPECT_FALSE(manager->IsFootSWTargetActive(target)) << target;
    // Target changes are refused as well: switch 1 keeps its target and nothing is announced.
    manager->SetFootSWTarget(1, 9);
    EXPECT_EQ(program().m_aFootSW[1].m_iTarget, target1);
    EXPECT_TRUE(listener.log.empty());

    preferences->SetAttribute("Pedal", "Settings", "FootSW", 0); // program up/down
    // Switch 1 steps forward through the list: from the first of two programs to the second, and
    // then round to the first again.
    manager->ToggleFootSWState(1);
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), list.nodes[1]->GetID());
    manager->ToggleFootSWState(1); // wraps
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), list.nodes[0]->GetID());
    EXPECT_EQ(listener.count("switch program 1"), 2);
    manager->GetWorkingGuitarItem()->GetXml()->setAttribute("Place", "Online");
    listener.log.clear();
    manager->ToggleFootSWState(0);
    EXPECT_TRUE(listener.log.empty()) << "a previewed program stays";
}

// The first press writes the top of the parameter's range and the second the bottom, and each
// announces the switch state.
TEST_F(FootSwitches, MomentaryTargetsWriteTheirParametersExtremes)
{
    CommandProbe* modulation = manager->probe(0, kTUSlotModulation);
    CommandProbe* delay = manager->probe(0, kTUSlotDelay);
    modulation->descriptors[6] = { 0.0f, 1.0f, 0.0f, false, false };
    delay->descriptors[4] = { 0.0f, 1.0f, 0.0f, false, false };
    struct Case
    {
        const char* what;
        // How many parameters the probe claims to have; this decides whether the descriptor or the
        // fallback range applies.
        int target, allCount;
        CommandProbe* module;
        int param;
        float high, low;
    };
    // With four parameters the rotary's index 4 is out of range, so the press writes the fallback
    // maximum of 10 instead of a descriptor's 1.
    const Case cases[] = {
        { "flanger trigger", 13, 10, modulation, 6, 1.0f, 0.0f },
        { "hold", 15, 10, delay, 4, 1.0f, 0.0f },
        { "rotary on a model with four parameters", 14, 4, modulation, 4, 10.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.module->allCount = c.allCount;
        program().setFootSWTarget(0, c.target);
        program().m_aFootSW[0].m_iState = 0;
        listener.log.clear();
        manager->ToggleFootSWState(0);
        EXPECT_EQ(c.module->values[c.param], c.high);
        EXPECT_EQ(program().m_aFootSW[0].m_iState, 1);
        manager->ToggleFootSWState(0);
        EXPECT_EQ(c.module->values[c.param], c.low);
        EXPECT_EQ(listener.count("switch state"), 2);
        // The delay probe is used again after the loop, and the modulation probe serves two cases,
        // so the count is put back.
        c.module->allCount = 10;
    }
    program().setFootSWTarget(0, 9);
    const auto before = delay->values;
    // Target 9 has no tempo to scale, so the delay's values must stay as they are.
    manager->SetFootSWFactor(0, 3);
    EXPECT_EQ(delay->values, before) << "no factor for an on/off target";
}

namespace
{
// A view that notes whether each notification reached it on the message thread.
struct MessageThreadView : RecordingListener
{
    // Notes the thread before passing the call on, so the base still logs it for count().
    void OnTUEffectExpPedalValueChanged(CTUEffectManager* m) override
    {
        onMessageThread.push_back(juce::MessageManager::getInstance()->isThisTheMessageThread());
        RecordingListener::OnTUEffectExpPedalValueChanged(m);
    }
    void OnTUEffectFootSWTapStarted(CTUEffectManager* m, int n) override
    {
        onMessageThread.push_back(juce::MessageManager::getInstance()->isThisTheMessageThread());
        RecordingListener::OnTUEffectFootSWTapStarted(m, n);
    }
    // One entry per notification of either kind, in order of arrival.
    std::vector<bool> onMessageThread;
};
} // namespace

TEST_F(FootSwitches, ThePedalAndSwitchesDrivenFromTheDeviceThreadActOnTheMessageThread)
{
    // JUCE takes the thread that creates the manager as the message thread, so this must come
    // before the device thread starts.
    juce::MessageManager* messages = juce::MessageManager::getInstance(); // this thread runs the messages
    MessageThreadView view;
    manager->AddListener(&view);
    CommandProbe* delay = manager->probe(0, kTUSlotDelay);
    manager->SetExpPedalTarget(kTUSlotDelay, 1, -1, false);
    manager->SetExpPedalMinValue(20.0);
    manager->SetExpPedalMaxValue(80.0);
    program().setFootSWTarget(0, 12); // tap tempo of the delay
    program().m_aFootSW[0].m_iState = 0;
    delay->log.clear();
    view.log.clear();
    view.onMessageThread.clear();

    std::thread device([this] {
        manager->SetExpPedalValue(127);
        manager->ToggleFootSWState(0);
    });
    // Joining first means both calls have returned before the state is read. No message has been
    // dispatched yet, so the switch must still be at 0.
    device.join();
    EXPECT_EQ(program().m_aFootSW[0].m_iState, 0) << "nothing happens on the device thread itself";

    // Runs the loop in slices of 10 ms, for about a second at most, and stops early once both
    // notifications are in.
    for (int i = 0; i < 100 && view.onMessageThread.size() < 2; ++i)
        messages->runDispatchLoopUntil(10);
    // Position 127 on the range 20 to 80 set above gives 80.
    EXPECT_EQ(delay->values[1], 80.0f);
    EXPECT_EQ(program().m_aFootSW[0].m_iState, 1);
    EXPECT_EQ(view.count("pedal value"), 1);
    EXPECT_EQ(view.count("tap started 0"), 1);
    EXPECT_EQ(delay->count("tap 0"), 1);
    EXPECT_EQ(view.onMessageThread, std::vector<bool>({ true, true }));

    // The view is a local object, so the manager must drop it before the test returns.
    manager->RemoveListener(&view);
    // Ends the singleton after the last dispatch; the messages pointer is invalid from here on.
    juce::MessageManager::deleteInstance();
}
