#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/TaskDispatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Carries event ids from any thread to the dispatcher on the message thread.
// The component is never shown; its command messages are the queue, and
// messages still queued when it is deleted are dropped with it.
class OtherThreadedTaskFirer : public juce::Component, public Tumbra::TaskFirer
{
public:
    using StateId = int;

    OtherThreadedTaskFirer();

    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) override;
    virtual void setStateIDs() {}
    // Any thread: posts the id. Ids of 0 or less are dropped on arrival.
    virtual void stateUpdatedByIdFromOtherThread(StateId id);

    void handleCommandMessage(int id) override;
};

// Turns the song player's notifications into the dispatcher's player events.
// It never calls the dispatcher from inside a notification (the player holds
// its lock then, on whatever thread): the event arrives later, on the message
// thread, after any action that caused it has returned.
class CTUAudioPlayerManagerTaskFirer : public OtherThreadedTaskFirer, public Tumbra::SongPlayerEvents
{
public:
    CTUAudioPlayerManagerTaskFirer() = default;
    ~CTUAudioPlayerManagerTaskFirer() override;

    // Joins the song player, then looks up the event ids once, so that only
    // plain ints cross threads.
    void setStateIDs() override;

    void songChanged() override;
    void songStopped() override;
    void playingStatusChanged(int status) override;

private:
    void post(int id);

    int m_iSongChangedId = -1;
    int m_iSongStoppedId = -1;
    int m_iDidStandbyId = -1;
    int m_iDidStopId = -1;
    int m_iDidStartId = -1;
    int m_iDidPauseId = -1;
    Tumbra::ShellSongPlayer* m_pPlayer = nullptr;
};

// Fires the about and welcome views' show and hide as events.
class GuiManagerTaskFirer : public Tumbra::TaskFirer, public GuiManagerListener
{
public:
    GuiManagerTaskFirer() = default;
    ~GuiManagerTaskFirer() override;

    // Stores the dispatcher and joins the GUI manager.
    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) override;

    void aboutViewChanged() override;
    void welcomeViewChanged() override;

private:
    bool m_bListening = false;
};

Tumbra::TaskFirer* createCTUAudioPlayerManagerTaskFirer();
Tumbra::TaskFirer* createGuiManagerTaskFirer();
