#pragma once

#include <juce_core/juce_core.h>

class CTULibData;
class CTULibraryManager;

// Brings files into one library list: songs and program files are imported
// one by one (files of other kinds are passed over), folders with every file
// below them, and the library views are then asked to reveal the last item
// that came in. Message thread.
class CTUFileImporter
{
public:
    // The list is retained while the importer lives; null imports into the
    // master lists only.
    explicit CTUFileImporter(CTULibData* list);
    virtual ~CTUFileImporter();

    CTUFileImporter(const CTUFileImporter&) = delete;
    CTUFileImporter& operator=(const CTUFileImporter&) = delete;

    // Imports through the application's library manager; the number of items
    // that came in.
    int perform();

protected:
    // The files to import, in the order they are imported.
    virtual juce::Array<juce::File> getFiles() = 0;

private:
    CTULibData* m_pList;
};

// The importer of paths dropped onto a list. A path that is not absolute
// names no file and is passed over; a folder brings its files in path order
// (symbolic links are followed, but never round a cycle).
class CTUPathListImporter : public CTUFileImporter
{
public:
    CTUPathListImporter(const juce::StringArray& paths, CTULibData* list);

protected:
    juce::Array<juce::File> getFiles() override;

private:
    juce::StringArray m_paths;
};
