#pragma once

#include "foundation/GRVListenerOwner.h"
#include "gui/library/online/TUOnLineJobs.h"
#include "gui/library/online/TUSearchOptions.h"
#include "gui/library/online/TUTumbraNetAPIParser.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// What the online client reports to its users, on its pool thread. A
// listener that touches views posts a message to the message thread.
class CTUOnLineListener
{
public:
    virtual ~CTUOnLineListener() = default;
    // The receiver owns the "Library" element of the answer.
    virtual void OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* library)
    {
        juce::ignoreUnused(searchId);
        delete library;
    }
    virtual void OnTUOnLinePostReturned(int status) { juce::ignoreUnused(status); }
    // Declared for edit and delete answers; the client never calls them.
    virtual void OnTUOnLineEditReturned(juce::XmlElement* element) { juce::ignoreUnused(element); }
    virtual void OnTUOnLineDeleteReturned(juce::XmlElement* element) { juce::ignoreUnused(element); }
    virtual void OnTUOnLineUserValidationFinished(CTUTumbraNetAPIParser::TumbraNetAPIStatusCodes status)
    {
        juce::ignoreUnused(status);
    }
};

// The online exchange client. Every request becomes a job on the client's
// one pool thread, so requests run strictly in the order they were made and
// the caller never waits; the answers come back converted (search results
// into library items, upload and login answers into status codes) to the
// listeners, on the pool thread.
//
// Destroying the client drops the queued jobs unrun, tells a running job to
// stop and waits up to 2000 ms for it. From the moment destruction starts no
// job calls back, not even one that outlives the wait.
class CTUOnLine : public CGRVListenerOwner<CTUOnLineListener>, public CTUOnLineCommandListener
{
public:
    static constexpr int kStopTimeoutMs = 2000;

    explicit CTUOnLine(int unused = 0);
    ~CTUOnLine() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &m_mLock; }

    void OnTUOnLineCommandSearchReturned(const juce::Uuid& searchId, CTUOnLineSearch* job, juce::XmlElement* answer,
                                         const juce::String& words) override;
    void OnTUOnLineCommandPostReturned(CTUOnLinePost* job, juce::XmlElement* answer) override;
    void OnTUOnLineCommandUserValidationReturned(CTUOnLineUserValidation* job, juce::XmlElement* answer) override;

    // All return at once; they may be called from any thread.
    void Search(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope, int count,
                Tumbra::SearchTarget target, Tumbra::SearchOrder order);
    // The request document is built here, from deep copies of the items in
    // order, so the caller may free them as soon as this returns.
    void Post(const std::vector<juce::XmlElement*>& items);
    void UpDownloadCount(const juce::String& itemId);
    void UserValidation(const juce::String& username, const juce::String& passwordHash);
    // True while any job, of any kind, is queued or running.
    bool IsSearching() const;

    // The extra request headers as lines ending in CR LF: the User-Agent,
    // and with a credential the X-WSSE token of the logged-in account, read
    // at the moment of the call. Empty when the account's user name cannot
    // be sent.
    static juce::String GetRequiredHeadersForTumbraOnlineAPI(bool withCredential);
    // Both headers, the token made from the given pair.
    static juce::String GetRequiredHeadersForTumbraOnlineAPI(const juce::String& username,
                                                             const juce::String& passwordHash);

    // The answer of a search turned into the "Library" element the client
    // reports: "Name" the words, "SearchID" the id, "Place" "Online", and
    // every "Item" of the results, marked "Place" "Online". Takes the answer
    // over (null gives an empty library).
    static std::unique_ptr<juce::XmlElement> CreateLibraryFromSearchAnswer(const juce::Uuid& searchId,
                                                                           const juce::String& words,
                                                                           std::unique_ptr<juce::XmlElement> answer);

private:
    void Queue(CTUOnLineJob* job);

    template <class Call>
    void NotifyListeners(Call call)
    {
        const juce::ScopedLock lock(GetListenerLock());
        for (int i = 0; i < GetNumListeners(); ++i)
            call(*GetListener(i));
    }

    juce::CriticalSection m_mLock;
    std::shared_ptr<CTUOnLineJobRegistry> m_pRegistry = std::make_shared<CTUOnLineJobRegistry>();
    std::unique_ptr<juce::ThreadPool> m_pPool;
};
