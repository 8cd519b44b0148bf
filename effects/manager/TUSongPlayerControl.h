#pragma once

// What the effect manager needs of the song player: its transport state,
// the start of playback, and word of a canceler change. The song player
// implements it; the manager is given it once both exist.
class CTUSongPlayerControl
{
public:
    enum PlayingStatus : int
    {
        kStopped = 0,
        kPlaying = 2,
        kPaused = 3
    };

    virtual ~CTUSongPlayerControl() = default;

    virtual int GetPlayingStatus() = 0;
    // Starts song playback.
    virtual void Play() = 0;
    // The canceler's settings or its QXR program changed. The player
    // cancels the song ahead of what is heard; while it is not playing, it
    // makes that audio again where the song stands, so that the next play is
    // heard with the new settings from its first frame (while playing, the
    // change reaches the output after the look-ahead). Cheap, and any number
    // of calls before the player's thread gets to it make one refill; the
    // caller may hold the effect manager's lock.
    virtual void CancelerSettingsChanged() = 0;
};
