/*
 * Connects an audio player to the views of the player area and of the QXR page. Building the
 * object registers its QXRPlayer as a listener of the player and opens two doors to the adapters
 * kept in Doors; destroying it closes the doors and takes the listener off again. A song change
 * thus runs from the player through QXRPlayer to the listeners the page has added.
 */
#include "app/shell/PlayerViewDoors.h"

#include "app/shell/Doors.h"
#include "app/shell/ListenerRelay.h"
#include "app/shell/SongPlayerDoors.h"

#include "engine/TUAudioPlayerManager.h"
#include "gui/isolation/QXRSongPlayer.h"
#include "gui/player/PlayerAreaSongPlayer.h"

namespace
{
const Tumbra::DoorTo<Tumbra::PlayerAreaPlayer> kPlayerAreaPlayer { "playerArea.player",
                                                                   Tumbra::PlayerAreaPlayer::instance };
const Tumbra::DoorTo<Tumbra::QXRSongPlayer> kQXRSongPlayer { "qxr.songPlayer", Tumbra::QXRSongPlayer::registered };

class QXRPlayer : public Tumbra::QXRSongPlayer, public CTUAudioPlayerManagerListener
{
public:
    explicit QXRPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    bool isSongEmpty(bool strict) override { return m_player.isSongEmpty(strict); }
    void addSongListener(Listener* listener) override { m_listeners.Add(listener); }
    void removeSongListener(Listener* listener) override { m_listeners.Remove(listener); }
    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override
    {
        m_listeners.Tell([](Listener& l) { l.songChanged(); });
    }

private:
    CTUAudioPlayerManager& m_player;
    Tumbra::ListenerRelay<Listener> m_listeners;
};
} // namespace

struct PlayerViewDoors::Doors
{
    explicit Doors(CTUAudioPlayerManager& p) : player(p), area(p), qxr(p) {}

    CTUAudioPlayerManager& player;
    // Registers itself with the player for as long as it lives.
    Tumbra::PlayerAreaSongPlayer area;
    QXRPlayer qxr;
};

PlayerViewDoors::PlayerViewDoors(CTUAudioPlayerManager& player) : m_pDoors(std::make_unique<Doors>(player))
{
    auto& d = *m_pDoors;
    {
        // Held for the registration alone; the inner block releases it before the doors open.
        const juce::ScopedLock lock(*player.ObtainCriticalSection());
        player.AddListener(&d.qxr);
    }
    kPlayerAreaPlayer.open(&d.area);
    kQXRSongPlayer.open(&d.qxr);
}

// Undoes the constructor in reverse. The doors close first, so that they no longer lead to
// adapters about to go. The lock ends with this body, before m_pDoors is destroyed.
PlayerViewDoors::~PlayerViewDoors()
{
    auto& d = *m_pDoors;
    kQXRSongPlayer.close(&d.qxr);
    kPlayerAreaPlayer.close(&d.area);
    const juce::ScopedLock lock(*d.player.ObtainCriticalSection());
    d.player.RemoveListener(&d.qxr);
}
