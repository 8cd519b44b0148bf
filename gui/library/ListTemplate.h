#pragma once

#include "effects/manager/TUEffectListener.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class CTUEffectManager;
class CTUTableListBox;

// The common base of the library tables: the column description from the
// "List" resource, the type and place icons, the header layout and scroll
// position kept in the shown source list's XML, the selection flags on the
// library nodes and the picture over an empty table (its text, a spinner
// while a search runs, or "not found").
//
// Message thread, except the listener callbacks the derived lists receive
// from search threads; the lock guards the shown list across a rebuild.
class ListTemplate : public juce::Component,
                     public juce::Timer,
                     public CTULibraryListener,
                     public CTUEffectListener,
                     public CTUSearchListener
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF323232;
    static constexpr int kOverlayPeriodMs = 100;

    // The five icons of the type and place columns, shared by every table
    // until shut-down.
    class CIconImageCache : public juce::DeletedAtShutdown
    {
    public:
        enum Index
        {
            kSong,
            kEffect,
            kQXR,
            kLocal,
            kOnline,
            kNumImages
        };
        static const char* const sm_asImageName[kNumImages];

        CIconImageCache();
        ~CIconImageCache() override;

        juce::Image m_aImages[kNumImages];
    };
    static CIconImageCache* sm_pIconImageCache;

    ListTemplate();
    ~ListTemplate() override;

    virtual void Initialize() {}
    virtual CTUTableListBox* GetTable() = 0;
    virtual CTUListData* GetSourceList() = 0;
    virtual CTUListData* GetOriginalSourceList() = 0;
    virtual juce::String GetTableName() const = 0;
    virtual juce::String GetStringForEmptyLibrary() = 0;
    virtual void UpdateMenus() const = 0;
    virtual void ShowGetInfo() {}
    virtual CTULibData* GetChild(int row);
    virtual CTUItemData* GetItem(int row);
    virtual juce::XmlElement* GetChildXml(int row);
    virtual bool isSearching();

    // The attribute of the first "Column" with that ID; empty (false) when
    // there is none.
    juce::String GetColumnString(int columnId, const juce::String& attribute) const;
    bool GetColumnBoolValue(int columnId, const juce::String& attribute) const;

    juce::SparseSet<int> GetSelectedRows();
    void ClearRowSelection();
    void SaveSelectedRows();
    void RestoreSelectedRows();
    void SaveTableHeaderLayout();
    void RestoreTableHeaderLayout();

    void PaintCellType(juce::Graphics&, int row, int width, int height, bool selected);
    void PaintCellPlace(juce::Graphics&, int row, int width, int height, bool selected);

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void timerCallback() override { repaint(); }

    juce::CriticalSection& GetLock() noexcept { return m_mLock; }
    const juce::XmlElement* GetColumnDescription() const noexcept { return m_pColumnDescription; }

protected:
    // Reads the "List" resource and finds this table's section and columns;
    // the derived table calls it while it builds itself.
    void LoadListDescription();

    juce::CriticalSection m_mLock;
    std::unique_ptr<juce::XmlElement> m_pListDescription;
    juce::XmlElement* m_pColumnDescription = nullptr;
    // Its columns by ID, in order: every cell a table makes asks for its
    // column's attributes.
    std::vector<std::pair<int, const juce::XmlElement*>> m_columnsById;
    CTULibraryManager* m_pLibraryManager;
    CTUSearchManager* m_pSearchManager;
    CTUEffectManager* m_pEffectManager;
    juce::Uuid m_searchId;

private:
    const juce::XmlElement* FindColumn(int columnId) const;
    void drawSpinner(juce::Graphics&);

    // The spinner's grey level and direction, shared by all tables so the
    // wheel keeps turning across repaints.
    static int color;
    static bool d;
};
