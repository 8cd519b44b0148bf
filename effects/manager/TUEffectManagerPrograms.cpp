// Guitar programs: loading into the chain, the item for saving, the playing
// list with next and previous, edit tracking and compare mode.

#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"

#include "app/core/TUUtilities.h"
#include "effects/items/TUFXData.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"

namespace
{
// The song information a guitar program takes over, in copying order.
const char* const kGuitarInfoAttributes[] = {
    "Name", "Artist", "Guitarist", "Year", "AlbumArtist", "TrackNumber", "TotalTracks", "Album",
    "DiscNumber", "TotalDiscs", "Grouping", "BPM", "Composer", "Comment", "Genre", "Description"
};
} // namespace

namespace Tumbra::manager
{
// Matching goes by OriginalID, with a null list counting as the null identifier. With
// onlyIfSameList, a list whose OriginalID is A replaces another held object with OriginalID A, but
// is refused while nothing is held. Without the flag a null list simply empties the slot.
bool swapSourceList(CTUListData*& held, CTUListData* list, bool onlyIfSameList)
{
    const juce::ScopedLock lock(CGRVSingleton<CTUEffectManager>::sm_mCritical);
    const juce::Uuid heldID = held != nullptr ? held->GetOriginalID() : juce::Uuid::null();
    const juce::Uuid newID = list != nullptr ? list->GetOriginalID() : juce::Uuid::null();
    if ((onlyIfSameList && heldID != newID) || list == held)
        return false;
    // The new list is retained before the old one is released, so it survives even if the old list
    // held the last other reference to it.
    if (list != nullptr)
        list->Retain();
    if (held != nullptr)
        held->Release();
    held = list;
    return true;
}

// The held pointer comes in by reference so that it is read only after the lock below is taken. By
// value it would be read at the call, and a concurrent swapSourceList could release the list in
// between.
CTUItemData* walkSourceList(CTUListData* const& held, const CTULibData* working, const juce::StringArray& types,
                            bool forward)
{
    const juce::ScopedLock lock(CGRVSingleton<CTUEffectManager>::sm_mCritical);
    if (held == nullptr)
        return nullptr;
    // With no working program the list is asked with the null identifier.
    const juce::Uuid id = working != nullptr ? working->GetID() : juce::Uuid::null();
    return forward ? held->GetNextNoAutoChangeItem(id, types, true)
                   : held->GetPreviousNoAutoChangeItem(id, types, true);
}

bool isPreviewing(const CTULibData* item)
{
    // An item that is null, has no XML or lacks the attribute counts as not previewing.
    const juce::XmlElement* xml = item != nullptr ? item->GetXml() : nullptr;
    return xml != nullptr && xml->getStringAttribute("Place") == "Online";
}

void copyInfo(juce::XmlElement& target, const juce::XmlElement& info, const char* const* names, std::size_t count)
{
    // Every listed name is overwritten, so an info without "Year" blanks a year the target had.
    // Attributes outside the list stay untouched.
    for (std::size_t i = 0; i < count; ++i)
        target.setAttribute(names[i], info.getStringAttribute(names[i]));
}

void stampNewItem(CTULibData& item, bool newID)
{
    // Without newID the item keeps the identifiers it was created with. The item must have XML in
    // either case, because the version is written there unconditionally.
    if (newID)
    {
        const juce::Uuid id = CTUGuidManager::NewID();
        item.setID(id);
        item.setOriginalID(id);
    }
    item.GetXml()->setAttribute("TumbraVersion", CTUGetVersion::getVersion(true));
}
} // namespace Tumbra::manager

using namespace Tumbra::manager;

// True also comes back for a null item or one that is no effect, where nothing is loaded. False
// means an incompatible item, a failed copy or no working program. With copy false the held
// program is applied to the chain again, and item serves only for the checks, the conversion and
// its parent list.
bool CTUEffectManager::SetGuitarProgram(CTUItemData* item, bool copy)
{
    const juce::ScopedLock lock(m_mLock);
    if (item == nullptr || !item->IsEffect())
        return true;
    if (!CTUDataCompatibleChecker::checkProgramCompatibility(item))
        return false;
    // The conversion works on the passed item's own XML and has to come before the copy is taken
    // from that item.
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item->GetXml());

    const bool notifyBefore = m_bNotificationEnabled;
    m_bNotificationEnabled = false;
    // Runs on the copy before it becomes the working program, so a refusal leaves the old program
    // in place.
    const auto prepare = [](CTUFXData& working) {
        if (!working.IsEffect())
            return false;
        working.extract();
        return true;
    };
    // With copy false the first half is skipped, and only a missing working program makes the load
    // fail.
    if ((copy && !replaceWithCopy(*item, m_pGuitarProgram, prepare)) || m_pGuitarProgram == nullptr)
    {
        m_bNotificationEnabled = notifyBefore;
        return false;
    }

    // An item outside any list leaves the playing list alone, so next and previous go on walking
    // the former one.
    if (auto* parent = dynamic_cast<CTUListData*>(item->GetParent()))
        SetEffectSourceList(parent, false);
    // The slots are set up from the new program first; the process change and the pedals, whose
    // targets refer to that chain, follow.
    for (int slot = 0; slot < kNumChainSlots; ++slot)
        SetUpChainSlot(slot);
    // The values the set-up completed are part of the program as loaded, not
    // an edit of it.
    if (copy)
        m_pGuitarProgram->setCompareProgram(m_pGuitarProgram->getProgram());
    DoSomethingInProcess(kChangeProgram);
    SetUpPedalsFromProgram();

    // A successful load leaves notifications on whatever they were on entry; only the failure path
    // restores the earlier value.
    m_bNotificationEnabled = true;
    Notify([this](CTUEffectListener& l) { l.OnTUEffectGuitarProgramChanged(this); });
    return true;
}

// Without a current program the pedal and foot switches keep their assignments.
void CTUEffectManager::SetUpPedalsFromProgram()
{
    const CTUGuitarProgram* program = GetCurrentGuitarProgram();
    if (program == nullptr)
        return;
    SetExpPedalTarget(program->m_iPedalTargetSlot, program->m_iPedalTargetParam, -1, false);
    for (int n = 0; n < CTUGuitarProgram::kNumFootSwitches; ++n)
    {
        // A tap tempo still running on this switch is ended before the switch gets its new target.
        CancelTapTempoIfRunning(n);
        SetFootSWTarget(n, program->m_aFootSW[static_cast<std::size_t>(n)].m_iTarget);
        SetFootSWFactor(n, program->m_aFootSW[static_cast<std::size_t>(n)].m_iFactor);
    }
}

// Builds a separate item, so the working program stays in the chain. The reference made by
// copyForSaving passes to the caller.
CTUFXData* CTUEffectManager::GetGuitarProgram(bool newID)
{
    if (m_pGuitarProgram == nullptr)
        return nullptr;
    const juce::ScopedLock lock(m_mLock);
    // The copy is made from the XML, so current values must be written there first or the saved
    // item would miss them.
    m_pGuitarProgram->syncData();
    CTUFXData* item = copyForSaving(*m_pGuitarProgram, newID);
    if (item != nullptr)
        item->setItemType(2);
    return item;
}

// Listeners hear of it only when the held object really changed, and after swapSourceList has
// given up its lock. The list they get may be null.
void CTUEffectManager::SetEffectSourceList(CTUListData* list, bool onlyIfSameList)
{
    if (swapSourceList(m_pPlayingEffectSourceList, list, onlyIfSameList))
        Notify([this, list](CTUEffectListener& l) { l.OnTUEffectManagerPlayingEffectSourceListChanged(this, list); });
}

// The list is returned without a Retain, so the caller gets no reference of its own.
CTUListData* CTUEffectManager::GetPlayingEffectSourceList() const
{
    const juce::ScopedLock lock(CGRVSingleton<CTUEffectManager>::sm_mCritical);
    return m_pPlayingEffectSourceList;
}

// Only looks up the item; loading it is left to StepProgram.
CTUItemData* CTUEffectManager::GetNextGuitarProgram() const
{
    return walkSourceList(m_pPlayingEffectSourceList, m_pGuitarProgram, CTUItemData::getAllEffectTypes(), true);
}

CTUItemData* CTUEffectManager::GetPrevGuitarProgram() const
{
    return walkSourceList(m_pPlayingEffectSourceList, m_pGuitarProgram, CTUItemData::getAllEffectTypes(), false);
}

void CTUEffectManager::NextGuitarProgram()
{
    StepProgram(&CTUEffectManager::GetNextGuitarProgram, &CTUEffectManager::SetGuitarProgram);
}

void CTUEffectManager::PrevGuitarProgram()
{
    StepProgram(&CTUEffectManager::GetPrevGuitarProgram, &CTUEffectManager::SetGuitarProgram);
}

// Shared by guitar and QXR stepping. A null item from the getter changes nothing, and the setter's
// result is dropped.
void CTUEffectManager::StepProgram(CTUItemData* (CTUEffectManager::*getter)() const,
                                   bool (CTUEffectManager::*setter)(CTUItemData*, bool))
{
    // Held across lookup and load, so the neighbour is worked out from the same program that is
    // then replaced. The setter locks again, which a JUCE critical section allows on the same
    // thread.
    const juce::ScopedLock lock(m_mLock);
    if (CTUItemData* item = (this->*getter)())
        (this->*setter)(item, true);
}

bool CTUEffectManager::IsGuitarProgramPreviewing() const
{
    return isPreviewing(m_pGuitarProgram);
}

void CTUEffectManager::UpdateGuitarInfo(const juce::XmlElement* info)
{
    juce::XmlElement* xml = m_pGuitarProgram != nullptr ? m_pGuitarProgram->GetXml() : nullptr;
    if (info == nullptr || xml == nullptr)
        return;
    copyInfo(*xml, *info, kGuitarInfoAttributes, std::size(kGuitarInfoAttributes));
    // The information belongs to what is compared with the baseline, so the edited state has to
    // follow a change to it.
    CompareGuitarProgram();
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectProgramInfoUpdated(this); });
}

// Acts only on transitions, with the edited flag as memory: the first change away from the
// baseline sets it and notifies, further changes do nothing, and returning to the baseline clears
// it. True also means there is no program.
bool CTUEffectManager::CompareGuitarProgram()
{
    CTUFXData* item = m_pGuitarProgram;
    if (item == nullptr)
        return true;
    const bool same = item->compareAll();
    if (!same && !item->isEdited())
    {
        item->setEdited(true);
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectParamEditStarted(this); });
        // An edit made while the baseline is showing ends compare mode. keepCurrent stays true so
        // that the edited baseline remains and the stashed program does not overwrite it.
        if (item->isCompareMode())
            SetCompareEnabled(false, true);
    }
    else if (same && item->isEdited())
    {
        item->setEdited(false);
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectParamEditStopped(this); });
    }
    return same;
}

void CTUEffectManager::SetCompareEnabled(bool enable, bool keepCurrent)
{
    // The lock keeps the audio thread's hand-over from reading the program
    // while it is swapped.
    const juce::ScopedLock lock(m_mLock);
    CTUFXData* item = m_pGuitarProgram;
    if (item == nullptr || enable == item->isCompareMode())
        return;
    // The baseline counts as unedited while it is shown; leaving compare mode marks the program
    // edited again.
    item->setCompareMode(enable);
    item->setEdited(!enable);
    if (enable)
    {
        // The edited program is stashed before setProgram overwrites it. Leaving compare mode
        // brings it back from here.
        item->setSavedProgram(item->getProgram(), item->GetXml());
        // Local copies, so that setProgram never reads from the item it is rewriting.
        const CTUGuitarProgram baseline = item->getCompareProgram();
        const juce::XmlElement baselineInfo = item->getBaselineInfo();
        item->setProgram(baseline, &baselineInfo);
        // The chain is brought into line before listeners are told, so they find the new values in
        // place.
        RefreshGuitarFxParameters();
        Notify([this](CTUEffectListener& l) { l.OnTUEffectCompareStarted(this); });
        Notify([this](CTUEffectListener& l) { l.OnTUEffectParamEditStopped(this); });
    }
    else
    {
        if (!keepCurrent)
        {
            const CTUGuitarProgram saved = item->getSavedProgram();
            const juce::XmlElement savedInfo = item->getSavedInfo();
            item->setProgram(saved, &savedInfo);
        }
        RefreshGuitarFxParameters();
        Notify([this](CTUEffectListener& l) { l.OnTUEffectCompareStopped(this); });
        Notify([this](CTUEffectListener& l) { l.OnTUEffectParamEditStarted(this); });
    }
}

// Repeats the chain, process and pedal steps of SetGuitarProgram for a program whose values were
// swapped in place. Notifications are off meanwhile and on afterwards.
void CTUEffectManager::RefreshGuitarFxParameters()
{
    const juce::ScopedLock lock(m_mLock);
    m_bNotificationEnabled = false;
    for (int slot = 0; slot < kNumChainSlots; ++slot)
        SetUpChainSlot(slot);
    DoSomethingInProcess(kChangeProgram);
    SetUpPedalsFromProgram();
    m_bNotificationEnabled = true;
}

// What the program upgrade asks ---------------------------------------------------

int CTUEffectManager::GetVersion(int group, int slot, int model)
{
    // The cast selects the const overload. Without it this call would resolve to this very method
    // and recurse without end.
    return static_cast<const CTUEffectManager*>(this)->GetVersion(group, slot, model);
}

int CTUEffectManager::GetNumUserParams(int group, int slot, int model)
{
    // The cast is needed for the same reason as in GetVersion.
    return static_cast<const CTUEffectManager*>(this)->GetNumUserParams(group, slot, model);
}
