#pragma once

#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/TaskDispatcher.h"
#include "engine/TUAudioDeviceHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LibraryAutosave;
class LibraryChangesReader;
class PlayerViewDoors;

namespace Tumbra
{
class DialogDoors;
class MessageLoopQuit;
}

class CGRVInstanceLock;
class CTUMainWindow;
class PreferencesWindow;
class CTUTestHook;
class SongPlayerDoors;
class Tooltip;

// The application object of the main program: start-up creates every
// manager in a fixed order, wires the audio path, opens the main window and
// starts the background jobs; shut-down saves every piece of stored state and
// releases everything again in a fixed order. It owns the task dispatcher and
// its two task firers. SIGTERM is a quit request like the window's close
// button: flagged in the signal handler, served on the message thread.
class CTUApp : public juce::JUCEApplication,
               public Tumbra::ShellWindows,
               public Tumbra::CommandActions,
               public CTUAudioDeviceHost,
               private juce::Timer
{
public:
    CTUApp();
    ~CTUApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    CTUMainWindow* GetMainWindow() const noexcept { return m_pMainWindow.get(); }
    bool IsMainWindowShown() const noexcept { return m_pMainWindow != nullptr; }
    Tooltip* GetTooltip() const noexcept { return m_pTooltip.get(); }

    // --- what the shell services use of the windows
    juce::Component* getMainPane() override;
    void setOverlayShown(bool shown) override;
    void refreshMainPane() override;
    bool hasMainWindow() override { return IsMainWindowShown(); }
    void registerMenuBar() override;
    void hidePreferencesWindow() override { setPreferencesWindowShown(false); }
    bool isPreferencesWindowShown() override;
    // Shows the preferences window in front, or hides it; it is made once at
    // start-up and lives until shut-down.
    void setPreferencesWindowShown(bool shown) override;

    // --- what the device manager asks when no device is open
    bool alertAudioDeviceSelect() override;
    void setPreferencesTab(int tab) override;
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override;
    void initializeView(Tumbra::TemporaryView kind, juce::Component& view) override;

    // --- the commands whose action classes this program has
    void perform(const char* actionClass, const char* operation, int argument) override;

    // False, with the reason in error, when the preferences file could not
    // be written.
    static bool SavePreferences(CTUMainWindow* mainWindow, juce::String* error = nullptr);

private:
    void timerCallback() override;
    // The message loop's end, seen by it even after a nested loop.
    void endMessageLoop();
    void createMainWindow();
    void createTooltipWindow();
    // The program cannot run without its effect chain: say so and end with a
    // failure status.
    void refuseToRun();

    std::unique_ptr<CTUMainWindow> m_pMainWindow;
    std::unique_ptr<PreferencesWindow> m_pPreferencesWindow;
    std::unique_ptr<Tooltip> m_pTooltip;
    std::unique_ptr<Tumbra::TaskDispatcher> m_pTaskDispatcher;
    std::unique_ptr<Tumbra::TaskFirer> m_pPlayerTaskFirer;
    std::unique_ptr<Tumbra::TaskFirer> m_pGuiTaskFirer;
    std::unique_ptr<CTUTestHook> m_pTestHook;
    std::unique_ptr<SongPlayerDoors> m_pPlayerDoors;
    std::unique_ptr<CGRVInstanceLock> m_pInstanceLock;
    std::unique_ptr<Tumbra::DialogDoors> m_pDialogDoors;
    std::unique_ptr<LibraryAutosave> m_pAutosave;
    std::unique_ptr<LibraryChangesReader> m_pChangesReader;
    std::unique_ptr<PlayerViewDoors> m_pPlayerViewDoors;
    // The quit that the message loop cannot miss; made once started.
    std::unique_ptr<Tumbra::MessageLoopQuit> m_pLoopQuit;
    bool m_bStarted = false;
    // The library's last save was made (or given up) before the quit; the
    // cache is deleted at shut-down only after a save that succeeded.
    bool m_bLibraryHandledAtQuit = false;
    bool m_bLibrarySavedAtQuit = false;

    // The last save of the library, before anything is torn down: on failure
    // the user is asked (when ask) to try again, to quit keeping the changes
    // in the cache, or not to quit. False when the application keeps running.
    bool saveLibraryBeforeQuit(bool ask);
    // At start, after the window is up: tells of files that could not be
    // read and were kept aside.
    void tellOfFilesKeptAside();
};
