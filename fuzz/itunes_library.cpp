// The iTunes library file (an XML property list) read for an import: the
// named playlist's tracks, or every track, as the files to import. Only
// regular files named by an absolute "file:" URL may come out, and never
// more of them than the playlist lists. The seeds name files every Linux
// system has, so that the walk reaches its file checks. The importer is a
// progress window, so the target runs under a display of its own.

#include "app/core/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LibrarySupport.h"
#include "library/import/TUItunesLibraryImporter.h"

namespace
{
class Importer : public CTUItunesLibraryImporter
{
public:
    explicit Importer(const juce::String& playlist) : CTUItunesLibraryImporter(playlist) {}
    using CTUItunesLibraryImporter::GetFilePaths;
};

juce::File libraryFile()
{
    return tumbra::fuzz::privateHome().getChildFile("Music/iTunes/iTunes Music Library.xml");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::startLibrary(TUMBRA_APP_BUNDLE_DIR, true);
    Preferences::CreateInstance()->Load();
    libraryFile().getParentDirectory().createDirectory();
    Preferences::sm_pInstance->SetAttribute(CTUItunesLibraryImporter::kSection, CTUItunesLibraryImporter::kParameter,
                                            CTUItunesLibraryImporter::kLibraryPath, libraryFile().getFullPathName());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    libraryFile().replaceWithData(data, size);
    CTUItunesLibraryImporter::shouldImport();
    // Both ways in: the playlist the seeds name, and one no file has.
    for (const char* playlist : { "Music", "\x01" })
    {
        Importer importer(playlist);
        std::vector<int> ids;
        const bool hasPlaylist = importer.GetTrackIdsFromPlaylist(ids);
        std::vector<juce::File> files;
        importer.GetFilePaths(files);
        for (const auto& file : files)
            if (!juce::File::isAbsolutePath(file.getFullPathName()) || !file.existsAsFile())
                tumbra::fuzz::fail("the import takes a track that is no regular file");
        if (hasPlaylist && files.size() > ids.size())
            tumbra::fuzz::fail("the import takes more tracks than the playlist lists");
    }
    return 0;
}
