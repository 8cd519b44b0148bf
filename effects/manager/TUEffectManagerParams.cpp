// Parameter access by group and slot: the value setter that keeps the working
// programs in step, the descriptor getters and the value notifications.
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"
#include "effects/manager/TUSongPlayerControl.h"

#include <cmath>

namespace
{
namespace C = Tumbra::manager;

// Fall-backs of the descriptor getters for an index beyond the instance's
// parameters.
constexpr double kNoMin = 0.0;
constexpr double kNoMax = 10.0;
constexpr double kNoStep = 0.0;
constexpr double kNoInit = 0.0;

// The parameters that carry a foot switch's momentary target.
constexpr int kAmpZRGainParam = 1;
constexpr int kFootSWEffectControl = 1;

constexpr int kQXRBeamTypeParam = 2;
constexpr int kQXRDirectionParam = 4;
constexpr int kLoHiBoostParam = 0;

// A switch state from a parameter value: the value cut to an integer.
int stateOf(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(juce::jlimit(-1.0e6, 1.0e6, value));
}

// The first switch (0, then 1) with the target, or -1.
int switchWithTarget(const CTUGuitarProgram& program, int target)
{
    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
        if (program.m_aFootSW[static_cast<std::size_t>(n)].m_iTarget == target)
            return n;
    return -1;
}
} // namespace

int CTUEffectManager::ResolveSlot(int slot) const
{
    if (slot == -1)
    {
        const CTUGuitarProgram* program = GetCurrentGuitarProgram();
        slot = program != nullptr ? program->m_iSelectedSlot : -1;
    }
    return slot >= 0 && slot < kNumChainSlots ? slot : -1;
}

void CTUEffectManager::SetParameter(int group, int param, double value, int slot, bool compare)
{
    const juce::ScopedLock lock(m_mLock);
    if (group == kGroupChain)
        slot = ResolveSlot(slot);
    AudioEffectX* instance = GetVstInstance(group, slot, -1);
    C::SetGuiValue(instance, param, static_cast<float>(value));

    if (group == kGroupChain && slot >= 0)
    {
        if (CTUGuitarProgram* program = GetWorkingGuitarProgram())
        {
            auto& values = program->m_aModules[static_cast<std::size_t>(slot)].m_adValues;
            if (param >= 0 && param < CTUModuleProgram::kNumStoredValues && param < static_cast<int>(values.size()))
                values[static_cast<std::size_t>(param)] = value;
        }
        if (slot == kTUSlotAmp && param == kAmpZRGainParam && m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectZRGainChanged(this); });
        if (GetFootSWAssignment() == kFootSWEffectControl)
            ApplyFootSWLinks(slot, param, value);
        if (compare)
            CompareGuitarProgram();
    }
    else if (group == kGroupCanceler)
    {
        SetQXRParameter(param, value);
        TellSongPlayerCancelerChanged();
    }
    else if (group == kGroupLoudness && param == kLoHiBoostParam && m_pQXRProgram != nullptr)
    {
        m_pQXRProgram->setLoHiBoost(value);
    }

    if (m_bNotificationEnabled && instance != nullptr)
    {
        const double normalised = instance->getParameter(param);
        Notify([&](CTUEffectListener& l) { l.OnTUEffectSetParameterSend(this, group, param, slot, value, normalised); });
    }
}

// A parameter that a foot switch flips momentarily moves the switch with it.
void CTUEffectManager::ApplyFootSWLinks(int slot, int param, double value)
{
    const CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr)
        return;
    const int model = program->m_aModules[static_cast<std::size_t>(slot)].m_iModel;
    const auto linkState = [&](int target) {
        const int n = switchWithTarget(*program, target);
        if (n >= 0)
            SetFootSWState(n, stateOf(value));
    };
    if (slot == kTUSlotDelay && model == C::kHoldDelayModel && param == C::kHoldDelayHoldParam)
        linkState(C::kTargetHoldDelayHold);
    else if (slot == kTUSlotModulation && model == C::kRotaryModel && param == C::kRotarySpeedParam)
        linkState(C::kTargetRotarySpeed);
    else if (slot == kTUSlotModulation && model == C::kFlangerModel && param == C::kFlangerTriggerParam
             && switchWithTarget(*program, C::kTargetFlangerTrigger) >= 0 && m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectFlangerLfoTriggerChanged(this); });
}

void CTUEffectManager::SetQXRParameter(int param, double value)
{
    if (m_pQXRProgram == nullptr)
        return;
    m_pQXRProgram->setValue(param, value);
    if (!m_bNotificationEnabled)
        return;
    if (param == kQXRDirectionParam)
        Notify([&](CTUEffectListener& l) { l.OnTUEffectQXRDirectionChanged(this, value); });
    else if (param == kQXRBeamTypeParam)
        Notify([&](CTUEffectListener& l) { l.OnTUEffectQXRCurveChanged(this, value); });

    const bool edited = m_pQXRProgram->isProgramEdited();
    const bool wasEdited = m_pQXRProgram->wasProgramEdited();
    if (edited && !wasEdited)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectQXRParamEditStarted(this); });
    else if (!edited && wasEdited)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectQXRParamEditStopped(this); });
}

void CTUEffectManager::TellSongPlayerCancelerChanged()
{
    if (m_pSongPlayer != nullptr)
        m_pSongPlayer->CancelerSettingsChanged();
}

double CTUEffectManager::GetParameter(int group, int param, int slot) const
{
    return C::GetGuiValue(GetVstInstance(group, slot, -1), param);
}

juce::String CTUEffectManager::GetParameterString(int group, int param, int slot) const
{
    return C::toText(C::ParameterString(GetVstInstance(group, slot, -1), param));
}

juce::String CTUEffectManager::GetParameterValueString(int group, int param, double value, int slot) const
{
    return C::toText(C::ValueString(GetVstInstance(group, slot, -1), param, static_cast<float>(value)));
}

// Descriptor getters ------------------------------------------------------------

namespace
{
bool holdsParameter(AudioEffectX* module, int param)
{
    return param >= 0 && param < C::NumParameters(module, C::kAllParameters);
}
} // namespace

juce::String CTUEffectManager::GetParameterName(int group, int param, int slot) const
{
    AudioEffectX* module = GetVstInstance(group, slot, -1);
    return holdsParameter(module, param)
               ? C::toText(C::DescriptorText(module, param, C::kFieldName))
               : juce::String();
}

juce::String CTUEffectManager::GetParameterLabel(int group, int param, int slot) const
{
    AudioEffectX* module = GetVstInstance(group, slot, -1);
    return holdsParameter(module, param)
               ? C::toText(C::DescriptorText(module, param, C::kFieldLabel))
               : juce::String();
}

int CTUEffectManager::GetNumItems(int group, int param, int slot) const
{
    AudioEffectX* module = GetVstInstance(group, slot, -1);
    return holdsParameter(module, param) ? C::DescriptorInt(module, param, C::kFieldSteps) : 0;
}

namespace
{
// A range field: the index is checked against the current model, the field
// read from the model given.
double rangeField(const CTUEffectManager& manager, int group, int param, int slot, int model, int field,
                  double fallBack)
{
    if (!holdsParameter(manager.GetVstInstance(group, slot, -1), param))
        return fallBack;
    return C::DescriptorValue(manager.GetVstInstance(group, slot, model), param, field, 0.0f);
}
} // namespace

double CTUEffectManager::GetMinValue(int group, int param, int slot, int model) const
{
    return rangeField(*this, group, param, slot, model, C::kFieldMinimum, kNoMin);
}

double CTUEffectManager::GetMaxValue(int group, int param, int slot, int model) const
{
    return rangeField(*this, group, param, slot, model, C::kFieldMaximum, kNoMax);
}

double CTUEffectManager::GetIntervalValue(int group, int param, int slot, int model) const
{
    return rangeField(*this, group, param, slot, model, C::kFieldStep, kNoStep);
}

double CTUEffectManager::GetInitValue(int group, int param, int slot, int model) const
{
    return rangeField(*this, group, param, slot, model, C::kFieldDefault, kNoInit);
}

std::array<double, 3> CTUEffectManager::getRange(int group, int param, int slot, int model) const
{
    return { GetMinValue(group, param, slot, model), GetMaxValue(group, param, slot, model),
             GetIntervalValue(group, param, slot, model) };
}

bool CTUEffectManager::CanExpPedalAssign(int group, int param, int slot) const
{
    AudioEffectX* module = GetVstInstance(group, slot, -1);
    return holdsParameter(module, param) && C::DescriptorFlag(module, param, C::kFieldPedalAssignable);
}

int CTUEffectManager::GetNumUserParams(int group, int slot, int model) const
{
    return C::NumParameters(GetVstInstance(group, slot, model), C::kUserParameters);
}

int CTUEffectManager::GetNumAllParams(int group, int slot, int model) const
{
    return C::NumParameters(GetVstInstance(group, slot, model), C::kAllParameters);
}

double CTUEffectManager::GetDspValue(int group, int index, int slot) const
{
    return C::DspValue(GetVstInstance(group, slot, -1), index);
}

int CTUEffectManager::GetVersion(int group, int slot, int model) const
{
    AudioEffectX* module = GetVstInstance(group, slot, model);
    return module != nullptr ? static_cast<int>(module->getVendorVersion()) : 0;
}

// Value notifications -------------------------------------------------------------

void CTUEffectManager::notifyValue(int group, int slot, int model, int param)
{
    double value = 0.0;
    if (param == -1)
    {
        const CTUGuitarProgram* program = GetCurrentGuitarProgram();
        const int resolved = ResolveSlot(slot);
        if (program != nullptr && resolved >= 0)
            value = program->m_aModules[static_cast<std::size_t>(resolved)].m_bOn ? 0.0 : 1.0;
    }
    else if (AudioEffectX* module = GetVstInstance(group, slot, model))
    {
        value = module->getParameter(param);
    }
    Notify([&](CTUEffectListener& l) { l.valueNotified(this, group, slot, model, param, value); });
}

void CTUEffectManager::notifyValueChangeGestureStart(int group, int slot, int model, int param)
{
    Notify([&](CTUEffectListener& l) { l.valueChangeGestureStarted(this, group, slot, model, param); });
}

void CTUEffectManager::notifyValueChangeGestureStop(int group, int slot, int model, int param)
{
    Notify([&](CTUEffectListener& l) { l.valueChangeGestureStopped(this, group, slot, model, param); });
}
