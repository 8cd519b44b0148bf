// The online list's downloads: a search result becomes an item of the local
// library, and the service is asked to count the download.
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/ListOnline.h"
#include "gui/library/ListSongTransport.h"
#include "library/TUGuidManager.h"

namespace
{
juce::String localized(const char* key)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}

// The copy answers of the cell button's duplicate question.
enum CellAnswer : int
{
    kCreateCopy = 1,
    kOverwrite = 2,
    kCancel = 3
};

// Return picks the copy and Escape cancels. Download() compares the answer with the copy and
// overwrite codes only, so any other value ends the download.
int askCellDuplicate(const juce::String& name)
{
    Tumbra::AlertBox box({}, {}, juce::MessageBoxIconType::WarningIcon);
    box.addTextBlock(name);
    box.addTextBlock(localized("AlertDialogWindow_DownloadFromTumbraNET_Duplicate_Message"));
    box.addButton(localized("AlertDialogWindow_DownloadFromTumbraNET_Duplicate_CreateCopyButton"), kCreateCopy,
                  juce::KeyPress(juce::KeyPress::returnKey));
    box.addButton(localized("AlertDialogWindow_DownloadFromTumbraNET_Duplicate_OverwriteButton"), kOverwrite);
    box.addButton(localized("Common_Action_Cancel"), kCancel, juce::KeyPress(juce::KeyPress::escapeKey));
    return Tumbra::DialogManager::run(box);
}

// The identity of a result across copies: the original identifier of the
// result itself (a row is an alias, whose own original is the result).
juce::Uuid originalIdOf(CTULibData* row)
{
    // A result without an original of its own falls back to the row's own original identifier, so
    // the downloads have an identifier to look up and count in either case.
    auto* result = row->GetOriginal(true);
    return result != nullptr ? result->GetOriginalID() : row->GetOriginalID();
}

// The only button answers to both Return and Escape, so either key closes the box.
void tellFinished(const juce::String& name)
{
    Tumbra::AlertBox box(name, localized("NorbSoftwareUpdate_DownloadFinished_Title"),
                         juce::MessageBoxIconType::InfoIcon);
    box.addButton(localized("Common_Action_OK"), 0, juce::KeyPress(juce::KeyPress::returnKey),
                  juce::KeyPress(juce::KeyPress::escapeKey));
    Tumbra::DialogManager::run(box);
}
} // namespace

// Entry for the row action: it checks the row and the login once, then picks the download by kind.
// The three kind methods do not ask for a login themselves, so a new caller has to do that first.
// An item of another kind falls through and nothing happens.
void ListOnline::PerformRow(int row)
{
    const juce::ScopedLock lock(m_mLock);
    auto* item = GetItem(row);
    // The place attribute decides whether a row can still be fetched: an item whose XML Download()
    // has already marked "Local" is passed over here.
    if (item == nullptr || item->GetXml() == nullptr || item->GetXml()->getStringAttribute("Place") != "Online")
        return;
    if (!Tumbra::DialogManager::checkLogin(true))
        return;
    if (item->IsEffect())
        downloadEffect(item);
    else if (item->IsQXR())
        downloadQXR(item);
    else if (item->GetType() == "Music")
        downloadSuloSet(item);
}

void ListOnline::downloadEffect(CTUItemData* item)
{
    downloadProgram(item, "Effect", &CTUEffectManager::SetGuitarProgram);
}

void ListOnline::downloadQXR(CTUItemData* item)
{
    downloadProgram(item, "QXR", &CTUEffectManager::SetQXRProgram);
}

// Shared path of effects and QXR programs: look for an earlier download in the master list, settle
// duplicates with the user, add the node if it is new, load it into the effect manager and ask for
// the count. The type and the load method must belong together, as in "QXR" with SetQXRProgram.
void ListOnline::downloadProgram(CTUItemData* item, const juce::String& type,
                                 bool (CTUEffectManager::*load)(CTUItemData*, bool))
{
    if (item == nullptr || m_pLibraryManager == nullptr)
        return;
    // Taken once at the start, because the same identifier serves the lookup, the new copy and the
    // count at the end.
    const auto original = originalIdOf(item);
    auto* master = m_pLibraryManager->GetMasterSourceList(type);
    auto* existing = m_pLibraryManager->GetItem(original, type, master, true);

    CTULibData* node = nullptr;
    // Stays true for nodes created here, which still have to enter the master list. An overwritten
    // item is already in it and must not be added again.
    bool add = true;
    if (existing != nullptr)
    {
        // Any answer but duplicate or overwrite leaves before anything is changed, loaded or
        // counted.
        const int answer = Tumbra::DialogManager::alertDownloadItem();
        if (answer == Tumbra::DialogManager::kDuplicate)
            node = CTULibData::CreateCopy(existing, juce::Uuid::null());
        else if (answer == Tumbra::DialogManager::kOverwrite)
        {
            // The library's own content is kept: the overwrite only renews
            // the item (its date and the lists that show it).
            if (auto* xml = existing->GetXml())
                m_pLibraryManager->ReplaceItemXml(original, juce::XmlElement(*xml));
            node = existing;
            add = false;
        }
        else
            return;
    }
    else
        node = CTULibData::CreateCopy(item, original);
    if (node == nullptr)
        return;
    // The XML is fetched from the node again, since ReplaceItemXml() may just have exchanged the
    // content of an overwritten item. The downloaded mark is set on every path, the place only on
    // new nodes.
    if (auto* xml = node->GetXml())
    {
        xml->setAttribute("Downloaded", 1);
        // A copy of a search result is the user's own item from now on.
        if (add)
            xml->setAttribute("Place", "Local");
    }

    CTULibData* loaded = node;
    if (add)
    {
        // The library's return value, not the node passed in, is what gets loaded below. When the
        // library refuses the node, nothing else holds it for this method, so it is released here.
        loaded = m_pLibraryManager->AddItem(node, master, true, true);
        if (loaded == nullptr)
            node->Release();
    }
    if (m_pEffectManager != nullptr)
        (m_pEffectManager->*load)(dynamic_cast<CTUItemData*>(loaded), true);
    // The count goes to the original identifier even when the user chose a duplicate, so every
    // copy counts for the one search result. An overwrite counts too.
    if (m_pSearchManager != nullptr)
        m_pSearchManager->UpDownloadCount(Tumbra::IdentifierToText(original));
}

// Unlike the programs, a set is never compared with earlier downloads and no duplicate question is
// asked. It needs a song in the player, because that song supplies the audio path.
void ListOnline::downloadSuloSet(CTUItemData* item)
{
    auto* player = ListSongTransport::Get();
    if (item == nullptr || player == nullptr || player->IsSongEmpty() || m_pLibraryManager == nullptr)
        return;
    const auto original = originalIdOf(item);
    auto* copy = dynamic_cast<CTUSongData*>(CTULibData::CreateCopy(item, original));
    if (copy == nullptr)
        return;
    // Both attributes are written before the player and the library receive the copy, so neither
    // sees the path or place of the search result.
    if (auto* xml = copy->GetXml())
    {
        // The set plays the audio file of the song loaded now.
        xml->setAttribute("Path", player->GetSongPath());
        xml->setAttribute("Place", "Local");
    }
    player->SetSong(copy, false);
    if (m_pLibraryManager->AddItem(copy, m_pLibraryManager->GetMasterSourceList("Music"), true, true) == nullptr)
        copy->Release();
    if (m_pSearchManager != nullptr)
        m_pSearchManager->UpDownloadCount(Tumbra::IdentifierToText(original));
}

// The second way to download, separate from PerformRow(): it adds to the special lists instead of
// the master lists, loads nothing into the effect manager and, on an overwrite, takes the content
// of the result rather than keeping the local one.
void ListOnline::Download(CTUItemData* item)
{
    if (item == nullptr || item->GetXml() == nullptr || m_pLibraryManager == nullptr)
        return;
    if (!Tumbra::DialogManager::checkLogin(true))
        return;
    const auto original = originalIdOf(item);
    auto& xml = *item->GetXml();

    CTUListData* target = nullptr;
    if (item->IsEffect())
        target = m_pLibraryManager->GetSpecialSourceListByID(CTULibraryManager::kAllEffectsID, true);
    else if (item->IsQXR())
        target = m_pLibraryManager->GetSpecialSourceListByID(CTULibraryManager::kAllQXRsID, true);
    // Only effects and QXR programs get a target, so a music item ends here without a message.
    if (target == nullptr)
        return;

    // This lookup names neither type nor list, so it can also find a search result itself. A hit
    // whose place is "Online" is therefore no local duplicate; it is reset to null, which the
    // comparison and the choice of name further down rely on.
    auto* existing = m_pLibraryManager->GetItem(original, {}, nullptr, true);
    CTULibData* added = nullptr;
    if (existing == nullptr || existing->GetXml() == nullptr
        || existing->GetXml()->getStringAttribute("Place") == "Online")
    {
        existing = nullptr;
        // The result row counts as local from now on: it loses its download
        // button and shows the local place.
        xml.setAttribute("Place", "Local");
        added = m_pLibraryManager->AddItem(xml, target, true, true);
    }
    else
    {
        const int answer = askCellDuplicate(existing->GetName(true));
        if (answer == kCreateCopy)
        {
            // The duplicate gets one new identifier as both its own and its original one, so it
            // shares neither with the result. Working on a copy of the XML leaves the result row
            // marked as online.
            juce::XmlElement copy(xml);
            const auto id = Tumbra::IdentifierToText(CTUGuidManager::NewID());
            copy.setAttribute("ID", id);
            copy.setAttribute("OriginalID", id);
            copy.setAttribute("Place", "Local");
            added = m_pLibraryManager->AddItem(copy, target, true, true);
        }
        else if (answer == kOverwrite)
        {
            // The result's content replaces the local item under the original identifier that item
            // already has. Pointing added at existing then marks the case as "nothing new" for the
            // steps below.
            juce::XmlElement copy(xml);
            copy.setAttribute("Place", "Local");
            m_pLibraryManager->ReplaceItemXml(existing->GetOriginalID(), copy);
            added = existing;
        }
        else
            return;
    }

    if (added == nullptr)
        Tumbra::DialogManager::alertItemNotCompatible();
    if (m_pSearchManager != nullptr)
        m_pSearchManager->UpDownloadCount(Tumbra::IdentifierToText(original));
    // Only a new item also enters the My Downloads list. After a first download existing is null
    // and after a duplicate it is another item, so both pass; after an overwrite the two are equal
    // and the step is skipped.
    if (added != nullptr && added != existing)
    {
        if (auto* addedXml = added->GetXml())
            addedXml->setAttribute("Place", "Local");
        m_pLibraryManager->AddItem(added, m_pLibraryManager->GetSpecialSourceListByID(CTULibraryManager::kMyDownloadsID,
                                                                                      true),
                                   true, true);
    }
    // After a duplicate or an overwrite the message names the local item found earlier; after a
    // first download existing is null and the added item gives the name.
    const auto* named = existing != nullptr ? existing : added;
    tellFinished(named != nullptr ? named->GetName(true) : juce::String());
}
