#include "app/shell/PlayerViewDoors.h"

#include "app/shell/ListenerRelay.h"
#include "app/shell/SongPlayerDoors.h"

#include "engine/TUAudioPlayerManager.h"
#include "gui/isolation/QXRSongPlayer.h"
#include "gui/player/PlayerAreaPlayer.h"

namespace
{
class AreaPlayer : public Tumbra::PlayerAreaPlayer, public CTUAudioPlayerManagerListener
{
public:
    explicit AreaPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    bool isSongEmpty(bool pendingCounts) override { return m_player.isSongEmpty(pendingCounts); }
    juce::String getSongPath() override { return currentSongPath(m_player); }
    // A finished take's preview joins with the recorder.
    bool isInPreview() override { return false; }
    int GetPlayingStatus() override { return m_player.GetPlayingStatus(); }
    double GetTotalTimeAsSecond() override { return m_player.GetTotalTimeAsSecond(); }
    double GetCurPositionAsSecond() override { return m_player.GetCurPositionAsSecond(); }
    void SetCurPositionBySecond(double seconds) override { m_player.SetCurPositionBySecond(seconds); }
    bool IsABEnabled() override { return m_player.IsABEnabled(); }
    void EnableAB(bool enabled) override { m_player.EnableAB(enabled); }
    double GetABStartPositionAsSecond() override { return m_player.GetABStartPositionAsSecond(); }
    double GetABEndPositionAsSecond() override { return m_player.GetABEndPositionAsSecond(); }
    void SetABStartPositionBySecond(double seconds) override { m_player.SetABStartPositionBySecond(seconds); }
    double SetABEndPositionBySecond(double seconds, bool keepPlayheadInside) override
    {
        return m_player.SetABEndPositionBySecond(seconds, keepPlayheadInside);
    }
    double SetABStartPositionByPercent(double percent) override { return m_player.SetABStartPositionByPercent(percent); }
    double SetABEndPositionByPercent(double percent) override { return m_player.SetABEndPositionByPercent(percent); }
    void SetRepeatMode(int mode) override { m_player.SetRepeatMode(mode); }
    double GetTempoRatio() override { return m_player.GetTempoRatio(); }
    void SetTempoRatio(double ratio) override { m_player.SetTempoRatio(ratio); }
    double GetPitchRatio() override { return m_player.GetPitchRatio(); }
    void SetPitchRatio(double ratio) override { m_player.SetPitchRatio(ratio); }
    void setTempoChangeEnabled(bool enabled) override { m_player.setTempoChangeEnabled(enabled); }
    void setPitchChangeEnabled(bool enabled) override { m_player.setPitchChangeEnabled(enabled); }
    int GetRecordingStatus() override { return m_player.GetRecordingStatus(); }
    bool IsAutoChangeOn() override { return m_player.IsAutoChangeEnabled(); }
    juce::Uuid GetSongID() override { return m_player.GetSongID(); }
    void Stop() override { m_player.Stop(); }
    void ClearSong() override { m_player.ClearSong(); }
    void SetSong(CTUItemData* item) override { m_player.SetSong(item, false); }
    void addListener(Tumbra::PlayerAreaPlayerListener* listener) override { m_listeners.Add(listener); }
    void removeListener(Tumbra::PlayerAreaPlayerListener* listener) override { m_listeners.Remove(listener); }

    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override
    {
        m_listeners.Tell([](Tumbra::PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerManagerSongChanged(); });
    }
    void OnTUAudioPlayerRepeatModeChanged(CTUAudioPlayerManager*, int mode) override
    {
        m_listeners.Tell([mode](Tumbra::PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerRepeatModeChanged(mode); });
    }
    void songStopped(CTUAudioPlayerManager*) override
    {
        m_listeners.Tell([](Tumbra::PlayerAreaPlayerListener& l) { l.songStopped(); });
    }
    void OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int status) override
    {
        m_listeners.Tell([status](Tumbra::PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerPlayingStatusChanged(status); });
    }
    void OnTUAudioPlayerRecordingStatusChanged(CTUAudioPlayerManager*, int status) override
    {
        m_listeners.Tell([status](Tumbra::PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerRecordingStatusChanged(status); });
    }
    void OnTUAudioPlayerAutoChangeModeChanged(CTUAudioPlayerManager*, bool on) override
    {
        m_listeners.Tell([on](Tumbra::PlayerAreaPlayerListener& l) { l.OnTUAudioPlayerAutoChangeModeChanged(on); });
    }
    void previewStatusChanged() override
    {
        m_listeners.Tell([](Tumbra::PlayerAreaPlayerListener& l) { l.previewStatusChanged(); });
    }

private:
    CTUAudioPlayerManager& m_player;
    Tumbra::ListenerRelay<Tumbra::PlayerAreaPlayerListener> m_listeners;
};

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
    AreaPlayer area;
    QXRPlayer qxr;
};

PlayerViewDoors::PlayerViewDoors(CTUAudioPlayerManager& player) : m_pDoors(std::make_unique<Doors>(player))
{
    auto& d = *m_pDoors;
    {
        const juce::ScopedLock lock(*player.ObtainCriticalSection());
        player.AddListener(&d.area);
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
    d.player.RemoveListener(&d.area);
}
