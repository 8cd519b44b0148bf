#include "CommandProbe.h"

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
        EXPECT_EQ(CTUEffectManager::ExpPedalValueToPosition(value, c.minimum, c.maximum), juce::jlimit(0, 127, c.position));
    }
    EXPECT_NEAR(CTUEffectManager::ExpPedalPositionToValue(64, 20.0f, 80.0f), 50.2362f, 1e-4f);
    EXPECT_EQ(CTUEffectManager::ExpPedalValueToPosition(5.0f, 5.0f, 5.0f), 0) << "an empty range reads as 0";
}

using FootSwitches = CommandProbeFixture;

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
    manager->SetFootSWTarget(0, 9);
    EXPECT_EQ(delay->count("tap 0"), 2);
    EXPECT_EQ(delay->count("tap 1"), 1);
    EXPECT_EQ(delay->count("tap 2"), 1);
    EXPECT_FALSE(manager->IsFootSWTapRunning(0));
    EXPECT_EQ(listener.count("tap canceled 0"), 1);
}

TEST_F(FootSwitches, ASharedTargetIsClearedOnTheOtherSwitch)
{
    program().setFootSWTarget(1, 8);
    manager->SetFootSWTarget(0, 8);
    EXPECT_EQ(program().m_aFootSW[0].m_iTarget, 8);
    EXPECT_EQ(program().m_aFootSW[1].m_iTarget, 0);
    EXPECT_EQ(program().m_aFootSW[1].m_iState, 0);
}
