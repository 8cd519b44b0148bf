#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class CTUAudioPlayerManager;

// The song player behind the narrow doors that the views, the shell services
// and the autoload manager use (they sit on other layers than the engine),
// and the shell's services behind the player's host interface. The
// application makes one after the player and before the views and the
// autoload manager, and destroys it before the player: while it lives every
// door is open.
// The audio file of the player's current song as the library holds it
// (found by the song's original identifier, then by its identifier); empty
// without a song item.
juce::String currentSongPath(CTUAudioPlayerManager& player);

class SongPlayerDoors
{
public:
    explicit SongPlayerDoors(CTUAudioPlayerManager& player);
    ~SongPlayerDoors();

    SongPlayerDoors(const SongPlayerDoors&) = delete;
    SongPlayerDoors& operator=(const SongPlayerDoors&) = delete;

private:
    struct Doors;
    std::unique_ptr<Doors> m_pDoors;
};
