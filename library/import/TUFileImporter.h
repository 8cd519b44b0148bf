#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CTUItemData;
class CTULibData;
class CTUListData;

namespace Tumbra::Import
{
// Imports one file into the target list (null: the master lists alone) and
// answers the item that stands for it there, or null when the library
// refused the file. A refused program file of the older kind (".tug") sets
// refusedProgram; the caller warns about it in its own way. The caller holds
// the message thread or its lock.
CTUItemData* importFile(const juce::File& file, CTUListData* target, bool& refusedProgram);

// The list a drop goes into when its view named none: "All Music" while no
// source list is selected, else none (the master lists alone).
CTUListData* defaultTarget();
} // namespace Tumbra::Import

// Brings files into one library list, synchronously on the message thread:
// songs and program files are imported one by one (files of other kinds are
// passed over), a refused ".tug" program brings the incompatibility warning,
// and the last item that came in becomes the song player's song and the
// item the library views reveal.
class CTUFileImporter
{
public:
    CTUFileImporter() = default;
    virtual ~CTUFileImporter() = default;

    CTUFileImporter(const CTUFileImporter&) = delete;
    CTUFileImporter& operator=(const CTUFileImporter&) = delete;

    // Imports through the application's library manager; the number of items
    // that came in.
    int perform();

protected:
    // The files to import, in the order they are imported.
    virtual void GetFilePaths(std::vector<juce::File>& files) = 0;
    // The list to import into; null imports into the master lists only.
    virtual CTUListData* GetSourceList() = 0;

    std::vector<juce::File> m_aFiles;
    CTUListData* m_pTarget = nullptr;
    juce::Uuid m_revealID = juce::Uuid::null();
    int m_iIndex = -1;
};

// The importer of paths dropped onto a list. A path that is not absolute
// names no file and is passed over; a folder brings its files in path order
// (symbolic links are followed, but never round a cycle).
class CTUPathListImporter : public CTUFileImporter
{
public:
    // The list (may be null) is retained while the importer lives.
    CTUPathListImporter(const juce::StringArray& paths, CTUListData* list);
    ~CTUPathListImporter() override;

protected:
    void GetFilePaths(std::vector<juce::File>& files) override;
    CTUListData* GetSourceList() override;

private:
    juce::StringArray m_paths;
    CTUListData* m_pList;
};
