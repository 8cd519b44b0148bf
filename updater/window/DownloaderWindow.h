#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Downloads the ticked packages one after the other into a folder, on a
// worker thread under a modal progress window with a Cancel button. Every
// package shows its own progress and its file name as the status.
//
// A package stopped by Cancel, a failed one, and one whose worker had to be
// stopped by force leave no file behind; completed packages stay.
class CDownloaderWindow : public juce::ThreadWithProgressWindow
{
public:
    explicit CDownloaderWindow(const juce::String& folderPath);
    ~CDownloaderWindow() override;

    void run() override;

    // Fetches one package into the folder.
    void download(const juce::String& url, juce::int64 size);

    // How long the worker is given to stop after a cancel.
    static constexpr int kStopTimeoutMs = 10000;

private:
    const juce::String m_sFolderPath;
    juce::CriticalSection m_mUnfinished;
    juce::File m_unfinishedFile;
};
