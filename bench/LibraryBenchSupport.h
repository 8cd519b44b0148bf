#pragma once

#include "foundation/GRVResource.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace bench
{
// The bundle's resources and the library manager; when no library is loaded
// yet in this process, one of its own in a private data folder, removed at
// the end.
class PrivateLibrary
{
public:
    explicit PrivateLibrary(const char* folderPrefix)
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        library = CTULibraryManager::CreateInstance();
        if (library->GetRoot() != nullptr)
            return;
        m_folder = juce::File::createTempFile(folderPrefix);
        m_folder.createDirectory();
        setenv("XDG_DATA_HOME", m_folder.getFullPathName().toRawUTF8(), 1);
        library->Load();
    }

    ~PrivateLibrary()
    {
        CTULibraryManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        if (m_folder != juce::File())
            m_folder.deleteRecursively();
    }

    CTULibraryManager* library = nullptr;

private:
    juce::File m_folder;
};

// The framework, up to the end of the process: shutting it down from a
// static destructor corrupts the heap.
inline void keepFrameworkUp()
{
    static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
    (void)gui;
}
} // namespace bench
