#pragma once

// What the effect manager needs of the song player: its transport state and
// the start of playback. The song player implements it; the manager is given
// it once both exist.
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
};
