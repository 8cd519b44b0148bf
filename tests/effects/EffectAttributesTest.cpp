/*
 * Checks the look-ups of CTUEffectAttributes against expected values: modules by slot, models and
 * their display orders, parameter rows, and pairs of amp and cabinet. The fixture gives the
 * attributes object a fake program, which is consulted when a slot or model is passed as -1;
 * look-ups with explicit arguments are answered from the tables. Argument order differs between
 * calls: GetNumParamAttrs and GetModelAttrs take the model before the slot, while the other
 * look-ups that need both take the slot first. Tooltips also depend on the CGRVResource singleton,
 * which one test creates and destroys itself.
 */
#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "foundation/GRVResource.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace
{
// The working program as the effect manager will offer it.
class FakeCurrentProgram : public CTUCurrentProgram
{
public:
    // Points at the member itself, so a test can edit the program between two look-ups and the
    // next call sees the change. Clearing the flag stands for having no program at all.
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return loaded ? &program : nullptr; }

    CTUGuitarProgram program;
    bool loaded = true;
};

class EffectAttributesTest : public ::testing::Test
{
protected:
    // Makes the slot current and sets the model of that slot alone; modules in other slots keep
    // what they had. The slot must be a real index, since the cast would turn a negative one into
    // a huge subscript.
    void select(int slot, int model)
    {
        current.program.m_iSelectedSlot = slot;
        current.program.m_aModules[static_cast<std::size_t>(slot)].m_iModel = model;
    }

    // Must stay declared before attrs: members are initialised in declaration order, and attrs is
    // constructed from this object.
    FakeCurrentProgram current;
    CTUEffectAttributes attrs { current };
};

// Number of models per slot, indexed by slot 0 to 8. Loops below use it as their bound, so a model
// added to a table needs a change here too.
const int kModelCounts[9] = { 1, 18, 18, 19, 12, 1, 12, 11, 15 };
} // namespace

TEST_F(EffectAttributesTest, ModuleTableAnswersPerSlot)
{
    // Indexed by slot, in the same order as kModelCounts.
    const char* names[] = { "Gain", "Pedal FX 1", "Pedal FX 2", "Amp", "Cabinet", "Noise Reduction",
                            "Modulation", "Delay", "Reverb" };
    for (int slot = 0; slot < 9; ++slot)
    {
        EXPECT_EQ(attrs.GetModuleFullName(slot), names[slot]);
        EXPECT_EQ(attrs.GetModuleDefaultPosition(slot), juce::Point<int>(0, 0));
        EXPECT_TRUE(attrs.CanModuleOrder(slot));
        // Amp (3) and cabinet (4) are the two modules that cannot be disconnected. The streamed
        // slot number tells which pass of the loop failed.
        EXPECT_EQ(attrs.CanModuleDisconnect(slot), slot != 3 && slot != 4) << slot;
        EXPECT_EQ(attrs.IsModuleSelectable(slot), slot != 4) << slot;
        EXPECT_EQ(attrs.HasModuleDependentModule(slot), slot == 4) << slot;
        EXPECT_EQ(CTUEffectAttributes::sm_amModuleAttrs[slot].m_bStereo, slot == 0 || slot >= 6) << slot;
        EXPECT_EQ(CTUEffectAttributes::GetNumModels(slot), kModelCounts[slot]);
    }
    // Slots outside 0 to 8 give neutral answers. The highest model is the count less one, so slot
    // 3 gives 19 - 1 = 18 and an unknown slot 0 - 1 = -1.
    EXPECT_EQ(CTUEffectAttributes::GetNumModels(9), 0);
    EXPECT_EQ(CTUEffectAttributes::GetNumModels(-1), 0);
    EXPECT_EQ(CTUEffectAttributes::GetHighestModel(3), 18);
    EXPECT_EQ(CTUEffectAttributes::GetHighestModel(9), -1);
    EXPECT_EQ(attrs.GetModuleFullName(12), "");
    EXPECT_FALSE(attrs.CanModuleOrder(-5));
}

TEST_F(EffectAttributesTest, ModelNamesClampLargeModelsAndSingleModelSlotsIgnoreTheModel)
{
    struct Case
    {
        int slot, model;
        const char* name;
        const char* shortName;
    };
    // Models past the end take the last entry: slot 3 has 19 models, so 25 becomes 18, "Modded
    // OD", and 99 in slot 2 becomes 17, "OctaFuzz". Slots 0 and 5 hold one model and give its name
    // whatever number is passed.
    const Case cases[] = {
        { 3, 25, "Modded OD", "Modded OD" },   { 0, 7, "Gain", "Gain" },
        { 5, 3, "Noise Reduction", "Noise Red" }, { 1, 6, "Blk/Org Phase", "B/O Phase" },
        { 2, 99, "OctaFuzz", "OctaFuzz" },     { 4, 11, "US V30 4x12", "US V30 4x12" },
        { 6, 8, "Pitch Shifter", "P.Shifter" }, { 7, 2, "Analog Delay", "Analog Dly" },
        { 8, 14, "HD-Hall", "HD-Hall" },       { 3, 17, "Boutique Metal", "BTQ Metal" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(attrs.GetModelFullName(c.slot, c.model), c.name) << c.slot << "/" << c.model;
        EXPECT_EQ(attrs.GetModelAbbrName(c.slot, c.model), c.shortName) << c.slot << "/" << c.model;
    }
    // The model comes first here, so this asks for model 0 of slot 9, which does not exist. The
    // name look-up below takes the slot first and asks for the same thing.
    EXPECT_EQ(attrs.GetModelAttrs(0, 9), nullptr);
    EXPECT_EQ(attrs.GetModelFullName(9, 0), "");
}

TEST_F(EffectAttributesTest, ImageNamesJoinPrefixCategoryAndCompactedName)
{
    struct Case
    {
        int slot, model;
        bool panel;
        const char* image;
    };
    // An image name is the prefix, a category and the model's full name without spaces and
    // punctuation: "Blk/Org Phase" in slot 1 gives "Module" + "Filter" + "BlkOrgPhase". In the
    // pedal slots the category depends on the model, as Filter, Dynamics and Distortion all occur
    // there. Model 40 is clamped as for names and ends at OctaFuzz.
    const Case cases[] = {
        { 3, 0, false, "ModuleAmpNORBKT12" },     { 1, 5, false, "ModuleFilterUVibe" },
        { 3, 6, true, "PanelAmpUK80S" },          { 8, 12, true, "PanelReverbHDRoom" },
        { 7, 7, false, "ModuleDelay2TapDelay" },  { 2, 0, false, "ModuleDynamicsComp" },
        { 2, 2, true, "PanelDynamicsVolume" },    { 1, 6, false, "ModuleFilterBlkOrgPhase" },
        { 1, 9, false, "ModuleDistortionTrebleBoost" }, { 5, 0, false, "ModuleDynamicsNoiseReduction" },
        { 0, 3, true, "PanelDynamicsGain" },      { 4, 9, false, "ModuleCabUKH304x12" },
        { 6, 3, true, "PanelModClassicFlanger" }, { 1, 40, false, "ModuleDistortionOctaFuzz" },
    };
    for (const auto& c : cases)
    {
        const auto name = c.panel ? attrs.GetModelImageBackName(c.slot, c.model)
                                  : attrs.GetModelImageStompName(c.slot, c.model);
        EXPECT_EQ(name, c.image);
    }
    // The static builder takes any prefix, not just the two used by the stomp and back look-ups.
    // An unknown slot gives an empty name, without even the prefix.
    EXPECT_EQ(CTUEffectAttributes::createImageName(3, 1, "Combi"), "CombiAmpNORBKT12TB");
    EXPECT_EQ(CTUEffectAttributes::createImageName(9, 0, "Module"), "");
}

TEST_F(EffectAttributesTest, DisplayOrdersArePermutationsWithTheirInverses)
{
    for (int slot = 0; slot < 9; ++slot)
    {
        // The single-model slots have no display order: converting a position gives 0 there, but
        // the inverse look-up answers -1, so the round trip below would fail.
        if (slot == 0 || slot == 5)
            continue;
        std::set<int> seen;
        for (int position = 0; position < kModelCounts[slot]; ++position)
        {
            const int model = CTUEffectAttributes::ConvertModelOrder(slot, position);
            seen.insert(model);
            // Position to model and back must return the starting position, which ties the two
            // look-ups together.
            EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(slot, model), position);
        }
        // As many distinct values as there are models, with smallest 0 and largest count - 1, can
        // only be each model exactly once. A duplicate would shrink the set, and a -1 would show
        // up as the smallest value.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(kModelCounts[slot]));
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), kModelCounts[slot] - 1);
    }
    // The model tables' display positions for a few models.
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(1, 10), 0);
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(3, 9), 14);
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(4, 7), 3);
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(6, 10), 6);
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(7, 0), 10);
}

TEST_F(EffectAttributesTest, OrderLookUpsStopAtTheEndsAndAnswerMinusOneOutsideTheOrder)
{
    // Stepping past either end returns the model itself instead of wrapping round. In slot 1 model
    // 10 stands at position 0, so it has no predecessor and the previous model is again 10, while
    // the next one is 11.
    EXPECT_EQ(CTUEffectAttributes::GetNextOrderedModel(1, 8), 8);
    EXPECT_EQ(CTUEffectAttributes::GetPrevOrderedModel(1, 10), 10);
    EXPECT_EQ(CTUEffectAttributes::GetNextOrderedModel(1, 10), 11);
    EXPECT_EQ(CTUEffectAttributes::GetNextOrderedModel(7, 0), 0);
    EXPECT_EQ(CTUEffectAttributes::GetNextOrderedModel(7, 5), 6);
    EXPECT_EQ(CTUEffectAttributes::GetPrevOrderedModel(4, 5), 5);
    EXPECT_EQ(CTUEffectAttributes::GetPrevOrderedModel(4, 8), 6);
    // -1 means that the model has no place in the order: model 12 is one past the cabinets, and
    // slots 0 and 5 have no order.
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(4, 12), -1);
    EXPECT_EQ(CTUEffectAttributes::GetOrderOfModelByActualModel(0, 0), -1);
    EXPECT_EQ(CTUEffectAttributes::GetNextOrderedModel(5, 0), -1);
    EXPECT_EQ(CTUEffectAttributes::GetPrevOrderedModel(3, 19), -1);
    // Single-model slots give model 0 for the position asked, even 4. Elsewhere a position past
    // the end is not clamped: slot 3 has positions 0 to 18, so 19 gives -1.
    EXPECT_EQ(CTUEffectAttributes::ConvertModelOrder(5, 4), 0);
    EXPECT_EQ(CTUEffectAttributes::ConvertModelOrder(0, 0), 0);
    EXPECT_EQ(CTUEffectAttributes::ConvertModelOrder(9, 0), -1);
    EXPECT_EQ(CTUEffectAttributes::ConvertModelOrder(3, 19), -1);
}

TEST_F(EffectAttributesTest, MinusOneFormsAnswerForTheWorkingProgram)
{
    // From here -1 as slot means slot 3, and -1 as model means the model the program holds in
    // whichever slot was resolved.
    select(3, 6);
    EXPECT_EQ(attrs.GetModuleFullName(-1), "Amp");
    EXPECT_FALSE(attrs.CanModuleDisconnect(-1));
    EXPECT_EQ(attrs.GetModelFullName(-1, -1), "UK '80S");
    EXPECT_EQ(attrs.GetModelAbbrName(-1, -1), "UK '80S");
    EXPECT_EQ(attrs.GetModelImageBackName(-1, -1), "PanelAmpUK80S");
    // Compares addresses: the result must be the table's own entry, not an equal copy.
    EXPECT_EQ(attrs.GetModelAttrs(-1, -1), &CTUEffectAttributes::sm_amModelAmpAttrs[6]);
    EXPECT_EQ(attrs.GetModelFullName(-1, 2), "NORB KT24");            // slot resolved, model given
    EXPECT_EQ(attrs.GetModelFullName(8, -1), "Spring");               // the program's reverb
    EXPECT_EQ(attrs.GetNumParamAttrs(-1, -1), 8);
    EXPECT_EQ(attrs.GetParamControlPosition(0, -1, -1), juce::Point<int>(-4, 45));

    select(6, 5); // Duo Phase
    // Five controls and two switches make up the seven rows of this model.
    EXPECT_EQ(attrs.GetNumVstParams(-1, -1), 5);
    EXPECT_EQ(attrs.GetNumBypassParams(-1, -1), 2);
    EXPECT_EQ(attrs.GetParamBypassImageName(1, -1, -1), "EffectButtonDuoPhase");
    EXPECT_EQ(attrs.GetModelImageStompName(-1, -1), "ModuleModDuoPhase");

    // A selected slot from a damaged program, and no program at all.
    current.program.m_iSelectedSlot = 42;
    // Slot 42 is within no table, so the resolved slot has to be range-checked just like one
    // passed in.
    EXPECT_EQ(attrs.GetModelFullName(-1, -1), "");
    EXPECT_EQ(attrs.GetNumParamAttrs(-1, -1), 0);
    current.loaded = false;
    EXPECT_EQ(attrs.GetModuleFullName(-1), "");
    // Model -1 in slot 3 with no program to ask: the model attributes fall back to model 0,
    // whereas the parameter look-up on the next line finds no table and counts 0 rows.
    EXPECT_EQ(attrs.GetModelAttrs(-1, 3), &CTUEffectAttributes::sm_amModelAmpAttrs[0]);
    EXPECT_EQ(attrs.GetNumParamAttrs(-1, 3), 0);
    // Works without a program because slot 0 has a single model and ignores the model argument.
    EXPECT_EQ(attrs.GetModelFullName(0, -1), "Gain");
}

TEST_F(EffectAttributesTest, EveryModelHasItsRowCountAndTheTablesHoldTheirTotals)
{
    // Expected number of parameter rows as rows[slot][model], with controls and switches counted
    // together.
    const std::vector<std::vector<int>> rows = {
        { 2 },
        { 3, 5, 2, 5, 5, 4, 6, 4, 5, 4, 4, 4, 4, 4, 4, 6, 4, 4 },
        { 3, 5, 2, 5, 5, 4, 6, 4, 5, 4, 4, 4, 4, 4, 4, 6, 4, 4 },
        std::vector<int>(19, 8),
        std::vector<int>(12, 1),
        { 2 },
        { 5, 5, 5, 8, 7, 7, 5, 6, 6, 7, 7, 7 },
        { 6, 6, 5, 6, 6, 6, 6, 7, 7, 6, 5 },
        { 6, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7 },
    };

    int total = 0, controls = 0, switches = 0;
    std::set<const ParamAttr*> firstRows;
    for (int slot = 0; slot < 9; ++slot)
    {
        // Fatal on purpose: the inner loop indexes this row by model up to kModelCounts, so a
        // shorter list would be read past its end.
        ASSERT_EQ(static_cast<int>(rows[static_cast<std::size_t>(slot)].size()), kModelCounts[slot]);
        for (int model = 0; model < kModelCounts[slot]; ++model)
        {
            // Model first here, slot first in the two calls below; both are plain ints, so the
            // compiler will not catch a swap.
            const int count = attrs.GetNumParamAttrs(model, slot);
            EXPECT_EQ(count, rows[static_cast<std::size_t>(slot)][static_cast<std::size_t>(model)])
                << "slot " << slot << " model " << model;
            const int vst = attrs.GetNumVstParams(slot, model);
            const int bypass = attrs.GetNumBypassParams(slot, model);
            EXPECT_EQ(vst + bypass, count);
            EXPECT_GE(bypass, 1);
            // Control rows first, then switch rows; every row well formed.
            for (int row = 0; row < count; ++row)
            {
                // Rows run through controls and switches in one sequence, so the first switch has
                // row number vst. The bypass look-ups count switches from 0 instead.
                const auto* attr = attrs.GetParamAttrs(row, slot, model);
                ASSERT_NE(attr, nullptr);
                const juce::String key(attr->m_sTooltipKey);
                EXPECT_NE(juce::String(attr->m_sImage), "");
                if (row < vst)
                {
                    EXPECT_EQ(attr->m_iKind, ParamAttr::kControl);
                    EXPECT_TRUE(key.startsWith("Hint_")) << key;
                    // Only the slider types, 2 and above, are drawn from two images; knobs and
                    // buttons must leave the second one empty.
                    EXPECT_EQ(juce::String(attr->m_sImage2).isNotEmpty(), attr->m_iControlType >= 2) << key;
                    // Buttons are exempt because a button control may show a single state, as the
                    // flanger's trigger does.
                    if (attr->m_iControlType != ParamAttr::kButton)
                    {
                        EXPECT_TRUE(attr->m_bMultipleStates) << key;
                    }
                }
                else
                {
                    EXPECT_EQ(attr->m_iKind, ParamAttr::kSwitch);
                    EXPECT_EQ(attr->m_iControlType, ParamAttr::kButton);
                    EXPECT_TRUE(key.isEmpty());
                }
            }
            // Counting slot 2 as well would add its 77 rows a second time and give 557 instead of
            // 480.
            if (slot != 2) // the pedal slots share their tables
            {
                // The address of the first row identifies a table, so the set shows whether two
                // models were given the same one.
                firstRows.insert(attrs.GetParamAttrs(0, slot, model));
                total += count;
                controls += vst;
                switches += bypass;
            }
        }
    }
    // 89 is the sum of kModelCounts, 107, less the 18 of slot 2. The 90 switches are one per model
    // plus the second one of Duo Phase, and 390 + 90 makes the 480 rows.
    EXPECT_EQ(firstRows.size(), 89u);
    EXPECT_EQ(total, 480);
    EXPECT_EQ(controls, 390);
    EXPECT_EQ(switches, 90);
}

TEST_F(EffectAttributesTest, TableSelectionDoesNotClampModels)
{
    // Model 40 of slot 0 and model 7 of slot 5 still find the slot's only table. In slots with
    // several models a number past the end yields no rows, unlike the names, which clamp: model 19
    // of slot 3 has a name but no parameters.
    EXPECT_EQ(attrs.GetNumParamAttrs(40, 0), 2);
    EXPECT_EQ(attrs.GetNumParamAttrs(7, 5), 2);
    EXPECT_EQ(attrs.GetNumParamAttrs(19, 3), 0);
    EXPECT_EQ(attrs.GetParamAttrs(0, 3, 19), nullptr);
    EXPECT_EQ(attrs.GetNumParamAttrs(18, 1), 0);
    EXPECT_EQ(attrs.GetNumParamAttrs(0, 9), 0);
    EXPECT_EQ(attrs.GetNumVstParams(9, 0), 0);
    EXPECT_EQ(attrs.GetNumBypassParams(3, 19), 0);
    // Rows and switches outside the table answer with nothing.
    EXPECT_EQ(attrs.GetParamAttrs(8, 3, 0), nullptr);
    // A missing row still gives an array of two empty strings, so both image entries can be read
    // without checking the size.
    EXPECT_EQ(attrs.GetParamControlImageName(-1, 3, 0), juce::StringArray("", ""));
    // Index 1 asks for a second switch, and this amp has one, at row 7 of 0 to 7.
    EXPECT_EQ(attrs.GetParamBypassImageName(1, 3, 0), "");
    EXPECT_EQ(attrs.GetParamBypassPosition(-1, 3, 0), juce::Point<int>());
    EXPECT_EQ(attrs.GetParamTooltip(8, 3, 0), "");
}

TEST_F(EffectAttributesTest, FullyGivenTablesMatchRowByRow)
{
    // Filled by position in the tables below, so the member order must match them. Kind 0 is a
    // control and 1 a switch; type 0 is a knob, 1 a button, 2 and 3 are sliders.
    struct Row
    {
        int kind, type;
        const char* image;
        const char* image2;
        bool multi;
        int x, y;
        const char* key;
        int ox, oy;
    };
    const auto check = [this](int slot, int model, const std::vector<Row>& expected) {
        // A fatal failure leaves just the lambda: it keeps the loop from dereferencing missing
        // rows, and the test goes on with the next table.
        ASSERT_EQ(attrs.GetNumParamAttrs(model, slot), static_cast<int>(expected.size()));
        for (int row = 0; row < static_cast<int>(expected.size()); ++row)
        {
            const auto& e = expected[static_cast<std::size_t>(row)];
            const auto& a = *attrs.GetParamAttrs(row, slot, model);
            SCOPED_TRACE(testing::Message() << "slot " << slot << " model " << model << " row " << row);
            EXPECT_EQ(a.m_iKind, e.kind);
            EXPECT_EQ(a.m_iControlType, e.type);
            // Compares the text, not the pointers, and treats null and "" as different, so unused
            // strings in the table have to be "".
            EXPECT_STREQ(a.m_sImage, e.image);
            EXPECT_STREQ(a.m_sImage2, e.image2);
            EXPECT_EQ(a.m_bMultipleStates, e.multi);
            EXPECT_EQ(a.m_ptPosition, juce::Point<int>(e.x, e.y));
            EXPECT_STREQ(a.m_sTooltipKey, e.key);
            EXPECT_EQ(a.m_ptTooltipOffset, juce::Point<int>(e.ox, e.oy));
        }
    };

    // The button appears twice with the same image: first as a control with a tooltip key, then as
    // the switch row that ends the table.
    check(1, 3, {
        { 0, 0, "KnobKC", "", true, 196, 17, "Hint_Pedal_NorbWah_Close", 0, 0 },
        { 0, 0, "KnobKC", "", true, 495, 17, "Hint_Pedal_NorbWah_Open", 0, 0 },
        { 0, 2, "SliderNorbWahBack", "SliderVolumePedalTop", true, 125, 57, "Hint_Pedal_NorbWah_Manual", 5, 5 },
        { 0, 1, "EffectButtonNorbWah", "", true, 0, 0, "Hint_Pedal_NorbWah_Type", 8, 8 },
        { 1, 1, "EffectButtonNorbWah", "", true, 0, 0, "", 0, 0 },
    });
    // Row order is not screen order: Output at x 456 comes before Presence at x 381. Sorting the
    // rows by position would change which row number means which parameter.
    check(3, 0, {
        { 0, 0, "KnobKC", "", true, 6, 47, "Hint_Amp_Common_Gain", 0, 0 },
        { 0, 0, "KnobKC", "", true, 81, 47, "Hint_Amp_Common_ZRGain", 0, 0 },
        { 0, 0, "KnobKC", "", true, 156, 47, "Hint_Amp_Common_Treble", 0, 0 },
        { 0, 0, "KnobKC", "", true, 231, 47, "Hint_Amp_Common_Middle", 0, 0 },
        { 0, 0, "KnobKC", "", true, 306, 47, "Hint_Amp_Common_Bass", 0, 0 },
        { 0, 0, "KnobKC", "", true, 456, 47, "Hint_Amp_Common_Output", 0, 0 },
        { 0, 0, "KnobKC", "", true, 381, 47, "Hint_Amp_Common_Presence", 0, 0 },
        { 1, 1, "EffectButtonAmpToggle", "", true, 37, 15, "", 0, 0 },
    });
    // Six sliders spaced 75 apart from x = 206 to 581, followed by the switch.
    check(8, 12, {
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 206, 16, "Hint_Reverb_HDRoom_PreLPF", 0, 0 },
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 281, 16, "Hint_Reverb_HDRoom_PreDelay", 0, 0 },
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 356, 16, "Hint_Reverb_HDRoom_Time", 0, 0 },
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 431, 16, "Hint_Reverb_HDRoom_HiDamp", 0, 0 },
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 506, 16, "Hint_Reverb_HDRoom_LoGain", 0, 0 },
        { 0, 3, "SliderHDChamberBack", "SliderHDChamberTop", true, 581, 16, "Hint_Reverb_HDRoom_Mix", 0, 0 },
        { 1, 1, "EffectButtonRackSquare", "", true, 0, 0, "", 0, 0 },
    });
}

TEST_F(EffectAttributesTest, FieldLookUpsOfSingleRows)
{
    // Cabinets have a single row, a switch, so index 0 of the bypass look-ups is also row 0 of the
    // table.
    for (int model = 0; model < 12; ++model)
    {
        EXPECT_EQ(attrs.GetNumVstParams(4, model), 0);
        EXPECT_EQ(attrs.GetNumBypassParams(4, model), 1);
        EXPECT_EQ(attrs.GetParamBypassPosition(0, 4, model), juce::Point<int>(37, 15));
        EXPECT_TRUE(attrs.HasParamBypassMultipleStates(0, 4, model));
    }
    // Switch index 1 comes after five controls, so it is row 6 of this model's table.
    EXPECT_EQ(attrs.GetParamBypassImageName(1, 6, 5), "EffectButtonDuoPhase");
    EXPECT_EQ(attrs.GetParamBypassPosition(1, 6, 5), juce::Point<int>(100, 0));
    EXPECT_TRUE(attrs.HasParamBypassMultipleStates(1, 6, 5));
    EXPECT_EQ(attrs.GetParamBypassImageName(0, 6, 5), "EffectButtonRackSquare");

    EXPECT_EQ(attrs.GetParamControlImageName(0, 1, 10), juce::StringArray("KnobStomp", ""));
    EXPECT_EQ(attrs.GetParamControlImageName(5, 8, 14), juce::StringArray("SliderHDChamberBack", "SliderHDChamberTop"));
    EXPECT_EQ(attrs.GetParamControlType(2, 1, 3), ParamAttr::kPedalSlider);
    EXPECT_EQ(attrs.GetParamControlType(3, 1, 3), ParamAttr::kButton);
    EXPECT_EQ(attrs.GetParamTooltipOffset(3, 1, 4), juce::Point<int>(60, 12));
    EXPECT_EQ(attrs.GetParamTooltipOffset(2, 2, 4), juce::Point<int>(0, 0));

    EXPECT_EQ(attrs.GetNumVstParams(2, 2), 1);
    EXPECT_EQ(attrs.GetParamBypassImageName(0, 2, 2), "EffectButtonNorbWah");
    EXPECT_TRUE(attrs.HasParamBypassMultipleStates(0, 2, 2));

    // The flanger's trigger shows one state; the hold button follows its value.
    EXPECT_FALSE(attrs.HasParamMultipleStates(6, 6, 3));
    EXPECT_EQ(attrs.GetParamControlPosition(6, 6, 3), juce::Point<int>(0, 35));
    EXPECT_TRUE(attrs.HasParamMultipleStates(4, 7, 9));
    EXPECT_EQ(attrs.GetParamControlPosition(4, 7, 9), juce::Point<int>(516, 36));
    EXPECT_EQ(attrs.GetParamBypassPosition(0, 6, 8), juce::Point<int>(100, -100));
    EXPECT_EQ(attrs.GetParamBypassPosition(0, 6, 9), juce::Point<int>(-100, -20));
    EXPECT_FALSE(attrs.HasParamBypassMultipleStates(0, 1, 12));
    EXPECT_EQ(attrs.GetParamBypassPosition(0, 1, 12), juce::Point<int>(60, 0));
    EXPECT_EQ(attrs.GetParamControlPosition(6, 3, 4), juce::Point<int>(446, 45));
    EXPECT_EQ(attrs.GetParamControlImageName(0, 3, 18), juce::StringArray("KnobKT", ""));
}

TEST_F(EffectAttributesTest, TooltipsComeFromTheLocalizedStringTable)
{
    // Declared before the bundle that is built on its path, so it is destroyed after it.
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    tumbra::test::writeFile(bundle.resources().getChildFile("en.lproj/LocalizableStrings.xml"),
                            "<LocalizableStrings><Hint_Reverb_Slap_PreDelay Text=\"Time before the reverb\"/>"
                            "</LocalizableStrings>");

    EXPECT_EQ(attrs.GetParamTooltip(3, 8, 0), "") << "no resources yet";
    // The same attrs object answered "" for this row just before, so an empty tooltip must not be
    // remembered from the time without resources.
    CGRVResource::CreateInstance();
    EXPECT_EQ(attrs.GetParamTooltip(3, 8, 0), "Time before the reverb");
    EXPECT_EQ(attrs.GetParamTooltip(2, 8, 0), "") << "key missing from the table";
    EXPECT_EQ(attrs.GetParamTooltip(5, 8, 0), "") << "switch rows have no key";
    // The singleton outlives the test unless destroyed here, and the "no resources yet" check
    // relies on starting without one. The checks above are non-fatal, so a failure still reaches
    // this line.
    CGRVResource::DestroyInstance();
}

TEST(AmpCabCombinations, LookUpsByPairAndByCell)
{
    using A = CTUEffectAttributes;
    // Three overloads share this name: amp and cabinet give the row in the table or -1, a row
    // gives the pair, and grid row with grid column gives the pair. The last two write to
    // reference arguments.
    EXPECT_EQ(A::GetAmpCabCombination(0, 5), 0);
    EXPECT_EQ(A::GetAmpCabCombination(0, 6), 2);
    EXPECT_EQ(A::GetAmpCabCombination(0, 0), -1);
    EXPECT_TRUE(A::IsAmpCabCombination(18, 6));
    EXPECT_FALSE(A::IsAmpCabCombination(18, 9));
    EXPECT_EQ(A::GetAmpCabCombiName(7), "UK '80s");
    EXPECT_EQ(A::GetAmpCabCombiModuleImageName(2), "ModuleCombiNORBKT12Twin");
    EXPECT_EQ(A::GetAmpCabCombiName(20), "");

    // -7 is neither a model nor the usual -1, so it shows whether a failed look-up left the
    // outputs alone.
    int amp = -7, cab = -7;
    // Grid row 3, column 4 is table row 4 * 4 + 3 = 19, the last one.
    A::GetAmpCabCombination(3, 4, amp, cab);
    EXPECT_EQ(amp, 18);
    EXPECT_EQ(cab, 6);
    A::GetAmpCabCombination(0, 0, amp, cab);
    EXPECT_EQ(amp, 0);
    EXPECT_EQ(cab, 5);
    // Each coordinate needs its own range check. Grid row 4 in column 0 would compute to table row
    // 4, which exists but belongs to the next column.
    for (const auto& cell : { std::pair { 4, 0 }, std::pair { 0, 5 }, std::pair { -1, 0 } })
    {
        amp = cab = -7;
        A::GetAmpCabCombination(cell.first, cell.second, amp, cab);
        EXPECT_EQ(amp, -7);
        EXPECT_EQ(cab, -7);
    }
    A::GetAmpCabCombination(20, amp, cab);
    EXPECT_EQ(amp, -7);
}

TEST(AmpCabCombinations, EveryRowRoundTripsByPairAndByCell)
{
    std::set<std::pair<int, int>> cells;
    for (int row = 0; row < CTUEffectAttributes::kNumAmpCabCombinations; ++row)
    {
        int amp = -1, cab = -1;
        CTUEffectAttributes::GetAmpCabCombination(row, amp, cab);
        // Fails if two rows hold the same pair, because the search by pair can return only one of
        // them.
        EXPECT_EQ(CTUEffectAttributes::GetAmpCabCombination(amp, cab), row);

        const auto& combination = CTUEffectAttributes::sm_amAmpCabCombinations[row];
        // The table fills the grid column by column, four rows each: row 7 lies in column 1, grid
        // row 3.
        EXPECT_EQ(combination.m_iGridColumn, row / 4);
        EXPECT_EQ(combination.m_iGridRow, row % 4);
        cells.insert({ combination.m_iGridRow, combination.m_iGridColumn });

        int cellAmp = -1, cellCab = -1;
        CTUEffectAttributes::GetAmpCabCombination(combination.m_iGridRow, combination.m_iGridColumn, cellAmp, cellCab);
        EXPECT_EQ(cellAmp, amp);
        EXPECT_EQ(cellCab, cab);
        EXPECT_TRUE(juce::String(combination.m_sModuleImage).startsWith("ModuleCombi"));
    }
    // Twenty different cells fill the grid of 5 columns by 4 rows with no gap and no overlap.
    EXPECT_EQ(cells.size(), 20u);
}
