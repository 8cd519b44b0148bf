#pragma once

// What the library tables need of the song player: where the song is and
// whether it plays. The song player sits above the tables and installs itself
// at start-up; until it does, the tables see a stopped player at 0 s.
// Message thread only.
class ListSongTransport
{
public:
    virtual ~ListSongTransport() = default;

    virtual double GetCurPositionAsSecond() = 0;
    virtual double GetTotalTimeAsSecond() = 0;
    // CTUSongPlayerControl::PlayingStatus: 2 while playing.
    virtual int GetPlayingStatus() = 0;

    // The installed player, or null; the caller keeps it alive until it
    // installs null again.
    static void Install(ListSongTransport* transport) noexcept;
    static ListSongTransport* Get() noexcept;
};
