#include "gui/dialogs/preferences/PreferencesWindow.h"

#include "app/core/Preferences.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKeyEventHandler.h"
#include "platform/window/NativeWindow.h"

juce::Font TULookAndFeelPrefs::getPopupMenuFont()
{
    return FontManager::menuItemPrefs();
}

PreferencesWindow::PreferencesWindow(PreferencesView::PageFactory pages)
    : juce::DialogWindow("TUPreferencesWindow", juce::Colours::lightgrey, false, false),
      m_pLookAndFeel(std::make_unique<TULookAndFeelPrefs>())
{
    setLookAndFeel(m_pLookAndFeel.get());
    setOpaque(true);
    // Before the content: the frame drawn without the native title bar would
    // otherwise widen the view by its border. And before the window is on the
    // desktop: switching title bars there makes a new native window and brings
    // it to the front, which puts it on the screen although the window is
    // hidden (and then hiding it does nothing, as it already counts as hidden).
    setUsingNativeTitleBar(true);
    addToDesktop();
    // A page that grows (the hardware page with its device's settings) makes
    // the window taller, and the display uncovers the new strip before the
    // view is drawn into it: in the view's colour, not in whatever was on the
    // screen there.
    if (auto* peer = getPeer())
        platform::setNativeWindowBackground(peer->getNativeHandle(), Tumbra::BackgroundColour);

    const auto* section = getPreferencesSection(false);
    const int tab = section != nullptr ? section->getIntAttribute("Tab", 0) : 0;
    setContentOwned(new PreferencesView(tab, std::move(pages)), true);

    // Centred with the whole view: the window fits its content, and a
    // smaller size would only be corrected after the centring.
    const auto* view = getView();
    centreWithSize(view->getWidth(), view->getHeight());
    setWantsKeyboardFocus(false);

    auto* resources = CGRVResource::sm_pInstance;
    setName(resources != nullptr ? resources->GetLocalizedString("Preferences_Window_Title") : "Preferences");
    RestorePosition();

    if (auto* commands = CommandManager::sm_pInstance)
    {
        commands->getCommandManager()->registerAllCommandsForTarget(this);
        addKeyListener(commands->getCommandManager()->getKeyMappings());
    }
}

PreferencesWindow::~PreferencesWindow()
{
    SavePosition();
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->Save();
    if (auto* commands = CommandManager::sm_pInstance)
        removeKeyListener(commands->getCommandManager()->getKeyMappings());
    // The content goes before the look it is drawn with.
    clearContentComponent();
    setLookAndFeel(nullptr);
}

juce::XmlElement* PreferencesWindow::getPreferencesSection(bool create)
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences != nullptr ? preferences->GetSection(kSection, create) : nullptr;
}

PreferencesView* PreferencesWindow::getView() const
{
    return dynamic_cast<PreferencesView*>(getContentComponent());
}

void PreferencesWindow::RestorePosition()
{
    const auto* section = getPreferencesSection(false);
    auto* view = getView();
    if (section == nullptr || view == nullptr)
        return;

    const int x = section->getIntAttribute("X", getX());
    const int y = section->getIntAttribute("Y", getY());
    view->setTab(section->getIntAttribute("Tab", 0));
    juce::Rectangle<int> bounds(x, y, view->getWidth(), view->getHeight());

    // A place stored on a display that is gone would open the window where
    // no one can reach it.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    bool reachable = false;
    for (const auto& display : displays.displays)
        reachable = reachable || display.userArea.intersects(bounds);
    if (!reachable)
        if (const auto* main = displays.getPrimaryDisplay())
            bounds.setCentre(main->userArea.getCentre());
    setBounds(bounds);
}

void PreferencesWindow::SavePosition()
{
    auto* section = getPreferencesSection(true);
    if (section == nullptr)
        return;
    auto position = getScreenPosition();
    if (auto* view = getView())
    {
        section->setAttribute("Tab", view->getTab());
        position = view->getScreenPosition();
    }
    section->setAttribute("X", position.x);
    section->setAttribute("Y", position.y);
}

void PreferencesWindow::hide()
{
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        windows->hidePreferencesWindow();
    else
        setVisible(false);
}

void PreferencesWindow::closeButtonPressed()
{
    hide();
}

void PreferencesWindow::activeWindowStatusChanged()
{
    juce::DialogWindow::activeWindowStatusChanged();
    m_caret.check();
}

void PreferencesWindow::resized()
{
    juce::DialogWindow::resized();
    // The toolkit asks a growing window to repaint before its native window
    // has the new size, and that request is cut to the old one: the strip a
    // taller page adds (its lowest rows) would wait for the display's
    // exposure, a paint later than the rest. Asked again now, the whole page
    // is drawn in one paint.
    repaint();
}

bool PreferencesWindow::keyPressed(const juce::KeyPress& key)
{
    if (CTUKeyEventHandler::isCloseKey(key))
    {
        hide();
        return true;
    }
    auto* handler = CTUKeyEventHandler::sm_pInstance;
    return handler != nullptr && handler->processKeyEvent(key, nullptr);
}

juce::ApplicationCommandTarget* PreferencesWindow::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void PreferencesWindow::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getAllCommandIDs(commands);
}

void PreferencesWindow::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getCommandInfo(commandID, result);
}

bool PreferencesWindow::perform(const InvocationInfo& info)
{
    auto* manager = CommandManager::sm_pInstance;
    return manager != nullptr && manager->performAction(info.commandID);
}
