/*
 * Hands each file that getFiles names to the library manager together with the target list, and
 * counts those that come back as a node. The library is asked to show an item once, after the
 * loop, so a large drop leads to a single request for the last arrival.
 */
#include "library/TUFileImporter.h"

#include "library/TULibData.h"
#include "library/TULibraryManager.h"

CTUFileImporter::CTUFileImporter(CTULibData* list) : m_pList(list)
{
    if (m_pList != nullptr)
        m_pList->Retain();
}

CTUFileImporter::~CTUFileImporter()
{
    if (m_pList != nullptr)
        m_pList->Release();
}

int CTUFileImporter::perform()
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return 0;
    int imported = 0;
    auto last = juce::Uuid::null();
    for (const auto& file : getFiles())
        if (auto* node = library->ImportAnItem(file, m_pList, false, true))
        {
            last = node->GetID();
            ++imported;
        }
    if (imported > 0)
        library->RequireShowItem(last);
    return imported;
}

CTUPathListImporter::CTUPathListImporter(const juce::StringArray& paths, CTULibData* list)
    : CTUFileImporter(list), m_paths(paths)
{
}

juce::Array<juce::File> CTUPathListImporter::getFiles()
{
    juce::Array<juce::File> files;
    for (const auto& path : m_paths)
    {
        // juce::File expects an absolute path, so a relative one is dropped before a File is built
        // from it.
        if (!juce::File::isAbsolutePath(path))
            continue;
        const juce::File file(path);
        if (file.isDirectory())
        {
            auto inside = file.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles);
            // The sort makes the import order independent of the file system's own.
            inside.sort();
            files.addArray(inside);
        }
        else if (file.existsAsFile())
            files.add(file);
    }
    return files;
}
