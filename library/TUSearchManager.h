#pragma once

#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSearch.h"
#include "foundation/GRVSingleton.h"
#include "library/TUOnLineClient.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTULibData;
class CTUSearchManager;

// The ids of the searches started and not yet answered, in the order they
// were started. Its lock serialises the delivery of results.
class CSearchIdList
{
public:
    void add(const juce::Uuid& id);
    // Whether the id is the last one added (false when empty).
    bool isLatest(const juce::Uuid& id) const;
    // Removes the last entry equal to the id, if any.
    void remove(const juce::Uuid& id);
    bool contains(const juce::Uuid& id) const;
    void lock() const { m_mLock.enter(); }
    void unLock() const { m_mLock.exit(); }

private:
    std::vector<juce::Uuid> m_aIds;
    juce::CriticalSection m_mLock;
};

// The entries of a source list as a search starts, for the search thread to
// read instead of a copy of the list made on the message thread: each entry
// is retained, and read under the lock that guards edits of the tree, a slice
// at a time, so that neither thread holds the other up for long. Entries that
// leave the list meanwhile are still searched, as a copy would have been.
class CTUSearchSource
{
public:
    // Made on the message thread. Only items with an element are kept. Taken
    // later, the source only retains the list, and its entries are taken by
    // TakeEntries on the search thread as the pass begins: retaining 100,000
    // entries is not a step for the message thread.
    CTUSearchSource(const CTULibData& list, juce::CriticalSection& treeLock, bool takenLater = false);
    // Gives the entries and the list back under the tree's lock.
    ~CTUSearchSource();
    // Takes the list's entries, under the tree's lock, when not taken yet.
    void TakeEntries();

    CTUSearchSource(const CTUSearchSource&) = delete;
    CTUSearchSource& operator=(const CTUSearchSource&) = delete;

    std::size_t size() const noexcept { return m_apEntries.size(); }
    // Puts in front of the result's children, in list order, the copies of
    // the entries [from, to) whose search text (see
    // CTUSearchXmlTree::MakeSearchText) matches, each as the list copy for a
    // search would hold it: an alias with its own "ID" and "OriginalID",
    // every entry with its "Order", and with the list's "Place". Takes the
    // tree's lock for the whole slice.
    void CopyMatches(std::size_t from, std::size_t to, const std::function<bool(std::string_view)>& matches,
                     juce::XmlElement& result) const;

private:
    juce::XmlElement* CopyEntry(const CTULibData& entry) const;

    void takeEntries();

    std::vector<CTULibData*> m_apEntries;
    juce::String m_sPlace;
    juce::CriticalSection& m_treeLock;
    CTULibData* m_pList = nullptr; // until the entries are taken
};

// One local search at a time through the items of a source list, on its own
// thread. A new search never waits: it is left for the thread, and stops a
// pass over a list source at its next slice (the pass's result could only be
// dropped) or follows a pass over an element; only the latest search left
// waits, the others are dropped.
class CTUSearchXmlTree : public CGRVSearchXmlTree
{
public:
    static const char* const sm_asSearchTarget[5];

    CTUSearchXmlTree();
    ~CTUSearchXmlTree() override;

    void run() override;
    // Takes the element over and searches it for the words; with no words
    // or no element only tells its listeners the search finished.
    void Search(juce::String words, juce::XmlElement* element, juce::Uuid& searchId) override;
    // The same over a copy of a list node's element.
    void Search(juce::String words, CTULibData* list, juce::Uuid& searchId);
    // The same over a list's entries.
    void Search(juce::String words, std::unique_ptr<CTUSearchSource> source, const juce::Uuid& searchId);
    // Makes the entries' search texts ahead of the first search, at low
    // priority, so that it does not pay for them; answers nothing. Does
    // nothing while a pass runs; a search started meanwhile stops it.
    void Prepare(std::unique_ptr<CTUSearchSource> source);
    // A search, not the preparing pass, is running or waiting.
    bool IsSearching() const { return isThreadRunning() && !m_bPreparing; }

    // The pass itself: the "Library" element of the children of source that
    // hold every word (split at spaces) in one of the searched attributes,
    // ignoring case.
    static std::unique_ptr<juce::XmlElement> SearchElement(const juce::String& words, const juce::XmlElement& source,
                                                           const juce::Uuid& searchId);
    // The same pass over a list's entries, a slice at a time; null when
    // stopped asks it to give up between two slices.
    static std::unique_ptr<juce::XmlElement> SearchSource(const juce::String& words, const CTUSearchSource& source,
                                                          const juce::Uuid& searchId,
                                                          const std::function<bool()>& stopped = {});
    // Makes every entry's search text, a slice at a time; false when stopped
    // asked it to give up between two slices.
    static bool PrepareSource(const CTUSearchSource& source, const std::function<bool()>& stopped = {});
    // What a search reads of an item: its searched attributes, each with its
    // letters folded to lower case in UTF-8 and ended by a NUL. A list's
    // entries keep theirs (CTULibData::GetDerivedText) from one search to
    // the next.
    static void MakeSearchText(const juce::XmlElement& item, std::string& text);
    // Entries read under one hold of the tree's lock: well under a millisecond.
    static constexpr std::size_t kEntriesPerSlice = 1024;

private:
    struct Pass
    {
        juce::String words;
        std::unique_ptr<juce::XmlElement> element;
        std::unique_ptr<CTUSearchSource> list;
        juce::Uuid searchId;
        bool preparing = false;
    };
    // Leaves the pass for the thread, in place of any waiting, and starts
    // the thread when it is not at work.
    void Leave(std::unique_ptr<Pass> pass);
    void Run(Pass& pass);

    juce::CriticalSection m_mPasses;
    std::unique_ptr<Pass> m_pNext;  // under m_mPasses
    bool m_bWorking = false;        // under m_mPasses: the thread takes passes until none waits
    std::atomic<bool> m_bStopPass { false };  // a pass waits: the running list pass gives up
    std::atomic<bool> m_bPreparing { false }; // the running or last pass only made the texts
};

class CTUSearchListener
{
public:
    virtual ~CTUSearchListener() = default;
    // The element stays the manager's and is deleted after the call.
    virtual void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement*, const juce::Uuid&) {}
    virtual void OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String&) {}
    virtual void OnTUUploadFinished(CTUSearchManager*, int) {}
};

// Where searches start and their results come back: local searches on the
// search thread, online searches, uploads and download counts through the
// online client. Results of a search that is no longer the latest are
// dropped. Listeners are called on the thread that delivered the result,
// with the id list's lock held.
class CTUSearchManager : public CGRVSingleton<CTUSearchManager>,
                         public CGRVListenerOwner<CTUSearchListener>,
                         public CGRVSearchXmlTreeListener,
                         public CTUOnLineClientListener
{
public:
    enum SearchScope
    {
        SearchScopeAll = 0,
        SearchScopeArtist = 1,
        SearchScopeSong = 2,
        SearchScopeGuitarist = 3,
        SearchScopeAlbum = 4,
        SearchScopeGenre = 5
    };

    ~CTUSearchManager() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

    // The online client; until one is set, online searches return the null id.
    void SetOnLineClient(std::unique_ptr<CTUOnLineClient> client);

    // A local search over the element (taken over unless the null id comes
    // back: empty words or no element).
    juce::Uuid Search(const juce::String& words, juce::XmlElement* element, const juce::Uuid& id,
                      const juce::String& listId);
    // The same over a list's entries (taken over unless the null id comes back).
    juce::Uuid Search(const juce::String& words, std::unique_ptr<CTUSearchSource>& source, const juce::Uuid& id);
    // Has the list's entries ready for a first search soon (see
    // CTUSearchXmlTree::Prepare).
    void PrepareLocalSearch(std::unique_ptr<CTUSearchSource> source);
    juce::Uuid Search(const juce::String& words, const juce::Uuid& id, const juce::String& listId, int scope,
                      int count, int target, int order);
    static juce::String GetSearchScope(int scope);

    void SetSearchWords(const juce::String& words, bool notify);
    const juce::String& GetSearchWords() const noexcept { return m_sSearchWords; }
    void UploadProgram(const std::vector<juce::XmlElement*>& items);
    void UpDownloadCount(const juce::String& itemId);
    // 2 while an online search runs, plus 1 while the local one does.
    int IsSearching() const;

    void OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement* result, const juce::Uuid& id) override;
    void OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* result) override;
    void OnTUOnLinePostReturned(int status) override;

    CTUSearchXmlTree& GetSearchTree() noexcept { return m_tree; }

private:
    friend class CGRVSingleton<CTUSearchManager>;
    CTUSearchManager();

    void Deliver(const juce::Uuid& id, juce::XmlElement* result);
    static void XmlElementMerger(std::unique_ptr<juce::XmlElement>& merged, std::unique_ptr<juce::XmlElement> element);

    template <class Call>
    void Notify(Call call)
    {
        const juce::ScopedLock lock(sm_mCritical);
        for (int i = 0; i < GetNumListeners(); ++i)
            if (auto* listener = GetListener(i))
                call(*listener);
    }

    juce::String m_sSearchWords;
    CTUSearchXmlTree m_tree;
    std::unique_ptr<CTUOnLineClient> m_pOnLine;
    CSearchIdList m_idList;
    std::unique_ptr<juce::XmlElement> m_pMergedResult;
};
