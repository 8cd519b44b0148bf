#include "updater/window/TestHook.h"

#include "updater/feed/RssDataSource.h"
#include "updater/window/MainWindow.h"

namespace
{
bool hasProgressBar(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr)
            return true;
    return false;
}

juce::TextButton* firstTextButton(const juce::Component& component)
{
    for (auto* child : component.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            return button;
    return nullptr;
}
} // namespace

std::unique_ptr<CUpdaterTestHook> CUpdaterTestHook::fromEnvironment(WindowSource window)
{
    const auto logPath = juce::SystemStats::getEnvironmentVariable("TUMBRA_UPDATER_TEST_LOG", {});
    if (logPath.isEmpty() || !juce::File::isAbsolutePath(logPath))
        return nullptr;
    return std::unique_ptr<CUpdaterTestHook>(new CUpdaterTestHook(
        juce::File(logPath), juce::SystemStats::getEnvironmentVariable("TUMBRA_UPDATER_TEST_ACTIONS", {}),
        std::move(window)));
}

CUpdaterTestHook::CUpdaterTestHook(const juce::File& logFile, const juce::String& actions, WindowSource window)
    : m_log(logFile), m_window(std::move(window))
{
    m_actions.addTokens(actions, ";", {});
    m_actions.trim();
    m_actions.removeEmptyStrings();
    startTimer(50);
}

CUpdaterTestHook::~CUpdaterTestHook()
{
    stopTimer();
}

void CUpdaterTestHook::log(const juce::String& line) const
{
    m_log.appendText(line + "\n", false, false, "\n");
}

void CUpdaterTestHook::handleModalAlert(juce::AlertWindow& alert)
{
    auto& properties = alert.getProperties();
    if (properties.contains("testHookSeen"))
        return;
    properties.set("testHookSeen", true);

    if (hasProgressBar(alert))
    {
        log("progress " + alert.getName() + (alert.isAlwaysOnTop() ? " on-top" : ""));
        return;
    }
    log("alert " + alert.getName() + (alert.isAlwaysOnTop() ? " on-top" : ""));
    if (auto* button = firstTextButton(alert))
        button->triggerClick();
}

void CUpdaterTestHook::timerCallback()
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
    if (!m_actions.isEmpty() && runAction(m_actions[0], *window))
    {
        log("done " + m_actions[0]);
        m_actions.remove(0);
    }
}

bool CUpdaterTestHook::runAction(const juce::String& action, CMainWindow& window)
{
    const auto name = action.upToFirstOccurrenceOf("=", false, false);
    const auto argument = action.fromFirstOccurrenceOf("=", false, false);
    auto& pane = window.pane();
    auto* source = CRssDataSource::sm_pInstance;

    if (name == "state")
    {
        const int rows = pane.getNumRows();
        log("rows " + juce::String(rows));
        for (int row = 0; row < rows; ++row)
        {
            juce::StringArray cells;
            for (int column = 2; column <= 5; ++column)
                cells.add(CBasePane::cellText(column, row));
            cells.add("ticked=" + source->getItemAttributeAt("ticked", row));
            log("row " + juce::String(row) + " " + cells.joinIntoString("|"));
        }
        log("description " + pane.descriptionBox().getText());
        log(juce::String("download ") + (pane.downloadButton().isEnabled() ? "enabled" : "disabled"));
        return true;
    }
    if (name == "snapshot")
    {
        const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
        const juce::File file(argument);
        file.deleteFile();
        juce::FileOutputStream out(file);
        if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, out))
            log("snapshot failed " + argument);
        return true;
    }
    if (name == "tick")
    {
        if (auto* box = dynamic_cast<juce::Button*>(pane.table().getCellComponent(1, argument.getIntValue())))
            box->triggerClick();
        return true;
    }
    if (name == "select")
    {
        pane.table().selectRow(argument.getIntValue());
        return true;
    }
    if (name == "download")
    {
        pane.downloadButton().triggerClick();
        return true;
    }
    if (name == "cancel")
    {
        auto* progress = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        if (progress == nullptr || !hasProgressBar(*progress) || !juce::File(argument).exists())
            return false;
        if (auto* button = firstTextButton(*progress))
            button->triggerClick();
        return true;
    }
    if (name == "quit")
    {
        pane.quitButton().triggerClick();
        return true;
    }
    log("unknown action " + action);
    return true;
}
