#pragma once

#include "foundation/GRVListenerOwner.h"
#include "gui/library/online/TUSearchOptions.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

class CTUOnLineSearch;
class CTUOnLinePost;
class CTUOnLineUserValidation;
class CTUOnLineJob;

// How the jobs report to the client, on the pool thread. The receiver takes
// the answer over; it is null when no readable answer came.
class CTUOnLineCommandListener
{
public:
    virtual ~CTUOnLineCommandListener() = default;
    virtual void OnTUOnLineCommandSearchReturned(const juce::Uuid& searchId, CTUOnLineSearch* job,
                                                 juce::XmlElement* answer, const juce::String& words)
    {
        juce::ignoreUnused(searchId, job, words);
        delete answer;
    }
    virtual void OnTUOnLineCommandPostReturned(CTUOnLinePost* job, juce::XmlElement* answer)
    {
        juce::ignoreUnused(job);
        delete answer;
    }
    virtual void OnTUOnLineCommandUserValidationReturned(CTUOnLineUserValidation* job, juce::XmlElement* answer)
    {
        juce::ignoreUnused(job);
        delete answer;
    }
};

// The jobs one client has handed to its pool and not yet deleted. A job
// leaves it in its destructor; the client uses it to stop every callback
// before it goes away, even from a job it can no longer wait for.
struct CTUOnLineJobRegistry
{
    juce::CriticalSection m_mLock;
    std::set<CTUOnLineJob*> m_apJobs;
};

// What the four jobs share: the pool job, a list of command listeners, and
// the tie to the registry of the client that queued it.
class CTUOnLineJob : public juce::ThreadPoolJob, public CGRVListenerOwner<CTUOnLineCommandListener>
{
public:
    ~CTUOnLineJob() override;
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mLock; }

    // Enters the job into the client's registry (before it is queued).
    void AttachTo(std::shared_ptr<CTUOnLineJobRegistry> registry);

protected:
    explicit CTUOnLineJob(const juce::String& name);

    // Calls the function on every listener, under the list's own lock, so a
    // listener that removes itself waits for a call in progress to end.
    template <class Call>
    void NotifyListeners(Call call)
    {
        const juce::ScopedLock lock(GetListenerLock());
        for (int i = 0; i < GetNumListeners(); ++i)
            call(*GetListener(i));
    }

private:
    juce::CriticalSection m_mLock;
    std::shared_ptr<CTUOnLineJobRegistry> m_pRegistry;
};

// Runs one search and reports its answer, always (null without one).
class CTUOnLineSearch : public CTUOnLineJob
{
public:
    CTUOnLineSearch(const juce::String& words, const juce::Uuid& searchId, const juce::String& scope, int count,
                    Tumbra::SearchTarget target, Tumbra::SearchOrder order);
    JobStatus runJob() override;

private:
    juce::String m_sWords;
    juce::String m_sScope;
    juce::Uuid m_searchId;
    int m_iCount;
    Tumbra::SearchTarget m_target;
    Tumbra::SearchOrder m_order;
};

// Uploads one request document, signed with the logged-in account, and
// reports the answer (null when none could be read).
class CTUOnLinePost : public CTUOnLineJob
{
public:
    // Takes the document over.
    explicit CTUOnLinePost(juce::XmlElement* document);
    JobStatus runJob() override;

private:
    std::unique_ptr<juce::XmlElement> m_pDocument;
};

// Counts one download of an item; reports nothing.
class CTUOnLineFavorite : public CTUOnLineJob
{
public:
    explicit CTUOnLineFavorite(const juce::String& itemId);
    JobStatus runJob() override;

private:
    juce::String m_sItemId;
};

// Validates a user name and password hash and reports the answer, always.
class CTUOnLineUserValidation : public CTUOnLineJob
{
public:
    CTUOnLineUserValidation();
    void setUsername(const juce::String& username) { m_sUsername = username; }
    void setPassword(const juce::String& passwordHash) { m_sPassword = passwordHash; }
    JobStatus runJob() override;

    // Sends the user validation for the pair on the calling thread, over
    // https, kept on its origin; the answer root (the caller owns it), or null
    // without a readable answer. A user name that cannot go into the header
    // is not sent: the answer then says 401.
    [[nodiscard]] static juce::XmlElement* accountValidation(const juce::String& username,
                                                             const juce::String& passwordHash,
                                                             std::function<bool()> shouldAbort = {});

private:
    juce::String m_sUsername;
    juce::String m_sPassword;
};
