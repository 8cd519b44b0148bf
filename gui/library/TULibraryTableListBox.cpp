/*
 * Decides which drags the library tables accept, and provides a message that carries an item
 * identifier. The local table first asks acceptsDrops whether its list may change at all, then
 * judges the dragged rows or files.
 */
#include "gui/library/TULibraryTableListBox.h"

#include "app/core/TUUtilities.h"
#include "app/shell/services/GuiManager.h"
#include "library/TULibData.h"

#include <memory>

namespace
{
bool isiTunesListShown()
{
    auto* gui = GuiManager::sm_pInstance;
    return gui != nullptr && gui->isiTunesListShown();
}
} // namespace

CTULocalLibraryTableListBox::CTULocalLibraryTableListBox(juce::TableListBoxModel* tableModel, CTUListData* list)
    : CTUTableListBox("CTULocalLibraryTableListBox", tableModel), m_pList(list)
{
}

// Reads "CantEdit" on every call, so a change to the list's mark takes effect with the next drag.
// A list without the attribute can be edited.
bool CTULocalLibraryTableListBox::acceptsDrops() const
{
    if (isiTunesListShown())
        return false;
    // A table without a list has nothing a drop could go into.
    const auto* xml = m_pList != nullptr ? m_pList->GetXml() : nullptr;
    return xml != nullptr && !xml->getBoolAttribute("CantEdit");
}

bool CTULocalLibraryTableListBox::isInterestedInDragSource(const SourceDetails& details)
{
    if (!acceptsDrops() || getHeader().getSortColumnId() != 1)
        return false;
    // The drag description is text that must parse to a "LibraryItems" element; anything else,
    // such as a drag from another component, is refused.
    const std::unique_ptr<juce::XmlElement> xml(
        CTUUtilities::CreateDragSourceDescriptionToXml(details.description.toString()));
    return xml != nullptr && xml->hasTagName("LibraryItems");
}

// One usable path is enough to accept the whole drag, so a drop may also contain unusable ones.
// The sort column does not matter here.
bool CTULocalLibraryTableListBox::isInterestedInFileDrag(const juce::StringArray& paths)
{
    if (!acceptsDrops())
        return false;
    for (const auto& path : paths)
    {
        if (!juce::File::isAbsolutePath(path))
            continue;
        const juce::File file(path);
        // Folders count, except application bundles, which are directories on macOS.
        if (file.isDirectory() ? !file.getFileName().endsWithIgnoreCase(".app")
                               : CTUUtilities::IsFileAcceptableForType(file, {}))
            return true;
    }
    return false;
}

CTUOnlineLibraryTableListBox::CTUOnlineLibraryTableListBox(juce::TableListBoxModel* tableModel)
    : CTUTableListBox("CTUOnlineLibraryTableListBox", tableModel)
{
}

CTUUuidMessage::CTUUuidMessage(const juce::Uuid& id, int code, int value, int value2, void* owner)
    : CGRVMessage(code, value, value2, owner), m_uuid(id)
{
}
