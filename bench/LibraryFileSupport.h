#pragma once

#include "bench/BenchSupport.h"
#include "library/TULibraryManager.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// A library of 100,000 songs, a large collection's size, in a private data
// folder: read from its file by the library and search benchmarks alike.
namespace tumbra::bench
{
constexpr int kLibrarySongs = 100000;

// The library files go to a private data folder, never the user's.
inline const std::string& libraryFolder()
{
    static const std::string folder = [] {
        std::string path = privateFolder("library");
        setenv("XDG_DATA_HOME", path.c_str(), 1);
        return path;
    }();
    return folder;
}

inline juce::String idText(int n)
{
    return juce::String::toHexString(n + 1).paddedLeft('0', 32);
}

// "Libraries3.xml" with every song in "All Music" and every tenth in a user
// list, with the tags an imported song carries.
inline void writeLibraryFile(int count)
{
    const char* const genres[] = { "Rock", "Blues", "Jazz", "Metal", "Pop" };
    juce::MemoryOutputStream songs, aliases;
    for (int i = 0; i < count; ++i)
    {
        songs << "<Item ID=\"" << idText(i) << "\" Type=\"Music\" Name=\"Song number " << i << "\" Artist=\"Artist "
              << i % 997 << "\" Album=\"Album " << i % 4999 << "\" Genre=\"" << genres[i % 5] << "\" Time=\""
              << 180 + i % 120 << "\" TrackNumber=\"" << i % 12 + 1 << "\" Kind=\"MP3\" Path=\"/home/user/Music/Artist "
              << i % 997 << "/" << i << ".mp3\"><Seq/></Item>\n";
        if (i % 10 == 0)
            aliases << "<Item ID=\"" << idText(kLibrarySongs + 100 + i) << "\" OriginalID=\"" << idText(i) << "\"/>\n";
    }
    juce::MemoryOutputStream document;
    document << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><Version Version=\"3.05.0\"/><Libraries ID=\""
             << idText(kLibrarySongs + 10) << "\"><Folder ID=\"f073fb1f90c9214aa6466a5a26af966a\">"
             << "<Library ID=\"e77c5a0c07441f49e696b0e6b1943279\" MasterLibrary=\"Music\">\n"
             << songs.toString() << "</Library></Folder><Library ID=\"" << idText(kLibrarySongs + 11)
             << "\" Name=\"Favourites\">\n" << aliases.toString() << "</Library></Libraries></Root>\n";
    juce::File(CTULibraryManager::getIIILibraryFilePath()).replaceWithText(document.toString());
}

// The library manager with the 100,000 songs read from their file.
inline CTULibraryManager& loadedLibrary()
{
    libraryFolder();
    static bool written = false;
    if (!written)
        writeLibraryFile(kLibrarySongs);
    written = true;
    auto* manager = CTULibraryManager::CreateInstance();
    if (manager->GetRoot() == nullptr)
        manager->Load();
    return *manager;
}
} // namespace tumbra::bench
