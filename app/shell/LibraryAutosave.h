#pragma once

#include "app/core/UpdateChecker.h"

#include <memory>

// The running application's side of the library autosave: it joins the
// checker to the GUI manager's slow tick, the library's changes and the song
// player's marker changes, and saves the library with the current song's
// markers, pitch and tempo. Message thread only, except that the library's
// and the player's notifications may come from their threads (the checker
// only marks itself then).
class LibraryAutosave : public Tumbra::AutosaveHost
{
public:
    LibraryAutosave();
    ~LibraryAutosave() override;

    void AddGuiManagerListener(UpdateChecker& checker) override;
    void RemoveGuiManagerListener(UpdateChecker& checker) override;
    void AddLibraryListener(UpdateChecker& checker) override;
    void RemoveLibraryListener(UpdateChecker& checker) override;
    void AddPlayerListener(UpdateChecker& checker) override;
    void RemovePlayerListener(UpdateChecker& checker) override;
    juce::String GetLibraryCacheFilePath() override;
    void SaveLibrary(const juce::String& path) override;

    // Stores the current song's markers, start and end, pitch and tempo in
    // its library item, then writes the whole library to the path.
    static void saveLibraryTo(const juce::String& path);
    // Deletes the old and the current library cache files.
    static void deleteCache();

    // True while a change waits for the next slow tick.
    bool hasUnsavedChanges() const { return m_pChecker->IsUpdated(); }
    void tick() { m_pChecker->guiIdle100000(); }

private:
    struct Bridges;
    std::unique_ptr<Bridges> m_pBridges;
    std::unique_ptr<SettingsUpdateChecker> m_pChecker;
};
