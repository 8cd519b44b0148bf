/*
 * Carries out the scripted test actions on the updater window, one per call of runAction. The
 * window is asked for anew on each call, so an action that comes before it exists returns false,
 * which means not done yet. Clicks go through the real buttons, and what the window shows is
 * written to the log for the test to compare.
 */
#include "updater/window/TestHook.h"

#include "updater/feed/RssDataSource.h"
#include "updater/window/MainWindow.h"

std::unique_ptr<CUpdaterTestHook> CUpdaterTestHook::fromEnvironment(WindowSource window)
{
    juce::File log;
    juce::String actions;
    if (!readEnvironment("TUMBRA_UPDATER_TEST_LOG", "TUMBRA_UPDATER_TEST_ACTIONS", log, actions))
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<CUpdaterTestHook>(new CUpdaterTestHook(log, actions, std::move(window)));
}

CUpdaterTestHook::CUpdaterTestHook(const juce::File& logFile, const juce::String& actions, WindowSource window)
    : CGRVTestHook(logFile, actions), m_window(std::move(window))
{
}

juce::Component* CUpdaterTestHook::getWindow()
{
    return m_window ? m_window() : nullptr;
}

bool CUpdaterTestHook::runAction(const juce::String& action)
{
    auto* shown = m_window ? m_window() : nullptr;
    if (shown == nullptr)
        return false;
    auto& window = *shown;
    // "tick=3" gives "tick" and "3"; "quit" has no "=", so the name is the whole text and the
    // argument is empty. Only the first "=" splits, so a file path may contain others.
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
        // FileOutputStream appends to an existing file, so an old image left in place would stay
        // in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out(file);
        if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, out))
            log("snapshot failed " + argument);
        return true;
    }
    if (name == "tick")
    {
        // Column 1 holds the tick box; a cell without a button is passed over and the action still
        // counts as done.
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
        // triggerClick only posts the click, so this returns before the button's handler runs, and
        // a modal window opened there does not hold up the action.
        pane.downloadButton().triggerClick();
        return true;
    }
    if (name == "cancel")
    {
        auto* progress = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        if (progress == nullptr || !hasProgressBar(*progress) || !juce::File(argument).exists())
            return false;
        // Remembered before the click; the SafePointer turns null when the window is deleted,
        // which is what "cancelled" waits for. With no earlier "cancel" it is null from the start,
        // so "cancelled" is done at once.
        m_cancelledProgress = progress;
        if (auto* button = firstTextButton(*progress))
            button->triggerClick();
        return true;
    }
    if (name == "cancelled")
        return m_cancelledProgress == nullptr;
    if (name == "quit")
    {
        pane.quitButton().triggerClick();
        return true;
    }
    log("unknown action " + action);
    // Counts as done, since false would mean waiting for a name that never becomes known.
    return true;
}
