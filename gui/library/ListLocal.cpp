/*
 * Shows one library list as a sortable table and keeps it in step with the library and the running
 * search. The rows are aliases of the library's items. A replacement list is built on the message
 * thread, a slice a message, and ShowList swaps it in once it is sorted. Library notices, search
 * results and focus changes mostly just post a code, and handleMessage starts the work from there.
 * m_mLock guards the shown list and the search ids. Lists taken off the screen go through Retire,
 * which has them freed in slices too.
 */
#include "gui/library/ListLocal.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "app/shell/services/CommandManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/ListCellsOnline.h"
#include "gui/library/ListSortSteps.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/library/ListTableSupport.h"
#include "library/import/TUFileImporter.h"
#include "library/TUGuidManager.h"

#include <utility>

namespace
{
// False while there is no GuiManager, so the menu and editing checks that use it treat that case
// as an ordinary list.
bool isiTunesListShown()
{
    auto* gui = GuiManager::sm_pInstance;
    return gui != nullptr && gui->isiTunesListShown();
}

// A null node gives the null id, which lets callers compare ids without testing the node first.
juce::Uuid originalIdOf(const CTULibData* node)
{
    return node != nullptr ? node->GetOriginalID() : juce::Uuid::null();
}
} // namespace

// The order matters: the table needs its columns before the saved header layout can be applied,
// and Sort reads the sort column from that restored header. Sort also scrolls to itemToReveal,
// through ShowSorted, and then forgets it.
ListLocal::ListLocal(CTUListData* list, const juce::String& searchWords, const juce::Uuid& itemToReveal)
    : m_pOriginalList(list), m_cellFont(FontManager::listCell()), m_itemToReveal(itemToReveal)
{
    // This reference lasts as long as the object; the destructor gives it back together with that
    // of the shown list.
    if (m_pOriginalList != nullptr)
        m_pOriginalList->Retain();
    if (m_pLibraryManager != nullptr)
    {
        // The table gets its own list of entries, so sorting it leaves the order of the original
        // list alone.
        m_pShownList = m_pLibraryManager->DuplicateSourceList(m_pOriginalList, {});
        m_pLibraryManager->SetActiveSourceList(m_pShownList);
    }
    CreateTable();
    RestoreTableHeaderLayout();
    Sort();
    addAndMakeVisible(*m_pTable);

    if (searchWords.isNotEmpty())
    {
        // With search words given, the table stays hidden until kSearchShown arrives, so the
        // unfiltered rows do not flash up before the first answer.
        StartSearch(searchWords);
        m_bWaitingForSearch = true;
        m_pTable->setVisible(false);
    }
    m_pTable->setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    m_pTable->setOutlineThickness(0);

    if (auto* player = ListSongTransport::Get())
        player->AddListener(this);
    m_pTable->AddListener(this);
    UpdateMenus();
}

// Tears down in dependency order: first whatever can still call back into this object, then the
// table that reads its rows from here, then the lists themselves.
ListLocal::~ListLocal()
{
    // The layout is read from the header, so it has to be saved while the table still exists.
    SaveTableHeaderLayout();
    // Points into the pane freed on the next line, so it is cleared first.
    m_pItemInfo = nullptr;
    m_pItemInfoPane.reset();
    m_closedPanes.clear();
    m_pTable->RemoveListener(this);
    if (auto* player = ListSongTransport::Get())
        player->RemoveListener(this);
    m_pTable->getHeader().removeListener(this);
    m_pTable.reset();
    // Its entries go back under the library's lock, taken before the list's.
    DropRebuild();
    const juce::ScopedLock lock(m_mLock);
    // A result the search thread delivers from here on is not taken.
    m_searchId = juce::Uuid::null();
    m_pPendingResult.reset();
    DropResultBeingBuilt();
    // Goes straight into the queue instead of through Retire, because ReleaseAllRetired empties
    // the queue just below and no message is wanted for it.
    if (m_pWholeList != nullptr)
        m_retired.push_back(std::exchange(m_pWholeList, nullptr));
    ReleaseAllRetired();
    for (auto** list : { &m_pShownList, &m_pOriginalList })
        if (*list != nullptr)
        {
            (*list)->Release();
            *list = nullptr;
        }
}

// The words depend on why the table is empty: a search that found nothing, or a list without
// entries. Without the resources the result is an empty string.
juce::String ListLocal::GetStringForEmptyLibrary()
{
    auto* resource = CGRVResource::sm_pInstance;
    if (resource == nullptr)
        return {};
    const bool words = m_pSearchManager != nullptr && m_pSearchManager->GetSearchWords().isNotEmpty();
    return resource->GetLocalizedString(words ? "ListView_DataNotFound" : "ListView_SourceListEmpty");
}

// Asks about the list this table was made for, whichever library is selected at the moment;
// CreateTable uses both questions.
bool ListLocal::iTunesLibrary() const
{
    return m_pOriginalList != nullptr && m_pOriginalList->GetID() == CTULibraryManager::kITunesLibraryID;
}

// Compares ids, not pointers, and is false when either the manager or the list is missing.
bool ListLocal::isSelectedList() const
{
    return m_pLibraryManager != nullptr && m_pOriginalList != nullptr
           && m_pLibraryManager->GetSelectedLibraryID() == m_pOriginalList->GetID();
}

void ListLocal::CreateTable()
{
    // Comes before the columns are added, since they are made from the description.
    LoadListDescription();
    m_pTable = std::make_unique<CTULocalLibraryTableListBox>(this, m_pOriginalList);
    m_pTable->setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    // The iTunes library allows a single selected row; other lists allow several.
    m_pTable->setMultipleSelectionEnabled(!iTunesLibrary());
    m_pTable->setRowHeight(kRowHeight);
    auto& header = m_pTable->getHeader();
    m_pTable->setHeaderHeight(kHeaderHeight);

    // The columns depend on the selected library, whereas the selection mode above depends on the
    // table's own list.
    auto* selected = m_pLibraryManager != nullptr ? m_pLibraryManager->GetSelectedLibrary() : nullptr;
    const bool forITunes = selected != nullptr && selected->GetID() == CTULibraryManager::kITunesLibraryID;
    ListTables::addColumns(header, m_pColumnDescription, [forITunes](int id) {
        return forITunes
               && std::find(std::begin(kColumnsNotForITunes), std::end(kColumnsNotForITunes), id)
                      != std::end(kColumnsNotForITunes);
    });
    header.addListener(this);
}

// --- order and contents ------------------------------------------------------

void ListLocal::Sort()
{
    // Sorts the shown list in place and in one go, by the header's current column and direction.
    // Lists still being built are sorted by SortSteps instead, spread over several messages.
    if (m_pTable == nullptr)
        return;
    {
        const juce::ScopedLock lock(m_mLock);
        const auto& header = m_pTable->getHeader();
        const int column = header.getSortColumnId();
        const bool forwards = header.isSortedForwards();
        const auto attribute = GetColumnString(column, "Attr");
        const auto valueType = GetColumnString(column, "ValueType");
        if (m_pShownList != nullptr)
            ListTables::sortList(*m_pShownList, attribute, valueType, forwards);
    }
    // Called after the lock is released, since it calls into the library manager, the player and
    // the effect manager.
    ShowSorted();
}

// Takes column and direction from the header at the moment of the call. A sorter made before the
// user changes the order is therefore out of date, and sortOrderChanged throws it away.
std::unique_ptr<ListSortSteps> ListLocal::SortSteps(const CTUListData& list) const
{
    const auto& header = m_pTable->getHeader();
    const int column = header.getSortColumnId();
    return std::make_unique<ListSortSteps>(list, GetColumnString(column, "Attr"), GetColumnString(column, "ValueType"),
                                           header.isSortedForwards());
}

// Publishes the shown list after a sort or a swap: to the table first, then to the library
// manager, the player and the effect manager, so that they work on the same rows the user sees.
void ListLocal::ShowSorted()
{
    if (m_pTable == nullptr)
        return;
    // The table must know the new number of rows before rows can be selected in it again.
    m_pTable->updateContent();
    RestoreSelectedRows();

    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->SetActiveSourceList(m_pShownList);
    if (auto* player = ListSongTransport::Get())
        player->SetSourceList(m_pShownList, true);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->SetEffectSourceList(m_pShownList, true);

    // Done once and then cleared, otherwise each later sort or rebuild would scroll the user back
    // to this item.
    if (!m_itemToReveal.isNull())
    {
        ScrollToRowWithID(m_itemToReveal);
        m_itemToReveal = juce::Uuid::null();
    }
}

// The entries of the original list as a rebuild started, retained, and the
// whole list being made of them: aliases a slice a message, then sorted a
// slice a message, then shown.
struct ListLocal::Rebuild
{
    // Each entry holds one reference until its alias is made; RebuildStep then sets the slot to
    // null, so DropRebuild releases just the rest.
    std::vector<CTULibData*> source;
    // Index of the first entry without an alias yet; equal to source.size() once the sort may
    // begin.
    std::size_t next = 0;
    // The next order number to give out. It falls behind next when entries are left out.
    int order = 0;
    // Owned by the rebuild until ShowList or Retire takes it over.
    CTUListData* list = nullptr;
    // Null until the aliases are made, and again after a change of sort order, which makes the
    // next step start a fresh sort.
    std::unique_ptr<ListSortSteps> sort;
};

// True when no rebuild, no search result being built and no retired list is waiting for a further
// message. A result delivered but not yet taken does not count.
bool ListLocal::isIdle() const noexcept
{
    return m_pBuildingList == nullptr && !m_bBuildPosted && m_pRebuild == nullptr && m_retired.empty();
}

// Starts a new whole list from the original's current entries, giving up a rebuild already under
// way. Only the references are collected here; RebuildStep makes the aliases later.
void ListLocal::RebuildSourceList()
{
    // Has to come before the stale flag is cleared below, because dropping a running rebuild sets
    // that flag.
    DropRebuild();
    if (m_pWholeList != nullptr)
        Retire(std::exchange(m_pWholeList, nullptr));
    // From here on a change of the library makes this rebuild stale too.
    m_bWholeListStale = false;
    auto rebuild = std::make_unique<Rebuild>();
    if (m_pLibraryManager != nullptr && m_pOriginalList != nullptr)
    {
        // The library's lock keeps the children from changing while they are counted and retained.
        const juce::ScopedLock lock(*m_pLibraryManager->ObtainCriticalSection());
        rebuild->list = dynamic_cast<CTUListData*>(CTULibData::CreateCopy(m_pOriginalList, juce::Uuid::null()));
        rebuild->source.reserve(static_cast<std::size_t>(m_pOriginalList->GetNumChildren()));
        for (int i = 0; i < m_pOriginalList->GetNumChildren(); ++i)
            if (auto* child = dynamic_cast<CTUItemData*>(m_pOriginalList->GetChild(i)))
            {
                // An item removed from the library before its slice comes up stays alive through
                // this reference.
                child->Retain();
                rebuild->source.push_back(child);
            }
    }
    m_pRebuild = std::move(rebuild);
    // At most one step message is on its way. If one is left over from a dropped rebuild, it
    // simply carries on with this new one, so posting another would double the pace.
    if (!m_bRebuildPosted)
    {
        m_bRebuildPosted = true;
        post(kRebuildStep);
    }
}

// Brings back the unfiltered list by the cheapest way: nothing to do if it is shown or being made,
// a swap if a true one was kept during the search, a full rebuild otherwise.
void ListLocal::ShowWholeList()
{
    if (!m_bWholeListStale)
    {
        // Being made already, or shown and still true.
        if (m_pRebuild != nullptr || m_bShownIsWhole)
        {
            if (m_pRebuild == nullptr)
                post(kSearchShown); // words cleared before a first search answered
            return;
        }
        // The list shown before the search comes back at once.
        if (m_pWholeList != nullptr)
        {
            // The member is emptied before ShowList runs; otherwise ShowList would find it still
            // set and retire the very list it is about to show.
            ShowList(std::exchange(m_pWholeList, nullptr), true);
            return;
        }
    }
    // Reached when the library changed, or when no whole list was kept, for instance because a new
    // sort order discarded it.
    RebuildSourceList();
}

// Does one piece of work a message: a slice of aliases, or making the sorter, or one sort step. If
// kEntriesPerStep were 100, 250 entries would take three messages for aliases and one to make the
// sorter, then one for each sort step.
void ListLocal::RebuildStep()
{
    m_bRebuildPosted = false;
    auto* rebuild = m_pRebuild.get();
    if (rebuild == nullptr)
        return;
    // The list is null when the copy failed or when there was no library or original list to copy;
    // such a rebuild is given up here.
    if (rebuild->list == nullptr || m_pLibraryManager == nullptr || m_pTable == nullptr)
    {
        DropRebuild();
        return;
    }
    if (rebuild->next < rebuild->source.size())
    {
        const juce::ScopedLock lock(*m_pLibraryManager->ObtainCriticalSection());
        const auto end = std::min(rebuild->source.size(), rebuild->next + static_cast<std::size_t>(kEntriesPerStep));
        for (; rebuild->next < end; ++rebuild->next)
        {
            // The slot is emptied as its reference is taken, so a later DropRebuild cannot release
            // the same entry twice.
            auto* child = std::exchange(rebuild->source[rebuild->next], nullptr);
            auto* alias = CTULibData::CreateAlias(child, child->GetID());
            child->Release();
            if (alias == nullptr)
                continue;
            // Left-out entries use up no order number, so the numbers have no gaps: of three
            // children with the second one flagged, the others get 0 and 1.
            if (alias->IsAutoChange())
            {
                alias->Release();
                continue;
            }
            alias->SetOrder(rebuild->order++);
            rebuild->list->AddChild(alias);
        }
    }
    else if (rebuild->sort == nullptr)
        rebuild->sort = SortSteps(*rebuild->list);
    else if (rebuild->sort->step())
    {
        // The order goes into the list before it is shown, because ShowList does not sort.
        rebuild->list->SetChildOrder(rebuild->sort->takeOrder());
        // The list is taken out before the rebuild is destroyed, and the rebuild is gone before
        // ShowList runs, so nothing called from there sees a rebuild still in progress.
        auto* list = std::exchange(rebuild->list, nullptr);
        m_pRebuild.reset();
        ShowList(list, true);
        return;
    }
    m_bRebuildPosted = true;
    post(kRebuildStep);
}

// Gives up a rebuild at whatever stage it is in. Does nothing without one, and in that case leaves
// the stale flag alone.
void ListLocal::DropRebuild()
{
    // Moved out first, so m_pRebuild is already null while the entries are released.
    auto rebuild = std::move(m_pRebuild);
    if (rebuild == nullptr)
        return;
    // The whole list shown meanwhile is the one the rebuild was to replace.
    m_bWholeListStale = true;
    if (m_pLibraryManager != nullptr)
    {
        const juce::ScopedLock lock(*m_pLibraryManager->ObtainCriticalSection());
        for (auto* entry : rebuild->source)
            if (entry != nullptr)
                entry->Release();
    }
    // The half-made list may already hold many aliases, so it is freed in slices like the others.
    if (rebuild->list != nullptr)
        Retire(rebuild->list);
}

// Takes over the caller's reference on a list that is already sorted and makes it the shown one.
// The argument whole tells an unfiltered list from a search result, and so decides what becomes of
// the list it replaces.
void ListLocal::ShowList(CTUListData* list, bool whole)
{
    // The rows on screen and what each showed: only those that show
    // something else afterwards are painted again.
    std::vector<juce::Uuid> before;
    const auto rowsOnScreen = [this] {
        // The row just under the header is the first visible one; one more than the number on
        // screen covers a row cut off at the bottom. With row 12 at the top and 20 rows on screen,
        // the range runs from 12 to 32. With no row there, it is empty.
        const int first = m_pTable != nullptr ? m_pTable->getRowContainingPosition(0, m_pTable->getHeaderHeight()) : -1;
        const int count = m_pTable != nullptr ? m_pTable->getNumRowsOnScreen() + 1 : 0;
        return juce::Range<int>(std::max(0, first), std::max(0, first) + (first >= 0 ? count : 0));
    };
    const auto shownAt = [this](int row) {
        const auto* node = m_pShownList != nullptr ? m_pShownList->GetChild(row) : nullptr;
        return node != nullptr ? node->GetOriginalID() : juce::Uuid::null();
    };
    const auto onScreen = rowsOnScreen();
    for (int row = onScreen.getStart(); row < onScreen.getEnd(); ++row)
        before.push_back(shownAt(row));
    const int rowsBefore = getNumRows();

    CTUListData* previous = nullptr;
    {
        const juce::ScopedLock lock(m_mLock);
        // The lock covers the swap alone. The old list stays alive past this point, until
        // ShowSorted has handed the new one to the manager and the players.
        previous = std::exchange(m_pShownList, list);
    }
    const bool previousWhole = std::exchange(m_bShownIsWhole, whole);
    if (whole && m_pWholeList != nullptr)
        Retire(std::exchange(m_pWholeList, nullptr));
    if (previous != nullptr)
    {
        // An unfiltered list that gives way to a search result is kept for ShowWholeList, unless
        // the library has changed since. A search result that gives way is not worth keeping.
        if (previousWhole && !whole && !m_bWholeListStale)
        {
            if (m_pWholeList != nullptr)
                Retire(m_pWholeList);
            m_pWholeList = previous;
        }
        else
            Retire(previous);
    }
    // Sorted already: the new rows are shown and the players told.
    ShowSorted();
    // Comparing row by row needs rows on both sides. Typing on in a search often leaves the top
    // rows the same, and those are then not painted again.
    if (m_pTable != nullptr && rowsBefore > 0 && getNumRows() > 0)
    {
        for (int row = onScreen.getStart(); row < onScreen.getEnd(); ++row)
            if (before[static_cast<std::size_t>(row - onScreen.getStart())] != shownAt(row))
                m_pTable->repaintRow(row);
    }
    else
        repaint(); // the words over an empty list come, go or change
    // Lets a table hidden by the constructor appear; at other times the message has no effect.
    post(kSearchShown);
}

// Takes over the caller's reference and puts off the release, because freeing a long list at once
// would hold up the message thread. Null is accepted.
void ListLocal::Retire(CTUListData* list)
{
    if (list == nullptr)
        return;
    m_retired.push_back(list);
    if (!m_bReleasePosted)
    {
        m_bReleasePosted = true;
        post(kReleaseRetired);
    }
}

// Frees up to kEntriesPerStep entries, shared among the waiting lists from the newest back. With a
// step of 100 and lists of 250 and 30 entries, the first message frees the 30 and 70 more, the
// second 100, the third the last 80.
void ListLocal::ReleaseRetiredSlice()
{
    m_bReleasePosted = false;
    if (m_retired.empty())
        return;
    {
        // An alias leaves its original's list of aliases as it goes.
        std::unique_ptr<juce::ScopedLock> lock;
        if (m_pLibraryManager != nullptr)
            lock = std::make_unique<juce::ScopedLock>(*m_pLibraryManager->ObtainCriticalSection());
        for (int budget = kEntriesPerStep; budget > 0 && !m_retired.empty();)
        {
            auto* list = m_retired.back();
            for (; budget > 0 && list->GetNumChildren() > 0; --budget)
            {
                // Taken from the end, so the remaining entries keep their indexes. The pointer is
                // fetched before the removal because the reference still has to be released.
                const int last = list->GetNumChildren() - 1;
                auto* child = list->GetChild(last);
                list->RemoveChild(last);
                child->Release();
            }
            // The slice is used up but the list is not; it stays at the back and is continued by
            // the next message. A list emptied by the very last of the budget still goes now.
            if (list->GetNumChildren() > 0)
                break;
            m_retired.pop_back();
            list->Release();
        }
    }
    if (!m_retired.empty())
    {
        m_bReleasePosted = true;
        post(kReleaseRetired);
    }
}

// For the destructor, after which no posted slice would be handled: the lists go at once, with
// whatever entries they still have.
void ListLocal::ReleaseAllRetired()
{
    for (auto* list : m_retired)
        list->Release();
    m_retired.clear();
}

// A null m_searchId means no search is running, and then no id matches, not even a null one.
bool ListLocal::isRunningSearch(const juce::Uuid& id)
{
    const juce::ScopedLock lock(m_mLock); // re-entered where the caller holds it
    return !m_searchId.isNull() && id == m_searchId;
}

// The search thread's result becomes the shown list over several messages,
// so that no step holds the message thread long, however many the hits: one
// takes the result, one makes each slice of hits into aliases of the
// library's items (found through their lists' indexes), the last shows the
// list. The lock is held only to take the result and to swap the lists.
void ListLocal::TakeSearchResult()
{
    std::unique_ptr<juce::XmlElement> result;
    auto id = juce::Uuid::null();
    {
        // The result is moved out under the lock and worked on after it, so the search thread can
        // deliver the next one meanwhile.
        const juce::ScopedLock lock(m_mLock);
        // Only the running search's result: one of a search since replaced
        // or cleared is dropped, and the list waits for the next.
        if (isRunningSearch(m_pendingResultId))
        {
            result = std::move(m_pPendingResult);
            id = m_pendingResultId;
        }
        m_pPendingResult.reset();
    }
    if (result == nullptr || m_pLibraryManager == nullptr)
        return;
    // A newer result replaces a half-built one instead of waiting for it.
    DropResultBeingBuilt();
    result->setAttribute("OriginalID", m_pOriginalList != nullptr ? Tumbra::IdentifierToText(m_pOriginalList->GetID())
                                                                  : juce::String());
    m_pBuildingList = m_pLibraryManager->CreateEmptySourceListFor(*result);
    if (m_pBuildingList == nullptr)
        return;
    // Null when there are no hits; BuildSearchResult then goes straight to the sort and an empty
    // list is shown.
    m_pNextHit = result->getChildByName("Item");
    // Kept alive for as long as m_pNextHit points into it. Moving the pointer does not move the
    // elements, so m_pNextHit stays valid.
    m_pBuildingResult = std::move(result);
    m_buildingId = id;
    if (!m_bBuildPosted)
    {
        m_bBuildPosted = true;
        post(kBuildSearchResult);
    }
}

// The counterpart of RebuildStep for a search result: a slice of hits, then the making of a
// sorter, then its steps, with one of these in each message.
void ListLocal::BuildSearchResult()
{
    m_bBuildPosted = false;
    if (m_pBuildingList == nullptr || m_pLibraryManager == nullptr)
        return;
    // New words or cleared words change m_searchId, so work on the old answer stops at its next
    // slice.
    if (!isRunningSearch(m_buildingId))
    {
        DropResultBeingBuilt();
        return;
    }
    if (m_pNextHit != nullptr)
    {
        // Returns the hit to go on with, or null when they are used up.
        m_pNextHit = m_pLibraryManager->AddListEntriesFromXml(*m_pBuildingList, m_pNextHit, kHitsPerStep);
        // The hits made into aliases are freed as they go, not all at once
        // when the list is shown.
        while (auto* done = m_pBuildingResult->getFirstChildElement())
        {
            // Keeps the hits not yet handled. When m_pNextHit is null there is nothing to stop at,
            // and the remaining elements go too.
            if (done == m_pNextHit)
                break;
            m_pBuildingResult->removeChildElement(done, true);
        }
        m_bBuildPosted = true;
        post(kBuildSearchResult); // the next slice, or the showing
        return;
    }
    // Sorted as the table is, a slice a message, before it is shown.
    if (m_pBuildingSort == nullptr)
        m_pBuildingSort = SortSteps(*m_pBuildingList);
    else if (m_pBuildingSort->step())
    {
        m_pBuildingList->SetChildOrder(m_pBuildingSort->takeOrder());
        m_pBuildingSort.reset();
        m_pBuildingResult.reset();
        // Marked as not whole, so ShowList can set the unfiltered list aside for when the words
        // are cleared.
        ShowList(std::exchange(m_pBuildingList, nullptr), false);
        return;
    }
    m_bBuildPosted = true;
    post(kBuildSearchResult);
}

// Also serves as a reset when nothing is being built, since Retire takes null. m_pNextHit is
// cleared with the result because it points into it.
void ListLocal::DropResultBeingBuilt()
{
    Retire(std::exchange(m_pBuildingList, nullptr));
    m_pBuildingSort.reset();
    m_pBuildingResult.reset();
    m_pNextHit = nullptr;
}

// Hands the list's entries to the search thread under a fresh id. The answer comes back through
// OnTUSearchResultReturned, and the current rows stay on screen until then.
void ListLocal::StartSearch(const juce::String& words)
{
    if (m_pLibraryManager == nullptr || m_pSearchManager == nullptr || m_pOriginalList == nullptr
        || m_pOriginalList->GetXml() == nullptr)
        return;
    // A whole list still being made would show over the search's answer.
    DropRebuild();
    // The list's entries, not a copy of their elements: a copy of a large
    // library would hold the message thread for a long while. They are
    // taken by the search thread.
    auto source =
        std::make_unique<CTUSearchSource>(*m_pOriginalList, *m_pLibraryManager->ObtainCriticalSection(), true);
    {
        const juce::ScopedLock lock(m_mLock);
        // Set before Search is called, so that even an immediate answer carries an id this list
        // recognises. It also makes answers to the previous search unwelcome.
        m_searchId = CTUGuidManager::NewID();
    }
    m_pSearchManager->Search(words, source, m_searchId);
}

// Scrolls to the first row of the loaded song, though only while this list's library is the
// selected one. The rows are refreshed in either case, since status icons and the set-to-song
// buttons depend on the song.
void ListLocal::SongChanged()
{
    if (m_pTable == nullptr)
        return;
    if (auto* player = ListSongTransport::Get(); player != nullptr && m_pLibraryManager != nullptr
                                                 && m_pLibraryManager->GetSelectedLibrary() == m_pOriginalList)
    {
        const auto song = player->GetSongOriginalID();
        const juce::ScopedLock lock(m_mLock);
        for (int row = 0; m_pShownList != nullptr && row < m_pShownList->GetNumChildren(); ++row)
            if (originalIdOf(m_pShownList->GetChild(row)) == song)
            {
                m_pTable->scrollToEnsureRowIsOnscreen(row);
                break;
            }
    }
    m_pTable->updateContent();
    m_pTable->repaint();
}

void ListLocal::ScrollViewToShowItem(const juce::Uuid& id)
{
    ScrollToRowWithID(id);
}

// Matches the entry's own id, not its original's. RebuildStep passes each library item's id to its
// alias, so an id from the library finds the row. An id that is not shown leaves the scroll
// position as it is.
void ListLocal::ScrollToRowWithID(const juce::Uuid& id)
{
    if (m_pTable == nullptr)
        return;
    const juce::ScopedLock lock(m_mLock);
    for (int row = 0; m_pShownList != nullptr && row < m_pShownList->GetNumChildren(); ++row)
        if (m_pShownList->GetChild(row)->GetID() == id)
        {
            m_pTable->scrollToEnsureRowIsOnscreen(row);
            return;
        }
}

// --- rows --------------------------------------------------------------------

int ListLocal::getNumRows()
{
    const juce::ScopedLock lock(m_mLock);
    return m_pShownList != nullptr ? m_pShownList->GetNumChildren() : 0;
}

// The colour of a selected row depends on the keyboard focus, which is why gaining or losing the
// focus posts a repaint.
void ListLocal::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colour(m_pTable != nullptr && m_pTable->hasKeyboardFocus(true) ? kSelectedFocused
                                                                                        : kSelectedUnfocused));
    else
        g.fillAll(juce::Colour(kBackgroundColour));
}

// Holds the lock while drawing, because the row's XML belongs to an entry of the shown list. A
// missing row or attribute is drawn as empty text.
void ListLocal::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected)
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
        const auto text = xml != nullptr && attribute.isNotEmpty() ? xml->getStringAttribute(attribute) : juce::String();
        ListTables::paintText(g, m_cellFont, text, width, height);
    }
    ListTables::paintSeparator(g, width, height);
}

// The order of the tests is the order of priority: an item that is both invalid and the loaded
// song gives kInvalid, because that test returns first.
int ListLocal::StatusOf(CTUItemData* item) const
{
    if (item == nullptr)
        return ListCellNumber::kNone;
    auto* xml = item->GetXml();
    if (xml != nullptr && xml->getBoolAttribute("Invalid", false))
        return ListCellNumber::kInvalid;
    // The original's id is compared because the row holds an alias, while the player and the
    // effect manager report the item behind it.
    const auto id = item->GetOriginalID();
    auto* player = ListSongTransport::Get();
    if (player != nullptr && !id.isNull() && player->GetSongOriginalID() == id)
        return ListCellNumber::kLoadedSong;
    if (m_pEffectManager != nullptr)
    {
        if (originalIdOf(m_pEffectManager->GetWorkingGuitarItem()) == id)
            return ListCellNumber::kCurrentGuitarProgram;
        if (originalIdOf(m_pEffectManager->GetWorkingQXRItem()) == id)
            return ListCellNumber::kCurrentQXRProgram;
    }
    return ListCellNumber::kNone;
}

// Follows the table's ownership rule: the component passed in is either reused and returned, or
// deleted here. A reused cell may have served another row, so everything that depends on the row
// is set again.
juce::Component* ListLocal::refreshComponentForCell(int row, int column, bool selected, juce::Component* existing)
{
    const juce::ScopedLock lock(m_mLock);
    const auto attribute = GetColumnString(column, "Attr");
    auto* item = GetItem(row);

    if (attribute == "Status")
    {
        // The number is the item's stored order plus one, not its place on screen: an item with
        // order 6 shows 7 even when sorting puts it in the top row.
        return ListTables::numberCell(existing, *this, StatusOf(item), item != nullptr ? item->GetOrder() + 1 : 0,
                                      selected);
    }
    if (attribute == "AddToSequence")
    {
        auto* cell = dynamic_cast<ListCellButtonSetToSong*>(existing);
        if (cell == nullptr)
        {
            delete existing;
            cell = new ListCellButtonSetToSong();
        }
        cell->m_pListener = this;
        // Hidden, not removed, for rows such as songs that cannot be set to a song, so the cell
        // can be reused when the table scrolls.
        cell->GetButton().setVisible(item != nullptr && (item->IsEffect() || item->IsQXR()));
        cell->m_iRow = row;
        cell->m_iColumn = column;
        auto* player = ListSongTransport::Get();
        // Needs a loaded song to put the program into; SongChanged refreshes the rows so that this
        // is evaluated again.
        cell->GetButton().setEnabled(player != nullptr && !player->GetSongOriginalID().isNull());
        return cell;
    }
    // Columns without an attribute and the type column are drawn by paintCell alone.
    if (attribute.isEmpty() || attribute == "Type")
    {
        delete existing;
        return nullptr;
    }
    auto* cell = dynamic_cast<ListCellLabelLocal*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new ListCellLabelLocal(row);
    }
    cell->Show(attribute, item);
    cell->ShowButtons(attribute == "Name" && !iTunesLibrary(), false);
    // Called by hand because showing or hiding the buttons changes the layout, while a reused cell
    // of the same size would get no resize from the table.
    cell->resized();
    auto* label = cell->GetLabel();
    label->setJustificationType(CTUUtilities::GetJustificationByValueType(GetColumnString(column, "ValueType")));
    label->SetRowAndColumnId(row, column);
    label->EnableClickEdit(GetColumnBoolValue(column, "Editable") && !isiTunesListShown());
    cell->SetSelected(selected, true);
    cell->RefreshTooltip();
    return cell;
}

// Entries already made are kept; just the sorting of unfinished lists starts over, and the shown
// list is sorted right away.
void ListLocal::sortOrderChanged(int, bool)
{
    // Lists being made start their sort again in the new order; the whole
    // list kept for the end of a search would come back in the old one.
    if (m_pRebuild != nullptr)
        m_pRebuild->sort.reset();
    m_pBuildingSort.reset();
    if (m_pWholeList != nullptr)
        Retire(std::exchange(m_pWholeList, nullptr));
    Sort();
}

// A negative row means nothing is selected any more; the library then keeps its last selected
// item, but the saved rows and the menus are still brought up to date.
void ListLocal::selectedRowsChanged(int lastRow)
{
    if (lastRow >= 0)
    {
        const juce::ScopedLock lock(m_mLock);
        auto* item = GetItem(lastRow);
        if (m_pLibraryManager != nullptr)
            m_pLibraryManager->SetSelectedItem(item != nullptr ? item->GetID() : juce::Uuid::null());
    }
    SaveSelectedRows();
    UpdateMenus();
}

// --- component ---------------------------------------------------------------

void ListLocal::resized()
{
    m_pTable->setBounds(getLocalBounds());
}

void ListLocal::focusLost(FocusChangeType cause)
{
    // The selected rows change colour with the focus.
    repaint();
    juce::Component::focusLost(cause);
}

void ListLocal::paintOverChildren(juce::Graphics& g)
{
    ListTemplate::paintOverChildren(g);
    // The line lies over the rows and stops short of the scroll bar. A negative value means there
    // is none.
    if (m_iDropIndicator >= 0)
    {
        int width = getWidth();
        if (m_pTable != nullptr && m_pTable->getVerticalScrollBar().isVisible())
            width -= m_pTable->getVerticalScrollBar().getWidth();
        g.setColour(juce::Colours::white);
        g.drawLine(0.0f, static_cast<float>(m_iDropIndicator), static_cast<float>(width),
                   static_cast<float>(m_iDropIndicator), 2.0f);
    }
}

// --- notifications -------------------------------------------------------------

void ListLocal::postSearchOrRebuild()
{
    // The whole list kept for the end of a search no longer tells the truth.
    m_bWholeListStale = true;
    const bool words = m_pSearchManager != nullptr && m_pSearchManager->GetSearchWords().isNotEmpty();
    // Several changes in a row cost one rebuild: if three posts are waiting, the first clears the
    // stale flag and starts the rebuild, and the other two find it under way and return from
    // ShowWholeList.
    post(words ? kSearchAgain : kRebuild);
}

// This notice names no list, so it counts when this one is selected; the notices that carry a list
// are compared with the original directly.
void ListLocal::OnTULibraryChanged(CTULibraryManager*)
{
    post(kUpdateMenus);
    if (isSelectedList())
        postSearchOrRebuild();
}

void ListLocal::OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData* list)
{
    post(kUpdateMenus);
    if (list != nullptr && list == m_pOriginalList)
        postSearchOrRebuild();
}

void ListLocal::OnTULibraryItemAdded(CTULibraryManager*, CTUListData* list, CTUItemData*)
{
    if (list != nullptr && list == m_pOriginalList)
        postSearchOrRebuild();
}

void ListLocal::OnTULibraryItemRemoved(CTULibraryManager*, CTUListData* list, CTUItemData*)
{
    if (list != nullptr && list == m_pOriginalList)
        postSearchOrRebuild();
}

void ListLocal::OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*)
{
    if (isSelectedList())
        postSearchOrRebuild();
}

// The id travels in a message, so the scrolling happens on the message thread and after the
// messages posted before it.
void ListLocal::OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid& id)
{
    postMessage(new CTUUuidMessage(id, kShowItem, 0, 0, this));
}

void ListLocal::OnTULibraryAboutToSave(CTULibraryManager*)
{
    // The header may only be read on the message thread; elsewhere the save
    // is posted (and the layout is saved again when the list is destroyed).
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        SaveTableHeaderLayout();
    else
        post(kTableLayoutSave);
}

void ListLocal::OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement* result, const juce::Uuid& id)
{
    // The search thread only hands the result over; the lock is held just
    // to read the running search's id and to leave the copy, never while
    // the copy is made or turned into a list. With no search of its own
    // running, the list takes no result at all.
    if (result == nullptr || !isRunningSearch(id))
        return;
    auto copy = std::make_unique<juce::XmlElement>(*result);
    {
        const juce::ScopedLock lock(m_mLock);
        // Asked a second time because the words may have changed while the copy was being made
        // without the lock.
        if (!isRunningSearch(id))
            return;
        // Replaces a result not yet taken. Its id is stored with it, since TakeSearchResult checks
        // it once more.
        m_pPendingResult = std::move(copy);
        m_pendingResultId = id;
    }
    post(kTakeSearchResult);
}

void ListLocal::OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String& words)
{
    // The words are shared with other lists; a list that is not selected ignores them.
    if (!isSelectedList())
        return;
    if (words.isEmpty())
    {
        {
            const juce::ScopedLock lock(m_mLock);
            // Cleared at once, not when the message is handled, so an answer still on its way
            // cannot replace the whole list afterwards.
            m_searchId = juce::Uuid::null();
        }
        post(kRebuild);
    }
    else
        post(kSearchAgain);
}

void ListLocal::OnTUTableListBoxFocusGained(CTUTableListBox*)
{
    post(kUpdateMenus);
    post(kRepaint);
}

void ListLocal::OnTUTableListBoxFocusLost(CTUTableListBox*)
{
    post(kUpdateMenus);
    post(kRepaint);
}

// Codes of other message types and unknown codes are ignored. What runs here is on the message
// thread, so these steps do not overlap.
void ListLocal::handleMessage(const juce::Message& message)
{
    const auto* grv = dynamic_cast<const CGRVMessage*>(&message);
    if (grv == nullptr)
        return;
    switch (grv->m_iCode)
    {
    case kShowItem:
        if (const auto* withId = dynamic_cast<const CTUUuidMessage*>(grv))
            ScrollToRowWithID(withId->GetUuid());
        break;
    case kRepaint: repaint(); break;
    case kSearchAgain:
        // A stale list can no longer be brought back after the search, so there is no point in
        // holding it until then.
        if (m_bWholeListStale && m_pWholeList != nullptr)
            Retire(std::exchange(m_pWholeList, nullptr));
        if (m_pSearchManager != nullptr)
            StartSearch(m_pSearchManager->GetSearchWords());
        break;
    case kRebuild: ShowWholeList(); break;
    case kRebuildStep: RebuildStep(); break;
    case kTakeSearchResult: TakeSearchResult(); break;
    case kBuildSearchResult: BuildSearchResult(); break;
    case kRefreshRows:
        if (m_pTable != nullptr)
            m_pTable->updateContent();
        break;
    case kUpdateMenus: UpdateMenus(); break;
    case kSongChanged: SongChanged(); break;
    case kSearchShown:
        // Just the first answer after construction matters; later ones find the flag cleared.
        if (m_bWaitingForSearch)
        {
            m_bWaitingForSearch = false;
            m_pTable->setVisible(true);
        }
        break;
    case kTableLayoutSave: SaveTableHeaderLayout(); break;
    case kCloseItemInfo: m_closedPanes.clear(); break;
    case kReleaseRetired: ReleaseRetiredSlice(); break;
    default: break;
    }
}

// --- clicks, keys and the row menu ----------------------------------------------

void ListLocal::VerifyRow(int row)
{
    if (m_pLibraryManager == nullptr)
        return;
    CTUItemData* item = nullptr;
    {
        const juce::ScopedLock lock(m_mLock);
        item = GetItem(row);
        if (item == nullptr)
            return;
        // Keeps the item alive while it is verified without the lock, when the shown list might be
        // swapped.
        item->Retain();
    }
    auto* xml = item->GetXml();
    const bool wasInvalid = xml != nullptr && xml->getBoolAttribute("Invalid", false);
    const bool valid = m_pLibraryManager->VerifyItem(item);
    item->Release();
    // One value says valid and the other invalid, so equal means changed: invalid before and valid
    // now is true and true; valid before and invalid now is false and false.
    if (valid == wasInvalid)
        post(kRefreshRows);
}

// Every click verifies the row, including the one that opens the menu. The iTunes list has no row
// menu.
void ListLocal::cellClicked(int row, int, const juce::MouseEvent& event)
{
    VerifyRow(row);
    if (isiTunesListShown() || !(event.mods.isRightButtonDown() || event.mods.isCtrlDown()))
        return;
    ShowCellMenu(getCellMenu(GetSelectedRows()));
}

void ListLocal::ShowCellMenu(juce::PopupMenu menu)
{
    // The menu answers later, and the list may have been destroyed by then; the safe pointer is
    // null in that case.
    juce::Component::SafePointer<ListLocal> safe(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(), [safe](int result) {
        if (safe != nullptr)
            safe->PerformMenuResult(result);
    });
}

void ListLocal::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    PerformRow(row);
}

void ListLocal::returnKeyPressed(int)
{
    const auto rows = GetSelectedRows();
    if (rows.isEmpty())
        return;
    VerifyRow(rows[rows.size() - 1]);
    PerformRow(rows[0]);
}

void ListLocal::deleteKeyPressed(int)
{
    if (!isiTunesListShown())
        RemoveSelectedItems();
}

// Builds the menu from the table's section of the list description. Without such a section the
// menu is empty.
juce::PopupMenu ListLocal::getCellMenu(const juce::SparseSet<int>& rows)
{
    juce::PopupMenu menu;
    const auto* section = m_pListDescription != nullptr ? m_pListDescription->getChildByName(GetTableName()) : nullptr;
    const auto* popup = section != nullptr ? section->getChildByName("ItemPopup") : nullptr;
    if (popup == nullptr)
        return menu;
    for (const auto* entry : popup->getChildIterator())
    {
        const int id = entry->getIntAttribute("ID", 0);
        const auto text = CTUUtilities::GetLocalizedName(*entry, "LocalizedKey", "Name");
        // An id of 0 is what a menu returns when it is dismissed, so entries without a positive id
        // could not be told from that.
        if (id <= 0 || text.isEmpty())
            continue;
        // With three rows selected, an entry not marked MultiSelection is greyed out; with one or
        // none it can be chosen.
        const bool enabled = entry->getBoolAttribute("MultiSelection", false) || rows.size() <= 1;
        menu.addItem(id, text, enabled, false);
    }
    return menu;
}

void ListLocal::PerformMenuResult(int result)
{
    switch (result)
    {
    case kMenuGetInfo: ShowGetInfo(); break;
    case kMenuRemove: RemoveSelectedItems(); break;
    case kMenuUpload: UploadSelectedItems(); break;
    default: break;
    }
}

// Loads the row's item: a song into the player, a guitar or QXR program into the effect manager.
// An item of another kind is ignored.
void ListLocal::PerformRow(int row)
{
    if (m_pLibraryManager == nullptr)
        return;
    auto id = juce::Uuid::null();
    {
        const juce::ScopedLock lock(m_mLock);
        auto* item = GetItem(row);
        if (item == nullptr)
            return;
        id = item->GetID();
    }
    // The library's own item is used, not the row's alias, and the list's lock is already released
    // by now.
    auto* item = m_pLibraryManager->GetItem(id, {}, nullptr, true);
    if (item == nullptr)
        return;
    // Loading may set off changes in the library, so the item is held until it is done.
    item->Retain();
    auto* xml = item->GetXml();
    if (xml != nullptr && xml->getStringAttribute("Type") == "Music")
    {
        if (auto* player = ListSongTransport::Get())
            player->SwitchAudioFile(item);
    }
    else if (item->IsEffect())
    {
        if (m_pEffectManager != nullptr)
            m_pEffectManager->SetGuitarProgram(item, true);
    }
    else if (item->IsQXR())
    {
        if (m_pEffectManager != nullptr)
            m_pEffectManager->SetQXRProgram(item, true);
    }
    item->Release();
}

void ListLocal::RemoveSelectedItems()
{
    if (m_pLibraryManager == nullptr || m_pOriginalList == nullptr || !Tumbra::DialogManager::alertItemRemove())
        return;
    const auto rows = GetSelectedRows();
    // The rows were copied just before, since this empties the selection they came from.
    ClearRowSelection();
    juce::Array<juce::Uuid> ids;
    {
        // The ids are collected first and removed afterwards, because row numbers may not survive
        // a removal and the library should not be called with the list's lock held.
        const juce::ScopedLock lock(m_mLock);
        for (int i = rows.size(); --i >= 0;)
            if (auto* item = GetItem(rows[i]))
                ids.add(item->GetID());
    }
    for (const auto& id : ids)
        m_pLibraryManager->RemoveItem(id, m_pOriginalList, false);
    // Asked for once, after the last removal, instead of for each item.
    m_pLibraryManager->UpdateLibrary(m_pOriginalList);
}

void ListLocal::UploadSelectedItems()
{
    if (!Tumbra::DialogManager::checkLogin(true))
        return;
    // What an upload from the list starts for the items that pass is not
    // settled; the user is told of every item that may not be uploaded.
    const auto rows = GetSelectedRows();
    for (int i = 0; i < rows.size(); ++i)
    {
        CTUItemData* item = nullptr;
        {
            const juce::ScopedLock lock(m_mLock);
            item = GetItem(rows[i]);
            if (item != nullptr)
                item->Retain();
        }
        if (item != nullptr)
        {
            // Runs without the lock, since it may put up a message; the reference taken above
            // keeps the item alive.
            Tumbra::DialogManager::checkUpload(item, true, false);
            item->Release();
        }
    }
}

// Opens the item dialog for the first selected row, or for the top row when nothing is selected.
void ListLocal::ShowGetInfo()
{
    const auto rows = GetSelectedRows();
    CTUItemData* item = nullptr;
    {
        const juce::ScopedLock lock(m_mLock);
        // An empty list has no row 0: nothing opens without an item.
        item = GetItem(rows.isEmpty() ? 0 : rows[0]);
        if (item == nullptr)
            return;
        item->Retain();
    }
    auto dialog = ItemInfo::create(item, 1, ItemInfoBase::kActionEdit, juce::Uuid::null());
    item->Release();
    if (dialog == nullptr)
        return;
    exitItemInfo(); // a dialog already open makes way for the new one
    dialog->opener = this;
    // Noted before release hands the dialog to the pane. m_pItemInfo does not own it and is valid
    // only while the pane exists.
    auto* shown = dialog.get();
    m_pItemInfoPane.reset(CTUModalBasePane::Create(dialog.release(), this));
    m_pItemInfo = m_pItemInfoPane != nullptr ? shown : nullptr;
}

// Hides the pane now but destroys it in a later message, because the call may come from the dialog
// inside it. Harmless when nothing is open.
void ListLocal::exitItemInfo()
{
    m_pItemInfo = nullptr;
    if (m_pItemInfoPane == nullptr)
        return;
    m_pItemInfoPane->setVisible(false);
    m_closedPanes.push_back(std::move(m_pItemInfoPane));
    post(kCloseItemInfo);
}

void ListLocal::UpdateMenus() const
{
    auto* commands = CommandManager::sm_pInstance;
    if (commands == nullptr || m_pTable == nullptr)
        return;
    auto* gui = GuiManager::sm_pInstance;
    // The command is active only for the list in the main view, so another list without a
    // selection does not enable it.
    const bool active = m_pTable->getNumSelectedRows() > 0 && gui != nullptr && gui->GetMainListView() == this;
    commands->setCommandActive(kSelectionCommand, active);
    commands->update();
}

// --- drags and drops -------------------------------------------------------

juce::var ListLocal::getDragSourceDescription(const juce::SparseSet<int>& rows)
{
    juce::XmlElement document("LibraryItems");
    {
        const juce::ScopedLock lock(m_mLock);
        for (int i = 0; i < rows.size(); ++i)
        {
            auto* node = GetChild(rows[i]);
            auto* xml = node != nullptr ? node->GetXml() : nullptr;
            if (xml == nullptr)
                continue;
            auto* entry = document.createNewChildElement("Item");
            entry->setAttribute("ID", Tumbra::IdentifierToText(node->GetID()));
            entry->setAttribute("OriginalID", Tumbra::IdentifierToText(node->GetOriginalID()));
            entry->setAttribute("Type", xml->getStringAttribute("Type"));
            entry->setAttribute("Name", node->GetName(true));
        }
    }
    return document.toString();
}

// Turns a mouse position into the gap where items would land, from 0 up to the number of rows, or
// -1 outside the list. Adding half a row picks the nearer edge: with rows of 20, a header of 24
// and 40 scrolled, y 75 gives (75 + 40 + 10 - 24) / 20, which is 5, the gap below row 4.
int ListLocal::DropRowAt(int x, int y)
{
    if (m_pTable == nullptr || !m_pTable->IsInsideOfList(x, y, true, true))
        return -1;
    const int h = m_pTable->getRowHeight();
    const int p = m_pTable->GetVerticalPositionInPixels();
    const int header = m_pTable->getHeader().getHeight();
    return std::min((y + p + h / 2 - header) / h, getNumRows());
}

void ListLocal::SetDropIndicator(int y)
{
    // Mouse moves come often, and most of them stay in the same gap; those need no repaint.
    if (y == m_iDropIndicator)
        return;
    m_iDropIndicator = y;
    post(kRepaint);
}

void ListLocal::OnTUTableListBoxItemDragMove(CTUTableListBox*, const juce::String&, juce::Component*, int x, int y)
{
    const int row = DropRowAt(x, y);
    if (row < 0)
    {
        SetDropIndicator(-1);
        return;
    }
    // The way back from a gap to a position on screen: gap 5 with rows of 20, a header of 24 and
    // 40 scrolled gives 24 + 100 - 40, which is 84.
    SetDropIndicator(m_pTable->getHeader().getHeight() + m_pTable->getRowHeight() * row
                     - m_pTable->GetVerticalPositionInPixels());
}

void ListLocal::OnTUTableListBoxItemDragExit(CTUTableListBox*, const juce::String&, juce::Component*)
{
    m_iDropIndicator = -1;
    post(kRepaint);
}

void ListLocal::OnTUTableListBoxItemDropped(CTUTableListBox*, const juce::String& description, juce::Component*,
                                            int x, int y)
{
    const int row = DropRowAt(x, y);
    std::unique_ptr<juce::XmlElement> dragged(row >= 0 ? CTUUtilities::CreateDragSourceDescriptionToXml(description)
                                                       : nullptr);
    if (dragged != nullptr && m_pLibraryManager != nullptr && m_pOriginalList != nullptr)
    {
        const bool forwards = m_pTable->getHeader().isSortedForwards();
        juce::Array<juce::Uuid> ids;
        for (const auto* entry : dragged->getChildIterator())
        {
            const auto id = Tumbra::IdentifierFromText(entry->getStringAttribute("ID"));
            // The stored order is what gets changed, so a backwards view needs the dragged items
            // reversed: A and B are sent as B, A and still appear as A above B.
            if (forwards)
                ids.add(id);
            else
                ids.insert(0, id);
        }
        // Forwards the items follow the row above the line; backwards the
        // stored order is shown reversed, so they follow the row below it.
        auto anchor = juce::Uuid::null();
        {
            const juce::ScopedLock lock(m_mLock);
            // Dropped in gap 3, the anchor is row 2 forwards and row 3 backwards. At the top
            // forwards and at the bottom backwards there is no such row and the anchor stays null;
            // both places are the start of the stored order.
            const int anchorRow = forwards ? row - 1 : row;
            if (auto* node = anchorRow >= 0 && anchorRow < getNumRows() ? GetChild(anchorRow) : nullptr)
                anchor = node->GetID();
        }
        m_pLibraryManager->ReorderSourceList(m_pOriginalList->GetID(), anchor, ids);
    }
    // The line goes away even when the drop was outside the rows or could not be read.
    if (m_iDropIndicator != -1)
    {
        m_iDropIndicator = -1;
        post(kRepaint);
    }
}

void ListLocal::OnTUTableListBoxFilesDropped(CTUTableListBox*, const juce::StringArray& paths, int, int)
{
    // New items land where the library appends them, whatever the drop point.
    CTUPathListImporter(paths, m_pOriginalList).perform();
}

// --- set to song -------------------------------------------------------------

void ListLocal::OnTUMainListButtonClicked(juce::Button*, int row, int column, double seconds, void*)
{
    // The column is looked up by its attribute because the same notice can come from buttons in
    // other columns.
    if (GetColumnString(column, "Attr") == "AddToSequence")
        addToSequence(row, seconds);
}

// Puts a private copy of the row's program into the library and a marker for it into the song at
// the given time. Rows that are neither guitar nor QXR programs are dropped again without a trace.
void ListLocal::addToSequence(int row, double seconds)
{
    if (m_pLibraryManager == nullptr)
        return;
    std::unique_ptr<juce::XmlElement> copy;
    {
        const juce::ScopedLock lock(m_mLock);
        // Copied under the lock, since the XML belongs to an entry of the shown list.
        if (auto* xml = GetChildXml(row))
            copy = std::make_unique<juce::XmlElement>(*xml);
    }
    if (copy == nullptr)
        return;
    const auto id = CTUGuidManager::NewID();
    // Both ids are the new one, which makes the copy an original of its own and not an alias of
    // the program it came from.
    copy->setAttribute("ID", Tumbra::IdentifierToText(id));
    copy->setAttribute("OriginalID", Tumbra::IdentifierToText(id));
    auto* node = dynamic_cast<CTUItemData*>(CTULibData::AdoptDataWithXml(std::move(copy)));
    if (node == nullptr)
        return;
    const bool guitar = node->IsEffect();
    if (!guitar && !node->IsQXR())
    {
        node->Release();
        return;
    }
    // Set before the copy is added, so the library receives it already marked.
    node->GetXml()->setAttribute("AutoChange", 1);
    // A copy the compatibility check refuses stays out of the library; the
    // marker still names it.
    if (m_pLibraryManager->AddItem(node, m_pLibraryManager->GetMasterSourceList(guitar ? "Effect" : "QXR"), true, true)
        == nullptr)
        node->Release();
    // The id goes into the slot for its kind and the other slot is null: a guitar program gives
    // id, null and 0, a QXR program null, id and 1.
    if (auto* player = ListSongTransport::Get())
        player->AddSeqData(seconds, guitar ? id : juce::Uuid::null(), guitar ? juce::Uuid::null() : id, guitar ? 0 : 1,
                           0, false, true);
}
