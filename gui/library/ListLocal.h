#pragma once

#include "gui/dialogs/ItemInfo.h"
#include "gui/library/ListCells.h"
#include "gui/library/ListSongTransport.h"
#include "gui/library/ListTemplate.h"
#include "gui/library/TULibraryTableListBox.h"

#include <atomic>
#include <memory>
#include <vector>

class CTUModalBasePane;
class ListSortSteps;

// The table of one local source list. It shows a private copy of the list
// (aliases it may sort freely), rebuilt or replaced by a search result on the
// message thread after every change; each sort hands the copy to the song
// player and the effect manager when they already play from this list.
//
// Notifications from any thread only post messages to the list itself; the
// search thread leaves a copy of its result, which the message thread turns
// into a list a slice at a time without holding the lock. No step of the
// message thread grows with the list: the whole list is made again and
// sorted a slice a message, lists it no longer shows are freed a slice a
// message, and the whole list shown before a search comes back when the
// words are cleared, unless the list changed meanwhile.
class ListLocal : public ListTemplate,
                  public CTUTableListBoxModel,
                  public juce::TableHeaderComponent::Listener,
                  public juce::Label::Listener,
                  public CTUTableListBoxListener,
                  public ListSongTransportListener,
                  public ListCellButtonListener,
                  public juce::MessageListener,
                  public Tumbra::ItemInfoOpener
{
public:
    // The codes of the messages the list posts to itself.
    static constexpr int kShowItem = 1;
    static constexpr int kRepaint = 0x1233211;
    static constexpr int kSearchAgain = 0x3482793;
    static constexpr int kRebuild = 0x11223344;
    static constexpr int kTakeSearchResult = 0x11223345;
    static constexpr int kBuildSearchResult = 0x11223346;
    static constexpr int kRefreshRows = 0x44556677;
    static constexpr int kUpdateMenus = 0x55667788;
    static constexpr int kSongChanged = 0x66778899;
    static constexpr int kSearchShown = static_cast<int>(0x89187431u);
    static constexpr int kTableLayoutSave = 0x2A7E1A70;
    static constexpr int kCloseItemInfo = 0x2A7E1A71;
    static constexpr int kReleaseRetired = 0x2A7E1A72;
    static constexpr int kRebuildStep = 0x2A7E1A73;
    // The hits one message makes into the result's list.
    static constexpr int kHitsPerStep = 128;
    // The entries one message makes into aliases, or frees.
    static constexpr int kEntriesPerStep = 1024;
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 22;
    static constexpr juce::uint32 kSelectedFocused = 0x6FC59B0A;
    static constexpr juce::uint32 kSelectedUnfocused = 0x2FC59B0A;
    // The results of the row menu.
    static constexpr int kMenuGetInfo = 1;
    static constexpr int kMenuRemove = 2;
    static constexpr int kMenuUpload = 3;
    // The command that follows whether rows are selected in the main list.
    // (101 is the Preferences command, which must never follow it.)
    static constexpr int kSelectionCommand = 111;
    // Column IDs that mean nothing for the iTunes list's songs.
    static constexpr int kColumnsNotForITunes[] = { 3, 11, 16, 22, 23, 24 };

    ListLocal(CTUListData* list, const juce::String& searchWords, const juce::Uuid& itemToReveal);
    ~ListLocal() override;

    // --- ListTemplate
    CTUTableListBox* GetTable() override { return m_pTable.get(); }
    CTUListData* GetSourceList() override { return m_pShownList; }
    CTUListData* GetOriginalSourceList() override { return m_pOriginalList; }
    juce::String GetTableName() const override { return "LocalLibrary"; }
    juce::String GetStringForEmptyLibrary() override;
    void UpdateMenus() const override;
    void ShowGetInfo() override;

    void CreateTable();
    void Sort();
    // Makes the whole list again from the original, a slice a message, and
    // shows it when it is sorted.
    void RebuildSourceList();
    void SongChanged();
    void ScrollViewToShowItem(const juce::Uuid& id);
    bool iTunesLibrary() const;
    bool isWaitingForSearch() const noexcept { return m_bWaitingForSearch; }
    // Nothing left to do: no result or whole list being made, no list to free.
    bool isIdle() const noexcept;

    // --- table model
    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void sortOrderChanged(int column, bool forwards) override;
    void selectedRowsChanged(int lastRow) override;
    void cellClicked(int row, int column, const juce::MouseEvent&) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent&) override;
    void returnKeyPressed(int lastRow) override;
    void deleteKeyPressed(int lastRow) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;

    // --- commands
    // The row menu from the table section's "ItemPopup".
    juce::PopupMenu getCellMenu(const juce::SparseSet<int>& rows);
    void PerformMenuResult(int result);
    // Plays the row's song or loads its program.
    void PerformRow(int row);
    void RemoveSelectedItems();
    void UploadSelectedItems();
    void exitItemInfo() override;
    // A frozen copy of the row's program, marked "AutoChange", and a marker
    // of the song at that time that switches to it.
    void addToSequence(int row, double seconds);
    ItemInfo* GetItemInfo() const noexcept { return m_pItemInfo; }
    CTUModalBasePane* GetItemInfoPane() const noexcept { return m_pItemInfoPane.get(); }

    // --- drags and drops
    void OnTUTableListBoxItemDragMove(CTUTableListBox*, const juce::String&, juce::Component*, int x, int y) override;
    void OnTUTableListBoxItemDragExit(CTUTableListBox*, const juce::String&, juce::Component*) override;
    void OnTUTableListBoxItemDropped(CTUTableListBox*, const juce::String& description, juce::Component*, int x,
                                     int y) override;
    void OnTUTableListBoxFilesDropped(CTUTableListBox*, const juce::StringArray& paths, int x, int y) override;
    int GetDropIndicator() const noexcept { return m_iDropIndicator; }

    // --- cell buttons
    void OnTUMainListButtonClicked(juce::Button*, int row, int column, double seconds, void*) override;

    // --- header
    void tableColumnsChanged(juce::TableHeaderComponent*) override { SaveTableHeaderLayout(); }
    void tableColumnsResized(juce::TableHeaderComponent*) override { SaveTableHeaderLayout(); }
    void tableSortOrderChanged(juce::TableHeaderComponent*) override { SaveTableHeaderLayout(); }
    void tableColumnDraggingChanged(juce::TableHeaderComponent*, int) override { SaveTableHeaderLayout(); }

    void labelTextChanged(juce::Label*) override {}

    // --- component
    void resized() override;
    void focusLost(FocusChangeType) override;
    void paintOverChildren(juce::Graphics&) override;

    // --- notifications
    void OnTULibraryChanged(CTULibraryManager*) override;
    void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*) override;
    void OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*) override;
    void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData*, CTUItemData*) override;
    void OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*) override;
    void OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid&) override;
    void OnTULibraryAboutToSave(CTULibraryManager*) override;
    void OnTUAudioPlayerManagerSongChanged() override { post(kSongChanged); }
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { post(kRefreshRows); }
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override { post(kRefreshRows); }
    void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement*, const juce::Uuid&) override;
    void OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String&) override;
    void OnTUTableListBoxFocusGained(CTUTableListBox*) override;
    void OnTUTableListBoxFocusLost(CTUTableListBox*) override;

    void handleMessage(const juce::Message&) override;

    // The status cell's code for a row: the loaded song, the current
    // programs, or an invalid item.
    int StatusOf(CTUItemData* item) const;

protected:
    // Shows the row menu at the mouse; its result runs when it closes.
    virtual void ShowCellMenu(juce::PopupMenu menu);

    int m_iDropIndicator = -1;

private:
    void post(int code) { postMessage(new CGRVMessage(code, 0, 0, this)); }
    void postSearchOrRebuild();
    bool isSelectedList() const;
    void StartSearch(const juce::String& words);
    // Whether the id is that of the search the list runs (any thread).
    bool isRunningSearch(const juce::Uuid& id);
    void TakeSearchResult();
    void BuildSearchResult();
    void DropResultBeingBuilt();
    // The whole list again when the words are cleared: the one kept from
    // before the search when the library did not change since, else made
    // again.
    void ShowWholeList();
    // The next slice of the whole list being made again.
    void RebuildStep();
    void DropRebuild();
    // A sort of the list in the table's order, a slice at a time.
    std::unique_ptr<ListSortSteps> SortSteps(const CTUListData& list) const;
    // Shows the list (whole, or a search's), sorted already; the one shown
    // before is kept when it was whole and a search's list takes its place,
    // else freed.
    void ShowList(CTUListData* list, bool whole);
    // The tail of Sort: the table, the selection and the players told.
    void ShowSorted();
    // Frees the list a slice at a time, by messages.
    void Retire(CTUListData* list);
    void ReleaseRetiredSlice();
    void ReleaseAllRetired();
    void ScrollToRowWithID(const juce::Uuid& id);
    // Checks the row's item again; a change of its invalid mark refreshes
    // the rows.
    void VerifyRow(int row);
    // The row a drop at y lands before, or -1 outside the list area.
    int DropRowAt(int x, int y);
    void SetDropIndicator(int y);

    CTUListData* m_pOriginalList;
    CTUListData* m_pShownList = nullptr;
    // The search thread's last result and its search, left under the lock.
    std::unique_ptr<juce::XmlElement> m_pPendingResult;
    juce::Uuid m_pendingResultId { juce::Uuid::null() };
    // The result being made into a list, on the message thread: the list so
    // far, the next hit to add and the search it answers.
    std::unique_ptr<juce::XmlElement> m_pBuildingResult;
    CTUListData* m_pBuildingList = nullptr;
    juce::XmlElement* m_pNextHit = nullptr;
    juce::Uuid m_buildingId { juce::Uuid::null() };
    bool m_bBuildPosted = false;
    std::unique_ptr<ListSortSteps> m_pBuildingSort;
    // Whether the shown list is the whole list rather than a search's.
    bool m_bShownIsWhole = true;
    // The whole list shown before the search whose list shows now, to come
    // back when the words are cleared; stale (never shown again) once the
    // library changed after it was made, which any thread may tell.
    CTUListData* m_pWholeList = nullptr;
    std::atomic<bool> m_bWholeListStale { false };
    // The whole list being made again.
    struct Rebuild;
    std::unique_ptr<Rebuild> m_pRebuild;
    bool m_bRebuildPosted = false;
    // Lists no longer shown, freed a slice a message.
    std::vector<CTUListData*> m_retired;
    bool m_bReleasePosted = false;
    std::unique_ptr<CTULocalLibraryTableListBox> m_pTable;
    juce::Font m_cellFont;
    juce::Uuid m_itemToReveal;
    bool m_bWaitingForSearch = false;
    // The open item information dialog, owned by its pane.
    ItemInfo* m_pItemInfo = nullptr;
    std::unique_ptr<CTUModalBasePane> m_pItemInfoPane;
    // Closed panes, deleted by a posted message: the dialog hands control
    // back from inside its own button callback.
    std::vector<std::unique_ptr<CTUModalBasePane>> m_closedPanes;
};
