/*
 * Starts one search at construction and polls for its answer with a timer, because the answer is
 * delivered through a listener call while the prompt must run on the message thread. The listener
 * stores the answer under m_mAnswerLock, or raises an atomic flag when there is none. The next
 * tick then either stops quietly or compares versions and shows the prompt.
 */
#include "foundation/gui/GRVAutoUpdates.h"

#ifndef TUMBRA_SUPPORT_URL
#define TUMBRA_SUPPORT_URL ""
#endif

CGRVAutoUpdates::CGRVAutoUpdates(const juce::String& endpoint, const juce::String& currentVersion)
    : m_sCurrentVersion(currentVersion)
    , m_search(0, endpoint)
{
    // Registered before the search starts, so an early answer is not missed.
    m_search.AddListener(this);
    m_search.Search({});
    startTimer(kTimerPeriodMs);
}

CGRVAutoUpdates::~CGRVAutoUpdates()
{
    stopTimer();
    {
        // The search tells its listeners under this lock.
        const juce::ScopedLock lock(*m_search.ObtainCriticalSection());
        m_search.RemoveListener(this);
    }
    // m_search, the last member, goes first and stops its thread.
}

void CGRVAutoUpdates::OnGRVSearchResultsReturned(CGRVSearchDB*, juce::XmlElement* answer)
{
    if (answer == nullptr)
    {
        // Timers belong to the message thread; the timer stops itself on its
        // next tick.
        m_bStopTimer = true;
        return;
    }
    const juce::ScopedLock lock(m_mAnswerLock);
    // Takes ownership of the answer; a later one replaces and deletes it.
    m_pAnswer.reset(answer);
}

bool CGRVAutoUpdates::HasAnswer() const
{
    const juce::ScopedLock lock(m_mAnswerLock);
    return m_pAnswer != nullptr;
}

juce::String CGRVAutoUpdates::FindNewerVersion(const juce::XmlElement& answer, const juce::String& currentVersion)
{
    const auto* element = answer.getChildByName("version");
    const auto found = element != nullptr ? element->getStringAttribute("version") : juce::String();
    // With "1.2.0" current, "1.2.1" is returned, while "1.2.0" gives empty. A missing element or
    // attribute leaves an empty text, which never compares greater.
    return found.compare(currentVersion) > 0 ? found : juce::String();
}

void CGRVAutoUpdates::timerCallback()
{
    if (m_bStopTimer)
    {
        stopTimer();
        return;
    }

    juce::String found;
    juce::String rootName;
    {
        const juce::ScopedLock lock(m_mAnswerLock);
        if (m_pAnswer == nullptr)
            return;
        // Stopped before the prompt opens: the modal loop below keeps dispatching timers, and
        // another tick would open a second prompt.
        stopTimer();
        // Texts are copied out so that the lock is released before the modal loop, which lasts
        // until the user responds.
        found = FindNewerVersion(*m_pAnswer, m_sCurrentVersion);
        rootName = m_pAnswer->getTagName();
    }
    if (found.isEmpty())
        return;

    juce::AlertWindow window("Found the latest version", found + " " + rootName, juce::MessageBoxIconType::NoIcon);
    window.addTextBlock("AutoUpdates");
    window.addTextBlock("Message");
    window.addButton("Download", kResultDownload);
    window.addButton("Cancel", kResultCancel);
    if (window.runModalLoop() == kResultDownload)
        juce::URL(TUMBRA_SUPPORT_URL).launchInDefaultBrowser();
}
