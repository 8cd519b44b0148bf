/*
 * Checks the program value type from outside: its default contents, the reset done by
 * initialize(), the on/off state that setFootSWTarget() works out, and independence of copies.
 * Nine modules are indexed by slot, and the foot switch tests change a slot first and then assign
 * the target, because the state is read from the modules during that call. Several tests compare a
 * whole program with a freshly built one, so a fresh program serves as the reference. That makes
 * the first test, which spells out the defaults field by field, the base for the others.
 */
#include "effects/TUGuitarProgram.h"

#include <gtest/gtest.h>

TEST(GuitarProgram, NewProgramIsTheDefaultProgram)
{
    const CTUGuitarProgram program;

    const int models[] = { 0, 10, 2, 2, 6, 0, 5, 0, 2 };
    // An assertion rather than an expectation: it ends the test before the loop could index past a
    // shorter array.
    ASSERT_EQ(program.m_aModules.size(), 9u);
    for (int slot = 0; slot < 9; ++slot)
    {
        const auto& module = program.m_aModules[static_cast<std::size_t>(slot)];
        EXPECT_EQ(module.m_iSlot, slot);
        EXPECT_EQ(module.m_iModel, models[slot]) << "slot " << slot;
        EXPECT_TRUE(module.m_bOn);
        EXPECT_EQ(module.m_iNumParams, 0);
        // Ten zeros although the parameter count above is 0, so the value storage does not follow
        // the count.
        EXPECT_EQ(module.m_adValues, std::vector<double>(10, 0.0));
    }
    EXPECT_EQ(program.m_aiOrder, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(program.m_iSelectedSlot, 1);
    EXPECT_EQ(program.m_iPedalTargetSlot, 1);
    EXPECT_EQ(program.m_iPedalTargetParam, 1);
    EXPECT_EQ(program.m_dPedalMin, 0.0);
    EXPECT_EQ(program.m_dPedalMax, 10.0);
    for (const auto& footSwitch : program.m_aFootSW)
    {
        EXPECT_EQ(footSwitch.m_iTarget, 5);
        EXPECT_EQ(footSwitch.m_iFactor, 6);
        // Agrees with the rule tested further down: target 5 gives 1 while slots 3 and 4 are both
        // on, as they are by default.
        EXPECT_EQ(footSwitch.m_iState, 1);
    }
    for (const auto& set : program.m_aAutomation)
    {
        EXPECT_EQ(set.m_iSlot, -1);
        EXPECT_EQ(set.m_iModel, -1);
        EXPECT_EQ(set.m_iParam, -1);
    }
}

TEST(GuitarProgram, InitializeRestoresTheDefaultsButKeepsParameterCounts)
{
    CTUGuitarProgram program;
    program.m_aModules[3].m_iModel = 12;
    program.m_aModules[3].m_bOn = false;
    program.m_aModules[3].m_iNumParams = 7;
    // Shortened as well as changed, so initialize() has to bring back all ten values, not just
    // zero the ones present.
    program.m_aModules[3].m_adValues = { 1.0, 2.0 };
    program.m_aiOrder = { 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    program.m_iSelectedSlot = 6;
    program.m_aFootSW[1] = { 12, 3, 0 };
    program.m_aAutomation[15] = { 3, 2, 1 };

    program.initialize();

    auto expected = CTUGuitarProgram();
    // The count of 7 is the one thing that may outlive the reset; everything else set above has to
    // be back at its default.
    expected.m_aModules[3].m_iNumParams = 7;
    EXPECT_EQ(program, expected);
}

TEST(GuitarProgram, FootSwitchTargetDerivesItsStateFromTheProgram)
{
    struct Case
    {
        const char* what;
        int target;
        // A plain function pointer, so the lambdas in the table cannot capture and act only
        // through the program they are given.
        void (*setUp)(CTUGuitarProgram&);
        int expectedState;
    };
    const auto nothing = [](CTUGuitarProgram&) {};
    const Case cases[] = {
        { "amp+cabinet with the amp off", 5, [](CTUGuitarProgram& p) { p.m_aModules[3].m_bOn = false; }, 0 },
        { "amp+cabinet with the cabinet off", 5, [](CTUGuitarProgram& p) { p.m_aModules[4].m_bOn = false; }, 0 },
        { "amp+cabinet both on", 5, nothing, 1 },
        { "pedal 1 off", 2, [](CTUGuitarProgram& p) { p.m_aModules[1].m_bOn = false; }, 0 },
        { "pedal 2 on", 3, nothing, 1 },
        { "reverb off", 10, [](CTUGuitarProgram& p) { p.m_aModules[8].m_bOn = false; }, 0 },
        { "rotary speed on a non-rotary model", 14,
          [](CTUGuitarProgram& p) { p.m_aModules[6].m_adValues[4] = 1.0; }, 0 },
        { "rotary speed switched", 14,
          [](CTUGuitarProgram& p) {
              // Slot 6 holds model 5 by default, and the case before shows a value of 1.0 giving 0
              // there. Both the model and the value have to match for state 1.
              p.m_aModules[6].m_iModel = 7;
              p.m_aModules[6].m_adValues[4] = 1.0;
          },
          1 },
        { "rotary speed not switched", 14, [](CTUGuitarProgram& p) { p.m_aModules[6].m_iModel = 7; }, 0 },
        { "hold delay held", 15,
          [](CTUGuitarProgram& p) {
              p.m_aModules[7].m_iModel = 9;
              // A negative fraction still counts as held: a check for values above zero, or a
              // conversion to int (-0.5 becomes 0), would fail here.
              p.m_aModules[7].m_adValues[4] = -0.5;
          },
          1 },
        { "level has no on/off even with the gain on", 1, nothing, 0 },
        { "tap target", 13, nothing, 0 },
        { "no target", 0, nothing, 0 },
        { "number out of range", 16, nothing, 0 },
        { "negative number", -1, nothing, 0 },
    };

    for (const auto& c : cases)
    {
        for (int n = 0; n < 2; ++n)
        {
            CTUGuitarProgram program;
            c.setUp(program);
            // Differs from the default 6, so a call that resets the factor is noticed.
            program.m_aFootSW[static_cast<std::size_t>(n)].m_iFactor = 9;
            program.setFootSWTarget(n, c.target);
            const auto& footSwitch = program.m_aFootSW[static_cast<std::size_t>(n)];
            // The number is stored as given, even for 16 and -1; only the state falls back to 0.
            EXPECT_EQ(footSwitch.m_iTarget, c.target) << c.what;
            EXPECT_EQ(footSwitch.m_iState, c.expectedState) << c.what << ", switch " << n;
            EXPECT_EQ(footSwitch.m_iFactor, 9) << c.what;
            // With two switches, 1 - n is the other one, which must keep its defaults.
            EXPECT_EQ(program.m_aFootSW[static_cast<std::size_t>(1 - n)], CTUFootSwitch {}) << c.what;
        }
    }
}

TEST(GuitarProgram, FootSwitchOutsideTheTwoChangesNothing)
{
    CTUGuitarProgram program;
    // One past the last switch, then one before the first. Target 8 differs from the default 5, so
    // a stray write to a switch would show.
    program.setFootSWTarget(2, 8);
    program.setFootSWTarget(-1, 8);
    EXPECT_EQ(program, CTUGuitarProgram());
}

TEST(GuitarProgram, CopiesShareNoStorage)
{
    CTUGuitarProgram original;
    original.m_aModules[2].m_adValues[3] = 4.5;

    CTUGuitarProgram copy(original);
    CTUGuitarProgram assigned;
    assigned = original;
    copy.m_aModules[2].m_adValues[3] = 9.0;
    copy.m_aiOrder[0] = 8;
    // Growing the assigned program's vector must leave the original at ten values.
    assigned.m_aModules[2].m_adValues.push_back(1.0);

    EXPECT_EQ(original.m_aModules[2].m_adValues[3], 4.5);
    EXPECT_EQ(original.m_aiOrder[0], 0);
    EXPECT_EQ(original.m_aModules[2].m_adValues.size(), 10u);
    EXPECT_NE(copy, original);
}
