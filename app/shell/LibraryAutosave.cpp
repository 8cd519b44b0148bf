#include "app/shell/LibraryAutosave.h"

#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/dialogs/DialogManager.h"
#include "library/TULibraryManager.h"

#include <map>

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
// Every node of the library document with an identifier, by its place (the
// identifiers of its parents and its own, as an alias shares its original's
// identifier): its name, and what it holds besides its child nodes.
struct Node
{
    juce::String name;
    juce::String content;
};

void collectNodes(const juce::XmlElement& element, const juce::String& place, std::map<juce::String, Node>& nodes)
{
    for (auto* child : element.getChildIterator())
    {
        const auto id = child->getStringAttribute("ID");
        if (id.isEmpty())
            continue;
        juce::XmlElement own(child->getTagName());
        for (int i = 0; i < child->getNumAttributes(); ++i)
            own.setAttribute(child->getAttributeName(i), child->getAttributeValue(i));
        for (auto* part : child->getChildIterator())
            if (!part->hasAttribute("ID"))
                own.addChildElement(new juce::XmlElement(*part));
        const auto key = place + "/" + id;
        nodes[key] = { child->getStringAttribute("Name"), own.toString(juce::XmlElement::TextFormat().singleLine()) };
        collectNodes(*child, key, nodes);
    }
}

std::map<juce::String, Node> nodesOf(const juce::String& path)
{
    // A library is tens of megabytes for a large collection.
    constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
    std::map<juce::String, Node> nodes;
    if (auto document = CGRVXmlFile::Read(juce::File(path), kMaxBytes))
        if (const auto* libraries = document->getChildByName("Libraries"))
            collectNodes(*libraries, {}, nodes);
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
    const auto cache = nodesOf(cachePath);
    const auto saved = nodesOf(libraryPath);
    juce::StringArray changes;
    const auto note = [&changes](const char* key, const juce::String& name) {
        changes.add(localized(key) + " " + (name.isNotEmpty() ? name : juce::String("-")));
    };
    for (const auto& [place, node] : cache)
    {
        const auto before = saved.find(place);
        if (before == saved.end())
            note("AlertLibraryChangesRestored_Added", node.name);
        else if (before->second.content != node.content)
            note("AlertLibraryChangesRestored_Changed", node.name);
    }
    for (const auto& [place, node] : saved)
        if (cache.count(place) == 0)
            note("AlertLibraryChangesRestored_Removed", node.name);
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
