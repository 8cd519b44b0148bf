/*
 * Runs an online search and shows its hits in a sortable table. Search sends the request,
 * OnTUSearchResultReturned copies the answer into a message, and handleMessage gives it to
 * SearchReturned, which fills m_pOnlineList. RebuildSourceList then duplicates that list into
 * m_pShownList, the one the table reads and Sort reorders, so sorting does not touch the list of
 * hits. Most notifications only post a code, which handleMessage turns into a search, a rebuild or
 * a refresh. m_mLock covers swapping, sorting and painting the shown list.
 */
#include "gui/library/ListOnline.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/ListCellsOnline.h"
#include "gui/library/ListTableSupport.h"
#include "gui/library/online/TUSearchOptions.h"
#include "gui/toolkit/FontManager.h"
#include "library/TUGuidManager.h"

namespace
{
// Black at alpha 0x50, which is 80 of 255 or about 31 percent, so the row's fill shows through the
// line.
constexpr juce::uint32 kRowLineColour = 0x50000000;

// Gives an empty string while no resource object exists, so callers need no null check of their
// own.
juce::String localized(const char* key)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}

// A null node or one without XML gives an empty string, so a comparison with "Online" simply fails
// for it.
juce::String placeOf(const CTULibData* node)
{
    auto* xml = node != nullptr ? node->GetXml() : nullptr;
    return xml != nullptr ? xml->getStringAttribute("Place") : juce::String();
}
} // namespace

// The message owns a deep copy of the result, because it is handled after the call that delivered
// the result has returned. Its code is 0: handleMessage recognises it by its type, not by a code.
ListOnline::CSearchMessage::CSearchMessage(const juce::XmlElement& result, const juce::Uuid& searchId)
    : CGRVMessage(0, 0, 0, nullptr), m_pResult(std::make_unique<juce::XmlElement>(result)), m_searchId(searchId)
{
}

// --- construction ------------------------------------------------------------

ListOnline::ListOnline(CTUListData*, const juce::String&) : m_cellFont(FontManager::listCell())
{
    if (m_pLibraryManager != nullptr)
    {
        m_pOnlineList = m_pLibraryManager->GetSpecialSourceListByID(CTULibraryManager::kTumbraNetID, true);
        if (m_pOnlineList != nullptr)
        {
            // This reference is given back by the Release in the destructor, as is the one held on
            // the shown list.
            m_pOnlineList->Retain();
            // The rows of an earlier online list are never shown again.
            m_pLibraryManager->RemoveAllItems(m_pOnlineList);
        }
        m_pShownList = m_pLibraryManager->DuplicateSourceList(m_pOnlineList, {});
        m_pLibraryManager->SetActiveSourceList(m_pShownList);
    }
    // The table must exist before the listener is added and the saved header layout is restored,
    // as both work on it.
    CreateTable();
    if (auto* commands = CommandManager::sm_pInstance)
        commands->setCommandActive(kGetInfoCommandID, false);
    m_pTable->AddListener(this);
    RestoreTableHeaderLayout();
    // Posted rather than called, so the first search starts from the message loop once
    // construction is complete.
    post(kSearchAgain);
}

ListOnline::~ListOnline()
{
    // Set before anything is torn down: OnTUSearchResultReturned then posts no further result, and
    // handleMessage drops one that is already queued.
    m_bDestroying = true;
    // A result being delivered holds the search manager's lock: taking it
    // here waits for that call, and none comes after.
    if (m_pSearchManager != nullptr)
    {
        const juce::ScopedLock lock(*m_pSearchManager->ObtainCriticalSection());
        m_pSearchManager->RemoveListener(this);
    }
    // The layout is read from the table's header, so it has to be saved before the table is reset.
    SaveTableHeaderLayout();
    m_pTable->RemoveListener(this);
    // The table goes before the lists are released, because its model callbacks read m_pShownList.
    m_pTable.reset();
    const juce::ScopedLock lock(m_mLock);
    for (auto** list : { &m_pOnlineList, &m_pShownList })
        if (*list != nullptr)
        {
            (*list)->Release();
            *list = nullptr;
        }
}

void ListOnline::CreateTable()
{
    LoadListDescription();
    m_pTable = std::make_unique<CTUOnlineLibraryTableListBox>(this);
    m_pTable->setName("CTUOnlineLibraryTableListBox");
    // Fully transparent, so the area below the last row shows whatever lies behind the table; the
    // rows fill their own background.
    m_pTable->setColour(juce::ListBox::backgroundColourId, juce::Colour(0x00000000));
    m_pTable->setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    m_pTable->setOutlineThickness(0);
    m_pTable->setMultipleSelectionEnabled(true);
    m_pTable->setRowHeight(kRowHeight);
    m_pTable->setHeaderHeight(kHeaderHeight);
    ListTables::addColumns(m_pTable->getHeader(), m_pColumnDescription);
    addAndMakeVisible(*m_pTable);
}

juce::String ListOnline::GetStringForEmptyLibrary()
{
    // Tested before the list, because Search empties the list when it starts: the other order
    // would report that nothing was found while the answer is still on its way.
    if (m_bSearching)
        return localized("ListView_AccessingTumbraOnline");
    const juce::ScopedLock lock(m_mLock);
    if (m_pOnlineList == nullptr || m_pOnlineList->GetNumChildren() == 0)
        return localized("ListView_DataNotFound");
    return {};
}

// Compares pointers: it holds only for the very instance the GUI manager has as its main list.
bool ListOnline::isMainListView() const
{
    auto* gui = GuiManager::sm_pInstance;
    return gui != nullptr && gui->GetMainListView() == this;
}

// The command needs a table, at least one selected row and this list being the main one. If one of
// these fails it is switched off, not left as it was.
void ListOnline::UpdateMenus() const
{
    // Preferences (101) stays as the menu tree and the states leave it.
    if (auto* commands = CommandManager::sm_pInstance)
        commands->setCommandActive(kGetInfoCommandID, m_pTable != nullptr && m_pTable->getNumSelectedRows() > 0
                                                          && isMainListView());
}

// --- searching -----------------------------------------------------------------

void ListOnline::Search()
{
    const juce::ScopedLock lock(m_mLock);
    // A fresh identifier for every search, passed along with the request and returned with its
    // result.
    m_searchId = CTUGuidManager::NewID();
    if (m_pLibraryManager != nullptr && m_pOnlineList != nullptr)
        m_pLibraryManager->RemoveAllItems(m_pOnlineList);
    // The shown list is a separate copy, so emptying the online list changes nothing on screen
    // until this rebuild has run.
    post(kRebuild);

    const auto words = m_pSearchManager != nullptr ? m_pSearchManager->GetSearchWords() : juce::String();
    auto* preferences = Preferences::sm_pInstance;
    // The stored order falls back to 0 when the preference is missing; SearchOrderPopular is used
    // only when there is no preferences object.
    const int order = preferences != nullptr ? preferences->GetIntAttribute("Search", {}, "OrderOnline", 0)
                                             : Tumbra::SearchOrderPopular;
    auto* gui = GuiManager::sm_pInstance;
    int target = Tumbra::SearchTargetGuitarProgram;
    // The set list wins over the editor: with the set list shown and editor 1 the target is sets.
    // Without it, editor 0 searches guitar programs and 1 or above searches QXR programs.
    if (gui != nullptr && gui->isSuloSetListShown())
        target = Tumbra::SearchTargetSet;
    else if (gui != nullptr && gui->getEditor() >= 1)
        target = Tumbra::SearchTargetQXRProgram;
    if (m_pSearchManager != nullptr)
        m_pSearchManager->Search(words, m_searchId, {}, CTUSearchManager::SearchScopeAll, kMaxResults, target, order);
    m_bSearching = true;
    // Repaints so that the text for an empty list can change to the one shown during a search.
    post(kRepaint);
}

// Replaces the online list's rows with one row for each usable hit. A hit that yields no library
// item is skipped without ending the loop.
void ListOnline::SearchReturned(const juce::XmlElement& result, const juce::Uuid&)
{
    m_bSearching = false;
    if (m_pLibraryManager == nullptr || m_pOnlineList == nullptr)
        return;
    // Search has emptied the list already, but two answers may arrive one after the other;
    // clearing here makes the later one replace the earlier instead of adding to it.
    m_pLibraryManager->RemoveAllItems(m_pOnlineList);
    int order = 0;
    for (auto* child : result.getChildIterator())
    {
        CTULibData* row = nullptr;
        if (child->getStringAttribute("Place") == "Local")
        {
            // A local hit becomes an alias of the library's own item, found by OriginalID, and
            // takes the hit's ID as its own. If the library does not find the item, there is no
            // row.
            const juce::Uuid original(child->getStringAttribute("OriginalID"));
            if (auto* item = m_pLibraryManager->GetItem(original, child->getStringAttribute("Type"), nullptr, true))
                row = CTULibData::CreateAlias(item, juce::Uuid(child->getStringAttribute("ID")));
        }
        else
        {
            row = CTULibData::CreateDataWithXml(*child);
            // The XML may describe a node that is not an item. Such a node is released here, since
            // nothing else has taken it over.
            if (row != nullptr && dynamic_cast<CTUItemData*>(row) == nullptr)
            {
                row->Release();
                row = nullptr;
            }
        }
        if (row == nullptr)
            continue;
        // Only accepted rows advance the number: of three hits whose second is skipped, the first
        // gets 0 and the third gets 1.
        row->SetOrder(order++);
        m_pOnlineList->AddChild(row);
    }
    post(kRebuild);
}

void ListOnline::RebuildSourceList()
{
    // Held across the release and the new copy, so getNumRows and the paint methods cannot meet a
    // released list. Sort takes the same lock again, which works because a JUCE critical section
    // is re-entrant.
    const juce::ScopedLock lock(m_mLock);
    if (m_pShownList != nullptr)
        m_pShownList->Release();
    m_pShownList = m_pLibraryManager != nullptr ? m_pLibraryManager->DuplicateSourceList(m_pOnlineList, {}) : nullptr;
    // Sort also updates the table, restores the selection and passes the new list to
    // SetActiveSourceList, so a rebuild needs none of these steps itself.
    Sort();
    repaint();
}

// Orders the shown list by the header's current sort column and direction. It runs after a rebuild
// and whenever the user changes the sort order.
void ListOnline::Sort()
{
    if (m_pTable == nullptr)
        return;
    {
        const juce::ScopedLock lock(m_mLock);
        const auto& header = m_pTable->getHeader();
        const int column = header.getSortColumnId();
        if (m_pShownList != nullptr)
            ListTables::sortList(*m_pShownList, GetColumnString(column, "Attr"), GetColumnString(column, "ValueType"),
                                 header.isSortedForwards());
    }
    // The table must learn the new row count before rows are selected again, so this comes before
    // RestoreSelectedRows.
    m_pTable->updateContent();
    RestoreSelectedRows();
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->SetActiveSourceList(m_pShownList);
}

// --- rows ----------------------------------------------------------------------

int ListOnline::getNumRows()
{
    const juce::ScopedLock lock(m_mLock);
    return m_pShownList != nullptr ? m_pShownList->GetNumChildren() : 0;
}

void ListOnline::paintRowBackground(juce::Graphics& g, int, int width, int height, bool selected)
{
    // The argument true also counts focus held by a child, such as a label being edited inside a
    // cell.
    if (selected)
        g.fillAll(juce::Colour(m_pTable != nullptr && m_pTable->hasKeyboardFocus(true) ? kSelectedFocused
                                                                                        : kSelectedUnfocused));
    else
        g.fillAll(juce::Colour(kBackgroundColour));
    // The cells are painted in the state the background leaves: the line's
    // translucent colour must not dim their icons.
    const juce::Graphics::ScopedSaveState state(g);
    g.setColour(juce::Colour(kRowLineColour));
    // The last pixel column of the row: a width of 300 draws at x 299.
    g.drawVerticalLine(width - 1, 0.0f, static_cast<float>(height));
}

// Paints the columns by attribute. A missing row or a column without an attribute paints as empty
// text, and the separator is drawn in every case. The lock keeps the row's XML in place while it
// is read.
void ListOnline::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    const juce::ScopedLock lock(m_mLock);
    const auto attribute = GetColumnString(column, "Attr");
    if (attribute == "Type")
        PaintCellType(g, row, width, height, selected);
    else if (attribute == "Place")
        PaintCellPlace(g, row, width, height, selected);
    else
    {
        auto* xml = GetChildXml(row);
        ListTables::paintText(g, m_cellFont,
                              xml != nullptr && attribute.isNotEmpty() ? xml->getStringAttribute(attribute)
                                                                       : juce::String(),
                              width, height);
    }
    ListTables::paintSeparator(g, width, height);
}

// The order of the tests decides the code: an invalid row shows as invalid even when its program
// is loaded, and a guitar match is reported before a QXR one.
int ListOnline::StatusOf(CTULibData* row) const
{
    // A row is an alias of its result; the result carries the identifiers.
    const auto* node = row != nullptr ? row->GetOriginal(true) : nullptr;
    if (node == nullptr)
        return ListCellNumber::kNone;
    auto* xml = node->GetXml();
    if (xml != nullptr && xml->getBoolAttribute("Invalid", false))
        return ListCellNumber::kInvalid;
    const auto matches = [node](const CTULibData* current) {
        const auto id = current != nullptr ? current->GetID() : juce::Uuid::null();
        const auto original = current != nullptr ? current->GetOriginalID() : juce::Uuid::null();
        return node->GetID() == id || node->GetOriginalID() == original;
    };
    if (m_pEffectManager != nullptr)
    {
        if (matches(m_pEffectManager->GetWorkingGuitarItem()))
            return ListCellNumber::kCurrentGuitarProgram;
        if (matches(m_pEffectManager->GetWorkingQXRItem()))
            return ListCellNumber::kCurrentQXRProgram;
    }
    return ListCellNumber::kNone;
}

// The table hands over ownership of the existing component, so each path must either return it for
// reuse or delete it.
juce::Component* ListOnline::refreshComponentForCell(int row, int column, bool selected, juce::Component* existing)
{
    const juce::ScopedLock lock(m_mLock);
    const auto attribute = GetColumnString(column, "Attr");
    auto* node = GetChild(row);

    if (attribute == "Status")
        return ListTables::numberCell(existing, *this, StatusOf(node), node != nullptr ? node->GetOrder() + 1 : 0,
                                      selected);
    if (attribute.isEmpty() || attribute == "Place" || attribute == "Type")
    {
        // These columns are drawn by paintCell and need no component, so one left from another use
        // of the cell is deleted.
        delete existing;
        return nullptr;
    }
    // A reused cell may have served another row or column, which is why every property is set
    // again below. A component of another type fails the cast and is replaced.
    auto* cell = dynamic_cast<ListCellLabelOnline*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new ListCellLabelOnline(this);
    }
    cell->SetAttribute(attribute);
    cell->SetItem(dynamic_cast<CTUItemData*>(node));
    // Only the name cell of an online hit offers a download; the flag is passed for other cells
    // too, so a reused cell loses its button.
    const bool button = attribute == "Name" && placeOf(node) == "Online";
    cell->ShowButton(button, false);
    if (button)
    {
        cell->SetButtonText(localized("ListView_DownloadButtonText"));
        cell->SetButtonWidth(kDownloadButtonWidth);
    }
    // Called directly because showing or hiding the button does not change the cell's size, which
    // would otherwise trigger the layout.
    cell->resized();
    auto* label = cell->GetLabel();
    label->setJustificationType(CTUUtilities::GetJustificationByValueType(GetColumnString(column, "ValueType")));
    label->SetRowAndColumnId(row, column);
    label->EnableClickEdit(GetColumnBoolValue(column, "Editable"));
    cell->SetSelected(selected, true);
    return cell;
}

void ListOnline::cellClicked(int, int, const juce::MouseEvent& event)
{
    post(kUpdateMenus);
    if (!event.mods.isPopupMenu())
        return;
    const auto rows = GetSelectedRows();
    // One online row among several selected is enough to show the warning in place of the menu.
    if (rows.size() >= 2 && IsOnlineItemSelected())
    {
        ShowCannotOpenGetInfoDialog();
        return;
    }
    // The update posted above would run only after the menu is built, and command items take their
    // enabled state when they are added, so it is done at once here.
    UpdateMenus();
    // Only entries bound to a command act, through the command manager.
    CreateItemPopupMenu(rows).show();
}

void ListOnline::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    PerformRow(row);
}

void ListOnline::sortOrderChanged(int, bool)
{
    Sort();
}

void ListOnline::selectedRowsChanged(int)
{
    // Sort restores this saved selection after the rows have moved.
    SaveSelectedRows();
}

void ListOnline::returnKeyPressed(int)
{
    // With several rows selected, only the topmost one is performed.
    const auto rows = GetSelectedRows();
    if (!rows.isEmpty())
        PerformRow(rows[0]);
}

// Builds the menu from the "ItemPopup" entries of this table's section in the list description.
// Without that section the menu is empty.
juce::PopupMenu ListOnline::CreateItemPopupMenu(const juce::SparseSet<int>& rows)
{
    juce::PopupMenu menu;
    // True for no rows as well as for one.
    const bool single = rows.size() < 2;
    bool noProgram = true;
    // Stops at the first guitar or QXR program, as one is enough to enable the entries marked
    // EffectOnly.
    for (int i = 0; i < rows.size() && noProgram; ++i)
    {
        auto* xml = GetChildXml(rows[i]);
        const auto type = xml != nullptr ? xml->getStringAttribute("Type") : juce::String();
        noProgram = type != "Effect" && type != "QXR";
    }
    auto* section = m_pListDescription != nullptr ? m_pListDescription->getChildByName(GetTableName()) : nullptr;
    auto* popup = section != nullptr ? section->getChildByName("ItemPopup") : nullptr;
    if (popup == nullptr)
        return menu;
    for (auto* entry : popup->getChildIterator())
    {
        const int id = entry->getIntAttribute("ID", -1);
        const auto text = CTUUtilities::GetLocalizedName(*entry, "LocalizedKey", "Name");
        // An ID must be positive, since a JUCE popup menu returns 0 when it is dismissed without a
        // choice.
        if (id <= 0 || text.isEmpty())
            continue;
        const int command = entry->getIntAttribute("CommandID", -1);
        // The command manager supplies the text and state of these entries, so EffectOnly and
        // AllowMultiSelection are not consulted.
        if (command >= 0)
        {
            if (auto* commands = CommandManager::sm_pInstance)
                menu.addCommandItem(commands->getCommandManager(), command, {});
            continue;
        }
        // Both conditions must hold. With two rows selected, one of them an Effect, an EffectOnly
        // entry passes the first but is still disabled unless it has AllowMultiSelection.
        const bool enabled = !(entry->getBoolAttribute("EffectOnly", false) && noProgram)
                             && (entry->getBoolAttribute("AllowMultiSelection", false) || single);
        menu.addItem(id, text, enabled);
    }
    return menu;
}

bool ListOnline::IsOnlineItemSelected()
{
    const auto rows = GetSelectedRows();
    for (int i = rows.size() - 1; i >= 0; --i)
        if (placeOf(GetChild(rows[i])) == "Online")
            return true;
    return false;
}

void ListOnline::ShowGetInfo()
{
    if (GetSelectedRows().size() >= 2 && IsOnlineItemSelected())
        ShowCannotOpenGetInfoDialog();
}

void ListOnline::ShowCannotOpenGetInfoDialog()
{
    Tumbra::AlertBox box({}, {}, juce::MessageBoxIconType::WarningIcon);
    // Return and Escape both press this one button.
    box.addButton(localized("Common_Action_OK"), 0, juce::KeyPress(juce::KeyPress::returnKey),
                  juce::KeyPress(juce::KeyPress::escapeKey));
    Tumbra::DialogManager::run(box);
}

// --- component ---------------------------------------------------------------

void ListOnline::resized()
{
    m_pTable->setBounds(getLocalBounds());
}

// --- notifications -------------------------------------------------------------

void ListOnline::OnTULibraryChanged(CTULibraryManager*)
{
    post(kSearchAgain);
    post(kUpdateMenus);
}

void ListOnline::OnTULibraryItemAdded(CTULibraryManager*, CTUListData* list, CTUItemData*)
{
    // Additions to other lists are ignored; a new download only refreshes the cells, without a new
    // search.
    if (list != nullptr && list->GetID() == CTULibraryManager::kMyDownloadsID)
        post(kRefreshRows);
}

void ListOnline::OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*)
{
    // Changes matter only while the online library is the selected one.
    if (m_pLibraryManager == nullptr || m_pOnlineList == nullptr
        || m_pLibraryManager->GetSelectedLibraryID() != m_pOnlineList->GetID())
        return;
    // With search words set, the change may alter which items match, so the search runs again.
    // Without words the present hits are kept and only copied and sorted anew.
    if (m_pSearchManager != nullptr && m_pSearchManager->GetSearchWords().isNotEmpty())
    {
        post(kSearchAgain);
        post(kRefreshRows);
    }
    else
        post(kRebuild);
}

void ListOnline::OnTULibraryAboutToSave(CTULibraryManager*)
{
    // The header may only be read on the message thread; a save from
    // elsewhere is posted (and the layout is saved again at destruction).
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        SaveTableHeaderLayout();
    else
        post(kTableLayoutSave);
}

void ListOnline::OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement* result, const juce::Uuid& id)
{
    // The element is copied during the call, so nothing here depends on how long the caller keeps
    // it.
    if (result != nullptr && !m_bDestroying)
        postMessage(new CSearchMessage(*result, id));
}

void ListOnline::OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String&)
{
    // The new words are not passed on: Search reads them from the search manager when the message
    // is handled, so it uses the latest.
    post(kSearchAgain);
}

void ListOnline::OnTUTableListBoxFocusGained(CTUTableListBox*)
{
    post(kUpdateMenus);
    // The colour of selected rows depends on keyboard focus, so both focus changes need a repaint.
    post(kRepaint);
}

void ListOnline::OnTUTableListBoxFocusLost(CTUTableListBox*)
{
    post(kUpdateMenus);
    post(kRepaint);
}

void ListOnline::handleMessage(const juce::Message& message)
{
    // Must be tested before the plain CGRVMessage below: a CSearchMessage is one too, and its code
    // of 0 would end in the switch with the result lost.
    if (const auto* answer = dynamic_cast<const CSearchMessage*>(&message))
    {
        if (!m_bDestroying && answer->m_pResult != nullptr)
            SearchReturned(*answer->m_pResult, answer->m_searchId);
        return;
    }
    if (const auto* cell = dynamic_cast<const CTUListCellMessage*>(&message))
    {
        Download(cell->GetItem());
        return;
    }
    const auto* grv = dynamic_cast<const CGRVMessage*>(&message);
    if (grv == nullptr)
        return;
    switch (grv->m_iCode)
    {
    case kRepaint: repaint(); break;
    case kSearchAgain: Search(); break;
    case kRebuild: RebuildSourceList(); break;
    case kRefreshRows:
        // Updates the row count and cell components from the present list; unlike kRebuild it
        // neither copies nor sorts.
        if (m_pTable != nullptr)
            m_pTable->updateContent();
        break;
    case kUpdateMenus: UpdateMenus(); break;
    case kTableLayoutSave: SaveTableHeaderLayout(); break;
    default: break;
    }
}
