#pragma once

#include "gui/library/ListCells.h"
#include "gui/library/ListSongTransport.h"
#include "gui/library/ListTemplate.h"
#include "gui/library/TULibraryTableListBox.h"

#include <memory>

// The table of one local source list. It shows a private copy of the list
// (aliases it may sort freely), rebuilt or replaced by a search result on the
// message thread after every change; each sort hands the copy to the song
// player and the effect manager when they already play from this list.
//
// Notifications from any thread only post messages to the list itself; the
// search result is turned into a list on the search thread under the lock.
class ListLocal : public ListTemplate,
                  public CTUTableListBoxModel,
                  public juce::TableHeaderComponent::Listener,
                  public juce::Label::Listener,
                  public CTUTableListBoxListener,
                  public ListSongTransportListener,
                  public ListCellButtonListener,
                  public juce::MessageListener
{
public:
    // The codes of the messages the list posts to itself.
    static constexpr int kShowItem = 1;
    static constexpr int kRepaint = 0x1233211;
    static constexpr int kSearchAgain = 0x3482793;
    static constexpr int kRebuild = 0x11223344;
    static constexpr int kTakeSearchResult = 0x11223345;
    static constexpr int kRefreshRows = 0x44556677;
    static constexpr int kUpdateMenus = 0x55667788;
    static constexpr int kSongChanged = 0x66778899;
    static constexpr int kSearchShown = static_cast<int>(0x89187431u);
    static constexpr int kTableLayoutSave = 0x2A7E1A70;
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 22;
    static constexpr juce::uint32 kSelectedFocused = 0x6FC59B0A;
    static constexpr juce::uint32 kSelectedUnfocused = 0x2FC59B0A;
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
    void UpdateMenus() const override {}

    void CreateTable();
    void Sort();
    void RebuildSourceList();
    void RebuildSourceListFromSearchResult();
    void SongChanged();
    void ScrollViewToShowItem(const juce::Uuid& id);
    bool iTunesLibrary() const;
    bool isWaitingForSearch() const noexcept { return m_bWaitingForSearch; }

    // --- table model
    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void sortOrderChanged(int column, bool forwards) override;
    void selectedRowsChanged(int lastRow) override;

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
    int m_iDropIndicator = -1;

private:
    void post(int code) { postMessage(new CGRVMessage(code, 0, 0, this)); }
    void postSearchOrRebuild();
    bool isSelectedList() const;
    void StartSearch(const juce::String& words);
    void ScrollToRowWithID(const juce::Uuid& id);

    CTUListData* m_pOriginalList;
    CTUListData* m_pShownList = nullptr;
    CTUListData* m_pPendingResult = nullptr;
    std::unique_ptr<CTULocalLibraryTableListBox> m_pTable;
    juce::Font m_cellFont;
    juce::Uuid m_itemToReveal;
    bool m_bWaitingForSearch = false;
};
