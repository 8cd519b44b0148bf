#include "app/shell/MainWindow.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "app/shell/MainPane.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "engine/TUAudioDeviceManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUKeyEventHandler.h"

CTUMainWindow::CTUMainWindow()
    : juce::DocumentWindow("TUMainWindow", juce::Colours::lightgrey, 0, false)
{
    setComponentID("TUMainWindow");
    auto* pane = new Tumbra::CTUMainPane();
    m_pMainPane = pane;

    setOpaque(true);
    setTitleBarButtonsRequired(juce::DocumentWindow::allButtons, true);
    setUsingNativeTitleBar(true);
    setWantsKeyboardFocus(false);
    if (auto* resources = CGRVResource::sm_pInstance)
        setName(resources->GetLocalizedString("AppName"));

    auto* commands = CommandManager::sm_pInstance;
    if (commands != nullptr)
    {
        auto* framework = commands->getCommandManager();
        framework->registerAllCommandsForTarget(this);
        if (auto* app = juce::JUCEApplication::getInstance())
            framework->registerAllCommandsForTarget(app);
        addKeyListener(framework->getKeyMappings());
    }
    addKeyListener(this);

    registerMenuBar();

    setContentOwned(pane, false);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->SetTitleBarHeight(kTitleBarHeight);
    setResizable(true, true);
    // On the desktop only now that the title bar and the resizing are chosen:
    // changing either on a window that is there makes it again and brings it
    // to the front, which maps it while it is still hidden, before the
    // application has placed it.
    addToDesktop();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto userArea = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1280, 1024);
    setResizeLimits(kMinPaneWidth, kMinPaneHeight, userArea.getWidth(), userArea.getHeight());

    restoreSize();

    if (auto* device = CTUAudioDeviceManager::sm_pInstance)
        device->AddListener(this);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
    if (commands != nullptr)
        commands->update();
}

CTUMainWindow::~CTUMainWindow()
{
    if (auto* device = CTUAudioDeviceManager::sm_pInstance)
        device->RemoveListener(this);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->RemoveListener(this);
    SavePosition();
    setMenuBar(nullptr, nullptr, 0);
    removeKeyListener(this);
    if (auto* commands = CommandManager::sm_pInstance)
        removeKeyListener(commands->getCommandManager()->getKeyMappings());
    clearContentComponent();
    m_pMainPane = nullptr;
}

juce::Rectangle<int> CTUMainWindow::withSizeFloors(juce::Rectangle<int> bounds, int menuBarHeight)
{
    if (bounds.getWidth() <= kMinPaneWidth - 1)
        bounds.setWidth(kMinPaneWidth);
    if (bounds.getHeight() <= kMinPaneHeight + menuBarHeight)
        bounds.setHeight(kMinPaneHeight + 1 + menuBarHeight);
    return bounds;
}

juce::Point<int> CTUMainWindow::launchPosition(juce::Rectangle<int> userArea, int w, int h)
{
    const int x = (userArea.getWidth() - w) / 2;
    const int spare = userArea.getHeight() - h;
    const int y = spare < 44 ? 44 : spare / 2 + 22;
    return userArea.getPosition() + juce::Point<int>(x, y);
}

void CTUMainWindow::setMenuBar(juce::MenuBarModel* model, const juce::PopupMenu*, int)
{
    // The in-window menu bar has no application menu for extra items.
    ScopedGenericEditMenu::pause();
    if (m_pMenuModel != nullptr)
        m_pMenuModel->removeListener(this);
    m_pMenuModel = model;
    if (model != nullptr)
        model->addListener(this);
    m_iMenuBarHeight = model != nullptr ? getLookAndFeel().getDefaultMenuBarHeight() : 0;
    juce::DocumentWindow::setMenuBar(model, m_iMenuBarHeight);
    ScopedGenericEditMenu::resume();
}

void CTUMainWindow::registerMenuBar()
{
    auto* commands = CommandManager::sm_pInstance;
    if (commands == nullptr)
        return;
    juce::PopupMenu extra;
    extra.addCommandItem(commands->getCommandManager(), CommandManager::kAboutCommandID);
    extra.addSeparator();
    extra.addCommandItem(commands->getCommandManager(), CommandManager::kPreferencesCommandID);
    setMenuBar(commands, &extra, 0);
    setMenuBar(commands, nullptr, 0);
}

void CTUMainWindow::setResizeLimits(int minW, int minH, int maxW, int maxH)
{
    m_paneLimits = { minW, minH, maxW, maxH };
    applyResizeLimits();
}

juce::BorderSize<int> CTUMainWindow::currentFrame() const
{
    // Unknown until the window manager has told it, a moment after the
    // window is shown.
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}

void CTUMainWindow::applyResizeLimits()
{
    // The framework applies the limits to the window with its frame: without
    // the frame added, a framed window could be made smaller than the pane's
    // floor by the frame's size.
    m_appliedFrame = currentFrame();
    const int frameWidth = m_appliedFrame.getLeftAndRight();
    const int frameHeight = m_appliedFrame.getTopAndBottom();
    juce::DocumentWindow::setResizeLimits(m_paneLimits.getX() + frameWidth,
                                          m_paneLimits.getY() + getTitleBarHeight() + m_iMenuBarHeight + frameHeight,
                                          m_paneLimits.getWidth(), m_paneLimits.getHeight());
}

void CTUMainWindow::moved()
{
    juce::DocumentWindow::moved();
    followFrame();
}

void CTUMainWindow::followFrame()
{
    // The window manager tells its frame after it has placed the window, and
    // again when it changes the decoration.
    if (currentFrame() != m_appliedFrame)
        applyResizeLimits();
}

// The bounds alone of a saved window state ("[fs] x y w h [frame t l b r]").
// The framework's own restore looks twice at whether the window manager has
// told the frame yet, adding it at the first look and taking it off at the
// second; a frame told in between made the window smaller by its frame at
// every start. The application places the window anyway: only the size
// matters, and it goes on as the component's own.
bool CTUMainWindow::restoreSavedBounds(const juce::String& state)
{
    juce::StringArray tokens;
    tokens.addTokens(state, false);
    tokens.removeEmptyStrings();
    const int first = tokens[0].startsWithIgnoreCase("fs") ? 1 : 0;
    if (tokens.size() < first + 4)
        return false;
    const juce::Rectangle<int> bounds(tokens[first].getIntValue(), tokens[first + 1].getIntValue(),
                                      tokens[first + 2].getIntValue(), tokens[first + 3].getIntValue());
    if (bounds.isEmpty())
        return false;
    setBounds(bounds);
    if (first == 1)
        setFullScreen(true);
    return true;
}

void CTUMainWindow::restoreSize()
{
    auto* preferences = Preferences::sm_pInstance;
    juce::String state;
    if (preferences != nullptr)
    {
        auto* param = preferences->GetParam(kPrefsSection, kPrefsParam, true);
        if (param != nullptr && !param->hasAttribute(kPrefsAttribute))
            preferences->SetAttribute(kPrefsSection, kPrefsParam, kPrefsAttribute, juce::String(kDefaultWindowState));
        state = preferences->GetStringAttribute(kPrefsSection, kPrefsParam, kPrefsAttribute, {});
    }
    if (!restoreSavedBounds(state))
        setTopLeftPosition(0, 100);
    const auto floored = withSizeFloors(getBounds(), m_iMenuBarHeight);
    if (floored != getBounds())
        setSize(floored.getWidth(), floored.getHeight());
}

void CTUMainWindow::setDispatcher(Tumbra::TaskDispatcher* dispatcher)
{
    Tumbra::TaskFirer::setDispatcher(dispatcher);
    if (m_pMainPane != nullptr)
        m_pMainPane->setDispatcher(dispatcher);
}

void CTUMainWindow::SavePosition()
{
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(kPrefsSection, kPrefsParam, kPrefsAttribute, getWindowStateAsString());
}

void CTUMainWindow::checkLaunchDialogs()
{
    auto* player = Tumbra::ShellNeighbours::songPlayer;
    const bool noSong = player == nullptr || player->isSongEmpty(true);
    postMessage(new CGRVMessage(noSong ? kWelcomeMessage : kCheckDeviceMessage, 0, 0, this));
}

void CTUMainWindow::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    if (posted->m_iCode == kWelcomeMessage)
    {
        if (auto* gui = GuiManager::sm_pInstance)
            gui->setWelcomeToTumbraShown(true, true);
    }
    else if (posted->m_iCode == kCheckDeviceMessage)
    {
        if (auto* device = CTUAudioDeviceManager::sm_pInstance)
            device->checkAudioDeviceSelected(false);
    }
}

juce::ApplicationCommandTarget* CTUMainWindow::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void CTUMainWindow::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getAllCommandIDs(commands);
}

void CTUMainWindow::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& result)
{
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getCommandInfo(id, result);
}

bool CTUMainWindow::perform(const InvocationInfo& info)
{
    auto* manager = CommandManager::sm_pInstance;
    return manager != nullptr && manager->performAction(info.commandID);
}

bool CTUMainWindow::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    auto* handler = CTUKeyEventHandler::sm_pInstance;
    return handler != nullptr && handler->processKeyEvent(key, nullptr);
}

void CTUMainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    if (!isActiveWindow())
        return;
    if (isMinimised())
        setMinimised(false);
    if (auto* commands = CommandManager::sm_pInstance)
    {
        commands->getCommandManager()->commandStatusChanged();
        commands->menuItemsChanged();
    }
}

void CTUMainWindow::minimisationStateChanged(bool isNowMinimised)
{
    if (!isNowMinimised)
        juce::ModalComponentManager::getInstance()->bringModalComponentsToFront(true);
}

void CTUMainWindow::menuBarActivated(juce::MenuBarModel*, bool isActive)
{
    if (isActive)
        menuAboutToBeOpened();
}

void CTUMainWindow::closeButtonPressed()
{
    // The same road as the menu's quit: the library's last save may need the user.
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

bool CTUMainWindow::inKioskMode()
{
    return juce::Desktop::getInstance().getKioskModeComponent() != nullptr;
}

void CTUMainWindow::mouseDrag(const juce::MouseEvent& e)
{
    if (!inKioskMode())
        juce::DocumentWindow::mouseDrag(e);
}

void CTUMainWindow::guiIdle500()
{
    followFrame();
    if (inKioskMode())
        return;
    if (auto* gui = GuiManager::sm_pInstance)
        if (gui->GetTitleBarHeight() == 0)
            gui->SetTitleBarHeight(kTitleBarHeight);
    if (!isUsingNativeTitleBar())
        setUsingNativeTitleBar(true);
}
