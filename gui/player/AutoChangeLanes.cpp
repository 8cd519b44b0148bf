/*
 * Answers the questions the base lane leaves open, for two kinds of program, through one set of
 * helpers whose bool argument picks the slot: false for the guitar program, true for QXR. Each
 * query about a button fetches its record through recordOf at that moment, so the answer follows
 * the player's present sequence; the lanes themselves keep only their images. Edits go straight to
 * the player and are dropped when there is none.
 */
#include "gui/player/AutoChangeLanes.h"

#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "library/TULibData.h"

namespace
{
constexpr const char* kNoAssign = "No Assign ";

// Returns one entry per name even without a resource manager, when the entries are null images, so
// an index into the result matches the index into the names.
std::vector<juce::Image> loadStrips(CGRVResource* resources, const char* const* names, int count)
{
    std::vector<juce::Image> images;
    for (int i = 0; i < count; ++i)
        images.push_back(resources != nullptr ? resources->LoadImage(names[i], "png") : juce::Image());
    return images;
}

// An index outside the strips gives a null image instead of reading past the vector: with five
// strips, 0 to 4 are valid, while -1 and 5 give nothing to draw.
juce::Image stripAt(const std::vector<juce::Image>& images, int index)
{
    return index >= 0 && index < static_cast<int>(images.size()) ? images[index] : juce::Image();
}

// A record's program of one kind: the name of its item, the fixed text when
// the slot is empty, nothing without a record.

CTUItemData* itemOf(const std::optional<tagTUSeqData>& record, bool qxr)
{
    // Null means either no record or an empty slot. A caller that must tell the two apart tests
    // the record first, as programName does.
    return record ? (qxr ? record->qxrItem : record->effectItem) : nullptr;
}

// Either of the two lowest flag bits makes a loop marker: flags of 1, 2 or 3 count, 4 does not. It
// repeats AutoChange::isLoopMarker, which is protected and so out of reach of these free
// functions; the two tests must stay alike.
bool isLoop(const tagTUSeqData& record)
{
    return (record.flags & 3) != 0;
}

// A lane shows the records whose own program is set and the other's not.
bool showsRecord(const std::optional<tagTUSeqData>& record, bool qxr)
{
    // The record is tested first because isLoop dereferences it. A record with both slots filled,
    // or with neither, fails for both values of qxr and so appears in neither lane.
    return record && !isLoop(*record) && itemOf(record, !qxr) == nullptr && itemOf(record, qxr) != nullptr;
}

// A lane snaps to the other lane's markers: the other kind's id and item
// set, its own kind's both empty.
bool snapsToRecord(const std::optional<tagTUSeqData>& record, bool qxr)
{
    if (!record || isLoop(*record))
        return false;
    const juce::Uuid& own = qxr ? record->qxrID : record->effectID;
    const juce::Uuid& other = qxr ? record->effectID : record->qxrID;
    // Stricter than showsRecord, since the ids count too. A record with a QXR item, no guitar item
    // but a guitar id still set is shown by the QXR lane, yet the guitar lane does not snap to it.
    return own.isNull() && itemOf(record, qxr) == nullptr && !other.isNull() && itemOf(record, !qxr) != nullptr;
}

juce::String programName(const std::optional<tagTUSeqData>& record, bool qxr)
{
    if (!record)
        return {};
    const CTUItemData* item = itemOf(record, qxr);
    return item != nullptr ? item->GetName(true) : juce::String(kNoAssign);
}

// The match is exact and case-sensitive, so a new kind of library item must be added to a lane's
// list before that lane takes it.
bool isTypeOf(juce::XmlElement* item, std::initializer_list<const char*> types)
{
    if (item == nullptr)
        return false;
    const juce::String type = item->getStringAttribute("Type");
    for (const char* t : types)
        if (type == t)
            return true;
    return false;
}
} // namespace

// --- guitar programs -----------------------------------------------------

const char* const AutoChangeEffect::m_imageNames[kNumImages] = { "MarkerIconEffect1", "MarkerIconEffect2",
                                                                 "MarkerIconEffect3", "MarkerIconEffect4",
                                                                 "MarkerIconEffect5" };

// The base class is constructed before m_images, which is why its m_pResources can be read in this
// initializer.
AutoChangeEffect::AutoChangeEffect() : m_images(loadStrips(m_pResources, m_imageNames, kNumImages)) {}

CTUItemData* AutoChangeEffect::getProgram()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetGuitarProgram(true) : nullptr;
}

juce::String AutoChangeEffect::getProgramName(Tumbra::Marker* button)
{
    return programName(recordOf(button), false);
}

// Hands out the pointer held in the record, not a new item as getProgram does.
CTUItemData* AutoChangeEffect::getItem(Tumbra::Marker* button)
{
    return itemOf(recordOf(button), false);
}

juce::Image AutoChangeEffect::getImage(int colour)
{
    return stripAt(m_images, colour);
}

bool AutoChangeEffect::isInterested(Tumbra::Marker* button)
{
    return showsRecord(recordOf(button), false);
}

bool AutoChangeEffect::isInterestedInSnap(Tumbra::Marker* button)
{
    return snapsToRecord(recordOf(button), false);
}

bool AutoChangeEffect::isInteredtedInXml(juce::XmlElement* item)
{
    return isTypeOf(item, { "Effect", "EffectEx", "Effect_300" });
}

void AutoChangeEffect::setSeqItemID(const juce::Uuid& markerId, const juce::Uuid& itemId)
{
    // The setter wants an index while callers hold an id. The index is looked up right before use
    // because adding or removing records can shift it.
    if (m_pPlayer != nullptr)
        m_pPlayer->SetSeqEffectID(m_pPlayer->GetSeqDataIndex(markerId), itemId);
}

void AutoChangeEffect::addSeqData(double seconds, const juce::Uuid& itemId)
{
    // The item id goes into the guitar slot and a null id into the QXR slot, which keeps the new
    // record out of the other lane. The first 0 stands where the QXR lane passes its switch state.
    if (m_pPlayer != nullptr)
        m_pPlayer->AddSeqData(seconds, itemId, juce::Uuid::null(), 0, 0, false, true);
}

bool AutoChangeEffect::alertSnap()
{
    return Tumbra::DialogManager::alertAutoChangeSnapEffect();
}

// --- QXR programs --------------------------------------------------------

const char* const AutoChangeQXR::m_imageNames[kNumImages] = { "MarkerIconQXR1", "MarkerIconQXR2", "MarkerIconQXR3",
                                                              "MarkerIconQXR4", "MarkerIconQXR5" };

AutoChangeQXR::AutoChangeQXR() : m_images(loadStrips(m_pResources, m_imageNames, kNumImages)) {}

CTUItemData* AutoChangeQXR::getProgram()
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetQXRProgram(true) : nullptr;
}

juce::String AutoChangeQXR::getProgramName(Tumbra::Marker* button)
{
    return programName(recordOf(button), true);
}

CTUItemData* AutoChangeQXR::getItem(Tumbra::Marker* button)
{
    return itemOf(recordOf(button), true);
}

juce::Image AutoChangeQXR::getImage(int colour)
{
    return stripAt(m_images, colour);
}

bool AutoChangeQXR::isInterested(Tumbra::Marker* button)
{
    return showsRecord(recordOf(button), true);
}

bool AutoChangeQXR::isInterestedInSnap(Tumbra::Marker* button)
{
    return snapsToRecord(recordOf(button), true);
}

bool AutoChangeQXR::isInteredtedInXml(juce::XmlElement* item)
{
    return isTypeOf(item, { "QXR", "QXR_200", "QXR_300", "GRem" });
}

void AutoChangeQXR::setSeqItemID(const juce::Uuid& markerId, const juce::Uuid& itemId)
{
    // Writes the QXR slot, the counterpart of SetSeqEffectID in the guitar lane.
    if (m_pPlayer != nullptr)
        m_pPlayer->SetSeqGRemID(m_pPlayer->GetSeqDataIndex(markerId), itemId);
}

void AutoChangeQXR::addSeqData(double seconds, const juce::Uuid& itemId)
{
    if (m_pPlayer == nullptr)
        return;
    // The switch is read once, when the marker is made: a marker added during bypass stores 2,
    // otherwise 1. Without an effect manager it counts as on.
    const bool bypassed = m_pEffectManager != nullptr && m_pEffectManager->GetQXRSettings().isBypass();
    m_pPlayer->AddSeqData(seconds, juce::Uuid::null(), itemId, bypassed ? kQXRBypassed : kQXROn, 0, false, true);
}

bool AutoChangeQXR::alertSnap()
{
    return Tumbra::DialogManager::alertAutoChangeSnapQXR();
}
