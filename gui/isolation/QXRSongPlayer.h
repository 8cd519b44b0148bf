#pragma once

// What the QXR editor uses of the song player: whether a song is loaded, and
// a notice when the song changes. The application registers the player at
// start-up; while none is registered the editor treats it as having no song.
namespace Tumbra
{
class QXRSongPlayer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // On whatever thread changed the song; receivers only post.
        virtual void songChanged() = 0;
    };

    virtual ~QXRSongPlayer() = default;
    // True when no song is loaded; with strict set, false while a requested
    // song switch is still pending.
    virtual bool isSongEmpty(bool strict) = 0;
    virtual void addSongListener(Listener* listener) = 0;
    // Removes the first entry equal to the listener.
    virtual void removeSongListener(Listener* listener) = 0;

    inline static QXRSongPlayer* registered = nullptr;
};
} // namespace Tumbra
