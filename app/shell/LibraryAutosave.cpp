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
#include <future>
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
    // A place met again (a damaged file) keeps what came last.
    bool replaced = false;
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
    explicit NodeCollector(Nodes& nodes) : m_nodes(nodes) {}

    void startElement(const char* tag, const char* const* attributes) override
    {
        const Kind parent = m_open.empty() ? Kind::outside : m_open.back().kind;
        const bool inNode = parent == Kind::node || parent == Kind::part;
        // What it holds is counted in the same walk that finds its
        // identifier; it is kept only for a node or a part.
        const char* id = nullptr;
        const char* name = "";
        std::uint64_t content = numberOf(tag, std::strlen(tag));
        for (auto* pair = attributes; pair[0] != nullptr; pair += 2)
        {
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
        if (m_open.empty())
            open.kind = Kind::root;
        else if (parent == Kind::root && !m_bLibrariesSeen && std::strcmp(tag, "Libraries") == 0)
        {
            m_bLibrariesSeen = true;
            open.kind = Kind::libraries;
        }
        else if ((parent == Kind::libraries || parent == Kind::node) && id != nullptr && *id != '\0')
        {
            open.kind = Kind::node;
            open.place = mixed(m_open.back().place, numberOf(id, std::strlen(id)));
            open.index = m_nodes.inOrder.size();
            const std::size_t nameSize = std::strlen(name);
            m_nodes.inOrder.push_back({ open.place, 0, m_nodes.names.size(), nameSize });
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
        m_open.pop_back();
        if (open.kind == Kind::node)
            m_nodes.inOrder[open.index].content = open.content;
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
    };

    Nodes& m_nodes;
    std::vector<Open> m_open;
    bool m_bLibrariesSeen = false;
};

Nodes nodesOf(const juce::String& path)
{
    // A library is tens of megabytes for a large collection.
    constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
    Nodes nodes;
    // About one node for each 200 bytes of a library.
    nodes.inOrder.reserve(static_cast<std::size_t>(juce::File(path).getSize() / 200));
    NodeCollector collector(nodes);
    if (CGRVXmlFile::Walk(juce::File(path), collector, kMaxBytes) != CGRVXmlFile::ReadStatus::parsed)
        return {};
    nodes.index();
    return nodes;
}

juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String(key);
}
} // namespace

juce::StringArray LibraryAutosave::changesInCache(const juce::String& cachePath, const juce::String& libraryPath)
{
    // The two files are read side by side.
    auto savedLater = std::async(std::launch::async, nodesOf, libraryPath);
    const auto cache = nodesOf(cachePath);
    const auto saved = savedLater.get();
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
