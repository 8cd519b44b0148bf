#pragma once

#include "engine/TUSeqPlayer.h"

#include <juce_core/juce_core.h>

class CTUItemData;

namespace Tumbra
{
// Song-player notifications the player area's views listen to. They may
// arrive on the player's thread as well as on the message thread, so a view
// only posts a message, sets a flag or asks for an asynchronous refresh here.
class PlayerAreaPlayerListener
{
public:
    virtual ~PlayerAreaPlayerListener() = default;
    virtual void OnTUAudioPlayerManagerSongChanged() {}
    virtual void OnTUAudioPlayerRepeatModeChanged(int /*mode*/) {}
    virtual void songStopped() {}
    // Status as GetPlayingStatus and GetRecordingStatus answer it.
    virtual void OnTUAudioPlayerPlayingStatusChanged(int /*status*/) {}
    virtual void OnTUAudioPlayerRecordingStatusChanged(int /*status*/) {}
    // Recording preview entered or left.
    virtual void previewStatusChanged() {}

    // The current song's markers, each with the record's index and id.
    virtual void OnTUAudioPlayerSeqPlayerChanged() {}
    virtual void OnTUAudioPlayerSeqCurDataIndexChanged(int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataAdded(int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataRemoved(int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataChanged(int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSelectedSeqDataChanged(int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerABChanged(bool /*on*/) {}
    virtual void OnTUAudioPlayerAutoChangeModeChanged(bool /*on*/) {}
};

// What the player area's views use of the song player. The application sets
// the one instance at start-up (an adapter over the real player) and clears
// it before the player goes; the views read it once, at construction, and
// behave as if no song were loaded while there is none.
class PlayerAreaPlayer
{
public:
    enum PlayingStatus : int
    {
        kStopped = 0,
        kPlaying = 2,
        kPaused = 3
    };

    virtual ~PlayerAreaPlayer() = default;

    // True when no song is loaded; with pendingCounts, a song that has been
    // set and is still being opened already counts as loaded.
    virtual bool isSongEmpty(bool pendingCounts) = 0;
    // The audio file of the current song's library item (looked up by the
    // song's original identifier, then by its identifier); empty when the
    // item is missing or is no song item.
    virtual juce::String getSongPath() = 0;
    // True while a finished recording is previewed.
    virtual bool isInPreview() = 0;
    virtual int GetPlayingStatus() = 0;

    virtual double GetTotalTimeAsSecond() = 0;
    // The queued seek when one is pending, else the play position.
    virtual double GetCurPositionAsSecond() = 0;
    virtual void SetCurPositionBySecond(double seconds) = 0;

    virtual bool IsABEnabled() = 0;
    virtual void EnableAB(bool enabled) = 0;
    virtual double GetABStartPositionAsSecond() = 0;
    virtual double GetABEndPositionAsSecond() = 0;
    virtual void SetABStartPositionBySecond(double seconds) = 0;
    // Returns the B point that results.
    virtual double SetABEndPositionBySecond(double seconds, bool keepPlayheadInside) = 0;
    // Percent of the song length; each returns the percentage that results.
    virtual double SetABStartPositionByPercent(double percent) = 0;
    virtual double SetABEndPositionByPercent(double percent) = 0;
    virtual void SetRepeatMode(int mode) = 0;

    // Tempo as a ratio of the song's own (0.5 to 1.5) and pitch as a
    // frequency ratio (2^(cents / 1200)). A player without the stretcher
    // keeps both at 1.
    virtual double GetTempoRatio() { return 1.0; }
    virtual void SetTempoRatio(double /*ratio*/) {}
    virtual double GetPitchRatio() { return 1.0; }
    virtual void SetPitchRatio(double /*ratio*/) {}
    virtual void setTempoChangeEnabled(bool /*enabled*/) {}
    virtual void setPitchChangeEnabled(bool /*enabled*/) {}
    // 2 while recording, as the playing status.
    virtual int GetRecordingStatus() { return kStopped; }
    // What a drop onto the timeline does before it imports: stop playing
    // and recording, then let the song go.
    virtual void Stop() {}
    virtual void StopRecording() {}
    virtual void ClearSong() {}
    // Loads the library item as the current song.
    virtual void SetSong(CTUItemData* /*item*/) {}
    // --- the current song's markers, in time order, the two loop markers
    // among them. A record comes as a copy taken under the player's lock;
    // its program items stay valid while the record does, that is until the
    // message thread edits it or the song changes.
    virtual juce::Uuid GetSongID() { return juce::Uuid::null(); }
    virtual bool IsAutoChangeEnabled() { return false; }
    // With true, without the loop markers; 0 without a marker sequence.
    virtual int GetNumSeqData(bool /*withoutLoopMarkers*/) { return 0; }
    virtual bool GetSeqDataByIndex(int /*index*/, tagTUSeqData& /*record*/) { return false; }
    virtual bool GetSeqDataByID(const juce::Uuid& /*id*/, tagTUSeqData& /*record*/) { return false; }
    virtual int GetSeqDataIndex(const juce::Uuid& /*id*/) { return -1; }
    // The new record's index; -1 when refused (a full sequence alerts).
    virtual int AddSeqData(double /*seconds*/, const juce::Uuid& /*guitarProgram*/, const juce::Uuid& /*qxrProgram*/,
                           int /*qxrSwitch*/, int /*flags*/, bool /*selected*/, bool /*switchAutoChangeOn*/)
    {
        return -1;
    }
    virtual void RemoveSeqData(int /*index*/) {}
    virtual void ChangeSeqDataTime(int /*index*/, double /*seconds*/) {}
    virtual void SetSeqEffectID(int /*index*/, const juce::Uuid& /*program*/) {}
    virtual void SetSeqGRemID(int /*index*/, const juce::Uuid& /*program*/) {}
    virtual void SelectSeqData(int /*index*/, bool /*exclusive*/) {}

    virtual void addListener(PlayerAreaPlayerListener* listener) = 0;
    virtual void removeListener(PlayerAreaPlayerListener* listener) = 0;

    inline static PlayerAreaPlayer* instance = nullptr;
};
} // namespace Tumbra
