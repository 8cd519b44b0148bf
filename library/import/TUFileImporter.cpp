/*
 * Brings single files into the library and turns dropped paths into the files to bring in. The
 * importer's perform() asks its subclass for the target list, then for the files, and hands them
 * one by one to importFile, which answers with the item standing for the file in that target. A
 * null item with refusedProgram set leads to a warning. The library, song player and alerts are
 * reached through global pointers that may be null, so they are tested before use.
 */
#include "library/import/TUFileImporter.h"

#include "app/core/TUUtilities.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/import/ImportDoors.h"

namespace Tumbra::Import
{
CTUItemData* importFile(const juce::File& file, CTUListData* target, bool& refusedProgram)
{
    refusedProgram = false;
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return nullptr;
    auto* node = library->ImportAnItem(file, target, false, true);
    if (node == nullptr)
    {
        refusedProgram = file.hasFileExtension(".tug");
        return nullptr;
    }
    // Without a target the original in its master list is what came in.
    auto* list = target != nullptr ? target : dynamic_cast<CTUListData*>(node->GetOriginal(true)->GetParent());
    if (list == nullptr)
        return nullptr;
    // The node added is the list's own entry (an alias in a user list, the
    // original in a master list): no walk of a list that may be long.
    if (node->GetParent() == list)
        return dynamic_cast<CTUItemData*>(node);
    // Reached when the new node sits under some other parent; the library's own lock is held
    // during the search.
    const juce::ScopedLock lock(*library->ObtainCriticalSection());
    return list->SearchItemByOriginalID(node->GetOriginalID());
}

CTUListData* defaultTarget()
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr || library->GetSelectedSourceList(false) != nullptr)
        return nullptr;
    return dynamic_cast<CTUListData*>(library->GetLibraryByID(CTULibraryManager::kAllMusicID));
}
} // namespace Tumbra::Import

int CTUFileImporter::perform()
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return 0;
    m_pTarget = GetSourceList();
    m_aFiles.clear();
    GetFilePaths(m_aFiles);
    int imported = 0;
    for (m_iIndex = 0; m_iIndex < static_cast<int>(m_aFiles.size()); ++m_iIndex)
    {
        bool refusedProgram = false;
        auto* item =
            Tumbra::Import::importFile(m_aFiles[static_cast<std::size_t>(m_iIndex)], m_pTarget, refusedProgram);
        if (item != nullptr)
        {
            ++imported;
            // After a drop of several songs the last one stays loaded.
            m_revealID = item->GetID();
            if (auto* player = Tumbra::ImportNeighbours::songPlayer; player != nullptr && item->GetType() == "Music")
                player->SetSong(item, false);
        }
        else if (auto* alerts = Tumbra::ImportNeighbours::alerts; refusedProgram && alerts != nullptr)
            alerts->alertItemNotCompatible();
    }
    // Runs once after the loop, also when nothing came in, and before the views are asked to show
    // the item.
    library->UpdateLibrary(m_pTarget);
    if (!m_revealID.isNull())
        library->RequireShowItem(m_revealID);
    return imported;
}

CTUPathListImporter::CTUPathListImporter(const juce::StringArray& paths, CTUListData* list)
    : m_paths(paths), m_pList(list)
{
    if (m_pList != nullptr)
        m_pList->Retain();
}

CTUPathListImporter::~CTUPathListImporter()
{
    if (m_pList != nullptr)
        m_pList->Release();
}

CTUListData* CTUPathListImporter::GetSourceList()
{
    // Chosen when perform() asks, not at construction, so the source list selected at that moment
    // decides the default.
    return m_pList != nullptr ? m_pList : Tumbra::Import::defaultTarget();
}

void CTUPathListImporter::GetFilePaths(std::vector<juce::File>& files)
{
    // Files named directly and files found inside folders pass through the same test.
    auto take = [&files](const juce::File& file) {
        if (CTUUtilities::IsFileAcceptableForType(file, {}))
            files.push_back(file);
    };
    for (const auto& path : m_paths)
    {
        if (!juce::File::isAbsolutePath(path))
            continue;
        const juce::File file(path);
        if (file.isDirectory())
        {
            auto inside = file.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles);
            // The directory search promises no order, so it is sorted here. Order between dropped
            // paths stays as given: a folder holding 2.wav and 1.wav, dropped before a.wav, gives
            // 1.wav, 2.wav, a.wav.
            inside.sort();
            for (const auto& child : inside)
                take(child);
        }
        else if (file.existsAsFile())
            take(file);
    }
}
