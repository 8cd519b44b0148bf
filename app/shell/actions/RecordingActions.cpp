#include "app/core/Preferences.h"
#include "app/shell/actions/RecordingState.h"
#include "app/shell/services/ShellNeighbours.h"

#include <functional>

namespace Tumbra
{
namespace
{
ShellSongPlayer* player()
{
    return ShellNeighbours::songPlayer;
}

bool noSongLoaded()
{
    auto* p = player();
    return p == nullptr || p->isSongEmpty(false);
}

bool autoRecordingStopEnabled()
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences == nullptr || preferences->IsAutoRecStopEnabled();
}

// A command whose work is a function of itself (so it can fire follow-ups).
class Command : public GenericStateMachine::ActionCommand
{
public:
    using Work = std::function<void(Command&)>;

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
            p->SetCurPositionBySecond(0.0);
        }
    }));
    addAction(new Command("ActionPlayPause", [](Command& self) {
        if (auto* p = player())
            p->Pause();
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
    addAction(new Command("ActionPopPlayPos", [](Command& self) {
        if (auto* p = player())
            p->SetCurPositionBySecond(p->GetRecordingStartPosition());
        self.triger("_ActionDone");
    }));
}
} // namespace Tumbra
