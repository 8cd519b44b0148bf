// QXR programs: loading into the guitar canceler and the Lo/Hi boost, the
// item for saving, the playing list, song information, instrument and
// position, and guitar isolation on and off.

#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"

#include "effects/items/TUQXRData.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TULibData.h"

namespace
{
// The guitar list without "Description", so an update leaves a QXR program's description as it
// was.
const char* const kQXRInfoAttributes[] = {
    "Name", "Artist", "Guitarist", "Year", "AlbumArtist", "TrackNumber", "TotalTracks", "Album",
    "DiscNumber", "TotalDiscs", "Grouping", "BPM", "Composer", "Comment", "Genre"
};

// The canceler's "QXR Version": items of the oldest format run as version 1.
constexpr int kCancelerVersionParameter = 9;
constexpr float kOldestCancelerVersion = 1.0f;
// An index into the loudness module, not the canceler, whose own parameter 0 is a different one.
constexpr int kLoHiBoostParameter = 0;
} // namespace

using namespace Tumbra::manager;

// The ordinary load: the song player is told that the canceler changed.
bool CTUEffectManager::SetQXRProgram(CTUItemData* item, bool copy)
{
    return LoadQXRProgram(item, copy, false);
}

// Always works on a copy and leaves the song player untold, the one point where it differs from
// SetQXRProgram with copy set.
bool CTUEffectManager::SetMarkerQXRProgram(CTUItemData* item)
{
    return LoadQXRProgram(item, true, true);
}

// Results read as in SetGuitarProgram: true also for an item that is null or no QXR, false for an
// incompatible one, a failed copy or no working program. With copy false the held program's values
// are written to the modules again.
bool CTUEffectManager::LoadQXRProgram(CTUItemData* item, bool copy, bool atMarker)
{
    if (item == nullptr || !item->IsQXR())
        return true;
    const juce::ScopedLock lock(m_mLock);
    if (!CTUDataCompatibleChecker::checkProgramCompatibility(item))
        return false;
    CTUDataCompatibleChecker::ConvertItemIfNeeded(item->GetXml());

    const bool notifyBefore = m_bNotificationEnabled;
    m_bNotificationEnabled = false;
    // Never refuses, so the copy fails only when the created item is no CTUQXRData. Extraction
    // must come first because the values read below are taken from the working program.
    const auto prepare = [](CTUQXRData& working) {
        working.Extract();
        return true;
    };
    if ((copy && !replaceWithCopy(*item, m_pQXRProgram, prepare)) || m_pQXRProgram == nullptr)
    {
        m_bNotificationEnabled = notifyBefore;
        return false;
    }

    // Unlike a guitar program, an item in no list clears the playing list.
    SetQXRSourceList(dynamic_cast<CTUListData*>(item->GetParent()), false);

    AudioEffectX* canceler = GetVstInstance(kGroupCanceler, -1, -1);
    const auto& values = m_pQXRProgram->getValues();
    // The shorter side sets the limit: with 9 user parameters and 7 stored values, indices 0 to 6
    // are written and this loop leaves 7 and 8 alone.
    const int count = juce::jmin(NumParameters(canceler, kUserParameters), static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i)
        SetGuiValue(canceler, i, static_cast<float>(values[static_cast<std::size_t>(i)]));
    // Every value written sets the canceler back to the current version, so
    // the old version goes last.
    if (m_pQXRProgram->getItemType() == 0)
        SetGuiValue(canceler, kCancelerVersionParameter, kOldestCancelerVersion);
    // The boost lives in a module of its own, so it is not among the canceler values written
    // above.
    SetGuiValue(GetVstInstance(kGroupLoudness, -1, -1), kLoHiBoostParameter,
                  static_cast<float>(m_pQXRProgram->getLoHiBoost()));
    // Once the whole program is written: the player refills once.
    if (!atMarker)
        TellSongPlayerCancelerChanged();

    // As with guitar programs, a completed load leaves notifications on, whatever the state on
    // entry.
    m_bNotificationEnabled = true;
    Notify([this](CTUEffectListener& l) { l.OnTUEffectQXRProgramChanged(this); });
    return true;
}

// Returns a separate item whose reference passes to the caller, or null when there is no working
// program or its XML makes no QXR item.
CTUQXRData* CTUEffectManager::GetQXRProgram(bool newID)
{
    if (m_pQXRProgram == nullptr)
        return nullptr;
    const juce::ScopedLock lock(m_mLock);
    // Must precede the copy, which is built from the XML.
    m_pQXRProgram->SyncData();
    CTUQXRData* item = copyForSaving(*m_pQXRProgram, newID);
    if (item == nullptr)
        return nullptr;
    AudioEffectX* canceler = GetVstInstance(kGroupCanceler, -1, -1);
    // Records the version of the canceler in use, or 0 when there is none.
    item->GetXml()->setAttribute("QXRVersion", canceler != nullptr ? canceler->getVendorVersion() : 0);
    // Set on the new item only. A type other than 0 also keeps LoadQXRProgram from writing the
    // oldest canceler version.
    item->setItemType(2);
    return item;
}

// The list may be null: LoadQXRProgram passes null for an item without a parent list, and
// listeners then receive null too.
void CTUEffectManager::SetQXRSourceList(CTUListData* list, bool onlyIfSameList)
{
    if (swapSourceList(m_pPlayingQXRSourceList, list, onlyIfSameList))
        Notify([this, list](CTUEffectListener& l) { l.OnTUEffectManagerPlayingQXRSourceListChanged(this, list); });
}

// Not retained for the caller, just like the guitar list.
CTUListData* CTUEffectManager::GetPlayingQXRSourceList() const
{
    const juce::ScopedLock lock(CGRVSingleton<CTUEffectManager>::sm_mCritical);
    return m_pPlayingQXRSourceList;
}

// Walks the QXR list with QXR types only, so stepping here is independent of the guitar programs'
// position.
CTUItemData* CTUEffectManager::GetNextQXRProgram() const
{
    return walkSourceList(m_pPlayingQXRSourceList, m_pQXRProgram, CTUItemData::getAllQXRTypes(), true);
}

CTUItemData* CTUEffectManager::GetPrevQXRProgram() const
{
    return walkSourceList(m_pPlayingQXRSourceList, m_pQXRProgram, CTUItemData::getAllQXRTypes(), false);
}

void CTUEffectManager::NextQXRProgram()
{
    StepProgram(&CTUEffectManager::GetNextQXRProgram, &CTUEffectManager::SetQXRProgram);
}

void CTUEffectManager::PrevQXRProgram()
{
    StepProgram(&CTUEffectManager::GetPrevQXRProgram, &CTUEffectManager::SetQXRProgram);
}

bool CTUEffectManager::IsQXRProgramPreviewing() const
{
    return isPreviewing(m_pQXRProgram);
}

// No comparison with a baseline follows, unlike UpdateGuitarInfo. Both send the same notification,
// so a listener cannot tell from the call alone which program was updated.
void CTUEffectManager::UpdateQXRInfo(const juce::XmlElement* info)
{
    juce::XmlElement* xml = m_pQXRProgram != nullptr ? m_pQXRProgram->GetXml() : nullptr;
    if (info == nullptr || xml == nullptr)
        return;
    copyInfo(*xml, *info, kQXRInfoAttributes, std::size(kQXRInfoAttributes));
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectProgramInfoUpdated(this); });
}

// Without a program the index is dropped, not kept for the next one loaded.
void CTUEffectManager::setQXRInstrument(int index)
{
    if (m_pQXRProgram == nullptr)
        return;
    m_pQXRProgram->setInstrument(index);
    Notify([this](CTUEffectListener& l) { l.qxrInstrumentChanged(this); });
}

void CTUEffectManager::setQXRPosition(int index)
{
    if (m_pQXRProgram == nullptr)
        return;
    m_pQXRProgram->setPosition(index);
    Notify([this](CTUEffectListener& l) { l.qxrPositionChanged(this); });
}

// 0 stands both for index 0 and for no program, so the result does not show whether one is loaded.
int CTUEffectManager::getQXRInstrument() const
{
    return m_pQXRProgram != nullptr ? m_pQXRProgram->getInstrument() : 0;
}

int CTUEffectManager::getQXRPosition() const
{
    return m_pQXRProgram != nullptr ? m_pQXRProgram->getPosition() : 0;
}

// Lifting the bypass turns guitar isolation on. When the bypass is already lifted nothing happens,
// unless force asks for the state and the notification to be repeated.
void CTUEffectManager::DisableQXRBypass(bool force)
{
    if (!force && !m_qxrSettings.isBypass())
        return;
    m_qxrSettings.enableBypass(false);
    // The boost follows isolation, so this flag has to stay the opposite of the bypass setting
    // here, in EnableQXRBypass and when the preferences are loaded.
    m_bLoHiBoostActive.store(true);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectGRemPassed(this); });
}

// The mirror of DisableQXRBypass: isolation and boost both go off, and force repeats it even when
// already bypassed.
void CTUEffectManager::EnableQXRBypass(bool force)
{
    if (!force && m_qxrSettings.isBypass())
        return;
    m_qxrSettings.enableBypass(true);
    m_bLoHiBoostActive.store(false);
    if (m_bNotificationEnabled)
        Notify([this](CTUEffectListener& l) { l.OnTUEffectGRemBypassed(this); });
}
