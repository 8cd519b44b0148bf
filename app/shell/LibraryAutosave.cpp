#include "app/shell/LibraryAutosave.h"

#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/dialogs/DialogManager.h"
#include "library/TULibraryManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
template <typename Owner, typename Listener>
void join(Owner* owner, Listener* listener, bool add)
{
    if (owner == nullptr)
        return;
    const juce::ScopedLock lock(*owner->ObtainCriticalSection());
    if (add)
        owner->AddListener(listener);
    else
        owner->RemoveListener(listener);
}
} // namespace

// The checker lives in the core layer, below the notifiers' interfaces: these
// pass each notification on to it.
struct LibraryAutosave::Bridges
{
    struct Gui : GuiManagerListener
    {
        SettingsUpdateChecker* checker = nullptr;
        void guiIdle100000() override { checker->guiIdle100000(); }
    };
    struct Library : CTULibraryListener
    {
        SettingsUpdateChecker* checker = nullptr;
        void OnTULibraryChanged(CTULibraryManager* m) override { checker->OnTULibraryChanged(m); }
        void OnTULibraryLibraryChanged(CTULibraryManager* m, CTUListData* l) override
        {
            checker->OnTULibraryLibraryChanged(m, l);
        }
        void OnTULibraryLibraryAdded(CTULibraryManager* m, CTUListData* l) override
        {
            checker->OnTULibraryLibraryAdded(m, l);
        }
        void OnTULibraryLibraryRemoved(CTULibraryManager* m, CTUListData* l) override
        {
            checker->OnTULibraryLibraryRemoved(m, l);
        }
        void OnTULibraryItemAdded(CTULibraryManager* m, CTUListData* l, CTUItemData* i) override
        {
            checker->OnTULibraryItemAdded(m, l, i);
        }
        void OnTULibraryItemRemoved(CTULibraryManager* m, CTUListData* l, CTUItemData* i) override
        {
            checker->OnTULibraryItemRemoved(m, l, i);
        }
        void OnTULibraryItemChanged(CTULibraryManager* m, CTUItemData* i) override { checker->OnTULibraryItemChanged(m, i); }
    };
    struct Player : CTUAudioPlayerManagerListener
    {
        SettingsUpdateChecker* checker = nullptr;
        void OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager* p, int index, juce::Uuid id) override
        {
            checker->OnTUAudioPlayerSeqDataAdded(p, index, id);
        }
        void OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager* p, int index, juce::Uuid id) override
        {
            checker->OnTUAudioPlayerSeqDataRemoved(p, index, id);
        }
        void OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager* p, int index, juce::Uuid id) override
        {
            checker->OnTUAudioPlayerSeqDataChanged(p, index, id);
        }
    };

    Gui gui;
    Library library;
    Player player;
};

LibraryAutosave::LibraryAutosave()
    : m_pBridges(std::make_unique<Bridges>()), m_tell([](bool saved, const juce::String& reason) {
          if (saved)
              Tumbra::DialogManager::alertLibraryAutosaveResumed();
          else
              Tumbra::DialogManager::alertLibraryAutosaveFailed(reason);
      })
{
    m_pChecker = std::make_unique<SettingsUpdateChecker>(*this);
}

LibraryAutosave::~LibraryAutosave()
{
    m_pChecker.reset();
}

void LibraryAutosave::AddGuiManagerListener(UpdateChecker& checker)
{
    m_pBridges->gui.checker = static_cast<SettingsUpdateChecker*>(&checker);
    join<GuiManager, GuiManagerListener>(GuiManager::sm_pInstance, &m_pBridges->gui, true);
}

void LibraryAutosave::RemoveGuiManagerListener(UpdateChecker&)
{
    join<GuiManager, GuiManagerListener>(GuiManager::sm_pInstance, &m_pBridges->gui, false);
}

void LibraryAutosave::AddLibraryListener(UpdateChecker& checker)
{
    m_pBridges->library.checker = static_cast<SettingsUpdateChecker*>(&checker);
    join<CTULibraryManager, CTULibraryListener>(CTULibraryManager::sm_pInstance, &m_pBridges->library, true);
}

void LibraryAutosave::RemoveLibraryListener(UpdateChecker&)
{
    join<CTULibraryManager, CTULibraryListener>(CTULibraryManager::sm_pInstance, &m_pBridges->library, false);
}

void LibraryAutosave::AddPlayerListener(UpdateChecker& checker)
{
    m_pBridges->player.checker = static_cast<SettingsUpdateChecker*>(&checker);
    join<CTUAudioPlayerManager, CTUAudioPlayerManagerListener>(CTUAudioPlayerManager::sm_pInstance,
                                                               &m_pBridges->player, true);
}

void LibraryAutosave::RemovePlayerListener(UpdateChecker&)
{
    join<CTUAudioPlayerManager, CTUAudioPlayerManagerListener>(CTUAudioPlayerManager::sm_pInstance,
                                                               &m_pBridges->player, false);
}

juce::String LibraryAutosave::GetLibraryCacheFilePath()
{
    return CTULibraryManager::getIIILibraryCacheFilePath();
}

void LibraryAutosave::SaveLibrary(const juce::String& path)
{
    juce::String reason;
    const bool saved = saveLibraryTo(path, &reason);
    // Told when it starts failing, not at every tick, and when it keeps the
    // changes again.
    if (saved != m_bFailing)
        return;
    m_bFailing = !saved;
    if (m_tell)
        m_tell(saved, reason);
}

bool LibraryAutosave::saveLibraryTo(const juce::String& path, juce::String* error)
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return true;
    if (auto* player = CTUAudioPlayerManager::sm_pInstance)
    {
        // With no song the identifier is all zeros and no item takes it.
        const auto song = player->GetSongID();
        player->SaveSeqData(song, player->GetSeqPlayer());
        player->savePitchRatio(song);
        player->saveTempoRatio(song);
    }
    return library->Save(path, error);
}

LibraryAutosave::QuitSave LibraryAutosave::saveBeforeQuit(
    const std::function<QuitChoice(const juce::String& reason)>& ask)
{
    for (;;)
    {
        juce::String reason;
        if (saveLibraryTo(CTULibraryManager::getIIILibraryFilePath(), &reason))
            return QuitSave::saved;
        switch (ask(reason))
        {
            case QuitChoice::retry:
                continue;
            case QuitChoice::quitWithoutSaving:
                saveLibraryTo(CTULibraryManager::getIIILibraryCacheFilePath());
                return QuitSave::keptInCache;
            case QuitChoice::cancel:
                return QuitSave::cancelled;
        }
    }
}

namespace
{
// Numbers that stand for texts and what they are made of, so that a library
// of 100,000 songs is compared without its nodes kept or written out as
// text. Two different texts or places share a number with odds of about one
// in 2^64 for each pair; the answer only tells the user what came back.
std::uint64_t numberOf(const char* text, std::size_t size)
{
    return std::hash<std::string_view> {}(std::string_view(text, size));
}

std::uint64_t mixed(std::uint64_t a, std::uint64_t b)
{
    a ^= b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2);
    a ^= a >> 31;
    return a * 0xD6E8FEB86659FD93ull;
}

// Every node of the library document with an identifier, in document order,
// by its place (the identifiers of its parents and its own, as an alias
// shares its original's identifier, as one number): its name, and a number
// for what it holds besides its child nodes (its tag, its attributes in
// order, and its parts without an identifier, to the last text).
struct Node
{
    std::uint64_t place = 0;
    std::uint64_t content = 0;
    // The name's bytes in the names of all.
    std::size_t nameFrom = 0;
    std::size_t nameSize = 0;
    // Its element's bytes in the document.
    std::size_t from = 0;
    std::size_t to = 0;
    // A place met again (a damaged file) keeps what came last.
    bool replaced = false;
};

// Where an element lies in the bytes walked: its start tag from from to
// startEnd, its end tag from endFrom to to (none for an empty element).
struct Element
{
    std::size_t from = 0;
    std::size_t startEnd = 0;
    std::size_t endFrom = 0;
    std::size_t to = 0;
    int parent = -1;
    bool empty = false;

    // Whether the offset lies between its tags.
    bool holds(std::size_t offset) const { return !empty && startEnd <= offset && offset <= endFrom; }
};

struct Nodes
{
    std::vector<Node> inOrder;
    std::string names;
    // The places in order, each with its node: a table made once, after
    // the walk, where one entry allocated for each of 100,000 nodes cost
    // more than the reading.
    std::vector<std::pair<std::uint64_t, std::size_t>> byPlace;

    void index()
    {
        byPlace.reserve(inOrder.size());
        for (std::size_t i = 0; i < inOrder.size(); ++i)
            byPlace.emplace_back(inOrder[i].place, i);
        std::sort(byPlace.begin(), byPlace.end());
        for (std::size_t i = 0; i + 1 < byPlace.size(); ++i)
            if (byPlace[i].first == byPlace[i + 1].first)
                inOrder[byPlace[i].second].replaced = true;
    }

    // The node at the place, the last when it was met more than once.
    const Node* find(std::uint64_t place) const
    {
        auto found = std::upper_bound(byPlace.begin(), byPlace.end(), std::make_pair(place, ~std::size_t { 0 }));
        if (found == byPlace.begin() || (--found)->first != place)
            return nullptr;
        return &inOrder[found->second];
    }

    juce::String nameOf(const Node& node) const
    {
        return juce::String::fromUTF8(names.data() + node.nameFrom, static_cast<int>(node.nameSize));
    }
};

// Collects the nodes as the reader meets the elements: the first
// "Libraries" under the root holds them; below it every element with an
// identifier is a node, an element without one is a part of the node or
// part around it, and one with an empty identifier is left out, with all
// it holds.
class NodeCollector : public CGRVXmlFile::Visitor
{
public:
    // With elements, also where each element lies, and then the nodes'
    // places alone, without their names and what they hold.
    explicit NodeCollector(Nodes& nodes, std::vector<Element>* elements = nullptr)
        : m_nodes(nodes), m_pElements(elements)
    {
        if (elements != nullptr)
            elements->reserve(m_nodes.inOrder.capacity() * 2);
    }

    // For a document made of the start tags of the elements around where a
    // stretch begins, the stretch, and from closersFrom on the end tags of
    // the elements around where it ends: marks it broken unless, where the
    // end tags begin, the first kept elements open are the very ones whose
    // start tags began it (before stretchFrom), and the others open have the
    // start tags given, in order.
    struct Frame
    {
        std::string_view document;
        std::size_t stretchFrom = 0;
        std::size_t closersFrom = 0;
        std::size_t kept = 0;
        std::vector<std::string_view> openAtEnd;
    };
    void guard(const Frame& frame)
    {
        m_pFrame = &frame;
        m_bBroken = true; // until the end tags are met as they should be
    }
    bool broken() const { return m_bBroken; }
    // The element that holds the nodes, the first "Libraries" under the root.
    int librariesElement() const { return m_librariesElement; }

    void markup(std::size_t offset, std::size_t size) override
    {
        m_markupFrom = offset;
        m_markupSize = size;
    }

    void startElement(const char* tag, const char* const* attributes) override
    {
        const Kind parent = m_open.empty() ? Kind::outside : m_open.back().kind;
        const bool inNode = parent == Kind::node || parent == Kind::part;
        // What it holds is counted in the same walk that finds its
        // identifier; it is kept only for a node or a part. A walk that
        // finds where the elements lie needs the places alone.
        const char* id = nullptr;
        const char* name = "";
        const bool placesOnly = m_pElements != nullptr;
        std::uint64_t content = placesOnly ? 0 : numberOf(tag, std::strlen(tag));
        for (auto* pair = attributes; pair[0] != nullptr; pair += 2)
        {
            if (placesOnly)
            {
                if (pair[0][0] == 'I' && pair[0][1] == 'D' && pair[0][2] == '\0')
                    id = pair[1];
                continue;
            }
            const std::size_t nameSize = std::strlen(pair[0]);
            if (nameSize == 2 && std::memcmp(pair[0], "ID", 2) == 0)
                id = pair[1];
            else if (nameSize == 4 && std::memcmp(pair[0], "Name", 4) == 0)
                name = pair[1];
            // The program's own stamp of a change is no change by itself:
            // a node that differs only there holds the same for the user.
            else if (nameSize == 12 && std::memcmp(pair[0], "DateModified", 12) == 0)
                continue;
            content = mixed(mixed(content, numberOf(pair[0], nameSize)), numberOf(pair[1], std::strlen(pair[1])));
        }
        Open open;
        open.from = m_markupFrom;
        open.startSize = m_markupSize;
        if (m_pElements != nullptr)
        {
            open.element = static_cast<int>(m_pElements->size());
            m_pElements->push_back({ m_markupFrom, m_markupFrom + m_markupSize, 0, 0,
                                     m_open.empty() ? -1 : m_open.back().element, false });
        }
        if (m_open.empty())
            open.kind = Kind::root;
        else if (parent == Kind::root && !m_bLibrariesSeen && std::strcmp(tag, "Libraries") == 0)
        {
            m_bLibrariesSeen = true;
            m_librariesElement = open.element;
            open.kind = Kind::libraries;
        }
        else if ((parent == Kind::libraries || parent == Kind::node) && id != nullptr && *id != '\0')
        {
            open.kind = Kind::node;
            open.place = mixed(m_open.back().place, numberOf(id, std::strlen(id)));
            open.index = m_nodes.inOrder.size();
            const std::size_t nameSize = std::strlen(name);
            m_nodes.inOrder.push_back({ open.place, 0, m_nodes.names.size(), nameSize, m_markupFrom, 0 });
            m_nodes.names.append(name, nameSize);
        }
        else if (inNode && id == nullptr)
            open.kind = Kind::part;
        if (open.kind == Kind::node || open.kind == Kind::part)
            open.content = content;
        m_open.push_back(open);
    }

    void text(const char* text, std::size_t size) override
    {
        auto& open = m_open.back();
        // Text marked apart from a tag of the same letters.
        if (open.kind == Kind::node || open.kind == Kind::part)
            open.content = mixed(open.content, mixed(numberOf(text, size), 1));
    }

    void endElement() override
    {
        const Open open = m_open.back();
        // The end of an empty element is told at the end of its tag, which
        // may be where the end tags begin.
        if (m_pFrame != nullptr && !m_bChecked && m_markupSize > 0 && m_markupFrom >= m_pFrame->closersFrom)
        {
            m_bChecked = true;
            m_bBroken = !openAsFramed();
        }
        m_open.pop_back();
        const std::size_t to = m_markupFrom + m_markupSize;
        if (m_pElements != nullptr)
        {
            auto& element = (*m_pElements)[static_cast<std::size_t>(open.element)];
            element.empty = m_markupSize == 0;
            element.endFrom = element.empty ? element.startEnd : m_markupFrom;
            element.to = element.empty ? element.startEnd : to;
        }
        if (open.kind == Kind::node)
        {
            m_nodes.inOrder[open.index].content = open.content;
            m_nodes.inOrder[open.index].to = to;
        }
        else if (open.kind == Kind::part)
            m_open.back().content = mixed(m_open.back().content, open.content + 1);
    }

private:
    enum class Kind
    {
        outside,
        root,
        libraries,
        node,
        part
    };
    struct Open
    {
        Kind kind = Kind::outside;
        std::uint64_t place = 0;
        std::uint64_t content = 0;
        std::size_t index = 0;
        int element = -1;
        // Its start tag in the bytes walked.
        std::size_t from = 0;
        std::size_t startSize = 0;
    };

    bool openAsFramed() const
    {
        const auto& frame = *m_pFrame;
        if (m_open.size() != frame.openAtEnd.size())
            return false;
        for (std::size_t i = 0; i < m_open.size(); ++i)
            if (i < frame.kept ? m_open[i].from >= frame.stretchFrom
                               : frame.document.substr(m_open[i].from, m_open[i].startSize) != frame.openAtEnd[i])
                return false;
        return true;
    }

    Nodes& m_nodes;
    std::vector<Element>* const m_pElements;
    std::vector<Open> m_open;
    bool m_bLibrariesSeen = false;
    int m_librariesElement = -1;
    std::size_t m_markupFrom = 0;
    std::size_t m_markupSize = 0;
    const Frame* m_pFrame = nullptr;
    bool m_bChecked = false;
    bool m_bBroken = false;
};

// A library is tens of megabytes for a large collection.
constexpr std::size_t kMaxLibraryBytes = std::size_t(1) << 30;

// The nodes of a whole document; none when it is refused. With elements,
// their places alone (see NodeCollector).
Nodes nodesOf(std::string_view bytes, std::vector<Element>* elements = nullptr,
              int* librariesElement = nullptr)
{
    Nodes nodes;
    // About one node for each 200 bytes of a library.
    nodes.inOrder.reserve(bytes.size() / 200);
    NodeCollector collector(nodes, elements);
    if (bytes.empty() || !CGRVXmlFile::WalkBytes(bytes.data(), bytes.size(), collector, kMaxLibraryBytes))
        return {};
    nodes.index();
    if (librariesElement != nullptr)
        *librariesElement = collector.librariesElement();
    return nodes;
}

// The library file walked whole: its bytes, its elements and its nodes'
// places, with the element that holds the nodes.
struct Walked
{
    std::string_view bytes;
    const std::vector<Element>& elements;
    const Nodes& nodes;
    int libraries = -1;
};

// The cache and the library file mostly hold the same bytes: a crash loses
// minutes of work on a library of years. Where the two begin and end alike
// their nodes are the same, so only the stretch between is read, for both,
// as a document of its own: the start tags of the elements around where it
// begins, the stretch, and the end tags of those around where it ends (all
// in the nodes' "Libraries", found in the library file walked whole). A
// cache whose stretch leaves other elements open at its end than the file's
// (one around closed and opened again, another list) holds what follows in
// another place, and is read whole; so is it when the file was refused,
// repeats a place or is not in an encoding whose markup is plain ASCII, and
// when its stretch holds a place the rest of the file holds. The nodes of
// each stretch, with the elements around it, are given; false when the
// stretches cannot tell.
bool stretchesOf(std::string_view cache, const Walked& saved, Nodes& cacheStretch, Nodes& savedStretch)
{
    const auto& file = saved.bytes;
    const auto& elements = saved.elements;
    if (saved.libraries < 0 || elements.empty() || file.empty())
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (!(bytes[0] == '<' || (file.size() > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)))
        return false;
    for (const auto& node : saved.nodes.inOrder)
        if (node.replaced)
            return false;

    const std::size_t shorter = std::min(cache.size(), file.size());
    // Compared a block at a time, then byte by byte in the block that differs.
    constexpr std::size_t kBlock = 4096;
    std::size_t same = 0;
    while (same + kBlock <= shorter && std::memcmp(cache.data() + same, file.data() + same, kBlock) == 0)
        same += kBlock;
    while (same < shorter && cache[same] == file[same])
        ++same;
    // Tags that differ after their "<" differ from it: a tag begun is in
    // no element's content.
    if (same > 0 && file[same - 1] == '<')
        --same;
    const auto* cacheEnd = cache.data() + cache.size();
    const auto* fileEnd = file.data() + file.size();
    std::size_t sameAtEnd = 0;
    while (sameAtEnd + kBlock <= shorter - same
           && std::memcmp(cacheEnd - sameAtEnd - kBlock, fileEnd - sameAtEnd - kBlock, kBlock) == 0)
        sameAtEnd += kBlock;
    while (sameAtEnd < shorter - same && cacheEnd[-1 - static_cast<std::ptrdiff_t>(sameAtEnd)]
                                             == fileEnd[-1 - static_cast<std::ptrdiff_t>(sameAtEnd)])
        ++sameAtEnd;
    const std::size_t differsTo = file.size() - sameAtEnd;

    // The elements around each end of what differs, outermost first; both
    // ends lie in the nodes' "Libraries".
    const auto around = [&elements](std::size_t offset) {
        std::vector<int> chain;
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].holds(offset))
                chain.push_back(static_cast<int>(i));
        return chain;
    };
    const auto begins = around(same), ends = around(differsTo);
    std::size_t kept = 0;
    while (kept < std::min(begins.size(), ends.size()) && begins[kept] == ends[kept])
        ++kept;
    if (std::find(begins.begin(), begins.begin() + static_cast<std::ptrdiff_t>(kept), saved.libraries)
        == begins.begin() + static_cast<std::ptrdiff_t>(kept))
        return false;

    // The stretch runs from the end of a child's end tag to the start of a
    // child's start tag, so that no text runs across either end.
    const auto first = begins.back(), last = ends.back();
    std::size_t from = elements[static_cast<std::size_t>(first)].startEnd;
    std::size_t to = elements[static_cast<std::size_t>(last)].endFrom;
    for (const auto& element : elements)
    {
        if (element.parent == first && element.to <= same)
            from = std::max(from, element.to);
        if (element.parent == last && element.from >= differsTo)
            to = std::min(to, element.from);
    }
    const std::size_t cacheTo = cache.size() - (file.size() - to);
    const auto startTag = [&](int e) {
        const auto& element = elements[static_cast<std::size_t>(e)];
        return file.substr(element.from, element.startEnd - element.from);
    };

    const auto read = [&](std::string_view stretch, Nodes& nodes) {
        std::string document(file.substr(0, elements.front().from));
        for (int e : begins)
            document.append(startTag(e));
        NodeCollector::Frame frame;
        frame.stretchFrom = document.size();
        document.append(stretch);
        frame.closersFrom = document.size();
        for (auto e = ends.rbegin(); e != ends.rend(); ++e)
        {
            const auto tag = startTag(*e).substr(1);
            document.append("</").append(tag.substr(0, tag.find_first_of(" \t\r\n/>"))).append(">");
        }
        frame.document = document;
        frame.kept = kept;
        for (int e : ends)
            frame.openAtEnd.push_back(startTag(e));
        nodes.inOrder.reserve(stretch.size() / 200);
        NodeCollector collector(nodes);
        collector.guard(frame);
        if (!CGRVXmlFile::WalkBytes(document.data(), document.size(), collector, kMaxLibraryBytes)
            || collector.broken())
            return false;
        nodes.index();
        return true;
    };
    if (!read(cache.substr(from, cacheTo - from), cacheStretch) || !read(file.substr(from, to - from), savedStretch))
        return false;

    // A place of the file before or after the stretch met again in the
    // cache's stretch: the cache holds it twice.
    for (const auto& node : cacheStretch.inOrder)
        if (const auto* other = saved.nodes.find(node.place); other != nullptr && (other->to <= from || other->from >= to))
            return false;
    return true;
}

juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String(key);
}
} // namespace

juce::StringArray LibraryAutosave::changesInCache(const juce::String& cachePath, const juce::String& libraryPath)
{
    // Each file is read once; the library file, which nothing read before,
    // is walked whole, the cache only where it differs when it can be.
    juce::MemoryBlock cacheBlock, savedBlock;
    CGRVXmlFile::ReadBytes(juce::File(cachePath), cacheBlock, kMaxLibraryBytes);
    CGRVXmlFile::ReadBytes(juce::File(libraryPath), savedBlock, kMaxLibraryBytes);
    const std::string_view cacheBytes(static_cast<const char*>(cacheBlock.getData()), cacheBlock.getSize());
    const std::string_view savedBytes(static_cast<const char*>(savedBlock.getData()), savedBlock.getSize());
    if (cacheBytes == savedBytes)
        return {};
    std::vector<Element> elements;
    int libraries = -1;
    const auto savedPlaces = nodesOf(savedBytes, &elements, &libraries);
    Nodes cacheStretch, savedStretch;
    const bool stretches = stretchesOf(cacheBytes, { savedBytes, elements, savedPlaces, libraries }, cacheStretch,
                                       savedStretch);
    // Else both whole, as the stretches cannot tell.
    const auto cacheWhole = stretches ? Nodes {} : nodesOf(cacheBytes);
    // (A file refused, or without nodes, has none the second time either.)
    const auto savedWhole = stretches || libraries < 0 ? Nodes {} : nodesOf(savedBytes);
    const auto& cache = stretches ? cacheStretch : cacheWhole;
    const auto& saved = stretches ? savedStretch : savedWhole;
    juce::StringArray changes;
    const auto note = [&changes](const char* key, const juce::String& name) {
        changes.add(localized(key) + " " + (name.isNotEmpty() ? name : juce::String("-")));
    };
    for (const auto& node : cache.inOrder)
    {
        if (node.replaced)
            continue;
        const auto* before = saved.find(node.place);
        if (before == nullptr)
            note("AlertLibraryChangesRestored_Added", cache.nameOf(node));
        else if (before->content != node.content)
            note("AlertLibraryChangesRestored_Changed", cache.nameOf(node));
    }
    for (const auto& node : saved.inOrder)
        if (!node.replaced && cache.find(node.place) == nullptr)
            note("AlertLibraryChangesRestored_Removed", saved.nameOf(node));
    if (changes.size() > kMaxChangesTold)
    {
        const int more = changes.size() - kMaxChangesTold;
        changes.removeRange(kMaxChangesTold, more);
        changes.add(localized("AlertLibraryChangesRestored_More").replace("%d", juce::String(more)));
    }
    return changes;
}

void LibraryAutosave::deleteCache()
{
    for (const auto& path : { CTULibraryManager::GetLibraryCacheFilePath(), CTULibraryManager::getIIILibraryCacheFilePath() })
    {
        const juce::File cache(path);
        if (cache.existsAsFile())
            cache.deleteFile();
    }
}
