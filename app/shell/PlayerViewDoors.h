#pragma once

#include <memory>

class CTUAudioPlayerManager;

// The song player behind the doors of the player area's views and of the QXR
// page. The application makes one after the player and before the views, and
// destroys it after the views and before the player.
class PlayerViewDoors
{
public:
    explicit PlayerViewDoors(CTUAudioPlayerManager& player);
    ~PlayerViewDoors();

    PlayerViewDoors(const PlayerViewDoors&) = delete;
    PlayerViewDoors& operator=(const PlayerViewDoors&) = delete;

private:
    struct Doors;
    std::unique_ptr<Doors> m_pDoors;
};
