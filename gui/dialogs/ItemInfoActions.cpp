// What the kind pages do once the fields are written into the item: keep
// the player, the library and the edit buffer in step (edit), store the
// edit buffer as a new program (save as), or send a copy to the online
// exchange (upload).
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ItemInfoView.h"

#include "app/core/TUUtilities.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

namespace
{
// A null on either side means no match. Sharing the original identifier is enough, so a copy with
// an ID of its own still counts as the item it was made from.
bool sameItem(CTULibData* a, CTULibData* b)
{
    return a != nullptr && b != nullptr && (a->GetID() == b->GetID() || a->GetOriginalID() == b->GetOriginalID());
}

// May be null, so callers test the result before they use it.
CTULibraryManager* defaultLibrary()
{
    return CGRVSingleton<CTULibraryManager>::sm_pInstance;
}

// Replaces whatever author the item had. An item without XML is left as it is.
void setAuthor(CTULibData* item)
{
    if (item != nullptr && item->GetXml() != nullptr)
        item->GetXml()->setAttribute("Author", Tumbra::itemInfoUserName());
}

// Falls back to the static generator when there is no identifier manager, so callers get an
// identifier text in either case.
juce::String newIdentifierText()
{
    auto* guids = CGRVSingleton<CTUGuidManager>::sm_pInstance;
    return Tumbra::IdentifierToText(guids != nullptr ? guids->GenerateNewID() : CTUGuidManager::NewID());
}

// Reports nothing back: without a search manager or an element the upload is skipped, and the
// callers carry on the same way. They drop their reference to the item that supplied the element
// soon after this returns.
void uploadElement(juce::XmlElement* element)
{
    auto* search = CGRVSingleton<CTUSearchManager>::sm_pInstance;
    if (search != nullptr && element != nullptr)
        search->UploadProgram({ element });
}
} // namespace

namespace Tumbra
{
void updateCurrentSong(CTUItemData* item)
{
    auto* player = ItemInfoPlayer::instance;
    if (player == nullptr || item == nullptr)
        return;
    const auto songId = player->GetSongID();
    const auto songOriginalId = player->GetSongOriginalID();
    // The player's null identifiers are ruled out before comparing. Without that, an item whose
    // own original identifier is null would match a song that has none, and its information would
    // land on that song.
    const bool current = (!songId.isNull() && item->GetID() == songId)
                         || (!songOriginalId.isNull() && item->GetOriginalID() == songOriginalId);
    if (current)
        player->updateSongAttributes(item);
}

void updateCurrentProgram(CTUEffectManager& manager, CTUItemData* item)
{
    if (item == nullptr)
        return;
    // The item's kind decides which working program it is compared with. An item that is neither
    // kind, or is not the working program, changes nothing.
    if (item->IsEffect() && sameItem(item, manager.GetWorkingGuitarItem()))
        manager.UpdateGuitarInfo(item->GetXml());
    else if (item->IsQXR() && sameItem(item, manager.GetWorkingQXRItem()))
        manager.UpdateQXRInfo(item->GetXml());
}
} // namespace Tumbra

// --- songs -------------------------------------------------------------------

ItemInfoSongView::ItemInfoSongView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                                   const juce::Uuid& identifier)
    : ItemInfoView(item, owner, action, ownerComponent, identifier)
{
    // Called here and not in the base constructor, so that virtual calls made while the page is
    // set up, such as update(), resolve to this class.
    Initialize(item);
}

ItemInfoSongView::~ItemInfoSongView() = default;

void ItemInfoSongView::editInfo()
{
    auto* item = getItem();
    // With any other owner the fields stay written in the item, but neither the player nor the
    // library is told.
    if (item == nullptr || getOwner() != 1)
        return;
    // The author goes in before the two updates, so that the player and the library both receive
    // it.
    setAuthor(item);
    Tumbra::updateCurrentSong(item);
    if (auto* library = defaultLibrary())
        library->UpdateItem(item, true);
}

void ItemInfoSongView::upload()
{
    auto* player = Tumbra::ItemInfoPlayer::instance;
    // What is sent comes from the player's song, not from the dialog's item. With no player or no
    // loaded song the method ends here, and the own item's author stays unchanged too.
    auto* copy = player != nullptr ? player->saveInformation() : nullptr;
    if (copy == nullptr)
        return;
    copy->online(true);
    auto* xml = copy->GetXml();
    // The identity is changed on the copy's XML only: the library's item keeps its ID, OriginalID
    // and Path.
    xml->removeAttribute("OriginalID");
    xml->removeAttribute("Path");
    xml->setAttribute("ID", newIdentifierText());
    xml->setAttribute("Author", Tumbra::itemInfoUserName());
    xml->setAttribute("SongName", copy->GetName(true));
    xml->setAttribute("TumbraVersion", CTUGetVersion::getVersion(true));
    uploadElement(xml);
    // The own item gets the author and a library update whether or not anything was sent, since
    // uploadElement() gives no result.
    if (auto* item = getItem())
    {
        setAuthor(item);
        if (auto* library = defaultLibrary())
            library->UpdateItem(item, true);
    }
    // Gives back the reference that saveInformation() handed over. It comes last because xml
    // belongs to the copy.
    copy->Release();
}

// --- programs ----------------------------------------------------------------

void ItemInfoProgramView::copyInformationIfCurrent(CTUEffectManager* manager)
{
    auto* item = getItem();
    // currentProgram() and copyInformation() are supplied by the kind page, so the same test
    // serves guitar and QXR programs. A null manager is accepted, and callers rely on that.
    if (manager != nullptr && item != nullptr && sameItem(item, currentProgram(*manager)))
        copyInformation(*manager, item->GetXml());
}

// Owner 1 changes only the edit buffer, and only when the item is its current program; the library
// is not updated. Owner 0 stamps the author and updates the library instead. Other owners do
// nothing.
void ItemInfoProgramView::editInfo()
{
    auto* item = getItem();
    if (item == nullptr)
        return;
    if (getOwner() == 1)
    {
        copyInformationIfCurrent(CGRVSingleton<CTUEffectManager>::sm_pInstance);
    }
    else if (getOwner() == 0)
    {
        setAuthor(item);
        if (auto* library = defaultLibrary())
            library->UpdateItem(item, true);
    }
}

void ItemInfoProgramView::saveAs()
{
    if (getOwner() != 1 || m_pEffectManager == nullptr || m_pLibraryManager == nullptr)
        return;
    // Must come before newProgram(), which builds the item from the edit buffer: the new program
    // would otherwise carry the old name and fields.
    copyInformationIfCurrent(m_pEffectManager);
    auto* list = m_pLibraryManager->GetMasterSourceList(masterListType());
    m_pLibraryManager->SetSelectedLibrary(list, true);
    auto* program = newProgram(*m_pEffectManager, true);
    if (program != nullptr)
    {
        // Both attributes are set before AddItem(), so the program already has them when the
        // library receives it.
        clearAutoChange(*program);
        setAuthor(program);
        // The library takes the page's reference over when it adds the
        // program; a refused program stays the page's to release.
        auto* added = dynamic_cast<CTUItemData*>(m_pLibraryManager->AddItem(program, list, true, true));
        // From here on the item that AddItem() returned is used, because the reference to program
        // has passed to the library.
        if (added != nullptr)
            makeCurrent(*m_pEffectManager, added);
        else
            program->Release();
    }
    // The working program is read again because makeCurrent() may have changed it. After a refused
    // program this shows the one that was current before. A null identifier is not looked up.
    if (auto* current = currentProgram(*m_pEffectManager); current != nullptr && !current->GetID().isNull())
        m_pLibraryManager->RequireShowItem(current->GetID());
}

void ItemInfoProgramView::upload()
{
    if (getOwner() == 1)
        uploadFromEditBuffer();
    else if (getOwner() == 0)
        uploadFromLibrary();
}

void ItemInfoProgramView::uploadFromEditBuffer()
{
    auto* item = getItem();
    // Without an effect manager no question is asked, and the else branch copes with the null.
    if (m_pEffectManager != nullptr && hasUnsavedEdits(*m_pEffectManager))
    {
        // Both saving answers leave the switch and go on to the shared upload below; cancelling
        // returns before it.
        switch (Tumbra::DialogManager::alertBeforeUpload())
        {
            case Tumbra::DialogManager::kSaveAsAndUpload:
                copyInformationIfCurrent(m_pEffectManager);
                saveAs();
                break;
            case Tumbra::DialogManager::kOverwriteAndUpload:
            {
                copyInformationIfCurrent(m_pEffectManager);
                auto* current = currentProgram(*m_pEffectManager);
                // Names the stored program that is to be overwritten. It is read before the new
                // item is built, and is null when there is no current program.
                const auto originalId = current != nullptr ? current->GetOriginalID() : juce::Uuid::null();
                // Asks for no new identifier: this item only carries the edit buffer's XML to the
                // stored program.
                if (auto* program = newProgram(*m_pEffectManager, false))
                {
                    setAuthor(program);
                    if (m_pLibraryManager != nullptr)
                    {
                        m_pLibraryManager->ReplaceItemXml(originalId, *program->GetXml());
                        // The library's own node of the program is the one that
                        // changed: the new item from the edit buffer is in no list.
                        auto* storedProgram = m_pLibraryManager->GetItem(originalId, masterListType(), nullptr, true);
                        // If the lookup finds nothing, the original of the temporary item is
                        // passed instead.
                        m_pLibraryManager->UpdateItem(storedProgram != nullptr ? storedProgram
                                                                               : program->GetOriginal(true),
                                                      true);
                    }
                    // Unlike in saveAs(), the program was never given to AddItem(), so its
                    // reference is still held here.
                    program->Release();
                }
                break;
            }
            default: return; // cancelled: nothing is saved or uploaded
        }
    }
    else
    {
        // The sound has no unsaved edits, so only the information has to reach the edit buffer.
        copyInformationIfCurrent(m_pEffectManager);
    }
    if (item == nullptr)
        return;
    // Stamped before the copy is made. Unlike uploadFromLibrary(), this path leaves ID and
    // OriginalID as CreateCopy() set them.
    setAuthor(item);
    if (auto* copy = CTULibData::CreateCopy(item->GetOriginal(true), juce::Uuid::null()))
    {
        uploadElement(copy->GetXml());
        copy->Release();
    }
}

void ItemInfoProgramView::uploadFromLibrary()
{
    auto* item = getItem();
    if (item == nullptr)
        return;
    if (auto* copy = CTULibData::CreateCopy(item->GetOriginal(true), juce::Uuid::null()))
    {
        auto* xml = copy->GetXml();
        // The new identity goes to the copy alone, so the library's program keeps its own
        // identifiers.
        xml->removeAttribute("OriginalID");
        xml->setAttribute("ID", newIdentifierText());
        xml->setAttribute("Author", Tumbra::itemInfoUserName());
        uploadElement(xml);
        copy->Release();
    }
    // Runs even when no copy could be made: the own item still gets the author and the library is
    // still updated.
    setAuthor(item);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->UpdateItem(item, true);
}

ItemInfoEffectView::ItemInfoEffectView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                                       const juce::Uuid& identifier)
    : ItemInfoProgramView(item, owner, action, ownerComponent, identifier)
{
    Initialize(item);
}

ItemInfoEffectView::~ItemInfoEffectView() = default;

void ItemInfoEffectView::copyInformation(CTUEffectManager& manager, const juce::XmlElement* info)
{
    manager.UpdateGuitarInfo(info);
}

CTUItemData* ItemInfoEffectView::newProgram(CTUEffectManager& manager, bool newID)
{
    return manager.GetGuitarProgram(newID);
}

void ItemInfoEffectView::makeCurrent(CTUEffectManager& manager, CTUItemData* program)
{
    manager.SetGuitarProgram(program, true);
}

CTUItemData* ItemInfoEffectView::currentProgram(CTUEffectManager& manager)
{
    return manager.GetWorkingGuitarItem();
}

// No working program counts as unedited, so the upload goes ahead without asking.
bool ItemInfoEffectView::hasUnsavedEdits(CTUEffectManager& manager)
{
    const auto* current = manager.GetWorkingGuitarItem();
    return current != nullptr && current->isEdited();
}

void ItemInfoEffectView::clearAutoChange(CTUItemData& program)
{
    // Writes only when the flag is on. A program without the attribute does not gain one, whereas
    // the QXR page always writes 0.
    if (program.GetXml()->getBoolAttribute("AutoChange"))
        program.GetXml()->setAttribute("AutoChange", 0);
}

ItemInfoQXRView::ItemInfoQXRView(CTUItemData* item, int owner, int action, juce::Component* ownerComponent,
                                 const juce::Uuid& identifier)
    : ItemInfoProgramView(item, owner, action, ownerComponent, identifier)
{
    Initialize(item);
}

ItemInfoQXRView::~ItemInfoQXRView() = default;

void ItemInfoQXRView::copyInformation(CTUEffectManager& manager, const juce::XmlElement* info)
{
    manager.UpdateQXRInfo(info);
}

CTUItemData* ItemInfoQXRView::newProgram(CTUEffectManager& manager, bool newID)
{
    return manager.GetQXRProgram(newID);
}

void ItemInfoQXRView::makeCurrent(CTUEffectManager& manager, CTUItemData* program)
{
    manager.SetQXRProgram(program, true);
}

CTUItemData* ItemInfoQXRView::currentProgram(CTUEffectManager& manager)
{
    return manager.GetWorkingQXRItem();
}

bool ItemInfoQXRView::hasUnsavedEdits(CTUEffectManager& manager)
{
    // The QXR item is asked isProgramEdited(), where the guitar page asks isEdited().
    auto* current = manager.GetWorkingQXRItem();
    return current != nullptr && current->isProgramEdited();
}

void ItemInfoQXRView::clearAutoChange(CTUItemData& program)
{
    program.GetXml()->setAttribute("AutoChange", 0);
}
