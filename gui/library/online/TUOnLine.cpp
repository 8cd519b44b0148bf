/*
 * Turns each request into a job for a pool with a single thread and turns the answers into
 * listener calls. Requests go through Queue, which connects the job to this client before the pool
 * may start it. The job then calls back on one of the OnTUOnLineCommand methods, which take over
 * the raw answer, convert it and notify the listeners under the listener lock. Because the lock is
 * held meanwhile, a slow listener holds up other users of it.
 */
#include "gui/library/online/TUOnLine.h"

#include "gui/library/online/TUOnLineApiSchema.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TumbraOnlineAPI.h"

#include <thread>

CTUOnLine::CTUOnLine(int) : m_pPool(std::make_unique<juce::ThreadPool>(1)) {}

CTUOnLine::~CTUOnLine()
{
    // First no job may call back any more (a call in progress is waited
    // for); only then are they stopped.
    {
        const juce::ScopedLock lock(m_pRegistry->m_mLock);
        for (auto* job : m_pRegistry->m_apJobs)
            job->RemoveListener(this);
    }
    // Returns false if a job is still running after the timeout. The pool then moves to a thread
    // of its own, where -1 means waiting without a limit.
    if (!m_pPool->removeAllJobs(true, kStopTimeoutMs))
    {
        // A job that ignores the request to stop keeps its thread; the pool
        // is deleted once it has ended, away from the caller, which must
        // not wait for ever.
        std::thread([pool = m_pPool.release()] {
            pool->removeAllJobs(true, -1);
            delete pool;
        }).detach();
    }
}

// The listener and the registry are attached before addJob because the job may start at once on
// the pool thread. The true hands the job to the pool, which deletes it, so the pointer must not
// be used afterwards.
void CTUOnLine::Queue(CTUOnLineJob* job)
{
    job->AddListener(this);
    job->AttachTo(m_pRegistry);
    m_pPool->addJob(job, true);
}

void CTUOnLine::Search(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope, int count,
                       Tumbra::SearchTarget target, Tumbra::SearchOrder order)
{
    Queue(new CTUOnLineSearch(words, searchId, scope, count, target, order));
}

void CTUOnLine::Post(const std::vector<juce::XmlElement*>& items)
{
    auto* document = CTUOnLineApiSchema::CreateTumbraApiXmlConstructure();
    // Null entries are skipped. addChildElement takes ownership, which is why the caller's items
    // are copied.
    for (const auto* item : items)
        if (item != nullptr)
            document->addChildElement(new juce::XmlElement(*item));
    Queue(new CTUOnLinePost(document));
}

void CTUOnLine::UpDownloadCount(const juce::String& itemId)
{
    Queue(new CTUOnLineFavorite(itemId));
}

void CTUOnLine::UserValidation(const juce::String& username, const juce::String& passwordHash)
{
    // Name and hash are set before queuing, since the job may run as soon as it is in the pool.
    auto* job = new CTUOnLineUserValidation();
    job->setUsername(username);
    job->setPassword(passwordHash);
    Queue(job);
}

bool CTUOnLine::IsSearching() const
{
    return m_pPool->getNumJobs() > 0;
}

std::unique_ptr<juce::XmlElement> CTUOnLine::CreateLibraryFromSearchAnswer(const juce::Uuid& searchId,
                                                                           const juce::String& words,
                                                                           std::unique_ptr<juce::XmlElement> answer)
{
    // The attributes are set before the early returns, so that even a search without an answer or
    // results can be matched to its request by "SearchID".
    auto library = std::make_unique<juce::XmlElement>("Library");
    library->setAttribute("Name", words);
    library->setAttribute("SearchID", searchId.toString());
    library->setAttribute("Place", "Online");
    if (answer == nullptr)
        return library;

    // The reader owns the answer, so the items move over instead of being
    // copied: an answer of a hundred programs is large.
    CTUTumbraNetAPIParser parser(std::move(answer));
    auto* results = parser.searchResults();
    if (results == nullptr)
        return library;
    for (auto* child = results->getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is fetched first, because adding the child to the library relinks it
        // and the walk would lose its place in the results.
        auto* next = child->getNextElement();
        if (child->hasTagName("Item"))
        {
            // The false unlinks the item without deleting it. Elements with other tags stay behind
            // and are freed with the parser's answer.
            results->removeChildElement(child, false);
            child->setAttribute("Place", "Online");
            library->addChildElement(child);
        }
        child = next;
    }
    return library;
}

void CTUOnLine::OnTUOnLineCommandSearchReturned(const juce::Uuid& searchId, CTUOnLineSearch*,
                                                juce::XmlElement* answer, const juce::String& words)
{
    auto library = CreateLibraryFromSearchAnswer(searchId, words, std::unique_ptr<juce::XmlElement>(answer));
    const juce::ScopedLock lock(GetListenerLock());
    for (int i = 0; i < GetNumListeners(); ++i)
    {
        // Each listener owns what it is given: the last one gets the
        // element itself, any before it a copy.
        const bool last = i + 1 == GetNumListeners();
        // With three listeners the first two get copies and the third the original. The count is
        // read anew on each round, so if a listener is added during the last call, the loop goes
        // on with the library already given away; the newcomer then gets an empty one with the
        // same id and words.
        auto* element = library == nullptr ? CreateLibraryFromSearchAnswer(searchId, words, nullptr).release()
                        : last             ? library.release()
                                           : new juce::XmlElement(*library);
        GetListener(i)->OnTUOnLineSearchReturned(searchId, element);
    }
}

void CTUOnLine::OnTUOnLineCommandPostReturned(CTUOnLinePost*, juce::XmlElement* answer)
{
    CTUTumbraNetAPIParser parser{std::unique_ptr<juce::XmlElement>(answer)};
    int status = parser.postStatus();
    // An answer without a post status is reported by its authentication status instead, so
    // listeners get one number for either case.
    if (status == CTUTumbraNetAPIParser::NoPostStatus)
        status = parser.authStatus();
    NotifyListeners([&](CTUOnLineListener& listener) { listener.OnTUOnLinePostReturned(status); });
}

void CTUOnLine::OnTUOnLineCommandUserValidationReturned(CTUOnLineUserValidation*, juce::XmlElement* answer)
{
    CTUTumbraNetAPIParser parser{std::unique_ptr<juce::XmlElement>(answer)};
    const auto status = static_cast<CTUTumbraNetAPIParser::TumbraNetAPIStatusCodes>(parser.authStatus());
    NotifyListeners([&](CTUOnLineListener& listener) { listener.OnTUOnLineUserValidationFinished(status); });
}

juce::String CTUOnLine::GetRequiredHeadersForTumbraOnlineAPI(bool withCredential)
{
    if (!withCredential)
        return TUOnLineRequest::headerText(*TUOnLineRequest::requiredHeaders(false));
    auto* account = Tumbra::TumbraOnlineAPI::getInstance()->getUser();
    return GetRequiredHeadersForTumbraOnlineAPI(account->getUsername(), account->getPassword());
}

// If no headers can be made for this name, the result is empty as a whole; the User-Agent line is
// not returned alone.
juce::String CTUOnLine::GetRequiredHeadersForTumbraOnlineAPI(const juce::String& username,
                                                             const juce::String& passwordHash)
{
    const auto headers = TUOnLineRequest::requiredHeaders(true, username, passwordHash);
    return headers ? TUOnLineRequest::headerText(*headers) : juce::String();
}
