#include "library/TUSearchManager.h"

#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <algorithm>
#include <array>
#include <functional>

// ---------------------------------------------------------------------------
// CSearchIdList

void CSearchIdList::add(const juce::Uuid& id)
{
    const juce::ScopedLock lock(m_mLock);
    m_aIds.push_back(id);
}

bool CSearchIdList::isLatest(const juce::Uuid& id) const
{
    const juce::ScopedLock lock(m_mLock);
    return !m_aIds.empty() && m_aIds.back() == id;
}

void CSearchIdList::remove(const juce::Uuid& id)
{
    const juce::ScopedLock lock(m_mLock);
    for (auto it = m_aIds.rbegin(); it != m_aIds.rend(); ++it)
        if (*it == id)
        {
            m_aIds.erase(std::next(it).base());
            return;
        }
}

bool CSearchIdList::contains(const juce::Uuid& id) const
{
    const juce::ScopedLock lock(m_mLock);
    return std::find(m_aIds.begin(), m_aIds.end(), id) != m_aIds.end();
}

// ---------------------------------------------------------------------------
// CTUSearchSource

CTUSearchSource::CTUSearchSource(const CTULibData& list, juce::CriticalSection& treeLock)
    : m_treeLock(treeLock)
{
    const juce::ScopedLock lock(m_treeLock);
    if (const auto* xml = list.GetXml())
        m_sPlace = xml->getStringAttribute("Place");
    m_apEntries.reserve(static_cast<std::size_t>(list.GetNumChildren()));
    for (int i = 0; i < list.GetNumChildren(); ++i)
    {
        auto* child = list.GetChild(i);
        if (dynamic_cast<CTUItemData*>(child) == nullptr || child->GetXml() == nullptr)
            continue;
        child->Retain();
        m_apEntries.push_back(child);
    }
}

CTUSearchSource::~CTUSearchSource()
{
    const juce::ScopedLock lock(m_treeLock);
    for (auto* entry : m_apEntries)
        entry->Release();
}

juce::XmlElement* CTUSearchSource::CopyEntry(const CTULibData& entry) const
{
    auto* copy = CTULibraryManager::CreateXmlOfListEntry(entry);
    copy->setAttribute("Place", m_sPlace);
    return copy;
}

void CTUSearchSource::CopyMatches(std::size_t from, std::size_t to,
                                  const std::function<bool(const juce::XmlElement&)>& matches,
                                  std::vector<juce::XmlElement*>& out) const
{
    const juce::ScopedLock lock(m_treeLock);
    for (std::size_t i = from; i < to && i < m_apEntries.size(); ++i)
    {
        const auto* xml = m_apEntries[i]->GetXml();
        if (xml != nullptr && matches(*xml))
            out.push_back(CopyEntry(*m_apEntries[i]));
    }
}

// ---------------------------------------------------------------------------
// CTUSearchXmlTree

const char* const CTUSearchXmlTree::sm_asSearchTarget[5] = { "Artist", "Name", "Album", "SongName", "Genre" };

CTUSearchXmlTree::CTUSearchXmlTree() : CGRVSearchXmlTree(0) {}

CTUSearchXmlTree::~CTUSearchXmlTree()
{
    stopThread(2000);
}

void CTUSearchXmlTree::FinishRunningPass()
{
    if (m_bListPass)
        signalThreadShouldExit();
    waitForThreadToExit(-1);
    m_bListPass = false;
}

bool CTUSearchXmlTree::BeginPass(const juce::String& words, bool hasSource, const juce::Uuid& searchId)
{
    FinishRunningPass();
    if (words.isEmpty() || !hasSource)
    {
        NotifyFinished();
        return false;
    }
    m_sWords = words;
    m_searchId = searchId;
    return true;
}

void CTUSearchXmlTree::Search(juce::String words, juce::XmlElement* element, juce::Uuid& searchId)
{
    std::unique_ptr<juce::XmlElement> owned(element);
    if (!BeginPass(words, owned != nullptr, searchId))
        return;
    m_pSource = std::move(owned);
    startThread();
}

void CTUSearchXmlTree::Search(juce::String words, std::unique_ptr<CTUSearchSource> source,
                              const juce::Uuid& searchId)
{
    if (!BeginPass(words, source != nullptr, searchId))
        return;
    m_pListSource = std::move(source);
    m_bListPass = true;
    startThread();
}

void CTUSearchXmlTree::Search(juce::String words, CTULibData* list, juce::Uuid& searchId)
{
    auto* xml = list != nullptr ? list->GetXml() : nullptr;
    Search(words, xml != nullptr ? new juce::XmlElement(*xml) : nullptr, searchId);
}

namespace
{
// The lower-case letter, the same whatever the process's locale (the C
// library folds only ASCII under the "C" locale): Latin, Greek and Cyrillic
// capitals by their ranges, anything else through the C library.
juce::juce_wchar fold(juce::juce_wchar c)
{
    if (c < 128)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if ((c >= 0xc0 && c <= 0xde && c != 0xd7) || (c >= 0x391 && c <= 0x3ab && c != 0x3a2)
        || (c >= 0x410 && c <= 0x42f))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40f)
        return c + 0x50;
    if (c == 0x178)
        return 0xff;
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14a && c <= 0x177)) && c % 2 == 0)
        return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17e)) && c % 2 == 1)
        return c + 1;
    return juce::CharacterFunctions::toLowerCase(c);
}

// Whether the folded word occurs in the text, ignoring case; walks the
// text's own characters, so a search over many items allocates nothing.
bool containsFoldedWide(const juce::String& text, const std::vector<juce::juce_wchar>& word)
{
    for (auto start = text.getCharPointer(); !start.isEmpty(); ++start)
    {
        auto t = start;
        std::size_t i = 0;
        while (i < word.size() && !t.isEmpty() && fold(*t) == word[i])
        {
            ++t;
            ++i;
        }
        if (i == word.size())
            return true;
    }
    return word.empty();
}

// The same on the bytes of an ASCII text, the common case; any other text
// takes the character walk.
bool containsFolded(const juce::String& text, const std::vector<juce::juce_wchar>& word)
{
    if (word.empty())
        return true;
    if (word[0] >= 128)
        return containsFoldedWide(text, word);
    // The word's first letter in both cases, to pass over other bytes fast.
    const char lower = static_cast<char>(word[0]);
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 32) : lower;
    for (const char* start = text.getCharPointer().getAddress(); *start != 0; ++start)
    {
        if (static_cast<unsigned char>(*start) >= 128)
            return containsFoldedWide(text, word);
        if (*start != lower && *start != upper)
            continue;
        std::size_t i = 1;
        while (i < word.size() && start[i] != 0 && static_cast<unsigned char>(start[i]) < 128
               && fold(static_cast<juce::juce_wchar>(start[i])) == word[i])
            ++i;
        if (i == word.size())
            return true;
    }
    return false;
}
} // namespace

namespace
{
// Whether an item holds every word of a search in one of the searched
// attributes. The attribute names of an element are pooled by the framework,
// as are these, so an attribute is told by the address of its name's text:
// one walk of the item's attributes, no text compared.
class WordMatcher
{
public:
    explicit WordMatcher(const juce::String& words)
    {
        // Only the space separates words: a tab stays inside its word.
        juce::StringArray kept;
        kept.addTokens(words, " ", {});
        for (auto& word : kept)
            word = word.trim();
        kept.removeEmptyStrings();
        for (const auto& word : kept)
        {
            m_words.emplace_back();
            for (auto c = word.getCharPointer(); !c.isEmpty(); ++c)
                m_words.back().push_back(fold(*c));
        }
        for (std::size_t i = 0; i < kTargets; ++i)
        {
            m_targets[i] = juce::Identifier(CTUSearchXmlTree::sm_asSearchTarget[i]);
            m_names[i] = m_targets[i].getCharPointer().getAddress();
        }
    }

    bool operator()(const juce::XmlElement& item) const
    {
        if (m_words.empty())
            return true;
        std::array<const juce::String*, kTargets> values {};
        // Up to the first empty name, which only an index past the last
        // attribute gives: counting them first would walk the list once more.
        for (int i = 0;; ++i)
        {
            const auto& attributeName = item.getAttributeName(i);
            if (attributeName.isEmpty())
                break;
            const char* name = attributeName.getCharPointer().getAddress();
            for (std::size_t t = 0; t < kTargets; ++t)
                if (name == m_names[t])
                {
                    if (values[t] == nullptr) // the first of a repeated name, as a lookup finds
                        values[t] = &item.getAttributeValue(i);
                    break;
                }
        }
        return std::all_of(m_words.begin(), m_words.end(), [&](const auto& word) {
            return std::any_of(values.begin(), values.end(),
                               [&](const juce::String* value) { return value != nullptr && containsFolded(*value, word); });
        });
    }

private:
    static constexpr std::size_t kTargets = std::size(CTUSearchXmlTree::sm_asSearchTarget);
    std::vector<std::vector<juce::juce_wchar>> m_words;
    std::array<juce::Identifier, kTargets> m_targets; // keeps the pooled names alive
    std::array<const char*, kTargets> m_names {};
};

std::unique_ptr<juce::XmlElement> resultElement(const juce::String& words, const juce::Uuid& searchId)
{
    auto result = std::make_unique<juce::XmlElement>("Library");
    result->setAttribute("Name", words);
    result->setAttribute("SearchID", Tumbra::IdentifierToText(searchId));
    result->setAttribute("Place", "Local");
    return result;
}

// Prepending from the end is immediate; appending walks the list.
void takeInOrder(juce::XmlElement& result, const std::vector<juce::XmlElement*>& copies)
{
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        result.prependChildElement(*it);
}
} // namespace

std::unique_ptr<juce::XmlElement> CTUSearchXmlTree::SearchElement(const juce::String& words,
                                                                  const juce::XmlElement& source,
                                                                  const juce::Uuid& searchId)
{
    const WordMatcher matches(words);
    auto result = resultElement(words, searchId);
    const juce::String place = source.getStringAttribute("Place");
    std::vector<juce::XmlElement*> copies;
    for (auto* child : source.getChildIterator())
    {
        if (!matches(*child))
            continue;
        child->setAttribute("Place", place);
        copies.push_back(new juce::XmlElement(*child));
    }
    takeInOrder(*result, copies);
    return result;
}

std::unique_ptr<juce::XmlElement> CTUSearchXmlTree::SearchSource(const juce::String& words,
                                                                 const CTUSearchSource& source,
                                                                 const juce::Uuid& searchId,
                                                                 const std::function<bool()>& stopped)
{
    const WordMatcher matches(words);
    const std::function<bool(const juce::XmlElement&)> match = std::cref(matches);
    std::vector<juce::XmlElement*> copies;
    for (std::size_t from = 0; from < source.size(); from += kEntriesPerSlice)
    {
        if (stopped && stopped())
        {
            for (auto* copy : copies)
                delete copy;
            return nullptr;
        }
        source.CopyMatches(from, std::min(source.size(), from + kEntriesPerSlice), match, copies);
    }
    auto result = resultElement(words, searchId);
    takeInOrder(*result, copies);
    return result;
}

void CTUSearchXmlTree::run()
{
    if (m_sWords.isEmpty())
        return;
    if (m_pListSource != nullptr)
    {
        auto result = SearchSource(m_sWords, *m_pListSource, m_searchId, [this] { return threadShouldExit(); });
        m_pListSource.reset();
        // A stopped pass still answers, with nothing, so that its id leaves
        // the list of searches waiting for an answer.
        NotifyResultReturned(result.release(), m_searchId);
        return;
    }
    if (m_pSource == nullptr)
        return;
    auto result = SearchElement(m_sWords, *m_pSource, m_searchId);
    NotifyResultReturned(result.release(), m_searchId);
    m_pSource.reset();
}

// ---------------------------------------------------------------------------
// CTUSearchManager

CTUSearchManager::CTUSearchManager()
{
    m_tree.AddListener(this);
}

CTUSearchManager::~CTUSearchManager()
{
    m_tree.stopThread(2000);
    if (m_pOnLine != nullptr)
        m_pOnLine->SetListener(nullptr);
    m_pOnLine.reset();
}

void CTUSearchManager::SetOnLineClient(std::unique_ptr<CTUOnLineClient> client)
{
    if (m_pOnLine != nullptr)
        m_pOnLine->SetListener(nullptr);
    m_pOnLine = std::move(client);
    if (m_pOnLine != nullptr)
        m_pOnLine->SetListener(this);
}

juce::String CTUSearchManager::GetSearchScope(int scope)
{
    switch (scope)
    {
    case SearchScopeArtist: return "artist";
    case SearchScopeSong: return "song";
    case SearchScopeGuitarist: return "guitarist";
    case SearchScopeAlbum: return "album";
    case SearchScopeGenre: return "genre";
    default: return "all";
    }
}

juce::Uuid CTUSearchManager::Search(const juce::String& words, juce::XmlElement* element, const juce::Uuid& id,
                                    const juce::String&)
{
    const juce::String trimmed = words.trim();
    if (trimmed.isEmpty() || element == nullptr)
        return juce::Uuid::null();
    element->setAttribute("SearchID", Tumbra::IdentifierToText(id));
    m_idList.add(id);
    juce::Uuid searchId = id;
    m_tree.Search(trimmed, element, searchId);
    return id;
}

juce::Uuid CTUSearchManager::Search(const juce::String& words, std::unique_ptr<CTUSearchSource>& source,
                                    const juce::Uuid& id)
{
    const juce::String trimmed = words.trim();
    if (trimmed.isEmpty() || source == nullptr)
        return juce::Uuid::null();
    m_idList.add(id);
    m_tree.Search(trimmed, std::move(source), id);
    return id;
}

juce::Uuid CTUSearchManager::Search(const juce::String& words, const juce::Uuid& id, const juce::String&, int scope,
                                    int count, int target, int order)
{
    if (m_pOnLine == nullptr)
        return juce::Uuid::null();
    m_idList.add(id);
    m_pOnLine->Search(words, id, GetSearchScope(scope), count, target, order);
    return id;
}

void CTUSearchManager::SetSearchWords(const juce::String& words, bool notify)
{
    if (words == m_sSearchWords)
        return;
    m_sSearchWords = words;
    if (notify)
        Notify([&](CTUSearchListener& l) { l.OnTUSearchSearchWordsChanged(this, words); });
}

void CTUSearchManager::UploadProgram(const std::vector<juce::XmlElement*>& items)
{
    if (m_pOnLine != nullptr)
        m_pOnLine->Post(items);
}

void CTUSearchManager::UpDownloadCount(const juce::String& itemId)
{
    if (m_pOnLine != nullptr)
        m_pOnLine->UpDownloadCount(itemId);
}

int CTUSearchManager::IsSearching() const
{
    return (m_pOnLine != nullptr && m_pOnLine->IsSearching() ? 2 : 0) + (m_tree.IsSearching() ? 1 : 0);
}

void CTUSearchManager::OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement* result, const juce::Uuid& id)
{
    Deliver(id, result);
}

void CTUSearchManager::OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* result)
{
    Deliver(searchId, result);
}

void CTUSearchManager::OnTUOnLinePostReturned(int status)
{
    Notify([&](CTUSearchListener& l) { l.OnTUUploadFinished(this, status); });
}

void CTUSearchManager::XmlElementMerger(std::unique_ptr<juce::XmlElement>& merged,
                                        std::unique_ptr<juce::XmlElement> element)
{
    if (merged == nullptr)
    {
        merged = std::move(element);
        return;
    }
    // Local results go in front of the online ones, each in its own order.
    const bool local = element->getStringAttribute("Place") == "Local";
    int index = 0;
    for (auto* child : element->getChildIterator())
    {
        auto* copy = new juce::XmlElement(*child);
        if (local)
            merged->insertChildElement(copy, index++);
        else
            merged->addChildElement(copy);
    }
}

void CTUSearchManager::Deliver(const juce::Uuid& id, juce::XmlElement* result)
{
    std::unique_ptr<juce::XmlElement> element(result);
    m_idList.lock();
    const bool latest = m_idList.isLatest(id);
    m_idList.remove(id);
    if (latest && element != nullptr)
    {
        const bool pending = m_idList.contains(id);
        XmlElementMerger(m_pMergedResult, std::move(element));
        if (!pending)
        {
            Notify([&](CTUSearchListener& l) { l.OnTUSearchResultReturned(this, m_pMergedResult.get(), id); });
            m_pMergedResult.reset();
        }
    }
    m_idList.unLock();
}
