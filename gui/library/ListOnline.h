#pragma once

#include "app/core/GRVMessage.h"
#include "gui/library/ListCells.h"
#include "gui/library/ListTemplate.h"
#include "gui/library/TULibraryTableListBox.h"

#include <atomic>
#include <memory>

class CTUItemData;

// The table of the online library: the answers of one online search as
// rows, which the user downloads into the local library (by the row action
// or by the download button of a name cell). It never shows stored data:
// every new list empties the online library and searches with the search
// manager's words at once.
//
// The result rows live as nodes in the online library's built-in list, so
// that they show, sort and download like local items; the table shows a
// private copy of that list. Results arrive on the online client's thread
// and cross to the message thread as a message carrying its own copy; every
// other notification only posts a message as well.
class ListOnline : public ListTemplate,
                   public CTUTableListBoxModel,
                   public juce::TableHeaderComponent::Listener,
                   public CTUTableListBoxListener,
                   public ListCellButtonListener,
                   public juce::MessageListener
{
public:
    static constexpr int kRepaint = 0x1233211;
    static constexpr int kSearchAgain = 0x3482793;
    static constexpr int kRebuild = 0x11223344;
    static constexpr int kRefreshRows = 0x44556677;
    static constexpr int kUpdateMenus = 0x55667788;
    static constexpr int kTableLayoutSave = 0x2A7E1A71;
    static constexpr int kRowHeight = 20;
    static constexpr int kHeaderHeight = 22;
    static constexpr int kMaxResults = 100;
    static constexpr int kGetInfoCommandID = 111;
    static constexpr int kDownloadButtonWidth = 60;
    static constexpr juce::uint32 kSelectedFocused = 0x6FC59B0A;
    static constexpr juce::uint32 kSelectedUnfocused = 0x2FC59B0A;

    // The answer of one search, copied off the client's thread.
    class CSearchMessage : public CGRVMessage
    {
    public:
        CSearchMessage(const juce::XmlElement& result, const juce::Uuid& searchId);

        std::unique_ptr<juce::XmlElement> m_pResult;
        juce::Uuid m_searchId;
    };

    // Both arguments are ignored: the list always shows the online library
    // and searches with the search manager's current words.
    ListOnline(CTUListData* library, const juce::String& searchWords);
    ~ListOnline() override;

    // --- ListTemplate
    CTUTableListBox* GetTable() override { return m_pTable.get(); }
    CTUListData* GetSourceList() override { return m_pShownList; }
    CTUListData* GetOriginalSourceList() override { return m_pOnlineList; }
    juce::String GetTableName() const override { return "OnlineLibrary"; }
    juce::String GetStringForEmptyLibrary() override;
    void UpdateMenus() const override;
    void ShowGetInfo() override;
    bool isSearching() override { return m_bSearching; }

    void Search();
    void SearchReturned(const juce::XmlElement& result, const juce::Uuid& searchId);
    void RebuildSourceList();
    void Sort();
    void CreateTable();
    juce::PopupMenu CreateItemPopupMenu(const juce::SparseSet<int>& rows);
    bool IsOnlineItemSelected();
    static void ShowCannotOpenGetInfoDialog();

    // --- downloads
    void PerformRow(int row);
    void downloadEffect(CTUItemData* item);
    void downloadQXR(CTUItemData* item);
    void downloadSuloSet(CTUItemData* item);
    void Download(CTUItemData* item);

    // The status mark of a row: the current guitar or QXR program, or an
    // invalid item.
    int StatusOf(CTULibData* row) const;

    // --- table model
    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void cellClicked(int row, int column, const juce::MouseEvent&) override;
    void cellDoubleClicked(int row, int column, const juce::MouseEvent&) override;
    void sortOrderChanged(int column, bool forwards) override;
    void selectedRowsChanged(int lastRow) override;
    void returnKeyPressed(int lastRow) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>&) override { return juce::String(); }

    // --- header: the list registers with none
    void tableColumnsChanged(juce::TableHeaderComponent*) override {}
    void tableColumnsResized(juce::TableHeaderComponent*) override {}
    void tableSortOrderChanged(juce::TableHeaderComponent*) override {}

    void resized() override;

    // --- notifications
    void OnTULibraryChanged(CTULibraryManager*) override;
    void OnTULibraryItemAdded(CTULibraryManager*, CTUListData*, CTUItemData*) override;
    void OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*) override;
    void OnTULibraryAboutToSave(CTULibraryManager*) override;
    void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement*, const juce::Uuid&) override;
    void OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String&) override;
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { post(kRefreshRows); }
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override { post(kRefreshRows); }
    void OnTUTableListBoxFocusGained(CTUTableListBox*) override;
    void OnTUTableListBoxFocusLost(CTUTableListBox*) override;

    void handleMessage(const juce::Message&) override;

private:
    void post(int code) { postMessage(new CGRVMessage(code, 0, 0, this)); }
    bool isMainListView() const;
    // The row action's download of one program kind into its master list.
    void downloadProgram(CTUItemData* item, const juce::String& type, bool (CTUEffectManager::*load)(CTUItemData*, bool));

    std::unique_ptr<CTUOnlineLibraryTableListBox> m_pTable;
    juce::Font m_cellFont;
    CTUListData* m_pOnlineList = nullptr;
    CTUListData* m_pShownList = nullptr;
    std::atomic<bool> m_bDestroying { false };
    std::atomic<bool> m_bSearching { true };
};
