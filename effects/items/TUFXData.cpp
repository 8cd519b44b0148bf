/*
 * Moves a guitar program between the XML element of a library item and a program object in memory,
 * and tells whether the two have drifted apart. extract fills the program once from child
 * elements, repairs it through RestoreInvariants and keeps a copy as the baseline for
 * compareProgram. Later edits change the program while its child elements stay as they were until
 * syncData writes them back. The information attributes take another path: setInfo puts them
 * straight onto the element, and compareInfo holds them against a copy made at construction.
 */
#include "effects/items/TUFXData.h"

#include "effects/TUEffectAttributes.h"
#include "effects/items/TUItemXml.h"

#include <algorithm>
#include <cmath>

using namespace Tumbra::ItemXml;

namespace
{
// The "Type" written for item kinds 0 to 2.
const char* const kItemTypes[] = { "Effect", "EffectEx", "Effect_300" };

const char* const kRouting = "Routing";
const char* const kAutomation = "Automation";
const char* const kExpPedal = "ExpPedal";
const char* const kControlPedals[CTUGuitarProgram::kNumFootSwitches] = { "ControlPedal1", "ControlPedal2" };

// Foot-switch targets run from "OFF" (0) to the hold delay's hold (15), tap
// factor indices from 1/6 (0) to 4 (11).
constexpr int kHighestFootSWTarget = 15;
constexpr int kHighestFootSWFactor = 11;

constexpr std::size_t index(int i)
{
    return static_cast<std::size_t>(i);
}

juce::String numbered(const char* name, int n)
{
    return juce::String(name) + juce::String(n);
}

bool isPermutationOfSlots(const std::vector<int>& order)
{
    if (order.size() != index(kTUNumChainSlots))
        return false;
    std::array<bool, kTUNumChainSlots> seen {};
    for (const int slot : order)
    {
        // The range test has to come before the lookup in seen, which a slot such as 9 or -1 would
        // index out of bounds. Nine entries in range without a repeat leave no slot out; an order
        // ending in 7, 7 fails at the second 7.
        if (slot < 0 || slot >= kTUNumChainSlots || seen[index(slot)])
            return false;
        seen[index(slot)] = true;
    }
    return true;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

template <typename Value>
void readInto(Value& field, const std::optional<Value>& value)
{
    if (value)
        field = *value;
}
} // namespace

const char* const CTUFXData::sm_asInfoAttributes[17] = {
    "Name", "SongName", "Guitarist", "Artist", "Album", "Genre", "Composer", "Category", "Comment",
    "Description", "Compilation", "DiscNumber", "TotalDiscs", "TrackNumber", "TotalTracks", "Year", "BPM",
};

// The position in this list is the slot number, for reading and for writing. Reordering the tags
// would load the settings of existing files into other slots.
const char* const CTUFXData::sm_asSlotTags[kTUNumChainSlots] = {
    "Gain", "Pedal1", "Pedal2", "Amp", "Cabinet", "NoiseReduction", "Modulation", "Delay", "Reverb",
};

CTUFXData::CTUFXData(const juce::XmlElement& element)
    : CTUItemData(element)
    , m_pBaselineInfo(std::make_unique<juce::XmlElement>(element))
    , m_pSavedInfo(std::make_unique<juce::XmlElement>(element))
{
}

CTUFXData::~CTUFXData() = default;

CTUItemData* CTUFXData::Create(const juce::XmlElement& element)
{
    return new CTUFXData(element);
}

bool CTUFXData::extract()
{
    // A second read would throw away edits made since the first.
    if (m_bExtracted)
        return false;
    m_bExtracted = true;
    const auto* item = GetXml();
    if (item == nullptr)
        return false;

    // Starting from defaults gives everything the element leaves out a defined value, because
    // readInto skips missing ones. It also discards a program that setProgram stored before the
    // first read.
    m_program = CTUGuitarProgram();

    if (const auto* routing = findChild(*item, kRouting))
    {
        // The XML counts positions from 1 and the array from 0: Order1 goes to entry 0, Order9 to
        // entry 8. A missing position keeps its default, and if the mixture then names a slot
        // twice, RestoreInvariants puts back the whole default order.
        readInto(m_program.m_iSelectedSlot, readInteger(*routing, "Module"));
        for (int k = 1; k <= kTUNumChainSlots; ++k)
            readInto(m_program.m_aiOrder[index(k - 1)], readInteger(*routing, numbered("Order", k)));
    }

    ReadSlots(*item);

    if (const auto* automation = findChild(*item, kAutomation))
    {
        // Unlike Order and Param, the sets are numbered from 0, so the first is Set0.
        for (int i = 0; i < CTUGuitarProgram::kNumAutomationSets; ++i)
        {
            const auto* set = findChild(*automation, numbered("Set", i));
            if (set == nullptr)
                continue;
            auto& target = m_program.m_aAutomation[index(i)];
            readInto(target.m_iSlot, readInteger(*set, "Module"));
            readInto(target.m_iModel, readInteger(*set, "Model"));
            readInto(target.m_iParam, readInteger(*set, "Param"));
        }
    }

    ReadPedals(*item);
    // The repair has to come before the copy below: with the baseline taken from the repaired
    // program, values corrected here do not count as edits in compareProgram.
    RestoreInvariants(m_program);

    m_compareProgram = m_program;
    return true;
}

void CTUFXData::ReadSlots(const juce::XmlElement& item)
{
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        const auto* element = findChild(item, sm_asSlotTags[slot]);
        if (element == nullptr)
            continue;
        auto& module = m_program.m_aModules[index(slot)];
        readInto(module.m_iModel, readInteger(*element, "Model"));
        if (const auto bypassed = readBool(*element, "IsBypassed"))
            module.m_bOn = !*bypassed;
        // IsConnected has the opposite sense of IsBypassed and is read second, so it wins when
        // both are present: with both true the slot ends up on.
        readInto(module.m_bOn, readBool(*element, "IsConnected"));

        // Only the values the program can hold are read; a larger stored
        // count is taken as all ten.
        const int count = readInteger(*element, "NumParams").value_or(0);
        // A missing NumParams counts as 0, so no Param attribute is read even when some exist. A
        // stored 14 becomes 10 and a stored -2 becomes 0.
        module.m_iNumParams = std::clamp(count, 0, CTUModuleProgram::kNumStoredValues);
        for (int k = 1; k <= module.m_iNumParams; ++k)
            readInto(module.m_adValues[index(k - 1)], readReal(*element, numbered("Param", k)));
    }
}

void CTUFXData::ReadPedals(const juce::XmlElement& item)
{
    if (const auto* pedal = findChild(item, kExpPedal))
    {
        const auto slot = readInteger(*pedal, "TargetModule");
        const auto param = readInteger(*pedal, "TargetParam");
        // Slot and parameter are taken as a pair: a TargetModule of 3 without a TargetParam
        // changes neither.
        if (slot && param)
        {
            m_program.m_iPedalTargetSlot = *slot;
            m_program.m_iPedalTargetParam = *param;
        }
        readInto(m_program.m_dPedalMin, readReal(*pedal, "Min"));
        readInto(m_program.m_dPedalMax, readReal(*pedal, "Max"));
    }

    // The switch states are not stored: setFootSWTarget derives them from
    // the slots read before, also for a switch the program has no element
    // for, whose target stays as it is. Otherwise such a program would read
    // back different after its first save, which writes the elements.
    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
    {
        const auto* element = findChild(item, kControlPedals[n]);
        const auto target = element != nullptr ? readInteger(*element, "Target") : std::nullopt;
        m_program.setFootSWTarget(n, target.value_or(m_program.m_aFootSW[index(n)].m_iTarget));
        if (element != nullptr)
            readInto(m_program.m_aFootSW[index(n)].m_iFactor, readInteger(*element, "Factor"));
    }
}

void CTUFXData::RestoreInvariants(CTUGuitarProgram& program)
{
    const CTUGuitarProgram defaults;

    if (!isPermutationOfSlots(program.m_aiOrder))
        program.m_aiOrder = defaults.m_aiOrder;

    // A program from elsewhere may hold too few or too many slots. The resize drops extra ones and
    // appends default ones, so the loop can index all nine.
    program.m_aModules.resize(index(kTUNumChainSlots));
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        auto& module = program.m_aModules[index(slot)];
        module.m_iSlot = slot;
        module.m_iModel = std::clamp(module.m_iModel, 0, CTUEffectAttributes::GetHighestModel(slot));
        module.m_iNumParams = std::clamp(module.m_iNumParams, 0, CTUModuleProgram::kNumStoredValues);
        // Cuts longer lists to ten values and fills shorter ones with 0.0; four values are
        // followed by six zeros.
        module.m_adValues.resize(index(CTUModuleProgram::kNumStoredValues), 0.0);
        for (auto& value : module.m_adValues)
            value = finiteOr(value, 0.0);
    }

    if (program.m_iSelectedSlot < 0 || program.m_iSelectedSlot >= kTUNumChainSlots)
        program.m_iSelectedSlot = defaults.m_iSelectedSlot;

    // A pedal target is a slot and a parameter, or -1 and -1 for none.
    const bool pedalOff = program.m_iPedalTargetSlot == -1 && program.m_iPedalTargetParam == -1;
    // Slot 3 with parameter -1, or slot -1 with parameter 2, is neither off nor on a slot, so both
    // halves go back to the default together.
    const bool pedalOnSlot = program.m_iPedalTargetSlot >= 0 && program.m_iPedalTargetSlot < kTUNumChainSlots
        && program.m_iPedalTargetParam >= 0;
    if (!pedalOff && !pedalOnSlot)
    {
        program.m_iPedalTargetSlot = defaults.m_iPedalTargetSlot;
        program.m_iPedalTargetParam = defaults.m_iPedalTargetParam;
    }
    program.m_dPedalMin = finiteOr(program.m_dPedalMin, defaults.m_dPedalMin);
    program.m_dPedalMax = finiteOr(program.m_dPedalMax, defaults.m_dPedalMax);

    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
    {
        auto& footSwitch = program.m_aFootSW[index(n)];
        const auto& fallback = defaults.m_aFootSW[index(n)];
        // The target goes through setFootSWTarget so that the switch state is derived along with
        // it. The slots are repaired by now, so the state rests on their final content.
        if (footSwitch.m_iTarget < 0 || footSwitch.m_iTarget > kHighestFootSWTarget)
            program.setFootSWTarget(n, fallback.m_iTarget);
        if (footSwitch.m_iFactor < 0 || footSwitch.m_iFactor > kHighestFootSWFactor)
            footSwitch.m_iFactor = fallback.m_iFactor;
        footSwitch.m_iState = footSwitch.m_iState != 0 ? 1 : 0;
    }
}

void CTUFXData::syncData()
{
    auto* item = GetXml();
    // Before extract the program was not read from this element, and writing it would overwrite
    // what is stored there.
    if (item == nullptr || !m_bExtracted)
        return;

    auto& routing = findOrAppendChild(*item, kRouting);
    writeInteger(routing, "Module", m_program.m_iSelectedSlot);
    for (int k = 1; k <= kTUNumChainSlots; ++k)
        writeInteger(routing, numbered("Order", k), m_program.m_aiOrder[index(k - 1)]);

    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        const auto& module = m_program.m_aModules[index(slot)];
        auto& element = findOrAppendChild(*item, sm_asSlotTags[slot]);
        writeInteger(element, "Model", module.m_iModel);
        writeBool(element, "IsBypassed", !module.m_bOn);
        writeBool(element, "IsConnected", module.m_bOn);
        // Keeps the loop inside the value list if the count was set higher. When a count falls
        // from 5 to 4, the old Param5 stays in the element, but ReadSlots stops at the NumParams
        // written here.
        const int count = std::clamp(module.m_iNumParams, 0, static_cast<int>(module.m_adValues.size()));
        writeInteger(element, "NumParams", count);
        for (int k = 1; k <= count; ++k)
            writeReal(element, numbered("Param", k), module.m_adValues[index(k - 1)]);
    }

    auto& automation = findOrAppendChild(*item, kAutomation);
    for (int i = 0; i < CTUGuitarProgram::kNumAutomationSets; ++i)
    {
        const auto& source = m_program.m_aAutomation[index(i)];
        auto& set = findOrAppendChild(automation, numbered("Set", i));
        writeInteger(set, "Module", source.m_iSlot);
        writeInteger(set, "Model", source.m_iModel);
        writeInteger(set, "Param", source.m_iParam);
    }

    auto& pedal = findOrAppendChild(*item, kExpPedal);
    writeInteger(pedal, "TargetModule", m_program.m_iPedalTargetSlot);
    writeInteger(pedal, "TargetParam", m_program.m_iPedalTargetParam);
    writeReal(pedal, "Min", m_program.m_dPedalMin);
    writeReal(pedal, "Max", m_program.m_dPedalMax);

    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
    {
        const auto& footSwitch = m_program.m_aFootSW[index(n)];
        auto& element = findOrAppendChild(*item, kControlPedals[n]);
        writeInteger(element, "Target", footSwitch.m_iTarget);
        writeInteger(element, "Factor", footSwitch.m_iFactor);
    }
}

void CTUFXData::setProgram(const CTUGuitarProgram& program, const juce::XmlElement* info)
{
    // getProgram hands out a reference to m_program, so a caller can pass the node its own
    // program; the copy is then skipped and the information still applied.
    if (&program != &m_program)
        m_program = program;
    setInfo(info);
}

void CTUFXData::setInfo(const juce::XmlElement* info)
{
    auto* item = GetXml();
    // Copying the item onto itself would change no text but add an empty attribute for each name
    // it lacks.
    if (info == nullptr || item == nullptr || info == item)
        return;
    for (const char* name : sm_asInfoAttributes)
        item->setAttribute(name, info->getStringAttribute(name));
}

void CTUFXData::setSavedProgram(const CTUGuitarProgram& program, const juce::XmlElement* info)
{
    m_savedProgram = program;
    // The copy is finished before the old element is deleted, so info may be the element
    // getSavedInfo returns.
    if (info != nullptr)
        m_pSavedInfo = std::make_unique<juce::XmlElement>(*info);
}

bool CTUFXData::compareProgram() const
{
    if (!m_bExtracted)
        return true;

    const auto& current = m_program;
    const auto& baseline = m_compareProgram;
    for (int slot = 1; slot < kTUNumChainSlots; ++slot)
    {
        const auto& a = current.m_aModules[index(slot)];
        const auto& b = baseline.m_aModules[index(slot)];
        // Values past the current count are ignored. With counts of 3 and 5 the first three values
        // are compared, and the test on m_iNumParams below then reports the difference.
        const auto count = std::min({ static_cast<std::size_t>(std::max(a.m_iNumParams, 0)),
                                      a.m_adValues.size(), b.m_adValues.size() });
        for (std::size_t k = 0; k < count; ++k)
            if (!(a.m_adValues[k] == b.m_adValues[k])) // a NaN differs from everything
                return false;
        if (a.m_iModel != b.m_iModel || a.m_iNumParams != b.m_iNumParams || a.m_bOn != b.m_bOn)
            return false;
    }

    return current.m_aiOrder == baseline.m_aiOrder && current.m_aFootSW == baseline.m_aFootSW
        && current.m_iPedalTargetSlot == baseline.m_iPedalTargetSlot
        && current.m_iPedalTargetParam == baseline.m_iPedalTargetParam
        && current.m_dPedalMin == baseline.m_dPedalMin && current.m_dPedalMax == baseline.m_dPedalMax;
}

bool CTUFXData::compareInfo() const
{
    // The baseline information dates from construction and nothing replaces it, so information
    // changed and saved since then still counts as a difference; setCompareProgram moves the
    // program's baseline alone.
    const auto* item = GetXml();
    for (const char* name : sm_asInfoAttributes)
    {
        const auto mine = item != nullptr ? item->getStringAttribute(name) : juce::String();
        if (mine != m_pBaselineInfo->getStringAttribute(name))
            return false;
    }
    return true;
}

void CTUFXData::setItemType(int kind)
{
    writeItemType(GetXml(), kind, kItemTypes);
}
