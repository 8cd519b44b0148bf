#include "app/shell/TestHook.h"

#include "app/shell/HeaderView.h"
#include "app/shell/MainPane.h"
#include "app/shell/MainWindow.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"

#include <set>

namespace
{
juce::TextButton* firstTextButton(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            return button;
    return nullptr;
}

juce::String boundsText(const juce::Component& component)
{
    return component.getBounds().toString().replace(" ", ",");
}
} // namespace

std::unique_ptr<CTUTestHook> CTUTestHook::fromEnvironment(WindowSource window)
{
    const auto logPath = juce::SystemStats::getEnvironmentVariable("TUMBRA_TEST_LOG", {});
    if (logPath.isEmpty() || !juce::File::isAbsolutePath(logPath))
        return nullptr;
    return std::unique_ptr<CTUTestHook>(new CTUTestHook(
        juce::File(logPath), juce::SystemStats::getEnvironmentVariable("TUMBRA_TEST_ACTIONS", {}), std::move(window)));
}

CTUTestHook::CTUTestHook(const juce::File& logFile, const juce::String& actions, WindowSource window)
    : m_log(logFile), m_window(std::move(window))
{
    m_actions.addTokens(actions, ";", {});
    m_actions.trim();
    m_actions.removeEmptyStrings();
    startTimer(50);
}

CTUTestHook::~CTUTestHook()
{
    stopTimer();
}

void CTUTestHook::log(const juce::String& line) const
{
    m_log.appendText(line + "\n", false, false, "\n");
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

void CTUTestHook::handleModalAlert(juce::AlertWindow& alert)
{
    auto& properties = alert.getProperties();
    if (properties.contains("testHookSeen"))
        return;
    properties.set("testHookSeen", true);
    log("alert " + alert.getName());
    if (auto* button = firstTextButton(alert))
        button->triggerClick();
}

void CTUTestHook::timerCallback()
{
    if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()))
        handleModalAlert(*alert);

    auto* window = m_window ? m_window() : nullptr;
    if (window == nullptr || !window->isVisible())
        return;
    if (!m_bWindowSeen)
    {
        m_bWindowSeen = true;
        log("window " + juce::String(window->getWidth()) + "x" + juce::String(window->getHeight()));
    }
    if (m_uWaitUntil != 0)
    {
        if (juce::Time::getMillisecondCounter() < m_uWaitUntil)
            return;
        m_uWaitUntil = 0;
    }
    if (!m_actions.isEmpty() && runAction(m_actions[0], *window))
    {
        log("done " + m_actions[0]);
        m_actions.remove(0);
    }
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
}

bool CTUTestHook::runAction(const juce::String& action, CTUMainWindow& window)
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
            if (argument == "about")
                gui->setAboutShown(true, false);
        return true;
    }
    if (name == "upload")
    {
        window.getMainPane().OnTUUploadFinished(argument.getIntValue());
        return true;
    }
    if (name == "wait")
    {
        m_uWaitUntil = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(0, argument.getIntValue());
        return true;
    }
    if (name == "quit")
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
        return true;
    }
    log("unknown action " + action);
    return true;
}
