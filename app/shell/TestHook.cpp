/*
 * Drives the running program by text actions and logs what comes of them, so that a test outside
 * the process can steer it and read the result. Two environment variables give the log file and
 * the actions. An action goes from runAction through runOne, which handles waits and a missing
 * window, to runOn and last to runEffectAction. The answer true means the action is over, false
 * that it must be asked again, so waiting never blocks the message thread. The "follow" action
 * changes the source of actions to a file that may still grow. Beside all this a timer logs
 * changes in counting, recording, playing and isolation, whoever caused them.
 */
#include "app/shell/TestHook.h"

#include "app/shell/Doors.h"
#include "app/shell/HeaderView.h"
#include "app/shell/MainPane.h"
#include "app/shell/MainWindow.h"
#include "app/shell/RecordingViews.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/FileChooserSeam.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "engine/TUAudioPlayerManager.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRFieldContainer.h"
#include "gui/isolation/QXRView.h"
#include "gui/isolation/SpeakerView.h"
#include "gui/library/TULibraryTableListBox.h"
#include "gui/player/AutoChangeLanes.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/player/Thumbnail.h"
#include "gui/player/TimelineView.h"
#include "library/TULibraryManager.h"

#include <cmath>
#include <set>

namespace
{
// Rectangle::toString separates its four numbers by spaces; commas keep them together as one word
// of a log line, so x 10, y 20, width 300, height 40 reads "10,20,300,40".
juce::String boundsText(const juce::Rectangle<int>& bounds)
{
    return bounds.toString().replace(" ", ",");
}

// These bounds are relative to the component's parent. Where a log line must give a place on the
// screen, the caller passes getScreenBounds() to the other overload instead.
juce::String boundsText(const juce::Component& component)
{
    return boundsText(component.getBounds());
}

// The doors the application fills at start-up through which the layers
// below reach it; a closed one leaves a feature quietly doing nothing.
juce::String closedDoors()
{
    const auto closed = Tumbra::Door::closedDoors();
    return closed.isEmpty() ? juce::String("none") : closed.joinIntoString(" ");
}

// Searches depth first: a child is tested before its own children, and its whole subtree before
// the next sibling. The parent itself is not tested. Hidden components are found too, so a caller
// that needs a visible one must ask isShowing() itself.
template <typename Kind>
Kind* findChild(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Kind*>(child))
            return found;
        if (auto* found = findChild<Kind>(*child))
            return found;
    }
    return nullptr;
}

// The program of that name in the library's list, or null; qxr picks QXR
// programs, else guitar programs.
CTUItemData* programNamed(const juce::Uuid& list, const juce::String& name, bool qxr)
{
    auto* library = CTULibraryManager::sm_pInstance;
    auto* programs = library != nullptr ? library->GetSourceListByID(list) : nullptr;
    if (programs == nullptr)
        return nullptr;
    for (int i = 0; i < programs->GetNumChildren(); ++i)
    {
        // A child that is no CTUItemData gives null here and is passed over. The name must match
        // exactly, case included, and with duplicate names the first in list order wins.
        auto* item = dynamic_cast<CTUItemData*>(programs->GetChild(i));
        if (item != nullptr && (qxr ? item->IsQXR() : item->IsEffect()) && item->GetName(false) == name)
            return item;
    }
    return nullptr;
}

CTUItemData* guitarProgramNamed(const juce::String& name)
{
    return programNamed(CTULibraryManager::kAllEffectsID, name, false);
}

// Guitar isolation as the QXR editor shows it: on or off, the mode, the
// working program.
void logQXR(const CTUTestHook& hook)
{
    auto* effects = CTUEffectManager::sm_pInstance;
    if (effects == nullptr)
        return;
    auto* program = effects->GetWorkingQXRItem();
    // The settings hold a bypass, so the word logged is its opposite: bypassed reads "off". A
    // missing working program is written as "none", which keeps the line's form the same.
    hook.log(juce::String("qxr ") + (effects->GetQXRSettings().isBypass() ? "off" : "on") + " mode "
             + juce::String(Tumbra::QXRFacade::getInstance()->getParameter(Tumbra::QXRFacade::kMode)) + " program "
             + (program != nullptr ? program->GetName(false) : juce::String("none")));
}

// The QXR stage as the user sees it: the direction and band the editor
// holds, and where on the screen each figure it shows stands.
void logQXRStage(const CTUTestHook& hook, CTUMainWindow& window)
{
    auto* facade = Tumbra::QXRFacade::getInstance();
    using F = Tumbra::QXRFacade;
    // This line is written even when the editor is closed, since the facade holds the values. The
    // screen positions below need a showing field, so a closed editor leaves their lines out.
    hook.log("qxrstage direction " + juce::String(facade->getParameter(F::kPosition)) + " beam "
             + juce::String(facade->getParameter(F::kBeamDirection), 4) + " band "
             + juce::String(facade->getParameter(F::kBandMin)) + " " + juce::String(facade->getParameter(F::kBandMax)));
    auto* field = findChild<QXREditField>(window.getMainPane());
    if (field == nullptr || !field->isShowing())
        return;
    hook.log("speakers " + boundsText(field->getLeftSpeakers().getScreenBounds()) + " "
             + boundsText(field->getRightSpeakers().getScreenBounds()));
    auto* stage = &field->getFieldContainer();
    for (int number = 1; number <= TestComponent::kNumFigures; ++number)
    {
        auto& figure = stage->figure(number);
        // A figure counts as shown when its component is on the screen and its own visible
        // parameter is 1.0 as well; either one failing leaves the figure out of the log. Figures
        // are numbered from 1.
        if (!figure.isShowing() || figure.getParameter(QXRInstrumentSelector::kVisible) != 1.0)
            continue;
        const auto bounds = figure.getScreenBounds();
        hook.log("figure " + juce::String(number) + " " + juce::String(bounds.getX()) + " "
                 + juce::String(bounds.getY()) + " " + juce::String(bounds.getWidth()) + " "
                 + juce::String(bounds.getHeight()));
    }
}
} // namespace

std::unique_ptr<CTUTestHook> CTUTestHook::fromEnvironment(WindowSource window)
{
    juce::File log;
    juce::String actions;
    // Without usable settings in the environment no hook is made, and the caller gets null rather
    // than a hook with nothing to do.
    if (!readEnvironment("TUMBRA_TEST_LOG", "TUMBRA_TEST_ACTIONS", log, actions))
        return nullptr;
    return std::unique_ptr<CTUTestHook>(new CTUTestHook(log, actions, std::move(window)));
}

CTUTestHook::CTUTestHook(const juce::File& logFile, const juce::String& actions, WindowSource window)
    : CGRVTestHook(logFile, actions), m_window(std::move(window)), m_pEvents(std::make_unique<EventWatch>(*this))
{
    // File dialogs take the answers the actions queued; with none queued
    // they are cancelled, so a run never waits for a dialog.
    Tumbra::setFileChoiceAnswerer([this](const Tumbra::FileChoice& choice) -> std::optional<juce::File> {
        // The request is logged before an answer is looked for, so a dialog that ends up cancelled
        // still leaves a trace of having been asked for.
        log("choose " + choice.initial.getFullPathName());
        if (m_asChoices.empty())
            return std::nullopt;
        const auto answer = m_asChoices.front();
        m_asChoices.pop_front();
        // The answer has already left the queue here, so a "cancel" or a path that is not absolute
        // uses up its turn and cancels this one dialog. The next dialog takes the next answer.
        if (answer == "cancel" || !juce::File::isAbsolutePath(answer))
            return std::nullopt;
        return juce::File(answer);
    });
}

CTUTestHook::~CTUTestHook()
{
    // The answerer set in the constructor holds a pointer to this hook, so it must be withdrawn
    // before the hook goes, or a later file dialog would call into a destroyed object.
    Tumbra::setFileChoiceAnswerer(nullptr);
}

juce::Component* CTUTestHook::getWindow()
{
    return m_window ? m_window() : nullptr;
}

int CTUTestHook::countEffectInstances()
{
    auto* manager = CTUEffectManager::sm_pInstance;
    if (manager == nullptr)
        return 0;
    // The set holds addresses, so an instance that the manager returns for several models or
    // groups counts once. Null answers are left out by the lambda below.
    std::set<const void*> instances;
    const auto add = [&instances](const void* instance) {
        if (instance != nullptr)
            instances.insert(instance);
    };
    for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
        for (int model = 0; model < 32; ++model)
            add(manager->GetVstInstance(CTUEffectManager::kGroupChain, slot, model));
    // The chain was asked by slot and model above; the groups from 1 up are asked once, with -1 in
    // both places.
    for (int group = 1; group < CTUEffectManager::kNumGroups; ++group)
        add(manager->GetVstInstance(group, -1, -1));
    return static_cast<int>(instances.size());
}

// Writes one block of lines on the state of the program at this moment. A manager that does not
// exist leaves its lines out, so a reader of the log should look lines up by their first word and
// not by their position.
void CTUTestHook::logState(CTUMainWindow& window) const
{
    auto& pane = window.getMainPane();
    log("title " + window.getName());
    log("window " + boundsText(window) + " menubar " + juce::String(window.getMenuBarHeightInUse()));
    // The X window of the main window, for the tests that ask the display.
    if (auto* peer = window.getPeer())
        log("xwindow 0x" + juce::String::toHexString((juce::pointer_sized_int) peer->getNativeHandle()));
    if (auto* commands = CommandManager::sm_pInstance)
    {
        log("menus " + commands->getMenuBarNames().joinIntoString("|"));
        log(juce::String("genericedit ") + (commands->isGenericEditMenuShown() ? "1" : "0"));
    }
    const auto font = window.getLookAndFeel().getPopupMenuFont();
    log("menufont " + font.getTypefacePtr()->getName());
    log("pane " + boundsText(pane));
    log("header " + boundsText(pane.header()) + " sidebar " + boundsText(pane.sidebar()) + " editor "
        + boundsText(pane.editor()) + " player " + boundsText(pane.player()));
    log("effects " + juce::String(countEffectInstances()));
    log("closed doors " + closedDoors());
    if (auto* gui = GuiManager::sm_pInstance)
        log(juce::String("about ") + (gui->isAboutShown() ? "1" : "0"));
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        log(juce::String("preferences ") + (windows->isPreferencesWindowShown() ? "1" : "0"));
    if (auto* effects = CTUEffectManager::sm_pInstance)
    {
        auto* program = effects->GetWorkingGuitarItem();
        log("program " + (program != nullptr ? program->GetName(false) : juce::String("none")));
        log(juce::String("power ") + (effects->isEffectProcessRunning() ? "1" : "0"));
        for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
        {
            juce::String knobs;
            const int count = effects->GetNumUserParams(CTUEffectManager::kGroupChain, slot, -1);
            for (int param = 0; param < count; ++param)
            {
                // A knob is written as name=value[first bound:second bound], with the spaces taken
                // out of the name. "Low Cut" at 5 in a range from 0 to 10 thus starts as
                // "LowCut=5", and a space still marks where the next knob begins.
                const auto range = effects->getRange(CTUEffectManager::kGroupChain, param, slot, -1);
                knobs << " " << effects->GetParameterName(CTUEffectManager::kGroupChain, param, slot).removeCharacters(" ")
                      << "=" << effects->GetParameter(CTUEffectManager::kGroupChain, param, slot) << "[" << range[0]
                      << ":" << range[1] << "]";
            }
            log("slot " + juce::String(slot) + (effects->IsCurrentSlotOn(slot) ? " on" : " off") + knobs);
        }
    }
    if (auto* library = CTULibraryManager::sm_pInstance)
    {
        auto* list = library->GetSelectedLibrary();
        log("library " + (list != nullptr ? list->GetName(false) : juce::String("none")));
    }
    auto* player = Tumbra::PlayerAreaPlayer::instance;
    // No player and a player without a song are treated alike: both log "none", and the path is
    // asked for only when a song is there.
    const bool song = player != nullptr && !player->isSongEmpty(false);
    log("song " + (song ? player->getSongPath() : juce::String("none")));
    // What the timeline draws: its lanes (ruler, waveform, markers) and
    // playhead, and the length of the waveform it holds.
    if (auto* timeline = findChild<Tumbra::TimelineView>(pane))
        log(juce::String("timeline lanes ") + (timeline->getLane(0).isVisible() ? "1" : "0") + " playhead "
            + (timeline->getPlayheadMarker().isVisible() ? "1" : "0"));
    // Where the drop targets stand on the screen, for drops from other programs.
    const auto onScreen = [this](const char* what, juce::Component* component) {
        // A target that is missing or not showing gets no line at all, so the absence of "onscreen
        // timeline" tells a test that there is nowhere to drop.
        if (component != nullptr && component->isShowing())
            log(juce::String("onscreen ") + what + " " + boundsText(component->getScreenBounds()));
    };
    onScreen("timeline", findChild<Tumbra::TimelineView>(pane));
    onScreen("librarytable", findChild<CTULocalLibraryTableListBox>(pane));
    if (auto* thumbnail = findChild<Tumbra::Thumbnail>(pane))
        log("waveform " + juce::String(thumbnail->getTotalLength(), 2) + " shown "
            + (thumbnail->isShowing() ? "1" : "0"));
}

CTUTestHook::EventWatch::EventWatch(CTUTestHook& hook) : m_hook(hook)
{
    // The state is polled every 10 milliseconds, so a change that comes and goes between two ticks
    // is not logged, and the time of an event can be late by about one tick.
    startTimer(10);
}

CTUTestHook::EventWatch::~EventWatch()
{
    stopTimer();
}

// Logs a text only when it differs from the last one of the same kind, which the caller keeps in
// its own string. The first call finds that string empty, so the starting state is logged too. The
// number in the line is a millisecond counter, good for measuring the time between two events but
// not a time of day.
void CTUTestHook::EventWatch::report(juce::String& last, const juce::String& now) const
{
    if (now == last)
        return;
    last = now;
    m_hook.log("event " + juce::String(juce::Time::getMillisecondCounter()) + " " + now);
}

void CTUTestHook::EventWatch::timerCallback()
{
    // "closed" stands for no count view. A view that shows an empty text gives "count " instead,
    // trimmed to "count", so the two cases stay apart in the log.
    juce::String count = "count closed";
    if (auto* gui = GuiManager::sm_pInstance)
        if (auto* view = dynamic_cast<Tumbra::RecordingCountView*>(
                gui->getTemporaryView(Tumbra::TemporaryView::recordingCount)))
            count = ("count " + view->getShownText()).trimEnd();
    // Nothing to tell before the first count.
    if (m_count.isNotEmpty() || count != "count closed")
        report(m_count, count);
    if (auto* player = Tumbra::ShellNeighbours::songPlayer)
        report(m_recording, "recording " + juce::String(player->GetRecordingStatus()));
    if (auto* player = CTUAudioPlayerManager::sm_pInstance)
        report(m_playing, "playing " + juce::String(player->GetPlayingStatus()));
    // Guitar isolation's switch, whoever turned it: a change no test asked
    // for shows beside the switches it asked for.
    if (auto* effects = CTUEffectManager::sm_pInstance)
        report(m_qxr, juce::String("qxr ") + (effects->GetQXRSettings().isBypass() ? "off" : "on"));
    // The tallest column each of the recording overlay's traces has drawn
    // on screen since the overlay came, in pixels from its centre line.
    auto* gui = GuiManager::sm_pInstance;
    // Gives null both without a GUI manager and when the temporary view does not exist or is of
    // another type; the three cases are handled alike below.
    auto* overlay = gui != nullptr ? dynamic_cast<Tumbra::OverlayView*>(
                                         gui->getTemporaryView(Tumbra::TemporaryView::recordingInput))
                                   : nullptr;
    if (overlay == nullptr)
        m_iGuitarTallest = m_iMixTallest = 0;
    else if (overlay->isShowing())
    {
        // The maximum is kept from tick to tick: columns of 3, 9 and 5 pixels log 3, then 9, and
        // stay at 9. An overlay that exists but is hidden leaves the values alone; they fall back
        // to 0 once it is gone.
        m_iGuitarTallest = juce::jmax(m_iGuitarTallest, overlay->getGuitarTrace().getTallestColumn());
        m_iMixTallest = juce::jmax(m_iMixTallest, overlay->getMixTrace().getTallestColumn());
        report(m_traces, "traces guitar " + juce::String(m_iGuitarTallest) + " mix " + juce::String(m_iMixTallest));
    }
}

bool CTUTestHook::runAction(const juce::String& action)
{
    if (m_bFollowing)
    {
        // While a file is followed, the "follow" action itself stays the current one. The answer
        // is therefore false each time, which keeps the calls coming that read the file and run
        // its actions.
        runFollowed();
        return false;
    }
    return runOne(action);
}

void CTUTestHook::runFollowed()
{
    // Only whole lines: the writer may be half-way through one.
    juce::FileInputStream in(m_followed);
    // A file that is missing, cannot be opened or has not grown since the last call is no error:
    // reading is skipped and the actions already queued go on.
    if (in.openedOk() && in.getTotalLength() > m_iFollowedRead && in.setPosition(m_iFollowedRead))
    {
        const auto text = in.readString();
        // Suppose the file holds "state" with its line end and then "wai". The last line end is at
        // index 5, so "state" is taken and the offset moves to 6. "wai" is read again at a later
        // call, when the rest of it may be there.
        const int end = text.lastIndexOfChar('\n');
        if (end >= 0)
        {
            const auto lines = text.substring(0, end + 1);
            // The offset is a position in the file and so counts bytes, not characters. An "é" is
            // one character but two bytes in UTF-8; counting characters would make the next read
            // start too early and repeat part of a line.
            m_iFollowedRead += (juce::int64) lines.getNumBytesAsUTF8();
            juce::StringArray actions;
            actions.addLines(lines);
            actions.trim();
            actions.removeEmptyStrings();
            for (const auto& action : actions)
                m_asFollowed.push_back(action);
        }
    }
    // An action that runs a modal loop (a command's progress window) keeps
    // the next one waiting until it is over: the hook's base runs one
    // action at a time.
    if (m_asFollowed.empty())
        return;
    const auto action = m_asFollowed.front();
    if (!m_bFollowedStarted)
    {
        // An unfinished action passes here again at the next call. The flag limits the "start"
        // line to the first of those calls, so the time in it is when the action began.
        m_bFollowedStarted = true;
        log("event " + juce::String(juce::Time::getMillisecondCounter()) + " start " + action);
    }
    const bool done = runOne(action);
    if (done)
    {
        log("done " + action);
        // The action leaves the queue only once it is done. Until then it stays at the front and
        // is run again, which is how "until", "await" and "wait" go on waiting.
        m_asFollowed.pop_front();
        m_bFollowedStarted = false;
    }
}

bool CTUTestHook::runOne(const juce::String& action)
{
    // A deadline other than 0 means a "wait" is under way, and the action passed in is that same
    // wait. Set to 50 at counter 1000, it answers false up to 1049 and true from 1050. The reset
    // to 0 matters: otherwise the next action would be reported as done without having run.
    if (m_uWaitUntil != 0)
    {
        if (juce::Time::getMillisecondCounter() < m_uWaitUntil)
            return false;
        m_uWaitUntil = 0;
        return true;
    }
    auto* window = m_window ? m_window() : nullptr;
    // With no main window the action is not dropped but put off: it is tried again until there is
    // a window to run it on.
    if (window == nullptr)
        return false;
    return runOn(action, *window);
}

// Finds the action by its name and runs it. An action that fails is usually logged and still
// answered with true, so that the actions behind it get their turn; false is kept for those that
// must wait.
bool CTUTestHook::runOn(const juce::String& action, CTUMainWindow& window)
{
    // The split is at the first equals sign, so "await=/tmp/a=b" has the argument "/tmp/a=b".
    // Without such a sign the whole text is the name and the argument is empty.
    const auto name = action.upToFirstOccurrenceOf("=", false, false);
    const auto argument = action.fromFirstOccurrenceOf("=", false, false);

    if (name == "state")
    {
        logState(window);
        return true;
    }
    if (name == "snapshot")
    {
        const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        const juce::File file(argument);
        // The picture is written under a neighbouring name and then moved, so a test that waits
        // for the file's real name does not find it half written. The inner block closes the
        // stream before the move.
        const auto temporary = file.getSiblingFile(file.getFileName() + ".part");
        bool written = false;
        {
            juce::FileOutputStream out(temporary);
            written = out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
        }
        if (!written || !temporary.moveFileTo(file))
            log("snapshot failed " + argument);
        return true;
    }
    if (name == "command")
    {
        // A command that is not run is said, with why (no window takes it,
        // or it is not active now), so that a test sees why nothing happened.
        if (auto* commands = CommandManager::sm_pInstance)
        {
            const int id = CommandManager::getCommandID(argument);
            auto* manager = commands->getCommandManager();
            // The second argument false makes the call synchronous: the command has been carried
            // out when it returns, and the next action sees its effect.
            if (!manager->invokeDirectly(id, false))
            {
                juce::ApplicationCommandInfo info(id);
                const bool taken = manager->getTargetForCommand(id, info) != nullptr;
                log("command not run " + argument + (taken ? " (inactive)" : " (no target)"));
            }
        }
        return true;
    }
    if (name == "menuitem")
    {
        if (auto* commands = CommandManager::sm_pInstance)
            commands->menuItemSelected(argument.getIntValue(), 0);
        return true;
    }
    if (name == "key")
    {
        const auto key = juce::KeyPress::createFromDescription(argument);
        // The key goes in at the window's peer, as a real one would, and so reaches whatever has
        // the keyboard focus. "taken" tells that something used it.
        if (auto* peer = window.getPeer())
            log(juce::String("key ") + argument + (peer->handleKeyPress(key) ? " taken" : " not taken"));
        return true;
    }
    if (name == "show" || name == "hide")
    {
        const bool shown = name == "show";
        if (auto* gui = GuiManager::sm_pInstance)
        {
            using Setter = void (GuiManager::*)(bool, bool);
            // These five setters share one signature, so a name and a pointer are enough to reach
            // them. The count-in has a setter of another form and must be started as well, which
            // is why it stands apart below.
            const std::pair<const char*, Setter> views[] = {
                { "about", &GuiManager::setAboutShown },
                { "welcome", &GuiManager::setWelcomeToTumbraShown },
                { "browser", &GuiManager::setWebBrowserShown },
                { "overlay", &GuiManager::setRecordingInputView },
                { "preview", &GuiManager::setPreviewControlView },
            };
            bool known = false;
            for (const auto& [view, setter] : views)
                if (argument == view)
                {
                    (gui->*setter)(shown, false);
                    known = true;
                }
            if (argument == "countin")
            {
                known = true;
                gui->setRecordingCountView(shown);
                // Without a song the count has no tempo: the picture counts at 120.
                auto* view = gui->getTemporaryView(Tumbra::TemporaryView::recordingCount);
                if (auto* count = dynamic_cast<Tumbra::RecordingCountControl*>(view); count != nullptr && shown)
                {
                    // The beats are 500 milliseconds apart, which is 60000 divided by 120.
                    count->setPreCount(6);
                    count->startBeats(500);
                }
            }
            if (!known)
                log("unknown view " + argument);
        }
        return true;
    }
    if (name == "click")
    {
        // The first button showing with that component identifier, clicked
        // as a press and release on it would.
        juce::Button* target = nullptr;
        std::function<void(juce::Component&)> find = [&](juce::Component& parent) {
            for (auto* child : parent.getChildren())
            {
                // Once a button is found, the search unwinds through this return. A button with
                // the right identifier that is not showing does not end it, so a visible one
                // further on can still be picked.
                if (target != nullptr)
                    return;
                auto* button = dynamic_cast<juce::Button*>(child);
                if (button != nullptr && button->getComponentID() == argument && button->isShowing())
                    target = button;
                else
                    find(*child);
            }
        };
        find(window);
        // JUCE posts this click as a message, so the button's action runs after this function has
        // returned. A test that depends on its effect should follow with an "until".
        if (target != nullptr)
            target->triggerClick();
        else
            log("no button " + argument);
        return true;
    }
    if (name == "choose")
    {
        // Answers are used up in the order they were queued, one per dialog, so this action must
        // come before the one that opens the dialog.
        m_asChoices.push_back(argument);
        return true;
    }
    if (name == "upload")
    {
        window.getMainPane().OnTUUploadFinished(argument.getIntValue());
        return true;
    }
    if (name == "until")
    {
        // Done once the condition holds: a view shown ("welcome", "about",
        // "preferences", "browser", "overlay", "preview", "countin"), the
        // count-in showing a text ("count:3"), no view fading in or out
        // ("settled"); with a leading '!', once it does not hold.
        const bool wanted = !argument.startsWith("!");
        const auto view = argument.trimCharactersAtStart("!");
        auto* gui = GuiManager::sm_pInstance;
        auto* windows = Tumbra::ShellNeighbours::windows;
        const std::pair<const char*, Tumbra::TemporaryView> temporaryViews[] = {
            { "browser", Tumbra::TemporaryView::webBrowser },
            { "overlay", Tumbra::TemporaryView::recordingInput },
            { "preview", Tumbra::TemporaryView::previewController },
            { "countin", Tumbra::TemporaryView::recordingCount },
        };
        // What cannot be asked counts as not shown. Without a GUI manager "about" goes on waiting,
        // while "!about" holds at once.
        bool shown = false;
        bool known = true;
        if (view == "welcome")
            shown = gui != nullptr && gui->isWelcomeToTumbraShown();
        else if (view == "about")
            shown = gui != nullptr && gui->isAboutShown();
        else if (view == "preferences")
            shown = windows != nullptr && windows->isPreferencesWindowShown();
        else if (view == "settled")
            shown = !juce::Desktop::getInstance().getAnimator().isAnimating();
        else if (view.startsWith("count:"))
        {
            auto* count = gui != nullptr ? dynamic_cast<Tumbra::RecordingCountView*>(
                              gui->getTemporaryView(Tumbra::TemporaryView::recordingCount))
                                         : nullptr;
            shown = count != nullptr && count->getShownText().trim() == view.fromFirstOccurrenceOf(":", false, false);
        }
        else
        {
            known = false;
            for (const auto& [text, kind] : temporaryViews)
                if (view == text)
                {
                    known = true;
                    auto* component = gui != nullptr ? gui->getTemporaryView(kind) : nullptr;
                    shown = component != nullptr && component->isShowing();
                }
        }
        // A misspelt condition is reported and counted as done, with or without the '!', since it
        // could not come true and would hold up the run.
        if (!known)
        {
            log("unknown condition " + argument);
            return true;
        }
        // For "!welcome" wanted is false, so the action is done when the view is not shown; for
        // "welcome" it is done when the view is shown.
        return shown == wanted;
    }
    if (name == "wait")
    {
        // Done once the time has passed.
        m_uWaitUntil = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(1, argument.getIntValue());
        // From here on runOne answers for this action, so the deadline is set once and not pushed
        // back at each call. A time that is missing, zero or negative becomes 1 millisecond.
        return false;
    }
    if (name == "await")
        return juce::File(argument).exists();
    if (name == "quit")
    {
        // What became of the request: a quit that does nothing is told
        // apart from one the framework refused (its stop already sent) and
        // from one the application kept back (a save the user cancelled).
        auto* messages = juce::MessageManager::getInstance();
        const bool sentBefore = messages->hasStopMessageBeenSent();
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
        // The earlier state is tested first, because after a former stop the second test would be
        // true as well and the request would look as if it had worked.
        const char* outcome = sentBefore                           ? "stop-already-sent"
                              : messages->hasStopMessageBeenSent() ? "stop-sent"
                                                                   : "kept-running";
        log(juce::String("quit ") + outcome);
        return true;
    }
    if (name == "follow")
    {
        m_followed = juce::File(argument);
        m_bFollowing = juce::File::isAbsolutePath(argument);
        if (!m_bFollowing)
            log("follow needs an absolute path");
        // False keeps this action current, and from the next call on runAction reads the file. A
        // relative path ends the action instead, and the run goes on without following.
        return !m_bFollowing;
    }
    if (name == "stretch")
    {
        // What the player area's tempo and pitch fields set.
        juce::StringArray values;
        values.addTokens(argument, ",", {});
        auto* player = Tumbra::PlayerAreaPlayer::instance;
        if (values.size() != 2 || player == nullptr)
            log("no stretch " + argument);
        else
        {
            // The first value is the tempo ratio, the second the pitch in cents, of which 1200
            // make an octave. "1.5,1200" plays at 1.5 times the tempo with a pitch ratio of 2;
            // -1200 gives 0.5 and 0 leaves the pitch at 1.
            player->SetTempoRatio(values[0].getDoubleValue());
            player->SetPitchRatio(std::pow(2.0, values[1].getDoubleValue() / 1200.0));
        }
        return true;
    }
    if (name == "unblocked")
    {
        // Done once no alert or other modal box stands over the window: what
        // the user does next reaches the window, not the box.
        return juce::Component::getCurrentlyModalComponent() == nullptr;
    }
    if (name == "music")
    {
        // The songs the library's music list holds, by name, sorted so that
        // two starts can be compared: "music <count>: <name> | <name> …".
        auto* library = CTULibraryManager::sm_pInstance;
        auto* music = library != nullptr ? library->GetSourceListByID(CTULibraryManager::kAllMusicID) : nullptr;
        juce::StringArray names;
        for (int i = 0; music != nullptr && i < music->GetNumChildren(); ++i)
            if (auto* item = dynamic_cast<CTUItemData*>(music->GetChild(i)))
                names.add(item->GetName(false));
        // The sort respects case, so capitals come before small letters. A missing list leaves
        // names empty and logs a count of 0.
        names.sort(false);
        log("music " + juce::String(names.size()) + ": " + names.joinIntoString(" | "));
        return true;
    }
    if (name == "qxrprogram")
    {
        // A shipped QXR program picked by name, as the QXR program selector
        // loads it; with no name, only the report.
        if (argument.isNotEmpty())
        {
            auto* program = programNamed(CTULibraryManager::kQXRPresetsID, argument, true);
            auto* effects = CTUEffectManager::sm_pInstance;
            if (program == nullptr || effects == nullptr || !effects->SetQXRProgram(program, true))
                log("no QXR program " + argument);
        }
        // The report follows a failed choice too, so the log shows which program is still at work.
        logQXR(*this);
        return true;
    }
    if (name == "qxrparam" && argument.containsChar(','))
    {
        // What the QXR editor's controls set, by the facade's id.
        const int id = argument.upToFirstOccurrenceOf(",", false, false).getIntValue();
        // A number outside the range is ignored, because it would be no valid Parameter; the
        // report below then shows the settings unchanged. Text that is no number reads as 0 and so
        // means parameter 0.
        if (id >= 0 && id < Tumbra::QXRFacade::kNumParameters)
            Tumbra::QXRFacade::getInstance()->setParameter(
                static_cast<Tumbra::QXRFacade::Parameter>(id),
                argument.fromFirstOccurrenceOf(",", false, false).getDoubleValue());
        logQXR(*this);
        return true;
    }
    if (name == "qxrstage")
    {
        logQXRStage(*this, window);
        return true;
    }
    if (name == "transport")
    {
        // Where the song stands, its A-B loop and its length.
        if (auto* player = CTUAudioPlayerManager::sm_pInstance)
            log("transport position " + juce::String(player->GetCurPositionAsSecond(), 3) + " a "
                + juce::String(player->GetABStartPositionAsSecond(), 3) + " b "
                + juce::String(player->GetABEndPositionAsSecond(), 3) + " loop "
                + (player->IsABEnabled() ? "1" : "0") + " length " + juce::String(player->GetTotalTimeAsSecond(), 3));
        return true;
    }
    if (name == "lane")
    {
        // Where on the screen the guitar-program lane stands for that time,
        // and the marker buttons it shows, for real clicks.
        auto* lane = findChild<AutoChangeEffect>(window.getMainPane());
        auto* gui = GuiManager::sm_pInstance;
        auto* player = CTUAudioPlayerManager::sm_pInstance;
        // The displayed time is a divisor below, so zero or less is turned away here together with
        // the missing objects.
        if (lane == nullptr || gui == nullptr || player == nullptr || gui->getThumbnailDisplayedTime() <= 0.0)
        {
            log("no lane");
            return true;
        }
        // Time becomes a distance along the lane. With 20 seconds shown from second 10 on a lane
        // 800 pixels wide, second 15 gives (15 - 10) / 20 * 800 = 200. A time outside the
        // displayed span gives a point outside the lane.
        const double x = (argument.getDoubleValue() - gui->getThumbnailStartTime())
                         / gui->getThumbnailDisplayedTime() * lane->getWidth();
        const auto point = lane->localPointToGlobal(juce::Point<int>((int) x, lane->getHeight() / 2));
        log("lane " + juce::String(point.x) + " " + juce::String(point.y));
        for (int i = 0; i < AutoChange::kNumButtons; ++i)
        {
            auto* button = lane->getButton(i);
            const auto* record = button != nullptr && button->isShowing() ? player->GetSeqDataByID(button->GetID())
                                                                          : nullptr;
            // A button that is hidden, has no record, or whose record has either of the two lowest
            // flag bits set gets no marker line.
            if (record == nullptr || (record->flags & 3) != 0)
                continue;
            const auto centre = button->localPointToGlobal(button->getLocalBounds().getCentre());
            log("marker " + juce::String(record->time, 3) + " " + juce::String(centre.x) + " "
                + juce::String(centre.y) + (button->isEnabled() ? " enabled" : " disabled"));
        }
        return true;
    }
    if (runEffectAction(name, argument))
        return true;
    // An unknown name also counts as done, so one misspelt action costs a log line and does not
    // stop the run.
    log("unknown action " + action);
    return true;
}

// Answers true when both the name and the number of values fit, even if there is no effect manager
// to act on. "param" with two values therefore falls through to false and is logged as an unknown
// action.
bool CTUTestHook::runEffectAction(const juce::String& name, const juce::String& argument)
{
    auto* effects = CTUEffectManager::sm_pInstance;
    juce::StringArray values;
    values.addTokens(argument, ",", {});
    if (name == "program")
    {
        // The program's name is the whole argument and not the split values, so a name may contain
        // commas.
        auto* program = guitarProgramNamed(argument);
        if (program == nullptr || effects == nullptr || !effects->SetGuitarProgram(program, true))
            log("no program " + argument);
        return true;
    }
    if (name == "power")
    {
        if (effects != nullptr)
            effects->enableEffectProcess(argument.getIntValue() != 0);
        return true;
    }
    if (name == "model" && values.size() == 2)
    {
        // The call takes the values in the reverse order of the text: "model=2,5" passes 5 first
        // and then 2.
        if (effects != nullptr)
            effects->SetSelectedModel(values[1].getIntValue(), values[0].getIntValue(), true, false, false, true,
                                      true);
        return true;
    }
    if (name == "param" && values.size() == 3)
    {
        // The text gives slot, parameter and value: "param=2,0,0.7" sets parameter 0 of slot 2 to
        // 0.7.
        if (effects != nullptr)
            effects->SetParameter(CTUEffectManager::kGroupChain, values[1].getIntValue(),
                                  values[2].getDoubleValue(), values[0].getIntValue(), false);
        return true;
    }
    if (name == "metronome" && values.size() == 2)
    {
        // The metronome's tempo (parameter 0) and its switch (parameter 4).
        if (effects != nullptr)
        {
            effects->SetParameter(CTUEffectManager::kGroupMetronome, 0, values[0].getDoubleValue(), -1, false);
            // The switch is a parameter like the tempo and takes a number, so a value other than 0
            // is brought to exactly 1.0. "metronome=90,1" sets the tempo to 90 and switches it on.
            effects->SetParameter(CTUEffectManager::kGroupMetronome, 4, values[1].getIntValue() != 0 ? 1.0 : 0.0,
                                  -1, false);
        }
        return true;
    }
    if (name == "module" && values.size() == 2)
    {
        if (effects != nullptr)
        {
            // "module=3,1" connects module 3 and "module=3,0" disconnects it. Text that is no
            // number reads as 0 and so disconnects.
            if (values[1].getIntValue() != 0)
                effects->ConnectModule(values[0].getIntValue(), false);
            else
                effects->DisconnectModule(values[0].getIntValue(), false);
        }
        return true;
    }
    return false;
}
