/*
 * Carries out the transport, view, window, help and online commands. Play, stop and the recording
 * commands push a named event to the task dispatcher, while seeking, looping and auto change call
 * the player directly. View and window commands go through GuiManager or the window that
 * mainWindow finds, and most help and online commands open a page whose address is looked up by
 * key in the localized texts. The actions themselves remember nothing between calls: a toggle
 * reads the present state from the object it changes.
 */
#include "app/shell/actions/Actions.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/LoginDialog.h"
#include "platform/Process.h"

namespace Tumbra
{
namespace
{
constexpr double kSeekStepSeconds = 1.0;
constexpr double kQuickSeekStepSeconds = 5.0;
// Added to the zoom factor or taken from it, not multiplied: a step in from 1.0 asks for 1.1.
constexpr double kZoomStep = 0.1;
} // namespace

// --- transport and recording

void ActionControls::playPause()
{
    pushEvent("ActionControlsPlayPause");
    refreshMenus();
}

void ActionControls::stop()
{
    pushEvent("ActionControlsStop");
}

void ActionControls::recording(bool)
{
    pushEvent("ActionControlsRecording");
}

void ActionControls::recordingOnlyGuitar()
{
    pushEvent("ActionControlsRecordingOnlyGuitar");
}

void ActionControls::recordingWithMetronome()
{
    pushEvent("ActionControlsRecordingWithMetronome");
}

void ActionControls::recordingWithDrum()
{
    pushEvent("ActionControlsRecordingWithDrum");
}

// The target is held within the song. In a song of 200 s, a quick step forward from 198 s asks for
// 203 and lands on 200; a quick step back from 3 s lands on 0.
void ActionControls::seekBy(double seconds)
{
    if (m_pPlayer == nullptr)
        return;
    // A negative length would put the upper limit below the lower one, which jlimit does not
    // allow, so it is raised to 0.
    const auto length = juce::jmax(0.0, m_pPlayer->GetTotalTimeAsSecond());
    m_pPlayer->SetCurPositionBySecond(juce::jlimit(0.0, length, m_pPlayer->GetCurPositionAsSecond() + seconds));
}

void ActionControls::forward(bool quick)
{
    seekBy(quick ? kQuickSeekStepSeconds : kSeekStepSeconds);
}

void ActionControls::rewind(bool quick)
{
    seekBy(-(quick ? kQuickSeekStepSeconds : kSeekStepSeconds));
}

void ActionControls::setLoopStart()
{
    if (m_pPlayer == nullptr)
        return;
    // Marking a point also switches the loop on, so the user need not call loop first.
    m_pPlayer->EnableAB(true);
    m_pPlayer->SetABStartPositionBySecond(m_pPlayer->GetCurPositionAsSecond());
}

void ActionControls::setLoopEnd()
{
    if (m_pPlayer == nullptr)
        return;
    m_pPlayer->EnableAB(true);
    m_pPlayer->SetABEndPositionBySecond(m_pPlayer->GetCurPositionAsSecond(), true);
}

void ActionControls::loop()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->ToggleAB();
}

void ActionControls::autoChangeOnOff()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->EnableAutoChange(!m_pPlayer->IsAutoChangeEnabled());
    refreshMenus();
}

void ActionControls::qxrOnOff()
{
    if (m_pEffectManager != nullptr)
    {
        // The flag is the reverse of on: a set bypass means QXR is out of the signal, so lifting
        // it is what switches QXR on.
        if (m_pEffectManager->GetQXRSettings().isBypass())
            m_pEffectManager->DisableQXRBypass(false);
        else
            m_pEffectManager->EnableQXRBypass(false);
    }
    refreshMenus();
}

// --- view

void ActionView::effect()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setEditor(0);
}

void ActionView::qxr()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setEditor(1);
}

void ActionView::zoomIn()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setThumbnailZoomFactor(m_pGuiManager->getThumbnailZoomFactor() + kZoomStep);
}

void ActionView::zoomOut()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setThumbnailZoomFactor(m_pGuiManager->getThumbnailZoomFactor() - kZoomStep);
}

void ActionView::zoomLoop()
{
    // The visible range becomes exactly the span between the loop's two points, so both the player
    // that knows them and the GuiManager that shows them are needed.
    if (m_pGuiManager != nullptr && m_pPlayer != nullptr)
        m_pGuiManager->setThumbnailStartEndTime(m_pPlayer->GetABStartPositionAsSecond(),
                                                m_pPlayer->GetABEndPositionAsSecond());
}

void ActionView::fullScreen()
{
    auto* window = mainWindow();
    if (window == nullptr)
        return;
    // The window comes back where it was: the switch of title bars moves it
    // by its frame otherwise. The place is kept on the window, as the action
    // itself keeps nothing.
    static const juce::Identifier kPlaceBeforeFullScreen { "placeBeforeFullScreen" };
    auto& desktop = juce::Desktop::getInstance();
    // The desktop's kiosk component tells which way to switch, so no flag of our own can fall out
    // of step with the screen.
    if (desktop.getKioskModeComponent() != nullptr)
    {
        window->setUsingNativeTitleBar(true);
        window->setTitleBarHeight(m_pGuiManager != nullptr ? m_pGuiManager->GetTitleBarHeight() : 0);
        desktop.setKioskModeComponent(nullptr, true);
        window->setResizable(true, true);
        // The place is put back last, after the title bar and kiosk changes that would move the
        // window again. A property that was never set reads as an empty rectangle, and the window
        // then stays where those changes left it.
        const auto place = juce::Rectangle<int>::fromString(window->getProperties()[kPlaceBeforeFullScreen].toString());
        if (!place.isEmpty())
            window->setBounds(place);
        // Removed so that a later return cannot use an old place.
        window->getProperties().remove(kPlaceBeforeFullScreen);
    }
    else
    {
        // Saved before the title bar changes, since the bounds would already be shifted after it.
        // The text holds x, y, width and height, such as "100 80 1200 700", which fromString reads
        // back.
        window->getProperties().set(kPlaceBeforeFullScreen, window->getBounds().toString());
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        desktop.setKioskModeComponent(window->getTopLevelComponent(), false);
        window->setFullScreen(true);
        window->setResizable(false, false);
    }
}

// --- window

void ActionWindow::minimise()
{
    if (auto* window = mainWindow())
        window->setMinimised(!window->isMinimised());
}

void ActionWindow::zoom()
{
    if (auto* window = mainWindow())
        window->setFullScreen(!window->isFullScreen());
}

void ActionWindow::welcomeToTumbra()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setWelcomeToTumbraShown(true, true);
}

void ActionWindow::pedalSettings()
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setPedalPaneWanted(!m_pGuiManager->isPedalPaneWanted());
}

// --- help

void ActionHelp::manual()
{
    openDownloadPage();
}

void ActionHelp::openDownloadPage()
{
    // The downloads page lives on the product site's host.
    if (m_pResource == nullptr)
        return;
    // Only the scheme, host and port of the site's address are used; its own path is dropped in
    // favour of the downloads path.
    const juce::URL site(m_pResource->GetLocalizedString("URL_NORBSITE"));
    const auto host = site.getDomain();
    if (host.isEmpty())
        return;
    const auto scheme = site.getScheme().isNotEmpty() ? site.getScheme() : juce::String("https");
    // A port of 0 means the address names none, so nothing is written; 8080 becomes ":8080".
    // Without this a site on a port of its own would lose it.
    const auto port = site.getPort() > 0 ? ":" + juce::String(site.getPort()) : juce::String();
    openWebAddress(scheme + "://" + host + port + "/downloads/");
}

void ActionHelp::shortcut()
{
    if (m_pResource == nullptr)
        return;
    openPDF(m_pResource->GetLocalizedString("PDFManual_FileName_Shortcut"),
            m_pResource->GetLocalizedString("AlertDialogWindowTitle_CannotOpenShortcut"),
            m_pResource->GetLocalizedString("AlertDialogWindowMessage_CannotOpenShortcut"));
}

bool ActionHelp::openPDF(const juce::String& name, const juce::String&, const juce::String&)
{
    // A sheet that is missing from the bundle opens nothing, silently.
    if (m_pResource == nullptr || name.isEmpty())
        return false;
    const auto path = m_pResource->GetFullPath(name, "pdf");
    // The path is tested before a juce::File is made from it, because that constructor expects an
    // absolute one. The result is true only when the platform call reports success.
    return path.isNotEmpty() && juce::File::isAbsolutePath(path)
           && platform::openWithDefaultApplication(juce::File(path));
}

void ActionHelp::faq()
{
    openBrowser("URL_TumbraOnline_FAQPage");
}

void ActionHelp::contact()
{
    openBrowser("URL_NORB_ContactUsPage");
}

void ActionHelp::forum()
{
    openBrowser("URL_TumbraOnline_ForumPage");
}

void ActionHelp::norbWebsite()
{
    // openDownloadPage takes its host from this same text, so changing the text moves both pages.
    openBrowser("URL_NORBSITE");
}

void ActionHelp::norbTwitter()
{
    openBrowser("URL_NorbTwitter");
}

void ActionHelp::norbFacebook()
{
    openBrowser("URL_NorbFacebook");
}

void ActionHelp::checkUpdate()
{
    CTUUtilities::OpenNORBSoftwareUpdate(true);
}

void ActionHelp::about()
{
    // A toggle: the same command that shows the about view also takes it away.
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setAboutShown(!m_pGuiManager->isAboutShown(), true);
}

// --- online

void ActionOnline::tumbraOnline()
{
    openBrowser("URL_TumbraOnlineSite");
}

void ActionOnline::signup()
{
    openBrowser("URL_TumbraOnline_UserRegistrationPage");
}

void ActionOnline::login()
{
    LoginDialog::Show(juce::String());
}

void ActionOnline::myPage()
{
    openBrowser("URL_TumbraOnline_MyPage");
}

void ActionOnline::preferences()
{
    // The about view is closed first in either case, even when the command is about to close the
    // preferences window rather than open it.
    if (m_pGuiManager != nullptr && m_pGuiManager->isAboutShown())
        m_pGuiManager->setAboutShown(false, true);
    if (auto* windows = ShellNeighbours::windows)
        windows->setPreferencesWindowShown(!windows->isPreferencesWindowShown());
}
} // namespace Tumbra
