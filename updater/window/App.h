#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CGRVInstanceLock;
class CMainWindow;
class CUpdaterTestHook;

// The updater window's application object. Started with the product word and
// the mode, it fetches the feed and shows the newer packages; in verbose mode
// it says so when the feed cannot be reached or nothing is newer. Only one
// runs at a time: a second start ends at once.
class CApp : public juce::JUCEApplication
{
public:
    CApp();
    ~CApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;

    CMainWindow* mainWindow() const noexcept { return m_pMainWindow.get(); }

private:
    std::unique_ptr<CGRVInstanceLock> m_pInstanceLock;
    std::unique_ptr<CMainWindow> m_pMainWindow;
    std::unique_ptr<CUpdaterTestHook> m_pTestHook;
};
