/*
 * Names and orders the modules and models of the chain, and turns a slot and model number into
 * names, image names and display neighbours. The position of a row in a model table is the model
 * number, and the order tables hold those numbers in display sequence. Member look-ups first pass
 * their arguments through ResolveSlot or Resolve, which replace -1 from the working program, then
 * read a table chosen by slot; the static ones take the numbers as given. The tables are constant,
 * so the only changing state read here is the working program.
 */
#include "effects/TUAttributeTable.h"
#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"

#include <algorithm>
#include <iterator>

// Slot: name, default position, can be reordered, can be disconnected,
// selectable, dependent slot, stereo.
const ModuleAttr CTUEffectAttributes::sm_amModuleAttrs[kTUNumChainSlots] = {
    { "Gain", { 0, 0 }, true, true, true, -1, true },
    { "Pedal FX 1", { 0, 0 }, true, true, true, -1, false },
    { "Pedal FX 2", { 0, 0 }, true, true, true, -1, false },
    { "Amp", { 0, 0 }, true, false, true, -1, false },
    { "Cabinet", { 0, 0 }, true, false, false, kTUSlotAmp, false },
    { "Noise Reduction", { 0, 0 }, true, true, true, -1, false },
    { "Modulation", { 0, 0 }, true, true, true, -1, true },
    { "Delay", { 0, 0 }, true, true, true, -1, true },
    { "Reverb", { 0, 0 }, true, true, true, -1, true },
};

const ModelAttr CTUEffectAttributes::sm_amModelGainAttrs[1] = { { "Gain", "Gain" } };
const ModelAttr CTUEffectAttributes::sm_amModelNoiseRedAttrs[1] = { { "Noise Reduction", "Noise Red" } };

// Row position is the model number stored in programs, so rows may not be reordered. imageCategory
// also relies on these positions: Comp at 0, Volume at 2, and Treble Boost at 9 as the first
// distortion.
const ModelAttr CTUEffectAttributes::sm_amModelPedalAttrs[kNumPedalModels] = {
    { "Comp", "Comp" },
    { "Acoustic", "Acoustic" },
    { "Volume", "Volume" },
    { "NORB Wah", "NORB Wah" },
    { "Auto Wah", "Auto Wah" },
    { "U-Vibe", "U-Vibe" },
    { "Blk/Org Phase", "B/O Phase" },
    { "Octave", "Octave" },
    { "Ring Modulator", "Ring Mod" },
    { "Treble Boost", "Tre.Boost" },
    { "Tube OD", "Tube OD" },
    { "Super OD", "Super OD" },
    { "Boutique", "Boutique" },
    { "Fat Dist", "Fat Dist" },
    { "Orange Dist", "Org Dist" },
    { "Metal Dist", "Metal Dist" },
    { "Fuzz", "Fuzz" },
    { "OctaFuzz", "OctaFuzz" },
};

// The full names also feed createImageName, so changing one changes the image names asked for; "UK
// '80S" gives "PanelAmpUK80S".
const ModelAttr CTUEffectAttributes::sm_amModelAmpAttrs[kNumAmpModels] = {
    { "NORB KT12", "NORB KT12" },
    { "NORB KT12TB", "NORB KT12TB" },
    { "NORB KT24", "NORB KT24" },
    { "NORB KT24TB", "NORB KT24TB" },
    { "UK Blues", "UK Blues" },
    { "UK 68P", "UK 68P" },
    { "UK '80S", "UK '80S" },
    { "UK '90S", "UK '90S" },
    { "UK Modern", "UK Modern" },
    { "US Modern", "US Modern" },
    { "US HiGain", "US HiGain" },
    { "Boutique OD", "BTQ OD" },
    { "Boutique CL", "BTQ CL" },
    { "Black 2x12", "Black 2x12" },
    { "Tweed 1x12", "Tweed 1x12" },
    { "Tweed 4x10", "Tweed 4x10" },
    { "UK Modern2", "UK Modern2" },
    { "Boutique Metal", "BTQ Metal" },
    { "Modded OD", "Modded OD" },
};

const ModelAttr CTUEffectAttributes::sm_amModelCabAttrs[kNumCabinetModels] = {
    { "Tweed 1x8", "Tweed 1x8" },
    { "Tweed 1x12", "Tweed 1x12" },
    { "Tweed 4x10", "Tweed 4x10" },
    { "Black 2x10", "Black 2x10" },
    { "Black 2x12", "Black 2x12" },
    { "NORB KT12", "NORB KT12" },
    { "NORB KT24", "NORB KT24" },
    { "NORB KX100H", "NORB KX100H" },
    { "NORB KC410", "NORB KC410" },
    { "UK H30 4x12", "UK H30 4x12" },
    { "UK T75 4x12", "UK T75 4x12" },
    { "US V30 4x12", "US V30 4x12" },
};

// Rotary must stay at 7, the number DeriveFootSWState compares with when a foot switch follows its
// speed value.
const ModelAttr CTUEffectAttributes::sm_amModelModAttrs[kNumModModels] = {
    { "Classic Chorus", "CL Chorus" },
    { "Multi Tap Chorus", "MT Chorus" },
    { "Stereo Chorus", "ST Chorus" },
    { "Classic Flanger", "CL Flanger" },
    { "Bi Chorus", "Bi Chorus" },
    { "Duo Phase", "Duo Phase" },
    { "Textrem", "Textrem" },
    { "Rotary", "Rotary" },
    { "Pitch Shifter", "P.Shifter" },
    { "Mod Delay", "Mod Delay" },
    { "Filtron", "Filtron" },
    { "Talk Mod", "Talk Mod" },
};

// Hold Delay must stay at 9 for the same reason: DeriveFootSWState looks for that number in the
// delay slot.
const ModelAttr CTUEffectAttributes::sm_amModelDelayAttrs[kNumDelayModels] = {
    { "Echo Plus", "Echo Plus" },
    { "Multi Head", "Multi Head" },
    { "Analog Delay", "Analog Dly" },
    { "Mod Delay", "Mod Dly" },
    { "Sweep Delay", "Sweep Dly" },
    { "Stereo Delay", "Stereo Dly" },
    { "Cross Delay", "Cross Dly" },
    { "2 Tap Delay", "2 Tap Dly" },
    { "Rhythm Delay", "Rhythm Dly" },
    { "Hold Delay", "Hold Dly" },
    { "Reverse Delay", "Reverse Dly" },
};

const ModelAttr CTUEffectAttributes::sm_amModelReverbAttrs[kNumReverbModels] = {
    { "Slap", "Slap" },
    { "Gate", "Gate" },
    { "Spring", "Spring" },
    { "Bounce", "Bounce" },
    { "Plate", "Plate" },
    { "Garage", "Garage" },
    { "Chamber", "Chamber" },
    { "Canyon", "Canyon" },
    { "Room", "Room" },
    { "Studio", "Studio" },
    { "Hall", "Hall" },
    { "Arena", "Arena" },
    { "HD-Room", "HD-Room" },
    { "HD-Chamber", "HD-Chamber" },
    { "HD-Hall", "HD-Hall" },
};

// Each order table is a permutation of the slot's model numbers. A number left out could not be
// found by orderPosition, and a repeated one would trap stepping forward, since the search stops
// at its first occurrence.
const int CTUEffectAttributes::sm_aiPedalModelOrder[kNumPedalModels] = { 10, 11, 14, 15, 13, 16, 17, 9, 12,
                                                                         2,  3,  4,  0,  1,  7,  6,  5, 8 };
const int CTUEffectAttributes::sm_aiAmpModelOrder[kNumAmpModels] = { 0,  1,  2,  3,  4, 5,  6,  7,  8, 13,
                                                                     14, 15, 12, 11, 9, 10, 16, 17, 18 };
const int CTUEffectAttributes::sm_aiCabinetModelOrder[kNumCabinetModels] = { 5, 6, 8, 7, 9, 10, 3, 4, 0, 1, 2, 11 };
const int CTUEffectAttributes::sm_aiModModelOrder[kNumModModels] = { 0, 1, 2, 4, 3, 5, 10, 8, 6, 7, 9, 11 };
const int CTUEffectAttributes::sm_aiDelayModelOrder[kNumDelayModels] = { 5, 6, 7, 8, 9, 10, 3, 4, 2, 1, 0 };
const int CTUEffectAttributes::sm_aiReverbModelOrder[kNumReverbModels] = { 0, 1, 2,  3,  4,  5,  6, 7,
                                                                           8, 9, 10, 11, 12, 13, 14 };

namespace
{
using Tumbra::detail::tableOf;
template <typename T>
using Table = Tumbra::detail::AttributeTable<T>;

// Both pedal slots share one table, so a pedal model number means the same in slots 1 and 2. An
// unknown slot yields a table with count 0, from which GetNumModels gets its 0.
Table<ModelAttr> modelTable(int slot)
{
    switch (slot)
    {
    case kTUSlotGain: return tableOf(CTUEffectAttributes::sm_amModelGainAttrs);
    case kTUSlotPedal1:
    case kTUSlotPedal2: return tableOf(CTUEffectAttributes::sm_amModelPedalAttrs);
    case kTUSlotAmp: return tableOf(CTUEffectAttributes::sm_amModelAmpAttrs);
    case kTUSlotCabinet: return tableOf(CTUEffectAttributes::sm_amModelCabAttrs);
    case kTUSlotNoiseReduction: return tableOf(CTUEffectAttributes::sm_amModelNoiseRedAttrs);
    case kTUSlotModulation: return tableOf(CTUEffectAttributes::sm_amModelModAttrs);
    case kTUSlotDelay: return tableOf(CTUEffectAttributes::sm_amModelDelayAttrs);
    case kTUSlotReverb: return tableOf(CTUEffectAttributes::sm_amModelReverbAttrs);
    default: return {};
    }
}

// The slots with a single model have no display order.
Table<int> orderTable(int slot)
{
    switch (slot)
    {
    case kTUSlotPedal1:
    case kTUSlotPedal2: return tableOf(CTUEffectAttributes::sm_aiPedalModelOrder);
    case kTUSlotAmp: return tableOf(CTUEffectAttributes::sm_aiAmpModelOrder);
    case kTUSlotCabinet: return tableOf(CTUEffectAttributes::sm_aiCabinetModelOrder);
    case kTUSlotModulation: return tableOf(CTUEffectAttributes::sm_aiModModelOrder);
    case kTUSlotDelay: return tableOf(CTUEffectAttributes::sm_aiDelayModelOrder);
    case kTUSlotReverb: return tableOf(CTUEffectAttributes::sm_aiReverbModelOrder);
    default: return {};
    }
}

// The word that sorts a model's images into their folder of pictures.
const char* imageCategory(int slot, int model)
{
    switch (slot)
    {
    case kTUSlotGain:
    case kTUSlotNoiseReduction: return "Dynamics";
    case kTUSlotPedal1:
    case kTUSlotPedal2:
        if (model == 0 || model == 2)
            return "Dynamics"; // Comp, Volume
        // With 0 and 2 already taken, 1 and 3 to 8 are filters and 9 to 17 are distortions.
        return model <= 8 ? "Filter" : "Distortion";
    case kTUSlotAmp: return "Amp";
    case kTUSlotCabinet: return "Cab";
    case kTUSlotModulation: return "Mod";
    case kTUSlotDelay: return "Delay";
    case kTUSlotReverb: return "Reverb";
    default: return "";
    }
}

// The position of the model in the slot's display order, or -1.
int orderPosition(const Table<int>& order, int model)
{
    // An empty table has equal begin and end, so the search ends at once and gives -1.
    const auto* found = std::find(order.begin(), order.end(), model);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}
} // namespace

// Only a reference is kept, so the program source must outlive this object. The program is asked
// for at each look-up that needs it, so a newly loaded one is seen at once.
CTUEffectAttributes::CTUEffectAttributes(const CTUCurrentProgram& currentProgram) noexcept
    : m_currentProgram(currentProgram)
{
}

int CTUEffectAttributes::ResolveSlot(int slot) const
{
    // Only -1 means the selected slot; another negative number passes through and is refused by
    // the table look-ups.
    if (slot != -1)
        return slot;
    const auto* program = m_currentProgram.GetCurrentGuitarProgram();
    return program != nullptr ? program->m_iSelectedSlot : -1;
}

CTUEffectAttributes::Resolved CTUEffectAttributes::Resolve(int slot, int model) const
{
    // The slot is settled first because the model is read from that slot's record. In the default
    // program slot -1 and model -1 become slot 1 and model 10, Tube OD.
    Resolved resolved { ResolveSlot(slot), model };
    if (model == -1)
    {
        const auto* program = m_currentProgram.GetCurrentGuitarProgram();
        // An unresolved slot is still -1 here and must be refused before the cast makes it a huge
        // index.
        const bool known = program != nullptr && resolved.slot >= 0
            && resolved.slot < static_cast<int>(program->m_aModules.size());
        resolved.model = known ? program->m_aModules[static_cast<std::size_t>(resolved.slot)].m_iModel : -1;
    }
    return resolved;
}

int CTUEffectAttributes::GetNumModels(int slot)
{
    return modelTable(slot).count;
}

int CTUEffectAttributes::GetHighestModel(int slot)
{
    // An unknown slot has 0 models, and 0 - 1 gives the promised -1.
    return GetNumModels(slot) - 1;
}

const ModuleAttr* CTUEffectAttributes::FindModuleAttr(int slot)
{
    return slot >= 0 && slot < kTUNumChainSlots ? &sm_amModuleAttrs[slot] : nullptr;
}

juce::String CTUEffectAttributes::GetModuleFullName(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    return attr != nullptr ? juce::String(attr->m_sName) : juce::String();
}

juce::Point<int> CTUEffectAttributes::GetModuleDefaultPosition(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    return attr != nullptr ? attr->m_ptDefaultPosition : juce::Point<int>();
}

bool CTUEffectAttributes::CanModuleOrder(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    return attr != nullptr && attr->m_bCanOrder;
}

bool CTUEffectAttributes::CanModuleDisconnect(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    return attr != nullptr && attr->m_bCanDisconnect;
}

bool CTUEffectAttributes::IsModuleSelectable(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    return attr != nullptr && attr->m_bSelectable;
}

bool CTUEffectAttributes::HasModuleDependentModule(int slot) const
{
    const auto* attr = FindModuleAttr(ResolveSlot(slot));
    // Only the cabinet row names another slot, the amp, so only slot 4 answers true.
    return attr != nullptr && attr->m_iDependentSlot != -1;
}

const ModelAttr* CTUEffectAttributes::FindModelAttr(int slot, int model)
{
    const auto table = modelTable(slot);
    // jlimit needs an upper limit not below the lower one, which an empty table could not give.
    if (table.count == 0)
        return nullptr;
    // Too large a number (from a file, say) means the last model; a negative
    // one that no program resolved means the first.
    return &table.rows[juce::jlimit(0, table.count - 1, model)];
}

const ModelAttr* CTUEffectAttributes::GetModelAttrs(int model, int slot) const
{
    // The parameters here come as model, slot but Resolve takes slot, model; both are ints, so a
    // swap compiles silently.
    const auto resolved = Resolve(slot, model);
    return FindModelAttr(resolved.slot, resolved.model);
}

juce::String CTUEffectAttributes::GetModelFullName(int slot, int model) const
{
    const auto* attr = GetModelAttrs(model, slot);
    return attr != nullptr ? juce::String(attr->m_sName) : juce::String();
}

juce::String CTUEffectAttributes::GetModelAbbrName(int slot, int model) const
{
    const auto* attr = GetModelAttrs(model, slot);
    return attr != nullptr ? juce::String(attr->m_sShortName) : juce::String();
}

juce::String CTUEffectAttributes::GetModelImageStompName(int slot, int model) const
{
    // createImageName is static and cannot ask for the program, so -1 has to be replaced
    // beforehand.
    const auto resolved = Resolve(slot, model);
    return createImageName(resolved.slot, resolved.model, "Module");
}

juce::String CTUEffectAttributes::GetModelImageBackName(int slot, int model) const
{
    const auto resolved = Resolve(slot, model);
    return createImageName(resolved.slot, resolved.model, "Panel");
}

juce::String CTUEffectAttributes::createImageName(int slot, int model, const juce::String& prefix)
{
    const auto* attr = FindModelAttr(slot, model);
    if (attr == nullptr)
        return {};
    // The distance from the first row is the model number after clamping. imageCategory needs that
    // one: pedal model -1 picks the Comp row, but -1 itself would sort under "Filter" rather than
    // "Dynamics".
    const int clampedModel = static_cast<int>(attr - modelTable(slot).rows);
    // "HD-Room" becomes "HDRoom", so reverb model 12 with prefix "Panel" gives
    // "PanelReverbHDRoom".
    const auto compacted = juce::String(attr->m_sName).removeCharacters(" /-'");
    return prefix + imageCategory(slot, clampedModel) + compacted;
}

int CTUEffectAttributes::ConvertModelOrder(int slot, int position)
{
    if (slot == kTUSlotGain || slot == kTUSlotNoiseReduction)
        return 0;
    const auto order = orderTable(slot);
    // Pedal position 0 gives model 10 and position 17 gives model 8; position 18 gives -1.
    return position >= 0 && position < order.count ? order.rows[position] : -1;
}

int CTUEffectAttributes::GetOrderOfModelByActualModel(int slot, int model)
{
    // The inverse of ConvertModelOrder for slots with an order: pedal model 10 gives position 0.
    return orderPosition(orderTable(slot), model);
}

int CTUEffectAttributes::GetNextOrderedModel(int slot, int model)
{
    const auto order = orderTable(slot);
    const int position = orderPosition(order, model);
    if (position < 0)
        return -1;
    // Stepping is by display position, not model number: pedal model 12 at position 8 leads to
    // model 2, while model 8 at the last position 17 returns itself.
    return order.rows[std::min(position + 1, order.count - 1)];
}

int CTUEffectAttributes::GetPrevOrderedModel(int slot, int model)
{
    const auto order = orderTable(slot);
    const int position = orderPosition(order, model);
    if (position < 0)
        return -1;
    // From pedal model 2 at position 9 this gives model 12; model 10 at position 0 is held there
    // by the lower limit.
    return order.rows[std::max(position - 1, 0)];
}
