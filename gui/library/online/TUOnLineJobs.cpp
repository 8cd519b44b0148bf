/*
 * Runs the requests to the exchange service as pool jobs: each runJob takes an address and headers
 * from TUOnLineRequest, sends, and, except for the favorite job, hands the answer to the
 * listeners. Search and favorite go to the ordinary address without a credential; post and user
 * validation go to the secure address with one. AttachTo has to come before a job is queued, and
 * the destructor takes the job out of the registry again. Both change the set under the registry's
 * own lock, since client and pool threads share it.
 */
#include "gui/library/online/TUOnLineJobs.h"

#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TumbraOnlineAPI.h"

CTUOnLineJob::CTUOnLineJob(const juce::String& name) : juce::ThreadPoolJob(name) {}

CTUOnLineJob::~CTUOnLineJob()
{
    // A job that was never attached has no registry to leave. The job's own share keeps the
    // registry, and with it this lock, alive until the body has ended, even when the client has
    // already dropped its share.
    if (m_pRegistry != nullptr)
    {
        const juce::ScopedLock lock(m_pRegistry->m_mLock);
        m_pRegistry->m_apJobs.erase(this);
    }
}

void CTUOnLineJob::AttachTo(std::shared_ptr<CTUOnLineJobRegistry> registry)
{
    // The pointer is stored first because the lock lives inside the registry, so a null registry
    // must not be passed. Attach a job only once: the destructor leaves just the registry stored
    // last.
    m_pRegistry = std::move(registry);
    const juce::ScopedLock lock(m_pRegistry->m_mLock);
    m_pRegistry->m_apJobs.insert(this);
}

CTUOnLineSearch::CTUOnLineSearch(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope,
                                 int count, Tumbra::SearchTarget target, Tumbra::SearchOrder order)
    : CTUOnLineJob("Search"),
      m_sWords(words),
      m_sScope(scope),
      m_searchId(searchId),
      m_iCount(count),
      m_target(target),
      m_order(order)
{
}

juce::ThreadPoolJob::JobStatus CTUOnLineSearch::runJob()
{
    const auto words = m_sWords.trim();
    std::unique_ptr<juce::XmlElement> answer;
    const auto base = TUOnLineRequest::serviceAddress();
    // With no usable address nothing is sent, and the answer stays null for the listeners below.
    if (const auto headers = TUOnLineRequest::requiredHeaders(false); base.isNotEmpty() && headers)
    {
        const auto query = TUOnLineRequest::encodeParameters(
            TUOnLineRequest::searchParameters(words, m_sScope, m_iCount, m_target, m_order));
        // shouldExit is passed down so that a transfer in progress can learn that the pool wants
        // this job to end.
        answer = TUOnLineRequest::send(base + TUOnLineRequest::kSearchPath + "?" + query, *headers, nullptr, false,
                                       [this] { return shouldExit(); })
                     .answer;
    }
    // release() gives the answer to the first listener and leaves null for a second one. With no
    // listener the unique_ptr deletes it at the end of the method.
    NotifyListeners([&](CTUOnLineCommandListener& listener) {
        listener.OnTUOnLineCommandSearchReturned(m_searchId, this, answer.release(), words);
    });
    return jobHasFinished;
}

CTUOnLinePost::CTUOnLinePost(juce::XmlElement* document) : CTUOnLineJob("Post"), m_pDocument(document) {}

juce::ThreadPoolJob::JobStatus CTUOnLinePost::runJob()
{
    std::unique_ptr<juce::XmlElement> answer;
    // The upload carries the credential: it goes to the secure address.
    const auto base = TUOnLineRequest::secureServiceAddress();
    auto* account = Tumbra::TumbraOnlineAPI::getInstance()->getUser();
    const auto headers = TUOnLineRequest::requiredHeaders(true, account->getUsername(), account->getPassword());
    // The name is checked before the address, so a name that cannot be sent yields 401 even when
    // the secure address is missing too. In both cases an answer made locally takes the place of
    // the service's.
    if (!headers)
    {
        answer = TUOnLineRequest::refusedCredentialAnswer();
    }
    else if (base.isEmpty())
    {
        answer = TUOnLineRequest::unsentCredentialAnswer();
    }
    else
    {
        const auto body = TUOnLineRequest::postBody(*m_pDocument);
        answer = TUOnLineRequest::send(base + TUOnLineRequest::kPostPath, *headers, &body, true,
                                       [this] { return shouldExit(); })
                     .answer;
    }
    // Also without a connection: the user is told of the problem rather
    // than left waiting for an answer that never comes.
    NotifyListeners([&](CTUOnLineCommandListener& listener) {
        listener.OnTUOnLineCommandPostReturned(this, answer.release());
    });
    return jobHasFinished;
}

CTUOnLineFavorite::CTUOnLineFavorite(const juce::String& itemId)
    : CTUOnLineJob("Favorite"), m_sItemId(itemId.trim())
{
}

juce::ThreadPoolJob::JobStatus CTUOnLineFavorite::runJob()
{
    const auto base = TUOnLineRequest::serviceAddress();
    // The outcome is dropped on purpose of the interface: a count that could not be sent goes
    // unnoticed by the client.
    if (const auto headers = TUOnLineRequest::requiredHeaders(false); base.isNotEmpty() && headers)
        TUOnLineRequest::send(base + TUOnLineRequest::kFavoritePath + "?"
                                  + TUOnLineRequest::encodeParameters({{"id", m_sItemId}}),
                              *headers, nullptr, false, [this] { return shouldExit(); });
    return jobHasFinished;
}

CTUOnLineUserValidation::CTUOnLineUserValidation() : CTUOnLineJob("UserValidation") {}

juce::ThreadPoolJob::JobStatus CTUOnLineUserValidation::runJob()
{
    // The name and hash are read here without a lock, so both setters must be called before the
    // job is queued.
    std::unique_ptr<juce::XmlElement> answer(
        accountValidation(m_sUsername, m_sPassword, [this] { return shouldExit(); }));
    NotifyListeners([&](CTUOnLineCommandListener& listener) {
        listener.OnTUOnLineCommandUserValidationReturned(this, answer.release());
    });
    return jobHasFinished;
}

juce::XmlElement* CTUOnLineUserValidation::accountValidation(const juce::String& username,
                                                             const juce::String& passwordHash,
                                                             std::function<bool()> shouldAbort)
{
    const auto headers = TUOnLineRequest::requiredHeaders(true, username, passwordHash);
    if (!headers)
        return TUOnLineRequest::refusedCredentialAnswer().release();
    const auto base = TUOnLineRequest::secureServiceAddress();
    if (base.isEmpty())
        return TUOnLineRequest::unsentCredentialAnswer().release();
    // Only the answer leaves this call. The connected flag is dropped with the outcome, so null
    // stands for a failed connection as well as for an unreadable body.
    return TUOnLineRequest::send(base + TUOnLineRequest::kUserPath, *headers, nullptr, true, std::move(shouldAbort))
        .answer.release();
}
