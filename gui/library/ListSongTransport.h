#pragma once

#include <juce_core/juce_core.h>

class CTUItemData;
class CTUListData;
class CTUSongData;

// What a library table hears of the song player.
class ListSongTransportListener
{
public:
    virtual ~ListSongTransportListener() = default;
    // Any thread.
    virtual void OnTUAudioPlayerManagerSongChanged() {}
};

// What the library tables need of the song player: where the song is,
// whether it plays, which song is loaded and the list it steps through. The
// song player sits above the tables and installs itself at start-up; until
// it does, the tables see a stopped player at 0 s with no song.
class ListSongTransport
{
public:
    virtual ~ListSongTransport() = default;

    virtual double GetCurPositionAsSecond() = 0;
    virtual double GetTotalTimeAsSecond() = 0;
    // CTUSongPlayerControl::PlayingStatus: 2 while playing.
    virtual int GetPlayingStatus() = 0;
    // The loaded song's library identifier; all zeros without a song.
    virtual juce::Uuid GetSongOriginalID() = 0;
    // With onlyIfSameList, the player takes the list only when the list it
    // plays from is a copy of the same library list.
    virtual void SetSourceList(CTUListData* list, bool onlyIfSameList) = 0;
    // Whether no song is loaded.
    virtual bool IsSongEmpty() { return GetSongOriginalID().isNull(); }
    // The loaded song's audio file; empty without a song.
    virtual juce::String GetSongPath() { return {}; }
    // Loads the song item (with its markers and program references) as the
    // current song; with copy the player works on a copy of the item.
    virtual void SetSong(CTUSongData* /*song*/, bool /*copy*/) {}
    // What the file action's song switch does: announce the switch, clear
    // the current song and load the item.
    virtual void SwitchAudioFile(CTUItemData* /*song*/) {}
    // Adds a marker to the loaded song (the time clamped to the song) that
    // switches to the two programs (null identifiers for none), first
    // switching auto-change on when asked; the marker's index, or -1 when
    // there is no song or the song's markers are full.
    virtual int AddSeqData(double /*seconds*/, const juce::Uuid& /*guitarProgram*/, const juce::Uuid& /*qxrProgram*/,
                           int /*qxrSwitch*/, int /*flags*/, bool /*selected*/, bool /*switchAutoChangeOn*/)
    {
        return -1;
    }
    virtual void AddListener(ListSongTransportListener*) = 0;
    virtual void RemoveListener(ListSongTransportListener*) = 0;

    // The installed player, or null; the caller keeps it alive until it
    // installs null again. Message thread.
    static void Install(ListSongTransport* transport) noexcept;
    static ListSongTransport* Get() noexcept;
};
