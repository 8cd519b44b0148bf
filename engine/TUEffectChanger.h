#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

class CTUItemData;

// What a program changer loads programs into: the effect manager, reached
// through the song player (or a test's stand-in). Called with the message
// thread held, except AlertItemNotCompatible, which runs on it.
class CTUProgramSwitcher
{
public:
    virtual ~CTUProgramSwitcher() = default;
    // The item id of the current guitar (or QXR) program; null when none.
    virtual juce::Uuid GetCurrentProgramID(bool qxr) = 0;
    // False when the program was refused as not compatible.
    virtual bool SetProgram(CTUItemData* item, bool qxr) = 0;
    virtual void AlertItemNotCompatible(CTUItemData* item) = 0;
};

// The switcher over the application's effect manager. The not-compatible
// warning is the shell's to show; it registers it here (none: no warning).
class CTUEffectManagerSwitcher : public CTUProgramSwitcher
{
public:
    explicit CTUEffectManagerSwitcher(std::function<void(CTUItemData*)> alertNotCompatible = {})
        : m_alert(std::move(alertNotCompatible))
    {
    }
    juce::Uuid GetCurrentProgramID(bool qxr) override;
    bool SetProgram(CTUItemData* item, bool qxr) override;
    void AlertItemNotCompatible(CTUItemData* item) override;

private:
    std::function<void(CTUItemData*)> m_alert;
};

// A short-lived thread that loads one marker's program while the message
// thread is held, so neither the audio callback nor the player thread ever
// loads a program. The task manager owns every changer from its start and
// deletes it once its thread has ended.
class CTUEffectChanger : public juce::MessageListener,
                         public juce::Thread
{
public:
    static constexpr int kNotCompatibleMessage = 5102305;

    // Starts a changer for the item (not retained: the caller keeps it alive
    // at least as long as the song that holds it). False, and nothing
    // started, without a task manager.
    static bool Start(CTUItemData* item, CTUProgramSwitcher* switcher);

    ~CTUEffectChanger() override;

    // Changers that wait for the message thread at this moment.
    static int GetNumWaitingForMessageThread() noexcept { return sm_iWaiting.load(); }

    void handleMessage(const juce::Message& message) override;
    void run() override;

private:
    CTUEffectChanger(CTUItemData* item, CTUProgramSwitcher* switcher);
    void changeGuitarProgramInThread();
    void changeQXRProgramInThread();

    CTUItemData* m_pItem;
    CTUProgramSwitcher* m_pSwitcher;
    static inline std::atomic<int> sm_iWaiting { 0 };
};

// Owns the program changers and deletes the finished ones on a 500 ms timer
// on the message thread. Created by the shell before the players, released
// at shut-down, when it stops and deletes the changers still running.
class CTUTaskManager : public CGRVSingleton<CTUTaskManager>,
                       public juce::Timer
{
public:
    ~CTUTaskManager() override;

    // Takes ownership of a thread; a thread already started must be handed
    // in under ObtainCriticalSection together with its start, so no pass
    // sees it before it runs.
    void AddDeadThread(juce::Thread* thread);
    void DeleteDeadThreads();
    int GetNumThreads() const;

    void timerCallback() override { DeleteDeadThreads(); }

private:
    friend class CGRVSingleton<CTUTaskManager>;
    CTUTaskManager();

    static constexpr int kReapInterval = 500;  // ms
    static constexpr int kStopTimeout = 2000;  // ms a running changer gets to end at shut-down

    std::vector<juce::Thread*> m_apThreads;
};
