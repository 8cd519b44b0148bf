/*
 * Holds the guitar program's default state, its comparisons, and the rule that turns a foot switch
 * target into an on/off state. The constructor sizes the order and module lists, then initialize
 * fills them; setFootSWTarget stores a target and derives the state from the slots' on flags or
 * stored values. Equality runs down through the module, foot switch and automation records.
 */
#include "effects/TUGuitarProgram.h"

namespace
{
// Models whose fifth value is a switch a foot switch can follow.
constexpr int kRotaryModel = 7;
constexpr int kHoldDelayModel = 9;
// Counted from zero, so index 4 is the fifth stored value.
constexpr int kSwitchValueIndex = 4;
} // namespace

bool CTUModuleProgram::operator==(const CTUModuleProgram& other) const
{
    // Doubles are compared exactly, and all stored values count, including those past
    // m_iNumParams.
    return m_iSlot == other.m_iSlot && m_iModel == other.m_iModel && m_bOn == other.m_bOn
        && m_iNumParams == other.m_iNumParams && m_adValues == other.m_adValues;
}

bool CTUFootSwitch::operator==(const CTUFootSwitch& other) const
{
    return m_iTarget == other.m_iTarget && m_iFactor == other.m_iFactor && m_iState == other.m_iState;
}

bool CTUAutomationSet::operator==(const CTUAutomationSet& other) const
{
    return m_iSlot == other.m_iSlot && m_iModel == other.m_iModel && m_iParam == other.m_iParam;
}

CTUGuitarProgram::CTUGuitarProgram()
    : m_aiOrder(kTUNumChainSlots, 0)
    , m_aModules(kTUNumChainSlots)
{
    // initialize indexes both lists without resizing them, so they must already hold nine entries
    // here.
    initialize();
}

void CTUGuitarProgram::initialize()
{
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        auto& module = m_aModules[static_cast<std::size_t>(slot)];
        module.m_iSlot = slot;
        module.m_iModel = kDefaultModels[static_cast<std::size_t>(slot)];
        module.m_bOn = true;
        module.m_adValues.assign(CTUModuleProgram::kNumStoredValues, 0.0);
        m_aiOrder[static_cast<std::size_t>(slot)] = slot;
    }
    m_iSelectedSlot = 1;
    m_iPedalTargetSlot = 1;
    m_iPedalTargetParam = 1;
    m_dPedalMin = 0.0;
    m_dPedalMax = 10.0;
    // The default target 5 with state 1 agrees with DeriveFootSWState, because amp and cabinet
    // were both switched on above.
    m_aFootSW.fill(CTUFootSwitch {});
    m_aAutomation.fill(CTUAutomationSet {});
}

bool CTUGuitarProgram::IsSlotOn(int slot) const
{
    // A negative slot wraps to a huge index, so the single size check rejects it too.
    const auto index = static_cast<std::size_t>(slot);
    return index < m_aModules.size() && m_aModules[index].m_bOn;
}

int CTUGuitarProgram::DeriveFootSWState(int target) const
{
    const auto switchValueOf = [this](int slot, int model) {
        const auto index = static_cast<std::size_t>(slot);
        if (index >= m_aModules.size())
            return 0;
        const auto& module = m_aModules[index];
        // The value means a switch only while the slot runs the expected model; with another model
        // in it the answer is 0.
        if (module.m_iModel != model || module.m_adValues.size() <= kSwitchValueIndex)
            return 0;
        return module.m_adValues[kSwitchValueIndex] != 0.0 ? 1 : 0;
    };

    switch (target)
    {
    case 2: return IsSlotOn(kTUSlotPedal1) ? 1 : 0;
    case 3: return IsSlotOn(kTUSlotPedal2) ? 1 : 0;
    case 4: return IsSlotOn(kTUSlotAmp) ? 1 : 0;
    case 5: return IsSlotOn(kTUSlotAmp) && IsSlotOn(kTUSlotCabinet) ? 1 : 0;
    case 6: return IsSlotOn(kTUSlotCabinet) ? 1 : 0;
    case 7: return IsSlotOn(kTUSlotNoiseReduction) ? 1 : 0;
    case 8: return IsSlotOn(kTUSlotModulation) ? 1 : 0;
    case 9: return IsSlotOn(kTUSlotDelay) ? 1 : 0;
    case 10: return IsSlotOn(kTUSlotReverb) ? 1 : 0;
    case 14: return switchValueOf(kTUSlotModulation, kRotaryModel);
    case 15: return switchValueOf(kTUSlotDelay, kHoldDelayModel);
    default: return 0; // 0, 1 (level has no on/off), 11 to 13 (taps), anything else
    }
}

void CTUGuitarProgram::setFootSWTarget(int n, int target)
{
    if (n < 0 || n >= kNumFootSwitches)
        return;
    auto& footSwitch = m_aFootSW[static_cast<std::size_t>(n)];
    footSwitch.m_iTarget = target;
    // The state is a snapshot: later changes to a slot's on flag do not reach it until the target
    // is set again.
    footSwitch.m_iState = DeriveFootSWState(target);
}

bool CTUGuitarProgram::operator==(const CTUGuitarProgram& other) const
{
    return m_iSelectedSlot == other.m_iSelectedSlot && m_iPedalTargetSlot == other.m_iPedalTargetSlot
        && m_iPedalTargetParam == other.m_iPedalTargetParam && m_dPedalMin == other.m_dPedalMin
        && m_dPedalMax == other.m_dPedalMax && m_aFootSW == other.m_aFootSW
        && m_aAutomation == other.m_aAutomation && m_aiOrder == other.m_aiOrder
        && m_aModules == other.m_aModules;
}
