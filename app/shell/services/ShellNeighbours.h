#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUItemData;

// The narrow doors through which the shell services reach the objects around
// them: the song player, the audio device manager and the library below, and
// the application's windows, views and action classes above. The application
// object fills ShellNeighbours at start-up; every door may stay closed
// (null), in which case the services behave as if the neighbour had nothing
// to offer.
namespace Tumbra
{
// Song-player notifications the shell cares about. Delivered on whatever
// thread changed the player, with the player's lock held: receivers must not
// call back into the dispatcher from here.
class SongPlayerEvents
{
public:
    virtual ~SongPlayerEvents() = default;
    virtual void songChanged() {}
    virtual void songStopped() {}
    // 0 stopped, 1 standing by, 2 playing, 3 paused.
    virtual void playingStatusChanged(int /*status*/) {}
};

// What the shell uses of the song player.
class ShellSongPlayer
{
public:
    enum RecordingStatus : int
    {
        kRecordingStopped = 0,
        kRecordingStandingBy = 1,
        kRecordingRunning = 2
    };

    virtual ~ShellSongPlayer() = default;

    // True when no song is loaded; with strict set, false while a requested
    // song switch is still pending.
    virtual bool isSongEmpty(bool strict) = 0;
    virtual juce::Uuid GetSongID() = 0;
    virtual juce::Uuid GetSongOriginalID() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void SetCurPositionBySecond(double seconds) = 0;
    virtual int GetRecordingStatus() = 0;
    virtual bool IsInPreview() = 0;
    virtual bool IsABEnabled() = 0;
    virtual bool IsAutoChangeEnabled() = 0;
    // Leaves the preview and loads the song that was current before it.
    virtual void exitPreview() = 0;
    // Where the last take began, in seconds.
    virtual double GetRecordingStartPosition() = 0;

    // Position, length and the A-B loop, in seconds.
    virtual double GetCurPositionAsSecond() { return 0.0; }
    virtual double GetTotalTimeAsSecond() { return 0.0; }
    virtual void EnableAB(bool /*enable*/) {}
    virtual void SetABStartPositionBySecond(double /*seconds*/) {}
    virtual void SetABEndPositionBySecond(double /*seconds*/, bool /*notify*/) {}
    virtual double GetABStartPositionAsSecond() { return 0.0; }
    virtual double GetABEndPositionAsSecond() { return 0.0; }
    virtual void ToggleAB() {}
    virtual void EnableAutoChange(bool /*enable*/) {}
    // Whether markers of the current song carry programs.
    virtual bool isAutoChangeAssigned() { return false; }
    virtual void SetRepeatMode(int /*mode*/) {}

    // The song as a library item: SetSong takes one of the library's items
    // (the player keeps its own reference) and is false when its file did
    // not open, the song before it still loaded; ClearSong unloads it.
    virtual bool SetSong(CTUItemData* /*item*/, bool /*play*/) { return false; }
    virtual void ClearSong() {}
    // A copy of the current song's item element with its markers, start and
    // end times, tempo and pitch written in and an all-zero "ID"; null
    // without a song. The caller owns it.
    virtual std::unique_ptr<juce::XmlElement> saveInformation() { return nullptr; }

    // The recording: from none, ToggleRecording makes one stand by (it
    // starts with the next Play); StandByRecording(0) stands one by at once;
    // StopRecording ends the take and converts it (returning when the
    // conversion is over).
    virtual void ToggleRecording() {}
    virtual void StandByRecording(int /*mode*/) {}
    virtual void StartRecording() {}
    virtual void StopRecording() {}
    // Whether the last conversion of a take succeeded, and its file.
    virtual bool IsLastConversionSucceeded() { return false; }
    virtual juce::File GetRecordedFile() { return {}; }

    virtual void AddEventsListener(SongPlayerEvents* listener) = 0;
    virtual void RemoveEventsListener(SongPlayerEvents* listener) = 0;
};

// What the shell uses of the audio device manager.
class ShellDeviceManager
{
public:
    virtual ~ShellDeviceManager() = default;
    virtual bool IsTumbraMonitorConnected() = 0;
    virtual bool checkAudioDeviceSelected(bool onlyOnce) = 0;
};

// What the shell uses of the library manager.
class ShellLibrary
{
public:
    virtual ~ShellLibrary() = default;
    // Selects the list with that identifier in the library browser; false
    // when no list has it.
    virtual bool SetSelectedLibraryByID(const juce::Uuid& id, bool force) = 0;
    // The XML of the song item with that identifier in the "Music" master
    // list; null when there is none. Owned by the library.
    virtual const juce::XmlElement* FindMusicItem(const juce::Uuid& id) = 0;
};

// The temporary views that the GUI manager places over the main pane.
enum class TemporaryView
{
    welcome,
    programList,
    suloSetList,
    iTunesList,
    ripping,
    about,
    recordingInput,
    webBrowser,
    previewController,
    recordingCount,
    pedalSettings
};

// What the shell services use of the application's windows and views: the
// application registers it at start-up.
class ShellWindows
{
public:
    virtual ~ShellWindows() = default;

    // The main pane, or null while there is none.
    virtual juce::Component* getMainPane() = 0;
    // Dims the main pane behind a temporary view, or lifts the dimming.
    virtual void setOverlayShown(bool shown) = 0;
    // Lays the main pane out again (it sizes the temporary views).
    virtual void refreshMainPane() = 0;
    virtual bool hasMainWindow() = 0;
    // The main window takes the command manager's menu bar again.
    virtual void registerMenuBar() = 0;
    virtual void hidePreferencesWindow() = 0;
    virtual bool isPreferencesWindowShown() { return false; }
    virtual void setPreferencesWindowShown(bool /*shown*/) {}
    // A new temporary view, ready to be placed; null when the application
    // cannot make that kind.
    virtual std::unique_ptr<juce::Component> createView(TemporaryView kind) = 0;
    // Builds a list view's contents once the GUI manager holds it, so the
    // view sees which overlay it is.
    virtual void initializeView(TemporaryView /*kind*/, juce::Component& /*view*/) {}
};

// The menu commands' action classes, which live above the services. Each call
// names the class and the operation of the dispatch table; argument carries
// the operation's one parameter (a flag as 0 or 1, or a list index), -1 when
// it has none.
class CommandActions
{
public:
    virtual ~CommandActions() = default;
    virtual void perform(const char* actionClass, const char* operation, int argument) = 0;
};

// Operations of views made above the services that the GUI manager calls.
class RecordingCountControl
{
public:
    virtual ~RecordingCountControl() = default;
    // Beats of the "Are You Ready?" phase before the count.
    virtual void setPreCount(int beats) = 0;
    virtual void startBeats(int periodMs) = 0;
};

class ItemInfoControl
{
public:
    virtual ~ItemInfoControl() = default;
    // Asks the dialog to close through its opener.
    virtual void exit() = 0;
};

class MouseDownTraveler
{
public:
    virtual ~MouseDownTraveler() = default;
    // A mouse-down forwarded from another component.
    virtual void mouseDownByOthers(const juce::MouseEvent& event) = 0;
};

// The visible range of the song's waveform.
class WaveformThumbnail
{
public:
    virtual ~WaveformThumbnail() = default;
    virtual void setZoomFactor(double factor) = 0;
    virtual double getZoomFactor() = 0;
    virtual void setStartTime(double seconds) = 0;
    virtual double getStartTime() = 0;
    virtual void setStartEndTime(double start, double end) = 0;
    virtual double getEndTime() = 0;
    virtual double getDisplayedTime() = 0;
};

struct ShellNeighbours
{
    inline static ShellSongPlayer* songPlayer = nullptr;
    inline static ShellDeviceManager* deviceManager = nullptr;
    inline static ShellLibrary* library = nullptr;
    inline static ShellWindows* windows = nullptr;
    inline static CommandActions* actions = nullptr;
};
} // namespace Tumbra
