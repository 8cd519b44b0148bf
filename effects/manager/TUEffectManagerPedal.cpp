// The expression pedal and the two foot switches of the guitar interface.

#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"

#include "app/core/Preferences.h"
#include "effects/items/TUFXData.h"

#include <juce_events/juce_events.h>

#include <cmath>

using namespace Tumbra::manager;

namespace
{
constexpr int kMaxPosition = 127;

// Foot-switch targets.
constexpr int kTargetOff = 0;
constexpr int kTargetAmpAndCabinet = 5;
constexpr int kFirstOnOffTarget = 1;
constexpr int kLastOnOffTarget = 10;
constexpr int kTargetModulationTap = 11;
constexpr int kTargetDelayTap = 12;
constexpr int kLastTarget = 15; // the hold delay's hold
constexpr int kLastFactor = 11;

// Foot-switch modes.
constexpr int kModeProgramUpDown = 0;
constexpr int kModeEffectControl = 1;

// The slot an on/off target switches (-1 for GAIN, which switches nothing,
// and for AMP & CABINET, which switches two).
int onOffSlot(int target)
{
    if (target >= 2 && target <= 4)
        return target - 1;
    if (target >= 6 && target <= kLastOnOffTarget)
        return target - 2;
    return -1;
}

// The slot a tap or momentary target acts on.
int parameterTargetSlot(int target)
{
    return target == kTargetDelayTap || target == kTargetHoldDelayHold ? kTUSlotDelay : kTUSlotModulation;
}

bool isSwitch(int footSwitch)
{
    return footSwitch >= 0 && footSwitch < CTUGuitarProgram::kNumFootSwitches;
}
} // namespace

template <typename Operation>
bool CTUEffectManager::PostToMessageThread(Operation&& operation)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->isThisTheMessageThread())
        return false;
    std::weak_ptr<bool> alive = m_pAlive;
    juce::MessageManager::callAsync([this, alive, operation]() {
        if (!alive.expired())
            operation(*this);
    });
    return true;
}

// Pedal ---------------------------------------------------------------------------

float CTUEffectManager::ExpPedalPositionToValue(int position, float minimum, float maximum)
{
    const auto t = static_cast<float>(juce::jlimit(0, kMaxPosition, position)) / static_cast<float>(kMaxPosition);
    return minimum + t * (maximum - minimum);
}

int CTUEffectManager::ExpPedalValueToPosition(float value, float minimum, float maximum)
{
    const float position = 128.0f * ((value - minimum) / (maximum - minimum));
    if (!std::isfinite(position))
        return 0;
    return static_cast<int>(juce::jlimit(0.0f, static_cast<float>(kMaxPosition), position));
}

void CTUEffectManager::SetExpPedalValue(int position)
{
    if (PostToMessageThread([position](CTUEffectManager& m) { m.SetExpPedalValue(position); }))
        return;
    const juce::ScopedLock lock(m_mLock);
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || program->m_iPedalTargetSlot == -1 || program->m_iPedalTargetParam == -1)
        return;
    position = juce::jlimit(0, kMaxPosition, position);
    const int slot = program->m_iPedalTargetSlot;
    const int parameter = program->m_iPedalTargetParam;
    const auto minimum = static_cast<float>(program->m_dPedalMin);
    const auto maximum = static_cast<float>(program->m_dPedalMax);
    if (GetExpPedalValue() == position)
        return;
    SetParameter(kGroupChain, parameter, ExpPedalPositionToValue(position, minimum, maximum), slot, true);
    Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalValueChanged(this); });
}

int CTUEffectManager::GetExpPedalValue() const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || program->m_iPedalTargetSlot == -1 || program->m_iPedalTargetParam == -1)
        return 0;
    const float value = GetGuiValue(GetVstInstance(kGroupChain, program->m_iPedalTargetSlot, -1),
                                      program->m_iPedalTargetParam);
    return ExpPedalValueToPosition(value, static_cast<float>(program->m_dPedalMin),
                                   static_cast<float>(program->m_dPedalMax));
}

void CTUEffectManager::SetExpPedalTarget(int slot, int parameter, int model, bool force)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr)
        return;
    const auto notifyState = [this] { Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalStateChanged(this); }); };
    const auto setRange = [&](double& field, double value) {
        if (field != value)
        {
            field = value;
            notifyState();
        }
    };
    const int oldSlot = program->m_iPedalTargetSlot;
    const int oldParameter = program->m_iPedalTargetParam;
    if (slot == oldSlot && parameter == oldParameter && !force)
    {
        notifyState();
        return;
    }

    if (slot == -1 && parameter == -1)
    {
        setRange(program->m_dPedalMin, 0.0);
        setRange(program->m_dPedalMax, 100.0);
    }
    else
    {
        // A pedal-only parameter (the first the panel does not show) goes
        // back to its default once the pedal leaves it.
        if (oldSlot != -1 && oldParameter != -1)
        {
            AudioEffectX* old = GetVstInstance(kGroupChain, oldSlot, -1);
            if (oldParameter < NumParameters(old, kAllParameters)
                && oldParameter == NumParameters(old, kUserParameters)
                && DescriptorFlag(old, oldParameter, kFieldPedalAssignable))
                SetParameter(kGroupChain, oldParameter, DescriptorValue(old, oldParameter, kFieldDefault, 0.0f),
                             oldSlot, true);
        }
        AudioEffectX* active = GetVstInstance(kGroupChain, slot, -1);
        AudioEffectX* described = GetVstInstance(kGroupChain, slot, model);
        const bool known = parameter >= 0 && parameter < NumParameters(active, kAllParameters);
        setRange(program->m_dPedalMax, known ? DescriptorValue(described, parameter, kFieldMaximum, 10.0f) : 10.0);
        setRange(program->m_dPedalMin, known ? DescriptorValue(described, parameter, kFieldMinimum, 0.0f) : 0.0);
    }
    program->m_iPedalTargetSlot = slot;
    program->m_iPedalTargetParam = parameter;
    notifyState();
}

void CTUEffectManager::SetExpPedalMinValue(double value)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || program->m_dPedalMin == value)
        return;
    program->m_dPedalMin = value;
    Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalStateChanged(this); });
}

void CTUEffectManager::SetExpPedalMaxValue(double value)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || program->m_dPedalMax == value)
        return;
    program->m_dPedalMax = value;
    Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalStateChanged(this); });
}

// Foot switches --------------------------------------------------------------------

int CTUEffectManager::GetFootSWAssignment() const
{
    Preferences* preferences = Preferences::sm_pInstance;
    return preferences != nullptr ? preferences->GetIntAttribute("Pedal", "Settings", "FootSW", kModeEffectControl)
                                  : kModeEffectControl;
}

void CTUEffectManager::SetFootSWAssignment(int mode)
{
    Preferences* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr || mode == GetFootSWAssignment())
        return;
    preferences->SetAttribute("Pedal", "Settings", "FootSW", mode);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectFootSWAssignmentChanged(this); });
}

void CTUEffectManager::SetFootSWTarget(int footSwitch, int target)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch) || target < kTargetOff || target > kLastTarget)
        return;
    if (GetFootSWAssignment() != kModeEffectControl
        || target == program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iTarget)
        return;
    CancelTapTempoIfRunning(footSwitch);
    program->setFootSWTarget(footSwitch, target);
    const int other = 1 - footSwitch;
    if (program->m_aFootSW[static_cast<std::size_t>(other)].m_iTarget == target)
        program->setFootSWTarget(other, kTargetOff);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectFootSWStateChanged(this); });
}

void CTUEffectManager::SetFootSWFactor(int footSwitch, int factor)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return;
    const int target = program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iTarget;
    if (target < kTargetModulationTap || target > kLastTarget)
        return;
    factor = juce::jlimit(0, kLastFactor, factor);
    const int slot = parameterTargetSlot(target);
    const int model = program->m_aModules[static_cast<std::size_t>(slot)].m_iModel;
    // The module takes the factor as the value of its last panel parameter.
    const int last = NumParameters(GetVstInstance(kGroupChain, slot, model), kUserParameters) - 1;
    if (last >= 0)
        SetParameter(kGroupChain, last, factor, slot, true);
    // The write above may have replaced the program's values, not the record.
    GetWorkingGuitarProgram()->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iFactor = factor;
    Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalStateChanged(this); });
}

void CTUEffectManager::SetFootSWState(int footSwitch, int state)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return;
    auto& sw = program->m_aFootSW[static_cast<std::size_t>(footSwitch)];
    if (state == sw.m_iState)
        return;

    const int mode = GetFootSWAssignment();
    if (mode == kModeProgramUpDown)
    {
        if (IsGuitarProgramPreviewing())
            return;
        // Switch 1 steps forward, switch 0 back; the state stays.
        if (CTUItemData* item = footSwitch == 1 ? GetNextGuitarProgram() : GetPrevGuitarProgram())
            SetGuitarProgram(item, true);
        if (m_bNotificationEnabled)
            Notify([this, footSwitch](CTUEffectListener& l) { l.OnTUEffectFootSWProgramChanged(this, footSwitch); });
        return;
    }
    if (mode != kModeEffectControl)
        return;

    const int target = sw.m_iTarget;
    if (const int switched = onOffSlot(target); switched >= 0)
    {
        sw.m_iState = state;
        if (state == 1)
            ConnectModule(switched, false);
        else
            DisconnectModule(switched, false);
    }
    else if (target == kTargetAmpAndCabinet)
    {
        sw.m_iState = state;
        for (const int s : { kTUSlotAmp, kTUSlotCabinet })
        {
            if (state == 1)
                ConnectModule(s, false);
            else
                DisconnectModule(s, false);
        }
    }
    else if (target == kTargetModulationTap || target == kTargetDelayTap)
    {
        // The first press starts measuring, the second ends it.
        AudioEffectX* module = GetVstInstance(kGroupChain, parameterTargetSlot(target), -1);
        auto& running = m_abTapRunning[static_cast<std::size_t>(footSwitch)];
        if (running.load())
        {
            Tap(module, kTapEnd);
            running.store(false);
            sw.m_iState = 0;
            if (m_bNotificationEnabled)
                Notify([this, footSwitch](CTUEffectListener& l) { l.OnTUEffectFootSWTapStopped(this, footSwitch); });
        }
        else
        {
            running.store(true);
            sw.m_iState = 1;
            Tap(module, kTapStart);
            if (m_bNotificationEnabled)
                Notify([this, footSwitch](CTUEffectListener& l) { l.OnTUEffectFootSWTapStarted(this, footSwitch); });
        }
    }
    else if (target >= kTargetFlangerTrigger && target <= kTargetHoldDelayHold)
    {
        sw.m_iState = state;
        const int parameter = target == kTargetFlangerTrigger ? kFlangerTriggerParam : kHoldDelayHoldParam;
        const int slot = parameterTargetSlot(target);
        AudioEffectX* module = GetVstInstance(kGroupChain, slot, -1);
        const bool known = parameter < NumParameters(module, kAllParameters);
        const double low = known ? DescriptorValue(module, parameter, kFieldMinimum, 0.0f) : 0.0;
        const double high = known ? DescriptorValue(module, parameter, kFieldMaximum, 10.0f) : 10.0;
        SetParameter(kGroupChain, parameter, state != 0 ? high : low, slot, true);
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectFootSWStateChanged(this); });
    }
}

void CTUEffectManager::ToggleFootSWState(int footSwitch)
{
    if (PostToMessageThread([footSwitch](CTUEffectManager& m) { m.ToggleFootSWState(footSwitch); }))
        return;
    const juce::ScopedLock lock(m_mLock);
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return;
    SetFootSWState(footSwitch, program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iState == 1 ? 0 : 1);
}

void CTUEffectManager::CancelTapTempoIfRunning(int footSwitch)
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return;
    const int target = program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iTarget;
    auto& running = m_abTapRunning[static_cast<std::size_t>(footSwitch)];
    if ((target != kTargetModulationTap && target != kTargetDelayTap) || !running.load())
        return;
    running.store(false);
    Tap(GetVstInstance(kGroupChain, parameterTargetSlot(target), -1), kTapCancel);
    if (m_bNotificationEnabled)
        Notify([this, footSwitch](CTUEffectListener& l) { l.OnTUEffectFootSWTapCanceled(this, footSwitch); });
}

bool CTUEffectManager::IsFootSWTapRunning(int footSwitch) const
{
    return isSwitch(footSwitch) && m_abTapRunning[static_cast<std::size_t>(footSwitch)].load();
}

namespace
{
bool hasTapParameter(AudioEffectX* module)
{
    const int count = NumParameters(module, kAllParameters);
    for (int i = 0; i < count; ++i)
        if (DescriptorFlag(module, i, kFieldTapTempo))
            return true;
    return false;
}
} // namespace

bool CTUEffectManager::IsFootSWTargetActive(int target) const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || GetFootSWAssignment() != kModeEffectControl)
        return false;
    const auto modelOf = [program](int slot) { return program->m_aModules[static_cast<std::size_t>(slot)].m_iModel; };
    switch (target)
    {
    case kTargetModulationTap:
    case kTargetDelayTap:
        return hasTapParameter(GetVstInstance(kGroupChain, parameterTargetSlot(target), -1));
    case kTargetFlangerTrigger:
        return modelOf(kTUSlotModulation) == kFlangerModel;
    case kTargetRotarySpeed:
        return modelOf(kTUSlotModulation) == kRotaryModel;
    case kTargetHoldDelayHold:
        return modelOf(kTUSlotDelay) == kHoldDelayModel;
    default:
        return true;
    }
}

bool CTUEffectManager::IsFootSWFactorActive(int target) const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || (target != kTargetModulationTap && target != kTargetDelayTap))
        return false;
    const int slot = parameterTargetSlot(target);
    return program->m_aModules[static_cast<std::size_t>(slot)].m_bOn
        && hasTapParameter(GetVstInstance(kGroupChain, slot, -1));
}

bool CTUEffectManager::IsFootSWBypassTargetSelected(int footSwitch) const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return false;
    const int target = program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iTarget;
    return target >= kFirstOnOffTarget && target <= kLastOnOffTarget;
}

bool CTUEffectManager::IsFootSWParamTargetSelected(int footSwitch) const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr || !isSwitch(footSwitch))
        return false;
    const int target = program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iTarget;
    return target >= kTargetModulationTap && target <= kLastTarget;
}
