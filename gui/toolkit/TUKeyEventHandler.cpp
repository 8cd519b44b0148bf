/*
 * Turns a close key into at most one closed view per press. The key is tested first; closeWindow
 * then fires its event and searches in a fixed order, stopping at the first view it finds shown.
 * The result tells the caller whether the key was used up.
 */
#include "gui/toolkit/TUKeyEventHandler.h"

#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"

bool CTUKeyEventHandler::processKeyEvent(const juce::KeyPress& key, juce::Component* origin)
{
    return isCloseKey(key) && closeWindow(origin);
}

bool CTUKeyEventHandler::isCloseKey(const juce::KeyPress& key)
{
    // The command key is Ctrl here.
    const int code = key.getKeyCode();
    return code == juce::KeyPress::escapeKey
        || ((code == 'W' || code == 'w') && key.getModifiers().isCommandDown());
}

bool CTUKeyEventHandler::closeWindow(juce::Component* origin)
{
    // Fired before the search, so the event goes out even when nothing turns out to be open.
    notifyStateUpdated(kCloseWindowEvent);

    if (auto* gui = GuiManager::sm_pInstance)
    {
        // Topmost first; only the first one shown goes, the others stay.
        struct Closer
        {
            bool (GuiManager::*shown)() const;
            void (GuiManager::*hide)(bool, bool);
        };
        static constexpr Closer kOrder[] = {
            { &GuiManager::isWelcomeToTumbraShown, &GuiManager::setWelcomeToTumbraShown },
            { &GuiManager::isProgramListShown, &GuiManager::setProgramListShown },
            { &GuiManager::isSuloSetListShown, &GuiManager::setSuloSetListShown },
            { &GuiManager::isiTunesListShown, &GuiManager::setiTunesListShown },
            { &GuiManager::isRippingShown, &GuiManager::setRippingShown },
            { &GuiManager::isAboutShown, &GuiManager::setAboutShown },
        };
        // With the program list and the About view both shown, the first press hides the program
        // list and the second the About view.
        for (const auto& closer : kOrder)
            if ((gui->*closer.shown)())
            {
                (gui->*closer.hide)(false, false);
                return true;
            }

        // The origin is only compared, never dereferenced, and the pane closes only for keys that
        // came from its own window.
        if (origin != nullptr && origin == gui->getPedalSettingsWindow())
        {
            // The 500 ms tick hides the pane once it is no longer wanted.
            gui->setPedalPaneWanted(false);
            // Consumed at once, though the pane may stay visible until the tick.
            return true;
        }
    }

    if (auto* windows = Tumbra::ShellNeighbours::windows)
        if (windows->isPreferencesWindowShown())
        {
            windows->hidePreferencesWindow();
            return true;
        }
    return false;
}
