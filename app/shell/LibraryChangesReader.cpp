/*
 * Makes one comparison per object: the constructor starts the thread, run() stores the answer
 * under the lock and triggers the update, and handleAsyncUpdate() passes a copy to the teller.
 */
#include "app/shell/LibraryChangesReader.h"

#include "app/shell/LibraryAutosave.h"

LibraryChangesReader::LibraryChangesReader(juce::String cachePath, juce::String libraryPath, Teller tell)
    : juce::Thread("LibraryChanges")
    , m_sCachePath(std::move(cachePath))
    , m_sLibraryPath(std::move(libraryPath))
    , m_tell(std::move(tell))
{
    startThread(juce::Thread::Priority::low);
}

LibraryChangesReader::~LibraryChangesReader()
{
    // The comparison cannot be cut short: it ends within a moment even for
    // a large library.
    waitForThreadToExit(-1);
    // Only after the wait: run() triggers the update at its very end, so cancelling earlier could
    // miss it.
    cancelPendingUpdate();
}

void LibraryChangesReader::run()
{
    auto changes = LibraryAutosave::changesInCache(m_sCachePath, m_sLibraryPath);
    {
        const juce::ScopedLock lock(m_mChanges);
        m_changes = std::move(changes);
    }
    triggerAsyncUpdate();
}

void LibraryChangesReader::handleAsyncUpdate()
{
    juce::StringArray changes;
    {
        const juce::ScopedLock lock(m_mChanges);
        changes = m_changes;
    }
    // Set even without a teller.
    m_bTold = true;
    if (m_tell)
        m_tell(changes);
}
