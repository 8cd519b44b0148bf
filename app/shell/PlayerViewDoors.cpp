#include "app/shell/PlayerViewDoors.h"

#include "app/shell/ListenerRelay.h"
#include "app/shell/SongPlayerDoors.h"

#include "engine/TUAudioPlayerManager.h"
#include "gui/isolation/QXRSongPlayer.h"
#include "gui/player/PlayerAreaSongPlayer.h"

namespace
{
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
        const juce::ScopedLock lock(*player.ObtainCriticalSection());
        player.AddListener(&d.qxr);
    }
    Tumbra::PlayerAreaPlayer::instance = &d.area;
    Tumbra::QXRSongPlayer::registered = &d.qxr;
}

PlayerViewDoors::~PlayerViewDoors()
{
    auto& d = *m_pDoors;
    Tumbra::QXRSongPlayer::registered = nullptr;
    Tumbra::PlayerAreaPlayer::instance = nullptr;
    const juce::ScopedLock lock(*d.player.ObtainCriticalSection());
    d.player.RemoveListener(&d.qxr);
}
