#include "app/shell/TUApp.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/shell/AboutView.h"
#include "app/shell/DialogDoors.h"
#include "app/shell/Doors.h"
#include "app/shell/LibraryAutosave.h"
#include "app/shell/LibraryChangesReader.h"
#include "app/shell/PlayerViewDoors.h"
#include "app/shell/MainPane.h"
#include "app/shell/MainWindow.h"
#include "app/shell/RecordingViews.h"
#include "app/shell/SongPlayerDoors.h"
#include "app/shell/TestHook.h"
#include "app/shell/WebBrowser.h"
#include "app/shell/WelcomeView.h"
#include "app/shell/actions/Actions.h"
#include "app/shell/actions/RecordingCountViewController.h"
#include "app/shell/actions/TaskFirers.h"
#include "app/shell/services/MessageLoopQuit.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "app/shell/services/SuloSetManager.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "engine/TUAudioDeviceManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "engine/TUAudioProcessor.h"
#include "engine/TUAuditionManager.h"
#include "engine/TUEffectChanger.h"
#include "engine/TUTunerManager.h"
#include "foundation/GRVInstanceLock.h"
#include "foundation/GRVResource.h"
#include "foundation/Version.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/dialogs/preferences/PreferencesPages.h"
#include "gui/effects/PedalSettingsPane.h"
#include "gui/dialogs/preferences/PreferencesWindow.h"
#include "gui/dialogs/preferences/TUPluginPreferences.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/TUQXREasyEditPresetManager.h"
#include "gui/library/ListView.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUImageManager.h"
#include "gui/toolkit/TUKeyEventHandler.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "gui/toolkit/TUTooltip.h"
#include "gui/library/online/TUOnLineSearchClient.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"
#include "library/autoload/TUAutoloadManager.h"
#include "library/import/TUCDImporterPane.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "platform/FontAliases.h"
#include "platform/Temporary.h"
#include "platform/codec/AudioFileDecoder.h"

#include "foundation/GRVPath.h"

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>


namespace
{
constexpr const char* kVersion = "3.05.0";
constexpr int kQuitRequestPollMs = 50;

std::atomic<bool> s_bTerminateRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void onTerminateSignal(int)
{
    s_bTerminateRequested.store(true);
}

void installTerminateHandler()
{
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

namespace
{
// One look and feel for the whole run, built when start-up first needs it.
CTULookAndFeel& lookAndFeel()
{
    static CTULookAndFeel look;
    return look;
}

// The shell services' door to the device manager.
class DeviceDoor : public Tumbra::ShellDeviceManager
{
public:
    bool IsTumbraMonitorConnected() override
    {
        auto* device = CTUAudioDeviceManager::sm_pInstance;
        return device != nullptr && device->IsTumbraMonitorConnected();
    }
    bool checkAudioDeviceSelected(bool onlyOnce) override
    {
        auto* device = CTUAudioDeviceManager::sm_pInstance;
        return device != nullptr && device->checkAudioDeviceSelected(onlyOnce);
    }
};

DeviceDoor s_deviceDoor;

// The shell services' door to the library: the count-in reads the song's
// tempo from its item, and the list views select their lists through it.
class LibraryDoor : public Tumbra::ShellLibrary
{
public:
    bool SetSelectedLibraryByID(const juce::Uuid& id, bool force) override
    {
        auto* library = CTULibraryManager::sm_pInstance;
        return library != nullptr && library->SetSelectedLibraryByID(id, force);
    }
    const juce::XmlElement* FindMusicItem(const juce::Uuid& id) override
    {
        auto* library = CTULibraryManager::sm_pInstance;
        auto* item = library != nullptr ? library->GetItem(id, "Music", nullptr, true) : nullptr;
        return item != nullptr ? item->GetXml() : nullptr;
    }
};

LibraryDoor s_libraryDoor;

const Tumbra::DoorTo<Tumbra::ShellWindows> kShellWindows { "shell.windows", Tumbra::ShellNeighbours::windows };
const Tumbra::DoorTo<Tumbra::CommandActions> kShellActions { "shell.actions", Tumbra::ShellNeighbours::actions };
const Tumbra::DoorTo<Tumbra::ShellDeviceManager> kShellDeviceManager { "shell.deviceManager",
                                                                       Tumbra::ShellNeighbours::deviceManager };
const Tumbra::DoorTo<Tumbra::ShellLibrary> kShellLibrary { "shell.library", Tumbra::ShellNeighbours::library };
const Tumbra::DoorTo<Tooltip> kTooltip { "toolkit.tooltip", Tumbra::ToolkitNeighbours::tooltip };
const Tumbra::DoorTo<juce::Component> kMainWindow { "toolkit.mainWindow", Tumbra::ToolkitNeighbours::mainWindow };
const Tumbra::DoorTo<juce::Component> kPreferencesWindow { "toolkit.preferencesWindow",
                                                           Tumbra::ToolkitNeighbours::preferencesWindow };

juce::String localizedOr(const char* key, const char* fallback)
{
    auto* resources = CGRVResource::sm_pInstance;
    const auto text = resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
    return text.isNotEmpty() ? text : juce::String(fallback);
}
} // namespace

CTUApp::CTUApp()
{
    try
    {
        m_pTaskDispatcher.reset(Tumbra::createTaskDispatcher());
        m_pPlayerTaskFirer.reset(createCTUAudioPlayerManagerTaskFirer());
        m_pGuiTaskFirer.reset(createGuiManagerTaskFirer());
    }
    catch (...)
    {
        m_pGuiTaskFirer.reset();
        m_pPlayerTaskFirer.reset();
        m_pTaskDispatcher.reset();
        throw;
    }
}

CTUApp::~CTUApp()
{
    m_pInstanceLock.reset();
    m_pTaskDispatcher.reset();
}

const juce::String CTUApp::getApplicationName()
{
    return "Tumbra";
}

const juce::String CTUApp::getApplicationVersion()
{
    return kVersion;
}

bool CTUApp::moreThanOneInstanceAllowed()
{
    // The framework is told yes: the program refuses a second instance with
    // its own lock (CGRVInstanceLock, one per user) instead.
    return true;
}

void CTUApp::anotherInstanceStarted(const juce::String&)
{
}

void CTUApp::systemRequestedQuit()
{
    if (m_bStarted && !saveLibraryBeforeQuit(true))
        return;
    endMessageLoop();
}

void CTUApp::endMessageLoop()
{
    if (m_pLoopQuit != nullptr)
        m_pLoopQuit->quit();
    else
        quit();
}

void CTUApp::timerCallback()
{
    // Asked to end by the system (the session ends): nobody may be there to
    // answer, so a failed save keeps the changes in the cache without asking.
    if (s_bTerminateRequested.exchange(false))
    {
        if (m_bStarted)
            saveLibraryBeforeQuit(false);
        endMessageLoop();
    }
}

bool CTUApp::saveLibraryBeforeQuit(bool ask)
{
    if (m_bLibraryHandledAtQuit)
        return true;
    // No autosave may run while the library is written for the last time.
    m_pAutosave.reset();
    using Choice = LibraryAutosave::QuitChoice;
    juce::String failure;
    const auto outcome = LibraryAutosave::saveBeforeQuit([ask, &failure](const juce::String& reason) {
        failure = reason;
        if (!ask)
            return Choice::quitWithoutSaving;
        switch (Tumbra::DialogManager::alertLibraryNotSavedAtQuit(reason))
        {
            case Tumbra::DialogManager::kRetry: return Choice::retry;
            case Tumbra::DialogManager::kQuitWithoutSaving: return Choice::quitWithoutSaving;
            default: return Choice::cancel;
        }
    });
    if (outcome == LibraryAutosave::QuitSave::cancelled)
    {
        // Said where a quit that seems to do nothing can be traced.
        std::fprintf(stderr, "Tumbra: quit cancelled, the library was not saved: %s\n", failure.toRawUTF8());
        m_pAutosave = std::make_unique<LibraryAutosave>();
        return false;
    }
    m_bLibraryHandledAtQuit = true;
    m_bLibrarySavedAtQuit = outcome == LibraryAutosave::QuitSave::saved;
    // The preferences too, while the user can still hear of a failure.
    juce::String reason;
    if (ask && !SavePreferences(m_pMainWindow.get(), &reason))
        if (auto* preferences = Preferences::sm_pInstance)
            Tumbra::DialogManager::alertFileNotSaved(preferences->GetFile().getFileName(), reason);
    return true;
}

void CTUApp::tellOfFilesKeptAside()
{
    // The kept file by its whole path: the folder is hidden from the user.
    using Kept = Tumbra::DialogManager::KeptFile;
    if (auto* library = CTULibraryManager::sm_pInstance)
        for (const auto& kept : library->GetFilesKeptAside())
            Tumbra::DialogManager::alertFileKeptAside(kept.file.getFileName(), kept.keptAs.getFullPathName(),
                                                      kept.recoveryCopy ? Kept::libraryRecoveryCopy : Kept::library);
    if (auto* preferences = Preferences::sm_pInstance)
    {
        const auto kept = preferences->GetFileKeptAside();
        if (kept != juce::File())
            Tumbra::DialogManager::alertFileKeptAside(preferences->GetFile().getFileName(), kept.getFullPathName(),
                                                      Kept::preferences);
    }
}

void CTUApp::initialise(const juce::String&)
{
    // Without a display there is nothing to show a window on: the program
    // says so and ends, before it touches a file.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::fputs("Tumbra: no display to show the window on (is DISPLAY set?)\n", stderr);
        setApplicationReturnValue(1);
        quit();
        return;
    }
    m_pInstanceLock = std::make_unique<CGRVInstanceLock>("NORB", "Tumbra");
    if (!m_pInstanceLock->isHeld())
    {
        // Another instance runs for this user: this one ends at once, and
        // untouched, the files of the running one.
        m_pInstanceLock.reset();
        quit();
        return;
    }
    m_bStarted = true;
    m_pLoopQuit = std::make_unique<Tumbra::MessageLoopQuit>();
    // Read while the engine and the library are set up; the main window's
    // first text waits for the fonts, and the loops the players open at
    // start wait for the decoder's libraries.
    FontManager::startReadingInstalledFonts();
    platform::codec::AudioFileDecoder::loadLibrariesAhead();
    installTerminateHandler();
    startTimer(kQuitRequestPollMs);
    m_pTestHook = CTUTestHook::fromEnvironment([this] { return m_pMainWindow.get(); });

    TUCocoaInit();
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_NUMERIC, "C");

    // Before anything is written: every temporary of this run is recorded,
    // and what a run killed in the middle of a write left is removed.
    platform::recordTemporariesIn(CGRVPath::GetTemporariesJournalFolder());
    platform::removeLeftoverTemporaries();

    auto* resources = CGRVResource::CreateInstance();
    CTUGuidManager::CreateInstance();
    CTUImageManager::CreateInstance();
    // The upgrade checks run inside the first load of the settings.
    CTUDataCompatibleChecker::installPreferencesChecks();
    Preferences::CreateInstance()->Load();
    CTUPluginPreferences::CreateInstance()->Load();

    auto& look = lookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    if (resources->GetLocalizedString("Language") == "ja")
        look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));

    auto* processor = CTUAudioProcessor::CreateInstance();
    auto* effects = CTUEffectManager::CreateInstance();
    if (!effects->initialize())
    {
        refuseToRun();
        return;
    }
    // The song player takes the effect manager's canceler; its marker
    // program changers belong to the task manager.
    CTUTaskManager::CreateInstance();
    auto* player = CTUAudioPlayerManager::CreateInstance();
    m_pPlayerDoors = std::make_unique<SongPlayerDoors>(*player);
    m_pPlayerViewDoors = std::make_unique<PlayerViewDoors>(*player);
    effects->SetSongPlayer(player);
    processor->setPlayer(player);
    processor->setRecorder(player);
    if (m_pTestHook != nullptr)
        m_pTestHook->log("effects created " + juce::String(CTUTestHook::countEffectInstances()));

    auto* version = CVersion::CreateInstance();
    version->createFile("NORB", "Version");
    version->Load();
    version->SetAttribute("TumbraSoftware", kVersion);
    version->SetAttribute("Tumbra", kVersion);

    // Without a sound card (or a saved device) the device manager opens
    // nothing; the program runs and asks for a device when one is needed.
    auto* device = CTUAudioDeviceManager::CreateInstance();
    CTUTunerManager::CreateInstance();
    CTUSearchManager::CreateInstance()->SetOnLineClient(std::make_unique<CTUOnLineSearchClient>());
    auto* library = CTULibraryManager::CreateInstance();
    // After a crash or a quit without saving the library comes from its
    // cache: the user is told what that brought back once it is known; the
    // start does not wait for the comparison.
    if (library->Load() == CTULibraryManager::LoadedFromCache
        && juce::File(CTULibraryManager::getIIILibraryCacheFilePath()).existsAsFile())
        m_pChangesReader = std::make_unique<LibraryChangesReader>(
            CTULibraryManager::getIIILibraryCacheFilePath(), CTULibraryManager::getIIILibraryFilePath(),
            [](const juce::StringArray& broughtBack) {
                if (!broughtBack.isEmpty())
                    Tumbra::DialogManager::alertLibraryChangesRestored(broughtBack);
            });
    player->m_pDataProvider = library;
    // Takes an earlier run left cut short join the recordings list, and
    // tracks it left half-ripped the library.
    juce::StringArray recovered;
    for (const auto& take : player->TakeRecoveredTakes())
    {
        library->importASong(take, library->GetSpecialSourceListByID(CTULibraryManager::kMyRecordingsID, true), false,
                             false);
        recovered.add(take.getFileName());
    }
    // A take that could not be brought over stays for the next start; the
    // user hears which and why.
    juce::StringArray unrecoveredReasons;
    const auto unrecovered = player->TakeUnrecoveredTakes(unrecoveredReasons);
    for (const auto& track : CTUCDImporterPane::RecoverPartialTracks())
    {
        library->importASong(track, nullptr, false, false);
        recovered.add(track.getFileName());
    }
    // The first search of a large library would make every song's search
    // text; a pass in the background makes them now.
    if (auto* music = library->GetSourceListByID(CTULibraryManager::kAllMusicID))
        CTUSearchManager::sm_pInstance->PrepareLocalSearch(
            std::make_unique<CTUSearchSource>(*music, *library->ObtainCriticalSection()));

    auto* commands = CommandManager::CreateInstance();
    commands->setDispatcher(m_pTaskDispatcher.get());
    auto* gui = GuiManager::CreateInstance();
    gui->initialize();
    gui->setDispatcher(m_pTaskDispatcher.get());
    m_pGuiTaskFirer->setDispatcher(m_pTaskDispatcher.get());
    m_pPlayerTaskFirer->setDispatcher(m_pTaskDispatcher.get());
    kShellWindows.open(this);
    kShellActions.open(this);
    kShellDeviceManager.open(&s_deviceDoor);
    kShellLibrary.open(&s_libraryDoor);
    m_pDialogDoors = std::make_unique<Tumbra::DialogDoors>();
    m_pDialogDoors->install();

    processor->setEffect(effects);
    processor->setAudition(CTUAuditionManager::CreateInstance());
    processor->setDrum(DrumPlayer::getInstance());
    device->SetProcessor(processor);

    SuloSetManager::CreateInstance();
    // The last song comes back once the player's doors and the views'
    // services are there.
    CTUAutoloadManager::CreateInstance();
    // The recent-file lists load now and are written at exit, used or not.
    StoredSettings::getInstance();
    CTUKeyEventHandler::CreateInstance()->setDispatcher(m_pTaskDispatcher.get());

    createMainWindow();
    // A take's artist tag is the online account's name.
    CTUUtilities::SetUsernameFunction(&Tumbra::itemInfoUserName);
    m_pPreferencesWindow = std::make_unique<PreferencesWindow>(makePreferencesPages());
    m_pPreferencesWindow->setVisible(false);
    kPreferencesWindow.open(m_pPreferencesWindow.get());
    // With the window there, the device check can send the user to it.
    device->SetHost(this);
    createTooltipWindow();

    m_pAutosave = std::make_unique<LibraryAutosave>();
    // Written now as well as at release: the update checker started next
    // compares against this file and rewrites what it read when it ends, so
    // it must read the versions of this run. The write waits for a disk
    // flush, which the main window does not wait for.
    version->Save();
    CTUUtilities::OpenNORBSoftwareUpdate(false);
    device->StartAudioIfConnected();

    m_pMainWindow->checkLaunchDialogs();
    juce::MessageManager::callAsync([this, recovered, unrecovered, unrecoveredReasons] {
        tellOfFilesKeptAside();
        if (!recovered.isEmpty())
            Tumbra::DialogManager::alertRecordingsRecovered(recovered);
        for (int i = 0; i < unrecovered.size(); ++i)
            Tumbra::DialogManager::alertRecordingNotSaved(unrecovered[i], unrecoveredReasons[i]);
    });
}

void CTUApp::refuseToRun()
{
    juce::AlertWindow::showMessageBoxAsync(
        juce::MessageBoxIconType::WarningIcon, localizedOr("AppName", "Tumbra"),
        localizedOr("AlertEffectProgramsMissing",
                    "The effect programs could not be read from the application bundle. Tumbra cannot run."),
        localizedOr("Common_Action_OK", "OK"), nullptr, juce::ModalCallbackFunction::create([this](int) {
            setApplicationReturnValue(1);
            endMessageLoop();
        }));
}

void CTUApp::createMainWindow()
{
    m_pMainWindow = std::make_unique<CTUMainWindow>();
    m_pMainWindow->setDispatcher(m_pTaskDispatcher.get());

    const auto centre = m_pMainWindow->getBounds().getCentre();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(centre);
    if (display == nullptr)
        display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display != nullptr)
        m_pMainWindow->setTopLeftPosition(CTUMainWindow::launchPosition(
            display->userArea, m_pMainWindow->getWidth(), m_pMainWindow->getHeight()));
    m_pMainWindow->setVisible(true);
}

void CTUApp::createTooltipWindow()
{
    if (m_pTooltip == nullptr)
    {
        kMainWindow.open(m_pMainWindow.get());
        m_pTooltip = std::make_unique<Tooltip>(nullptr, 0);
        m_pTooltip->setName("Tooltip");
        m_pTooltip->setMainWindow(m_pMainWindow.get());
        m_pTooltip->setVisible(true);
        kTooltip.open(m_pTooltip.get());
    }
    m_pTooltip->toFront(true);
}

bool CTUApp::SavePreferences(CTUMainWindow* mainWindow, juce::String* error)
{
    if (auto* autoload = CTUAutoloadManager::sm_pInstance)
        autoload->saveItemsToPrefs();
    if (auto* player = CTUAudioPlayerManager::sm_pInstance)
        player->SavePlayerSettingsToPrefs();
    if (auto* audition = CTUAuditionManager::sm_pInstance)
        audition->Save();
    if (mainWindow != nullptr)
        mainWindow->SavePosition();
    if (auto* app = dynamic_cast<CTUApp*>(juce::JUCEApplicationBase::getInstance()))
        if (app->m_pPreferencesWindow != nullptr)
            app->m_pPreferencesWindow->SavePosition();
    if (auto* gui = GuiManager::sm_pInstance)
        gui->SaveViewToPrefs();
    if (auto* library = CTULibraryManager::sm_pInstance)
        library->SaveSettingsIntoPreferences();
    if (auto* device = CTUAudioDeviceManager::sm_pInstance)
    {
        device->SaveState();
        device->SaveCalibSettingsToPrefs();
    }
    if (auto* effects = CTUEffectManager::sm_pInstance)
    {
        effects->SaveTunerSettingsToPrefs();
        effects->SavePickupSettingsToPrefs();
        effects->SaveMetronomeSettingsToPrefs();
        effects->SaveQXRSettingsToPrefs();
        effects->SaveVocalEchoSettingsToPrefs();
        effects->SaveMixerSettingsToPrefs();
    }
    bool saved = true;
    if (auto* preferences = Preferences::sm_pInstance)
        saved = preferences->Save(error);
    if (auto* pluginPreferences = CTUPluginPreferences::sm_pInstance)
        pluginPreferences->Save();
    return saved;
}

void CTUApp::shutdown()
{
    stopTimer();
    FontManager::waitForInstalledFonts();
    // Before the library is saved and its cache deleted.
    m_pChangesReader.reset();
    // A refused second instance never started: it must not touch the files
    // of the instance that runs.
    if (!m_bStarted)
        return;

    // Ended without the quit request (the framework's own quit): the last
    // save is made here, and without asking; the cache that holds the
    // session's changes goes only once the library file holds them.
    saveLibraryBeforeQuit(false);
    SavePreferences(m_pMainWindow.get());
    if (m_bLibrarySavedAtQuit)
        LibraryAutosave::deleteCache();
    CTUAutoloadManager::DestroyInstance();
    SuloSetManager::DestroyInstance();

    // From here on the audio callback, which runs until the device manager
    // goes, writes silence.
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
        processor->SetMute();

    if (auto* gui = GuiManager::sm_pInstance)
        gui->hideAllTemporaryViews(false);

    kTooltip.close(m_pTooltip.get());
    m_pTooltip.reset();
    kMainWindow.close(m_pMainWindow.get());
    CTUUtilities::SetUsernameFunction(nullptr);
    if (auto* device = CTUAudioDeviceManager::sm_pInstance)
        device->SetHost(nullptr);
    kPreferencesWindow.close(m_pPreferencesWindow.get());
    m_pPreferencesWindow.reset();
    m_pMainWindow.reset();
    m_pDialogDoors.reset();
    m_pPlayerViewDoors.reset();

    Tumbra::QXRFacade::deleteInstance();
    CTUQXREasyEditPresetManager::deleteInstance();
    FontManager::release();

    CTUSearchManager::DestroyInstance();
    CommandManager::DestroyInstance();
    m_pGuiTaskFirer.reset();
    kShellWindows.close(this);
    kShellActions.close(this);
    kShellDeviceManager.close(&s_deviceDoor);
    kShellLibrary.close(&s_libraryDoor);
    GuiManager::DestroyInstance();
    CTUImageManager::DestroyInstance();
    CTUTunerManager::DestroyInstance();
    CTUAudioDeviceManager::DestroyInstance();
    // The callback has stopped: the loop players it pulled from can go.
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
    {
        processor->setAudition(nullptr);
        processor->setDrum(nullptr);
    }
    CTUAuditionManager::DestroyInstance();
    DrumPlayer::deleteInstance();
    m_pPlayerTaskFirer.reset();
    // No callback runs any more: the song player can go, then the program
    // changers it may have started.
    m_pPlayerDoors.reset();
    if (auto* player = CTUAudioPlayerManager::sm_pInstance)
    {
        if (auto* effects = CTUEffectManager::sm_pInstance)
            effects->SetSongPlayer(nullptr);
        if (auto* processor = CTUAudioProcessor::sm_pInstance)
        {
            processor->setPlayer(nullptr);
            processor->setRecorder(nullptr);
        }
        player->ShutDown();
        CTUAudioPlayerManager::DestroyInstance();
    }
    CTUTaskManager::DestroyInstance();
    // After the player, which hands back the references it holds on the
    // library's items.
    CTULibraryManager::DestroyInstance();

    CTUEffectManager::DestroyInstance();
    CTUAudioProcessor::DestroyInstance();
    CVersion::DestroyInstance();
    StoredSettings::deleteInstance();

    // The online client's jobs read the settings: it goes before them.
    Tumbra::TumbraOnlineAPI::deleteInstance();
    CTUPluginPreferences::DestroyInstance();
    Preferences::DestroyInstance();
    CTUGuidManager::DestroyInstance();
    CGRVResource::DestroyInstance();
    CTUKeyEventHandler::DestroyInstance();

    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    m_pTestHook.reset();
    m_pInstanceLock.reset();
    m_pLoopQuit.reset();
}

juce::Component* CTUApp::getMainPane()
{
    return m_pMainWindow != nullptr ? &m_pMainWindow->getMainPane() : nullptr;
}

void CTUApp::setOverlayShown(bool shown)
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->getMainPane().setOverlayShown(shown);
}

void CTUApp::refreshMainPane()
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->getMainPane().refresh();
}

void CTUApp::registerMenuBar()
{
    if (m_pMainWindow != nullptr)
        m_pMainWindow->registerMenuBar();
}

std::unique_ptr<juce::Component> CTUApp::createView(Tumbra::TemporaryView kind)
{
    // The other temporary views join here when they exist.
    switch (kind)
    {
        case Tumbra::TemporaryView::about: return std::make_unique<Tumbra::AboutView>();
        case Tumbra::TemporaryView::welcome: return std::make_unique<Tumbra::WelcomeView>();
        case Tumbra::TemporaryView::webBrowser: return std::make_unique<Tumbra::WebBrowser>();
        case Tumbra::TemporaryView::recordingInput: return std::make_unique<Tumbra::OverlayView>();
        case Tumbra::TemporaryView::previewController: return std::make_unique<Tumbra::PreviewController>();
        case Tumbra::TemporaryView::recordingCount: return std::make_unique<Tumbra::RecordingCountView>();
        case Tumbra::TemporaryView::pedalSettings: return std::make_unique<CTUPedalSettingsPane>(getMainPane());
        case Tumbra::TemporaryView::programList:
        case Tumbra::TemporaryView::suloSetList:
        case Tumbra::TemporaryView::iTunesList: return std::make_unique<ListView>();
        case Tumbra::TemporaryView::ripping: return std::make_unique<CTUCDImporterPane>();
        default: return nullptr;
    }
}

void CTUApp::initializeView(Tumbra::TemporaryView, juce::Component& view)
{
    if (auto* list = dynamic_cast<ListView*>(&view))
        list->initialize(0);
}

void CTUApp::perform(const char* actionClass, const char* operation, int argument)
{
    Tumbra::performAction(actionClass, operation, argument);
}

bool CTUApp::isPreferencesWindowShown()
{
    return m_pPreferencesWindow != nullptr && m_pPreferencesWindow->isVisible();
}

bool CTUApp::alertAudioDeviceSelect()
{
    return Tumbra::DialogManager::alertAudioDeviceSelect();
}

void CTUApp::setPreferencesTab(int tab)
{
    if (m_pPreferencesWindow != nullptr)
        if (auto* view = m_pPreferencesWindow->getView())
            view->setTab(tab);
}

void CTUApp::setPreferencesWindowShown(bool shown)
{
    if (m_pPreferencesWindow == nullptr)
        return;
    m_pPreferencesWindow->setVisible(shown);
    if (shown)
        m_pPreferencesWindow->toFront(true);
}

START_JUCE_APPLICATION(CTUApp)
