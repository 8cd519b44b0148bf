#include "gui/dialogs/TUModalNativeWindow.h"

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "gui/toolkit/TUKeyEventHandler.h"
#include "platform/Process.h"

CTUModalNativeWindow::CTUModalNativeWindow(juce::Component* content, const juce::String& title,
                                           const juce::String& address)
    : juce::DialogWindow("TUPreferencesWindow", juce::Colours::lightgrey, false, false)
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->HidePanesToShowModalWindow();

    // The native title bar is chosen before the window has a size or a peer,
    // so the window manager is only ever asked for the content's size.
    setUsingNativeTitleBar(true);
    setOpaque(true);
    setName(title);
    const int width = content != nullptr ? content->getWidth() : 0;
    const int height = content != nullptr ? content->getHeight() : 0;
    setContentOwned(content, true);
    centreWithSize(width, height);
    setWantsKeyboardFocus(false);
    addToDesktop();
    setVisible(true);
    toFront(false);

    // The browser helper checks the address itself; an address that is
    // empty or not well formed opens nothing and the window shows all the same.
    if (address.isNotEmpty())
        platform::openInDefaultBrowser(address);

    runModalLoop();
}

CTUModalNativeWindow::~CTUModalNativeWindow()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->ShowPanesAfterModalWindow();
}

void CTUModalNativeWindow::activeWindowStatusChanged()
{
    juce::DialogWindow::activeWindowStatusChanged();
    m_caret.check();
}

void CTUModalNativeWindow::closeButtonPressed()
{
    exitModalState(0);
}

bool CTUModalNativeWindow::isCloseKey(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    return code == juce::KeyPress::escapeKey || (key.getModifiers().isCommandDown() && (code == 'w' || code == 'W'));
}

bool CTUModalNativeWindow::keyPressed(const juce::KeyPress& key)
{
    if (isCloseKey(key))
        exitModalState(0);
    else if (auto* handler = CTUKeyEventHandler::sm_pInstance)
        handler->processKeyEvent(key, nullptr);
    return false;
}

juce::ApplicationCommandTarget* CTUModalNativeWindow::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void CTUModalNativeWindow::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->getAllCommandIDs(ids);
}

void CTUModalNativeWindow::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->getCommandInfo(id, info);
}

bool CTUModalNativeWindow::perform(const InvocationInfo& info)
{
    auto* commands = CommandManager::sm_pInstance;
    return commands != nullptr && commands->performAction(info.commandID);
}
