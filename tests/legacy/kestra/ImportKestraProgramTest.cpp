/*
 * Checks the import of foreign program records, from the file down to the finished XML item. File
 * tests write small binary files into a temporary folder and look at the raw records read from
 * them; the others fill a record byte by byte, let the importer build an item and compare its
 * attributes. Most expectations are tables that pair byte offsets and values with the attributes
 * they should produce. The last test tries each value in each byte and passes the result through
 * the upgrade, which must leave it alone.
 */
#include "legacy/kestra/TUImportKestraProgram.h"

#include "legacy/TUDataCompatibleChecker.h"

#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace
{
using Bytes = std::initializer_list<std::pair<int, int>>;

// Builds a record from pairs of offset and value, where offsets count from the start of the record
// and must be below its size. Unlisted bytes keep the record's initial value, so a test names just
// the bytes it is about. If an offset is listed twice, the later pair wins.
tagKSLEOrgProgParam recordWith(Bytes bytes)
{
    tagKSLEOrgProgParam record;
    for (const auto& [offset, value] : bytes)
        record.bytes[offset] = static_cast<std::uint8_t>(value);
    return record;
}

class NoCurrentProgram : public CTUCurrentProgram
{
public:
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return nullptr; }
};

// Both objects are created at the first call and shared from then on. Their order matters: the
// table is built on the program object, which therefore has to be created first and is destroyed
// last.
const CTUEffectAttributes& attributes()
{
    static const NoCurrentProgram none;
    static const CTUEffectAttributes table(none);
    return table;
}

// Reads a missing place as -1, which is no slot, so it cannot be mistaken for the empty place 0.
// The item must have a Routing child.
std::vector<int> routingOf(const juce::XmlElement& item)
{
    std::vector<int> orders;
    const auto* routing = item.getChildByName("Routing");
    for (int position = 1; position <= 9; ++position)
        orders.push_back(routing->getIntAttribute("Order" + juce::String(position), -1));
    return orders;
}

// Uses a new importer for each item, so nothing can carry over from one table row to the next.
std::unique_ptr<juce::XmlElement> build(Bytes bytes)
{
    CTUImportKestraProgram importer;
    return importer.BuildItem(recordWith(bytes));
}

// Gives "unset" both for a missing child and for a missing attribute, so a table can demand that
// something was not written. An attribute that is present but empty still gives an empty string.
juce::String attribute(const juce::XmlElement& item, const char* child, const char* name)
{
    const auto* element = item.getChildByName(child);
    return element != nullptr && element->hasAttribute(name) ? element->getStringAttribute(name) : "unset";
}

// Creates the folder on construction and deletes it with its contents on destruction, so a failed
// ASSERT that leaves a test early cleans up as well.
class TemporaryFolder
{
public:
    TemporaryFolder() { m_folder.createDirectory(); }
    ~TemporaryFolder() { m_folder.deleteRecursively(); }

    // Replaces the content of an existing file, which lets a loop reuse one name for files of
    // different sizes.
    juce::File write(const char* name, const juce::MemoryBlock& data) const
    {
        auto file = m_folder.getChildFile(name);
        file.replaceWithData(data.getData(), data.getSize());
        return file;
    }

    juce::File folder() const { return m_folder; }

private:
    // Picks a name not yet taken, so a folder left behind by another run is neither reused nor
    // deleted.
    juce::File m_folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                              .getNonexistentChildFile("kestra-import-test", "");
};

// Makes a zero-filled file in which each 92-byte record behind the header starts with its own
// marker. Markers repeat after 64 records, which keeps them within one byte while still showing
// when neighbouring records are swapped.
juce::MemoryBlock fileOf(int size, int firstNameByte)
{
    juce::MemoryBlock data(static_cast<std::size_t>(size), true);
    auto* bytes = static_cast<std::uint8_t*>(data.getData());
    for (int record = 0; CTUImportKestraProgram::kHeaderSize + record * 92 < size; ++record)
        bytes[CTUImportKestraProgram::kHeaderSize + record * 92] = static_cast<std::uint8_t>(firstNameByte + record % 64);
    return data;
}
} // namespace

// A bank is recognised by its exact size: 32 header bytes + 120 * 92 = 11072. Any other size tried
// here gives one record, even 500 bytes, where five would fit, and 11071 or 11073, which miss the
// bank by one byte.
TEST(KestraProgramFile, BankAndSingleProgramFiles)
{
    TemporaryFolder folder;
    const auto bank = CTUImportKestraProgram::ReadRecords(folder.write("bank.kslp", fileOf(11072, '0')));
    ASSERT_EQ(bank.size(), 120u);
    for (std::size_t i = 0; i < bank.size(); ++i)
        EXPECT_EQ(bank[i].bytes[0], '0' + i % 64) << "record " << i << " out of file order";

    for (int size : { 124, 500, 11071, 11073 })
    {
        const auto records = CTUImportKestraProgram::ReadRecords(folder.write("one.kslp", fileOf(size, 'A')));
        ASSERT_EQ(records.size(), 1u) << size;
        EXPECT_EQ(records[0].bytes[0], 'A');
    }

    // A short file reads as far as it goes; the rest of the record is 0.
    juce::MemoryBlock tiny(40, true);
    // File offset 33 is byte 1 of the record, as the header takes 32 bytes. The 40 bytes of this
    // file therefore end with record byte 7, and byte 8 is the first that has to be filled with 0.
    static_cast<std::uint8_t*>(tiny.getData())[33] = 7;
    const auto shortOne = CTUImportKestraProgram::ReadRecords(folder.write("short.kslp", tiny));
    ASSERT_EQ(shortOne.size(), 1u);
    EXPECT_EQ(shortOne[0].Byte(1), 7);
    EXPECT_EQ(shortOne[0].Byte(8), 0);

    // Ten bytes do not even cover the header, yet one record is expected. Its name bytes are all
    // 0, so the item's name is empty.
    const auto tenBytes = CTUImportKestraProgram::ReadRecords(folder.write("ten.kslp", juce::MemoryBlock(10, true)));
    ASSERT_EQ(tenBytes.size(), 1u);
    CTUImportKestraProgram importer;
    EXPECT_EQ(importer.BuildItem(tenBytes[0])->getStringAttribute("Name"), "");
}

TEST(KestraProgramFile, WhatIsNoReadableFileGivesNothing)
{
    TemporaryFolder folder;
    EXPECT_TRUE(CTUImportKestraProgram::ReadRecords(folder.folder().getChildFile("missing.kslp")).empty());
    EXPECT_TRUE(CTUImportKestraProgram::ReadRecords(folder.folder()).empty());
    // A pipe would block the reader for ever.
    const auto fifo = folder.folder().getChildFile("pipe.kslp");
    // Creates a named pipe, readable and writable by its owner. ReadRecords has to recognise it
    // before opening it for reading, otherwise this test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE(CTUImportKestraProgram::ReadRecords(fifo).empty());
}

TEST(KestraProgramItem, SkeletonNameAndIdentity)
{
    CTUImportKestraProgram importer;
    const auto first = importer.BuildItem(recordWith({ { 0, 'A' }, { 1, 'B' } }));
    const auto second = importer.BuildItem(recordWith({ { 0, 'A' }, { 1, 'B' } }));
    EXPECT_EQ(first->getStringAttribute("Name"), "AB");
    EXPECT_EQ(first->getStringAttribute("Type"), "Effect_300");
    EXPECT_EQ(first->getStringAttribute("TumbraVersion"), "3.05.0");
    // The identity is generated for each item and not derived from the bytes: two equal records
    // must get different ones.
    EXPECT_EQ(first->getStringAttribute("ID").length(), 32);
    EXPECT_NE(first->getStringAttribute("ID"), second->getStringAttribute("ID"));

    juce::StringArray children;
    for (auto* child : first->getChildIterator())
        children.add(child->getTagName());
    // The order is part of the form. Pedal1 to Reverb stand at child indexes 1 to 8, equal to
    // their slot numbers, and Gain stands at index 10, where the upgrade tests also look for it.
    EXPECT_EQ(children.joinIntoString(","), "Routing,Pedal1,Pedal2,Amp,Cabinet,NoiseReduction,Modulation,Delay,Reverb,"
                                            "ProgramLevel,Gain,ExpPedal,ControlPedal1,ControlPedal2");
    EXPECT_EQ(first->getChildByName("ProgramLevel")->getNumAttributes(), 0);
    EXPECT_EQ(attribute(*first, "Routing", "ModuleName"), "Pedal FX 1");
    EXPECT_EQ(attribute(*first, "ControlPedal2", "Target"), "0");
    EXPECT_EQ(attribute(*first, "ControlPedal2", "Factor"), "6");

    // Eight letters without a terminating zero, read as Latin-1.
    const auto eight = build({ { 0, 'K' }, { 1, 'E' }, { 2, 'S' }, { 3, 'T' }, { 4, 'R' }, { 5, 'A' }, { 6, 0xE9 }, { 7, '!' },
                               { 8, 'x' } });
    // Byte 0xE9 is é in Latin-1 and becomes the two bytes C3 A9 in UTF-8. The ninth letter must
    // not appear, because the name ends with byte 7 and byte 8 already holds the gain.
    EXPECT_EQ(eight->getStringAttribute("Name"), juce::String::fromUTF8("KESTRA\xC3\xA9!"));

    // Gain, noise reduction and the second pedal take their bytes.
    const auto levels = build({ { 8, 77 }, { 9, 33 }, { 13, 11 }, { 14, 12 } });
    EXPECT_EQ(attribute(*levels, "Gain", "Param1"), "77");
    EXPECT_EQ(attribute(*levels, "NoiseReduction", "Param1"), "33");
    EXPECT_EQ(attribute(*levels, "Pedal2", "IsConnected"), "0");
    EXPECT_EQ(attribute(*levels, "Pedal2", "Param2"), "12");
    EXPECT_EQ(attribute(*levels, "Gain", "NumParams"), juce::String(attributes().GetNumVstParams(0, 0)));
}

TEST(KestraProgramItem, Routing)
{
    // The byte list merely refers to its values, so it has to be initialised in place inside the
    // table, which keeps them alive as long as the table. Filling it from a temporary list later
    // would leave it dangling.
    struct Case
    {
        Bytes bytes;
        std::vector<int> orders;
    };
    // Byte 11 orders the last three effects: 1 gives 6,8,7 and 3 gives 7,8,6. The two moves act on
    // the front part and can combine. With bytes 12, 18 and 50 set, 1,2,3,4,5 first becomes
    // 2,3,4,1,5 as slot 1 goes behind the cabinet, and then 3,4,1,5,2 as slot 2 goes behind slot
    // 5.
    const Case cases[] = {
        { { { 11, 1 } }, { 1, 2, 3, 4, 5, 6, 8, 7, 0 } },
        { { { 11, 3 } }, { 1, 2, 3, 4, 5, 7, 8, 6, 0 } },
        { { { 11, 5 } }, { 1, 2, 3, 4, 5, 8, 7, 6, 0 } },
        // An order byte beyond the table keeps the first tail, so no slot is lost.
        { { { 11, 6 } }, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
        { { { 11, 255 } }, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
        // The volume pedal moves behind the noise reduction.
        { { { 50, 1 } }, { 1, 3, 4, 5, 2, 6, 7, 8, 0 } },
        // Wah and phaser behind amplifier and cabinet when byte 18 asks.
        { { { 12, 2 }, { 18, 1 } }, { 2, 3, 4, 1, 5, 6, 7, 8, 0 } },
        { { { 12, 4 }, { 18, 1 }, { 11, 2 } }, { 2, 3, 4, 1, 5, 7, 6, 8, 0 } },
        { { { 12, 2 }, { 18, 2 } }, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
        { { { 12, 0 }, { 18, 1 } }, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
        { { { 12, 2 }, { 18, 1 }, { 50, 1 } }, { 3, 4, 1, 5, 2, 6, 7, 8, 0 } },
        { { { 12, 3 } }, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto item = build(c.bytes);
        EXPECT_EQ(routingOf(*item), c.orders) << "first byte " << c.bytes.begin()->first;
    }
}

// Byte 50 packs the target: the upper five bits are a group and the lower three an index within
// it, so (5 << 3) | 3 is group 5, index 3. Bytes 51 to 54 hold the two ends of the range as 16-bit
// words.
TEST(KestraProgramItem, ExpressionPedal)
{
    // No assignment: no target, the range still read high byte first.
    const auto none = build({ { 50, 0 }, { 51, 0x00 }, { 52, 0x64 }, { 53, 0x01 }, { 54, 0x02 } });
    EXPECT_EQ(attribute(*none, "ExpPedal", "TargetModule"), "-1");
    EXPECT_EQ(attribute(*none, "ExpPedal", "TargetParam"), "-1");
    // Bytes 0x00 and 0x64 give 100, and bytes 0x01 and 0x02 give 1 * 256 + 2 = 258.
    EXPECT_EQ(attribute(*none, "ExpPedal", "Min"), "100");
    EXPECT_EQ(attribute(*none, "ExpPedal", "Max"), "258");

    // Group 0 with index 1 is the volume pedal. It takes over slot 2 and is switched on at full
    // level, whatever the other bytes say about a second pedal.
    const auto volume = build({ { 50, 1 }, { 52, 5 }, { 54, 90 } });
    EXPECT_EQ(attribute(*volume, "Pedal2", "Model"), "2");
    EXPECT_EQ(attribute(*volume, "Pedal2", "ModelName"), "Volume");
    EXPECT_EQ(attribute(*volume, "Pedal2", "Param1"), "100");
    EXPECT_EQ(attribute(*volume, "Pedal2", "IsConnected"), "1");
    EXPECT_EQ(attribute(*volume, "ExpPedal", "TargetModule"), "2");
    EXPECT_EQ(attribute(*volume, "ExpPedal", "TargetParam"), "0");
    EXPECT_EQ(attribute(*volume, "ExpPedal", "Min"), "5");
    EXPECT_EQ(attribute(*volume, "ExpPedal", "Max"), "90");

    // Group 0 with another index and groups 6 and 7 are nobody's.
    for (int assignment : { 2, 7, 6 << 3, (7 << 3) | 1 })
        EXPECT_EQ(build({ { 50, assignment } })->getChildByName("ExpPedal")->getNumAttributes(), 0) << assignment;

    // An index the model does not list names the module only.
    const auto unlisted = build({ { 50, (5 << 3) | 3 } });
    // Group 5 is the amplifier in slot 3. Without a known parameter the range is not written
    // either, as it would have no knob to belong to.
    EXPECT_EQ(attribute(*unlisted, "ExpPedal", "TargetModule"), "3");
    EXPECT_EQ(attribute(*unlisted, "ExpPedal", "TargetParam"), "unset");
    EXPECT_EQ(attribute(*unlisted, "ExpPedal", "Min"), "unset");

    // The module is claimed even when the type is beyond the table.
    const auto beyond = build({ { 50, (4 << 3) | 1 }, { 34, 9 } });
    EXPECT_EQ(attribute(*beyond, "ExpPedal", "TargetModule"), "8");
    EXPECT_EQ(attribute(*beyond, "ExpPedal", "TargetParam"), "unset");
}

// Each row sets a few bytes and checks selected attributes of one child. Attributes that are not
// listed are not compared, so anything that must be absent needs its own "unset" entry.
TEST(KestraParameterConversion, Families)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* element;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // U-Vibe's first parameter loses 50, so 30 becomes -20; its pedal range moves along, 258 to
    // 208 and 384 to 334. Rotary loses 45 in the same way: 50 becomes 5 and 40 becomes -5. Types
    // past a model the source lacks are shifted: modulation 2 is model 3, cabinet 8 is 9. Byte 10
    // holds the switches, with bit 0 for the pedal, bit 1 for modulation, bit 4 for the amplifier
    // and bit 5 for the cabinet.
    const Case cases[] = {
        { "U-Vibe shifts its first parameter and that range",
          { { 12, 3 }, { 13, 30 }, { 14, 9 }, { 50, 1 << 3 }, { 51, 1 }, { 52, 2 }, { 53, 1 }, { 54, 0x80 } },
          "Pedal1",
          { { "Model", "5" }, { "Param1", "-20" }, { "Param2", "9" }, { "Param4", "unset" } } },
        { "... and the expression pedal range with it",
          { { 12, 3 }, { 50, 1 << 3 }, { 51, 1 }, { 52, 2 }, { 53, 1 }, { 54, 0x80 } },
          "ExpPedal",
          { { "TargetModule", "1" }, { "TargetParam", "0" }, { "Min", "208" }, { "Max", "334" } } },
        { "acoustic skips byte 16", { { 12, 1 }, { 13, 1 }, { 15, 3 }, { 16, 4 }, { 17, 5 } }, "Pedal1",
          { { "Model", "1" }, { "Param3", "3" }, { "Param4", "5" }, { "Param5", "unset" } } },
        { "wah starts at byte 14, its pedal is parameter 2",
          { { 12, 2 }, { 14, 6 }, { 17, 8 }, { 50, 1 << 3 }, { 52, 10 }, { 54, 90 } }, "ExpPedal",
          { { "TargetModule", "1" }, { "TargetParam", "2" }, { "Min", "10" }, { "Max", "90" } } },
        { "drive types are type + 2", { { 12, 14 }, { 10, 1 } }, "Pedal1",
          { { "Model", "16" }, { "IsConnected", "1" }, { "IsBypassed", "0" } } },
        { "metal distortion", { { 12, 13 }, { 17, 44 } }, "Pedal1", { { "Model", "15" }, { "Param5", "44" } } },
        { "pedal type beyond the table sets no model", { { 12, 16 }, { 13, 5 } }, "Pedal1",
          { { "Model", "unset" }, { "ModelName", "unset" }, { "Param1", "unset" }, { "IsConnected", "0" } } },
        { "rotary shifts two parameters and writes 0 for the fifth",
          { { 19, 6 }, { 20, 50 }, { 23, 40 }, { 10, 2 } }, "Modulation",
          { { "Model", "7" }, { "Param1", "5" }, { "Param3", "-5" }, { "Param5", "0" }, { "IsConnected", "1" } } },
        { "rotary's third target shifts its range", { { 19, 6 }, { 50, (2 << 3) | 2 }, { 52, 50 }, { 54, 100 } },
          "ExpPedal", { { "TargetModule", "6" }, { "TargetParam", "2" }, { "Min", "5" }, { "Max", "55" } } },
        { "talk mod maps index 3 to 5", { { 19, 10 }, { 50, (2 << 3) | 3 } }, "ExpPedal",
          { { "TargetModule", "6" }, { "TargetParam", "5" } } },
        { "modulation never gives the stereo chorus", { { 19, 2 } }, "Modulation", { { "Model", "3" } } },
        { "delay time is a high-byte-first word", { { 26, 2 }, { 27, 0x01 }, { 28, 0xF4 }, { 33, 9 } }, "Delay",
          { { "Model", "2" }, { "ModelName", "Analog Delay" }, { "Param1", "500" }, { "Param4", "9" },
            { "Param5", "unset" } } },
        { "delay time is written even for a type beyond the table", { { 26, 11 }, { 27, 1 }, { 29, 3 } }, "Delay",
          { { "Model", "unset" }, { "Param1", "256" }, { "Param2", "3" } } },
        { "hold delay", { { 26, 9 }, { 33, 4 } }, "Delay", { { "Param4", "4" }, { "Param5", "0" } } },
        { "2 tap delay's pedal", { { 26, 7 }, { 50, 3 << 3 } }, "ExpPedal", { { "TargetParam", "7" } } },
        { "reverb type 0 is model 0", { { 34, 0 } }, "Reverb", { { "Model", "0" } } },
        { "reverb type 1 is the spring", { { 34, 1 }, { 38, 4 }, { 39, 99 }, { 40, 5 } }, "Reverb",
          { { "Model", "2" }, { "ModelName", "Spring" }, { "Param4", "4" }, { "Param5", "5" } } },
        { "reverb beyond the table", { { 34, 9 } }, "Reverb", { { "Model", "unset" }, { "Param1", "unset" } } },
        { "amp switched off stays in the chain bypassed", { { 41, 18 }, { 48, 70 } }, "Amp",
          { { "IsConnected", "1" }, { "IsBypassed", "1" }, { "Model", "18" }, { "Param7", "70" } } },
        { "amp switched on", { { 10, 1 << 4 } }, "Amp", { { "IsBypassed", "0" } } },
        { "amp beyond the table", { { 41, 19 } }, "Amp", { { "Model", "unset" } } },
        { "cabinet 7 is 7", { { 49, 7 }, { 10, 1 << 5 } }, "Cabinet", { { "Model", "7" }, { "IsBypassed", "0" } } },
        { "cabinet 8 skips to 9", { { 49, 8 } }, "Cabinet", { { "Model", "9" }, { "IsBypassed", "1" } } },
        { "cabinet beyond the table", { { 49, 11 } }, "Cabinet", { { "Model", "unset" } } },
        { "control pedal 8", { { 55, 8 }, { 56, 3 } }, "ControlPedal1", { { "Target", "11" }, { "Factor", "3" } } },
        { "control pedal 12", { { 55, 12 } }, "ControlPedal1", { { "Target", "15" } } },
        { "control pedal beyond the table keeps its factor", { { 55, 13 }, { 56, 4 } }, "ControlPedal1",
          { { "Target", "unset" }, { "Factor", "4" } } },
    };
    for (const auto& c : cases)
    {
        const auto item = build(c.bytes);
        // The row's text and the attribute name go into the message, because all rows share this
        // one check.
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(attribute(*item, c.element, name), value) << c.what << ": " << name;
    }
}

TEST(KestraParameterConversion, VersionAndCountFollowTheModel)
{
    // Pedal type 13 becomes model 15 and delay type 5 stays 5, while amplifier type 99 is unknown.
    // The count must be looked up with the converted model, not with the raw byte.
    const auto item = build({ { 12, 13 }, { 41, 99 }, { 26, 5 } });
    EXPECT_EQ(attribute(*item, "Pedal1", "NumParams"), juce::String(attributes().GetNumVstParams(1, 15)));
    EXPECT_EQ(attribute(*item, "Delay", "NumParams"), juce::String(attributes().GetNumVstParams(7, 5)));
    // No model: the answers of model 0.
    EXPECT_EQ(attribute(*item, "Amp", "NumParams"), juce::String(attributes().GetNumVstParams(3, 0)));
    EXPECT_EQ(attribute(*item, "Amp", "FxVersion"), "0");
}

// Changes one byte at a time through all 256 values, including types, orders and assignments that
// no table lists.
TEST(KestraProgramItem, EveryByteValueGivesASoundProgram)
{
    // One importer serves all records here, so a value left over from an earlier record would show
    // as well.
    CTUImportKestraProgram importer;
    for (int offset = 0; offset < tagKSLEOrgProgParam::kSize; ++offset)
        for (int value = 0; value < 256; ++value)
        {
            tagKSLEOrgProgParam record;
            // The byte under test is written first; bytes 12 and 18 then get their fixed values
            // unless they are the one being tested, otherwise their own turn would be overwritten.
            record.bytes[offset] = static_cast<std::uint8_t>(value);
            // Byte 50 also sets the volume pedal's move; keep a pedal behind the amp in play.
            record.bytes[12] = offset == 12 ? record.bytes[12] : 2;
            record.bytes[18] = offset == 18 ? record.bytes[18] : 1;
            const auto item = importer.BuildItem(record);
            auto orders = routingOf(*item);
            std::set<int> slots(orders.begin(), orders.end());
            // Nine places that form a set of nine different values mean that each slot occurs
            // exactly once. ASSERT stops at the first bad value, which keeps a general error from
            // printing thousands of messages.
            ASSERT_EQ(slots, (std::set<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 })) << "byte " << offset << " = " << value;
            // The current form passes the upgrade unchanged.
            const auto before = item->toString();
            CTUDataCompatibleChecker::ConvertItemIfNeeded(item.get());
            // Comparing the text also covers the order of attributes and children. Both texts come
            // from the same item, so the generated identity does not disturb the comparison.
            ASSERT_EQ(item->toString(), before) << "byte " << offset << " = " << value;
        }
}
