#pragma once

#include "foundation/GRVSearch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// The older update prompt: asks an endpoint for the latest version once,
// and when the answer names a newer version than the running one, offers to
// open the maker's support web site.
class CGRVAutoUpdates : public CGRVSearchDBListener, public juce::DeletedAtShutdown, private juce::Timer
{
public:
    CGRVAutoUpdates(const juce::String& endpoint, const juce::String& currentVersion);
    ~CGRVAutoUpdates() override;

    void OnGRVSearchResultsReturned(CGRVSearchDB* search, juce::XmlElement* answer) override;

    // The version an answer offers when it is newer than the current one
    // (compared as texts, character by character); empty otherwise.
    static juce::String FindNewerVersion(const juce::XmlElement& answer, const juce::String& currentVersion);

    // Whether an answer has arrived and waits for the timer.
    bool HasAnswer() const;

    static constexpr int kTimerPeriodMs = 1000;
    static constexpr int kResultDownload = 1;
    static constexpr int kResultCancel = 2;

private:
    void timerCallback() override;

    const juce::String m_sCurrentVersion;
    mutable juce::CriticalSection m_mAnswerLock;
    std::unique_ptr<juce::XmlElement> m_pAnswer;
    std::atomic<bool> m_bStopTimer { false };
    CGRVSearchDB m_search;
};
