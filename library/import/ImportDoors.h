#pragma once

#include <juce_core/juce_core.h>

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

// The alert boxes the importers raise. The application opens this door over
// its alert catalogue; while it is closed nothing is shown and the question
// of opening the sets' folder is answered no. Message thread only.
class ImportAlerts
{
public:
    virtual ~ImportAlerts() = default;
    // A dropped or listed program file that this version cannot read.
    virtual void alertItemNotCompatible() = 0;
    virtual void alertNoOldLibrary() = 0;
    virtual void alertNoAutoChangeSongsInOldLibrary() = 0;
    // Whether the user wants the folder of the sets just written opened.
    virtual bool alertSuloSetFolderOpen() = 0;
    // A file that could not be written, and why.
    virtual void alertFileNotSaved(const juce::String& fileName, const juce::String& reason) = 0;
};

struct ImportNeighbours
{
    inline static ImportSongPlayer* songPlayer = nullptr;
    inline static ImportAlerts* alerts = nullptr;
};
} // namespace Tumbra
