/*
 * Uses a name's position in m_asNames as its id, and lets a TaskFirer pass events on through its
 * dispatcher pointer, or fall back to -1, false or nothing while that is null.
 */
#include "app/shell/services/TaskDispatcher.h"

namespace Tumbra
{
void TaskDispatcher::registerNames(const juce::String* names, int count)
{
    // Ids are positions, so replacing the list can give an id obtained earlier to another name.
    m_asNames.clear();
    for (int i = 0; i < count; ++i)
        m_asNames.add(names[i]);
}

int TaskDispatcher::getIDFromName(const juce::String& name)
{
    // The match is case-sensitive, and a name registered twice yields its first index.
    return m_asNames.indexOf(name);
}

juce::String TaskDispatcher::getNameFromId(int id)
{
    return juce::isPositiveAndBelow(id, m_asNames.size()) ? m_asNames[id] : juce::String();
}

bool TaskDispatcher::isState(const juce::String&) { return false; }

void TaskDispatcher::addAction(ActionCommand* command)
{
    if (command != nullptr)
        command->setDispatcher(this);
}

bool TaskDispatcher::isStateGroup(const juce::String&) { return false; }

void TaskFirer::notifyStateUpdated(const juce::String& event)
{
    if (m_pDispatcher != nullptr)
        m_pDispatcher->pushNotifyStateUpdated(event);
}

void TaskFirer::notifyStateUpdatedById(int eventId)
{
    if (m_pDispatcher != nullptr)
        m_pDispatcher->pushNotifyStateUpdated(eventId);
}

int TaskFirer::getStateIdByName(const juce::String& name)
{
    return m_pDispatcher != nullptr ? m_pDispatcher->getIDFromName(name) : -1;
}

bool TaskFirer::isStateGroup(const juce::String& group)
{
    return m_pDispatcher != nullptr && m_pDispatcher->isStateGroup(group);
}
} // namespace Tumbra
