#pragma once

#include "app/core/UpdateChecker.h"

#include <functional>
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
    // its library item, then writes the whole library to the path. False,
    // with the system's reason in error, when the file could not be written.
    static bool saveLibraryTo(const juce::String& path, juce::String* error = nullptr);
    // Deletes the old and the current library cache files.
    static void deleteCache();
    // What the cache at cachePath holds that the library file at libraryPath
    // does not, for the user after a start that read the cache: one line
    // for each song, list or program added, removed or changed, by name
    // ("Added: Night Take"), the most kMaxChangesTold, then how many more.
    static constexpr int kMaxChangesTold = 12;
    static juce::StringArray changesInCache(const juce::String& cachePath, const juce::String& libraryPath);

    // What the user chose when the library's last save failed.
    enum class QuitChoice
    {
        retry,
        quitWithoutSaving, // the cache keeps the session's changes
        cancel             // the application keeps running
    };
    enum class QuitSave
    {
        saved,       // the library file holds everything: the cache may go
        keptInCache, // not saved: the cache stays for the next start
        cancelled
    };
    // The library's last save before the quit: on failure ask is given the
    // reason, until the save succeeds or the user gives up. Quitting without
    // saving writes this session's changes to the cache when it can (the
    // last autosave stays when not).
    static QuitSave saveBeforeQuit(const std::function<QuitChoice(const juce::String& reason)>& ask);

    // Who tells the user that the periodic save started failing (saved
    // false, with the reason) or keeps the changes again (saved true): the
    // alert catalogue unless replaced.
    using Teller = std::function<void(bool saved, const juce::String& reason)>;
    void setTeller(Teller teller) { m_tell = std::move(teller); }

    // True while a change waits for the next slow tick.
    bool hasUnsavedChanges() const { return m_pChecker->IsUpdated(); }
    void tick() { m_pChecker->guiIdle100000(); }

private:
    struct Bridges;
    std::unique_ptr<Bridges> m_pBridges;
    std::unique_ptr<SettingsUpdateChecker> m_pChecker;
    // The last periodic save failed, and the user was told.
    bool m_bFailing = false;
    Teller m_tell;
};
