#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/framework/TestGainModule.h"

#include <gtest/gtest.h>

using namespace ModuleCommands;

// Every command through its wrapper reaches the module as the opcode it names.
TEST(ModuleCommands, WrappersSpeakTheProtocol)
{
    CKSFXTestGainVst module(nullptr);
    SetGuiValue(module, CKSFXTestGainVst::kGain, 60.0f);
    EXPECT_EQ(GetGuiValue(module, CKSFXTestGainVst::kGain), 60.0f);
    EXPECT_EQ(NumParameters(module, kUserParameters), CKSFXTestGainVst::kNumUserParams);
    EXPECT_EQ(NumParameters(module, kAllParameters), CKSFXTestGainVst::kNumParams);
    EXPECT_EQ(DescriptorText(module, CKSFXTestGainVst::kHpfFc, kFieldName), "HPF Fc");
    EXPECT_EQ(DescriptorText(module, CKSFXTestGainVst::kHpfFc, kFieldLabel), "Hz");
    EXPECT_EQ(DescriptorInt(module, CKSFXTestGainVst::kGain, kFieldSteps), 241);
    EXPECT_EQ(DescriptorValue(module, CKSFXTestGainVst::kTime, kFieldDefault), 500.0f);
    EXPECT_TRUE(DescriptorFlag(module, CKSFXTestGainVst::kTime, kFieldTapTempo));
    EXPECT_FALSE(DescriptorFlag(module, CKSFXTestGainVst::kHpfFc, kFieldPedalAssignable));
    EXPECT_EQ(Tap(module, kTapEnd, 99), -1) << "an end without a start";
    EXPECT_EQ(Tap(module, kTapStart, 99), 0);
}

// A null module and a query the module leaves unanswered both read as the fall-back.
TEST(ModuleCommands, NullModulesAndUnansweredQueriesGiveTheFallBack)
{
    AudioEffectX* none = nullptr;
    SetGuiValue(none, 0, 1.0f);
    Clear(none);
    Initialize(none);
    SetPedalRange(none, 0, 127);
    EXPECT_EQ(GetGuiValue(none, 0, -3.0f), -3.0f);
    EXPECT_EQ(NumParameters(none, kAllParameters, -7), -7);
    EXPECT_EQ(ParameterString(none, 0, "none"), "none");
    EXPECT_EQ(Tap(none, kTapStart, 5), 5);

    CKSFXTestGainVst module(nullptr);
    EXPECT_EQ(GetGuiValue(module, CKSFXTestGainVst::kNumParams, -3.0f), -3.0f);
    EXPECT_EQ(NumParameters(module, 2, -7), -7) << "an unknown count kind";
    EXPECT_EQ(DescriptorValue(module, 0, kNumFields, 4.5f), 4.5f) << "an unknown field";
    EXPECT_EQ(DescriptorText(module, CKSFXTestGainVst::kNumParams, kFieldName), "");
}
