#include "library/TUSearchManager.h"

#include "library/TUGuidManager.h"
#include "library/TULibData.h"

#include <array>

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
// CTUSearchXmlTree

const char* const CTUSearchXmlTree::sm_asSearchTarget[5] = { "Artist", "Name", "Album", "SongName", "Genre" };

CTUSearchXmlTree::CTUSearchXmlTree() : CGRVSearchXmlTree(0) {}

CTUSearchXmlTree::~CTUSearchXmlTree()
{
    stopThread(2000);
}

void CTUSearchXmlTree::Search(juce::String words, juce::XmlElement* element, juce::Uuid& searchId)
{
    std::unique_ptr<juce::XmlElement> owned(element);
    waitForThreadToExit(-1);
    if (words.isEmpty() || owned == nullptr)
    {
        NotifyFinished();
        return;
    }
    m_sWords = words;
    m_pSource = std::move(owned);
    m_searchId = searchId;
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

std::unique_ptr<juce::XmlElement> CTUSearchXmlTree::SearchElement(const juce::String& words,
                                                                  const juce::XmlElement& source,
                                                                  const juce::Uuid& searchId)
{
    // Only the space separates words: a tab stays inside its word.
    juce::StringArray kept;
    kept.addTokens(words, " ", {});
    for (auto& word : kept)
        word = word.trim();
    kept.removeEmptyStrings();
    std::vector<std::vector<juce::juce_wchar>> folded;
    for (const auto& word : kept)
    {
        folded.emplace_back();
        for (auto c = word.getCharPointer(); !c.isEmpty(); ++c)
            folded.back().push_back(fold(*c));
    }
    const std::vector<juce::String> targetNames(std::begin(sm_asSearchTarget), std::end(sm_asSearchTarget));

    auto result = std::make_unique<juce::XmlElement>("Library");
    result->setAttribute("Name", words);
    result->setAttribute("SearchID", Tumbra::IdentifierToText(searchId));
    result->setAttribute("Place", "Local");

    const juce::String place = source.getStringAttribute("Place");
    std::vector<juce::XmlElement*> matched;
    constexpr std::size_t kTargets = std::size(sm_asSearchTarget);
    for (auto* child : source.getChildIterator())
    {
        // Each attribute is looked up only when a word needs it.
        std::array<const juce::String*, kTargets> values {};
        auto value = [&](std::size_t i) -> const juce::String& {
            if (values[i] == nullptr)
                values[i] = &child->getStringAttribute(targetNames[i]);
            return *values[i];
        };
        const bool matches = std::all_of(folded.begin(), folded.end(), [&](const auto& word) {
            for (std::size_t i = 0; i < kTargets; ++i)
                if (containsFolded(value(i), word))
                    return true;
            return false;
        });
        if (!matches)
            continue;
        child->setAttribute("Place", place);
        matched.push_back(child);
    }
    // Prepending from the end is immediate; appending walks the list.
    for (auto it = matched.rbegin(); it != matched.rend(); ++it)
        result->prependChildElement(new juce::XmlElement(**it));
    return result;
}

void CTUSearchXmlTree::run()
{
    if (m_sWords.isEmpty() || m_pSource == nullptr)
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
