#include "legacy/TUDataCompatibleChecker.h"
#include "legacy/TUEffectInstanceInfo.h"

#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "library/TULibData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Supplies "no program loaded" to the attribute tables. That is enough here, because the lookups
// made through them name their slot and model explicitly.
class NoCurrentProgram : public CTUCurrentProgram
{
public:
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return nullptr; }
};

// Takes the expected name from the same tables the program uses, so a renamed model needs no
// change in the tests. The program object is declared first and so outlives the attributes object
// built on it.
juce::String modelZeroName(int slot)
{
    const NoCurrentProgram none;
    return CTUEffectAttributes(none).GetModelFullName(slot, 0);
}

// The chain's instances as the upgrade sees them: each model reports
// slot * 100 + model as its version and model + 1 user parameters, and every
// question is kept.
class StandInInstances : public CTUEffectInstanceInfo
{
public:
    struct Question
    {
        int group;
        int slot;
        int model;
    };

    // The question is stored before it is answered, so a test can check the arguments afterwards.
    // Slot 7 with model 5 answers 705, which makes a wrong slot or a wrong model visible in the
    // number itself.
    int GetVersion(int group, int slot, int model) override
    {
        asked.push_back({ group, slot, model });
        return slot * 100 + model;
    }
    // Adding 1 keeps the count of model 0 apart from a missing or zero attribute: an item showing
    // NumParams 16 must have been asked about as model 15.
    int GetNumUserParams(int group, int slot, int model) override
    {
        asked.push_back({ group, slot, model });
        return model + 1;
    }

    // Grows with each call and is not cleared between conversions. GoogleTest builds a new fixture
    // object for each test, so it starts out empty there.
    std::vector<Question> asked;
};

class DataCompatibleCheckerTest : public ::testing::Test
{
protected:
    // The checker holds this address statically while the object is a member of the fixture, so
    // the pointer must be taken back before the fixture is destroyed. Without the reset in
    // TearDown, later tests would reach a dead object, and the test that expects no instances
    // would not get that state.
    void SetUp() override { CTUDataCompatibleChecker::SetEffectInstanceInfo(&instances); }
    void TearDown() override { CTUDataCompatibleChecker::SetEffectInstanceInfo(nullptr); }

    // Reads a stored example from the folder the build passes in as TUMBRA_LEGACY_FIXTURES.
    // juce::File expects an absolute path there. A file that is missing or malformed is reported
    // under its name.
    static std::unique_ptr<juce::XmlElement> fixture(const char* name)
    {
        auto xml = juce::parseXML(juce::File(TUMBRA_LEGACY_FIXTURES).getChildFile(name));
        EXPECT_NE(xml, nullptr) << name;
        return xml;
    }

    static std::unique_ptr<juce::XmlElement> parse(const char* text)
    {
        auto xml = juce::parseXML(juce::String(text));
        EXPECT_NE(xml, nullptr) << text;
        return xml;
    }

    // Keeps document order and repeated tags, so a module that was added twice shows up as a count
    // of 2.
    static juce::StringArray childTags(const juce::XmlElement& item)
    {
        juce::StringArray tags;
        for (const auto* child : item.getChildIterator())
            tags.add(child->getTagName());
        return tags;
    }

    // Flattens the nine places into one comparable string. A missing OrderN leaves an empty field
    // between its commas, and an item without a Routing child gives an empty string, so neither
    // can pass for an empty place, which is written 0.
    static juce::String orders(const juce::XmlElement& item)
    {
        juce::StringArray values;
        if (const auto* routing = item.getChildByName("Routing"))
            for (int k = 1; k <= 9; ++k)
                values.add(routing->getStringAttribute("Order" + juce::String(k)));
        return values.joinIntoString(",");
    }

    StandInInstances instances;
};

TEST_F(DataCompatibleCheckerTest, ProgramOfVersion121UpgradesToTheCurrentForm)
{
    auto item = fixture("effect-1.2.1.xml");
    const auto expected = fixture("effect-1.2.1-upgraded.xml");

    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    // The argument true ignores the order of attributes, since added ones may land anywhere. The
    // order of the child elements still has to match.
    EXPECT_TRUE(item->isEquivalentTo(expected.get(), true)) << item->toString().toStdString();

    // Every instance asked about is a guitar-chain model the slot has.
    for (const auto& q : instances.asked)
    {
        EXPECT_EQ(q.group, 0);
        EXPECT_GE(q.model, 0);
        EXPECT_LE(q.model, CTUEffectAttributes::GetHighestModel(q.slot)) << "slot " << q.slot;
    }

    // The upgraded program is never upgraded again.
    const auto once = std::make_unique<juce::XmlElement>(*item);
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
    // Here false is passed, so even the order of the attributes must be untouched: the second pass
    // may not remove and re-add anything.
    EXPECT_TRUE(item->isEquivalentTo(once.get(), false));
}

TEST_F(DataCompatibleCheckerTest, UnversionedProgramGetsEveryMissingModule)
{
    auto item = fixture("effect-unversioned.xml");
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    EXPECT_EQ(item->getStringAttribute("Type"), "Effect_300");
    EXPECT_EQ(item->getStringAttribute("TumbraVersion"), "3.05.0");
    // ASSERT ends the test here, because getChildElement(10) returns null for an item with ten
    // children or fewer and the next lines dereference it.
    ASSERT_GT(item->getNumChildElements(), 10);
    const auto* gain = item->getChildElement(10);
    EXPECT_EQ(gain->getTagName(), "Gain");
    EXPECT_EQ(gain->getIntAttribute("Param1", -1), 50) << "no program level: the level's initial value, not 0 (silence)";

    // Each module once, switched off, model 0 with its defaults.
    struct Created
    {
        const char* tag;
        int slot;
        const char* params;
    };
    // The parameter list is positional: "19,54" expects Param1 to be 19 and Param2 to be 54, and
    // the check after the loop then demands that Param3 does not exist. A list that is too long
    // therefore fails just as one with wrong values does. Slot 4, the cabinet, is not in this
    // table.
    const Created created[] = {
        { "Pedal1", 1, "19,54" },           { "Pedal2", 2, "19,54" },
        { "Amp", 3, "50,50,50,50,50,50,50" }, { "NoiseReduction", 5, "25" },
        { "Modulation", 6, "34,58,0,0" },   { "Delay", 7, "315,38,59,19,65" },
        { "Reverb", 8, "53,37,54,0,46" },
    };
    for (const auto& c : created)
    {
        SCOPED_TRACE(c.tag);
        const auto tags = childTags(*item);
        EXPECT_EQ(std::count(tags.begin(), tags.end(), juce::String(c.tag)), 1);
        const auto* module = item->getChildByName(c.tag);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->getIntAttribute("ID"), c.slot);
        EXPECT_EQ(module->getIntAttribute("FxVersion"), c.slot * 100);
        EXPECT_EQ(module->getStringAttribute("IsConnected"), "0");
        EXPECT_EQ(module->getStringAttribute("Model"), "0");
        EXPECT_EQ(module->getStringAttribute("ModelName"), modelZeroName(c.slot));
        const auto params = juce::StringArray::fromTokens(c.params, ",", {});
        for (int p = 0; p < params.size(); ++p)
            EXPECT_EQ(module->getStringAttribute("Param" + juce::String(p + 1)), params[p]);
        EXPECT_FALSE(module->hasAttribute("Param" + juce::String(params.size() + 1)));
    }

    const auto* expPedal = item->getChildByName("ExpPedal");
    ASSERT_NE(expPedal, nullptr);
    // -1 in both attributes stands for a pedal that controls nothing. 0 could not serve, as it is
    // a valid parameter index.
    EXPECT_EQ(expPedal->getStringAttribute("TargetModule"), "-1");
    EXPECT_EQ(expPedal->getStringAttribute("TargetParam"), "-1");
    EXPECT_EQ(expPedal->getStringAttribute("Min"), "0");
    EXPECT_EQ(expPedal->getStringAttribute("Max"), "100");

    const auto* routing = item->getChildByName("Routing");
    EXPECT_EQ(routing->getStringAttribute("Module"), "1");
    EXPECT_EQ(routing->getStringAttribute("ModuleName"), "Pedal1");
    EXPECT_EQ(orders(*item), "1,2,3,4,5,6,7,8,0");
}

TEST_F(DataCompatibleCheckerTest, ProgramOfVersion14GetsOnlyPedalCountsAndTheCurrentForm)
{
    auto item = fixture("effectex-1.4.2.xml");
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    EXPECT_EQ(item->getStringAttribute("Type"), "Effect_300");
    EXPECT_EQ(item->getStringAttribute("TumbraVersion"), "1.4.2") << "only the old steps stamp the version";
    EXPECT_EQ(item->getChildByName("Pedal1")->getStringAttribute("NumParams"), "16");
    EXPECT_EQ(item->getChildByName("Pedal2")->getStringAttribute("NumParams"), "3");
    EXPECT_EQ(item->getChildByName("Modulation")->getStringAttribute("NumParams"), "4");
    // Knob values are expected to come through unscaled, because the conversion of the old scales
    // stops with version 1.3.
    EXPECT_EQ(item->getChildByName("Modulation")->getStringAttribute("Param3"), "60");
    EXPECT_EQ(item->getChildByName("Gain")->getStringAttribute("Param1"), "64");
    EXPECT_EQ(item->getChildByName("ExpPedal")->getStringAttribute("Min"), "20");

    const auto* delay = item->getChildByName("Delay");
    EXPECT_EQ(delay->getStringAttribute("IsBypassed"), "0");
    EXPECT_EQ(delay->getStringAttribute("IsConnected"), "0");
    EXPECT_EQ(item->getChildByName("Amp")->getStringAttribute("IsConnected"), "1");
}

// Each step leaves its own trace: A converts the Comp's first knob, B turns
// the pedal's module name into its slot and counts the cabinet's parameters,
// C counts the pedal's, D sets the current type.
TEST_F(DataCompatibleCheckerTest, VersionChoosesTheSteps)
{
    // One row per version, with one flag for each step that is expected to run. A null version
    // means that the attribute is left out altogether, which is different from an empty one.
    struct Case
    {
        const char* version;
        bool a, b, c;
    };
    // The rows sit on both sides of each limit: below 1.3 all three steps run, 1.3 drops a, 1.4
    // also drops b, and from 1.5 on none is left. An unreadable part, as in 1.x.9, makes the
    // program count as older than 1.3 and not as current.
    const Case cases[] = {
        { nullptr, true, true, true }, { "1.2.9", true, true, true },  { "1.3.0", false, true, true },
        { "1.4.9", false, false, true }, { "1.5.0", false, false, false }, { "2.0.0", false, false, false },
        { "3.05.0", false, false, false }, { "1.x.9", true, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version != nullptr ? c.version : "(none)");
        auto item = parse(R"(<Item Type="Effect">
            <Pedal1 Model="0" Param1="6.0"/><Cabinet Model="3"/>
            <ExpPedal TargetModule="Reverb" TargetParam="1"/></Item>)");
        if (c.version != nullptr)
            item->setAttribute("TumbraVersion", c.version);

        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

        // The value 6.0 lies on a knob running from 1 to 11, so the converted value is (6 - 1) *
        // 10 = 50. A skipped step leaves the text exactly as it was, "6.0" and not "6".
        EXPECT_EQ(item->getChildByName("Pedal1")->getStringAttribute("Param1"), c.a ? "50" : "6.0");
        EXPECT_EQ(item->getChildByName("ExpPedal")->getStringAttribute("TargetModule"), c.b ? "8" : "Reverb");
        EXPECT_EQ(item->getChildByName("Cabinet")->hasAttribute("NumParams"), c.b);
        EXPECT_EQ(item->getChildByName("Pedal1")->hasAttribute("NumParams"), c.c);
        EXPECT_EQ(item->getStringAttribute("Type"), "Effect_300");
    }
}

// The first item has an old version but the current type, and its empty first routing place must
// survive: the type is decisive, not the version. The lower-case "grem" and "effect" show that
// types are matched with regard to case.
TEST_F(DataCompatibleCheckerTest, ItemsThatNeedNoUpgradeStayAsTheyAre)
{
    for (const char* text : { R"(<Item Type="Effect_300" TumbraVersion="1.0.0"><Routing Order1="0"/></Item>)",
                              R"(<Item Type="QXR_300" Param3="2"/>)", R"(<Item Type="Music" Name="Song"/>)",
                              R"(<Item Name="untyped"/>)", R"(<Item Type="grem"/>)", R"(<Item Type="effect"/>)" })
    {
        SCOPED_TRACE(text);
        auto item = parse(text);
        const auto before = std::make_unique<juce::XmlElement>(*item);
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        EXPECT_TRUE(item->isEquivalentTo(before.get(), false));
    }
    // Null has to be accepted quietly. There is nothing to compare, so the test passes by
    // returning from the call.
    CTUDataCompatibleChecker::ConvertItemIfNeeded(nullptr);
}

// The first pass corrects nothing but the type; the missing Instrument attribute proves that the
// upgrade proper has not run yet. It takes a second call to reach the current form, so a caller
// that converts once is left with "QXR".
TEST_F(DataCompatibleCheckerTest, MisspeltQxrTypeIsMendedThenUpgradedAtTheNextPass)
{
    for (const char* type : { "GRem", "GREM" })
    {
        SCOPED_TRACE(type);
        auto item = parse(R"(<Item Name="Solo" Param3="3"/>)");
        item->setAttribute("Type", type);

        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        EXPECT_EQ(item->getStringAttribute("Type"), "QXR");
        EXPECT_FALSE(item->hasAttribute("Instrument"));

        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        EXPECT_EQ(item->getStringAttribute("Type"), "QXR_300");
        EXPECT_EQ(item->getStringAttribute("Instrument"), "1");
    }
}

TEST_F(DataCompatibleCheckerTest, RoutingLosesItsFirstEmptyPlace)
{
    // The first 0 is taken out, the places behind it move up by one and a 0 fills the ninth place.
    // In the last row the 0 in place 4 goes, so the second 0 slides from place 6 to place 5 and
    // stays there: one pass removes one gap. A list whose only 0 is already last comes out the
    // same.
    const std::pair<const char*, const char*> cases[] = {
        { "0,1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8,0" },
        { "1,0,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8,0" },
        { "1,2,3,4,5,6,7,8,0", "1,2,3,4,5,6,7,8,0" },
        { "1,2,3,4,5,6,7,0,8", "1,2,3,4,5,6,7,8,0" },
        { "1,2,3,0,4,0,5,6,7", "1,2,3,4,0,5,6,7,0" },
    };
    for (const auto& [before, after] : cases)
    {
        SCOPED_TRACE(before);
        // Version 1.5.0 keeps the older steps out, so whatever changes here comes from the step
        // that applies to each old "Effect" item.
        auto item = parse(R"(<Item Type="Effect" TumbraVersion="1.5.0"><Routing Module="4"/></Item>)");
        const auto values = juce::StringArray::fromTokens(before, ",", {});
        for (int k = 0; k < values.size(); ++k)
            item->getChildByName("Routing")->setAttribute("Order" + juce::String(k + 1), values[k]);

        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        EXPECT_EQ(orders(*item), after);
        EXPECT_EQ(item->getChildByName("Routing")->getStringAttribute("Module"), "4");
    }
}

// Version 1.3.0 is the oldest that skips the knob conversion but still turns names into slots. A
// missing module counts as slot 7 and keeps its parameter, a module of -1 resets the parameter to
// -1 as well, and a name that is not recognised stays as text.
TEST_F(DataCompatibleCheckerTest, PedalTargetByNameBecomesItsSlot)
{
    const std::pair<const char*, const char*> cases[] = {
        { R"(TargetModule="Modulation" TargetParam="2")", "6/2" },
        { R"(TargetModule="Pedal FX 1" TargetParam="0")", "1/0" },
        { R"(TargetModule="Amp" TargetParam="1")", "3/1" },
        { R"(TargetModule="Pedal FX 2" TargetParam="1")", "Pedal FX 2/1" },
        { R"(TargetParam="3")", "7/3" },
        { R"(TargetModule="-1" TargetParam="4")", "-1/-1" },
    };
    for (const auto& [attributes, expected] : cases)
    {
        SCOPED_TRACE(attributes);
        // The joined string is a temporary, and toRawUTF8 points into it. It lives until the whole
        // statement ends, so it must be built inside the call to parse; a pointer saved from an
        // earlier statement would dangle.
        auto item = parse((juce::String(R"(<Item Type="Effect" TumbraVersion="1.3.0"><ExpPedal )") + attributes
                           + "/></Item>")
                              .toRawUTF8());
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        const auto* expPedal = item->getChildByName("ExpPedal");
        EXPECT_EQ(expPedal->getStringAttribute("TargetModule") + "/" + expPedal->getStringAttribute("TargetParam"),
                  expected);
    }
}

// Version 1.2.0 makes the knob step run. Each row gives one module before and after, and the
// expected element must list everything that remains, since a parameter missing from it must be
// missing from the result too.
TEST_F(DataCompatibleCheckerTest, OldKnobScalesConvert)
{
    struct Case
    {
        const char* module; // converted through a 1.2.0 program
        const char* expected;
    };
    // Two scales occur. A 0-10 knob is multiplied by 10, so 3.5 becomes 35; a 1-11 knob first
    // loses 1, so 6 becomes 50 and 11 becomes 100. Selectors that counted from 1 just lose 1, so 3
    // becomes 2. Results are pinned exactly: 0 on the Comp's 1-11 knob is expected as -9, not as
    // the -10 of the plain formula. The Comp also drops its third parameter and gains a second one
    // of 0 when it had none.
    const Case cases[] = {
        // The Comp's knob on 1-11: 1 is the bottom, 11 the top, 0 falls below.
        { R"(<Pedal1 Model="0" Param1="1" Param2="0" Param3="3"/>)", R"(<Pedal1 Model="0" Param1="0" Param2="0"/>)" },
        { R"(<Pedal1 Model="0" Param1="11" Param2="10"/>)", R"(<Pedal1 Model="0" Param1="100" Param2="100"/>)" },
        { R"(<Pedal1 Model="0" Param1="0"/>)", R"(<Pedal1 Model="0" Param1="-9" Param2="0"/>)" },
        // The acoustic's selector counted from 1.
        { R"(<Pedal2 Model="1" Param1="5" Param2="6" Param3="11" Param4="3"/>)",
          R"(<Pedal2 Model="1" Param1="50" Param2="50" Param3="100" Param4="2"/>)" },
        // Models beyond the tables keep every value.
        { R"(<Pedal1 Model="18" Param1="5"/>)", R"(<Pedal1 Model="18" Param1="5"/>)" },
        { R"(<Pedal1 Model="4" Param1="5.5"/>)", R"(<Pedal1 Model="4" Param1="5.5"/>)" },
        { R"(<Modulation Model="2" Param1="2.5" Param2="3.5"/>)", R"(<Modulation Model="2" Param1="2.5" Param2="3.5"/>)" },
        { R"(<Modulation Model="12" Param2="3.5"/>)", R"(<Modulation Model="12" Param2="3.5"/>)" },
        { R"(<Modulation Model="0" Param2="3.5" Param3="6" Param4="2"/>)",
          R"(<Modulation Model="0" Param2="35" Param3="50" Param4="1"/>)" },
        { R"(<Modulation Model="9" Param1="7" Param2="1" Param3="2" Param4="3" Param5="2" Param6="4"/>)",
          R"(<Modulation Model="9" Param1="7" Param2="10" Param3="20" Param4="20" Param5="1" Param6="40"/>)" },
        // The delay time keeps its value; a model past the table gets the
        // shared two knobs and nothing else, its name included.
        { R"(<Delay Model="12" ModelName="Old" Param1="300" Param2="4" Param3="6" Param4="5"/>)",
          R"(<Delay Model="12" ModelName="Old" Param1="300" Param2="40" Param3="50" Param4="5"/>)" },
        { R"(<Delay Model="5" ModelName="Stereo" Param1="300" Param2="4" Param3="6" Param4="5" Param5="1"/>)",
          R"(<Delay Model="5" ModelName="Stereo Delay" Param1="300" Param2="40" Param3="50" Param4="50" Param5="10"/>)" },
        { R"(<Delay Model="6" ModelName="X" Param2="4" Param3="6" Param4="5" Param5="1"/>)",
          R"(<Delay Model="6" ModelName="Cross Delay" Param2="40" Param3="50" Param4="50" Param5="10"/>)" },
        { R"(<Delay Model="8" ModelName="R" Param2="4" Param3="6" Param4="5" Param5="3" Param6="1"/>)",
          R"(<Delay Model="8" ModelName="Rhythm Delay" Param2="40" Param3="50" Param4="50" Param5="2" Param6="10"/>)" },
        { R"(<Reverb Model="9" Param1="11" Param2="1" Param3="2" Param4="40" Param5="3"/>)",
          R"(<Reverb Model="9" Param1="100" Param2="10" Param3="20" Param4="40" Param5="30"/>)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.module);
        auto item = parse(R"(<Item Type="Effect" TumbraVersion="1.2.0"/>)");
        // release hands the element over to the item, which owns it from addChildElement on. The
        // raw pointer stays usable as long as the item lives, and the conversion must edit this
        // element in place, not replace it.
        auto* module = parse(c.module).release();
        item->addChildElement(module);
        const auto expected = parse(c.expected);

        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

        // Compare what the table converts: the parameters and the name.
        for (auto* element : { module, expected.get() })
            for (const char* added : { "FxVersion", "NumParams" })
                element->removeAttribute(added);
        EXPECT_TRUE(module->isEquivalentTo(expected.get(), true)) << module->toString().toStdString();
    }
}

// The pedal's Min and Max are values of the knob it moves, so they must be converted by that
// knob's rule. Octave's first knob turns 1 to 9.5 into 10 to 95, the Comp's turns 1 to 11 into 0
// to 100, and the delay time keeps 200 to 900. When the target has no rule, or is not given as a
// slot number, the range stays as written.
TEST_F(DataCompatibleCheckerTest, PedalRangeFollowsTheModelItTargets)
{
    struct Case
    {
        const char* expPedal;
        const char* min;
        const char* max;
    };
    // Pedal1 is a Comp, Pedal2 an Octave, the delay an Echo Plus.
    const Case cases[] = {
        { R"(TargetModule="2" TargetParam="0" Min="1" Max="9.5")", "10", "95" },   // the Octave's ×10 only
        { R"(TargetModule="1" TargetParam="0" Min="1" Max="11")", "0", "100" },    // the Comp's 1-11 knob
        { R"(TargetModule="1" TargetParam="2" Min="1" Max="11")", "1", "11" },     // a knob the Comp lost
        { R"(TargetModule="7" TargetParam="0" Min="200" Max="900")", "200", "900" }, // the delay time
        { R"(TargetModule="7" TargetParam="2" Min="1" Max="6")", "0", "50" },
        { R"(TargetModule="Pedal FX 2" TargetParam="0" Min="1" Max="9")", "1", "9" }, // a name is no slot here
        { R"(TargetModule="8" TargetParam="9" Min="1" Max="9")", "1", "9" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expPedal);
        // All four modules are present, so each row needs to change nothing but the pedal. The
        // models matter, since the rule is looked up by slot, model and parameter together.
        auto item = parse(
            (juce::String(R"(<Item Type="Effect" TumbraVersion="1.2.0"><Pedal1 Model="0"/><Pedal2 Model="7"/>)"
                          R"(<Delay Model="0"/><Reverb Model="0"/><ExpPedal )")
             + c.expPedal + "/></Item>")
                .toRawUTF8());
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        const auto* expPedal = item->getChildByName("ExpPedal");
        EXPECT_EQ(expPedal->getStringAttribute("Min"), c.min);
        EXPECT_EQ(expPedal->getStringAttribute("Max"), c.max);
    }
}

// Numbers that are out of range, not finite or negative must neither lead to a question about a
// model that does not exist nor overflow an int.
TEST_F(DataCompatibleCheckerTest, HostileValuesStayInRange)
{
    auto item = parse(R"(<Item Type="Effect" TumbraVersion="1.0.0">
        <Pedal1 Model="-7" Param1="1e400" Param2="nan"/>
        <Pedal2 Model="2147483647" Param1="-99999999999"/>
        <Modulation Model="8" Param1="1e300" Param2="2147483647" Param3="-2147483648"/>
        <Delay Model="99999" Param2="-1e12"/><Amp Model="-1"/><Cabinet Model="1000"/>
        <NoiseReduction Param1="1e308"/>
        <ExpPedal TargetModule="6" TargetParam="-5" Min="1e99"/></Item>)");

    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    EXPECT_EQ(item->getStringAttribute("Type"), "Effect_300");
    // The item asks for models such as -7, 2147483647 and 99999. They have to be brought between 0
    // and the slot's highest model before the instances are asked.
    for (const auto& q : instances.asked)
    {
        EXPECT_GE(q.model, 0);
        EXPECT_LE(q.model, CTUEffectAttributes::GetHighestModel(q.slot)) << "slot " << q.slot;
    }
    // Converting must saturate and not wrap: 1e300 does not fit an int, and neither does
    // 2147483647 * 10, so both end at 2147483647. The lower end is pinned differently, at half the
    // smallest int, which is -1073741824.
    const auto* pitch = item->getChildByName("Modulation");
    EXPECT_EQ(pitch->getIntAttribute("Param1"), std::numeric_limits<int>::max());
    EXPECT_EQ(pitch->getIntAttribute("Param2"), std::numeric_limits<int>::max());
    EXPECT_EQ(pitch->getIntAttribute("Param3"), std::numeric_limits<int>::min() / 2);
    EXPECT_EQ(item->getChildByName("NoiseReduction")->getIntAttribute("Param1"), std::numeric_limits<int>::max());
}

// Instrument and position are worked out from the old Param3 and from words in the name, while the
// other settings are carried over.
TEST_F(DataCompatibleCheckerTest, QxrProgramsGetInstrumentAndPosition)
{
    struct Case
    {
        const char* attributes;
        int instrument;
        int position;
    };
    // Position follows Param3 alone: 2 gives 0, 3 gives 2, 5 or no value gives 1, and 0 or 4 gives
    // 3. A fraction is cut off, so 2.7 counts as 2, and nan lands where 0 does. The instrument
    // depends on the name as well: with Param3 at 3, "Plain" gives 1 but "backing track" gives 4.
    const Case cases[] = {
        { R"(Name="Bass line" Param3="2")", 7, 0 },
        { R"(Name="Bass line")", 8, 1 },
        { R"(Name="Plain" Param3="5")", 8, 1 },
        { R"(Name="Plain" Param3="4")", 4, 3 },
        { R"(Name="Plain" Param3="0")", 4, 3 },
        { R"(Name="Plain" Param3="3")", 1, 2 },
        { R"(Name="Plain" Param3="2.7")", 4, 0 },
        { R"(Name="Acoustic Guitar Solo" Param3="5")", 6, 1 },
        { R"(Name="Solo over vocals" Param3="2")", 8, 0 },
        { R"(Name="backing track" Param3="3")", 4, 2 },
        { R"(Name="&#383;olo" Param3="5")", 8, 1 }, // upper-cased by byte: the long s stays
        { R"(Name="Plain" Param3="nan")", 4, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto item = parse(
            (juce::String(R"(<Item Type="QXR" Param1="40" Param8="60" )") + c.attributes + "/>").toRawUTF8());
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
        EXPECT_EQ(item->getStringAttribute("Type"), "QXR_300");
        // The default of -1 makes a missing attribute fail, as 0 is a valid position and would
        // hide it.
        EXPECT_EQ(item->getIntAttribute("Instrument", -1), c.instrument);
        EXPECT_EQ(item->getIntAttribute("Position", -1), c.position);
        EXPECT_EQ(item->getStringAttribute("LoHiBoost"), "0");
        EXPECT_EQ(item->getStringAttribute("Param9"), "0");
        EXPECT_EQ(item->getStringAttribute("Param1"), "40");
        EXPECT_EQ(item->getStringAttribute("Param8"), "60");
    }
}

TEST_F(DataCompatibleCheckerTest, QxrProgramOfVersion2KeepsItsSettings)
{
    auto item = fixture("qxr-200.xml");
    // A copy of the item as loaded; without it, the loop below would compare the converted item
    // with itself.
    const auto before = std::make_unique<juce::XmlElement>(*item);
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(item->getStringAttribute("Param" + juce::String(p)),
                  before->getStringAttribute("Param" + juce::String(p)));
    EXPECT_EQ(item->getStringAttribute("Instrument"), "7");
    EXPECT_EQ(item->getStringAttribute("Position"), "0");

    const auto once = std::make_unique<juce::XmlElement>(*item);
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
    EXPECT_TRUE(item->isEquivalentTo(once.get(), false));
}

TEST(DataCompatibleCheckerCompatibility, EveryProgramOfThisVersionMayBeLoaded)
{
    EXPECT_FALSE(CTUDataCompatibleChecker::checkProgramCompatibility(nullptr));
    for (const char* type : { "Music", "Effect", "EffectEx", "Effect_300", "QXR", "QXR_300", "GRem" })
    {
        juce::XmlElement element("Item");
        element.setAttribute("Type", type);
        // Items are counted by reference: this one is created with new and given back through
        // Release, never with delete.
        auto* item = new CTUItemData(element);
        EXPECT_TRUE(CTUDataCompatibleChecker::checkProgramCompatibility(item)) << type;
        item->Release();
    }
}

TEST(DataCompatibleCheckerWithoutInstances, VersionsReadZeroAndCountsComeFromThePanels)
{
    auto item = juce::parseXML(R"(<Item Type="Effect"><Cabinet Model="3"/></Item>)");
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());

    const auto* pedal = item->getChildByName("Pedal1");
    ASSERT_NE(pedal, nullptr);
    EXPECT_EQ(pedal->getStringAttribute("FxVersion"), "0");
    const NoCurrentProgram none;
    const CTUEffectAttributes attributes(none);
    EXPECT_EQ(pedal->getIntAttribute("NumParams"), attributes.GetNumVstParams(1, 0));
    EXPECT_EQ(item->getChildByName("Cabinet")->getIntAttribute("NumParams"), attributes.GetNumVstParams(4, 3));
}

// Builds a small library list in memory for the preset repair, with one list per test.
class PresetFixTest : public ::testing::Test
{
protected:
    PresetFixTest()
    {
        juce::XmlElement element("Library");
        element.setAttribute("MasterLibrary", "Effect");
        // The cast is unchecked and relies on CreateDataWithXml choosing a list object for a
        // "Library" element, so the tag must not be changed.
        list = static_cast<CTUListData*>(CTULibData::CreateDataWithXml(element));
    }
    ~PresetFixTest() override { list->Release(); }

    // Returns the XML held by the node itself, not the local element it was built from, so a test
    // sees what the repair changes. The pointer is good while the list holds the node. An empty
    // author leaves the attribute out, which is the state the repair looks for.
    juce::XmlElement* add(const juce::String& name, const juce::String& comment, const juce::String& author)
    {
        juce::XmlElement element("Item");
        element.setAttribute("Type", "Effect_300");
        element.setAttribute("Name", name);
        element.setAttribute("Comment", comment);
        if (author.isNotEmpty())
            element.setAttribute("Author", author);
        auto* node = CTULibData::CreateDataWithXml(element);
        list->AddChild(node);
        return node->GetXml();
    }

    CTUListData* list = nullptr;
};

// Each wrong spelling is replaced once per comment: the second preset has "Humbacking" twice and
// keeps the last one. Lower case is not matched. The author is added to the preset carrying the
// constant's name; the first and last presets, with other names, lack an author and the repair
// gives them none.
TEST_F(PresetFixTest, OlderLibraryHasItsPresetsMended)
{
    const juce::String riff = CTUDataCompatibleChecker::kAuthorlessFactoryPreset;
    auto* a = add("Clean", "Humbacking pickup", {});
    auto* b = add(riff, "Humbacker and Humbacking, Humbacking", {});
    auto* c = add(riff + " 2", "humbacking", "Someone");
    auto* d = add("Other", "Humbacker neck", {});

    CTUDataCompatibleChecker::ConvertWrongEffectPresets(list, "3.04.1", "3.05.0");

    EXPECT_EQ(a->getStringAttribute("Comment"), "Humbucker pickup");
    EXPECT_FALSE(a->hasAttribute("Author"));
    EXPECT_EQ(b->getStringAttribute("Comment"), "Humbucker and Humbucker, Humbacking");
    EXPECT_EQ(b->getStringAttribute("Author"), "Norb");
    EXPECT_EQ(c->getStringAttribute("Comment"), "humbacking");
    EXPECT_EQ(c->getStringAttribute("Author"), "Someone");
    EXPECT_EQ(d->getStringAttribute("Comment"), "Humbucker neck");
}

TEST_F(PresetFixTest, CurrentOrUnknownLibraryIsLeftAlone)
{
    auto* item = add(CTUDataCompatibleChecker::kAuthorlessFactoryPreset, "Humbacking pickup", {});
    // "3.5" equals "3.05.0" because the parts compare as numbers, not as text. An empty version
    // and "0.0" count as unknown and must not be taken for very old ones. The same preset serves
    // all rows, since none of them may alter it.
    for (const char* version : { "3.05.0", "3.5", "4.0.0", "", "0.0" })
    {
        CTUDataCompatibleChecker::ConvertWrongEffectPresets(list, version, "3.05.0");
        EXPECT_EQ(item->getStringAttribute("Comment"), "Humbacking pickup") << version;
        EXPECT_FALSE(item->hasAttribute("Author")) << version;
    }
    CTUDataCompatibleChecker::ConvertWrongEffectPresets(nullptr, "1.0", "3.05.0");
}
} // namespace
