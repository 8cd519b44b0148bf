/*
 * Joins two interfaces in one object: the views call it as a PlayerAreaPlayer, and the player
 * calls it as a CTUAudioPlayerManagerListener. Calls going down are mostly forwarded inline to
 * m_player, with results handed back unchanged. Events coming up are passed to the listeners in
 * m_listeners, with the player argument left out.
 */
#pragma once

#include "engine/TUAudioPlayerManager.h"
#include "gui/player/PlayerAreaPlayer.h"

namespace Tumbra
{
// The player area's door over the song player: the operations one to one,
// the marker records copied under the player's lock, and the player's
// notifications passed on to the views on whatever thread the player makes
// them (the views only post from there). The shell makes one after the
// player and installs it before the player area's views exist; it removes
// it after the views are gone and before the player goes.
class PlayerAreaSongPlayer : public PlayerAreaPlayer, public CTUAudioPlayerManagerListener
{
public:
    // Registers with the player at once, so notifications can arrive as soon as the constructor
    // body has run, before any view has been added.
    explicit PlayerAreaSongPlayer(CTUAudioPlayerManager& player);
    ~PlayerAreaSongPlayer() override;

    bool isSongEmpty(bool pendingCounts) override { return m_player.isSongEmpty(pendingCounts); }
    juce::String getSongPath() override;
    bool isInPreview() override { return m_player.IsInPreview(); }
    int GetPlayingStatus() override { return m_player.GetPlayingStatus(); }
    double GetTotalTimeAsSecond() override { return m_player.GetTotalTimeAsSecond(); }
    double GetCurPositionAsSecond() override { return m_player.GetCurPositionAsSecond(); }
    void SetCurPositionBySecond(double seconds) override { m_player.SetCurPositionBySecond(seconds); }
    bool IsABEnabled() override { return m_player.IsABEnabled(); }
    void EnableAB(bool enabled) override { m_player.EnableAB(enabled); }
    double GetABStartPositionAsSecond() override { return m_player.GetABStartPositionAsSecond(); }
    double GetABEndPositionAsSecond() override { return m_player.GetABEndPositionAsSecond(); }
    void SetABStartPositionBySecond(double seconds) override { m_player.SetABStartPositionBySecond(seconds); }
    // The returned B point can differ from the requested one, so callers should show the result
    // and not their own input.
    double SetABEndPositionBySecond(double seconds, bool keep) override
    {
        return m_player.SetABEndPositionBySecond(seconds, keep);
    }
    double SetABStartPositionByPercent(double percent) override { return m_player.SetABStartPositionByPercent(percent); }
    double SetABEndPositionByPercent(double percent) override { return m_player.SetABEndPositionByPercent(percent); }
    void SetRepeatMode(int mode) override { m_player.SetRepeatMode(mode); }
    // From here on the overrides replace the interface's fallback bodies, such as the fixed ratio
    // of 1, with the player's real state. A new virtual with a default body in the interface needs
    // an override here too, or the views silently get the default. As a pitch example, 100 cents
    // up is 2^(100 / 1200), about 1.0595.
    double GetTempoRatio() override { return m_player.GetTempoRatio(); }
    void SetTempoRatio(double ratio) override { m_player.SetTempoRatio(ratio); }
    double GetPitchRatio() override { return m_player.GetPitchRatio(); }
    void SetPitchRatio(double ratio) override { m_player.SetPitchRatio(ratio); }
    void setTempoChangeEnabled(bool enabled) override { m_player.setTempoChangeEnabled(enabled); }
    void setPitchChangeEnabled(bool enabled) override { m_player.setPitchChangeEnabled(enabled); }
    int GetRecordingStatus() override { return m_player.GetRecordingStatus(); }
    void Stop() override { m_player.Stop(); }
    void StopRecording() override { m_player.StopRecording(); }
    void ClearSong() override { m_player.ClearSong(); }
    // The interface has no counterpart for the second argument, so songs set through this door
    // always pass false.
    void SetSong(CTUItemData* item) override { m_player.SetSong(item, false); }

    juce::Uuid GetSongID() override { return m_player.GetSongID(); }
    bool IsAutoChangeEnabled() override { return m_player.IsAutoChangeEnabled(); }
    // For a sequence of 7 records with both loop markers among them, true gives 5 and false gives
    // 7.
    int GetNumSeqData(bool withoutLoopMarkers) override { return m_player.GetNumSeqData(withoutLoopMarkers); }
    // Not forwarded like its neighbours: the player answers with a pointer to its own record,
    // while the interface fills a copy that belongs to the caller.
    bool GetSeqDataByIndex(int index, tagTUSeqData& record) override;
    bool GetSeqDataByID(const juce::Uuid& id, tagTUSeqData& record) override;
    // Markers are kept in time order, so an index holds only until the sequence changes: after
    // removing index 0, the marker at 2 is at 1. Keep the id and ask for the index again when it
    // is needed.
    int GetSeqDataIndex(const juce::Uuid& id) override { return m_player.GetSeqDataIndex(id); }
    // The two program ids have the same type, so the compiler does not notice a swap; the guitar
    // one comes first. The result is passed back as it is, including the -1 of a refusal.
    int AddSeqData(double seconds, const juce::Uuid& guitar, const juce::Uuid& qxr, int qxrSwitch, int flags,
                   bool selected, bool switchAutoChangeOn) override
    {
        return m_player.AddSeqData(seconds, guitar, qxr, qxrSwitch, flags, selected, switchAutoChangeOn);
    }
    void RemoveSeqData(int index) override { m_player.RemoveSeqData(index); }
    // Moving a marker past another one can change its index, so the index passed in may name a
    // different marker afterwards.
    void ChangeSeqDataTime(int index, double seconds) override { m_player.ChangeSeqDataTime(index, seconds); }
    void SetSeqEffectID(int index, const juce::Uuid& id) override { m_player.SetSeqEffectID(index, id); }
    void SetSeqGRemID(int index, const juce::Uuid& id) override { m_player.SetSeqGRemID(index, id); }
    void SelectSeqData(int index, bool exclusive) override { m_player.SelectSeqData(index, exclusive); }

    // The list does not own its listeners. A view has to remove itself before it is destroyed, or
    // the next event calls a dead object.
    void addListener(PlayerAreaPlayerListener* listener) override;
    void removeListener(PlayerAreaPlayerListener* listener) override;

    // --- the player's notifications
    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override;
    void OnTUAudioPlayerRepeatModeChanged(CTUAudioPlayerManager*, int mode) override;
    void songStopped(CTUAudioPlayerManager*) override;
    void OnTUAudioPlayerSeqPlayerChanged(CTUAudioPlayerManager*) override;
    // Index and id travel together: the index places the marker at the time of the event, and the
    // id still identifies it when a posted message is handled later.
    void OnTUAudioPlayerSeqCurDataIndexChanged(CTUAudioPlayerManager*, int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager*, int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager*, int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager*, int index, juce::Uuid id) override;
    void OnTUAudioPlayerSelectedSeqDataChanged(CTUAudioPlayerManager*, int index, juce::Uuid id) override;
    void OnTUAudioPlayerABChanged(CTUAudioPlayerManager*, bool on) override;
    void OnTUAudioPlayerAutoChangeModeChanged(CTUAudioPlayerManager*, bool on) override;
    void OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int status) override;
    void OnTUAudioPlayerRecordingStatusChanged(CTUAudioPlayerManager*, int status) override;
    void previewStatusChanged() override;

private:
    // Defined in the .cpp file, which works because it is private and called only there; a call
    // from another source file would not link.
    template <typename Call>
    void tell(Call&& call);

    // A reference, not an owner: the player must outlive this object, whose destructor still calls
    // it to unregister.
    CTUAudioPlayerManager& m_player;
    // Guards m_listeners only. Views add and remove themselves while the player may be notifying
    // from its own thread.
    juce::CriticalSection m_lock;
    juce::Array<PlayerAreaPlayerListener*> m_listeners;
};
} // namespace Tumbra
