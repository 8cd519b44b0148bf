/*
 * Turns a hardware program file, single or bank, into "Effect_300" items and adds them to the
 * selected source list of the library. ReadRecords cuts the file into fixed-size byte records,
 * BuildItem makes one XML item from each, and its Convert helpers look up the type bytes in
 * constant tables that give the model, its parameters and its expression-pedal targets. BuildItem
 * decodes the pedal assignment into m_expression before it calls the helpers, because each module
 * family compares its own group with it. The Routing element holds the chain as Order1 to Order9;
 * several steps edit it in turn, so their sequence matters.
 */
#include "legacy/kestra/TUImportKestraProgram.h"

#include "legacy/TUUpgradeSupport.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVXmlFile.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

// An offset outside the record reads as 0, so the table-driven reads need no bounds checks of
// their own.
int tagKSLEOrgProgParam::Byte(int offset) const
{
    return offset >= 0 && offset < kSize ? bytes[offset] : 0;
}

// High byte first: bytes 1 and 44 give 1 * 256 + 44 = 300. The result is between 0 and 65535, and
// at the last offset the low byte reads as 0.
int tagKSLEOrgProgParam::WordBE(int offset) const
{
    return (Byte(offset) << 8) | Byte(offset + 1);
}

// Bit 0 is the least significant one. Byte 10 packs the module switches this way, bits 0 to 5.
bool tagKSLEOrgProgParam::Bit(int offset, int bit) const
{
    return ((Byte(offset) >> bit) & 1) != 0;
}

namespace
{
// Chain slots of the guitar program.
enum Slot
{
    // These numbers are written out as module IDs, as Order values and as the pedal's
    // TargetModule, and they also select the slot in the upgrade helpers. Changing one changes the
    // stored format.
    kSlotGain = 0,
    kSlotPedal1 = 1,
    kSlotPedal2 = 2,
    kSlotAmp = 3,
    kSlotCabinet = 4,
    kSlotNoiseReduction = 5,
    kSlotModulation = 6,
    kSlotDelay = 7,
    kSlotReverb = 8,
};

// The expression pedal's groups as byte 50 numbers them.
enum ExpressionGroup
{
    // The group is three bits wide, so 6 and 7 can occur too; they match no module family.
    kGroupNone = 0,
    kGroupPedal = 1,
    kGroupModulation = 2,
    kGroupDelay = 3,
    kGroupReverb = 4,
    kGroupAmp = 5,
};

// Compared with the whole of byte 50, not with its group or index. Its group bits are 0, so no
// module family claims the pedal and BuildItem sets the target itself.
constexpr int kVolumePedalAssignment = 1;
constexpr int kVolumePedalModel = 2;
constexpr int kProgramOrders = 9;

// A parameter value: a record byte with a shift, or a fixed value where the
// hardware has nothing to give.
struct ParamSource
{
    int offset; // -1: the fixed value
    // Doubles as the value itself when offset is -1.
    int shift;

    // The sum is not clamped: with a shift of -50, byte 30 gives -20 and byte 100 gives 50.
    int Read(const tagKSLEOrgProgParam& record) const { return offset < 0 ? shift : record.Byte(offset) + shift; }
};

constexpr ParamSource b(int offset, int shift = 0) { return { offset, shift }; }
constexpr ParamSource fixed(int value) { return { -1, value }; }

// Where an expression-pedal parameter index points in the model, and the
// shift its range takes with the parameter.
struct ExpressionTarget
{
    // The low three bits of byte 50. It is matched by value and is not a position in the table, so
    // a row may leave indexes out.
    int index;
    int targetParam;
    // Has to equal the shift of the parameter it targets, or the pedal would sweep another range
    // than the knob shows. With -50, a recorded range of 0 to 100 becomes -50 to 50.
    int rangeShift;
};

constexpr ExpressionTarget e(int index, int targetParam, int rangeShift = 0)
{
    return { index, targetParam, rangeShift };
}

enum class PedalRouting
{
    kKeep,
    kAfterAmpWhenAsked, // byte 18 = 1 moves the pedal behind amplifier and cabinet
    kDefaultOrder,
};

// Both limits fit the widest rows: the amplifier with seven parameters and the full delay list
// with six targets. A wider row stops the build in row().
constexpr int kMaxParams = 7;
constexpr int kMaxTargets = 6;

// One hardware type translated to a model. The arrays have a fixed size and their unused tail is
// zero-filled, which would read as "record byte 0" or "index 0", so loops must stop at numParams
// and numTargets, not at the array size.
struct ModelRow
{
    int model;
    std::array<ParamSource, kMaxParams> params;
    int numParams;
    std::array<ExpressionTarget, kMaxTargets> targets;
    int numTargets;
    PedalRouting routing = PedalRouting::kKeep;
};

// Both counts come from the lengths of the lists passed in, so a table row cannot disagree with
// its own numParams or numTargets.
template <std::size_t P, std::size_t T>
constexpr ModelRow row(int model, const ParamSource (&params)[P], const ExpressionTarget (&targets)[T],
                       PedalRouting routing = PedalRouting::kKeep)
{
    static_assert(P <= kMaxParams && T <= kMaxTargets, "row too wide");
    ModelRow r { model, {}, static_cast<int>(P), {}, static_cast<int>(T), routing };
    for (std::size_t i = 0; i < P; ++i)
        r.params[i] = params[i];
    for (std::size_t i = 0; i < T; ++i)
        r.targets[i] = targets[i];
    return r;
}

constexpr ExpressionTarget kFirstThree[] = { e(0, 0), e(1, 1), e(2, 2) };
constexpr ExpressionTarget kFirstFour[] = { e(0, 0), e(1, 1), e(2, 2), e(3, 3) };
// Index 4 lands on parameter 5, so parameter 4 of these six-parameter models cannot be reached
// from the pedal.
constexpr ExpressionTarget kFiveSkippingFour[] = { e(0, 0), e(1, 1), e(2, 2), e(3, 3), e(4, 5) };
constexpr ParamSource kPedalThree[] = { b(13), b(14), b(15) };
constexpr ParamSource kPedalFive[] = { b(13), b(14), b(15), b(16), b(17) };
constexpr ParamSource kModSix[] = { b(20), b(21), b(22), b(23), b(24), b(25) };

// Pedal types 0..15 (byte 12). Types 7..12, 14 and 15 are the drive pedals.
const ModelRow kPedalRows[] = {
    row(0, { b(13), b(14) }, { e(0, 0), e(1, 1) }),
    row(1, { b(13), b(14), b(15), b(17) }, kFirstThree),
    row(3, { b(14), b(15), b(16), b(17) }, { e(0, 2) }, PedalRouting::kAfterAmpWhenAsked),
    row(5, { b(13, -50), b(14), b(15) }, { e(0, 0, -50), e(1, 1) }, PedalRouting::kDefaultOrder),
    row(6, kPedalFive, kFirstFour, PedalRouting::kAfterAmpWhenAsked),
    row(7, kPedalThree, kFirstThree),
    row(8, { b(13), b(14), b(15), b(16) }, kFirstFour),
    row(9, kPedalThree, kFirstThree),
    row(10, kPedalThree, kFirstThree),
    row(11, kPedalThree, kFirstThree),
    row(12, kPedalThree, kFirstThree),
    row(13, kPedalThree, kFirstThree),
    row(14, kPedalThree, kFirstThree),
    row(15, kPedalFive, { e(0, 0), e(1, 1), e(2, 2), e(3, 3), e(4, 4) }),
    row(16, kPedalThree, kFirstThree),
    row(17, kPedalThree, kFirstThree),
};

// Modulation types 0..10 (byte 19); model 2 is never produced.
const ModelRow kModulationRows[] = {
    row(0, { b(20), b(21), b(23), b(24) }, kFirstThree),
    row(1, { b(20), b(21), b(23), b(25) }, { e(0, 0), e(1, 1), e(2, 3) }),
    row(3, kModSix, kFiveSkippingFour),
    row(4, kModSix, kFiveSkippingFour),
    row(5, { b(20), b(21), b(22), b(23), b(24) }, kFirstFour),
    row(6, { b(20, -50), b(21), b(24), b(25) }, { e(0, 0, -50), e(1, 1), e(2, 3) }),
    row(7, { b(20, -45), b(21), b(23, -45), b(24), fixed(0) }, { e(0, 0, -45), e(1, 1), e(2, 2, -45), e(3, 3) }),
    row(8, { b(20), b(21), b(23), b(24), b(25) }, { e(0, 0), e(1, 1), e(2, 3), e(3, 4) }),
    row(9, kModSix, kFiveSkippingFour),
    row(10, kModSix, kFiveSkippingFour),
    row(11, kModSix, { e(0, 0), e(1, 1), e(2, 3), e(3, 5) }),
};

// Delay types 0..10 (byte 26): the model is the type. Parameters 1 to 3
// (time, bytes 29 and 30) are common to all and written first; these rows
// hold parameter 4 on.
constexpr ExpressionTarget kDelayFull[] = { e(0, 6), e(1, 0), e(2, 1), e(3, 2), e(4, 3), e(5, 4) };
// There is no entry for index 5 here: a pedal set to it gets its TargetModule but no TargetParam,
// Min or Max.
constexpr ExpressionTarget kDelayStereo[] = { e(0, 6), e(1, 1), e(2, 2), e(3, 3), e(4, 4) };
constexpr ExpressionTarget kDelayTap[] = { e(0, 7), e(1, 1), e(2, 2), e(3, 3), e(4, 5) };
constexpr ParamSource kDelay32And33[] = { b(32), b(33) };
constexpr ParamSource kDelay31And33[] = { b(31), b(33) };
constexpr ParamSource kDelay31To33[] = { b(31), b(32), b(33) };

// Rows are found by position, so row n must stay the one for type n. Their first parameter is
// written as Param4: type 7 puts byte 31 in Param4, byte 32 in Param5 and byte 33 in Param6.
const ModelRow kDelayRows[] = {
    row(0, kDelay32And33, kDelayFull),
    row(1, kDelay32And33, { e(0, 6), e(1, 1), e(2, 2), e(3, 4) }),
    row(2, { b(33) }, { e(0, 5), e(1, 0), e(2, 1), e(3, 2), e(4, 3) }),
    row(3, kDelay32And33, kDelayFull),
    row(4, kDelay32And33, kDelayFull),
    row(5, kDelay31And33, kDelayStereo),
    row(6, kDelay31And33, kDelayStereo),
    row(7, kDelay31To33, kDelayTap),
    row(8, kDelay31To33, kDelayTap),
    row(9, { b(33), fixed(0) }, { e(0, 6), e(1, 1), e(2, 2), e(3, 3) }),
    row(10, { b(33) }, { e(0, 5), e(1, 1), e(2, 2) }),
};
// ConvertDelayLe starts the row's parameters at this count plus 1. It must match the number of
// parameters written there beforehand, or the row would overwrite them or leave a gap.
constexpr int kDelayCommonParams = 3;

// Reverb types 0..8 (byte 34): 0 is model 0, t above it model t + 1 (the
// gate, model 1, is never produced). Parameters and targets are the same for
// every type; byte 39 is skipped.
constexpr int kReverbTypes = 9;
constexpr ParamSource kReverbParams[] = { b(35), b(36), b(37), b(38), b(40) };
constexpr ExpressionTarget kReverbTargets[] = { e(0, 5), e(1, 0), e(2, 1), e(3, 2), e(4, 4) };

// Amplifier: the model is byte 41 itself.
constexpr int kAmpModels = 19;
constexpr ParamSource kAmpParams[] = { b(42), b(43), b(44), b(45), b(46), b(47), b(48) };
constexpr ExpressionTarget kAmpTargets[] = { e(0, 0), e(1, 1) };

// Cabinet: hardware 0..7 are models 0..7, 8..10 skip model 8.
constexpr int kCabinetLastDirect = 7;
// Skipping model 8 means hardware 8, 9 and 10 become models 9, 10 and 11.
constexpr int kCabinetLastHardware = 10;

// Foot-switch targets of control-pedal bytes 0..12.
constexpr int kControlPedalTargets[] = { 0, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15 };

// The order bytes of the chain's tail (modulation 6, delay 7, reverb 8).
constexpr int kChainTails[][3] = { { 6, 7, 8 }, { 6, 8, 7 }, { 7, 6, 8 }, { 7, 8, 6 }, { 8, 6, 7 }, { 8, 7, 6 } };

// Positions count from 1, up to kProgramOrders.
juce::String orderKey(int position)
{
    return "Order" + juce::String(position);
}

juce::String paramKey(int n)
{
    return "Param" + juce::String(n);
}

// Writes consecutive positions from first and leaves the others alone: first 2 with five values
// touches Order2 to Order6.
void setOrders(juce::XmlElement& routing, int first, std::initializer_list<int> values)
{
    int position = first;
    for (int value : values)
        routing.setAttribute(orderKey(position++), value);
}

// The row's entry i goes to Param(firstParam + i), so a family with parameters of its own can
// write those first and start the row behind them.
void setParams(juce::XmlElement& module, const ModelRow& r, const tagKSLEOrgProgParam& record, int firstParam)
{
    for (int i = 0; i < r.numParams; ++i)
        module.setAttribute(paramKey(firstParam + i), r.params[static_cast<std::size_t>(i)].Read(record));
}

void setModel(juce::XmlElement& module, int slot, int model)
{
    module.setAttribute("Model", model);
    module.setAttribute("ModelName", Tumbra::upgrade::modelFullName(slot, model));
}

// The version and parameter count of the model the element names (model 0
// when no model was set).
void finishModule(juce::XmlElement& module, int slot)
{
    // Has to run after the model is set. A type without a row leaves Model absent, and the version
    // and count are then those of model 0.
    const int model = module.getIntAttribute("Model", 0);
    module.setAttribute("FxVersion", Tumbra::upgrade::instanceVersion(slot, model));
    module.setAttribute("NumParams", Tumbra::upgrade::numVstParams(slot, model));
}

// Connected and bypassed are separate switches: most families map their bit of byte 10 to the
// first, amplifier and cabinet to the second.
void beginModule(juce::XmlElement& module, int slot, bool connected, bool bypassed)
{
    module.setAttribute("ID", slot);
    module.setAttribute("IsConnected", connected ? 1 : 0);
    module.setAttribute("IsBypassed", bypassed ? 1 : 0);
}

// A model-0 module with one parameter from the record (gain, noise
// reduction, the second pedal).
void setFixedModule(juce::XmlElement& module, int slot, int model, bool connected)
{
    // Parameters are left to the caller, which writes them afterwards.
    module.setAttribute("ID", slot);
    module.setAttribute("FxVersion", Tumbra::upgrade::instanceVersion(slot, model));
    module.setAttribute("IsConnected", connected ? 1 : 0);
    module.setAttribute("IsBypassed", 0);
    module.setAttribute("NumParams", Tumbra::upgrade::numVstParams(slot, model));
    setModel(module, slot, model);
}

// The size of a regular file, or -1 when the path names none.
long long regularFileSize(const juce::File& file)
{
    // stat follows symbolic links, so a link to a regular file counts as one. A failed call and
    // any other kind of path both give -1, which keeps them apart from an empty file of size 0.
    struct stat status {};
    if (stat(file.getFullPathName().toRawUTF8(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}
} // namespace

namespace
{
// Borrows the assignment and the pedal element without owning them; an instance lives only for the
// one call in convertModule.
class FamilyConversion
{
public:
    FamilyConversion(const CTUImportKestraProgram::ExpressionAssignment& assignment, juce::XmlElement* expPedal)
        : m_assignment(assignment)
        , m_expPedal(expPedal)
    {
    }

    // Steps 2 to 4 of every module family: the expression target's module
    // whatever the type, then the model and its parameters, then the
    // target parameter and its range when the model lists the index.
    void Apply(juce::XmlElement& module, int slot, int group, const ModelRow* r,
               const tagKSLEOrgProgParam& record, int firstParam) const
    {
        // A null pedal, or an assignment to another group, still converts the module but leaves
        // the pedal element untouched. At most one family matches, so the families cannot
        // overwrite each other's target.
        const bool targeted = m_expPedal != nullptr && group != kGroupNone && m_assignment.group == group;
        if (targeted)
            m_expPedal->setAttribute("TargetModule", slot);
        if (r == nullptr)
            return;
        setModel(module, slot, r->model);
        setParams(module, *r, record, firstParam);
        if (!targeted)
            return;
        // An index the row does not list ends the loop without a match, and TargetParam, Min and
        // Max are not written.
        for (int i = 0; i < r->numTargets; ++i)
        {
            const auto& target = r->targets[static_cast<std::size_t>(i)];
            if (target.index != m_assignment.index)
                continue;
            m_expPedal->setAttribute("TargetParam", target.targetParam);
            // The recorded limits are unsigned 16-bit values, but the addition is done in int, so
            // a negative shift gives a negative limit and does not wrap around.
            m_expPedal->setAttribute("Min", m_assignment.minimum + target.rangeShift);
            m_expPedal->setAttribute("Max", m_assignment.maximum + target.rangeShift);
            return;
        }
    }

private:
    const CTUImportKestraProgram::ExpressionAssignment& m_assignment;
    juce::XmlElement* m_expPedal;
};

// Null stands for a type beyond the table. Apply then writes neither model nor parameters, while
// the switches, version and parameter count are still set.
template <std::size_t N>
const ModelRow* rowOfType(const ModelRow (&rows)[N], int type)
{
    return type >= 0 && type < static_cast<int>(N) ? &rows[type] : nullptr;
}
} // namespace

// The result is empty only when the path names no regular file or it cannot be opened. Otherwise
// there is one record, or kBankPrograms of them for a bank.
std::vector<tagKSLEOrgProgParam> CTUImportKestraProgram::ReadRecords(const juce::File& file)
{
    std::vector<tagKSLEOrgProgParam> records;
    // Only a regular file: a pipe or device named ".kslp" must not block
    // the message thread.
    const auto size = regularFileSize(file);
    if (size < 0)
        return records;
    std::FILE* stream = std::fopen(file.getFullPathName().toRawUTF8(), "rb");
    if (stream == nullptr)
        return records;

    // Only the exact size marks a bank. A file of any other length is read as a single program,
    // and bytes beyond its first record are ignored.
    const bool bank = size == kBankFileSize;
    const int count = bank ? kBankPrograms : 1;
    // Zero-filled, and the read is limited to the header and the wanted records. The number of
    // bytes really read, not the size asked for before, decides how much is copied.
    std::array<std::uint8_t, kBankFileSize> data {};
    const auto length = std::fread(data.data(), 1, static_cast<std::size_t>(kHeaderSize + count * tagKSLEOrgProgParam::kSize), stream);
    std::fclose(stream);

    records.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // The comparison with length below must come before the subtraction: both are unsigned,
        // and a file that ends inside the header would otherwise give a huge count instead of 0.
        const auto start = static_cast<std::size_t>(kHeaderSize + i * tagKSLEOrgProgParam::kSize);
        // A single program's missing bytes stay 0.
        const auto available = start < length ? std::min<std::size_t>(length - start, tagKSLEOrgProgParam::kSize) : 0;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(start), available, records[static_cast<std::size_t>(i)].bytes);
    }
    return records;
}

namespace
{
// The common steps of a module family: switches, the expression target and
// the model's parameters, then the instance's version and parameter count.
void convertModule(const CTUImportKestraProgram::ExpressionAssignment& assignment, juce::XmlElement& module,
                   juce::XmlElement* expPedal, int slot, int group, bool connected, bool bypassed, const ModelRow* r,
                   const tagKSLEOrgProgParam& record, int firstParam = 1)
{
    // The sequence is fixed: Apply sets Model, and finishModule reads it back to find the version
    // and parameter count.
    beginModule(module, slot, connected, bypassed);
    FamilyConversion(assignment, expPedal).Apply(module, slot, group, r, record, firstParam);
    finishModule(module, slot);
}
} // namespace

void CTUImportKestraProgram::ConvertPedalLe(juce::XmlElement* pedal1, juce::XmlElement* routing,
                                            juce::XmlElement* expPedal, const tagKSLEOrgProgParam* record)
{
    if (pedal1 == nullptr || record == nullptr)
        return;
    // Byte 12 is the hardware type, not the model: type 2 is model 3, for example.
    const ModelRow* r = rowOfType(kPedalRows, record->Byte(12));
    convertModule(m_expression, *pedal1, expPedal, kSlotPedal1, kGroupPedal, record->Bit(10, 0), false, r, *record);
    // The module is already converted here. An unknown type or a null routing only means that the
    // chain order stays as it was.
    if (r == nullptr || routing == nullptr)
        return;
    // Starting from 0, 1, 2, 3, 4, 5, this gives 0, 2, 3, 4, 1, 5: the first pedal now follows
    // amplifier and cabinet and still precedes the noise reduction. Order1 is not touched, because
    // BuildItem relies on the gain being there.
    if (r->routing == PedalRouting::kAfterAmpWhenAsked && record->Byte(18) == 1)
        setOrders(*routing, 2, { 2, 3, 4, 1, 5 });
    else if (r->routing == PedalRouting::kDefaultOrder)
        setOrders(*routing, 2, { 1, 2, 3, 4, 5 });
}

void CTUImportKestraProgram::ConvertModLe(juce::XmlElement* modulation, juce::XmlElement* expPedal,
                                          const tagKSLEOrgProgParam* record)
{
    if (modulation == nullptr || record == nullptr)
        return;
    // Bit 1 of byte 10 switches the modulation on. When it is off the module is marked
    // unconnected, yet model and parameters are converted all the same.
    convertModule(m_expression, *modulation, expPedal, kSlotModulation, kGroupModulation, record->Bit(10, 1), false,
                  rowOfType(kModulationRows, record->Byte(19)), *record);
}

void CTUImportKestraProgram::ConvertDelayLe(juce::XmlElement* delay, juce::XmlElement* expPedal,
                                            const tagKSLEOrgProgParam* record)
{
    if (delay == nullptr || record == nullptr)
        return;
    // Time and the next two bytes are the same for every type.
    delay->setAttribute(paramKey(1), record->WordBE(27));
    // Written before the type is looked up, so these three values are present even when byte 26
    // names no known type.
    delay->setAttribute(paramKey(2), record->Byte(29));
    delay->setAttribute(paramKey(3), record->Byte(30));
    convertModule(m_expression, *delay, expPedal, kSlotDelay, kGroupDelay, record->Bit(10, 2), false,
                  rowOfType(kDelayRows, record->Byte(26)), *record, kDelayCommonParams + 1);
}

void CTUImportKestraProgram::ConvertReverbLe(juce::XmlElement* reverb, juce::XmlElement* expPedal,
                                             const tagKSLEOrgProgParam* record)
{
    if (reverb == nullptr || record == nullptr)
        return;
    const int type = record->Byte(34);
    // The types differ only in the model number, so the row is built here instead of being kept in
    // a table: type 0 gives model 0, type 3 gives model 4. Type 9 and above also build a row, but
    // the call below passes null for it.
    const ModelRow r = row(type == 0 ? 0 : type + 1, kReverbParams, kReverbTargets);
    convertModule(m_expression, *reverb, expPedal, kSlotReverb, kGroupReverb, record->Bit(10, 3), false,
                  type < kReverbTypes ? &r : nullptr, *record);
}

void CTUImportKestraProgram::ConvertAmpLe(juce::XmlElement* amp, juce::XmlElement* expPedal,
                                          const tagKSLEOrgProgParam* record)
{
    if (amp == nullptr || record == nullptr)
        return;
    // A switched-off amplifier stays in the chain, bypassed.
    const int model = record->Byte(41);
    // Local to this call; convertModule uses the pointer only until it returns. A model number of
    // 19 or more is passed on as null, so no knob values are written.
    const ModelRow r = row(model, kAmpParams, kAmpTargets);
    convertModule(m_expression, *amp, expPedal, kSlotAmp, kGroupAmp, true, !record->Bit(10, 4),
                  model < kAmpModels ? &r : nullptr, *record);
}

void CTUImportKestraProgram::ConvertCabinetLe(juce::XmlElement* cabinet, const tagKSLEOrgProgParam* record)
{
    if (cabinet == nullptr || record == nullptr)
        return;
    beginModule(*cabinet, kSlotCabinet, true, !record->Bit(10, 5));
    const int hardware = record->Byte(49);
    // Hardware 5 stays model 5 and 9 becomes 10. Above 10 no Model is written, and finishModule
    // falls back to model 0 for the version and count.
    if (hardware <= kCabinetLastHardware)
        setModel(*cabinet, kSlotCabinet, hardware <= kCabinetLastDirect ? hardware : hardware + 1);
    finishModule(*cabinet, kSlotCabinet);
}

void CTUImportKestraProgram::ConvertCtlPdlLe(juce::XmlElement* controlPedal1, const tagKSLEOrgProgParam* record)
{
    if (controlPedal1 == nullptr || record == nullptr)
        return;
    // Byte 5 becomes target 8. A value above 12 writes no Target, while Factor is copied in either
    // case.
    const int target = record->Byte(55);
    if (target < static_cast<int>(std::size(kControlPedalTargets)))
        controlPedal1->setAttribute("Target", kControlPedalTargets[target]);
    controlPedal1->setAttribute("Factor", record->Byte(56));
}

// Works in stages that depend on each other: default routing, pedal assignment, module families,
// the volume pedal's move, and last the gain's move. It overwrites m_expression on each call, so
// nothing of one program's assignment carries over to the next.
std::unique_ptr<juce::XmlElement> CTUImportKestraProgram::BuildItem(const tagKSLEOrgProgParam& record)
{
    auto item = std::make_unique<juce::XmlElement>("Item");
    auto routing = std::make_unique<juce::XmlElement>("Routing");
    auto pedal1 = std::make_unique<juce::XmlElement>("Pedal1");
    auto pedal2 = std::make_unique<juce::XmlElement>("Pedal2");
    auto amp = std::make_unique<juce::XmlElement>("Amp");
    auto cabinet = std::make_unique<juce::XmlElement>("Cabinet");
    auto noiseReduction = std::make_unique<juce::XmlElement>("NoiseReduction");
    auto modulation = std::make_unique<juce::XmlElement>("Modulation");
    auto delay = std::make_unique<juce::XmlElement>("Delay");
    auto reverb = std::make_unique<juce::XmlElement>("Reverb");
    auto programLevel = std::make_unique<juce::XmlElement>("ProgramLevel");
    auto expPedal = std::make_unique<juce::XmlElement>("ExpPedal");
    auto controlPedal1 = std::make_unique<juce::XmlElement>("ControlPedal1");
    auto controlPedal2 = std::make_unique<juce::XmlElement>("ControlPedal2");
    auto gain = std::make_unique<juce::XmlElement>("Gain");

    // The name: up to 8 bytes, ending at the first 0, as Latin-1 (the
    // framework refuses non-ASCII bytes as a char* text).
    juce::String name;
    // The cast takes each byte as the character of the same number, so 0xE9 becomes U+00E9. A name
    // that fills all 8 bytes needs no closing 0.
    for (int i = 0; i < 8 && record.bytes[i] != 0; ++i)
        name += static_cast<juce::juce_wchar>(record.bytes[i]);
    name = CGRVXmlFile::CarriableText(name);

    item->setAttribute("ID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
    item->setAttribute("Type", "Effect_300");
    item->setAttribute("TumbraVersion", CTUGetVersion::getVersion(true));
    item->setAttribute("Name", name);

    routing->setAttribute("Module", kSlotPedal1);
    routing->setAttribute("ModuleName", Tumbra::upgrade::moduleFullName(kSlotPedal1));
    // The gain has to start at Order1: the shift at the end drops whatever stands there and puts
    // the gain last.
    setOrders(*routing, 1, { 0, 1, 2, 3, 4, 5 });
    // An order byte beyond the table keeps the first tail: without it the
    // program would lose three slots when the gain moves to the end.
    int tail = record.Byte(11);
    if (tail >= static_cast<int>(std::size(kChainTails)))
        tail = 0;
    // Byte 11 = 3 gives 7, 8, 6: delay, reverb, then modulation in Order7 to Order9.
    setOrders(*routing, 7, { kChainTails[tail][0], kChainTails[tail][1], kChainTails[tail][2] });

    // Bits 3 to 5 are the group and bits 0 to 2 the index: 20 is binary 010100, so group 2
    // (modulation), index 4. All four fields must be set before the first Convert call below,
    // which reads them.
    const int assignment = record.Byte(50);
    m_expression.group = static_cast<std::uint8_t>((assignment >> 3) & 7);
    m_expression.index = static_cast<std::uint8_t>(assignment & 7);
    m_expression.minimum = static_cast<std::uint16_t>(record.WordBE(51));
    m_expression.maximum = static_cast<std::uint16_t>(record.WordBE(53));
    // No assignment is stored explicitly as -1, with the recorded range kept. The value 1 is
    // handled further down, and groups 1 to 5 by their module family.
    if (assignment == 0)
    {
        expPedal->setAttribute("TargetModule", -1);
        expPedal->setAttribute("TargetParam", -1);
        expPedal->setAttribute("Min", m_expression.minimum);
        expPedal->setAttribute("Max", m_expression.maximum);
    }

    ConvertPedalLe(pedal1.get(), routing.get(), expPedal.get(), &record);

    pedal2->setAttribute("ID", kSlotPedal2);
    // Without a volume pedal the second slot is an unconnected model 0 that takes the same bytes
    // 13 and 14 as the first pedal.
    if (assignment != kVolumePedalAssignment)
    {
        setFixedModule(*pedal2, kSlotPedal2, 0, false);
        pedal2->setAttribute(paramKey(1), record.Byte(13));
        pedal2->setAttribute(paramKey(2), record.Byte(14));
    }

    ConvertModLe(modulation.get(), expPedal.get(), &record);
    ConvertDelayLe(delay.get(), expPedal.get(), &record);
    ConvertReverbLe(reverb.get(), expPedal.get(), &record);

    setFixedModule(*noiseReduction, kSlotNoiseReduction, 0, true);
    noiseReduction->setAttribute(paramKey(1), record.Byte(9));
    setFixedModule(*gain, kSlotGain, 0, true);
    gain->setAttribute(paramKey(1), record.Byte(8));

    ConvertAmpLe(amp.get(), expPedal.get(), &record);
    ConvertCabinetLe(cabinet.get(), &record);

    if (assignment == kVolumePedalAssignment)
    {
        // Only now, after every family has run, is the second pedal filled in for this case. It is
        // connected and fully open at 100, and the recorded range drives its first parameter.
        setFixedModule(*pedal2, kSlotPedal2, kVolumePedalModel, true);
        pedal2->setAttribute(paramKey(1), 100);
        expPedal->setAttribute("TargetModule", kSlotPedal2);
        expPedal->setAttribute("TargetParam", 0);
        expPedal->setAttribute("Min", m_expression.minimum);
        expPedal->setAttribute("Max", m_expression.maximum);

        // The volume pedal goes just behind the noise reduction: the orders
        // between it and the noise reduction move one position forward.
        int from = 0;
        // With Order1 to Order6 at 0, 1, 2, 3, 4, 5 the volume pedal is found at position 3 and
        // the noise reduction at 6. Positions 3 to 5 take 3, 4, 5 and position 6 takes 2, giving
        // 0, 1, 3, 4, 5, 2.
        for (int position = 1; position <= kProgramOrders; ++position)
        {
            // The default -1 equals no slot number, so an absent position is passed over.
            const int value = routing->getIntAttribute(orderKey(position), -1);
            if (value == kSlotPedal2)
                from = position;
            else if (value == kSlotNoiseReduction && from > 0)
            {
                // Runs upward so that each value is read before its own position is overwritten.
                for (int p = from; p < position; ++p)
                    routing->setAttribute(orderKey(p), routing->getIntAttribute(orderKey(p + 1)));
                routing->setAttribute(orderKey(position), kSlotPedal2);
                // The swap has changed the orders already scanned, and the pedal is in its place,
                // so the search ends here.
                break;
            }
        }
    }

    ConvertCtlPdlLe(controlPedal1.get(), &record);
    controlPedal2->setAttribute("Target", 0);
    controlPedal2->setAttribute("Factor", 6);

    // The gain goes to the end of the chain.
    for (int position = 1; position < kProgramOrders; ++position)
        routing->setAttribute(orderKey(position), routing->getIntAttribute(orderKey(position + 1), 0));
    // Fills the position the shift left doubled: 0, 1, 2, 3, 4, 5, 6, 7, 8 becomes 1, 2, 3, 4, 5,
    // 6, 7, 8, 0.
    routing->setAttribute(orderKey(kProgramOrders), kSlotGain);

    // Each release hands the element to the item, which deletes its children; the local pointers
    // are null afterwards. The sequence of this list is the sequence of the children in the item.
    for (auto* child : { &routing, &pedal1, &pedal2, &amp, &cabinet, &noiseReduction, &modulation, &delay, &reverb,
                         &programLevel, &gain, &expPedal, &controlPedal1, &controlPedal2 })
        item->addChildElement(child->release());
    return item;
}

// Returns 0 on every path, so the result does not tell how many programs came in.
int CTUImportKestraProgram::ImportKestraProgram(juce::File* file)
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (file == nullptr || library == nullptr)
        return 0;
    const auto records = ReadRecords(*file);
    if (records.empty())
        return 0;
    // Asked for once, so all programs of a bank go to the same list, the one updated after the
    // loop.
    CTUListData* target = library->GetSelectedSourceList(true);
    for (const auto& record : records)
    {
        // The library checks and keeps its own copy; a refused program is
        // dropped and the others still come in.
        const auto item = BuildItem(record);
        library->AddItem(*item, target, false, true);
    }
    // Runs once after the last program instead of once for each of them.
    library->UpdateLibrary(target);
    return 0;
}
