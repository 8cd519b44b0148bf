#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

// What a start from the library's cache brought back
// (LibraryAutosave::changesInCache), worked out on a thread of its own: both
// files of a large library take far longer to read than a start may wait.
// The answer is told on the message thread once it is ready; destroyed
// before that, the reader waits for the comparison to end and tells nothing.
// Made and destroyed on the message thread.
class LibraryChangesReader : private juce::Thread, private juce::AsyncUpdater
{
public:
    using Teller = std::function<void(const juce::StringArray& changes)>;

    LibraryChangesReader(juce::String cachePath, juce::String libraryPath, Teller tell);
    ~LibraryChangesReader() override;

    // The answer was told.
    bool hasTold() const noexcept { return m_bTold; }

private:
    void run() override;
    void handleAsyncUpdate() override;

    const juce::String m_sCachePath;
    const juce::String m_sLibraryPath;
    Teller m_tell;
    // Written by the thread before it asks for the update, read after.
    juce::StringArray m_changes;
    juce::CriticalSection m_mChanges;
    bool m_bTold = false;
};
