/*
 * Checks the factory's table against a separately written list of types, kinds, names and
 * four-character ids. The same list drives direct creation through the factory and a walk over the
 * instances an initialised manager holds at its group, slot and model addresses. Rows the factory
 * cannot create are skipped in both walks, so the count comparisons are what reveal a gap. Modules
 * made directly belong to the test and are freed through unique_ptr, while the manager's instances
 * are only borrowed.
 */
#include "dsp/framework/KSFXVst.h"
#include "effects/manager/TUEffectFactory.h"
#include "effects/manager/TUEffectManager.h"
#include "ManagerFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
using F = CTUEffectFactory;

// Type and kind are the arguments given to the factory; the id is the text form of the module's
// uniqueID. A null name or id leaves that check out.
struct Expected
{
    int type;
    int kind;
    const char* name;
    const char* id;
};

// The position is the kind, so the order matters. Names are compared exactly, including the
// leading space of the last one.
const char* const kPedals[18][2] = {
    { "COMP LE", "PCML" },      { "ACOUSTIC LE", "PACL" }, { "VOLUME", "PVOL" },        { "NORB WAH", "PWNW" },
    { "AUTO WAH", "PWAW" },     { "U-VIBE", "PPUV" },      { "BLK ORG PHASE", "PBOP" }, { "OCTAVE", "POCT" },
    { "RING MODULATOR", "PRGM" }, { "TREBLE BOOST", "PDTB" }, { "TUBE OD", "PDTO" },    { "SUPER OD", "PDSO" },
    { "BOUTIQUE", "PDBT" },     { "FAT DIST", "PDFD" },    { "ORANGE DIST", "PDOD" },   { "METAL DIST", "PMDT" },
    { "FUZZ", "PDFZ" },         { " OCTAFUZZ", "PDOF" },
};

// Every instance the manager makes, with the name and id its module reports.
std::vector<Expected> expectedRows()
{
    std::vector<Expected> rows;
    // Each kind gives two rows, one per pedal type, so 18 kinds become 36 rows.
    for (int kind = 0; kind < 18; ++kind)
    {
        rows.push_back({ F::kTypePedal1, kind, kPedals[kind][0], kPedals[kind][1] });
        rows.push_back({ F::kTypePedal2, kind, kPedals[kind][0], kPedals[kind][1] });
    }
    // Numbers the kinds by position, starting at 0 for each call: "RECTO" is the tenth amp and so
    // kind 9. Inserting a model in the middle renumbers all that follow it.
    const auto add = [&rows](int type, std::initializer_list<std::pair<const char*, const char*>> models) {
        int kind = 0;
        for (const auto& [name, id] : models)
            rows.push_back({ type, kind++, name, id });
    };
    add(F::kTypeAmp, { { "KT12", "AKT1" }, { "KT12TB", "AK1T" }, { "KT24", "AKT2" }, { "KT24TB", "AK2T" },
                       { "UK BLUES", "AUKB" }, { "UK 68P", "AUK6" }, { "UK 80S", "AUK8" }, { "UK 90S", "AUK9" },
                       { "UK MODERN", "AUKM" }, { "RECTO", "ARCT" }, { "US HIGAIN", "AUSH" },
                       { "BOUTIQUE OD", "ABOD" }, { "BOUTIQUE CL", "ABCL" }, { "BLACK 2X12", "AB22" },
                       { "TWEED 1X12", "AT12" }, { "TWEED 4X10", "AT41" }, { "JVM", "AJHM" }, { "VH4", "AVB4" },
                       { "ECSTASY", "AECS" } });
    // Ids are not unique here: kinds 3, 4 and 7 share CB21, and kinds 6 and 8 share CNK2. Only the
    // name tells those models apart.
    add(F::kTypeCabinet, { { "CAB TWEED 1X8", "CT18" }, { "CAB TWEED 1X12", "CT12" }, { "CAB TWEED 4X10", "CT41" },
                           { "CAB BLACK 2X10", "CB21" }, { "CAB BLACK 2X12", "CB21" }, { "CAB NORB KT12", "CNK1" },
                           { "CAB NORB KT24", "CNK2" }, { "CAB KX100H", "CB21" }, { "CAB NORB KC410", "CNK2" },
                           { "CAB UK H30 4X12", "CUH3" }, { "CAB UK T75 4X12", "CUT7" },
                           { "CAB US V30 4X12", "CUV3" } });
    add(F::kTypeModulation, { { "CLASSIC CHORUS", "MCCC" }, { "MULTI TAP CHORUS", "MMTC" },
                              { "STEREO CHORUS", "MCST" }, { "CLASSIC FLANGER", "MCCF" }, { "BI CHORUS", "MCBC" },
                              { "DUO PHASE", "MDPS" }, { "TEXTREM", "MTXT" }, { "ROTARY", "MRTY" },
                              { "PITCH SHIFTER", "MPST" }, { "MOD DELAY", "MCDL" }, { "FILTRON", "MTMF" },
                              { "TALK MOD", "MTMT" } });
    // "MOD DELAY" is also a modulation name; the ids DEMD and MCDL separate the two.
    add(F::kTypeDelay, { { "ECHO PLUS", "DEEP" }, { "MULTI HEAD", "DEMH" }, { "ANALOG DELAY", "DEAD" },
                         { "MOD DELAY", "DEMD" }, { "SWEEP DELAY", "DESD" }, { "STEREO DELAY", "DDSD" },
                         { "CROSS DELAY", "DDCD" }, { "2TAP DELAY", "DD2T" }, { "RHYTHM DELAY", "DDRH" },
                         { "HOLD DELAY", "DHDH" }, { "REVERSE DELAY", "DHDR" } });
    add(F::kTypeReverb, { { "SLAP", "RSLP" }, { "GATE", "RGAT" }, { "SPRING 1", "RSP1" }, { "SPRING 2", "RSP2" },
                          { "PLATE 1", "RPL1" }, { "PLATE 2", "RPL2" }, { "CHAMBER 1", "RCH1" },
                          { "CHAMBER 2", "RCH2" }, { "ROOM 1", "RRM1" }, { "ROOM 2", "RRM2" }, { "HALL 1", "RHL1" },
                          { "HALL 2", "RHL2" }, { "HD-ROOM", "RORM" }, { "HD-CHAMBER", "ROCM" },
                          { "HD-HALL", "ROHL" } });
    // The mixers and the metronome report no effect name of their own: null skips the name check.
    rows.push_back({ F::kTypeMixer, 0, nullptr, "MIX3" });
    rows.push_back({ F::kTypeMixer, 1, nullptr, "MIX5" });
    rows.push_back({ F::kTypeCountingStart, 0, nullptr, "QPCS" });
    // Shares its id with the ring modulator pedal, so the name check is what distinguishes them.
    rows.push_back({ F::kTypeTuner, 0, "Pm50", "PRGM" });
    rows.push_back({ F::kTypeNoiseReduction, 0, "NOISE REDUCTION", "NSRD" });
    rows.push_back({ F::kTypeHighPass, 0, "HPF", "HPFT" });
    rows.push_back({ F::kTypePickup, 0, "PICKUP", "PICK" });
    // With neither name nor id to compare, this row checks just that the module is created and
    // that its object pointer is right.
    rows.push_back({ F::kTypeMetronome, 0, nullptr, nullptr });
    rows.push_back({ F::kTypeCanceler, 0, nullptr, "QPGC" });
    rows.push_back({ F::kTypeVocalEcho, 0, "ECHO", "ECHO" });
    rows.push_back({ F::kTypeLoudness, 0, "LOUDNESS", "LOUD" });
    rows.push_back({ F::kTypeEmphasis, 0, "EMPHASIS MONO", "SHEM" });
    rows.push_back({ F::kTypeDeEmphasis, 0, "DE EMPHASIS", "SEDE" });
    rows.push_back({ F::kTypeProgramLevel, 0, "PROGRAM LEVEL", "PGLV" });
    // The list comes to 119 rows: 36 for pedals, 69 from the five model lists and 14 added one by
    // one.
    return rows;
}

// Unpacks the id from the highest byte down, so 0x414B5431 reads "AKT1". The unsigned copy keeps
// the shifts free of sign bits.
std::string fourChar(VstInt32 id)
{
    const auto u = static_cast<std::uint32_t>(id);
    return { static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u) };
}

std::string effectName(AudioEffectX& module)
{
    // One char longer than the capacity and zero-filled, so the text is still terminated if a
    // module fills the whole capacity.
    char name[CKSFXVst::kEffectNameCapacity + 1] = {};
    module.getEffectName(name);
    return name;
}

// Creates and frees a module for each row to find out which ones exist; the unique_ptr lives just
// for the if statement.
int numCreatableRows()
{
    int count = 0;
    for (const auto& row : expectedRows())
        if (std::unique_ptr<AudioEffectX> module { F::Create(nullptr, row.type, row.kind) })
            ++count;
    return count;
}
} // namespace

TEST(EffectFactory, EveryRowMakesTheModuleWithItsNameAndId)
{
    int made = 0;
    for (const auto& row : expectedRows())
    {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " kind " << row.kind);
        std::unique_ptr<AudioEffectX> module { F::Create(nullptr, row.type, row.kind) };
        if (module == nullptr)
            continue; // not in the table yet
        ++made;
        if (row.name != nullptr)
        {
            EXPECT_EQ(effectName(*module), row.name);
        }
        if (row.id != nullptr)
        {
            EXPECT_EQ(fourChar(module->getAeffect()->uniqueID), row.id);
        }
        // The C structure must point back to its C++ object, since a VST host holds the structure
        // and calls reach the module through that pointer.
        EXPECT_EQ(module->getAeffect()->object, module.get());
    }
    // Pedal rows serve both pedal slots.
    int tableInstances = 0;
    // The table is counted the way the expected list is: a pedal row counts twice. A table row
    // that no expected row reaches makes this total larger than made.
    for (int i = 0; i < F::GetNumRows(); ++i)
        tableInstances += F::GetRows()[i].m_iType == F::kTypePedal1 ? 2 : 1;
    EXPECT_EQ(made, tableInstances) << "every table row is one of the expected rows";
}

// The factory does not clamp, in contrast to GetVstInstance, which turns a model that is too large
// into the last one.
TEST(EffectFactory, PairsOutsideTheTableGiveNull)
{
    const std::pair<int, int> outside[] = { { 15, 2 }, { 15, -1 }, { 20, 0 }, { -1, 0 }, { 3, 18 },
                                            { 4, -1 }, { 5, 19 },  { 6, 12 }, { 8, 12 }, { 9, 11 }, { 10, 15 } };
    for (const auto& [type, kind] : outside)
    {
        EXPECT_EQ(CTUEffectManager::CreateVstInstance(nullptr, type, kind), nullptr)
            << "type " << type << " kind " << kind;
    }
    // A single module ignores the kind.
    std::unique_ptr<AudioEffectX> echo { F::Create(nullptr, F::kTypeVocalEcho, 7) };
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(effectName(*echo), "ECHO");
}

// Exact once every module class has its row; until then the missing rows are
// listed by EveryRowMakesTheModuleWithItsNameAndId's skips.
TEST(EffectFactory, TableHoldsEveryInstance)
{
    // Counts expected rows that can be created, so a missing table row and a missing expected row
    // both make it fall short of the constant.
    EXPECT_EQ(numCreatableRows(), CTUEffectManager::kNumInstances);
}

TEST_F(ManagerFixture, InitializeMakesOneInstancePerTableRowAtItsAddress)
{
    // Chain slot → factory type, for the multi-model slots.
    const int typeOfSlot[9] = { -1, F::kTypePedal1, F::kTypePedal2, F::kTypeAmp, F::kTypeCabinet, -1,
                                F::kTypeModulation, F::kTypeDelay, F::kTypeReverb };
    std::vector<AudioEffectX*> seen;
    for (const auto& row : expectedRows())
    {
        AudioEffectX* instance = nullptr;
        for (int slot = 0; slot < 9; ++slot)
            if (typeOfSlot[slot] == row.type)
                instance = manager->GetVstInstance(0, slot, row.kind);
        // Indexed by factory type and giving the manager's group; the first entry, for example,
        // sends type 0 to group 1. A -1 marks types that are found through a chain slot or by one
        // of the explicit branches.
        const int groupOfType[F::kNumTypes] = { 1, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1, 3, 4, 5, 6, -1, 9, 10, -1, 12 };
        // The two mixers are separate groups, not models of one: kind 0 is in group 7 and kind 1
        // in group 8.
        if (row.type == F::kTypeMixer)
            instance = manager->GetVstInstance(7 + row.kind, 0, 0);
        else if (row.type == F::kTypeProgramLevel)
            instance = manager->GetVstInstance(0, 0, 0);
        else if (row.type == F::kTypeNoiseReduction)
            instance = manager->GetVstInstance(0, 5, 0);
        else if (groupOfType[row.type] > 0)
            instance = manager->GetVstInstance(groupOfType[row.type], 0, 0);

        // A fresh module from the factory shows what the address should hold, and whether it
        // should hold anything at all.
        std::unique_ptr<AudioEffectX> reference { F::Create(nullptr, row.type, row.kind) };
        SCOPED_TRACE(testing::Message() << "type " << row.type << " kind " << row.kind);
        ASSERT_EQ(instance != nullptr, reference != nullptr);
        if (instance == nullptr)
            continue;
        EXPECT_EQ(effectName(*instance), effectName(*reference));
        EXPECT_EQ(instance->getAeffect()->uniqueID, reference->getAeffect()->uniqueID);
        // Compares pointers because name and id cannot prove this: both pedal slots hold modules
        // that report the same ones.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), instance), 0) << "each address has its own instance";
        seen.push_back(instance);
    }
    // Each creatable row must have added one instance, so a skipped address cannot go unnoticed.
    EXPECT_EQ(static_cast<int>(seen.size()), numCreatableRows());
}
