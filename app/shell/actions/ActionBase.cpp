/*
 * Gathers the application's singletons when an action is made and gives the actions their shared
 * helpers for web pages, menus and events. The pointers are copies taken at construction, so an
 * action held for longer does not see a singleton made or replaced later.
 */
#include "app/shell/actions/Actions.h"

#include "app/core/Preferences.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "library/TULibraryManager.h"
#include "platform/Process.h"

namespace Tumbra
{
ActionBase::ActionBase()
    : m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pLibraryManager(CTULibraryManager::sm_pInstance),
      m_pPlayer(ShellNeighbours::songPlayer),
      m_pCommandManager(CommandManager::sm_pInstance),
      m_pPreferences(Preferences::sm_pInstance),
      m_pResource(CGRVResource::sm_pInstance)
{
}

void ActionBase::openBrowser(const juce::String& key)
{
    if (m_pResource == nullptr)
        return;
    openWebAddress(m_pResource->GetLocalizedString(key));
}

bool ActionBase::openWebAddress(const juce::String& address)
{
    // Only pages: a localized text naming anything else opens nothing.
    const juce::URL url(address);
    // Lower case lets "HTTPS" pass as well. An address without a scheme gives an empty text here
    // and is refused.
    const auto scheme = url.getScheme().toLowerCase();
    if (!url.isWellFormed() || (scheme != "http" && scheme != "https") || url.getDomain().isEmpty())
        return false;
    return platform::openWithDesktop(address);
}

void ActionBase::refreshMenus() const
{
    if (m_pCommandManager != nullptr)
        m_pCommandManager->menuItemsChanged();
}

// The event is only its name; without a GuiManager or a dispatcher it is dropped without notice.
void ActionBase::pushEvent(const char* event) const
{
    if (m_pGuiManager != nullptr)
        if (auto* dispatcher = m_pGuiManager->getTaskDispatcher())
            dispatcher->pushNotifyStateUpdated(juce::String(event));
}

// Climbs from the main pane to the window around it; null while there is no pane or it is in no
// window, so callers test the result.
juce::DocumentWindow* mainWindow()
{
    auto* windows = ShellNeighbours::windows;
    auto* pane = windows != nullptr ? windows->getMainPane() : nullptr;
    return pane != nullptr ? pane->findParentComponentOfClass<juce::DocumentWindow>() : nullptr;
}
} // namespace Tumbra
