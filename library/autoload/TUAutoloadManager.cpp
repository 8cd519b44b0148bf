#include "library/autoload/TUAutoloadManager.h"

#include "app/core/Preferences.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUItemXml.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

using namespace Tumbra::ItemXml;

namespace
{
std::atomic<CTUAutoloadSongPlayer*> g_pSongPlayer { nullptr };

const juce::String kNullID = "00000000000000000000000000000000";

const char* const kEditedState = "EditedState";

juce::String idAttribute(const juce::Uuid& id)
{
    return id.isNull() ? kNullID : Tumbra::IdentifierToText(id);
}

juce::String numbered(const char* name, int n)
{
    return juce::String(name) + juce::String(n);
}

CTUEffectManager* effectManager()
{
    return CGRVSingleton<CTUEffectManager>::sm_pInstance;
}

// A pedal target is a chain slot and a parameter, or -1 and -1 for none.
bool isPedalTarget(int slot, int parameter)
{
    return (slot == -1 && parameter == -1) || (slot >= 0 && slot < kTUNumChainSlots && parameter >= 0);
}
} // namespace

struct CTUAutoloadManager::ProgramKind
{
    bool CTUAutoloadManager::*canLoad;
    const char* idAttribute;
    const char* listAttribute;
    const char* masterType;
    juce::StringArray (*itemTypes)();
    bool (CTUItemData::*isKind)() const;
    void (CTUEffectManager::*setSourceList)(CTUListData*, bool);
    bool (CTUEffectManager::*setProgram)(CTUItemData*, bool);
    void (CTUAutoloadManager::*loadEdited)(juce::XmlElement*);
    void (CTUAutoloadManagerListener::*restored)(CTUAutoloadManager*);
    bool (CTUEffectManager::*isPreviewing)() const;
    // Only the guitar program has a compare mode to leave before saving.
    bool leaveCompare;
    const CTULibData* (*workingItem)(const CTUEffectManager&);
    // A new item from the working copy, one reference for the caller.
    CTULibData* (*savedProgram)(CTUEffectManager&);
};

const CTUAutoloadManager::ProgramKind CTUAutoloadManager::sm_guitarKind {
    &CTUAutoloadManager::m_bCanEffectLoad,
    "EffectID",
    "EffectSourceListID",
    "Effect",
    &CTUItemData::getAllEffectTypes,
    &CTUItemData::IsEffect,
    &CTUEffectManager::SetEffectSourceList,
    &CTUEffectManager::SetGuitarProgram,
    &CTUAutoloadManager::loadEditedGuitarProgram,
    &CTUAutoloadManagerListener::OnAutoloadGuitarProgramRestored,
    &CTUEffectManager::IsGuitarProgramPreviewing,
    true,
    [](const CTUEffectManager& m) -> const CTULibData* { return m.GetWorkingGuitarItem(); },
    [](CTUEffectManager& m) -> CTULibData* { return m.GetGuitarProgram(false); },
};

const CTUAutoloadManager::ProgramKind CTUAutoloadManager::sm_qxrKind {
    &CTUAutoloadManager::m_bCanQXRLoad,
    "QXRID",
    "QXRSourceListID",
    "QXR",
    &CTUItemData::getAllQXRTypes,
    &CTUItemData::IsQXR,
    &CTUEffectManager::SetQXRSourceList,
    &CTUEffectManager::SetQXRProgram,
    &CTUAutoloadManager::loadEditedQXRProgram,
    &CTUAutoloadManagerListener::OnAutoloadQXRProgramRestored,
    &CTUEffectManager::IsQXRProgramPreviewing,
    false,
    [](const CTUEffectManager& m) -> const CTULibData* { return m.GetWorkingQXRItem(); },
    [](CTUEffectManager& m) -> CTULibData* { return m.GetQXRProgram(false); },
};

void CTUAutoloadManager::SetSongPlayer(CTUAutoloadSongPlayer* player) noexcept
{
    g_pSongPlayer.store(player);
}

CTUAutoloadSongPlayer* CTUAutoloadManager::GetSongPlayer() noexcept
{
    return g_pSongPlayer.load();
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
        if (!restoreGuitarProgram())
            loadFirstGuitarProgram();
        if (!restoreQXRProgram())
            loadFirstQXRProgram();
    }
}

void CTUAutoloadManager::notify(void (CTUAutoloadManagerListener::*restored)(CTUAutoloadManager*))
{
    for (int i = 0; i < GetNumListeners(); ++i)
        (GetListener(i)->*restored)(this);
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
    notify(&CTUAutoloadManagerListener::OnAutoloadSongRestored);
    return true;
}

bool CTUAutoloadManager::restoreProgram(const ProgramKind& kind)
{
    auto* effects = effectManager();
    auto* library = CTULibraryManager::sm_pInstance;
    if (!(this->*kind.canLoad) || effects == nullptr || library == nullptr)
        return false;
    const auto listID = Tumbra::IdentifierFromText(m_pSection->getStringAttribute(kind.listAttribute));
    const auto itemID = Tumbra::IdentifierFromText(m_pSection->getStringAttribute(kind.idAttribute));
    CTUListData* list = listID.isNull() ? nullptr : library->GetSourceListByID(listID, nullptr, true);
    CTUItemData* item = list != nullptr && !itemID.isNull() ? library->GetItem(itemID, {}, list, true) : nullptr;
    // A program the library holds but that this version cannot play is not
    // restored, nor are its edits. One the library does not hold (the
    // template program a fresh start plays, or one deleted since) still has
    // the user's edits: they come back over the program the effect manager
    // holds, and only without them does the first factory program load.
    if (item != nullptr && !CTUDataCompatibleChecker::checkProgramCompatibility(item))
        return false;

    bool restored = false;
    if (item != nullptr && (item->*kind.isKind)())
    {
        (effects->*kind.setSourceList)(list, false);
        restored = (effects->*kind.setProgram)(item, true);
    }
    const juce::StringArray types = kind.itemTypes();
    for (auto* state : m_pSection->getChildWithTagNameIterator(kEditedState))
        for (auto* edited : state->getChildWithTagNameIterator("Item"))
            if (types.contains(edited->getStringAttribute("Type")))
            {
                CTUDataCompatibleChecker::ConvertItemIfNeeded(edited);
                (this->*kind.loadEdited)(edited);
                restored = true;
            }
    if (restored)
        notify(kind.restored);
    return restored;
}

bool CTUAutoloadManager::loadFirstProgram(const ProgramKind& kind)
{
    auto* effects = effectManager();
    auto* library = CTULibraryManager::sm_pInstance;
    if (effects == nullptr || library == nullptr)
        return false;
    CTUListData* master = library->GetMasterSourceList(kind.masterType, nullptr);
    if (master == nullptr || master->GetXml() == nullptr
        || master->GetXml()->getStringAttribute("MasterLibrary").isEmpty() || master->GetNumChildren() == 0)
        return false;
    auto* first = dynamic_cast<CTUItemData*>(master->GetChild(0));
    return first != nullptr && (effects->*kind.setProgram)(first, true);
}

// The edit state is applied step by step through the effect manager, over
// the program restored from the library, so the editor shows it as edited
// against that program. Values that are missing or not numbers are skipped:
// the slot keeps what its model set.
void CTUAutoloadManager::loadEditedGuitarProgram(juce::XmlElement* item)
{
    auto* effects = effectManager();
    if (effects == nullptr || item == nullptr)
        return;
    // Held until the request is queued, so the audio thread takes the
    // program over whole.
    const juce::ScopedLock lock(effects->GetManagerLock());
    if (effects->GetWorkingGuitarProgram() == nullptr)
        return;

    if (const auto* routing = findChild(*item, "Routing"))
    {
        effects->SetSelectedModule(readInteger(*routing, "Module").value_or(1), true);
        // The stored order is taken whole: moving one slot at a time could
        // not reach every order a program may hold (nothing may be moved in
        // between the amp and its cabinet). One that is no order is ignored.
        std::vector<int> order;
        for (int k = 1; k <= kTUNumChainSlots; ++k)
            order.push_back(readInteger(*routing, numbered("Order", k)).value_or(0));
        effects->SetChainOrder(order, true, true);
    }

    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        const auto* element = findChild(*item, CTUFXData::sm_asSlotTags[slot]);
        if (element == nullptr)
            continue;
        effects->SetSelectedModel(readInteger(*element, "Model").value_or(0), slot, true, true, false, true, false);
        // "IsConnected" decides, as when the item itself is read.
        const auto bypassed = readBool(*element, "IsBypassed");
        if (readBool(*element, "IsConnected").value_or(bypassed.has_value() && !*bypassed))
            effects->ConnectModule(slot, false);
        else
            effects->DisconnectModule(slot, false);

        // The slot keeps its model's full count of knobs: a file that stores
        // fewer values leaves the others as the model set them.
        const int count = std::clamp(readInteger(*element, "NumParams").value_or(0), 0,
                                     CTUModuleProgram::kNumStoredValues);
        for (int j = 0; j < count; ++j)
            if (const auto value = readReal(*element, numbered("Param", j + 1)))
                effects->SetParameter(CTUEffectManager::kGroupChain, j, *value, slot, true);
    }

    if (const auto* pedal = findChild(*item, "ExpPedal"))
    {
        const auto slot = readInteger(*pedal, "TargetModule");
        const auto parameter = readInteger(*pedal, "TargetParam");
        if (slot && parameter && isPedalTarget(*slot, *parameter))
            effects->SetExpPedalTarget(*slot, *parameter, -1, false);
        if (const auto minimum = readReal(*pedal, "Min"))
            effects->SetExpPedalMinValue(*minimum);
        if (const auto maximum = readReal(*pedal, "Max"))
            effects->SetExpPedalMaxValue(*maximum);
    }
    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
    {
        const auto* footSwitch = findChild(*item, numbered("ControlPedal", n + 1));
        if (footSwitch == nullptr)
            continue;
        if (const auto target = readInteger(*footSwitch, "Target"))
            effects->SetFootSWTarget(n, *target);
        if (const auto factor = readInteger(*footSwitch, "Factor"))
            effects->SetFootSWFactor(n, *factor);
    }

    effects->DoSomethingInProcess(CTUEffectManager::kChangeProgram);
    effects->UpdateGuitarInfo(item);
}

void CTUAutoloadManager::loadEditedQXRProgram(juce::XmlElement* item)
{
    auto* effects = effectManager();
    if (effects == nullptr || item == nullptr)
        return;
    for (int j = 0; j < CTUQXRData::kNumValues; ++j)
        if (const auto value = readReal(*item, numbered("Param", j + 1)))
            effects->SetParameter(CTUEffectManager::kGroupCanceler, j, *value, -1, true);
    effects->UpdateQXRInfo(item);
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
    saveCurrentGuitarProgramState();
    saveCurrentQXRProgramState();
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

// Ids that a step does not write keep what was read at start-up.
void CTUAutoloadManager::saveProgramState(const ProgramKind& kind)
{
    auto* effects = effectManager();
    // An online program on trial is not the user's: the last own one stays.
    if (effects == nullptr || (effects->*kind.isPreviewing)())
        return;
    if (kind.leaveCompare)
        effects->SetCompareEnabled(false, false);

    const CTULibData* working = kind.workingItem(*effects);
    auto* library = CTULibraryManager::sm_pInstance;
    if (working != nullptr && !working->GetID().isNull() && library != nullptr)
    {
        if (const CTUItemData* found = library->GetItem(working->GetID(), {}, nullptr, true))
        {
            const CTULibData* parent = found->GetParent();
            m_pSection->setAttribute(kind.idAttribute, idAttribute(found->GetID()));
            m_pSection->setAttribute(kind.listAttribute, idAttribute(parent != nullptr ? parent->GetID()
                                                                                         : juce::Uuid::null()));
        }
    }

    if (CTULibData* program = kind.savedProgram(*effects))
    {
        if (const auto* xml = program->GetXml())
        {
            auto* copy = new juce::XmlElement(*xml);
            copy->setTagName("Item");
            m_pSection->createNewChildElement(kEditedState)->addChildElement(copy);
        }
        program->Release();
    }
}
