// Chain editing: a slot's model, the selected slot, the processing order, the
// slots' on/off switches and the pickup simulator. Every change is written
// into the working guitar program and handed to the audio thread by a queued
// request.
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"

#include <algorithm>
#include <utility>

namespace
{
namespace C = Tumbra::manager;

constexpr int kWahModel = 3;       // "NORB Wah": the pedal drives its MANUAL position
constexpr int kWahManualParam = 2;

bool isPedalSlot(int slot)
{
    return slot == kTUSlotPedal1 || slot == kTUSlotPedal2;
}
} // namespace

// Model selection ----------------------------------------------------------------

void CTUEffectManager::SetSelectedModel(int model, int slot, bool tellAudio, bool compare, bool byDisplayOrder,
                                        bool notify, bool adjustPedals)
{
    // Slot -1 becomes the selected slot here, so everything below works with a real slot number. A
    // slot that cannot be resolved, or no working program, ends the call with nothing changed and
    // nobody told.
    slot = ResolveSlot(slot);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (slot < 0 || program == nullptr)
        return;

    // The inner jmax keeps the upper limit at 0 when the slot reports no models. With a highest
    // model of 5, a request for 9 gives 5 and -1 gives 0, so -1 does not mean "current model"
    // here. With byDisplayOrder the clamped number is a catalogue position, and only after the
    // conversion can it be compared with the stored model.
    model = juce::jlimit(0, juce::jmax(0, CTUEffectAttributes::GetHighestModel(slot)), model);
    if (byDisplayOrder)
        model = juce::jmax(0, CTUEffectAttributes::ConvertModelOrder(slot, model));
    CTUModuleProgram& module = program->m_aModules[static_cast<std::size_t>(slot)];
    if (model == module.m_iModel)
        return;

    // Held until the method returns. The audio thread only tries this lock, so it cannot take the
    // marked swap over while the new instance still lacks its parameter values.
    const juce::ScopedLock lock(m_mLock);
    const int oldModel = module.m_iModel;
    // What runs (or is about to run) before the change: the amp's values come from it.
    AudioEffectX* previous = GetVstInstance(kGroupChain, slot, -1);
    module.m_iModel = model;
    if (notify && m_bNotificationEnabled)
        Notify([&](CTUEffectListener& l) { l.OnTUEffectSelectedModelChanged(this, slot, model); });

    // From here on, model -1 resolves to the new instance, which is why `previous` had to be
    // fetched first.
    AudioEffectX* pending = SetPendingInstance(slot, model);
    const CTUEffectAttributes attributes(*this);
    const int numParams = juce::jlimit(0, CTUModuleProgram::kNumStoredValues, attributes.GetNumVstParams(slot, model));
    module.m_iNumParams = numParams;
    for (int k = 0; k < numParams; ++k)
    {
        if (slot == kTUSlotAmp)
        {
            // The amp keeps its settings across models; the stored values stay.
            C::SetGuiValue(pending, k, C::GetGuiValue(previous, k));
            continue;
        }
        // The default goes both to the instance and into the program, so the stored value matches
        // what is heard. A descriptor without a default counts as 0.
        const float initial = C::DescriptorValue(pending, k, C::kFieldDefault, 0.0f);
        C::SetGuiValue(pending, k, initial);
        if (k < static_cast<int>(module.m_adValues.size()))
            module.m_adValues[static_cast<std::size_t>(k)] = initial;
    }

    if (adjustPedals)
        AdjustPedalAssignments(slot, oldModel, model);

    // The clear is requested rather than done because the pending instance may be running: going
    // from model A to B and back to A before the hand-over makes the running A pending again.
    RequestClearDspRam(pending);
    // The factors passed are the stored ones, so this re-applies them without changing them. It
    // follows the pedal adjustment, which may have given switch 0 another target.
    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
        SetFootSWFactor(n, program->m_aFootSW[static_cast<std::size_t>(n)].m_iFactor);

    // Queued once program and instance are complete. With tellAudio false the swap stays marked
    // and goes over with the next request of whatever kind, so a caller can make several changes
    // and queue once.
    if (tellAudio)
        DoSomethingInProcess(kChangeModel);
    if (compare)
        CompareGuitarProgram();
}

// The expression pedal and foot switch 0 after a model choice from a
// catalogue: a saved assignment comes back first, whatever slot changed;
// otherwise the wah takes the pedal and the hold delay takes switch 0.
void CTUEffectManager::AdjustPedalAssignments(int slot, int oldModel, int newModel)
{
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr)
        return;

    // This branch excludes the wah branch below. With a wah in pedal 1 holding the pedal, choosing
    // a wah in pedal 2 gives the saved assignment back and does not hand the pedal to the second
    // wah.
    if (m_savedPedal.m_bSaved)
    {
        m_savedPedal.m_bSaved = false;
        // A saved target on one of the two pedal slots is not given back; the pedal is left
        // without a target instead.
        if (isPedalSlot(m_savedPedal.m_iSlot))
        {
            SetExpPedalTarget(-1, -1, -1, false);
        }
        else
        {
            SetExpPedalTarget(m_savedPedal.m_iSlot, m_savedPedal.m_iParam, -1, false);
            // The range is written after the target, so the saved limits stand whatever range the
            // target call leaves. Each limit that differs sends its own notification, so there can
            // be none, one or two.
            for (auto [stored, saved] : { std::pair { &program->m_dPedalMin, m_savedPedal.m_dMin },
                                          std::pair { &program->m_dPedalMax, m_savedPedal.m_dMax } })
            {
                if (*stored != saved)
                {
                    *stored = saved;
                    Notify([this](CTUEffectListener& l) { l.OnTUEffectExpPedalStateChanged(this); });
                }
            }
        }
    }
    else if (isPedalSlot(slot) && newModel == kWahModel)
    {
        // Saved before the retargeting below, which overwrites these program fields.
        m_savedPedal = { true, program->m_iPedalTargetSlot, program->m_iPedalTargetParam, program->m_dPedalMin,
                         program->m_dPedalMax };
        SetExpPedalTarget(slot, kWahManualParam, -1, false);
    }
    else if (slot != kTUSlotAmp && !AdjustPedalForSameLastParameter(slot, oldModel, newModel))
    {
        // The call in the condition above may already have moved the pedal, and then this is
        // skipped. Otherwise the pedal is released if it drives the changed slot, or if it drives
        // one pedal slot while the other changes. A new modulation model leaves a pedal on the
        // delay alone.
        const int target = program->m_iPedalTargetSlot;
        if (target == slot || (slot == kTUSlotPedal2 && target == kTUSlotPedal1)
            || (slot == kTUSlotPedal1 && target == kTUSlotPedal2))
            SetExpPedalTarget(-1, -1, -1, false);
    }

    // Independent of the expression pedal above: one model choice can change both assignments.
    auto& footSwitch0 = program->m_aFootSW[0];
    if (m_savedFootSW.m_bSaved)
    {
        m_savedFootSW.m_bSaved = false;
        SetFootSWTarget(0, m_savedFootSW.m_iTarget);
    }
    else if (slot == kTUSlotDelay && newModel == C::kHoldDelayModel)
    {
        m_savedFootSW = { true, footSwitch0.m_iTarget };
        SetFootSWTarget(0, C::kTargetHoldDelayHold);
    }
}

// A delay or reverb pedal on the first parameter after the old model's user
// parameters stays on the first one after the new model's. True when it did.
bool CTUEffectManager::AdjustPedalForSameLastParameter(int slot, int oldModel, int newModel)
{
    const CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if ((slot != kTUSlotDelay && slot != kTUSlotReverb) || program == nullptr || program->m_iPedalTargetSlot != slot)
        return false;
    // Parameters count from 0, so the user parameter count is also the index of the first one
    // after them. With 4 user parameters in the old model and 6 in the new, a pedal on 4 moves to
    // 6, while a pedal on 3 returns false and the caller releases it. The old model's instance can
    // still be asked because instances are never destroyed.
    const int oldCount = C::NumParameters(GetVstInstance(kGroupChain, slot, oldModel), C::kUserParameters);
    if (program->m_iPedalTargetParam != oldCount)
        return false;
    const int newCount = C::NumParameters(GetVstInstance(kGroupChain, slot, newModel), C::kUserParameters);
    SetExpPedalTarget(slot, newCount, newModel, true);
    return true;
}

// Slot -1 is ignored here, not resolved. No request is queued, since the selection does not alter
// what the audio thread runs; it does alter which slot -1 means in later calls.
void CTUEffectManager::SetSelectedModule(int slot, bool compare)
{
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || slot < 0 || slot >= kNumChainSlots || slot == program->m_iSelectedSlot)
        return;
    const int previous = program->m_iSelectedSlot;
    program->m_iSelectedSlot = slot;
    if (compare)
        CompareGuitarProgram();
    if (m_bNotificationEnabled)
        Notify([&](CTUEffectListener& l) { l.OnTUEffectSelectedModuleChanged(this, slot, previous); });
}

// Processing order -------------------------------------------------------------------

bool CTUEffectManager::ChangeChain(int slot, int position, int& oldPosition, int& newPosition, bool tellAudio,
                                   bool compare)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || slot < 0 || slot >= kNumChainSlots || position < 0 || position >= kNumChainSlots)
        return false;
    // The move is worked out on a copy, so a refused call leaves the program's order as it was.
    std::vector<int> order = program->m_aiOrder;
    const auto found = std::find(order.begin(), order.end(), slot);
    if (order.size() != static_cast<std::size_t>(kNumChainSlots) || found == order.end())
        return false;
    const int present = static_cast<int>(found - order.begin());
    if (present == position)
        return false;

    // Eight entries remain, and those behind the removed slot move up by one. Position 8 then
    // means appending, so the test below must not index with it.
    order.erase(found);
    int target = position;
    // Inserting in front of the cabinet would part it from the amp, so the slot goes one further
    // in its direction of travel. With amp at 3 and cabinet at 4, moving 1 to 3 finds the cabinet
    // now at 3 and lands at 4, behind it; moving 6 to 4 lands at 3, before the amp.
    if (position < kNumChainSlots - 1 && order[static_cast<std::size_t>(position)] == kTUSlotCabinet)
    {
        // Nothing may land between the amp and its cabinet.
        target = present < position ? position + 1 : position - 1;
        // Needed when the cabinet stands first and position 0 is asked for: the target would be
        // -1.
        target = juce::jlimit(0, static_cast<int>(order.size()), target);
    }
    order.insert(order.begin() + target, slot);
    program->m_aiOrder = order;

    oldPosition = present;
    // The position really taken, which can differ by one from the one asked for.
    newPosition = target;
    if (tellAudio)
        DoSomethingInProcess(kChangeOrder);
    if (compare)
        CompareGuitarProgram();
    if (m_bNotificationEnabled)
        Notify([&](CTUEffectListener& l) { l.OnTUEffectModuleOrderChanged(this, slot); });
    return true;
}

bool CTUEffectManager::SetChainOrder(const std::vector<int>& order, bool tellAudio, bool compare)
{
    // Sorted, a permutation reads 0, 1, 2 and so on, so a duplicate or an out-of-range slot shows
    // up as a mismatch. A short list such as 0, 1, 2 passes this loop and is refused by the size
    // check below.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < static_cast<int>(sorted.size()); ++k)
        if (sorted[static_cast<std::size_t>(k)] != k)
            return false;
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || sorted.size() != static_cast<std::size_t>(kNumChainSlots))
        return false;
    // Kept to find the slots that moved. Setting the same order again still returns true and may
    // queue a request, but notifies nobody.
    const std::vector<int> previous = program->m_aiOrder;
    program->m_aiOrder = order;
    if (tellAudio)
        DoSomethingInProcess(kChangeOrder);
    if (compare)
        CompareGuitarProgram();
    if (m_bNotificationEnabled)
        for (int slot = 0; slot < kNumChainSlots; ++slot)
            if (std::find(previous.begin(), previous.end(), slot) - previous.begin()
                != std::find(order.begin(), order.end(), slot) - order.begin())
                Notify([&](CTUEffectListener& l) { l.OnTUEffectModuleOrderChanged(this, slot); });
    return true;
}

int CTUEffectManager::GetChainByModule(int slot) const
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    slot = ResolveSlot(slot);
    if (program == nullptr || slot < 0)
        return -1;
    const int count = juce::jmin(kNumChainSlots, static_cast<int>(program->m_aiOrder.size()));
    for (int position = 0; position < count; ++position)
        if (program->m_aiOrder[static_cast<std::size_t>(position)] == slot)
            return position;
    return -1;
}

// On and off ----------------------------------------------------------------------------

void CTUEffectManager::ConnectModule(int slot, bool force)
{
    SetModuleOn(slot, true, force);
}

void CTUEffectManager::DisconnectModule(int slot, bool force)
{
    SetModuleOn(slot, false, force);
}

void CTUEffectManager::SetModuleOn(int slot, bool on, bool force)
{
    const juce::ScopedLock lock(m_mLock);
    slot = ResolveSlot(slot);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || slot < 0)
        return;
    CTUModuleProgram& module = program->m_aModules[static_cast<std::size_t>(slot)];
    // With force and an unchanged state the call still compares and notifies, though it queues a
    // request only if the audio thread's flag differs.
    if (!force && module.m_bOn == on)
        return;
    module.m_bOn = on;

    // Only a change of what the audio thread runs needs a request; the
    // memory is emptied on the audio thread before the instance's next pass.
    if (IsCurrentSlotOn(slot) != on)
    {
        // Switching off and on again before the hand-over queues just the first request; when
        // served, it reads the program's final state, which is on.
        RequestClearDspRam(GetCurrentVstInstance(slot));
        DoSomethingInProcess(kChangeOnOff);
    }
    // Switching off one slot cancels a running tap tempo on every foot switch, whichever slot the
    // switch serves.
    if (!on)
        for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
            CancelTapTempoIfRunning(n);
    CompareGuitarProgram();
    if (m_bNotificationEnabled)
    {
        if (on)
            Notify([&](CTUEffectListener& l) { l.OnTUEffectModuleConnected(this, slot); });
        else
            Notify([&](CTUEffectListener& l) { l.OnTUEffectModuleDisconnected(this, slot); });
    }
}

// Turns the pickup simulator on. Its setting lives outside the guitar program, so no program
// compare follows. A request is queued only when the audio thread's own flag disagrees, and
// listeners are told either way.
void CTUEffectManager::DisablePickupBypass(bool force)
{
    if (!force && !m_pickupSettings.m_bBypass)
        return;
    SetPickupBypass(false);
    if (!IsPickupActive())
        DoSomethingInProcess(kChangeOnOff);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectPickupPassed(this); });
}

// The mirror case, turning the simulator off.
void CTUEffectManager::EnablePickupBypass(bool force)
{
    if (!force && m_pickupSettings.m_bBypass)
        return;
    SetPickupBypass(true);
    if (IsPickupActive())
        DoSomethingInProcess(kChangeOnOff);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectPickupBypassed(this); });
}
