/*
 * Defines manager members that log their arguments and at most set the program fields these name,
 * so callers can be tested without the real effects. The log is one static record shared by the
 * whole test program, so a test calls reset() first and reads the calls afterwards.
 */
#include "PedalAndCompareStandIns.h"

#include "effects/manager/TUEffectManager.h"

namespace StandIns
{
Record& record()
{
    static Record r;
    return r;
}

// Also puts footSWMode back to 1.
void reset()
{
    record() = Record {};
}

std::vector<std::string> callsStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    // A match at position 0 is required; an empty prefix returns the whole log.
    for (const auto& call : record().calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

namespace
{
void log(std::string call)
{
    record().calls.push_back(std::move(call));
}

// Puts a space before each number, so { 1, 1 } gives " 1 1" to append to a name.
std::string args(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += " " + std::to_string(v);
    return text;
}
} // namespace
} // namespace StandIns

bool CTUEffectManager::CompareGuitarProgram()
{
    StandIns::log("CompareGuitarProgram");
    return true;
}

// Not logged, unlike the others.
int CTUEffectManager::GetFootSWAssignment() const
{
    return StandIns::record().footSWMode;
}

void CTUEffectManager::SetFootSWState(int footSwitch, int state)
{
    StandIns::log("SetFootSWState" + StandIns::args({ footSwitch, state }));
    if (CTUGuitarProgram* program = GetWorkingGuitarProgram())
        program->m_aFootSW[static_cast<std::size_t>(footSwitch)].m_iState = state;
}

void CTUEffectManager::SetFootSWTarget(int footSwitch, int target)
{
    StandIns::log("SetFootSWTarget" + StandIns::args({ footSwitch, target }));
    if (CTUGuitarProgram* program = GetWorkingGuitarProgram())
        program->setFootSWTarget(footSwitch, target);
}

void CTUEffectManager::SetFootSWFactor(int footSwitch, int factor)
{
    StandIns::log("SetFootSWFactor" + StandIns::args({ footSwitch, factor }));
}

// Model and force reach only the log; the pedal range stays untouched.
void CTUEffectManager::SetExpPedalTarget(int slot, int parameter, int model, bool force)
{
    StandIns::log("SetExpPedalTarget" + StandIns::args({ slot, parameter, model, force ? 1 : 0 }));
    if (CTUGuitarProgram* program = GetWorkingGuitarProgram())
    {
        program->m_iPedalTargetSlot = slot;
        program->m_iPedalTargetParam = parameter;
    }
}

void CTUEffectManager::CancelTapTempoIfRunning(int footSwitch)
{
    StandIns::log("CancelTapTempoIfRunning" + StandIns::args({ footSwitch }));
}
