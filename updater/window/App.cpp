#include "updater/window/App.h"

#include "foundation/GRVInstanceLock.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/Version.h"
#include "platform/Temporary.h"
#include "updater/feed/RssDataSource.h"
#include "updater/feed/UpdateFeed.h"
#include "updater/window/FontManager.h"
#include "updater/window/LookAndFeel.h"
#include "updater/window/MainWindow.h"
#include "updater/window/TestHook.h"

CApp::CApp() = default;
CApp::~CApp() = default;

const juce::String CApp::getApplicationName()
{
    return "Norb Software Update";
}

const juce::String CApp::getApplicationVersion()
{
    return "1.0.0";
}

bool CApp::moreThanOneInstanceAllowed()
{
    // The framework is told yes: the window refuses a second instance with
    // its own lock, one per user (the framework's is one per machine).
    return true;
}

void CApp::initialise(const juce::String& commandLine)
{
    const auto words = CGRVStringAssistance::split(commandLine.trim(), " ");
    if (words.size() != 2)
    {
        quit();
        return;
    }
    m_pInstanceLock = std::make_unique<CGRVInstanceLock>("NORB", "Norb Software Update");
    if (!m_pInstanceLock->isHeld())
    {
        // The window already runs for this user: this one ends at once.
        m_pInstanceLock.reset();
        quit();
        return;
    }
    const auto& product = words[0];
    const bool verbose = words[1].equalsIgnoreCase("verbose");

    m_pTestHook = CUpdaterTestHook::fromEnvironment([this] { return mainWindow(); });

    // What this program writes is recorded, for the application's next
    // start to remove should it be killed in the middle of a write.
    platform::recordTemporariesIn(CGRVPath::GetTemporariesJournalFolder());
    auto* resources = CGRVResource::CreateInstance();
    static CLookAndFeel mLook;
    juce::LookAndFeel::setDefaultLookAndFeel(&mLook);
    mLook.setAlertsOnTop(true);

    auto* versions = CVersion::CreateInstance();
    versions->createFile("NORB", "Version");
    // Only looked at: a save from here (this program may stay open across an
    // install) would put back the versions it read at its start.
    versions->Load(true);

    CFontManager::CreateInstance();
    auto* source = CRssDataSource::CreateInstance();

    const auto language = resources->GetLocalizedString("Common_Language");
    const auto feed = UpdateFeed::fetch(product, "Accept-Language: " + language + "\r\n");
    if (feed == nullptr)
    {
        if (verbose)
            showUpdaterMessage("NorbSoftwareUpdate_Dialog_ConnectionError_Title",
                               "NorbSoftwareUpdate_Dialog_ConnectionError_Message");
        quit();
        return;
    }

    source->setDataSource(feed.get());
    m_pMainWindow = std::make_unique<CMainWindow>(getApplicationName());
    m_pMainWindow->setUsingNativeTitleBar(true);
    m_pMainWindow->setResizable(true, true);
    m_pMainWindow->setResizeLimits(CMainWindow::kWidth, CMainWindow::kHeight, 2 * CMainWindow::kWidth,
                                   2 * CMainWindow::kHeight);

    if (source->getNumItems() != 0)
    {
        m_pMainWindow->setVisible(true);
        juce::Process::makeForegroundProcess();
        m_pMainWindow->toFront(true);
        mLook.setAlertsOnTop(false);
        return;
    }

    if (verbose)
        showUpdaterMessage("NorbSoftwareUpdate_AlreadyLatest_Title", "NorbSoftwareUpdate_AlreadyLatest_Message");
    quit();
}

void CApp::shutdown()
{
    m_pTestHook.reset();
    m_pMainWindow.reset();
    CRssDataSource::DestroyInstance();
    CGRVResource::DestroyInstance();
    CFontManager::DestroyInstance();
    CVersion::DestroyInstance();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    m_pInstanceLock.reset();
}
