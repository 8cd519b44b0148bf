/*
 * Stands in for the application around the shell, so that its state machine and GUI manager can be
 * tested without a real player or main window. The fakes keep their state in public fields that a
 * test sets beforehand, and write most calls as text into string arrays that it compares
 * afterwards. ScopedNeighbour puts a fake into one of the shell's global slots and restores the
 * former pointer when it goes. A fake must therefore be declared before its slot object, and must
 * outlive the views that write into its log.
 */
#pragma once

#include "app/shell/services/ShellNeighbours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <ostream>
#include <vector>

namespace juce
{
// GoogleTest finds these printers through the argument's namespace, so they have to stand in juce.
// Failed comparisons then show the text itself.
inline void PrintTo(const StringArray& strings, std::ostream* os)
{
    *os << "{ " << strings.joinIntoString(" | ") << " }";
}
inline void PrintTo(const String& text, std::ostream* os)
{
    *os << '"' << text << '"';
}
} // namespace juce

namespace shelltest
{
// A song player that keeps its transport in fields and tells its listeners
// the way the real one does: at once, on the calling thread.
class FakeSongPlayer : public Tumbra::ShellSongPlayer
{
public:
    bool isSongEmpty(bool) override { return !songLoaded; }
    juce::Uuid GetSongID() override { return songId; }
    juce::Uuid GetSongOriginalID() override { return originalId; }
    // The listeners are told before the call is logged, so anything they call on this player in
    // response stands ahead of "Play" in the log.
    void Play() override { setStatus(2); calls.add("Play"); }
    void Pause() override { setStatus(3); calls.add("Pause"); }
    // Logs first, then reports. Only a playing song (2) changes to status 0; a paused one keeps 3.
    // The listeners hear songStopped in either case, even when nothing was playing.
    void Stop() override
    {
        calls.add("Stop");
        if (status == 2)
            setStatus(0);
        for (auto* l : listeners)
            l->songStopped();
    }
    // The position is stored as given, without being held to the song's length.
    void SetCurPositionBySecond(double seconds) override
    {
        position = seconds;
        calls.add("Seek " + juce::String(seconds));
    }
    double GetCurPositionAsSecond() override { return position; }
    double GetTotalTimeAsSecond() override { return length; }
    // The ids and lastSong stay as they were; only the loaded flag falls.
    void ClearSong() override
    {
        songLoaded = false;
        calls.add("ClearSong");
    }
    // The attempt is logged even when songsOpen makes it fail, and a failure leaves the earlier
    // song in place. Success neither changes the status nor sets songId, whatever the play flag
    // says, so a test that needs those sets them itself.
    bool SetSong(CTUItemData* item, bool play) override
    {
        calls.add(play ? "SetSong play" : "SetSong");
        if (!songsOpen)
            return false;
        songLoaded = true;
        lastSong = item;
        return true;
    }
    void SetRepeatMode(int mode) override { repeatMode = mode; }
    bool isAutoChangeAssigned() override { return autoChangeAssigned; }
    // The recording calls are only logged. They do not move recordingStatus, recordedFile or
    // conversionSucceeded, so a test sets the outcome before it sends the event that reads it.
    void ToggleRecording() override { calls.add("ToggleRecording"); }
    void StandByRecording(int mode) override { calls.add("StandByRecording " + juce::String(mode)); }
    void StartRecording() override { calls.add("StartRecording"); }
    void StopRecording() override { calls.add("StopRecording"); }
    bool IsLastConversionSucceeded() override { return conversionSucceeded; }
    juce::File GetRecordedFile() override { return recordedFile; }
    // Each caller gets a copy of its own to keep, or null while no information is set.
    std::unique_ptr<juce::XmlElement> saveInformation() override
    {
        return information != nullptr ? std::make_unique<juce::XmlElement>(*information) : nullptr;
    }
    int GetRecordingStatus() override { return recordingStatus; }
    bool IsInPreview() override { return inPreview; }
    bool IsABEnabled() override { return abEnabled; }
    bool IsAutoChangeEnabled() override { return autoChange; }
    void exitPreview() override { calls.add("exitPreview"); }
    double GetRecordingStartPosition() override { return takeStart; }
    void AddEventsListener(Tumbra::SongPlayerEvents* l) override { listeners.push_back(l); }
    // Removes the first match and returns at once, because the erase invalidates the iterator. A
    // listener added twice stays once, and an unknown one is ignored.
    void RemoveEventsListener(Tumbra::SongPlayerEvents* l) override
    {
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if (*it == l)
            {
                listeners.erase(it);
                return;
            }
    }

    // The status is stored before anyone is told, so a listener that looks at it sees the new
    // value. Setting the same status again notifies again. The loop runs over the live list, so
    // listeners must not add or remove themselves during the call.
    void setStatus(int newStatus)
    {
        status = newStatus;
        for (auto* l : listeners)
            l->playingStatusChanged(newStatus);
    }

    bool songLoaded = false;
    // Whether SetSong finds the song's file readable; the item it last took.
    bool songsOpen = true;
    CTUItemData* lastSong = nullptr;
    // Null has to be asked for, since a default-constructed juce::Uuid is a random id.
    juce::Uuid songId = juce::Uuid::null();
    juce::Uuid originalId = juce::Uuid::null();
    int status = 0;
    int recordingStatus = 0;
    bool inPreview = false;
    bool abEnabled = false;
    bool autoChange = false;
    double takeStart = 0.0;
    double position = 0.0;
    double length = 0.0;
    int repeatMode = 0;
    bool conversionSucceeded = false;
    bool autoChangeAssigned = false;
    juce::File recordedFile;
    // The song item saveInformation hands out a copy of.
    std::unique_ptr<juce::XmlElement> information;
    juce::StringArray calls;
    std::vector<Tumbra::SongPlayerEvents*> listeners;
};

// Installs a neighbour for the life of the object.
template <typename Interface>
class ScopedNeighbour
{
public:
    // Takes the slot by reference so that it can write to it. The old pointer is read in the
    // initialiser list, before the body overwrites it. Nested objects on one slot unwind correctly
    // as long as they die in reverse order.
    ScopedNeighbour(Interface*& slot, Interface* value)
        : m_slot(slot),
          m_previous(slot)
    {
        m_slot = value;
    }
    ~ScopedNeighbour() { m_slot = m_previous; }

private:
    Interface*& m_slot;
    Interface* m_previous;
};

// Records every action the command manager asks for.
class RecordingActions : public Tumbra::CommandActions
{
public:
    // Writes an entry such as "Class::operation(2)". A negative argument means there is none and
    // leaves the brackets out, while zero is written as "(0)".
    void perform(const char* actionClass, const char* operation, int argument) override
    {
        juce::String entry = juce::String(actionClass) + "::" + operation;
        if (argument >= 0)
            entry << "(" << argument << ")";
        log.add(entry);
    }

    juce::StringArray log;
};
} // namespace shelltest

#include "app/core/Preferences.h"

namespace shelltest
{
// A loaded, empty preferences store in the test's home, for the test's life.
class ScopedPreferences
{
public:
    ScopedPreferences()
    {
        Preferences::CreateInstance()->Load();
    }
    ~ScopedPreferences()
    {
        // Repeated until the instance is really gone, so further CreateInstance calls made during
        // the test cannot carry its settings into the next one.
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }
    Preferences& operator*() const { return *Preferences::sm_pInstance; }
    Preferences* operator->() const { return Preferences::sm_pInstance; }
};
} // namespace shelltest

namespace shelltest
{
// A temporary view that writes its life into a shared log.
class TestView : public juce::Component,
                 public Tumbra::TaskFirer,
                 public Tumbra::RecordingCountControl
{
public:
    // Holds the log by reference, because the last entry is written from the destructor.
    TestView(juce::StringArray& log, juce::String name, int width, int height)
        : m_log(log)
    {
        setName(name);
        setSize(width, height);
    }
    ~TestView() override { m_log.add("delete " + getName()); }

    void visibilityChanged() override { m_log.add((isVisible() ? "show " : "hide ") + getName()); }
    void setPreCount(int beats) override { preCount = beats; }
    void startBeats(int periodMs) override { beatPeriodMs = periodMs; }
    Tumbra::TaskDispatcher* dispatcher() const { return m_pDispatcher; }

    // Both stay at -1 until the count-in is set up, which tells a call with zero from no call at
    // all.
    int preCount = -1;
    int beatPeriodMs = -1;

private:
    juce::StringArray& m_log;
};

// The application's side of the GUI manager: a main pane, the overlay and the
// factory of temporary views.
class FakeWindows : public Tumbra::ShellWindows
{
public:
    FakeWindows() { pane.setSize(970, 680); }

    // Clearing withPane takes away the pane and the main window together, as hasMainWindow reads
    // the same flag.
    juce::Component* getMainPane() override { return withPane ? &pane : nullptr; }
    void setOverlayShown(bool shown) override { log.add(shown ? "overlay on" : "overlay off"); }
    void refreshMainPane() override { log.add("refresh"); }
    bool hasMainWindow() override { return withPane; }
    void registerMenuBar() override { log.add("registerMenuBar"); }
    void hidePreferencesWindow() override { log.add("hide preferences"); }
    bool isPreferencesWindowShown() override { return preferencesShown; }
    void setPreferencesWindowShown(bool shown) override { preferencesShown = shown; }
    // Counts every request by kind, so a test can tell a view made anew from one used again. A
    // kind without an entry in sizes gets 300 by 200; the lookup goes through count first so that
    // asking does not insert an empty size.
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
    {
        ++created[kind];
        const auto size = sizes.count(kind) ? sizes[kind] : juce::Point<int>(300, 200);
        return std::make_unique<TestView>(log, nameOf(kind), size.x, size.y);
    }

    static juce::String nameOf(Tumbra::TemporaryView kind)
    {
        using Tumbra::TemporaryView;
        // There is no default case, so a compiler that checks enum switches can point out a kind
        // without a name.
        switch (kind)
        {
            case TemporaryView::welcome: return "welcome";
            case TemporaryView::programList: return "programList";
            case TemporaryView::suloSetList: return "suloSetList";
            case TemporaryView::iTunesList: return "iTunesList";
            case TemporaryView::ripping: return "ripping";
            case TemporaryView::about: return "about";
            case TemporaryView::recordingInput: return "recordingInput";
            case TemporaryView::webBrowser: return "webBrowser";
            case TemporaryView::previewController: return "previewController";
            case TemporaryView::recordingCount: return "recordingCount";
            case TemporaryView::pedalSettings: return "pedalSettings";
        }
        return {};
    }

    juce::Component pane;
    bool withPane = true;
    bool preferencesShown = false;
    // Shared with the views made by createView, so the windows' calls and the views' showing,
    // hiding and deletion stand in one order.
    juce::StringArray log;
    std::map<Tumbra::TemporaryView, int> created;
    std::map<Tumbra::TemporaryView, juce::Point<int>> sizes;
};
} // namespace shelltest
