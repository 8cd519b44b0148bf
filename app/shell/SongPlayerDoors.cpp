/*
 * Puts one audio player behind the interfaces that the shell, the song lists, the toolbar, the
 * item info, the autoload and the importers use. Calls come in through a door to a small adapter,
 * which forwards them to the player on the caller's thread. In the other direction the player
 * reaches the shell through PlayerHost, which hands most of its requests to the message thread,
 * and through two adapters that listen to it and relay its events. SongPlayerDoors owns the
 * adapters and connects them; the player has to outlive it, because the adapters hold a reference
 * to it.
 */
#include "app/shell/SongPlayerDoors.h"

#include "app/shell/Doors.h"
#include "app/shell/ListenerRelay.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "engine/TUAudioPlayerManager.h"
#include "engine/TUAuditionManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/effects/ToolbarView.h"
#include "gui/library/ListSongTransport.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/autoload/TUAutoloadManager.h"
#include "library/import/ImportDoors.h"

#include <functional>
#include <memory>

namespace
{
// There are two kinds of door: DoorTo is built on a static member of the neighbour, DoorThrough on
// a pair of functions that install and return the player. Both lead to one adapter each.
const Tumbra::DoorTo<Tumbra::ShellSongPlayer> kShellSongPlayer { "shell.songPlayer", Tumbra::ShellNeighbours::songPlayer };
const Tumbra::DoorThrough<ListSongTransport> kListTransport { "list.transport", &ListSongTransport::Install,
                                                              &ListSongTransport::Get };
const Tumbra::DoorTo<Tumbra::ToolbarSongPlayer> kToolbarSongPlayer { "toolbar.songPlayer",
                                                                     Tumbra::ToolbarNeighbours::songPlayer };
const Tumbra::DoorTo<Tumbra::ItemInfoPlayer> kItemInfoPlayer { "itemInfo.player", Tumbra::ItemInfoPlayer::instance };
const Tumbra::DoorThrough<CTUAutoloadSongPlayer> kAutoloadSongPlayer { "autoload.songPlayer",
                                                                       &CTUAutoloadManager::SetSongPlayer,
                                                                       &CTUAutoloadManager::GetSongPlayer };
const Tumbra::DoorTo<Tumbra::ImportSongPlayer> kImportSongPlayer { "import.songPlayer",
                                                                   Tumbra::ImportNeighbours::songPlayer };

// The shell's services are the message thread's; the player also calls from
// its own thread, with its locks held, so those calls are posted.
void OnMessageThread(std::function<void()> work)
{
    // Asks for the message manager without creating one, so that a late call from the player does
    // not bring one to life. Without it the work is dropped.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
        return;
    // On the message thread the work is done when this returns; from another thread it is only
    // queued, so a caller can't rely on its effect yet. For that reason the lambdas below capture
    // copies, not references to the caller's data.
    if (messages->isThisTheMessageThread())
        work();
    else
        juce::MessageManager::callAsync(std::move(work));
}

// Carries the player's requests to the shell. Posted work looks up its service when it runs, not
// when it is posted, so a service that has gone by then is skipped.
class PlayerHost : public CTUAudioPlayerHost
{
public:
    void ShowPreviewControlView() override
    {
        OnMessageThread([] {
            if (auto* gui = GuiManager::sm_pInstance)
                gui->setPreviewControlView(true, true);
        });
    }
    void NotifyStateUpdated(const juce::String& event) override
    {
        // The event is captured as a copy, since the caller's string may be gone when the work
        // runs.
        OnMessageThread([event] {
            if (auto* gui = GuiManager::sm_pInstance)
                if (auto* dispatcher = gui->getTaskDispatcher())
                    dispatcher->pushNotifyStateUpdated(event);
        });
    }
    void SetCommandActive(int id, bool active) override
    {
        OnMessageThread([id, active] {
            if (auto* commands = CommandManager::sm_pInstance)
                commands->setCommandActive(id, active);
        });
    }
    void SetCommandActive(const juce::String& name, bool active) override
    {
        // The name is turned into an ID at once, on the calling thread; only the change of the
        // command goes through OnMessageThread.
        SetCommandActive(CommandManager::getCommandID(name), active);
    }
    void UpdateCommands() override
    {
        OnMessageThread([] {
            if (auto* commands = CommandManager::sm_pInstance)
                commands->update();
        });
    }
    void MenuItemsChanged() override
    {
        OnMessageThread([] {
            if (auto* commands = CommandManager::sm_pInstance)
                commands->menuItemsChanged();
        });
    }
    // The item is left unused, so nothing has to keep it alive until the dialog appears.
    void AlertItemNotCompatible(CTUItemData*) override
    {
        OnMessageThread([] { Tumbra::DialogManager::alertItemNotCompatible(); });
    }
    void AlertSongFileUnreadable() override
    {
        OnMessageThread([] { Tumbra::DialogManager::alertSongFileUnreadable(); });
    }
    void InvokeCommand(int id) override
    {
        if (auto* commands = CommandManager::sm_pInstance)
            commands->invokeCommand(id);
    }
    void AlertRecordingNotSaved(const juce::String& fileName, const juce::String& reason) override
    {
        // Posted even from the message thread: the player holds its locks.
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            juce::MessageManager::callAsync(
                [fileName, reason] { Tumbra::DialogManager::alertRecordingNotSaved(fileName, reason); });
    }
    // The conversion's window needs a screen to stand on.
    bool CanShowProgressWindow() override
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
    void AddProgramToLibrary(const juce::XmlElement& program, bool) override
    {
        // The element belongs to the song; the library takes a copy.
        auto copy = std::make_shared<juce::XmlElement>(program);
        // std::function needs a callable that can be copied, which a lambda holding a unique_ptr
        // is not; the shared_ptr allows it and keeps the element alive until the library has been
        // called.
        OnMessageThread([copy] {
            if (auto* library = CTULibraryManager::sm_pInstance)
                library->AddItem(*copy, nullptr, true, true);
        });
    }
};


// Gives the shell the whole range of player controls and passes song changes, stops and playing
// states on to its listeners. It does not register with the player itself; SongPlayerDoors does
// that, and also removes it.
class ShellPlayer : public Tumbra::ShellSongPlayer, public CTUAudioPlayerManagerListener
{
public:
    explicit ShellPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    bool isSongEmpty(bool strict) override { return m_player.isSongEmpty(strict); }
    juce::Uuid GetSongID() override { return m_player.GetSongID(); }
    juce::Uuid GetSongOriginalID() override { return m_player.GetSongOriginalID(); }
    void Play() override { m_player.Play(); }
    void Pause() override { m_player.Pause(); }
    void Stop() override { m_player.Stop(); }
    void SetCurPositionBySecond(double seconds) override { m_player.SetCurPositionBySecond(seconds); }
    int GetRecordingStatus() override { return m_player.GetRecordingStatus(); }
    bool IsInPreview() override { return m_player.IsInPreview(); }
    void exitPreview() override { m_player.exitPreview(); }
    double GetRecordingStartPosition() override { return m_player.GetRecordingStartPosition(); }
    bool isAutoChangeAssigned() override { return m_player.isAutoChangeAssigned(); }
    void ToggleRecording() override { m_player.ToggleRecording(); }
    // The shell's mode is a number, the player's a flag: 0 becomes false, and any other value,
    // such as 1 or 2, true.
    void StandByRecording(int mode) override { m_player.StandByRecording(mode != 0); }
    void StartRecording() override { m_player.StartRecording(); }
    void StopRecording() override { m_player.StopRecording(); }
    bool IsLastConversionSucceeded() override { return m_player.IsLastConversionSucceeded(); }
    juce::File GetRecordedFile() override { return m_player.GetRecordedFile(); }
    bool IsABEnabled() override { return m_player.IsABEnabled(); }
    bool IsAutoChangeEnabled() override { return m_player.IsAutoChangeEnabled(); }
    double GetCurPositionAsSecond() override { return m_player.GetCurPositionAsSecond(); }
    double GetTotalTimeAsSecond() override { return m_player.GetTotalTimeAsSecond(); }
    void EnableAB(bool enable) override { m_player.EnableAB(enable); }
    void SetABStartPositionBySecond(double seconds) override { m_player.SetABStartPositionBySecond(seconds); }
    void SetABEndPositionBySecond(double seconds, bool reseek) override
    {
        m_player.SetABEndPositionBySecond(seconds, reseek);
    }
    double GetABStartPositionAsSecond() override { return m_player.GetABStartPositionAsSecond(); }
    double GetABEndPositionAsSecond() override { return m_player.GetABEndPositionAsSecond(); }
    void ToggleAB() override { m_player.ToggleAB(); }
    void EnableAutoChange(bool on) override { m_player.EnableAutoChange(on); }
    void SetRepeatMode(int mode) override { m_player.SetRepeatMode(mode); }
    bool SetSong(CTUItemData* item, bool play) override { return m_player.SetSong(item, play); }
    void ClearSong() override { m_player.ClearSong(); }
    // A copy of the song's item element with the player's state written in.
    std::unique_ptr<juce::XmlElement> saveInformation() override
    {
        // The player returns an item that has to be released here, while the shell wants only its
        // XML. So the element is copied and the item is given back, and the caller owns nothing
        // but the copy.
        auto* item = m_player.saveInformation();
        if (item == nullptr)
            return nullptr;
        std::unique_ptr<juce::XmlElement> copy;
        // An item without an element leaves the copy null, but still goes on to the release below.
        // The caller thus gets null both for no item and for an item with no XML.
        if (const auto* element = item->GetXml())
            copy = std::make_unique<juce::XmlElement>(*element);
        // Has to follow the copy, because the element is reached through the item and may go with
        // it.
        item->Release();
        return copy;
    }
    void AddEventsListener(Tumbra::SongPlayerEvents* listener) override { m_events.Add(listener); }
    void RemoveEventsListener(Tumbra::SongPlayerEvents* listener) override { m_events.Remove(listener); }

    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override
    {
        m_events.Tell([](Tumbra::SongPlayerEvents& l) { l.songChanged(); });
    }
    void songStopped(CTUAudioPlayerManager*) override
    {
        m_events.Tell([](Tumbra::SongPlayerEvents& l) { l.songStopped(); });
    }
    void OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int status) override
    {
        // The status is captured by value and reaches each listener as the player reported it.
        m_events.Tell([status](Tumbra::SongPlayerEvents& l) { l.playingStatusChanged(status); });
    }

private:
    CTUAudioPlayerManager& m_player;
    Tumbra::ListenerRelay<Tumbra::SongPlayerEvents> m_events;
};

// Serves the song lists: position, song and auto change data from the player, plus a relay that
// tells the lists about a new song. Like ShellPlayer it is registered with the player by
// SongPlayerDoors.
class ListTransport : public ListSongTransport, public CTUAudioPlayerManagerListener
{
public:
    explicit ListTransport(CTUAudioPlayerManager& player) : m_player(player) {}

    double GetCurPositionAsSecond() override { return m_player.GetCurPositionAsSecond(); }
    double GetTotalTimeAsSecond() override { return m_player.GetTotalTimeAsSecond(); }
    int GetPlayingStatus() override { return m_player.GetPlayingStatus(); }
    juce::Uuid GetSongOriginalID() override { return m_player.GetSongOriginalID(); }
    void SetSourceList(CTUListData* list, bool onlyIfSameList) override { m_player.SetSourceList(list, onlyIfSameList); }
    // Uses the player's test with strict off; the lists have no way to ask for the strict one.
    bool IsSongEmpty() override { return m_player.isSongEmpty(false); }
    juce::String GetSongPath() override { return currentSongPath(m_player); }
    // The second argument is ignored: a song set this way is loaded with play off, whatever the
    // list passes.
    void SetSong(CTUSongData* song, bool) override { m_player.SetSong(song, false); }
    // Replaces the song in three steps: the event is pushed, the old song is cleared, and the new
    // one is loaded without playing. If there is no GUI manager or dispatcher, only the event is
    // left out.
    void SwitchAudioFile(CTUItemData* song) override
    {
        if (auto* gui = GuiManager::sm_pInstance)
            if (auto* dispatcher = gui->getTaskDispatcher())
                dispatcher->pushNotifyStateUpdated("ActionFileSwitchAudioFile");
        m_player.ClearSong();
        m_player.SetSong(song, false);
    }
    int AddSeqData(double seconds, const juce::Uuid& guitarProgram, const juce::Uuid& qxrProgram, int qxrSwitch,
                   int flags, bool selected, bool switchAutoChangeOn) override
    {
        return m_player.AddSeqData(seconds, guitarProgram, qxrProgram, qxrSwitch, flags, selected, switchAutoChangeOn);
    }
    void AddListener(ListSongTransportListener* listener) override { m_listeners.Add(listener); }
    void RemoveListener(ListSongTransportListener* listener) override { m_listeners.Remove(listener); }

    void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) override
    {
        m_listeners.Tell([](ListSongTransportListener& l) { l.OnTUAudioPlayerManagerSongChanged(); });
    }

private:
    CTUAudioPlayerManager& m_player;
    Tumbra::ListenerRelay<ListSongTransportListener> m_listeners;
};

// Serves the toolbar from two sources: song position and auto change data come from the player,
// the audition state from the audition manager. It has no events to relay and so is no listener of
// the player.
class ToolbarPlayer : public Tumbra::ToolbarSongPlayer
{
public:
    explicit ToolbarPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    bool isSongEmpty(bool strict) override { return m_player.isSongEmpty(strict); }
    bool isAuditionPlaying() override
    {
        // Without an audition manager nothing counts as playing, and setAuditionPlaying does
        // nothing.
        auto* audition = CTUAuditionManager::sm_pInstance;
        return audition != nullptr && audition->IsPlaying();
    }
    void setAuditionPlaying(bool playing) override
    {
        if (auto* audition = CTUAuditionManager::sm_pInstance)
            playing ? audition->Play() : audition->Stop();
    }
    double getCurrentPosition() override { return m_player.GetCurPositionAsSecond(); }
    int GetNumSeqData(bool withoutLoopMarkers) override { return m_player.GetNumSeqData(withoutLoopMarkers); }
    Tumbra::AutoChangeEntry GetSeqDataByIndex(int index) override
    {
        Tumbra::AutoChangeEntry entry;
        // The player hands out a pointer to its own data, so the lock is held from the lookup
        // until the fields are copied. The toolbar gets values and never sees the pointer.
        const juce::ScopedLock lock(CTUAudioPlayerManager::sm_mCritical);
        // If the player has no data for this index, the entry goes back as it was constructed, so
        // a caller that needs to tell the two apart should check the index against GetNumSeqData.
        if (const tagTUSeqData* data = m_player.GetSeqDataByIndex(index))
        {
            entry.seconds = data->time;
            entry.guitarProgram = data->effectID;
            entry.qxrProgram = data->qxrID;
        }
        return entry;
    }
    void RemoveSeqData(int index) override { m_player.RemoveSeqData(index); }
    void AddSeqData(double seconds, const juce::Uuid& guitarProgram, const juce::Uuid& qxrProgram, int qxrSwitch,
                    int flags, bool selected, bool autoChangeOn) override
    {
        // The player returns a number here, which ListTransport passes on; the toolbar's interface
        // has no result, so it is dropped.
        m_player.AddSeqData(seconds, guitarProgram, qxrProgram, qxrSwitch, flags, selected, autoChangeOn);
    }

private:
    CTUAudioPlayerManager& m_player;
};

class InfoPlayer : public Tumbra::ItemInfoPlayer
{
public:
    explicit InfoPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    juce::Uuid GetSongID() override { return m_player.GetSongID(); }
    juce::Uuid GetSongOriginalID() override { return m_player.GetSongOriginalID(); }
    void updateSongAttributes(CTUItemData* item) override { m_player.updateSongAttributes(item); }
    // Passes the item on as it comes. Unlike ShellPlayer, which copies the XML and releases the
    // item itself, this leaves the release to the caller.
    CTUItemData* saveInformation() override { return m_player.saveInformation(); }

private:
    CTUAudioPlayerManager& m_player;
};

// Its getters are const because the interface asks for it. They can still call any method of the
// player, since the constness of the adapter does not extend to the object behind its reference.
class AutoloadPlayer : public CTUAutoloadSongPlayer
{
public:
    explicit AutoloadPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    bool SetSong(CTUItemData* item, bool play) override { return m_player.SetSong(item, play); }
    juce::Uuid GetSongID() const override { return m_player.GetSongID(); }
    juce::Uuid GetSongOriginalID() const override { return m_player.GetSongOriginalID(); }

private:
    CTUAudioPlayerManager& m_player;
};

// The importers load what came in and stop the player before a long import.
class ImportPlayer : public Tumbra::ImportSongPlayer
{
public:
    explicit ImportPlayer(CTUAudioPlayerManager& player) : m_player(player) {}

    // Unlike ListTransport, this passes the play flag on, so the importer decides whether the new
    // song starts. The player's result is dropped, as the interface returns nothing.
    void SetSong(CTUItemData* item, bool autoPlay) override { m_player.SetSong(item, autoPlay); }
    void Stop() override { m_player.Stop(); }

private:
    CTUAudioPlayerManager& m_player;
};
} // namespace

// Finds the library's entry for the loaded song and returns its path. The original ID is tried
// first and the song's own ID only if that finds nothing. The result is empty if there is no
// library, no entry or an entry that is not a song.
juce::String currentSongPath(CTUAudioPlayerManager& player)
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return {};
    auto* item = library->GetItem(player.GetSongOriginalID(), "Music", nullptr, true);
    if (item == nullptr)
        item = library->GetItem(player.GetSongID(), "Music", nullptr, true);
    // dynamic_cast turns a null item into a null song, so the failed lookup needs no test of its
    // own. An item found under the original ID that is no CTUSongData ends here too; the second ID
    // is not tried for it.
    auto* song = dynamic_cast<CTUSongData*>(item);
    return song != nullptr ? song->GetPath() : juce::String();
}

// Holds the adapters in one block on the heap. The player and the doors are given the addresses of
// its members, so it must stay in place until the destructor has disconnected every one of them.
struct SongPlayerDoors::Doors
{
    explicit Doors(CTUAudioPlayerManager& p)
        : player(p), shell(p), list(p), toolbar(p), info(p), autoload(p), imports(p)
    {
    }

    CTUAudioPlayerManager& player;
    PlayerHost host;
    ShellPlayer shell;
    ListTransport list;
    ToolbarPlayer toolbar;
    InfoPlayer info;
    AutoloadPlayer autoload;
    ImportPlayer imports;
};

// Connects the player's side first and the doors last, so that whoever comes through a door finds
// the host and the listeners already in place. Only shell and list are added as listeners, being
// the two adapters that relay events.
SongPlayerDoors::SongPlayerDoors(CTUAudioPlayerManager& player) : m_pDoors(std::make_unique<Doors>(player))
{
    Doors& d = *m_pDoors;
    player.SetHost(&d.host);
    player.AddListener(&d.shell);
    player.AddListener(&d.list);
    // A provider that is already set is kept; the library is only the default. It is read once,
    // here, so a library created later is not picked up.
    if (player.m_pDataProvider == nullptr)
        player.m_pDataProvider = CTULibraryManager::sm_pInstance;
    kShellSongPlayer.open(&d.shell);
    kListTransport.open(&d.list);
    kToolbarSongPlayer.open(&d.toolbar);
    kItemInfoPlayer.open(&d.info);
    kAutoloadSongPlayer.open(&d.autoload);
    kImportSongPlayer.open(&d.imports);
}

// Runs the constructor's steps backwards. The doors close first, so no new calls come in, then the
// listeners leave, and the host goes last.
SongPlayerDoors::~SongPlayerDoors()
{
    Doors& d = *m_pDoors;
    kImportSongPlayer.close(&d.imports);
    kAutoloadSongPlayer.close();
    kItemInfoPlayer.close(&d.info);
    kToolbarSongPlayer.close(&d.toolbar);
    kListTransport.close();
    kShellSongPlayer.close(&d.shell);
    d.player.RemoveListener(&d.list);
    d.player.RemoveListener(&d.shell);
    // PlayerHost is a member of Doors and is destroyed right after this body, so the player must
    // not keep its address.
    d.player.SetHost(nullptr);
}
