// An earlier version's library file turned into set files: every song that
// switches programs at its markers is written as a set of its own, which
// must read back as a song, inside the set folder. The converter is a
// progress window, so the target runs under a display of its own.

#include "app/core/TUUtilities.h"
#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LibrarySupport.h"
#include "library/import/LibrarySuloSetConverter.h"

namespace
{
juce::File setFolder()
{
    return juce::File(CTUUtilities::getSuloSetFolderPath(true));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::startLibrary(TUMBRA_APP_BUNDLE_DIR, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const juce::File oldLibrary(CTULibraryManager::GetLibraryFilePath(false));
    oldLibrary.getParentDirectory().createDirectory();
    oldLibrary.replaceWithData(data, size);
    setFolder().deleteRecursively();

    Tumbra::LibrarySuloSetConverter converter;
    // The count only sizes the progress bar: a song whose markers name no
    // program still becomes a set unless it holds just its loop markers.
    converter.getNumAutoChangeSongs();
    converter.convert();

    const auto folder = setFolder();
    if (folder.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles) != 0
        || folder.getNumberOfChildFiles(juce::File::findDirectories) != 0)
        tumbra::fuzz::fail("a set was written outside the set folder");
    for (const auto& set : folder.findChildFiles(juce::File::findFiles, false))
    {
        const auto song = CGRVXmlFile::Read(set);
        if (song == nullptr || !song->hasTagName("Item"))
            tumbra::fuzz::fail("a written set does not read back as a song");
    }
    return 0;
}
