#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class CTULibraryManager;
class CTUListData;
class CTUItemData;
class CTUAudioPlayerManager;

// A changed flag driven by the GUI manager's slow tick: any number of
// somethingUpdated calls between two ticks make the next tick run
// doWhenUpdated once.
class UpdateChecker
{
public:
    virtual ~UpdateChecker() = default;

    // The GUI manager's 100,000 ms tick, on the message thread.
    virtual void guiIdle100000();
    virtual void doWhenUpdated() = 0;
    // Cheap and safe from any thread.
    virtual void somethingUpdated();

    bool IsUpdated() const noexcept { return m_bUpdated.load(); }

    static constexpr int kTickPeriodMs = 100000;

private:
    std::atomic<bool> m_bUpdated { false };
};

namespace Tumbra
{
// What the library autosave needs of the running application: the three
// notifiers it joins (the GUI manager's slow tick, the library's changes and
// the song player's marker changes) and the save of the library cache.
class AutosaveHost
{
public:
    virtual ~AutosaveHost() = default;

    virtual void AddGuiManagerListener(UpdateChecker& checker) = 0;
    virtual void RemoveGuiManagerListener(UpdateChecker& checker) = 0;
    virtual void AddLibraryListener(UpdateChecker& checker) = 0;
    virtual void RemoveLibraryListener(UpdateChecker& checker) = 0;
    virtual void AddPlayerListener(UpdateChecker& checker) = 0;
    virtual void RemovePlayerListener(UpdateChecker& checker) = 0;

    // The library's crash-recovery cache file.
    virtual juce::String GetLibraryCacheFilePath() = 0;
    // Stores the current song's markers, pitch and tempo in the library,
    // then writes the whole library to the path.
    virtual void SaveLibrary(const juce::String& path) = 0;
};
} // namespace Tumbra

// Saves the library to its crash-recovery cache on the slow tick after any
// change of the library or of the current song's markers, so that a crash
// loses at most the last 100 seconds.
class SettingsUpdateChecker : public UpdateChecker
{
public:
    // Joins the GUI manager, then the library, then the song player.
    explicit SettingsUpdateChecker(Tumbra::AutosaveHost& host);
    // Leaves the library, then the song player, then the GUI manager.
    ~SettingsUpdateChecker() override;

    void doWhenUpdated() override;

    // The library's notifications.
    virtual void OnTULibraryChanged(CTULibraryManager*);
    virtual void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*);
    virtual void OnTULibraryLibraryAdded(CTULibraryManager*, CTUListData*);
    virtual void OnTULibraryLibraryRemoved(CTULibraryManager*, CTUListData*);
    virtual void OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*);
    virtual void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData*, CTUItemData*);
    virtual void OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*);

    // The song player's notifications about the current song's markers.
    virtual void OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager*, int markerIndex, const juce::Uuid& markerId);
    virtual void OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager*, int markerIndex, const juce::Uuid& markerId);
    virtual void OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager*, int markerIndex, const juce::Uuid& markerId);

private:
    Tumbra::AutosaveHost& m_host;
};
