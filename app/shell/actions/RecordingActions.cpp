/*
 * Supplies the commands that the transport and recording machine runs by name. TURecordingAction's
 * constructor registers them. Each one works on the song player, drums, metronome or GUI, which
 * are looked up again whenever a command runs, so a missing one is skipped. Commands that must
 * move the machine on end with triger, and the event they name picks the next branch. The others
 * leave the machine where it is until an event comes from elsewhere.
 */
#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/shell/actions/Actions.h"
#include "app/shell/actions/RecordingState.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "platform/Process.h"

#include <functional>

namespace Tumbra
{
namespace
{
ShellSongPlayer* player()
{
    return ShellNeighbours::songPlayer;
}

// A missing player counts as no song, so the inquiry command then takes the guitar-only branch.
bool noSongLoaded()
{
    auto* p = player();
    return p == nullptr || p->isSongEmpty(false);
}

GuiManager* gui()
{
    return GuiManager::sm_pInstance;
}

void showOverlay(bool show)
{
    if (auto* g = gui())
        g->setRecordingInputView(show, true);
}

void showCountIn(bool show)
{
    if (auto* g = gui())
        g->setRecordingCountView(show);
}

// The metronome's "START SWITCH".
void setMetronome(bool on)
{
    constexpr int kStartSwitch = 4;
    if (auto* effects = CTUEffectManager::sm_pInstance)
        effects->SetParameter(CTUEffectManager::kGroupMetronome, kStartSwitch, on ? 1.0 : 0.0, -1, false);
}

// Stopping is also used as a reset before a metronome take and at finalizing, whether or not the
// drums were running.
void drums(bool play)
{
    if (auto* drum = DrumPlayer::getInstance())
    {
        if (play)
            drum->play();
        else
            drum->stop();
    }
}

// The take starts at once, the overlay over the pane.
void recordNow()
{
    showOverlay(true);
    // Hides the count view that ActionRecordingCountingStart may have left on screen.
    showCountIn(false);
    if (auto* p = player())
    {
        // The player is put on standby before recording starts. Play is not called here, unlike in
        // ActionRecordingStart.
        p->StandByRecording(0);
        p->StartRecording();
    }
}

bool autoRecordingStopEnabled()
{
    auto* preferences = Preferences::sm_pInstance;
    // Without preferences the answer is true, so the end of the song stops the take.
    return preferences == nullptr || preferences->IsAutoRecStopEnabled();
}

// A command whose work is a function of itself (so it can fire follow-ups).
class Command : public GenericStateMachine::ActionCommand
{
public:
    using Work = std::function<void(Command&)>;

    // The name is kept as a bare pointer, not copied, so it must outlive the command. String
    // literals do.
    Command(const char* name, Work work)
        : m_name(name),
          m_work(std::move(work))
    {
    }

    const char* getName() override { return m_name; }
    void perform() override { m_work(*this); }

private:
    const char* m_name;
    Work m_work;
};
} // namespace

// The commands are handed over as raw pointers and the machine keeps them. A name must match the
// machine's action name exactly, or its command is not reached.
TURecordingAction::TURecordingAction()
{
    addAction(new Command("ActionNothing", [](Command&) {}));
    addAction(new Command("ActionPlayStart", [](Command&) {
        if (auto* p = player())
            p->Play();
    }));
    addAction(new Command("ActionPlayStop", [](Command&) {
        if (auto* p = player())
        {
            p->Stop();
            // Stop goes back to the beginning, while ActionPlayPause leaves the position alone.
            p->SetCurPositionBySecond(0.0);
        }
    }));
    addAction(new Command("ActionPlayPause", [](Command& self) {
        if (auto* p = player())
            p->Pause();
        // Triggered even without a player, so that the machine does not wait for an answer that
        // never comes.
        self.triger("_ActionDone");
    }));
    addAction(new Command("ActionRecordingSongEmptyInquery", [](Command& self) {
        self.triger(noSongLoaded() ? "_ActionRecordingOnlyGuitar" : "_ActionRecording");
    }));
    addAction(new Command("ActionCheckEOFStatus", [](Command& self) {
        self.triger(autoRecordingStopEnabled() ? "_StopByEOF" : "_ContinueRec");
    }));
    addAction(new Command("ActionExitPreview", [](Command& self) {
        if (auto* p = player())
            p->exitPreview();
        self.triger("_ActionDone");
    }));
    addAction(new Command("ActionRecordingOnlyGuitarStartRecording", [](Command&) { recordNow(); }));
    // Both names get the same work. The loop variable points at a literal, so the stored name
    // stays valid after the loop.
    for (const char* name : { "ActionRecordingWithMetronomeRecording", "ActionRecordingWithMetronomeStart" })
        addAction(new Command(name, [](Command&) {
            // Drums and metronome are set as a pair, one off and the other on, whatever the
            // previous take used.
            drums(false);
            setMetronome(true);
            recordNow();
        }));
    for (const char* name : { "ActionRecordingWithDrumRecording", "ActionRecordingWithDrumStart" })
        addAction(new Command(name, [](Command&) {
            drums(true);
            setMetronome(false);
            recordNow();
        }));
    addAction(new Command("ActionRecordingCountingStart", [](Command&) {
        if (auto* p = player())
            p->ToggleRecording();
        showOverlay(true);
        showCountIn(true);
    }));
    addAction(new Command("ActionRecordingStart", [](Command&) {
        showOverlay(true);
        showCountIn(false);
        if (auto* p = player())
        {
            // Here the song plays along with the take, so Play comes before StartRecording.
            p->Play();
            p->StartRecording();
        }
    }));
    addAction(new Command("ActionRecordingCountingCancel", [](Command&) {
        showOverlay(false);
        showCountIn(false);
        if (auto* p = player())
        {
            p->Stop();
            p->StopRecording();
        }
    }));
    addAction(new Command("ActionCheckFinalizeStatus", [](Command& self) {
        // Both accompaniments are silenced without asking which kind of take is ending.
        drums(false);
        setMetronome(false);
        auto* p = player();
        if (p != nullptr)
        {
            // The take is closed before playback stops, and the conversion result is read only
            // after both calls.
            p->StopRecording();
            p->Stop();
        }
        showOverlay(false);
        // Without a player the outcome is "_FinalizingCancel", the same as for a failed
        // conversion.
        self.triger(p != nullptr && p->IsLastConversionSucceeded() ? "_FinalizingSuccess" : "_FinalizingCancel");
    }));
    addAction(new Command("ActionPreviewStart", [](Command&) {
        if (auto* g = gui())
            g->setPreviewControlView(true, true);
    }));
    addAction(new Command("ActionPreviewExport", [](Command&) {
        if (auto* p = player())
            ActionFile().exportAsFile(p->GetRecordedFile());
    }));
    addAction(new Command("ActionPreviewFolder", [](Command&) {
        const juce::File folder(CTUUtilities::GetMyRecordingsFolderPath(true));
        // A path that is no directory opens nothing.
        if (folder.isDirectory())
            platform::openWithDefaultApplication(folder);
    }));
    addAction(new Command("ActionPreviewEnd", [](Command&) {
        if (auto* p = player())
        {
            // Recording and playback are ended before the preview is left.
            p->StopRecording();
            p->Stop();
            p->exitPreview();
        }
        showCountIn(false);
        showOverlay(false);
    }));
    addAction(new Command("ActionPopPlayPos", [](Command& self) {
        // Moves back to where the take began, not to the start of the song.
        if (auto* p = player())
            p->SetCurPositionBySecond(p->GetRecordingStartPosition());
        self.triger("_ActionDone");
    }));
}
} // namespace Tumbra
