/*
 * Runs a file import on a worker thread behind a progress window, and supplies the iTunes
 * library's tracks as one such import. Perform() silences the audio and blocks in the window while
 * run() calls importFiles(), which collects the files, imports them one at a time under the
 * message-manager lock and ends in Postprocess(). The iTunes importer reads the library's property
 * list, picks tracks by playlist and stores the file's MD5 in the preferences. That hash is what
 * shouldImport() compares later, so it is stored while the files are gathered and cleared again on
 * a cancel.
 */
#include "library/import/TUItunesLibraryImporter.h"

#include "app/core/Preferences.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/import/ImportDoors.h"
#include "library/import/ImportSupport.h"
#include "library/import/TUFileImporter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <map>
#include <optional>
#include <set>

namespace
{
// How long a cancelled worker gets to stop by itself before JUCE kills the thread by force.
constexpr int kStopTimeoutMs = 10000;
// A large iTunes library lists some hundred thousand tracks.
constexpr std::size_t kMaxLibraryBytes = 512 * 1024 * 1024;

// The value element after the "key" element with that text in a property
// list's "dict"; null when the dictionary has no such key.
juce::XmlElement* valueForKey(const juce::XmlElement* dict, const juce::String& key)
{
    // Accepting null lets a lookup follow directly on a library that could not be read.
    if (dict == nullptr)
        return nullptr;
    // Keys and values alternate as siblings: for <key>Name</key><string>Rock</string> the answer
    // is the string element. Nested dictionaries are not searched.
    for (auto* child : dict->getChildIterator())
        if (child->hasTagName("key") && child->getAllSubText() == key)
            return child->getNextElement();
    return nullptr;
}

std::unique_ptr<juce::XmlElement> readLibrary()
{
    const juce::File file(CTUItunesLibraryImporter::GetiTunesLibraryPath());
    if (!juce::File::isAbsolutePath(file.getFullPathName()) || !file.existsAsFile())
        return nullptr;
    return CGRVXmlFile::ReadPropertyList(file, kMaxLibraryBytes);
}

juce::String fileMD5(const juce::File& file)
{
    return juce::MD5(file).toHexString().toLowerCase();
}

// The file a track's "Location" names: a "file:" URL of a regular file, with
// no escaped NUL that would cut its path short.
std::optional<juce::File> trackFile(const juce::String& location)
{
    if (!location.startsWithIgnoreCase("file:") || location.containsIgnoreCase("%00"))
        return std::nullopt;
    const auto path = CGRVTranslateString::removeSchemeFromURL(location);
    if (!juce::File::isAbsolutePath(path))
        return std::nullopt;
    const juce::File file(path);
    if (!file.existsAsFile())
        return std::nullopt;
    return file;
}
} // namespace

// ---------------------------------------------------------------------------

FileImporterWithProgress::FileImporterWithProgress(const juce::String& title)
    : juce::ThreadWithProgressWindow(title, true, true, kStopTimeoutMs,
                                     Tumbra::Import::localized("Common_Action_Cancel"), nullptr)
{}

FileImporterWithProgress::~FileImporterWithProgress()
{
    // A negative timeout waits without limit for the worker to end instead of killing it.
    stopThread(-1);
}

bool FileImporterWithProgress::Perform()
{
    // Taken before the worker starts, on the calling thread, so importFiles() normally finds its
    // target already set.
    m_pTarget = GetSourceList();
    setStatusMessage({});
    if (auto* player = Tumbra::ImportNeighbours::songPlayer)
        player->Stop();
    Tumbra::Import::setAudioEnabled(false);
    // Blocks until the worker ends or Cancel is pressed. What follows runs in both cases, so a
    // cancelled import still reveals its first item and audio comes back on.
    const bool finished = runThread(juce::Thread::Priority::highest);
    if (!m_revealID.isNull())
        if (auto* library = CTULibraryManager::sm_pInstance)
            library->RequireShowItem(m_revealID);
    Tumbra::Import::setAudioEnabled(true);
    return finished;
}

void FileImporterWithProgress::run()
{
    importFiles();
}

void FileImporterWithProgress::importFiles()
{
    // The target is still null when importFiles() is called without Perform(), or when no list was
    // available there.
    if (m_pTarget == nullptr)
    {
        const juce::MessageManagerLock lock(this);
        m_pTarget = GetSourceList();
    }
    m_aFiles.clear();
    // Called without the message-manager lock, so that reading a large library file does not hold
    // up the message thread.
    GetFilePaths(m_aFiles);
    const auto count = static_cast<int>(m_aFiles.size());
    bool cancelled = false;
    for (m_iIndex = 0; m_iIndex < count; ++m_iIndex)
    {
        // The lock below is taken anew for each file, which gives the message thread its turn in
        // between to draw the window and notice Cancel.
        if (threadShouldExit())
        {
            cancelled = true;
            break;
        }
        // Held while the tree changes; a stop request ends the wait for it.
        const juce::MessageManagerLock lock(this);
        if (!lock.lockWasGained())
        {
            cancelled = true;
            break;
        }
        bool refusedProgram = false;
        auto* item =
            Tumbra::Import::importFile(m_aFiles[static_cast<std::size_t>(m_iIndex)], m_pTarget, refusedProgram);
        // The third of four files has index 2 and gives 3.0 / 4 = 0.75. The cast keeps this from
        // being an integer division, and count cannot be zero inside the loop.
        setProgress(static_cast<double>(m_iIndex + 1) / count);
        if (item != nullptr)
        {
            setStatusMessage(item->GetName(false));
            // The first item is the one revealed: the list shows the import
            // from its start.
            if (m_revealID.isNull())
                m_revealID = item->GetID();
        }
        else if (refusedProgram)
            juce::MessageManager::callAsync([] {
                // The lambda captures nothing and looks the alerts up when it runs, so it may run
                // after the importer is gone.
                if (auto* alerts = Tumbra::ImportNeighbours::alerts)
                    alerts->alertItemNotCompatible();
            });
    }
    const juce::MessageManagerLock lock(this);
    if (auto* library = CTULibraryManager::sm_pInstance)
        library->UpdateLibrary(m_pTarget);
    // Asking again catches a Cancel pressed while the last file was going in, which the loop had
    // no further turn to notice.
    Postprocess(cancelled || threadShouldExit());
}

void FileImporterWithProgress::handleMessage(const juce::Message& posted)
{
    if (const auto* text = dynamic_cast<const CTextMessage*>(&posted))
        setStatusMessage(text->getText());
}

// ---------------------------------------------------------------------------

CTUItunesLibraryImporter::CTUItunesLibraryImporter(const juce::String& playlistName)
    : FileImporterWithProgress("Searching for iTunes Songs..."), m_sPlaylistName(playlistName)
{
    // The old contents go at construction, before Perform(), so a cancelled import does not bring
    // them back.
    if (auto* library = CTULibraryManager::sm_pInstance)
        library->RemoveAllItems(library->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true));
}

juce::String CTUItunesLibraryImporter::GetiTunesLibraryPath()
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences != nullptr ? preferences->GetStringAttribute(kSection, kParameter, kLibraryPath, {})
                                  : juce::String();
}

bool CTUItunesLibraryImporter::shouldImport()
{
    const juce::File file(GetiTunesLibraryPath());
    if (!juce::File::isAbsolutePath(file.getFullPathName()) || !file.existsAsFile())
        return true;
    auto* preferences = Preferences::sm_pInstance;
    // Without preferences the stored hash is empty and never equals an MD5 text, so the import
    // goes ahead.
    const auto hash =
        preferences != nullptr ? preferences->GetStringAttribute(kSection, kParameter, kHash, {}) : juce::String();
    return !fileMD5(file).equalsIgnoreCase(hash);
}

bool CTUItunesLibraryImporter::GetTrackIdsFromPlaylist(std::vector<int>& ids)
{
    auto root = readLibrary();
    auto* playlists = valueForKey(root != nullptr ? root->getFirstChildElement() : nullptr, "Playlists");
    if (playlists == nullptr)
        return false;
    for (auto* playlist : playlists->getChildWithTagNameIterator("dict"))
    {
        // The first playlist of that name decides. If it has no items the answer is still true,
        // and GetFilePaths() then yields no files instead of falling back to the whole library.
        const auto* name = valueForKey(playlist, "Name");
        if (name == nullptr || name->getAllSubText() != m_sPlaylistName)
            continue;
        if (const auto* items = valueForKey(playlist, "Playlist Items"))
            for (auto* entry : items->getChildWithTagNameIterator("dict"))
                if (const auto* number = entry->getChildByName("integer"))
                    ids.push_back(number->getAllSubText().getIntValue());
        return true;
    }
    return false;
}

void CTUItunesLibraryImporter::GetFilePaths(std::vector<juce::File>& files)
{
    std::vector<int> playlist;
    const bool hasPlaylist = GetTrackIdsFromPlaylist(playlist);
    auto root = readLibrary();
    auto* tracks = valueForKey(root != nullptr ? root->getFirstChildElement() : nullptr, "Tracks");
    // Leaving here skips the hash below, so a library that could not be read is not remembered as
    // imported.
    if (tracks == nullptr)
        return;

    std::map<int, juce::File> byId;
    // The "Tracks" dictionary pairs keys with one dictionary per track; taking the "dict" children
    // steps over the keys.
    for (auto* track : tracks->getChildWithTagNameIterator("dict"))
    {
        const auto* location = valueForKey(track, "Location");
        const auto file = location != nullptr ? trackFile(location->getAllSubText()) : std::nullopt;
        if (!file.has_value())
            continue;
        const auto* id = valueForKey(track, "Track ID");
        // Without a playlist the tracks keep the file's order and need no identifier. With one
        // they are parked by identifier, since the playlist's order is applied afterwards; the
        // first of two equal identifiers stays.
        if (!hasPlaylist)
            files.push_back(*file);
        else if (id != nullptr)
            byId.emplace(id->getAllSubText().getIntValue(), *file);
    }
    // The playlist's order; a track it lists twice comes in once.
    std::set<int> taken;
    // A playlist of 12, 7, 12 gives the files of 12 and 7. An identifier without a usable file is
    // passed over.
    for (const int id : playlist)
        if (auto found = byId.find(id); found != byId.end() && taken.insert(id).second)
            files.push_back(found->second);

    // Hashed before the lock is taken, so the message thread does not wait for the file to be read
    // again.
    const auto hash = fileMD5(juce::File(GetiTunesLibraryPath()));
    // A stop request ends the wait without the lock, and then the stored hash stays as it was.
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (auto* preferences = Preferences::sm_pInstance; preferences != nullptr && lock.lockWasGained())
        preferences->SetAttribute(kSection, kParameter, kHash, hash);
}

CTUListData* CTUItunesLibraryImporter::GetSourceList()
{
    auto* library = CTULibraryManager::sm_pInstance;
    return library != nullptr ? library->GetSpecialSourceListByID(CTULibraryManager::kITunesLibraryID, true) : nullptr;
}

void CTUItunesLibraryImporter::Postprocess(bool cancelled)
{
    // The hash was stored before the first file came in; clearing it makes shouldImport() ask for
    // the import again.
    if (cancelled)
        if (auto* preferences = Preferences::sm_pInstance)
            preferences->SetAttribute(kSection, kParameter, kHash, juce::String());
}
