/*
 * Builds effect items from XML text and pins down how they become a guitar program, how the
 * program is written back, and how both are compared and stored in files. An item starts as bare
 * XML; extract() reads it once into the current program and the compare program, edits go through
 * getProgram(), and syncData() puts them back into the XML. Missing or unusable attributes are
 * replaced during extract(), and expectRunnable checks the ranges that must hold afterwards. The
 * file tests add WriteProgramFile and ReadProgramFile on top, with a fixture that registers the
 * item creators beforehand and clears them afterwards. A node read from a file still has to be
 * extracted before its program is used.
 */
#include "effects/TUEffectAttributes.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"

#include "tests/effects/items/ItemTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tumbra::test::attributeNames;
using tumbra::test::childTags;
using tumbra::test::makeItem;
using tumbra::test::NodeRef;

namespace
{
// Both arguments are pasted into the element text, so they must be well-formed XML pieces: whole
// child elements, and complete name="value" pairs. The caller owns the returned node, which is
// released when the NodeRef goes out of scope.
NodeRef<CTUFXData> extracted(const juce::String& children, const juce::String& attributes = {})
{
    auto item = makeItem<CTUFXData>("<Item Type=\"Effect_300\" " + attributes + ">" + children + "</Item>");
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and does
    // not compile in a function that returns one.
    EXPECT_TRUE(item->extract());
    return item;
}

// The reference points into the item, so it must not outlive it. The index is not checked: slot
// has to be 0 to 8.
const CTUModuleProgram& slotOf(const CTUFXData& item, int slot)
{
    return item.getProgram().m_aModules[static_cast<std::size_t>(slot)];
}

// What the rest of the system relies on after any read.
void expectRunnable(const CTUGuitarProgram& program)
{
    // A copy, since sorting must not disturb the program under test. Once sorted, the order equals
    // 0 to 8 exactly when it is a permutation of the slots: a repeat such as 3, 3 would leave
    // another slot missing.
    auto order = program.m_aiOrder;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Fatal, because the loop below indexes nine modules. It leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(program.m_aModules.size(), 9u);
    for (int slot = 0; slot < 9; ++slot)
    {
        const auto& module = program.m_aModules[static_cast<std::size_t>(slot)];
        // Each module carries its own slot number, which must agree with its position whatever the
        // order of the chain is.
        EXPECT_EQ(module.m_iSlot, slot);
        EXPECT_GE(module.m_iModel, 0);
        EXPECT_LE(module.m_iModel, CTUEffectAttributes::GetHighestModel(slot));
        EXPECT_GE(module.m_iNumParams, 0);
        EXPECT_LE(module.m_iNumParams, 10);
        // The value array has ten entries whatever m_iNumParams says, so unused entries must be
        // finite as well.
        ASSERT_EQ(module.m_adValues.size(), 10u);
        for (const double value : module.m_adValues)
            EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_GE(program.m_iSelectedSlot, 0);
    EXPECT_LE(program.m_iSelectedSlot, 8);
    // The pedal target is a pair: both halves are -1, or both are valid. A mix such as slot -1
    // with parameter 4 fails, as it is neither off nor aimed at a slot.
    const bool pedalOff = program.m_iPedalTargetSlot == -1 && program.m_iPedalTargetParam == -1;
    EXPECT_TRUE(pedalOff || (program.m_iPedalTargetSlot >= 0 && program.m_iPedalTargetSlot <= 8
                             && program.m_iPedalTargetParam >= 0));
    EXPECT_TRUE(std::isfinite(program.m_dPedalMin));
    EXPECT_TRUE(std::isfinite(program.m_dPedalMax));
    for (const auto& footSwitch : program.m_aFootSW)
    {
        EXPECT_GE(footSwitch.m_iTarget, 0);
        EXPECT_LE(footSwitch.m_iTarget, 15);
        EXPECT_GE(footSwitch.m_iFactor, 0);
        EXPECT_LE(footSwitch.m_iFactor, 11);
    }
}
} // namespace

TEST(FXDataExtract, AnItemWithoutProgramChildrenGivesTheDefaultProgramOnce)
{
    auto item = makeItem<CTUFXData>("<Item Type=\"Effect\"/>");
    EXPECT_TRUE(item->extract());
    EXPECT_EQ(item->getProgram(), CTUGuitarProgram());
    EXPECT_EQ(item->getCompareProgram(), CTUGuitarProgram());

    // This edit is a marker: a second extract() that read the element again would overwrite it.
    item->getProgram().m_iSelectedSlot = 4;
    EXPECT_FALSE(item->extract()) << "a node reads its element once";
    EXPECT_EQ(item->getProgram().m_iSelectedSlot, 4);
}

TEST(FXDataExtract, ReadsEveryFieldWithTheFallBacksOfMissingValues)
{
    // The children mix the cases under test: a tag in capitals, a second amp element, numbers with
    // exponents, more Params than NumParams, and elements that lack some of their attributes.
    const auto item = extracted(
        R"(<ROUTING Module="6" Order1="0" Order2="6" Order3="1" Order4="2" Order5="3" Order6="4" Order7="5" Order8="7" Order9="8"/>)"
        R"(<Pedal1 Model="3" IsBypassed="1" NumParams="3" Param1="2.5e1" Param2="100" Param3="-0.25" Param4="9.0"/>)"
        R"(<Pedal2 Model="4" Param1="7.0"/>)"
        R"(<Amp Model="5" IsBypassed="1" IsConnected="1" NumParams="1" Param1="1.0e1" ModelName="kept"/>)"
        R"(<Cabinet IsConnected="no"/>)"
        R"(<amp Model="9"/>)"
        R"(<Automation><Set3 Module="7" Model="2" Param="4"/><Set15 Model="1"/></Automation>)"
        R"(<ExpPedal TargetModule="7" Min="5.0e-1" Max="1.0e2"/>)"
        R"(<ControlPedal1 Target="5" Factor="3"/><ControlPedal2 Target="2"/>)");
    const auto& program = item->getProgram();

    EXPECT_EQ(program.m_iSelectedSlot, 6);
    EXPECT_EQ(program.m_aiOrder, (std::vector<int> { 0, 6, 1, 2, 3, 4, 5, 7, 8 })) << "tags match without regard to case";

    const auto& pedal1 = slotOf(*item, 1);
    EXPECT_EQ(pedal1.m_iModel, 3);
    // Without IsConnected, IsBypassed decides: "1" turns the module off.
    EXPECT_FALSE(pedal1.m_bOn);
    EXPECT_EQ(pedal1.m_iNumParams, 3);
    // "2.5e1" reads as 25.0. Param4 is present with 9.0, but NumParams is 3, so index 3 stays 0.
    EXPECT_EQ(pedal1.m_adValues, (std::vector<double> { 25.0, 100.0, -0.25, 0, 0, 0, 0, 0, 0, 0 }))
        << "values beyond NumParams are not read";

    EXPECT_EQ(slotOf(*item, 2).m_iNumParams, 0) << "no NumParams: no parameters, whatever Params there are";
    EXPECT_EQ(slotOf(*item, 2).m_adValues[0], 0.0);
    EXPECT_TRUE(slotOf(*item, 3).m_bOn) << "IsConnected decides over IsBypassed";
    EXPECT_EQ(slotOf(*item, 3).m_iModel, 5) << "the first matching child counts";
    // The text "no" reads as not connected. The first foot switch below depends on this, because
    // its target covers the amplifier and the cabinet together.
    EXPECT_FALSE(slotOf(*item, 4).m_bOn);
    EXPECT_EQ(slotOf(*item, 6), CTUGuitarProgram().m_aModules[6]) << "a missing slot element keeps the default";

    // Set3 names all three fields. Set15 gives only Model, so its slot and parameter become -1
    // while the model is still taken.
    EXPECT_EQ(program.m_aAutomation[3], (CTUAutomationSet { 7, 2, 4 }));
    EXPECT_EQ(program.m_aAutomation[15], (CTUAutomationSet { -1, 1, -1 }));

    // TargetModule="7" stands alone, so it is dropped instead of being joined with a parameter
    // from elsewhere; the pair stays 1 and 1.
    EXPECT_EQ(program.m_iPedalTargetSlot, 1) << "a target needs both TargetModule and TargetParam";
    EXPECT_EQ(program.m_iPedalTargetParam, 1);
    // The limits are read independently of the target: they are taken although the target was not.
    EXPECT_EQ(program.m_dPedalMin, 0.5);
    EXPECT_EQ(program.m_dPedalMax, 100.0);

    // Amp connected, cabinet bypassed: "AMP & CABINET" is off.
    EXPECT_EQ(program.m_aFootSW[0], (CTUFootSwitch { 5, 3, 0 }));
    // The second switch has no Factor and gets 6. Its last field, the state, comes from the module
    // that the target stands for.
    EXPECT_EQ(program.m_aFootSW[1], (CTUFootSwitch { 2, 6, 0 })) << "pedal 1 was read bypassed";

    // extract() fills the compare program with the same repaired values, so an item that has just
    // been read does not count as changed.
    EXPECT_EQ(item->getCompareProgram(), program);
}

TEST(FXDataExtract, AHostileItemLoadsAsARunnableProgram)
{
    // Each row breaks one kind of field. "1e999" is too large for a double, and "nan" and "inf"
    // are texts that a number parser may accept, so they could reach the values as non-finite
    // numbers.
    const struct
    {
        const char* name;
        const char* children;
    } cases[] = {
        { "order with a repeat", R"(<Routing Order1="3" Order2="3"/>)" },
        { "order out of range", R"(<Routing Order9="42" Order1="-1"/>)" },
        { "models out of range", R"(<Amp Model="99"/><Reverb Model="-5"/><Gain Model="3"/>)" },
        { "NaN and infinite values", R"(<Delay NumParams="3" Param1="NaN" Param2="inf" Param3="1e999"/><ExpPedal Min="nan" Max="-inf"/>)" },
        { "huge parameter counts", R"(<Delay NumParams="1e9" Param1="2.0"/><Reverb NumParams="1000000000" Param10="3.0" Param11="4.0"/><Amp NumParams="-4"/>)" },
        { "selection and pedal targets out of range", R"(<Routing Module="42"/><ExpPedal TargetModule="20" TargetParam="-3"/>)" },
        { "half an off pedal", R"(<ExpPedal TargetModule="-1" TargetParam="4"/>)" },
        { "foot switches out of range", R"(<ControlPedal1 Target="99" Factor="50"/><ControlPedal2 Target="-2" Factor="-1"/>)" },
    };
    for (const auto& c : cases)
    {
        // The checks fail inside expectRunnable, whose lines are the same for all rows; the trace
        // adds the name of the row to the message.
        SCOPED_TRACE(c.name);
        const auto item = extracted(c.children);
        expectRunnable(item->getProgram());
        // The compare program is held separately from the current one, so it has to be checked as
        // well.
        expectRunnable(item->getCompareProgram());
    }
}

TEST(FXDataExtract, RepairsKeepWhatCanBeKept)
{
    // Unlike the test above, which checks ranges, this one fixes the exact value each repair
    // yields.
    const auto item = extracted(
        R"(<Routing Order1="3" Order2="3"/><Amp Model="99"/><Reverb Model="-5"/>)"
        R"(<Delay NumParams="1e9" Param1="2.0" Param2="NaN"/><Modulation NumParams="1000000000" Param10="3.0" Param11="4.0"/>)"
        R"(<ExpPedal TargetModule="-1" TargetParam="-1"/><ControlPedal1 Target="99" Factor="50"/>)");
    const auto& program = item->getProgram();
    // One repeated entry discards the whole order in favour of the default; it is not patched
    // entry by entry.
    EXPECT_EQ(program.m_aiOrder, CTUGuitarProgram().m_aiOrder);
    // Models are clamped to the nearest end: 99 becomes the highest model of the slot, and -5
    // below becomes 0.
    EXPECT_EQ(slotOf(*item, 3).m_iModel, CTUEffectAttributes::GetHighestModel(3));
    EXPECT_EQ(slotOf(*item, 8).m_iModel, 0);
    EXPECT_EQ(slotOf(*item, 7).m_iNumParams, 1) << "\"1e9\" reads as the integer 1";
    EXPECT_EQ(slotOf(*item, 7).m_adValues[0], 2.0);
    // 1000000000 is cut to 10. Param10 therefore still counts and lands at index 9, while Param11
    // has no place in the array.
    EXPECT_EQ(slotOf(*item, 6).m_iNumParams, 10);
    EXPECT_EQ(slotOf(*item, 6).m_adValues[9], 3.0);
    EXPECT_EQ(program.m_iPedalTargetSlot, -1) << "an off pedal is a valid target";
    // Foot switch fields are not clamped as models are: target 99 gives 5, not 15, and factor 50
    // gives 6, not 11.
    EXPECT_EQ(program.m_aFootSW[0].m_iTarget, 5);
    EXPECT_EQ(program.m_aFootSW[0].m_iFactor, 6);
}

TEST(FXDataSync, WritesEveryChildAndAttributeInOrderOntoABareItem)
{
    auto item = makeItem<CTUFXData>("<Item Type=\"Effect\" Name=\"N\"/>");
    // Text taken before any sync, to show that syncData() leaves an item alone until extract() has
    // run. Otherwise an unread item would have its XML overwritten with values that never came
    // from it.
    const auto before = item->GetXml()->toString();
    item->syncData();
    EXPECT_EQ(item->GetXml()->toString(), before) << "nothing is written before extract";

    ASSERT_TRUE(item->extract());
    auto& program = item->getProgram();
    program.m_dPedalMax = 100.0;
    program.m_aModules[7].m_iNumParams = 2;
    program.m_aModules[7].m_adValues[0] = 0.5;
    program.m_aModules[7].m_adValues[1] = 12.5;
    program.m_aModules[2].m_bOn = false;
    item->syncData();

    const auto& xml = *item->GetXml();
    // Routing comes first, then the nine modules in slot order from Gain (0) to Reverb (8), then
    // the automation and the pedals. This sequence is independent of m_aiOrder.
    EXPECT_EQ(childTags(xml), "Routing Gain Pedal1 Pedal2 Amp Cabinet NoiseReduction Modulation Delay Reverb "
                              "Automation ExpPedal ControlPedal1 ControlPedal2");
    const auto* routing = xml.getChildByName("Routing");
    EXPECT_EQ(attributeNames(*routing), "Module Order1 Order2 Order3 Order4 Order5 Order6 Order7 Order8 Order9");
    const auto* delay = xml.getChildByName("Delay");
    // The number of Param attributes follows m_iNumParams: 2 gives Param1 and Param2, though the
    // array holds ten values.
    EXPECT_EQ(attributeNames(*delay), "Model IsBypassed IsConnected NumParams Param1 Param2");
    // Values are written with one digit before the point and an exponent: 0.5 as "5.0e-1" and 12.5
    // as "1.25e1". Zero has no exponent and is "0.0".
    EXPECT_EQ(delay->getStringAttribute("Param1"), "5.0e-1");
    EXPECT_EQ(delay->getStringAttribute("Param2"), "1.25e1");
    // One flag is written as two opposite attributes, so readers of either one see the same state.
    // Pedal2 was switched off above.
    EXPECT_EQ(xml.getChildByName("Pedal2")->getStringAttribute("IsBypassed"), "1");
    EXPECT_EQ(xml.getChildByName("Pedal2")->getStringAttribute("IsConnected"), "0");
    const auto* automation = xml.getChildByName("Automation");
    // Unused sets are written too, with -1 for an unset field, so there are sixteen children
    // whatever the program holds.
    EXPECT_EQ(automation->getNumChildElements(), 16);
    EXPECT_EQ(automation->getChildElement(15)->getTagName(), "Set15");
    EXPECT_EQ(attributeNames(*automation->getChildElement(0)), "Module Model Param");
    EXPECT_EQ(automation->getChildElement(0)->getStringAttribute("Module"), "-1");
    const auto* pedal = xml.getChildByName("ExpPedal");
    EXPECT_EQ(attributeNames(*pedal), "TargetModule TargetParam Min Max");
    EXPECT_EQ(pedal->getStringAttribute("Min"), "0.0");
    EXPECT_EQ(pedal->getStringAttribute("Max"), "1.0e2");
    EXPECT_EQ(attributeNames(*xml.getChildByName("ControlPedal2")), "Target Factor");
}

TEST(FXDataSync, ReplacesInPlaceAndRemovesNothing)
{
    // The lower-case tag, the attributes out of the usual order and the foreign Other child are
    // there to show what a sync leaves untouched.
    auto item = extracted(
        R"(<delay ModelName="Echo" NumParams="8" Param1="1.0" Param2="2.0" Param3="3.0" Param4="4.0")"
        R"( Param5="5.0" Param6="6.0" Param7="7.0" Param8="8.0" Model="0"/><Other/>)");
    // Lowering the count from 8 to 5 leaves Param6 to Param8 in the XML without a value that is
    // still in use.
    item->getProgram().m_aModules[7].m_iNumParams = 5;
    item->getProgram().m_aModules[7].m_adValues[0] = 10.0;
    item->syncData();

    const auto& xml = *item->GetXml();
    EXPECT_TRUE(xml.getChildElement(0)->hasTagName("delay")) << "the existing child is found without regard to case";
    EXPECT_EQ(xml.getChildElement(1)->getTagName(), "Other");
    // Elements that were missing are added after the existing children, so Routing comes behind
    // Other here.
    EXPECT_EQ(xml.getChildElement(2)->getTagName(), "Routing");
    const auto* delay = xml.getChildElement(0);
    // Existing attributes keep their positions and get new text; only IsBypassed and IsConnected
    // are new, so they stand at the end.
    EXPECT_EQ(attributeNames(*delay),
              "ModelName NumParams Param1 Param2 Param3 Param4 Param5 Param6 Param7 Param8 Model IsBypassed IsConnected");
    EXPECT_EQ(delay->getStringAttribute("Param1"), "1.0e1");
    EXPECT_EQ(delay->getStringAttribute("Param8"), "8.0") << "a value beyond the count keeps its old text";

    // Reads the synced text into a new item to show that the leftover Params have no effect:
    // Param6 still says "6.0", but index 5 reads as 0.
    auto again = makeItem<CTUFXData>(xml.toString());
    ASSERT_TRUE(again->extract());
    EXPECT_EQ(slotOf(*again, 7).m_iNumParams, 5);
    EXPECT_EQ(slotOf(*again, 7).m_adValues[5], 0.0) << "only Param1 to Param5 are read";
}

TEST(FXDataCompare, ProgramCompareSkipsTheGainSlotSelectionAndAutomation)
{
    // Each edit changes one field, and equal says whether the item should still count as
    // unchanged. Index 4 of the amplifier is past the count of 4 set below, while index 1 is
    // within it.
    const struct
    {
        const char* name;
        void (*edit)(CTUGuitarProgram&);
        bool equal;
    } cases[] = {
        { "gain value", [](CTUGuitarProgram& p) { p.m_aModules[0].m_adValues[0] = 3.0; }, true },
        { "gain off", [](CTUGuitarProgram& p) { p.m_aModules[0].m_bOn = false; }, true },
        { "selected slot", [](CTUGuitarProgram& p) { p.m_iSelectedSlot = 7; }, true },
        { "automation", [](CTUGuitarProgram& p) { p.m_aAutomation[0].m_iSlot = 2; }, true },
        { "value beyond the count", [](CTUGuitarProgram& p) { p.m_aModules[3].m_adValues[4] = 1.0; }, true },
        { "amp value", [](CTUGuitarProgram& p) { p.m_aModules[3].m_adValues[1] = 1.0; }, false },
        { "NaN value", [](CTUGuitarProgram& p) { p.m_aModules[3].m_adValues[0] = std::nan(""); }, false },
        { "reverb model", [](CTUGuitarProgram& p) { p.m_aModules[8].m_iModel = 3; }, false },
        { "parameter count", [](CTUGuitarProgram& p) { p.m_aModules[8].m_iNumParams = 3; }, false },
        { "delay off", [](CTUGuitarProgram& p) { p.m_aModules[7].m_bOn = false; }, false },
        { "order", [](CTUGuitarProgram& p) { std::swap(p.m_aiOrder[1], p.m_aiOrder[2]); }, false },
        { "foot switch state", [](CTUGuitarProgram& p) { p.m_aFootSW[1].m_iState = 0; }, false },
        { "foot switch factor", [](CTUGuitarProgram& p) { p.m_aFootSW[0].m_iFactor = 2; }, false },
        { "pedal target", [](CTUGuitarProgram& p) { p.m_iPedalTargetParam = 3; }, false },
        { "pedal maximum", [](CTUGuitarProgram& p) { p.m_dPedalMax = 9.0; }, false },
    };
    for (const auto& c : cases)
    {
        // A new item for each row, so that edits do not add up and an earlier difference cannot
        // hide a later one.
        auto item = extracted(R"(<Amp NumParams="4" Param1="1.0"/>)");
        c.edit(item->getProgram());
        EXPECT_EQ(item->compareProgram(), c.equal) << c.name;
        // The item's information is untouched, so compareAll() must agree with compareProgram() in
        // each row.
        EXPECT_EQ(item->compareAll(), c.equal) << c.name;
    }

    auto fresh = makeItem<CTUFXData>("<Item Type=\"Effect\"/>");
    fresh->getProgram().m_aModules[3].m_iModel = 1;
    EXPECT_TRUE(fresh->compareProgram()) << "before extract there is nothing to differ from";
}

TEST(FXDataCompare, InformationIsTakenOverAndComparedAsExactText)
{
    auto item = extracted({}, R"(Name="Lead" Comment="old" Year="1999")");
    EXPECT_TRUE(item->compareInfo());

    // A null information element is accepted and leaves the attributes as they are.
    item->setInfo(nullptr);
    EXPECT_EQ(item->GetXml()->getStringAttribute("Comment"), "old");

    // Name differs from the original in case only, Comment is absent, and Other is not an
    // information attribute; each shows a different rule below.
    const auto info = juce::parseXML(R"(<Info Name="lead" Year="1999" Other="x"/>)");
    item->setInfo(info.get());
    const auto& xml = *item->GetXml();
    EXPECT_EQ(xml.getStringAttribute("Name"), "lead");
    EXPECT_TRUE(xml.hasAttribute("Comment"));
    EXPECT_EQ(xml.getStringAttribute("Comment"), "") << "an attribute the information lacks becomes empty";
    EXPECT_FALSE(xml.hasAttribute("Other"));
    EXPECT_FALSE(item->compareInfo()) << "only the case of a letter differs";
    EXPECT_FALSE(item->compareAll());

    // Putting back Name and Comment is enough, since Year had the same text all along. Information
    // attributes that setInfo() left empty and the original never had do not count as a
    // difference.
    item->GetXml()->setAttribute("Name", "Lead");
    item->GetXml()->setAttribute("Comment", "old");
    EXPECT_TRUE(item->compareInfo()) << "empty attributes equal missing ones";
}

TEST(FXDataPrograms, SetProgramAndSavedProgramCopyWhatTheyAreGiven)
{
    auto item = extracted({}, R"(Name="A")");
    CTUGuitarProgram other;
    other.m_aModules[5].m_bOn = false;
    const auto info = juce::parseXML(R"(<Item Name="B"/>)");
    item->setProgram(other, info.get());
    // Changed after the hand-over: if the item referred to other instead of copying it, the next
    // check would see the module switched on.
    other.m_aModules[5].m_bOn = true;
    EXPECT_FALSE(item->getProgram().m_aModules[5].m_bOn);
    EXPECT_EQ(item->GetXml()->getStringAttribute("Name"), "B");
    // Here the source is the item's own program, so setProgram() must cope with source and
    // destination being the same object.
    item->setProgram(item->getProgram(), nullptr);
    EXPECT_FALSE(item->getProgram().m_aModules[5].m_bOn);

    item->setSavedProgram(other, info.get());
    EXPECT_EQ(item->getSavedProgram(), other);
    EXPECT_EQ(item->getSavedInfo().getStringAttribute("Name"), "B");
    // Saving replaces the saved information but not the baseline, which still has the name read at
    // the start, "A", although the XML now says "B".
    EXPECT_EQ(item->getBaselineInfo().getStringAttribute("Name"), "A");
}

TEST(FXDataType, KindsWriteTheirType)
{
    // Kinds 0 to 2 have a type text; a kind outside that range, on either side, gives an empty
    // type.
    const std::pair<int, const char*> cases[] = { { 0, "Effect" }, { 1, "EffectEx" }, { 2, "Effect_300" }, { 3, "" }, { -1, "" } };
    for (const auto& [kind, type] : cases)
    {
        auto item = makeItem<CTUFXData>("<Item Type=\"Effect\"/>");
        item->setItemType(kind);
        EXPECT_EQ(item->GetType(), type) << kind;
    }
}

// The item creators are static state shared by the whole test process. They are set before each
// test and cleared after it, so tests outside this fixture do not depend on whether these ran
// first.
class ProgramFileTest : public ::testing::Test
{
protected:
    void SetUp() override { Tumbra::RegisterProgramItems(); }
    void TearDown() override { CTULibData::SetProgramItemCreators(nullptr, nullptr); }

    tumbra::test::TempFolder m_folder;
};

TEST_F(ProgramFileTest, AProgramComesBackEqualThroughAFile)
{
    auto item = extracted({}, R"(Name="Crunch" ID="000000000000000000000000000000ab")");
    auto& program = item->getProgram();
    program.m_iSelectedSlot = 3;
    program.m_aiOrder = { 0, 1, 2, 6, 3, 4, 5, 7, 8 };
    for (int slot = 0; slot < 9; ++slot)
    {
        auto& module = program.m_aModules[static_cast<std::size_t>(slot)];
        // The model must be one the slot has: extract() would clamp a higher one, and the program
        // read back would then differ from the one written.
        module.m_iModel = std::min(slot, CTUEffectAttributes::GetHighestModel(slot));
        module.m_iNumParams = slot + 1 > 10 ? 10 : slot + 1;
        module.m_bOn = slot % 2 == 0;
        // Gives each slot different values with a fractional part, such as 20 + 0.25 - 0.0035 =
        // 20.2465 for slot 2, k 1, and -0.0035 for slot 0. Values that lost digits in the text
        // would fail the exact comparison.
        for (int k = 0; k < module.m_iNumParams; ++k)
            module.m_adValues[static_cast<std::size_t>(k)] = slot * 10.0 + k * 0.25 - 3.5e-3;
    }
    program.m_iPedalTargetSlot = 7;
    program.m_iPedalTargetParam = 2;
    program.m_dPedalMin = -12.5;
    program.m_dPedalMax = 2000.0;
    program.m_aAutomation[9] = { 8, 2, 3 };
    // The file holds just Target and Factor for a switch, so its state has to be worked out again
    // on reading. The targets are set after the loop has fixed which modules are on, so that the
    // state here rests on the final modules.
    program.setFootSWTarget(0, 9);
    program.m_aFootSW[0].m_iFactor = 11;
    program.setFootSWTarget(1, 12);

    const auto file = m_folder.child("Crunch.tug");
    ASSERT_TRUE(Tumbra::WriteProgramFile(*item, file));
    NodeRef<CTUItemData> read(Tumbra::ReadProgramFile(file));
    // A borrowed pointer: read keeps the reference and must stay alive as long as back is used.
    auto* back = dynamic_cast<CTUFXData*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->extract());
    EXPECT_EQ(back->getProgram(), program);
    EXPECT_EQ(back->GetXml()->getStringAttribute("Name"), "Crunch");
    EXPECT_TRUE(back->compareAll());
}

TEST_F(ProgramFileTest, WithoutSwitchElementsTheStatesFollowTheTargetsAndSurviveASave)
{
    // The amplifier is bypassed, so the default target (amplifier and
    // cabinet) is off; an older file carries no ControlPedal elements.
    const auto file = m_folder.child("old.tug");
    tumbra::test::writeFile(file, R"(<Item Type="Effect"><Amp IsBypassed="1" IsConnected="0"/><Cabinet/></Item>)");
    NodeRef<CTUItemData> first(Tumbra::ReadProgramFile(file));
    auto* item = dynamic_cast<CTUFXData*>(first.get());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->extract());
    // A copy of the first reading, kept to compare with the program that comes back after the
    // save.
    const auto program = item->getProgram();
    for (const auto& footSwitch : program.m_aFootSW)
    {
        EXPECT_EQ(footSwitch.m_iTarget, CTUGuitarProgram().m_aFootSW[0].m_iTarget);
        EXPECT_EQ(footSwitch.m_iState, 0);
    }

    // Saving writes the switch elements the file lacked, so the second reading takes the targets
    // from the file instead of the defaults and must still reach the same states.
    ASSERT_TRUE(Tumbra::WriteProgramFile(*item, file));
    NodeRef<CTUItemData> second(Tumbra::ReadProgramFile(file));
    auto* back = dynamic_cast<CTUFXData*>(second.get());
    ASSERT_TRUE(back != nullptr && back->extract());
    EXPECT_EQ(back->getProgram(), program);
}

TEST_F(ProgramFileTest, AFailedSaveReportsFailureAndLeavesTheOldFile)
{
    auto item = extracted({}, R"(Name="Crunch")");
    const auto file = m_folder.child("Crunch.tug");
    tumbra::test::writeFile(file, "old bytes");
    // A folder where the temporary file would go cannot be written.
    const auto folderInstead = m_folder.child("Locked.tug");
    folderInstead.createDirectory();
    EXPECT_FALSE(Tumbra::WriteProgramFile(*item, folderInstead));
    // The missing parent folder is a failure as well; a save does not create it, as the count
    // below confirms.
    EXPECT_FALSE(Tumbra::WriteProgramFile(*item, m_folder.child("absent/Crunch.tug")));
    EXPECT_EQ(tumbra::test::readFile(file), juce::MemoryBlock("old bytes", 9));
    // The two entries are Crunch.tug and the Locked.tug folder. A temporary file left behind by a
    // failed save would make it three.
    EXPECT_EQ(m_folder.file().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST_F(ProgramFileTest, OnlyProgramItemsAreRead)
{
    // The last row has the right tag and type and is refused for its document type with an entity;
    // the others fail on the type, the tag or the syntax.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "a song", "<Item Type=\"Music\"/>" },
        { "a list", "<Folder/>" },
        { "no XML", "Effect" },
        { "an entity", "<!DOCTYPE Item [<!ENTITY e \"1\">]><Item Type=\"Effect\" Name=\"&e;\"/>" },
    };
    for (const auto& c : cases)
    {
        const auto file = m_folder.child("x.tug");
        tumbra::test::writeFile(file, c.text);
        EXPECT_EQ(Tumbra::ReadProgramFile(file), nullptr) << c.name;
    }
    EXPECT_EQ(Tumbra::ReadProgramFile(m_folder.child("absent.tug")), nullptr);

    CTUItemData song(*juce::parseXML("<Item Type=\"Music\"/>"));
    // Writing applies the same restriction as reading: an item of another type is refused.
    EXPECT_FALSE(Tumbra::WriteProgramFile(song, m_folder.child("song.tug")));
}

TEST_F(ProgramFileTest, AHostileFileLoadsAsARunnableProgram)
{
    // The same repairs as for items built in memory, reached here through a file with an XML
    // declaration and a CRLF line end. 2147483647 is the largest 32-bit int, so a count that was
    // increased before being limited would overflow.
    const auto file = m_folder.child("hostile.tug");
    tumbra::test::writeFile(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Item Type=\"Effect\">"
        "<Routing Module=\"-7\" Order1=\"8\" Order2=\"8\" Order3=\"8\"/>"
        "<Amp Model=\"99\" NumParams=\"1e9\" Param1=\"NaN\"/>"
        "<Cabinet Model=\"99\" NumParams=\"2147483647\"/>"
        "<ExpPedal TargetModule=\"99\" TargetParam=\"0\" Min=\"NaN\" Max=\"1e999\"/>"
        "<ControlPedal1 Target=\"1000\" Factor=\"99\"/></Item>");
    NodeRef<CTUItemData> read(Tumbra::ReadProgramFile(file));
    auto* item = dynamic_cast<CTUFXData*>(read.get());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->extract());
    expectRunnable(item->getProgram());
}
