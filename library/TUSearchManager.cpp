#include "library/TUSearchManager.h"

#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

CTUSearchSource::CTUSearchSource(const CTULibData& list, juce::CriticalSection& treeLock, bool takenLater)
    : m_treeLock(treeLock)
{
    const juce::ScopedLock lock(m_treeLock);
    // Only the count of references changes: the list itself is only read.
    m_pList = const_cast<CTULibData*>(&list);
    m_pList->Retain();
    if (!takenLater)
        takeEntries();
}

CTUSearchSource::~CTUSearchSource()
{
    const juce::ScopedLock lock(m_treeLock);
    for (auto* entry : m_apEntries)
        entry->Release();
    if (m_pList != nullptr)
        m_pList->Release();
}

void CTUSearchSource::TakeEntries()
{
    const juce::ScopedLock lock(m_treeLock);
    takeEntries();
}

void CTUSearchSource::takeEntries()
{
    auto* list = std::exchange(m_pList, nullptr);
    if (list == nullptr)
        return;
    if (const auto* xml = list->ReadXml())
        m_sPlace = xml->getStringAttribute("Place");
    m_apEntries.reserve(static_cast<std::size_t>(list->GetNumChildren()));
    for (int i = 0; i < list->GetNumChildren(); ++i)
    {
        auto* child = list->GetChild(i);
        if (dynamic_cast<CTUItemData*>(child) == nullptr || child->ReadXml() == nullptr)
            continue;
        child->Retain();
        m_apEntries.push_back(child);
    }
    list->Release();
}

juce::XmlElement* CTUSearchSource::CopyEntry(const CTULibData& entry) const
{
    auto* copy = CTULibraryManager::CreateXmlOfListEntry(entry);
    copy->setAttribute("Place", m_sPlace);
    return copy;
}

void CTUSearchSource::CopyMatches(std::size_t from, std::size_t to,
                                  const std::function<bool(std::string_view)>& matches,
                                  juce::XmlElement& result) const
{
    const juce::ScopedLock lock(m_treeLock);
    // Runs from the last back, each prepended: the list's order, with no
    // array of copies to grow (whose large blocks make the allocator sort
    // every small block freed since). Inside a run the entries are read
    // forward, as they lie in memory.
    constexpr std::size_t kRun = 256;
    constexpr std::size_t kAhead = 8;
    std::array<const CTULibData*, kRun> matched {};
    for (std::size_t end = std::min(to, m_apEntries.size()); end > from;)
    {
        const std::size_t begin = end - std::min(end - from, kRun);
        std::size_t count = 0;
        for (std::size_t i = begin; i < end; ++i)
        {
            // The entries lie apart in memory: each is asked for a few
            // steps ahead, its text a few steps after that.
            if (i + 2 * kAhead < m_apEntries.size())
                m_apEntries[i + 2 * kAhead]->PrefetchNode();
            if (i + kAhead < m_apEntries.size())
                m_apEntries[i + kAhead]->PrefetchDerivedText();
            const auto& entry = *m_apEntries[i];
            if (entry.ReadXml() != nullptr && matches(entry.GetDerivedText(CTUSearchXmlTree::MakeSearchText)))
                matched[count++] = &entry;
        }
        while (count > 0)
            result.prependChildElement(CopyEntry(*matched[--count]));
        end = begin;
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

void CTUSearchXmlTree::Leave(std::unique_ptr<Pass> pass)
{
    const bool preparing = pass->preparing;
    {
        const juce::ScopedLock lock(m_mPasses);
        if (m_bWorking)
        {
            // The preparing pass only runs when nothing else does.
            if (preparing)
                return;
            m_pNext = std::move(pass);
            m_bStopPass = true;
            return;
        }
        m_bWorking = true;
        m_pNext = std::move(pass);
    }
    // The thread has taken its last pass and only returns: a moment.
    waitForThreadToExit(-1);
    m_bPreparing = preparing;
    startThread(preparing ? juce::Thread::Priority::low : juce::Thread::Priority::normal);
}

void CTUSearchXmlTree::Search(juce::String words, juce::XmlElement* element, juce::Uuid& searchId)
{
    std::unique_ptr<juce::XmlElement> owned(element);
    if (words.isEmpty() || owned == nullptr)
    {
        NotifyFinished();
        return;
    }
    auto pass = std::make_unique<Pass>();
    pass->words = words;
    pass->element = std::move(owned);
    pass->searchId = searchId;
    Leave(std::move(pass));
}

void CTUSearchXmlTree::Search(juce::String words, std::unique_ptr<CTUSearchSource> source,
                              const juce::Uuid& searchId)
{
    if (words.isEmpty() || source == nullptr)
    {
        NotifyFinished();
        return;
    }
    auto pass = std::make_unique<Pass>();
    pass->words = words;
    pass->list = std::move(source);
    pass->searchId = searchId;
    Leave(std::move(pass));
}

void CTUSearchXmlTree::Prepare(std::unique_ptr<CTUSearchSource> source)
{
    if (source == nullptr)
        return;
    auto pass = std::make_unique<Pass>();
    pass->list = std::move(source);
    pass->preparing = true;
    Leave(std::move(pass));
}

void CTUSearchXmlTree::Search(juce::String words, CTULibData* list, juce::Uuid& searchId)
{
    auto* xml = list != nullptr ? list->GetXml() : nullptr;
    Search(words, xml != nullptr ? new juce::XmlElement(*xml) : nullptr, searchId);
}

namespace
{
// After a load the allocator holds the many blocks the load freed, still
// unsorted; the first requests for blocks of the search texts' sizes sort
// them, a millisecond each. Asked for before a pass's first slice, that
// happens while the library's lock is free.
void askForTextBlocks()
{
    std::vector<void*> blocks;
    for (int round = 0; round < 16; ++round)
        for (std::size_t size = 32; size <= 256; size += 16)
            blocks.push_back(::operator new(size));
    for (void* block : blocks)
        ::operator delete(block);
}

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

// The folded characters of the text in UTF-8, whose bytes of one character
// never match inside another's: a folded word's bytes occur in a folded
// text exactly where its characters do. The framework's reader gives at
// most 21 bits a character, which four bytes hold.
void appendFolded(const juce::String& text, std::string& out)
{
    for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
    {
        const auto code = static_cast<std::uint32_t>(fold(*c)) & 0x1fffff;
        if (code < 0x80)
            out.push_back(static_cast<char>(code));
        else if (code < 0x800)
        {
            out.push_back(static_cast<char>(0xc0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else if (code < 0x10000)
        {
            out.push_back(static_cast<char>(0xe0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else
        {
            out.push_back(static_cast<char>(0xf0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
}

constexpr std::size_t kTargets = std::size(CTUSearchXmlTree::sm_asSearchTarget);

// The searched names as the framework pools them, kept alive to the end:
// an attribute is told by the address of its name's text, no text compared.
const std::array<const char*, kTargets>& targetNames()
{
    static const struct Names
    {
        std::array<juce::Identifier, kTargets> identifiers;
        std::array<const char*, kTargets> texts {};
        Names()
        {
            for (std::size_t i = 0; i < kTargets; ++i)
            {
                identifiers[i] = juce::Identifier(CTUSearchXmlTree::sm_asSearchTarget[i]);
                texts[i] = identifiers[i].getCharPointer().getAddress();
            }
        }
    } names;
    return names.texts;
}

// Whether the search text holds every word of a search, ignoring case.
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
            appendFolded(word, m_words.emplace_back());
    }

    bool operator()(std::string_view text) const
    {
        return std::all_of(m_words.begin(), m_words.end(),
                           [&](const std::string& word) { return contains(text, word); });
    }

private:
    // A word holds no NUL, so it is found only inside one attribute. A plain
    // walk: the texts are short, and a library call per candidate (or the
    // table of 256 shifts memmem clears first) costs more than it saves.
    static bool contains(std::string_view text, const std::string& word)
    {
        const std::size_t length = word.size();
        if (length > text.size())
            return false;
        const char* t = text.data();
        const char* w = word.data();
        const char first = w[0];
        for (const char* end = t + (text.size() - length); t <= end; ++t)
        {
            if (*t != first)
                continue;
            std::size_t i = 1;
            while (i < length && t[i] == w[i])
                ++i;
            if (i == length)
                return true;
        }
        return false;
    }

    std::vector<std::string> m_words;
};
} // namespace

void CTUSearchXmlTree::MakeSearchText(const juce::XmlElement& item, std::string& text)
{
    const auto& names = targetNames();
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
            if (name == names[t])
            {
                if (values[t] == nullptr) // the first of a repeated name, as a lookup finds
                    values[t] = &item.getAttributeValue(i);
                break;
            }
    }
    for (const auto* value : values)
        if (value != nullptr)
        {
            appendFolded(*value, text);
            text.push_back('\0');
        }
}

namespace
{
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
    std::string text;
    for (auto* child : source.getChildIterator())
    {
        text.clear();
        MakeSearchText(*child, text);
        if (!matches(std::string_view(text)))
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
    const std::function<bool(std::string_view)> match = std::cref(matches);
    auto result = resultElement(words, searchId);
    askForTextBlocks();
    // The slices from the last: each goes in front of those after it.
    for (std::size_t to = source.size(); to > 0;)
    {
        if (stopped && stopped())
            return nullptr;
        const std::size_t from = to - std::min(to, kEntriesPerSlice);
        source.CopyMatches(from, to, match, *result);
        to = from;
    }
    return result;
}

bool CTUSearchXmlTree::PrepareSource(const CTUSearchSource& source, const std::function<bool()>& stopped)
{
    const std::function<bool(std::string_view)> none = [](std::string_view) { return false; };
    juce::XmlElement nothing("Library");
    askForTextBlocks();
    // Forward, as the entries were read in: their elements lie in that order.
    for (std::size_t from = 0; from < source.size(); from += kEntriesPerSlice)
    {
        if (stopped && stopped())
            return false;
        source.CopyMatches(from, std::min(source.size(), from + kEntriesPerSlice), none, nothing);
    }
    return true;
}

void CTUSearchXmlTree::run()
{
    for (;;)
    {
        std::unique_ptr<Pass> pass;
        {
            const juce::ScopedLock lock(m_mPasses);
            pass = std::move(m_pNext);
            if (pass == nullptr || threadShouldExit())
            {
                m_bWorking = false;
                return;
            }
            m_bStopPass = false;
            if (pass->preparing != m_bPreparing.load())
                setPriority(pass->preparing ? juce::Thread::Priority::low : juce::Thread::Priority::normal);
            m_bPreparing = pass->preparing;
        }
        Run(*pass);
        // The entries go back here, under the tree's lock, not on the
        // message thread.
        pass.reset();
    }
}

void CTUSearchXmlTree::Run(Pass& pass)
{
    const auto stopped = [this] { return threadShouldExit() || m_bStopPass.load(); };
    if (pass.list != nullptr)
        pass.list->TakeEntries();
    if (pass.preparing)
    {
        if (pass.list != nullptr)
            PrepareSource(*pass.list, stopped);
        return;
    }
    if (pass.list != nullptr)
    {
        auto result = SearchSource(pass.words, *pass.list, pass.searchId, stopped);
        pass.list.reset();
        // A stopped pass still answers, with nothing, so that its id leaves
        // the list of searches waiting for an answer.
        NotifyResultReturned(result.release(), pass.searchId);
        return;
    }
    if (pass.element == nullptr)
        return;
    auto result = SearchElement(pass.words, *pass.element, pass.searchId);
    NotifyResultReturned(result.release(), pass.searchId);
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

void CTUSearchManager::PrepareLocalSearch(std::unique_ptr<CTUSearchSource> source)
{
    m_tree.Prepare(std::move(source));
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
