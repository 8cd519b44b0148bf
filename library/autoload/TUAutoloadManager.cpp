#include "library/autoload/TUAutoloadManager.h"

#include "app/core/Preferences.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"

#include <atomic>

namespace
{
std::atomic<CTUAutoloadSongPlayer*> g_pSongPlayer { nullptr };

const juce::String kNullID = "00000000000000000000000000000000";

juce::String idAttribute(const juce::Uuid& id)
{
    return id.isNull() ? kNullID : Tumbra::IdentifierToText(id);
}
} // namespace

void CTUAutoloadManager::SetSongPlayer(CTUAutoloadSongPlayer* player) noexcept
{
    g_pSongPlayer.store(player);
}

CTUAutoloadManager::CTUAutoloadManager() : m_pSection(std::make_unique<juce::XmlElement>(kSection))
{
    loadItemsFromPrefs();
}

CTUAutoloadManager::~CTUAutoloadManager()
{
    saveItemsToPrefs();
}

void CTUAutoloadManager::loadItemsFromPrefs()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    auto* prefs = Preferences::sm_pInstance;
    if (prefs == nullptr || prefs->GetRoot() == nullptr)
        return;
    // Several sections are each applied in turn; the last one stays the working copy.
    for (auto* section : prefs->GetRoot()->getChildWithTagNameIterator(kSection))
    {
        m_pSection = std::make_unique<juce::XmlElement>(*section);
        // The preferences template brings an empty section: nothing was saved
        // yet, so it counts as none and everything stays allowed, or a fresh
        // installation would never restore anything.
        if (section->getNumAttributes() == 0 && section->getNumChildElements() == 0)
            continue;
        m_bCanMusicLoad = m_pSection->getBoolAttribute("CanMusicLoad", false);
        m_bCanEffectLoad = m_pSection->getBoolAttribute("CanEffectLoad", false);
        m_bCanQXRLoad = m_pSection->getBoolAttribute("CanQXRLoad", false);
        restoreSong();
    }
}

bool CTUAutoloadManager::restoreSong()
{
    auto* player = g_pSongPlayer.load();
    auto* library = CTULibraryManager::sm_pInstance;
    if (!m_bCanMusicLoad || player == nullptr || library == nullptr)
        return false;
    const auto id = Tumbra::IdentifierFromText(m_pSection->getStringAttribute("SongID"));
    if (id.isNull())
        return false;
    auto* item = library->GetItem(id, "Music", nullptr, true);
    if (item == nullptr)
        return false;
    player->SetSong(item, false);
    for (int i = 0; i < GetNumListeners(); ++i)
        GetListener(i)->OnAutoloadSongRestored(this);
    return true;
}

void CTUAutoloadManager::saveItemsToPrefs()
{
    const juce::ScopedLock lock(*ObtainCriticalSection());
    m_pSection->setAttribute("CanMusicLoad", m_bCanMusicLoad ? 1 : 0);
    m_pSection->setAttribute("CanEffectLoad", m_bCanEffectLoad ? 1 : 0);
    m_pSection->setAttribute("CanQXRLoad", m_bCanQXRLoad ? 1 : 0);
    m_pSection->setAttribute("SongSourceListID", kNullID);
    m_pSection->deleteAllChildElements();
    saveCurrentSongState();
    if (auto* prefs = Preferences::sm_pInstance; prefs != nullptr && prefs->GetRoot() != nullptr)
        prefs->ReplaceSection(new juce::XmlElement(*m_pSection));
}

void CTUAutoloadManager::saveCurrentSongState()
{
    juce::Uuid id = juce::Uuid::null();
    if (auto* player = g_pSongPlayer.load())
    {
        id = player->GetSongOriginalID();
        if (id.isNull())
            id = player->GetSongID();
    }
    m_pSection->setAttribute("SongID", idAttribute(id));
}
