#pragma once

class CTUItemData;

namespace Tumbra
{
// What the importers use of the song player: the application opens this
// door at start-up; while it is closed (null) imported songs are not loaded.
class ImportSongPlayer
{
public:
    virtual ~ImportSongPlayer() = default;
    // Hands the item to the player (it retains what it keeps).
    virtual void SetSong(CTUItemData* item, bool autoPlay) = 0;
    virtual void Stop() = 0;
};

struct ImportNeighbours
{
    inline static ImportSongPlayer* songPlayer = nullptr;
};
} // namespace Tumbra
