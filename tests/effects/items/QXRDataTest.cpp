/*
 * Checks how a CTUQXRData item carries its nine values, instrument, position and boost between XML
 * attributes and memory. Items are built from literal XML, filled by Extract, changed through
 * setters and written back by SyncData. Extract has to come first: before it no edit is reported
 * and SyncData leaves the XML alone. Whether an item counts as edited depends on its values
 * compared with the stored ones. The last test sends an item through the library's creators and a
 * program file.
 */
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"

#include "tests/effects/items/ItemTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::attributeNames;
using tumbra::test::makeItem;
using tumbra::test::NodeRef;

TEST(QXRDataExtract, AnItemWithoutAttributesGivesZerosOnce)
{
    auto item = makeItem<CTUQXRData>("<Item Type=\"QXR\"/>");
    EXPECT_FALSE(item->isProgramEdited()) << "nothing to differ from before Extract";
    ASSERT_TRUE(item->Extract());
    EXPECT_EQ(item->getValues(), std::vector<double>(9, 0.0));
    EXPECT_EQ(item->getInstrument(), 0);
    EXPECT_EQ(item->getPosition(), 0);
    EXPECT_EQ(item->getLoHiBoost(), 0.0);

    // The second Extract returns false and keeps the 5.0, so a repeated call cannot overwrite an
    // edit with the zeros of the XML.
    item->setValue(0, 5.0);
    EXPECT_FALSE(item->Extract());
    EXPECT_EQ(item->getValue(0), 5.0);
}

TEST(QXRDataExtract, ReadsTheAttributesAndTreatsNonFiniteValuesAsMissing)
{
    // Param4 is not a number and Param9 overflows a double to minus infinity; both become 0, like
    // the absent Param5 to Param8. Position " 2.7" is cut to 2 rather than rounded to 3.
    auto item = makeItem<CTUQXRData>(
        R"(<Item Type="QXR_300" Param1="8.0e1" Param2="4.0E-1" Param3="250" Param4="NaN" Param9="-1e999")"
        R"( Instrument="3" Position=" 2.7" LoHiBoost="5.0e1"/>)");
    ASSERT_TRUE(item->Extract());
    EXPECT_EQ(item->getValues(), (std::vector<double> { 80.0, 0.4, 250.0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(item->getStoredValues(), item->getValues());
    EXPECT_EQ(item->getInstrument(), 3);
    EXPECT_EQ(item->getPosition(), 2);
    EXPECT_EQ(item->getLoHiBoost(), 50.0);

    // Valid indexes are 0 to 8: setting outside them is refused, and reading index 9 gives 0.0.
    EXPECT_FALSE(item->setValue(9, 1.0));
    EXPECT_FALSE(item->setValue(-1, 1.0));
    EXPECT_EQ(item->getValue(9), 0.0);
}

TEST(QXRDataEdited, OnlyTheCancelerValuesCountAndThePreviousAnswerIsKept)
{
    auto item = makeItem<CTUQXRData>(R"(<Item Type="QXR" Param4="2.0"/>)");
    ASSERT_TRUE(item->Extract());

    item->setInstrument(2);
    item->setPosition(4);
    item->setLoHiBoost(30.0);
    EXPECT_FALSE(item->isProgramEdited());

    item->setValue(3, 7.0);
    EXPECT_TRUE(item->isProgramEdited());
    // This is the answer of the isProgramEdited call before the latest one, so an extra call in
    // between would change it.
    EXPECT_FALSE(item->wasProgramEdited());
    item->setValue(3, 2.0);
    EXPECT_FALSE(item->isProgramEdited());
    EXPECT_TRUE(item->wasProgramEdited());

    item->setValue(0, std::nan(""));
    EXPECT_TRUE(item->isProgramEdited()) << "a NaN never equals its stored value";
}

TEST(QXRDataSync, WritesAfterExtractInPlaceAndAppended)
{
    auto item = makeItem<CTUQXRData>(R"(<Item Type="QXR" Instrument="1" Name="Iso" Param2="1.0"/>)");
    const auto before = item->GetXml()->toString();
    item->SyncData();
    EXPECT_EQ(item->GetXml()->toString(), before) << "nothing is written before Extract";

    ASSERT_TRUE(item->Extract());
    item->setInstrument(2);
    item->setValue(0, 80.0);
    item->setValue(8, 0.4);
    item->setLoHiBoost(-10.0);
    item->SyncData();

    const auto& xml = *item->GetXml();
    // Attributes already present keep their places, here Instrument and Param2. The absent ones
    // are appended: Param1, Param3 to Param9, then Position and LoHiBoost.
    EXPECT_EQ(attributeNames(xml),
              "Type Instrument Name Param2 Param1 Param3 Param4 Param5 Param6 Param7 Param8 Param9 Position LoHiBoost");
    EXPECT_EQ(xml.getStringAttribute("Instrument"), "2");
    EXPECT_EQ(xml.getStringAttribute("Param1"), "8.0e1");
    EXPECT_EQ(xml.getStringAttribute("Param2"), "1.0");
    EXPECT_EQ(xml.getStringAttribute("Param9"), "4.0e-1");
    EXPECT_EQ(xml.getStringAttribute("LoHiBoost"), "-1.0e1");
    EXPECT_EQ(xml.getNumChildElements(), 0);
}

TEST(QXRDataType, KindsReadAndWriteTheirType)
{
    const std::pair<const char*, int> reads[] = { { "QXR", 0 }, { "GRem", 0 }, { "QXR_200", 1 }, { "QXR_300", 2 }, { "", 0 } };
    for (const auto& [type, kind] : reads)
        EXPECT_EQ(makeItem<CTUQXRData>(juce::String("<Item Type=\"") + type + "\"/>")->getItemType(), kind) << type;

    // Writing does not mirror reading: GRem and an empty type read as 0, which is written as QXR,
    // while kind 7 writes an empty type.
    const std::pair<int, const char*> writes[] = { { 0, "QXR" }, { 1, "QXR_200" }, { 2, "QXR_300" }, { 7, "" } };
    for (const auto& [kind, type] : writes)
    {
        auto item = makeItem<CTUQXRData>("<Item Type=\"QXR\"/>");
        item->setItemType(kind);
        EXPECT_EQ(item->GetType(), type) << kind;
    }
}

TEST(QXRDataFile, TheLibraryMakesQXRNodesAndTheyComeBackThroughAFile)
{
    Tumbra::RegisterProgramItems();
    auto element = juce::parseXML(R"(<Item Type="GRem" Name="Old" Param5="3.5"/>)");
    NodeRef<CTULibData> node(CTULibData::CreateDataWithXml(*element));
    auto* item = dynamic_cast<CTUQXRData*>(node.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), "QXR");
    ASSERT_TRUE(item->Extract());
    item->setValue(1, 0.125);
    item->setPosition(5);

    tumbra::test::TempFolder folder;
    const auto file = folder.child("Old.qxr");
    ASSERT_TRUE(Tumbra::WriteProgramFile(*item, file));
    NodeRef<CTUItemData> read(Tumbra::ReadProgramFile(file));
    auto* back = dynamic_cast<CTUQXRData*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->Extract());
    EXPECT_EQ(back->getValues(), item->getValues());
    EXPECT_EQ(back->getPosition(), 5);
    // The creators are set on the class, not on an item, so they are put back to null before the
    // test ends.
    CTULibData::SetProgramItemCreators(nullptr, nullptr);
}
