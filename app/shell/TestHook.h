#pragma once

#include "foundation/gui/GRVTestHook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>

class CTUMainWindow;

// Lets the program tests and the screenshot script drive the application on
// a virtual display. It exists only when TUMBRA_TEST_LOG names a log file
// (an absolute path); otherwise the program is untouched.
//
// The hook logs every alert it sees ("alert <title>") and answers it with its
// first button, and logs the main window once it shows. TUMBRA_TEST_ACTIONS
// lists actions separated by ';', run one after another from then on:
//   state                 log the window, its menus, the views, the effect instances, the
//                         doors to the application still closed, the guitar program and
//                         its slots ("slot <n> on|off <knob>=<value>[<min>:<max>]..."),
//                         the library's selected list, the song, what the timeline
//                         draws of it, and "onscreen timeline|librarytable x,y,w,h" for
//                         the drop targets showing
//   snapshot=<png file>   render the main window into a PNG image
//   command=<name>        invoke the menu command of that name; one not run is logged
//                         "command not run <name> (inactive)" or "(no target)"
//   menuitem=<id>         choose the plain menu item of that identifier (the program
//                         submenus' items, CommandManager::kExportEffectProgram ...)
//   key=<key>             deliver a key press to the main window ("ctrl + Q", "escape")
//   show=<view>           show a temporary view ("about", "welcome", "browser", "overlay",
//                         "preview", "countin")
//   hide=<view>           close a temporary view shown so, as its close button does
//   click=<component id>  click the first button showing with that component identifier
//   choose=<path>|cancel  answer the next file dialog with that file, or cancel it
//   upload=<status>       report a program upload's answer to the main pane
//   until=[!]<view>       wait until the view ("welcome", "about", "preferences") is
//                         shown, or with '!' until it is not
//   wait=<ms>             let the program run that long
//   await=<file>          hold the actions until the file exists (the test script's
//                         word that it has seen what it waits for on the display)
//   quit                  ask the application to quit
//   program=<name>        load the library's guitar program of that name
//   power=0|1             switch the guitar chain's processing off or on
//   model=<slot>,<model>  choose the chain slot's model
//   param=<slot>,<index>,<value>  set a knob of the chain slot
//   module=<slot>,0|1     switch a chain slot off or on
//   metronome=<tempo>,0|1 set the metronome's tempo and switch it off or on
//   stretch=<tempo>,<cents>  set the song's tempo (a ratio, 1 as recorded) and pitch
//                         (cents), as the player area's fields do
//   qxrprogram=[<name>]   load the shipped QXR program of that name, as the QXR program
//                         selector does, and log "qxr on|off mode <mode> program <name>"
//   qxrparam=<id>,<value> set a guitar-isolation setting by its QXR facade id, as the
//                         QXR editor's controls do, and log as qxrprogram
//   qxrstage              log "qxrstage direction <d> beam <value> band <low> <high>" and,
//                         while the QXR page shows, "speakers <x,y,w,h> <x,y,w,h>" (the two
//                         speaker pictures on the screen) and, for each instrument figure the
//                         stage shows, "figure <number> <screen x> <y> <width> <height>", for
//                         real drags on the stage
//   transport             log "transport position <s> a <s> b <s> loop 0|1 length <s>"
//   lane=<seconds>        log "lane <x> <y>", the screen point of the guitar-program lane
//                         at that time, and "marker <s> <x> <y> enabled|disabled" for
//                         each marker button it shows
//   unblocked             done once no alert or other modal box stands over the window
//   music                 log "music <count>: <name> | <name> ...", the music list's songs
//                         sorted by name
//   follow=<file>         from then on run the actions appended to that file, one
//                         a line, each logged "done <action>" when it is done
// Changes a user sees come and go are logged as they happen, each
// "event <milliseconds> <what>": "count <shown text>" for the count-in view
// ("count" alone once it shows nothing, "count closed" once it is gone),
// "recording <status>" and "playing <status>" for the song player, "qxr on|off"
// for guitar isolation's switch, and
// "start <action>" as a followed action begins.
class CTUTestHook : public CGRVTestHook
{
public:
    using WindowSource = std::function<CTUMainWindow*()>;

    static std::unique_ptr<CTUTestHook> fromEnvironment(WindowSource window);
    ~CTUTestHook() override;

    // The number of distinct effect instances the effect manager holds.
    static int countEffectInstances();

private:
    CTUTestHook(const juce::File& log, const juce::String& actions, WindowSource window);

    juce::Component* getWindow() override;
    bool runAction(const juce::String& action) override;
    bool runOne(const juce::String& action);
    bool runOn(const juce::String& action, CTUMainWindow& window);
    bool runEffectAction(const juce::String& name, const juce::String& argument);
    void runFollowed();
    void logState(CTUMainWindow& window) const;

    // Polls what the events report, often enough to time a count's beats.
    class EventWatch : private juce::Timer
    {
    public:
        explicit EventWatch(CTUTestHook& hook);
        ~EventWatch() override;

    private:
        void timerCallback() override;
        void report(juce::String& last, const juce::String& now) const;

        CTUTestHook& m_hook;
        juce::String m_count, m_recording, m_playing, m_qxr, m_traces;
        int m_iGuitarTallest = 0, m_iMixTallest = 0;
    };

    WindowSource m_window;
    std::deque<juce::String> m_asChoices;
    juce::uint32 m_uWaitUntil = 0;
    juce::File m_followed;
    juce::int64 m_iFollowedRead = 0;
    bool m_bFollowing = false;
    bool m_bFollowedStarted = false;
    std::deque<juce::String> m_asFollowed;
    std::unique_ptr<EventWatch> m_pEvents;
};
