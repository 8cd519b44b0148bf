/*
 * Turns callbacks from the song player and the GUI manager into dispatcher events. Player
 * callbacks can come on any thread, so they post an id that was looked up beforehand, and
 * handleCommandMessage passes it on later. GUI callbacks notify directly by name. In both cases
 * setDispatcher must run first, because it also registers the firer as a listener.
 */
#include "app/shell/actions/TaskFirers.h"

#include "app/shell/services/GuiManager.h"

OtherThreadedTaskFirer::OtherThreadedTaskFirer()
{
    // Posting from another thread takes a weak reference to the component;
    // make its shared part here, on the message thread, so that no two
    // threads ever create it at once.
    const juce::WeakReference<juce::Component> ensureShared(this);
}

void OtherThreadedTaskFirer::setDispatcher(Tumbra::TaskDispatcher* dispatcher)
{
    // The dispatcher is stored first, because setStateIDs asks it for the ids.
    Tumbra::TaskFirer::setDispatcher(dispatcher);
    setStateIDs();
}

void OtherThreadedTaskFirer::stateUpdatedByIdFromOtherThread(StateId id)
{
    postCommandMessage(id);
}

void OtherThreadedTaskFirer::handleCommandMessage(int id)
{
    if (id > 0)
        notifyStateUpdatedById(id);
}

CTUAudioPlayerManagerTaskFirer::~CTUAudioPlayerManagerTaskFirer()
{
    // Leaves the player's list so that it never calls a deleted listener.
    if (m_pPlayer != nullptr)
        m_pPlayer->RemoveEventsListener(this);
}

void CTUAudioPlayerManagerTaskFirer::setStateIDs()
{
    // Joins the player only once, however often a dispatcher is set. If there was no player yet,
    // the next call tries again. The ids are looked up on each call.
    if (m_pPlayer == nullptr)
    {
        m_pPlayer = Tumbra::ShellNeighbours::songPlayer;
        if (m_pPlayer != nullptr)
            m_pPlayer->AddEventsListener(this);
    }
    m_iSongChangedId = getStateIdByName("OnTUAudioPlayerManagerSongChanged");
    m_iSongStoppedId = getStateIdByName("OnTUAudioPlayerSongStopped");
    m_iDidStandbyId = getStateIdByName("OnTUAudioPlayerManagerPlayerDidStandby");
    m_iDidStopId = getStateIdByName("OnTUAudioPlayerManagerPlayerDidStop");
    m_iDidStartId = getStateIdByName("OnTUAudioPlayerManagerPlayerDidStart");
    m_iDidPauseId = getStateIdByName("OnTUAudioPlayerManagerPlayerDidPause");
}

void CTUAudioPlayerManagerTaskFirer::post(int id)
{
    // Ids are -1 until setStateIDs has run, so a notification before that posts nothing.
    if (id >= 0)
        stateUpdatedByIdFromOtherThread(id);
}

void CTUAudioPlayerManagerTaskFirer::songChanged() { post(m_iSongChangedId); }

void CTUAudioPlayerManagerTaskFirer::songStopped() { post(m_iSongStoppedId); }

void CTUAudioPlayerManagerTaskFirer::playingStatusChanged(int status)
{
    // For example, status 2 posts the did-start id. An unknown status posts nothing.
    switch (status)
    {
        case 0: post(m_iDidStopId); break;
        case 1: post(m_iDidStandbyId); break;
        case 2: post(m_iDidStartId); break;
        case 3: post(m_iDidPauseId); break;
        default: break;
    }
}

GuiManagerTaskFirer::~GuiManagerTaskFirer()
{
    // The manager is looked up again because it may have gone before this firer.
    if (m_bListening)
        if (auto* gui = GuiManager::sm_pInstance)
            gui->RemoveListener(this);
}

void GuiManagerTaskFirer::setDispatcher(Tumbra::TaskDispatcher* dispatcher)
{
    m_pDispatcher = dispatcher;
    // The flag prevents a second registration. It stays false while there is no manager, so a
    // later call can still join.
    if (!m_bListening)
        if (auto* gui = GuiManager::sm_pInstance)
        {
            gui->AddListener(this);
            m_bListening = true;
        }
}

void GuiManagerTaskFirer::aboutViewChanged()
{
    auto* gui = GuiManager::sm_pInstance;
    // A missing manager is reported as a hidden view.
    notifyStateUpdated(gui != nullptr && gui->isAboutShown() ? "AboutViewDidShow" : "AboutViewDidHide");
}

void GuiManagerTaskFirer::welcomeViewChanged()
{
    auto* gui = GuiManager::sm_pInstance;
    notifyStateUpdated(gui != nullptr && gui->isWelcomeToTumbraShown() ? "WelcomeToTumbraDidShow"
                                                                         : "WelcomeToTumbraDidHide");
}

Tumbra::TaskFirer* createCTUAudioPlayerManagerTaskFirer()
{
    return new CTUAudioPlayerManagerTaskFirer();
}

Tumbra::TaskFirer* createGuiManagerTaskFirer()
{
    return new GuiManagerTaskFirer();
}
