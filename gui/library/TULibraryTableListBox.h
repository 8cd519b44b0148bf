#pragma once

#include "app/core/GRVMessage.h"
#include "gui/toolkit/TUTableListBox.h"

#include <juce_core/juce_core.h>

class CTUListData;

// The local list's table: it takes row drags (reordering) and files or
// folders from outside (import) while its library list may be edited. Rows
// are reordered by a drop only while the table is sorted by its first
// column, the stored order.
class CTULocalLibraryTableListBox : public CTUTableListBox
{
public:
    // The list is not owned; the owning list keeps it alive.
    CTULocalLibraryTableListBox(juce::TableListBoxModel* tableModel, CTUListData* list);

    bool isInterestedInDragSource(const SourceDetails&) override;
    bool isInterestedInFileDrag(const juce::StringArray& paths) override;

private:
    // False for the iTunes list view and for lists marked "CantEdit".
    bool acceptsDrops() const;

    CTUListData* m_pList;
};

// The online list's table: nothing can be dropped on it.
class CTUOnlineLibraryTableListBox : public CTUTableListBox
{
public:
    explicit CTUOnlineLibraryTableListBox(juce::TableListBoxModel* tableModel);

    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    bool isInterestedInFileDrag(const juce::StringArray&) override { return false; }
};

// A message that carries an item identifier of its own (a copy).
class CTUUuidMessage : public CGRVMessage
{
public:
    CTUUuidMessage(const juce::Uuid& id, int code, int value, int value2, void* owner);

    juce::Uuid GetUuid() const { return m_uuid; }

private:
    const juce::Uuid m_uuid;
};
