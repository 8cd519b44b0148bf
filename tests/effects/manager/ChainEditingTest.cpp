/*
 * Exercises edits to the guitar chain through the effect manager: choosing a model for a slot,
 * reordering slots, switching slots and the pickup on or off, and selecting a slot. An edit shows
 * in up to three places: the working program, which changes at once, the events a listener
 * records, and the requests queued for the audio thread, which take effect only when a pass serves
 * them. The model tests use the real modules, the structure tests use probes that log their clear
 * and process calls.
 */
#include "ManagerFixture.h"
#include "ProbeFixture.h"

#include "effects/items/TUFXData.h"

#include <string>
#include <vector>

namespace
{
// Turns each notice into a short text with its arguments, so that a test can compare the whole
// sequence, its order and its length with one vector.
struct ChainListener : CTUEffectListener
{
    std::vector<std::string> events;

    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int slot, int model) override
    {
        events.push_back("Model " + std::to_string(slot) + " " + std::to_string(model));
    }
    // The second number is the slot selected before, so "Selected 6 2" means that slot 6 took over
    // from slot 2.
    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int slot, int previous) override
    {
        events.push_back("Selected " + std::to_string(slot) + " " + std::to_string(previous));
    }
    void OnTUEffectModuleOrderChanged(CTUEffectManager*, int slot) override
    {
        events.push_back("Order " + std::to_string(slot));
    }
    void OnTUEffectModuleConnected(CTUEffectManager*, int slot) override
    {
        events.push_back("Connected " + std::to_string(slot));
    }
    void OnTUEffectModuleDisconnected(CTUEffectManager*, int slot) override
    {
        events.push_back("Disconnected " + std::to_string(slot));
    }
    void OnTUEffectPickupPassed(CTUEffectManager*) override { events.push_back("PickupPassed"); }
    void OnTUEffectPickupBypassed(CTUEffectManager*) override { events.push_back("PickupBypassed"); }
    void OnTUEffectExpPedalStateChanged(CTUEffectManager*) override { events.push_back("PedalState"); }
};

// Model selection over the real modules: their defaults and values show.
class ModelSelection : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        manager->AddListener(&listener);
    }
    // The listener is a member of the fixture, so it is taken off the manager before the base
    // fixture is torn down.
    void TearDown() override
    {
        manager->RemoveListener(&listener);
        ManagerFixture::TearDown();
    }

    // Gives the working program itself and not a copy. Tests write into its fields to set up a
    // state without the notices and requests that the manager's own calls would cause.
    CTUGuitarProgram& program() { return *manager->GetWorkingGuitarProgram(); }
    bool edited() const { return manager->GetWorkingGuitarItem()->isEdited(); }
    CTUModuleProgram& module(int slot) { return program().m_aModules[static_cast<std::size_t>(slot)]; }
    // With byDisplayOrder the model number is a position in the slot's display order. With
    // adjustPedals the choice may also move the expression pedal and foot switch targets; it is
    // off by default, so that most tests see the model change alone.
    void choose(int model, int slot, bool byDisplayOrder = false, bool adjustPedals = false)
    {
        manager->SetSelectedModel(model, slot, true, true, byDisplayOrder, true, adjustPedals);
    }

    ChainListener listener;
};

// Order and on/off over probes: clears and passes show in their log.
class ChainStructure : public ProbeFixture
{
protected:
    void SetUp() override
    {
        ProbeFixture::SetUp();
        runOnly({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
        manager->AddListener(&listener);
        // Cleared last, so that a test reads only log entries made after the set-up.
        manager->log.clear();
    }
    void TearDown() override
    {
        manager->RemoveListener(&listener);
        ProbeFixture::TearDown();
    }

    CTUGuitarProgram& program() { return *manager->GetWorkingGuitarProgram(); }
    bool edited() const { return manager->GetWorkingGuitarItem()->isEdited(); }

    ChainListener listener;
};
} // namespace

TEST_F(ModelSelection, ModelsAreClampedIntoTheCatalogueAndPositionsFollowTheDisplayOrder)
{
    struct Case
    {
        int slot, model;
        bool byDisplayOrder;
        int expected;
    };
    // A plain number is clamped to the slot's models: 25 on the delay becomes 10, -3 on the
    // cabinet becomes 0, and 14 on the reverb is kept. By display order the number is a position
    // that is clamped and looked up, so 40 on the second pedal slot gives entry 17 of its table.
    // Gain and noise reduction end at model 0 here, whatever the request.
    const Case cases[] = {
        { kTUSlotDelay, 25, false, 10 },
        { kTUSlotCabinet, -3, false, 0 },
        { kTUSlotReverb, 14, false, 14 },
        { kTUSlotAmp, 0, true, CTUEffectAttributes::sm_aiAmpModelOrder[0] },
        { kTUSlotPedal2, 40, true, CTUEffectAttributes::sm_aiPedalModelOrder[17] },
        { kTUSlotModulation, 4, true, CTUEffectAttributes::sm_aiModModelOrder[4] },
        { kTUSlotGain, 3, true, 0 },
        { kTUSlotNoiseReduction, 2, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " model " << c.model);
        choose(c.model, c.slot, c.byDisplayOrder);
        EXPECT_EQ(module(c.slot).m_iModel, c.expected);
        // Model -1 asks for the slot's chosen model, so it must give the same instance as the
        // expected number.
        EXPECT_EQ(manager->GetVstInstance(0, c.slot, -1), manager->GetVstInstance(0, c.slot, c.expected));
    }
}

TEST_F(ModelSelection, TheRunningModelAgainChangesNothing)
{
    // Requests may already be queued after the set-up, so the test compares with this count and
    // not with zero.
    const int requests = manager->GetNumPendingRequests();
    choose(module(kTUSlotReverb).m_iModel, kTUSlotReverb);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(edited());
    EXPECT_EQ(manager->GetNumPendingRequests(), requests);
}

TEST_F(ModelSelection, ANewModelIsPendingWithOneRequestAndTheFootSwitchFactorsResent)
{
    const int requests = manager->GetNumPendingRequests();
    // The factor reaches the tapped delay as its last panel parameter.
    program().setFootSWTarget(1, 12);
    program().m_aFootSW[1].m_iFactor = 3;
    const int factorParam = manager->GetNumUserParams(0, kTUSlotDelay, -1) - 1;
    ASSERT_GE(factorParam, 0);
    // Overwrites the factor in the delay with 0. The 3.0 read further down can then only come from
    // the reverb's model choice sending the factor again.
    manager->SetParameter(0, factorParam, 0.0, kTUSlotDelay, false);
    AudioEffectX* running = manager->GetCurrentVstInstance(kTUSlotReverb);

    choose(4, kTUSlotReverb);
    // One pedal-state notice: the factor resent to the tapped delay.
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Model 8 4", "PedalState" }));
    EXPECT_TRUE(manager->IsSwapPending(kTUSlotReverb));
    EXPECT_EQ(manager->GetNumPendingRequests(), requests + 1);
    // Until the request is served the old reverb goes on running, and GetCurrentVstInstance still
    // returns it. GetVstInstance with -1 already returns the newly chosen model.
    EXPECT_EQ(manager->GetCurrentVstInstance(kTUSlotReverb), running);
    EXPECT_EQ(manager->GetVstInstance(0, kTUSlotReverb, -1), manager->GetVstInstance(0, kTUSlotReverb, 4));
    EXPECT_DOUBLE_EQ(manager->GetParameter(0, factorParam, kTUSlotDelay), 3.0);
    EXPECT_TRUE(edited());
}

TEST_F(ModelSelection, TheAmpKeepsItsValuesWhileOtherSlotsTakeTheNewModelsDefaults)
{
    choose(2, kTUSlotAmp);
    const int ampParams = module(kTUSlotAmp).m_iNumParams;
    ASSERT_GT(ampParams, 1);
    // The running amp gets the values 1, 2, 3 and so on, while -7.0 goes only into the stored
    // array. The two now differ, which shows that a model change carries the running values over
    // and leaves the stored ones alone.
    for (int k = 0; k < ampParams; ++k)
        manager->SetParameter(0, k, 1.0 + k, kTUSlotAmp, false);
    module(kTUSlotAmp).m_adValues[0] = -7.0; // the stored values stay as they are
    const auto stored = module(kTUSlotAmp).m_adValues;

    choose(5, kTUSlotAmp);
    const CTUEffectAttributes attributes(*manager);
    EXPECT_EQ(module(kTUSlotAmp).m_iNumParams, attributes.GetNumVstParams(kTUSlotAmp, 5));
    // Two amp models may have different numbers of parameters, so only those that both have are
    // compared.
    for (int k = 0; k < module(kTUSlotAmp).m_iNumParams && k < ampParams; ++k)
        EXPECT_DOUBLE_EQ(manager->GetParameter(0, k, kTUSlotAmp), 1.0 + k) << "amp parameter " << k;
    EXPECT_EQ(module(kTUSlotAmp).m_adValues, stored);

    // These values belong to the old delay model and must not survive. After the choice both the
    // stored values and the running parameters hold the initial values of model 3.
    for (int k = 0; k < 4; ++k)
        manager->SetParameter(0, k, 2.0 + k, kTUSlotDelay, false);
    choose(3, kTUSlotDelay);
    const int delayParams = attributes.GetNumVstParams(kTUSlotDelay, 3);
    ASSERT_GT(delayParams, 0);
    EXPECT_EQ(module(kTUSlotDelay).m_iNumParams, delayParams);
    for (int k = 0; k < delayParams; ++k)
    {
        const double initial = manager->GetInitValue(0, k, kTUSlotDelay, 3);
        EXPECT_DOUBLE_EQ(module(kTUSlotDelay).m_adValues[static_cast<std::size_t>(k)], initial) << k;
        EXPECT_DOUBLE_EQ(manager->GetParameter(0, k, kTUSlotDelay), initial) << k;
    }
}

TEST_F(ModelSelection, TheWahTakesThePedalAndTheHoldDelayTakesSwitchZeroUntilTheNextChoice)
{
    // The starting state that later choices have to give back: the pedal on the delay's parameter
    // 1 from 20 to 80, and foot switch 0 on target 9.
    program().m_iPedalTargetSlot = kTUSlotDelay;
    program().m_iPedalTargetParam = 1;
    program().m_dPedalMin = 20.0;
    program().m_dPedalMax = 80.0;
    program().m_aFootSW[0].m_iTarget = 9;

    choose(3, kTUSlotPedal2, false, true); // "NORB Wah"
    EXPECT_EQ(program().m_iPedalTargetSlot, kTUSlotPedal2);
    EXPECT_EQ(program().m_iPedalTargetParam, 2);
    EXPECT_EQ(program().m_dPedalMin, manager->GetMinValue(0, 2, kTUSlotPedal2, -1)) << "the MANUAL range";
    EXPECT_EQ(program().m_dPedalMax, manager->GetMaxValue(0, 2, kTUSlotPedal2, -1));

    listener.events.clear();
    // Although this choice is on another slot than the wah, it first gives the pedal its former
    // target and range back. The hold delay then takes foot switch 0, replacing target 9 with 15.
    choose(9, kTUSlotDelay, false, true); // "Hold Delay"
    EXPECT_EQ(program().m_iPedalTargetSlot, kTUSlotDelay);
    EXPECT_EQ(program().m_iPedalTargetParam, 1);
    EXPECT_EQ(program().m_dPedalMin, 20.0);
    EXPECT_EQ(program().m_dPedalMax, 80.0);
    ASSERT_FALSE(listener.events.empty());
    EXPECT_EQ(listener.events.front(), "Model 7 9");
    EXPECT_EQ(listener.events.back(), "PedalState");
    EXPECT_EQ(program().m_aFootSW[0].m_iTarget, 15);

    // A choice on a third slot ends the hold delay's claim, so switch 0 returns to 9. The pedal
    // assignment, already restored, stays as it is.
    choose(4, kTUSlotAmp, false, true);
    EXPECT_EQ(program().m_aFootSW[0].m_iTarget, 9);
    EXPECT_EQ(program().m_iPedalTargetSlot, kTUSlotDelay);
    EXPECT_EQ(program().m_iPedalTargetParam, 1);
}

TEST_F(ModelSelection, APedalOnTheChangedSlotIsSwitchedOffOrFollowsTheLastParameter)
{
    struct Case
    {
        const char* what;
        int pedalSlot, pedalParam, slot, model;
        std::pair<int, int> expected; // the pedal's slot and parameter afterwards
    };
    // The delay's pedal on the first parameter after model 0's user parameters.
    const int afterUser0 = manager->GetNumUserParams(0, kTUSlotDelay, 0);
    // Parameters count from 0, so the number of user parameters is also the index of the first one
    // after them. A pedal on that index under model 0 must move to the matching index under model
    // 3.
    const int afterUser3 = manager->GetNumUserParams(0, kTUSlotDelay, 3);
    const std::pair follows { kTUSlotDelay, afterUser3 };
    // A slot and parameter of -1 mean that the pedal drives nothing.
    const std::pair off { -1, -1 };
    // The two pedal slots are treated together: a new model on the second also switches off a
    // pedal that drives the first. The amp is the exception, since its pedal stays on the same
    // parameter.
    const Case cases[] = {
        { "pedal on this slot", kTUSlotModulation, 1, kTUSlotModulation, 2, off },
        { "pedal on the other pedal slot", kTUSlotPedal1, 1, kTUSlotPedal2, 4, off },
        { "pedal elsewhere", kTUSlotReverb, 1, kTUSlotModulation, 2, { kTUSlotReverb, 1 } },
        { "the amp never moves it", kTUSlotAmp, 1, kTUSlotAmp, 6, { kTUSlotAmp, 1 } },
        { "delay, first hidden parameter", kTUSlotDelay, afterUser0, kTUSlotDelay, 3, follows },
        { "delay, a panel parameter", kTUSlotDelay, 0, kTUSlotDelay, 3, off },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Model 0 is chosen without adjusting the pedal, and before the pedal fields are written,
        // so only the second choice can move the target.
        choose(0, c.slot == kTUSlotAmp ? kTUSlotAmp : c.slot); // start from model 0
        module(c.slot).m_iModel = 0;
        program().m_iPedalTargetSlot = c.pedalSlot;
        program().m_iPedalTargetParam = c.pedalParam;
        choose(c.model, c.slot, false, true);
        EXPECT_EQ(std::pair(program().m_iPedalTargetSlot, program().m_iPedalTargetParam), c.expected);
    }
}

TEST_F(ChainStructure, MovingASlotNeverPutsAnythingBetweenTheAmpAndItsCabinet)
{
    struct Case
    {
        int slot, position;
        std::vector<int> expected;
        int newPosition;
    };
    // Slots 3 and 4, the amp and its cabinet, must stay neighbours. Slot 6 moved back to position
    // 4 would give 3, 6, 4, so it goes one further back to 3. Slot 1 moved forward to position 3
    // would give 3, 1, 4, so it goes one further on to 4. The other three cases land where they
    // were asked to.
    const Case cases[] = {
        { 6, 4, { 0, 1, 2, 6, 3, 4, 5, 7, 8 }, 3 },
        { 1, 3, { 0, 2, 3, 4, 1, 5, 6, 7, 8 }, 4 },
        { 2, 8, { 0, 1, 3, 4, 5, 6, 7, 8, 2 }, 8 },
        { 8, 0, { 8, 0, 1, 2, 3, 4, 5, 6, 7 }, 0 },
        { 5, 2, { 0, 1, 5, 2, 3, 4, 6, 7, 8 }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " to " << c.position);
        // Each case starts with every slot at the position of its own number, which is why the old
        // position is expected to equal the slot.
        program().m_aiOrder = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
        listener.events.clear();
        const int requests = manager->GetNumPendingRequests();
        int oldPosition = -1;
        int newPosition = -1;
        EXPECT_TRUE(manager->ChangeChain(c.slot, c.position, oldPosition, newPosition, true, true));
        EXPECT_EQ(program().m_aiOrder, c.expected);
        EXPECT_EQ(oldPosition, c.slot);
        EXPECT_EQ(newPosition, c.newPosition);
        EXPECT_EQ(manager->GetChainByModule(c.slot), c.newPosition);
        EXPECT_EQ(manager->GetNumPendingRequests(), requests + 1);
        EXPECT_EQ(listener.events, (std::vector<std::string> { "Order " + std::to_string(c.slot) }));
    }
}

TEST_F(ChainStructure, AMoveToThePresentPositionIsRefusedAndTheOrderReachesTheAudioThread)
{
    // No position can be -5, so finding it afterwards shows that a refused move leaves both
    // outputs untouched.
    int oldPosition = -5;
    int newPosition = -5;
    EXPECT_FALSE(manager->ChangeChain(3, 3, oldPosition, newPosition, true, true));
    EXPECT_EQ(oldPosition, -5);
    EXPECT_EQ(newPosition, -5);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(edited());

    program().m_iSelectedSlot = 7;
    // Slot -1 stands for the selected slot, here 7, which still sits at position 7 because the
    // move above was refused.
    EXPECT_EQ(manager->GetChainByModule(-1), 7);
    ASSERT_TRUE(manager->ChangeChain(7, 0, oldPosition, newPosition, true, false));
    // The move changes the program at once, but the order the audio thread reads follows only with
    // this pass. Slot 7 then comes first and pushes slot 0 to second place.
    pass();
    EXPECT_EQ(manager->GetCurrentOrder(0), 7);
    EXPECT_EQ(manager->GetCurrentOrder(1), 0);
}

// A whole order is taken as it stands, also with the cabinet before the amp,
// which single moves could never reach.
TEST_F(ChainStructure, AWholeOrderIsTakenOverWhenItIsAPermutation)
{
    const std::vector<int> reversed { 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    // The refused orders are one with 7 twice and no 8, one with only eight entries, and one with
    // a slot number outside 0 to 8. None of them may change the program's order or send a notice.
    for (const std::vector<int>& refused :
         { std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 7 }, std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 },
           std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 9 } })
        EXPECT_FALSE(manager->SetChainOrder(refused, true, true));
    EXPECT_EQ(program().m_aiOrder, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_TRUE(listener.events.empty());

    const int requests = manager->GetNumPendingRequests();
    ASSERT_TRUE(manager->SetChainOrder(reversed, true, true));
    EXPECT_EQ(manager->GetNumPendingRequests(), requests + 1);
    EXPECT_TRUE(edited());
    // One notice goes out for each slot whose position changes, in the order of slot numbers. Slot
    // p moves to 8 - p, so slot 4 stays at 4 and is left out. The whole change still takes a
    // single request.
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Order 0", "Order 1", "Order 2", "Order 3", "Order 5",
                                                           "Order 6", "Order 7", "Order 8" }))
        << "the cabinet keeps its place";
    pass();
    for (int position = 0; position < 9; ++position)
        EXPECT_EQ(manager->GetCurrentOrder(position), 8 - position);
}

TEST_F(ChainStructure, SwitchingASlotOffAndOnClearsItsMemoryBeforeItRunsAgain)
{
    // A tap running on either switch is cancelled by any slot going off.
    program().setFootSWTarget(0, 12);
    program().setFootSWTarget(1, 11);
    manager->ToggleFootSWState(0);
    manager->ToggleFootSWState(1);
    ASSERT_TRUE(manager->IsFootSWTapRunning(0) && manager->IsFootSWTapRunning(1));
    manager->DisconnectModule(kTUSlotDelay, false);
    EXPECT_FALSE(program().m_aModules[kTUSlotDelay].m_bOn);
    EXPECT_EQ(manager->GetNumPendingRequests(), 1);
    EXPECT_FALSE(manager->IsFootSWTapRunning(0));
    EXPECT_FALSE(manager->IsFootSWTapRunning(1));
    EXPECT_TRUE(edited());
    // The program's flag went off with the call itself; the audio thread's view of the slot
    // changes only in this pass.
    pass();
    EXPECT_FALSE(manager->IsCurrentSlotOn(kTUSlotDelay));

    manager->DisconnectModule(kTUSlotDelay, false); // already off: nothing
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Disconnected 7" }));
    EXPECT_EQ(manager->GetNumPendingRequests(), 0);

    manager->log.clear();
    manager->ConnectModule(kTUSlotDelay, false);
    EXPECT_EQ(manager->GetNumPendingRequests(), 1);
    pass(); // the request is served at the end of this pass
    // The pass that serves the request runs the chain as it was before, so its entries are
    // dropped. The delay is expected to run again in the next pass.
    manager->log.clear();
    pass();
    // Log entries start with type and model, so this prefix finds the delay's first call. It must
    // be a clear, directly followed by process, or the delay would start again with the sound it
    // held when it was switched off.
    const std::string delay = std::to_string(CTUEffectFactory::kTypeDelay) + "/"
                              + std::to_string(program().m_aModules[kTUSlotDelay].m_iModel);
    const auto first = std::find_if(manager->log.begin(), manager->log.end(),
                                    [&](const std::string& e) { return e.rfind(delay, 0) == 0; });
    ASSERT_NE(first, manager->log.end());
    EXPECT_EQ(*first, delay + " clear");
    EXPECT_EQ(*(first + 1), delay + " process");
    EXPECT_EQ(listener.events.back(), "Connected 7");
}

TEST_F(ChainStructure, ConnectingASlotTheAudioThreadStillRunsOnlySetsTheFlag)
{
    program().m_aModules[kTUSlotReverb].m_bOn = false; // off in the program, no request served
    manager->ConnectModule(kTUSlotReverb, false);
    EXPECT_TRUE(program().m_aModules[kTUSlotReverb].m_bOn);
    // The audio thread never saw the slot go off, so there is nothing to hand over. A clear in the
    // next pass would wipe the reverb's memory while it plays.
    EXPECT_EQ(manager->GetNumPendingRequests(), 0);
    pass();
    EXPECT_TRUE(std::none_of(manager->log.begin(), manager->log.end(),
                             [](const std::string& e) { return e.find("clear") != std::string::npos; }));

    // The selected slot is 1 and is already on. Without force such a call does nothing, as with
    // the repeated disconnect in the test before; with force the notice goes out all the same.
    manager->ConnectModule(-1, true); // forced, on the selected slot
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Connected 8", "Connected 1" }));
    // Neither call is forced, but each changes the slot's state, so each adds one event to the two
    // above.
    manager->EnableModuleBypass(kTUSlotPedal1, false);
    manager->DisableModuleBypass(kTUSlotPedal1, false);
    EXPECT_EQ(listener.events.size(), 4u);
}

TEST_F(ChainStructure, ThePickupSwitchQueuesARequestOnlyWhenTheAudioThreadMustFollow)
{
    // The pickup may be active after the set-up. If so, it is bypassed and a pass lets the audio
    // thread follow, so that the test starts from a known state; the events of this step are then
    // dropped.
    const bool active = manager->IsPickupActive();
    if (active)
        manager->EnablePickupBypass(true), pass();
    ASSERT_FALSE(manager->IsPickupActive());
    listener.events.clear();

    manager->DisablePickupBypass(false);
    EXPECT_FALSE(manager->GetPickupSettings().m_bBypass);
    EXPECT_EQ(manager->GetNumPendingRequests(), 1);
    manager->DisablePickupBypass(false); // already on
    EXPECT_EQ(listener.events, (std::vector<std::string> { "PickupPassed" }));
    pass();
    EXPECT_TRUE(manager->IsPickupActive());

    manager->EnablePickupBypass(false);
    manager->DisablePickupBypass(true); // forced, and the audio thread still runs it: no second request
    EXPECT_EQ(manager->GetNumPendingRequests(), 1);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "PickupPassed", "PickupBypassed", "PickupPassed" }));
}

TEST_F(ChainStructure, SelectingTheEditedSlotNotifiesNewAndPrevious)
{
    // The set-up changed the slots behind the compare's back: the compare a
    // selection runs finds the program edited.
    ASSERT_FALSE(edited());
    program().m_iSelectedSlot = 2;
    // Selecting the slot that is already selected, or slot 9 outside the chain, sends no notice.
    manager->SetSelectedModule(2, true);
    manager->SetSelectedModule(9, true);
    EXPECT_TRUE(listener.events.empty());
    manager->SetSelectedModule(6, true);
    EXPECT_EQ(program().m_iSelectedSlot, 6);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Selected 6 2" }));
    EXPECT_TRUE(edited());
}
