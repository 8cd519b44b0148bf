#include "engine/TUEffectChanger.h"

#include "app/core/GRVMessage.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "library/TULibData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

juce::Uuid CTUEffectManagerSwitcher::GetCurrentProgramID(bool qxr)
{
    auto* effects = CTUEffectManager::sm_pInstance;
    if (effects == nullptr)
        return juce::Uuid::null();
    const CTUItemData* current = qxr ? static_cast<const CTUItemData*>(effects->GetWorkingQXRItem())
                                     : static_cast<const CTUItemData*>(effects->GetWorkingGuitarItem());
    return current != nullptr ? current->GetID() : juce::Uuid::null();
}

bool CTUEffectManagerSwitcher::SetProgram(CTUItemData* item, bool qxr)
{
    auto* effects = CTUEffectManager::sm_pInstance;
    if (effects == nullptr)
        return true; // nothing to load into: not the program's fault
    // Only markers come this way.
    return qxr ? effects->SetMarkerQXRProgram(item) : effects->SetGuitarProgram(item, true);
}

void CTUEffectManagerSwitcher::AlertItemNotCompatible(CTUItemData* item)
{
    if (m_alert)
        m_alert(item);
}

bool CTUEffectChanger::Start(CTUItemData* item, CTUProgramSwitcher* switcher)
{
    auto* tasks = CTUTaskManager::sm_pInstance;
    if (tasks == nullptr || item == nullptr || switcher == nullptr)
        return false;
    const juce::ScopedLock lock(*tasks->ObtainCriticalSection());
    auto changer = std::unique_ptr<CTUEffectChanger>(new CTUEffectChanger(item, switcher));
    changer->startThread();
    tasks->AddDeadThread(changer.release());
    return true;
}

CTUEffectChanger::CTUEffectChanger(CTUItemData* item, CTUProgramSwitcher* switcher)
    : juce::Thread("CTUEffectChanger"), m_pItem(item), m_pSwitcher(switcher)
{
}

CTUEffectChanger::~CTUEffectChanger()
{
    stopThread(-1);
}

void CTUEffectChanger::run()
{
    // Given the thread, the lock gives up when the thread is asked to end
    // (at shut-down) instead of waiting for a message thread that is busy
    // stopping it.
    sm_iWaiting.fetch_add(1);
    const juce::MessageManagerLock lock(this);
    sm_iWaiting.fetch_sub(1);
    if (!lock.lockWasGained())
        return;
    // Checked with the message thread held, so no alert can open between
    // the check and the load.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    if (m_pItem->IsEffect())
        changeGuitarProgramInThread();
    else if (m_pItem->IsQXR())
        changeQXRProgramInThread();
}

void CTUEffectChanger::changeGuitarProgramInThread()
{
    if (m_pSwitcher->GetCurrentProgramID(false) == m_pItem->GetID())
        return;
    if (!m_pSwitcher->SetProgram(m_pItem, false))
        postMessage(new CGRVMessage(kNotCompatibleMessage, 0, 0, this));
}

void CTUEffectChanger::changeQXRProgramInThread()
{
    if (m_pSwitcher->GetCurrentProgramID(true) != m_pItem->GetID())
        m_pSwitcher->SetProgram(m_pItem, true);
}

void CTUEffectChanger::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted != nullptr && posted->m_pOwner == this && posted->m_iCode == kNotCompatibleMessage)
        m_pSwitcher->AlertItemNotCompatible(m_pItem);
}

// --- task manager ------------------------------------------------------------

CTUTaskManager::CTUTaskManager()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    startTimer(kReapInterval);
}

CTUTaskManager::~CTUTaskManager()
{
    stopTimer();
    // The threads are stopped outside the lock: a changer about to hand
    // itself in would otherwise wait for it while we wait for the changer.
    for (;;)
    {
        std::vector<juce::Thread*> threads;
        {
            const juce::ScopedLock lock(*ObtainCriticalSection());
            threads.swap(m_apThreads);
        }
        if (threads.empty())
            break;
        for (auto* thread : threads)
        {
            thread->stopThread(kStopTimeout);
            delete thread;
        }
    }
}

void CTUTaskManager::AddDeadThread(juce::Thread* thread)
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    m_apThreads.push_back(thread);
}

void CTUTaskManager::DeleteDeadThreads()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (auto i = m_apThreads.size(); i-- > 0;)
    {
        auto* thread = m_apThreads[i];
        if (thread->isThreadRunning())
            continue;
        m_apThreads.erase(m_apThreads.begin() + static_cast<std::ptrdiff_t>(i));
        delete thread;
    }
}

int CTUTaskManager::GetNumThreads() const
{
    const juce::ScopedLock lock(sm_mCritical);
    return static_cast<int>(m_apThreads.size());
}
