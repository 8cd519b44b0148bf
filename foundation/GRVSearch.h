#pragma once

#include "foundation/GRVListenerOwner.h"

#include <juce_core/juce_core.h>

#include <memory>

class CGRVSearchXmlTree;
class CGRVSearchDB;

class CGRVSearchXmlTreeListener
{
public:
    virtual ~CGRVSearchXmlTreeListener() = default;
    // A search produced its result; called on the search thread.
    virtual void OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement*, const juce::Uuid&) {}
    // A search ended; called on the search thread (or at once by Search when
    // there was nothing to search).
    virtual void OnGRVSearchFinished(CGRVSearchXmlTree*) {}
};

// The base of searches through an XML tree on a thread of their own. A
// derived class implements Search (stop a running search, store the text,
// the tree and the identifier, start the thread) and run (walk the tree and
// report), and stops its thread in its own destructor.
class CGRVSearchXmlTree : public juce::Thread, public CGRVListenerOwner<CGRVSearchXmlTreeListener>
{
public:
    explicit CGRVSearchXmlTree(int kind);
    ~CGRVSearchXmlTree() override;

    void run() override = 0;
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mCritical; }
    virtual void Search(juce::String text, juce::XmlElement* tree, juce::Uuid& searchId) = 0;

    int GetKind() const noexcept { return m_iKind; }
    const juce::Uuid& GetID() const noexcept { return m_id; }

protected:
    // Tell every listener, in list order, under the search's lock.
    void NotifyResultReturned(juce::XmlElement* result, const juce::Uuid& searchId);
    void NotifyFinished();

    juce::String m_sSearchText;
    juce::XmlElement* m_pTree = nullptr; // owned by the caller
    juce::CriticalSection m_mCritical;

private:
    const juce::Uuid m_id;
    const int m_iKind;
};

class CGRVSearchDBListener
{
public:
    virtual ~CGRVSearchDBListener() = default;
    // The answer of a search, or null when the fetch or the parse failed.
    // Called on the search thread; a listener that keeps the element takes
    // it over and deletes it.
    virtual void OnGRVSearchResultsReturned(CGRVSearchDB*, juce::XmlElement*) {}
};

// Asks a web endpoint for an XML answer to a query text, on a thread of its
// own: the endpoint is fetched with the query parameter "q" and the answer
// handed to every listener.
class CGRVSearchDB : public juce::Thread, public CGRVListenerOwner<CGRVSearchDBListener>
{
public:
    CGRVSearchDB(int kind, const juce::String& endpoint);
    ~CGRVSearchDB() override;

    // Stops a running search (waiting up to a second), then searches for the text.
    void Search(const juce::String& query);

    void run() override;
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mCritical; }

    int GetKind() const noexcept { return m_iKind; }

    // How long a search may take to connect before it gives up.
    static constexpr int kConnectTimeoutMs = 10000;
    // How long Search and the destructor wait for a running search to stop.
    static constexpr int kStopTimeoutMs = 1000;
    // Answers longer than this are refused unread: a result list is a few
    // kilobytes.
    static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

private:
    void StopSearch();
    // The answer's body, or nothing when the fetch failed or was stopped.
    std::unique_ptr<juce::XmlElement> Fetch(const juce::URL& url);

    juce::String m_sQuery;
    const juce::String m_sEndpoint;
    const int m_iKind;
    juce::CriticalSection m_mCritical;

    // The request in flight, so that a stop can cut it short.
    juce::CriticalSection m_mStreamLock;
    juce::WebInputStream* m_pStream = nullptr;
};
