/*
 * Writes parameters through the manager and checks what arrives at the module instances, the
 * working guitar program, the QXR item and the listeners. Group 0 addresses the chain modules by
 * slot, while groups 4 and 6 reach the QXR item with slot -1. The fixture registers one recording
 * listener for the length of a test. Its event list keeps growing, so a test clears it before a
 * step whose notifications it compares. Expected values are mostly read from the instance itself,
 * which keeps the tests independent of the models' actual ranges.
 */
#include "dsp/framework/ModuleCommands.h"
#include "ManagerFixture.h"
#include "PreferencesScope.h"

#include "effects/TUEffectAttributes.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"

#include <array>
#include <string>
#include <vector>

namespace
{
// Records the notifications of parameter access, in order.
struct ParameterListener : CTUEffectListener
{
    std::vector<std::string> events;
    // Starts at -1 so that a notification that never arrives cannot pass for the 0.0 or 1.0 a test
    // expects.
    double lastValue = -1.0;
    double lastNormalised = -1.0;

    // The text holds group, parameter and slot, so parameter 1 of the amp reads "Send 0 1 3". The
    // two values are kept apart to be compared as doubles.
    void OnTUEffectSetParameterSend(CTUEffectManager*, int group, int param, int slot, double value,
                                    double normalised) override
    {
        events.push_back("Send " + std::to_string(group) + " " + std::to_string(param) + " " + std::to_string(slot));
        lastValue = value;
        lastNormalised = normalised;
    }
    void OnTUEffectZRGainChanged(CTUEffectManager*) override { events.push_back("ZRGain"); }
    void OnTUEffectFlangerLfoTriggerChanged(CTUEffectManager*) override { events.push_back("FlangerTrigger"); }
    void OnTUEffectQXRDirectionChanged(CTUEffectManager*, double) override { events.push_back("QXRDirection"); }
    void OnTUEffectQXRCurveChanged(CTUEffectManager*, double) override { events.push_back("QXRCurve"); }
    void OnTUEffectQXRParamEditStarted(CTUEffectManager*) override { events.push_back("QXREditStarted"); }
    void OnTUEffectQXRParamEditStopped(CTUEffectManager*) override { events.push_back("QXREditStopped"); }
    // The order here is group, slot, model, parameter, unlike the group, parameter, slot of
    // "Send": parameter 1 of the delay reads "Value 0 7 -1 1".
    void valueNotified(CTUEffectManager*, int group, int slot, int model, int param, double value) override
    {
        events.push_back("Value " + std::to_string(group) + " " + std::to_string(slot) + " " + std::to_string(model)
                         + " " + std::to_string(param));
        lastValue = value;
    }
    // Keeps the parameter alone; a wrong group, slot or model in a gesture would not show in the
    // events.
    void valueChangeGestureStarted(CTUEffectManager*, int, int, int, int param) override
    {
        events.push_back("GestureStart " + std::to_string(param));
    }
    void valueChangeGestureStopped(CTUEffectManager*, int, int, int, int param) override
    {
        events.push_back("GestureStop " + std::to_string(param));
    }
};

class ParameterAccess : public ManagerFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the manager is used right after it, and events raised
        // during its setup stay out of the list.
        ManagerFixture::SetUp();
        manager->AddListener(&listener);
    }
    void TearDown() override
    {
        // The manager was given the address of a fixture member, so it has to let go of it while
        // both still exist.
        manager->RemoveListener(&listener);
        ManagerFixture::TearDown();
    }

    bool edited() const { return manager->GetWorkingGuitarItem()->isEdited(); }

    // The slot indexes the modules directly, so it must be a chain slot; -1 would turn into a huge
    // index in the cast.
    CTUModuleProgram& module(int slot)
    {
        return manager->GetWorkingGuitarProgram()->m_aModules[static_cast<std::size_t>(slot)];
    }

    ParameterListener listener;
};
} // namespace

TEST_F(ParameterAccess, AChainValueReachesTheInstanceAndIsStoredOnlyUpToIndexNine)
{
    manager->SetParameter(0, 1, 37.0, kTUSlotDelay, false);
    EXPECT_DOUBLE_EQ(manager->GetParameter(0, 1, kTUSlotDelay), 37.0);
    EXPECT_DOUBLE_EQ(module(kTUSlotDelay).m_adValues[1], 37.0);

    const auto before = module(kTUSlotDelay).m_adValues;
    // Index 10 is the first one past the stored values, so the program's copy must stay as it was.
    manager->SetParameter(0, 10, 5.0, kTUSlotDelay, false);
    EXPECT_EQ(module(kTUSlotDelay).m_adValues, before);
    EXPECT_FALSE(edited()) << "no compare was asked for";

    // The last argument asks for the compare. The writes above passed false, which is why the item
    // still counted as unedited after value 1 had been written.
    manager->SetParameter(0, 1, 57.0, kTUSlotDelay, true);
    EXPECT_TRUE(edited());
}

TEST_F(ParameterAccess, ZRGainIsAnnouncedBeforeTheValueWithTheNormalisedValueReadBack)
{
    manager->SetParameter(0, 1, 4.0, kTUSlotAmp, false);
    ASSERT_EQ(listener.events, (std::vector<std::string> { "ZRGain", "Send 0 1 3" }));
    EXPECT_DOUBLE_EQ(listener.lastValue, 4.0);
    // The normalised value is what the instance reports after the write, not something worked out
    // from the 4.0.
    EXPECT_DOUBLE_EQ(listener.lastNormalised, manager->GetVstInstance(0, kTUSlotAmp, -1)->getParameter(1));

    listener.events.clear();
    // Switching notifications off silences the listener but must not stop the write, so the 5.0 is
    // still read back below.
    manager->SetNotificationEnabled(false);
    manager->SetParameter(0, 1, 5.0, kTUSlotAmp, false);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_DOUBLE_EQ(manager->GetParameter(0, 1, kTUSlotAmp), 5.0);
}

// Writes one parameter per case and checks whether a foot switch follows. In these cases target 15
// goes with parameter 4 of delay model 9, target 14 with parameter 4 of modulation model 7, and
// target 13 with parameter 6 of modulation model 3.
TEST_F(ParameterAccess, MomentaryParametersMoveTheFootSwitchThatTargetsThem)
{
    struct Case
    {
        const char* what;
        int mode, slot, model, param, target0, target1;
        double value;
        // Expected states of switches 0 and 1 after the write; both start from 0.
        std::array<int, 2> states;
        bool flangerTrigger;
    };
    // The rotary case writes 1.7 and expects state 1, so rounding to 2 would fail it. A flanger
    // trigger leaves the switch at 0 and is announced instead, and that needs a switch with target
    // 13: with targets 5 and 5 no trigger event comes.
    const Case cases[] = {
        { "hold on switch 1", 1, kTUSlotDelay, 9, 4, 5, 15, 1.0, { 0, 1 }, false },
        { "hold, program up/down mode", 0, kTUSlotDelay, 9, 4, 5, 15, 1.0, { 0, 0 }, false },
        { "hold on another delay model", 1, kTUSlotDelay, 0, 4, 5, 15, 1.0, { 0, 0 }, false },
        { "rotary speed on switch 0", 1, kTUSlotModulation, 7, 4, 14, 5, 1.7, { 1, 0 }, false },
        { "rotary, another parameter", 1, kTUSlotModulation, 7, 3, 14, 5, 1.0, { 0, 0 }, false },
        { "flanger trigger", 1, kTUSlotModulation, 3, 6, 5, 13, 1.0, { 0, 0 }, true },
        { "flanger, no switch on it", 1, kTUSlotModulation, 3, 6, 5, 5, 1.0, { 0, 0 }, false },
    };
    PreferencesScope preferences;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        preferences->SetAttribute("Pedal", "Settings", "FootSW", c.mode);
        CTUGuitarProgram& program = *manager->GetWorkingGuitarProgram();
        // The model has to be in place before the write, because it decides what the parameter
        // means: parameter 4 is the hold on delay model 9 but not on model 0.
        manager->SetSelectedModel(c.model, c.slot, true, false, false, false, false);
        for (int n = 0; n < 2; ++n)
        {
            program.m_aFootSW[static_cast<std::size_t>(n)].m_iTarget = n == 0 ? c.target0 : c.target1;
            program.m_aFootSW[static_cast<std::size_t>(n)].m_iState = 0;
        }
        // Drops whatever selecting the model announced, so that the first event belongs to the
        // write.
        listener.events.clear();

        manager->SetParameter(0, c.param, c.value, c.slot, false);
        EXPECT_EQ(program.m_aFootSW[0].m_iState, c.states[0]);
        EXPECT_EQ(program.m_aFootSW[1].m_iState, c.states[1]);
        // front() needs at least one event, which the "Send" of the write provides; a trigger is
        // announced ahead of it.
        EXPECT_EQ(listener.events.front() == "FlangerTrigger", c.flangerTrigger);
    }
}

TEST_F(ParameterAccess, QXRValuesAreStoredAndTheEditedStateIsAnnouncedOnItsChanges)
{
    CTUQXRData* qxr = manager->GetWorkingQXRItem();
    ASSERT_NE(qxr, nullptr);
    const double stored = qxr->getValue(4);

    // Moving the value off the stored one turns the item from unedited to edited, so the start is
    // announced once, between the parameter's own event and "Send".
    manager->SetParameter(4, 4, stored + 1.0, -1, true);
    EXPECT_DOUBLE_EQ(qxr->getValue(4), stored + 1.0);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "QXRDirection", "QXREditStarted", "Send 4 4 -1" }));

    listener.events.clear();
    // Writes back the value already there. The curve is announced again, but the item stays edited
    // because of parameter 4, so neither start nor stop appears.
    manager->SetParameter(4, 2, qxr->getValue(2), -1, true);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "QXRCurve", "Send 4 2 -1" }));

    listener.events.clear();
    // Restoring the last differing value makes the item equal to its stored state again, which
    // announces the stop.
    manager->SetParameter(4, 4, stored, -1, true);
    EXPECT_EQ(listener.events, (std::vector<std::string> { "QXRDirection", "QXREditStopped", "Send 4 4 -1" }));
    EXPECT_FALSE(edited()) << "QXR values leave the guitar program alone";

    manager->SetParameter(6, 0, 3.0, -1, false);
    EXPECT_DOUBLE_EQ(qxr->getLoHiBoost(), 3.0);
}

TEST_F(ParameterAccess, DescriptorGettersReadTheInstanceAndFallBackBeyondItsParameters)
{
    AudioEffectX* delay = manager->GetVstInstance(0, kTUSlotDelay, -1);
    const int count = manager->GetNumAllParams(0, kTUSlotDelay, -1);
    ASSERT_GT(count, 0);
    EXPECT_LE(manager->GetNumUserParams(0, kTUSlotDelay, -1), count);

    char name[32] {};
    // The last argument picks the part of the description: 1 fills in the name here, and 6 gives
    // the maximum in the range test below.
    delay->vendorSpecific(ModuleCommands::kOpGetParameterDescription, 0, name, 1.0f);
    EXPECT_EQ(manager->GetParameterName(0, 0, kTUSlotDelay), juce::String(name));
    EXPECT_FALSE(manager->GetParameterName(0, 0, kTUSlotDelay).isEmpty());
    EXPECT_EQ(manager->GetParameterLabel(0, 0, kTUSlotDelay), "ms");
    // The array holds minimum, maximum and interval, in that order.
    const auto range = manager->getRange(0, 0, kTUSlotDelay, -1);
    EXPECT_LT(range[0], range[1]);
    EXPECT_GT(range[2], 0.0);
    EXPECT_GT(manager->GetNumItems(0, 0, kTUSlotDelay), 1);

    // The count itself is the first index past the end, so it catches an off-by-one check that
    // count + 5 would miss.
    for (int beyond : { count, count + 5 })
    {
        EXPECT_EQ(manager->GetParameterName(0, beyond, kTUSlotDelay), "");
        EXPECT_EQ(manager->GetParameterLabel(0, beyond, kTUSlotDelay), "");
        EXPECT_EQ(manager->GetNumItems(0, beyond, kTUSlotDelay), 0);
        EXPECT_FALSE(manager->CanExpPedalAssign(0, beyond, kTUSlotDelay));
        EXPECT_EQ(manager->GetMinValue(0, beyond, kTUSlotDelay, -1), 0.0);
        EXPECT_EQ(manager->GetMaxValue(0, beyond, kTUSlotDelay, -1), 10.0);
        EXPECT_EQ(manager->GetIntervalValue(0, beyond, kTUSlotDelay, -1), 0.0);
        EXPECT_EQ(manager->GetInitValue(0, beyond, kTUSlotDelay, -1), 0.0);
        EXPECT_EQ(manager->getRange(0, beyond, kTUSlotDelay, -1), (std::array<double, 3> { 0.0, 10.0, 0.0 }));
    }
}

// The index is checked against the parameter count of the current model, but the range comes from
// the model passed in. An index can therefore pass the check and lie beyond what the given model
// has.
TEST_F(ParameterAccess, RangeGettersCheckTheCurrentModelAndReadTheModelGiven)
{
    // Find a reverb model with fewer parameters than the current one: its
    // range is read for indices the current model holds, whatever it has.
    const int current = manager->GetNumAllParams(0, kTUSlotReverb, -1);
    for (int model = 0; model <= CTUEffectAttributes::GetHighestModel(kTUSlotReverb); ++model)
    {
        const int own = manager->GetNumAllParams(0, kTUSlotReverb, model);
        for (int param = 0; param < current; ++param)
        {
            // Reset for each parameter, so a model that writes nothing compares as 0 rather than
            // as the previous maximum.
            float max = 0.0f;
            manager->GetVstInstance(0, kTUSlotReverb, model)->vendorSpecific(ModuleCommands::kOpGetParameterDescription, param, &max, 6.0f);
            EXPECT_EQ(manager->GetMaxValue(0, param, kTUSlotReverb, model), static_cast<double>(max))
                << "model " << model << " param " << param << " of " << own;
        }
        // The first index the current model lacks gives the fallback maximum of 10, whichever
        // model is asked for.
        EXPECT_EQ(manager->GetMaxValue(0, current, kTUSlotReverb, model), 10.0);
    }
}

TEST_F(ParameterAccess, ValueNotificationsReachListenersEvenWithNotificationsOff)
{
    manager->SetNotificationEnabled(false);
    manager->GetWorkingGuitarProgram()->m_iSelectedSlot = kTUSlotModulation;
    module(kTUSlotModulation).m_bOn = false;
    // Slot -1 stands for the selected slot and parameter -1 for the module's bypass, so a module
    // that is off is notified as 1 and one that is on as 0.
    manager->notifyValue(0, -1, -1, -1);
    EXPECT_EQ(listener.lastValue, 1.0);
    module(kTUSlotModulation).m_bOn = true;
    manager->notifyValue(0, kTUSlotModulation, -1, -1);
    EXPECT_EQ(listener.lastValue, 0.0);

    manager->SetParameter(0, 1, 40.0, kTUSlotDelay, false);
    manager->notifyValue(0, kTUSlotDelay, -1, 1);
    // The notified value is the instance's normalised one, not the 40.0 that was set.
    EXPECT_DOUBLE_EQ(listener.lastValue, manager->GetVstInstance(0, kTUSlotDelay, -1)->getParameter(1));

    manager->notifyValueChangeGestureStart(0, kTUSlotDelay, -1, 2);
    manager->notifyValueChangeGestureStop(0, kTUSlotDelay, -1, 2);
    // The first entry keeps the -1 it was called with instead of the slot it was resolved to. No
    // "Send" appears for the SetParameter above, since notifications are off.
    EXPECT_EQ(listener.events, (std::vector<std::string> { "Value 0 -1 -1 -1", "Value 0 6 -1 -1", "Value 0 7 -1 1",
                                                            "GestureStart 2", "GestureStop 2" }));
}
