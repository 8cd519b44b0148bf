#include "updater/window/DownloaderWindow.h"

#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "updater/feed/RssDataSource.h"
#include "updater/feed/UpdateFeed.h"
#include "updater/window/PackageDownload.h"

namespace
{
juce::String localized(const juce::String& key)
{
    return CGRVResource::sm_pInstance != nullptr ? CGRVResource::sm_pInstance->GetLocalizedString(key)
                                                 : juce::String();
}
} // namespace

CDownloaderWindow::CDownloaderWindow(const juce::String& folderPath)
    : juce::ThreadWithProgressWindow(localized("NorbSoftwareUpdate_Progress_Window_Title"), true, true,
                                     kStopTimeoutMs, localized("Menu_System_File_Cancel"), nullptr),
      m_sFolderPath(folderPath)
{
}

CDownloaderWindow::~CDownloaderWindow()
{
    stopThread(kStopTimeoutMs);
    // A worker stopped by force never got to remove the file it was writing.
    const juce::ScopedLock lock(m_mUnfinished);
    if (m_unfinishedFile != juce::File())
        m_unfinishedFile.deleteFile();
}

void CDownloaderWindow::run()
{
    auto* source = CRssDataSource::sm_pInstance;
    if (source == nullptr)
        return;

    const int count = source->getNumItems();
    setStatusMessage(localized("NorbSoftwareUpdate_Progress_AboutToDownload"));
    for (int row = 0; row < count; ++row)
    {
        if (threadShouldExit())
            return;
        if (source->getItemAttributeAt("ticked", row).getIntValue() == 0)
            continue;
        wait(1);
        download(source->getItemContentAt("url", row), CGRVNumberText::ReadLargeInteger(source->getItemContentAt("size", row)));
    }
}

void CDownloaderWindow::download(const juce::String& url, juce::int64 size)
{
    setProgress(0.0);
    PackageDownload::Callbacks callbacks;
    callbacks.shouldStop = [this] { return threadShouldExit(); };
    callbacks.status = [this](const juce::String& name) { setStatusMessage(name); };
    callbacks.progress = [this](double value) { setProgress(value); };
    callbacks.fileBegun = [this](const juce::File& file) {
        const juce::ScopedLock lock(m_mUnfinished);
        m_unfinishedFile = file;
    };
    callbacks.fileEnded = [this](const juce::File&) {
        const juce::ScopedLock lock(m_mUnfinished);
        m_unfinishedFile = juce::File();
    };
    PackageDownload::download(url, size, juce::File(m_sFolderPath), callbacks, UpdateFeed::isSecureFeed());
}
