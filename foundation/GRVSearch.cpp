/*
 * Runs searches on threads of their own and reports to listeners from those threads. The tree
 * search supplies only the notifications, leaving the walk to derived classes. The web search
 * stores the query, starts its thread, fetches and parses the answer there and hands it on. One
 * lock guards the query and the notifications, another the pointer to the request in flight.
 */
#include "foundation/GRVSearch.h"

#include "foundation/GRVXmlFile.h"

CGRVSearchXmlTree::CGRVSearchXmlTree(int kind)
    : juce::Thread("CGRVSearchXmlTree")
    , m_iKind(kind)
{
}

// Stopping the thread here would be too late, as the derived part that run works on is already
// destroyed.
CGRVSearchXmlTree::~CGRVSearchXmlTree() = default;

void CGRVSearchXmlTree::NotifyResultReturned(juce::XmlElement* result, const juce::Uuid& searchId)
{
    // The lock is re-entrant, so a listener may take it again on this thread, but it must not wait
    // here for another thread that needs it.
    const juce::ScopedLock lock(m_mCritical);
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnGRVSearchResultReturned(this, result, searchId);
}

void CGRVSearchXmlTree::NotifyFinished()
{
    const juce::ScopedLock lock(m_mCritical);
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnGRVSearchFinished(this);
}

CGRVSearchDB::CGRVSearchDB(int kind, const juce::String& endpoint)
    : juce::Thread("CGRVSearchDB")
    , m_sEndpoint(endpoint)
    , m_iKind(kind)
{
}

CGRVSearchDB::~CGRVSearchDB()
{
    StopSearch();
}

void CGRVSearchDB::StopSearch()
{
    {
        // Flag and pointer are handled under one lock, so either Fetch sees the flag before it
        // publishes its stream, or the stream is found here and cancelled.
        const juce::ScopedLock lock(m_mStreamLock);
        signalThreadShouldExit();
        if (m_pStream != nullptr)
            m_pStream->cancel();
    }
    // Waits with the stream lock released, because Fetch needs that lock to withdraw its pointer
    // before the thread can end.
    stopThread(kStopTimeoutMs);
}

void CGRVSearchDB::Search(const juce::String& query)
{
    if (isThreadRunning())
        StopSearch();
    {
        const juce::ScopedLock lock(m_mCritical);
        m_sQuery = query;
    }
    startThread();
}

std::unique_ptr<juce::XmlElement> CGRVSearchDB::Fetch(const juce::URL& url)
{
    juce::WebInputStream stream(url, false);
    stream.withConnectionTimeout(kConnectTimeoutMs);
    {
        const juce::ScopedLock lock(m_mStreamLock);
        if (threadShouldExit())
            return {};
        m_pStream = &stream;
    }

    juce::MemoryOutputStream body;
    if (stream.connect(nullptr) && stream.getStatusCode() == 200)
    {
        char buffer[8192];
        while (!threadShouldExit() && !stream.isExhausted())
        {
            const int read = stream.read(buffer, static_cast<int>(sizeof buffer));
            if (read <= 0)
                break;
            body.write(buffer, static_cast<std::size_t>(read));
            // A body past the limit stops the download here, and ParseBytes then refuses it for
            // its size, giving null.
            if (body.getDataSize() > kMaxAnswerBytes)
                break;
        }
    }
    const bool complete = stream.getStatusCode() == 200 && !stream.isError() && !threadShouldExit();
    {
        // The stream is a local, so its pointer must be withdrawn before this function returns.
        const juce::ScopedLock lock(m_mStreamLock);
        m_pStream = nullptr;
    }
    if (!complete)
        return {};
    return CGRVXmlFile::ParseBytes(body.getData(), body.getDataSize(), kMaxAnswerBytes);
}

void CGRVSearchDB::run()
{
    juce::String query;
    {
        const juce::ScopedLock lock(m_mCritical);
        query = m_sQuery;
    }
    // The text goes out as stored; the URL class escapes it.
    auto answer = Fetch(juce::URL(m_sEndpoint).withParameter("q", query));
    // A stopped search reports nothing, whereas a failed one still reaches the listeners, with
    // null.
    if (threadShouldExit())
        return;

    // Each listener that keeps the element takes it; the list is walked under
    // the search's lock so that no listener goes away in the middle.
    const juce::ScopedLock lock(m_mCritical);
    if (GetNumListeners() == 0)
        return; // nobody to take the answer: it goes with this frame
    auto* element = answer.release();
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnGRVSearchResultsReturned(this, element);
}
