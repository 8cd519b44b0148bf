#include "app/shell/LibraryAutosave.h"

#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "library/TULibraryManager.h"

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

LibraryAutosave::LibraryAutosave() : m_pBridges(std::make_unique<Bridges>())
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
    saveLibraryTo(path);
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

void LibraryAutosave::deleteCache()
{
    for (const auto& path : { CTULibraryManager::GetLibraryCacheFilePath(), CTULibraryManager::getIIILibraryCacheFilePath() })
    {
        const juce::File cache(path);
        if (cache.existsAsFile())
            cache.deleteFile();
    }
}
