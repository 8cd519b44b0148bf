#include "app/shell/TestHook.h"

#include "app/shell/HeaderView.h"
#include "app/shell/MainPane.h"
#include "app/shell/MainWindow.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/FileChooserSeam.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "effects/manager/TUEffectManager.h"

#include <set>

namespace
{
juce::String boundsText(const juce::Component& component)
{
    return component.getBounds().toString().replace(" ", ",");
}
} // namespace

std::unique_ptr<CTUTestHook> CTUTestHook::fromEnvironment(WindowSource window)
{
    juce::File log;
    juce::String actions;
    if (!readEnvironment("TUMBRA_TEST_LOG", "TUMBRA_TEST_ACTIONS", log, actions))
        return nullptr;
    return std::unique_ptr<CTUTestHook>(new CTUTestHook(log, actions, std::move(window)));
}

CTUTestHook::CTUTestHook(const juce::File& logFile, const juce::String& actions, WindowSource window)
    : CGRVTestHook(logFile, actions), m_window(std::move(window))
{
    // File dialogs take the answers the actions queued; with none queued
    // they are cancelled, so a run never waits for a dialog.
    Tumbra::setFileChoiceAnswerer([this](const Tumbra::FileChoice& choice) -> std::optional<juce::File> {
        log("choose " + choice.initial.getFullPathName());
        if (m_asChoices.empty())
            return std::nullopt;
        const auto answer = m_asChoices.front();
        m_asChoices.pop_front();
        if (answer == "cancel" || !juce::File::isAbsolutePath(answer))
            return std::nullopt;
        return juce::File(answer);
    });
}

CTUTestHook::~CTUTestHook()
{
    Tumbra::setFileChoiceAnswerer(nullptr);
}

juce::Component* CTUTestHook::getWindow()
{
    return m_window ? m_window() : nullptr;
}

int CTUTestHook::countEffectInstances()
{
    auto* manager = CTUEffectManager::sm_pInstance;
    if (manager == nullptr)
        return 0;
    std::set<const void*> instances;
    const auto add = [&instances](const void* instance) {
        if (instance != nullptr)
            instances.insert(instance);
    };
    for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
        for (int model = 0; model < 32; ++model)
            add(manager->GetVstInstance(CTUEffectManager::kGroupChain, slot, model));
    for (int group = 1; group < CTUEffectManager::kNumGroups; ++group)
        add(manager->GetVstInstance(group, -1, -1));
    return static_cast<int>(instances.size());
}

void CTUTestHook::logState(CTUMainWindow& window) const
{
    auto& pane = window.getMainPane();
    log("title " + window.getName());
    log("window " + boundsText(window) + " menubar " + juce::String(window.getMenuBarHeightInUse()));
    if (auto* commands = CommandManager::sm_pInstance)
    {
        log("menus " + commands->getMenuBarNames().joinIntoString("|"));
        log(juce::String("genericedit ") + (commands->isGenericEditMenuShown() ? "1" : "0"));
    }
    const auto font = window.getLookAndFeel().getPopupMenuFont();
    log("menufont " + font.getTypefacePtr()->getName());
    log("pane " + boundsText(pane));
    log("header " + boundsText(pane.header()) + " sidebar " + boundsText(pane.sidebar()) + " editor "
        + boundsText(pane.editor()) + " player " + boundsText(pane.player()));
    log("effects " + juce::String(countEffectInstances()));
    if (auto* gui = GuiManager::sm_pInstance)
        log(juce::String("about ") + (gui->isAboutShown() ? "1" : "0"));
    if (auto* windows = Tumbra::ShellNeighbours::windows)
        log(juce::String("preferences ") + (windows->isPreferencesWindowShown() ? "1" : "0"));
}

bool CTUTestHook::runAction(const juce::String& action)
{
    if (m_uWaitUntil != 0)
    {
        if (juce::Time::getMillisecondCounter() < m_uWaitUntil)
            return false;
        m_uWaitUntil = 0;
        return true;
    }
    auto* window = m_window ? m_window() : nullptr;
    if (window == nullptr)
        return false;
    return runOn(action, *window);
}

bool CTUTestHook::runOn(const juce::String& action, CTUMainWindow& window)
{
    const auto name = action.upToFirstOccurrenceOf("=", false, false);
    const auto argument = action.fromFirstOccurrenceOf("=", false, false);

    if (name == "state")
    {
        logState(window);
        return true;
    }
    if (name == "snapshot")
    {
        const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        const juce::File file(argument);
        const auto temporary = file.getSiblingFile(file.getFileName() + ".part");
        bool written = false;
        {
            juce::FileOutputStream out(temporary);
            written = out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
        }
        if (!written || !temporary.moveFileTo(file))
            log("snapshot failed " + argument);
        return true;
    }
    if (name == "command")
    {
        if (auto* commands = CommandManager::sm_pInstance)
            commands->getCommandManager()->invokeDirectly(CommandManager::getCommandID(argument), false);
        return true;
    }
    if (name == "key")
    {
        const auto key = juce::KeyPress::createFromDescription(argument);
        if (auto* peer = window.getPeer())
            log(juce::String("key ") + argument + (peer->handleKeyPress(key) ? " taken" : " not taken"));
        return true;
    }
    if (name == "show")
    {
        if (auto* gui = GuiManager::sm_pInstance)
        {
            if (argument == "about")
                gui->setAboutShown(true, false);
            else if (argument == "welcome")
                gui->setWelcomeToTumbraShown(true, false);
            else if (argument == "browser")
                gui->setWebBrowserShown(true, false);
            else if (argument == "overlay")
                gui->setRecordingInputView(true, false);
            else if (argument == "preview")
                gui->setPreviewControlView(true, false);
            else if (argument == "countin")
            {
                gui->setRecordingCountView(true);
                // Without a song the count has no tempo: the picture counts at 120.
                auto* view = gui->getTemporaryView(Tumbra::TemporaryView::recordingCount);
                if (auto* count = dynamic_cast<Tumbra::RecordingCountControl*>(view))
                {
                    count->setPreCount(6);
                    count->startBeats(500);
                }
            }
            else
                log("unknown view " + argument);
        }
        return true;
    }
    if (name == "choose")
    {
        m_asChoices.push_back(argument);
        return true;
    }
    if (name == "upload")
    {
        window.getMainPane().OnTUUploadFinished(argument.getIntValue());
        return true;
    }
    if (name == "until")
    {
        // Done once the condition holds: a view shown ("welcome", "about",
        // "preferences") or, with a leading '!', not shown.
        const bool wanted = !argument.startsWith("!");
        const auto view = argument.trimCharactersAtStart("!");
        auto* gui = GuiManager::sm_pInstance;
        auto* windows = Tumbra::ShellNeighbours::windows;
        bool shown = false;
        if (view == "welcome")
            shown = gui != nullptr && gui->isWelcomeToTumbraShown();
        else if (view == "about")
            shown = gui != nullptr && gui->isAboutShown();
        else if (view == "preferences")
            shown = windows != nullptr && windows->isPreferencesWindowShown();
        else
        {
            log("unknown condition " + argument);
            return true;
        }
        return shown == wanted;
    }
    if (name == "wait")
    {
        // Done once the time has passed.
        m_uWaitUntil = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(1, argument.getIntValue());
        return false;
    }
    if (name == "await")
        return juce::File(argument).exists();
    if (name == "quit")
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
        return true;
    }
    log("unknown action " + action);
    return true;
}
