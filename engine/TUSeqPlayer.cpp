/*
 * Holds a song's markers sorted by time and asks the host to change programs as playback reaches
 * them. Records come from XML through ParseAndSet or singly through AddData, and each stored
 * record owns one reference to each program item it holds. SetCurTime follows the effect programs
 * with a running index, m_iCurIndex, while SetCurTimeForQXR searches the list afresh on each call.
 * Both keep the program they last picked in a separate current record with its own reference, and
 * both leave the actual change to the host, which must have automatic changing switched on.
 */
#include "engine/TUSeqPlayer.h"

#include "engine/TUEngineAlerts.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace
{
juce::Uuid IdAttribute(const juce::XmlElement& element, const char* name)
{
    return Tumbra::IdentifierFromText(element.getStringAttribute(name));
}

// The program element a "Data" element brings along: its first child.
const juce::XmlElement* EmbeddedElement(const juce::XmlElement& data)
{
    return data.getFirstChildElement();
}
} // namespace

CTUSeqPlayer::CTUSeqPlayer(juce::XmlElement* seq, CTUDataProvider* provider, CTUSeqPlayerHost* host)
    : m_pProvider(provider), m_pHost(host)
{
    // Insert is reached only with fewer than kMaxData records stored, so the list never outgrows
    // this reservation.
    m_aData.reserve(kMaxData);
    // The two current records are no markers of the list; they get identifiers of their own
    // because the listener is handed these on a change.
    m_curEffectData.id = CTUGuidManager::NewID();
    m_curQXRData.id = CTUGuidManager::NewID();
    if (seq != nullptr)
        ParseAndSet(seq, false);
}

CTUSeqPlayer::~CTUSeqPlayer()
{
    // The list and the two current records hold separate references, so all three have to be given
    // back.
    ClearData();
    Release(m_curEffectData.effectItem);
    Release(m_curQXRData.qxrItem);
}

CTUItemData* CTUSeqPlayer::LookUp(const juce::Uuid& id)
{
    // A found item comes with a reference that the caller must pass on to a stored record or give
    // back through Release. The provider's lock covers the search only; the reference is what
    // keeps the item afterwards.
    if (id.isNull() || m_pProvider == nullptr)
        return nullptr;
    m_pProvider->GetDataProviderLock();
    auto* item = m_pProvider->DataProviderGetItem(id, juce::Uuid::null());
    m_pProvider->ReleaseDataProviderLock();
    return item;
}

void CTUSeqPlayer::Release(CTUItemData* item)
{
    if (item == nullptr)
        return;
    // References go back through the provider when there is one, as that is where LookUp got them.
    if (m_pProvider != nullptr)
        m_pProvider->DataProviderReleaseItem(item);
    else
        item->Release();
}

void CTUSeqPlayer::Retain(const tagTUSeqData& data)
{
    if (data.effectItem != nullptr)
        data.effectItem->Retain();
    if (data.qxrItem != nullptr)
        data.qxrItem->Retain();
}

void CTUSeqPlayer::ReleaseItems(const tagTUSeqData& data)
{
    Release(data.effectItem);
    Release(data.qxrItem);
}

void CTUSeqPlayer::ClearData()
{
    while (!m_aData.empty())
    {
        // The record leaves the list before its items are released, so the list never shows an
        // item whose reference is already gone.
        const tagTUSeqData data = m_aData.back();
        m_aData.pop_back();
        ReleaseItems(data);
    }
    m_iCurIndex = -1;
}

bool CTUSeqPlayer::IsPlaying() const
{
    return m_pHost != nullptr && m_pHost->GetPlayingStatus() == 2;
}

// --- format ------------------------------------------------------------------

bool CTUSeqPlayer::ParseAndSet(juce::XmlElement* seq, bool removeInvalid)
{
    if (seq == nullptr || !seq->hasTagName("Seq"))
        return false;
    // Reached only for a "Seq" element; any other input returns false with the present records
    // kept.
    ClearData();
    for (auto* element = seq->getChildByName("Data"); element != nullptr;)
    {
        // Fetched first, because the element may be deleted below.
        auto* next = element->getNextElementWithTagName("Data");
        tagTUSeqData data;
        data.id = IdAttribute(*element, "ID");
        if (data.id.isNull())
            data.id = CTUGuidManager::NewID();
        data.time = element->getDoubleAttribute("Time", 0.0);
        // The negated comparison also catches NaN, which compares false with everything and would
        // break the time order Insert relies on. Infinity is caught by isfinite. Such an element
        // is skipped, and deleted from the XML only when removeInvalid is set.
        if (!(data.time >= 0.0) || !std::isfinite(data.time))
        {
            if (removeInvalid)
                seq->removeChildElement(element, true);
            element = next;
            continue;
        }
        data.effectID = IdAttribute(*element, "EffectID");
        data.qxrID = IdAttribute(*element, "GRemID");
        data.qxrSwitch = element->getIntAttribute("GRemOnOff", 0);
        data.colour = juce::jlimit(0, 4, element->getIntAttribute("Colour", 0));
        data.flags = element->getIntAttribute("Flags", 0);
        // A full sequence refuses further records silently while reading.
        if (static_cast<int>(m_aData.size()) < kMaxData)
        {
            // The references from LookUp pass straight to the stored record, so there is no Retain
            // here. Looking up only when there is room leaves none to give back.
            data.effectItem = LookUp(data.effectID);
            data.qxrItem = LookUp(data.qxrID);
            Insert(data);
        }
        element = next;
    }
    return true;
}

// Lists the programs that a sequence carries inside its "Data" elements and the provider does not
// have. The pointers returned lead into seq, so they are valid only while seq exists and keeps
// those elements.
std::vector<CTUSeqPlayer::EmbeddedProgram> CTUSeqPlayer::GetEmbeddedPrograms(const juce::XmlElement& seq,
                                                                             CTUDataProvider& provider)
{
    std::vector<EmbeddedProgram> programs;
    if (!seq.hasTagName("Seq"))
        return programs;
    for (auto* element = seq.getChildByName("Data"); element != nullptr;
         element = element->getNextElementWithTagName("Data"))
    {
        const auto* embedded = EmbeddedElement(*element);
        if (embedded == nullptr)
            continue;
        // The effect identifier is tried first and GRemID only when that is null. The first
        // identifier present says which kind the embedded program is; with neither, the program is
        // ignored.
        for (const bool qxr : { false, true })
        {
            const auto id = IdAttribute(*element, qxr ? "GRemID" : "EffectID");
            if (id.isNull())
                continue;
            provider.GetDataProviderLock();
            auto* item = provider.DataProviderGetItem(id, juce::Uuid::null());
            provider.ReleaseDataProviderLock();
            // Only the presence of the item matters, so its reference goes back at once.
            if (item != nullptr)
                provider.DataProviderReleaseItem(item);
            else
                programs.push_back({ embedded, qxr });
            break; // a "Data" element brings at most one program along
        }
    }
    return programs;
}

// The caller owns the element returned. Its "Data" children follow the list, so they come out in
// time order.
juce::XmlElement* CTUSeqPlayer::createXml() const
{
    auto* seq = new juce::XmlElement("Seq");
    for (const auto& data : m_aData)
    {
        auto* element = seq->createNewChildElement("Data");
        element->setAttribute("ID", Tumbra::IdentifierToText(data.id));
        element->setAttribute("Time", data.time);
        const CTUItemData* program = nullptr;
        // An effect identifier takes precedence: the qxr identifier and switch are written only
        // for a record without one, which keeps each element to a single program.
        if (!data.effectID.isNull())
        {
            element->setAttribute("EffectID", Tumbra::IdentifierToText(data.effectID));
            program = data.effectItem;
        }
        else if (!data.qxrID.isNull())
        {
            element->setAttribute("GRemID", Tumbra::IdentifierToText(data.qxrID));
            element->setAttribute("GRemOnOff", data.qxrSwitch);
            program = data.qxrItem;
        }
        element->setAttribute("Colour", data.colour);
        element->setAttribute("Flags", data.flags);
        // The parent element takes ownership of its children, so it gets a copy and the item keeps
        // its own XML.
        if (program != nullptr && program->GetXml() != nullptr)
            element->addChildElement(new juce::XmlElement(*program->GetXml()));
    }
    return seq;
}

// --- records -----------------------------------------------------------------

bool CTUSeqPlayer::ShowMarkersFullAlert()
{
    // Asks for the manager without creating one. Off the message thread, or with no alerts
    // installed, the result is false and nothing has been shown.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->isThisTheMessageThread())
        return false;
    auto* alerts = CTUEngineAlerts::instance;
    if (alerts == nullptr)
        return false;
    alerts->alertMarkersAreFull();
    return true;
}

int CTUSeqPlayer::GetNumData(bool withoutLoopMarkers) const
{
    // Leaving out the loop markers presumes that both are in the list: 10 records then count as 8.
    return static_cast<int>(m_aData.size()) - (withoutLoopMarkers ? 2 : 0);
}

const tagTUSeqData* CTUSeqPlayer::GetDataByIndex(int index) const
{
    // The pointer leads into the vector, so it must not be kept across an insertion or removal.
    return index >= 0 && index < static_cast<int>(m_aData.size()) ? &m_aData[static_cast<size_t>(index)] : nullptr;
}

const tagTUSeqData* CTUSeqPlayer::GetDataByID(const juce::Uuid& id) const
{
    // An unknown identifier gives index -1, which GetDataByIndex turns into null.
    return GetDataByIndex(GetDataIndex(id));
}

int CTUSeqPlayer::GetDataIndex(const juce::Uuid& id) const
{
    for (size_t i = 0; i < m_aData.size(); ++i)
        if (m_aData[i].id == id)
            return static_cast<int>(i);
    return -1;
}

juce::Uuid CTUSeqPlayer::GetDataID(int index) const
{
    const auto* data = GetDataByIndex(index);
    return data != nullptr ? data->id : juce::Uuid::null();
}

int CTUSeqPlayer::GetLoopStartIndex() const
{
    // AddData refuses a second loop start, but ParseAndSet does not check; if several were read,
    // the latest in time counts.
    for (int i = static_cast<int>(m_aData.size()) - 1; i >= 0; --i)
        if ((m_aData[static_cast<size_t>(i)].flags & kLoopStart) != 0)
            return i;
    return -1;
}

int CTUSeqPlayer::GetLoopEndIndex() const
{
    for (int i = static_cast<int>(m_aData.size()) - 1; i >= 0; --i)
        if ((m_aData[static_cast<size_t>(i)].flags & kLoopEnd) != 0)
            return i;
    return -1;
}

int CTUSeqPlayer::Insert(const tagTUSeqData& data)
{
    // upper_bound places a record after those of equal time: a new 2.0 among 1.0, 2.0, 2.0, 5.0
    // lands at index 3. Insert neither takes references nor checks the limit; both are the
    // caller's part.
    const auto at = std::upper_bound(m_aData.begin(), m_aData.end(), data.time,
                                     [](double time, const tagTUSeqData& other) { return time < other.time; });
    return static_cast<int>(m_aData.insert(at, data) - m_aData.begin());
}

int CTUSeqPlayer::AddData(double time, const juce::Uuid& programId, const juce::Uuid& qxrId, int qxrSwitch,
                          int flags, bool selected)
{
    // Each loop marker may exist once, so a second one is refused before anything is looked up.
    if (((flags & kLoopStart) != 0 && GetLoopStartIndex() >= 0) || ((flags & kLoopEnd) != 0 && GetLoopEndIndex() >= 0))
        return -1;
    tagTUSeqData data;
    data.id = CTUGuidManager::NewID();
    data.time = std::max(0.0, time);
    data.effectID = programId;
    data.qxrID = qxrId;
    data.qxrSwitch = qxrSwitch;
    data.flags = flags;
    data.selected = selected ? 1 : 0;
    data.colour = m_iColour;
    // New markers run through the colours 0 to 4 and start again, the same range ParseAndSet
    // clamps to.
    m_iColour = (m_iColour + 1) % 5;
    data.effectItem = LookUp(programId);
    data.qxrItem = LookUp(qxrId);
    const int index = AddData(data, true);
    ReleaseItems(data); // the stored copy holds its own references
    return index;
}

int CTUSeqPlayer::AddData(const tagTUSeqData& data, bool notify)
{
    // Unlike reading a sequence, adding to a full one tells the host. No reference has been taken
    // yet, so there is nothing to undo.
    if (static_cast<int>(m_aData.size()) >= kMaxData)
    {
        if (m_pHost != nullptr)
            m_pHost->MarkersAreFull();
        return -1;
    }
    Retain(data);
    const int index = Insert(data);
    if (notify && m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerDataAdded(this, index, data.id);
    return index;
}

bool CTUSeqPlayer::RemoveData(int index, bool notify)
{
    if (GetDataByIndex(index) == nullptr)
        return false;
    // A copy, because the erase destroys the record while its identifier and items are still
    // needed. The items are released last, so they are still held while the listener is told.
    const tagTUSeqData data = m_aData[static_cast<size_t>(index)];
    m_aData.erase(m_aData.begin() + index);
    // Keeps the index in step: with 3 current, removing 1 or 3 makes it 2, so the next record due
    // is still the one that followed.
    if (m_iCurIndex >= index)
        --m_iCurIndex;
    if (notify && m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerDataRemoved(this, index, data.id);
    ReleaseItems(data);
    return true;
}

void CTUSeqPlayer::ChangeDataTime(int index, double time)
{
    const auto* found = GetDataByIndex(index);
    if (found == nullptr)
        return;
    tagTUSeqData data = *found;
    time = std::max(0.0, time);
    // A loop marker cannot cross its partner: with the end at 10.0, a start moved to 12.0 lands
    // kLoopMinimumGap before 10.0, though never below 0. An end moved to or before the start lands
    // the same gap after it.
    if ((data.flags & kLoopStart) != 0)
    {
        if (const auto* end = GetDataByIndex(GetLoopEndIndex()); end != nullptr && time >= end->time)
            time = std::max(0.0, end->time - kLoopMinimumGap);
    }
    else if ((data.flags & kLoopEnd) != 0)
    {
        if (const auto* start = GetDataByIndex(GetLoopStartIndex()); start != nullptr && time <= start->time)
            time = start->time + kLoopMinimumGap;
    }
    // The removal releases the stored items; the local copy keeps them alive
    // until the re-inserted record holds its own.
    Retain(data);
    // Removed without notice, so the listener hears of one change rather than a removal. The
    // reference this call releases is the list's; the one taken just above then belongs to the
    // re-inserted record.
    RemoveData(index, false);
    data.time = time;
    Insert(data);
    if (m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerDataChanged(this, index, data.id);
}

void CTUSeqPlayer::SetProgramID(int index, const juce::Uuid& id, bool qxr)
{
    const auto* found = GetDataByIndex(index);
    // Records with flags, such as the loop markers, carry no program that could be set.
    if (found == nullptr || found->flags != 0)
        return;
    auto& data = m_aData[static_cast<size_t>(index)];
    auto& storedId = qxr ? data.qxrID : data.effectID;
    auto& storedItem = qxr ? data.qxrItem : data.effectItem;
    auto* previous = storedItem;
    storedId = id;
    storedItem = LookUp(id);
    if (m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerDataChanged(this, index, data.id);
    // Released last: when the same program is set again, the new reference is already held, and
    // the listener has been told before the old item can go.
    Release(previous);
}

void CTUSeqPlayer::SetEffectID(int index, const juce::Uuid& id)
{
    SetProgramID(index, id, false);
}

void CTUSeqPlayer::SetGRemID(int index, const juce::Uuid& id)
{
    SetProgramID(index, id, true);
}

void CTUSeqPlayer::SelectData(int index, bool exclusive)
{
    if (GetDataByIndex(index) == nullptr)
        return;
    // Without exclusive the record joins those already selected.
    if (exclusive)
        for (auto& data : m_aData)
            data.selected = 0;
    m_aData[static_cast<size_t>(index)].selected = 1;
    if (m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerSelectedDataChanged(this, index, m_aData[static_cast<size_t>(index)].id);
}

// --- playback ----------------------------------------------------------------

void CTUSeqPlayer::SetCurTime(double seconds, bool jump)
{
    // While the user drags the position slider, the playback time is ignored altogether.
    if (m_pHost != nullptr && m_pHost->IsSongPositionSliderDragging())
        return;
    m_dCurTime = seconds;
    const int count = static_cast<int>(m_aData.size());
    // A jump works out the position anew, forwards or backwards. Ordinary calls only ever move
    // m_iCurIndex forward, so going back in the song needs a jump.
    if (jump)
    {
        Release(m_curEffectData.effectItem);
        m_curEffectData.effectItem = nullptr;
        m_curEffectData.effectID = juce::Uuid::null();
        m_iCurIndex = -1;
        for (int i = 0; i < count && m_aData[static_cast<size_t>(i)].time <= seconds; ++i)
            m_iCurIndex = i;
        // The latest marker of a guitar program at or before the position:
        // with two within a second, the one jumped to is the later one.
        for (int i = count; i-- > 0;)
        {
            const auto& data = m_aData[static_cast<size_t>(i)];
            if (data.flags != 0 || data.time > seconds || data.effectID.isNull())
                continue;
            // Only the latest guitar marker counts, and earlier ones are older still, so the
            // search ends here. The position index stays set, but no program change is asked for.
            if (seconds >= data.time + kMarkerWindow)
                return;
            m_curEffectData.effectID = data.effectID;
            m_curEffectData.effectItem = data.effectItem;
            // The current record holds its own reference, given back by the next jump or the
            // destructor, so removing the marker does not take the item away.
            if (data.effectItem != nullptr)
                data.effectItem->Retain();
            if (m_pListener != nullptr)
                m_pListener->OnTUSeqPlayerCurDataIndexChanged(this, m_iCurIndex, m_curEffectData.id);
            ProcessDataExceptQXR(&m_curEffectData);
            return;
        }
        return;
    }

    // A marker at exactly 0.0 may already be behind m_iCurIndex after a jump to the start, so the
    // step below would not reach it. This repeats on each call within kStartWindow, but asks for
    // no change once the host reports that program as current.
    if (seconds <= kStartWindow && IsPlaying())
    {
        for (int i = 0; i < count; ++i)
        {
            const auto& data = m_aData[static_cast<size_t>(i)];
            if (!data.effectID.isNull() && data.time == 0.0)
            {
                ProcessDataExceptQXR(&data);
                if (m_pListener != nullptr)
                    m_pListener->OnTUSeqPlayerCurDataIndexChanged(this, i, data.id);
                break;
            }
        }
    }
    // At most one marker is passed per call. With markers at 8.0 and 8.1, a call at 8.2 takes the
    // first and the next call the second.
    const int next = m_iCurIndex + 1;
    if (next < count && m_aData[static_cast<size_t>(next)].time <= seconds)
    {
        m_iCurIndex = next;
        const auto& data = m_aData[static_cast<size_t>(next)];
        // A marker reached later than kMarkerWindow still becomes the current index, but its
        // program is not started.
        if (seconds <= data.time + kMarkerWindow)
            ProcessDataExceptQXR(&data);
        if (m_pListener != nullptr)
            m_pListener->OnTUSeqPlayerCurDataIndexChanged(this, next, data.id);
    }
}

void CTUSeqPlayer::SetCurTimeForQXR(double seconds)
{
    if (m_pHost != nullptr && m_pHost->IsSongPositionSliderDragging())
        return;
    m_dCurTimeForQXR = seconds;
    // The former pick is dropped before the search, so a position that no marker covers leaves the
    // current record without a program.
    Release(m_curQXRData.qxrItem);
    m_curQXRData.qxrItem = nullptr;
    m_curQXRData.qxrID = juce::Uuid::null();

    const int count = static_cast<int>(m_aData.size());
    // The latest such marker: one that follows another within its second
    // takes over from it.
    int found = -1;
    for (int i = count; i-- > 0 && found < 0;)
    {
        const auto& data = m_aData[static_cast<size_t>(i)];
        // A marker covers the time from its own position up to, but not including, kMarkerWindow
        // later.
        if (data.flags == 0 && data.time <= seconds && seconds < data.time + kMarkerWindow && !data.qxrID.isNull())
            found = i;
    }
    if (found < 0)
        return;
    const tagTUSeqData* source = &m_aData[static_cast<size_t>(found)];
    // At the start of playback, the first record at exactly 0.0 with a qxr program goes before the
    // one found above.
    if (seconds <= kStartWindow && IsPlaying())
        for (const auto& data : m_aData)
            if (!data.qxrID.isNull() && data.time == 0.0)
            {
                source = &data;
                break;
            }
    m_curQXRData.qxrID = source->qxrID;
    m_curQXRData.qxrItem = source->qxrItem;
    m_curQXRData.qxrSwitch = source->qxrSwitch;
    if (source->qxrItem != nullptr)
        source->qxrItem->Retain();
    if (m_pListener != nullptr)
        m_pListener->OnTUSeqPlayerCurDataIndexChanged(this, found, m_curQXRData.id);
    ProcessDataQXR(&m_curQXRData);
}

void CTUSeqPlayer::ProcessDataExceptQXR(const tagTUSeqData* data)
{
    if (data == nullptr || data->effectItem == nullptr || m_pHost == nullptr || !m_pHost->IsAutoChange())
        return;
    // Comparing with the host's current program keeps repeated calls, and neighbouring markers
    // with the same program, from starting a change to what is already set.
    if (data->effectItem->GetID() != m_pHost->GetCurrentGuitarProgramID())
        m_pHost->StartProgramChanger(data->effectItem, false);
}

void CTUSeqPlayer::ProcessDataQXR(const tagTUSeqData* data)
{
    if (data == nullptr || data->qxrItem == nullptr || m_pHost == nullptr || !m_pHost->IsAutoChange())
        return;
    // The same test against the host's separate qxr program; the true passed on tells the host
    // which of the two kinds to change.
    if (data->qxrItem->GetID() != m_pHost->GetCurrentQXRProgramID())
        m_pHost->StartProgramChanger(data->qxrItem, true);
}
