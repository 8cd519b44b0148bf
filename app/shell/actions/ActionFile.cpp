/*
 * Carries out the commands that work on sets, songs, programs and recordings: it asks for a file,
 * moves XML between disk, library and player, and remembers folders and recent files. An opened
 * set or song first becomes a library item, and the player is then given that item. Saving runs
 * the other way, from the player's saveInformation() through a proposed name to writeDocument().
 * What outlives a call sits in the singletons, which may be missing, so a null one mostly means
 * that a step is skipped. Order matters when a song is replaced by a file: the old song's values
 * go back into its item before the new file is imported.
 */
#include "app/shell/actions/Actions.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/FileChooserSeam.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/ShellNeighbours.h"
#include "app/shell/services/StoredSettings.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "gui/dialogs/DialogManager.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "legacy/kestra/TUImportKestraProgram.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/import/LibrarySuloSetConverter.h"
#include "library/import/TUItunesLibraryImporter.h"
#include "media/RecordingConverter.h"
#include "platform/FileSystem.h"

namespace Tumbra
{
namespace
{
// The dot belongs to the constant: it is appended to names, searched for in names and handed to
// withFileExtension(). The filter below has to name the same extension, or saved sets would not
// show when opening.
constexpr const char* kSuloSetExtension = ".suloset";
constexpr const char* kSuloSetFilter = "*.suloset";
constexpr const char* kMusicType = "Music";
// Section and parameter under which Preferences keeps the remembered folders; the key passed by
// the caller tells the folders apart. Reading and writing must use the same pair.
constexpr const char* kPathSection = "Path";
constexpr const char* kPathParam = "Settings";

// Keys of the remembered folders for sets and for songs. Renaming one makes the folder stored
// under the old key unreachable, and the chooser falls back to its default.
constexpr const char* kSetKey = "SuloSet";
constexpr const char* kSongKey = "AddToLibrary";

// The folder a chooser of the kind under `key` opens at: the last one used,
// else the home folder.
juce::File startFolder(const juce::String& key)
{
    return juce::File(ActionFile::getInitialPath(key, juce::File::userHomeDirectory));
}

// Null as long as no settings object exists, so callers test the result before they touch a list.
StoredSettings* recentLists()
{
    return StoredSettings::getInstance();
}

// Every opened file goes to the top of its kind's list and of the list of all
// files, written at once.
void addToRecent(juce::RecentlyOpenedFilesList& kind, const juce::File& file, bool removeFirst)
{
    auto* settings = recentLists();
    if (settings == nullptr)
        return;
    if (removeFirst)
    {
        kind.removeFile(file);
        settings->recentFiles.removeFile(file);
    }
    kind.addFile(file);
    settings->recentFiles.addFile(file);
    settings->flush();
}

// Accepts null so that importProgram() can call it on one path for both outcomes: a refused node
// is released, one handed to the library has been set to null before.
void releaseNode(CTULibData* node)
{
    if (node != nullptr)
        node->Release();
}

// Whether the library can keep the song file's path; the user is told when
// not, for the library would keep it as another file, which plays nothing.
bool songPathKept(const juce::File& file)
{
    if (CTULibraryManager::CanKeepPath(file))
        return true;
    DialogManager::alertSongNameNotKept(file.getFileName());
    return false;
}
} // namespace

// --- shared steps

// Each kind of file opens where the user last took one from or put one: the
// folder remembered under its key, as long as it still exists.
juce::String ActionFile::getInitialPath(const juce::String& key, juce::File::SpecialLocationType where)
{
    // Resolves the special location to a path and leaves the lookup to the overload below, so both
    // forms follow the same rules.
    return getInitialPath(key, juce::File::getSpecialLocation(where).getFullPathName());
}

juce::String ActionFile::getInitialPath(const juce::String& key, const juce::String& defaultFolder)
{
    if (auto* preferences = Preferences::sm_pInstance)
    {
        const auto remembered = preferences->GetStringAttribute(kPathSection, kPathParam, key, {});
        // The absolute path test comes first because juce::File expects a full path. A key never
        // stored gives an empty string, which fails that test and leads to the default folder, as
        // does a remembered folder deleted since.
        if (juce::File::isAbsolutePath(remembered) && juce::File(remembered).isDirectory())
            return remembered;
    }
    return defaultFolder;
}

// Takes the file, not its folder: "/Sets/Riff.suloset" stores "/Sets". Passing a folder would
// remember its parent. Without preferences nothing is stored, and the next chooser opens at its
// default.
void ActionFile::memoryPath(const juce::String& key, const juce::File& file)
{
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(kPathSection, kPathParam, key, file.getParentDirectory().getFullPathName());
}

juce::String ActionFile::removeAudioFileExtension(const juce::String& name)
{
    // The namespace qualifier is needed: the bare name would find this member first, and the
    // function would call itself without end.
    return Tumbra::removeAudioFileExtension(name);
}

// Wildcards separated by semicolons, the form a JUCE file filter takes. This list is wider than
// the one for export below: *.mp4 and *.aac can be read in but are not offered for writing.
juce::String ActionFile::importableAudioFileExtentions()
{
    return "*.aif;*.aiff;*.wav;*.wave;*.mp3;*.m4a;*.mp4;*.aac";
}

juce::String ActionFile::exportableAudioFileExtentions()
{
    return "*.aif;*.aiff;*.wav;*.wave;*.m4a;*.mp3";
}

juce::String ActionFile::suloSetNameForSong(const juce::String& songName)
{
    auto name = removeAudioFileExtension(songName);
    // The search runs on a lower-case copy while the cut is made in the name itself, so
    // "Riff.SuloSet" becomes "Riff" with its capitals kept. The audio extension has to go first:
    // "Riff.suloset.mp3" turns into "Riff.suloset", the match is at 4, and "Riff" remains.
    // Anything behind the last match is dropped too.
    const int set = name.toLowerCase().lastIndexOf(kSuloSetExtension);
    if (set >= 0)
        name = name.substring(0, set);
    // The name becomes a file in the home folder: a separator, a leading "~"
    // or a control character would put it elsewhere or make it unreadable,
    // and it leaves room for the extension.
    return CGRVPath::FileNameInFolder(name, "Untitled", CGRVPath::UTF8Bytes(kSuloSetExtension));
}

// Tells the user about a failed write itself, with the reason given by the writer. The save and
// export methods here do not look at the result, so a second alert in them would repeat this one.
bool ActionFile::writeDocument(const juce::XmlElement& element, const juce::File& file)
{
    juce::String reason;
    if (CGRVXmlFile::Write(element, file, &reason))
        return true;
    DialogManager::alertFileNotSaved(file.getFileName(), reason);
    return false;
}

// --- sets

std::unique_ptr<juce::XmlElement> ActionFile::currentSongInformation(juce::String& name) const
{
    // A null return means there is nothing to save, and name is then left untouched. Callers test
    // the element before they use the name.
    if (m_pPlayer == nullptr)
        return nullptr;
    auto element = m_pPlayer->saveInformation();
    if (element == nullptr)
        return nullptr;
    juce::String songName = element->getStringAttribute("Name");
    // A temporary library node is built only to ask for the song's name as the library gives it;
    // it is released at once. If no node can be made from the XML, the raw "Name" attribute serves
    // instead.
    if (auto* node = CTULibData::CreateDataWithXml(*element))
    {
        songName = node->GetName(true);
        node->Release();
    }
    name = suloSetNameForSong(songName);
    return element;
}

void ActionFile::newSulo()
{
    // With no song loaded there is nothing to save or clear, so the user is offered the welcome
    // view to pick a song and the question about saving is never asked.
    if (m_pPlayer == nullptr || m_pPlayer->isSongEmpty(false))
    {
        if (DialogManager::alertRequireSongSelect() && m_pGuiManager != nullptr)
            m_pGuiManager->setWelcomeToTumbraShown(true, true);
        return;
    }
    // Answer 8 stops and clears the song without saving, answer 4 goes through the save chooser,
    // and any other answer leaves everything as it is.
    switch (DialogManager::alertRequireSuloSetSave())
    {
        case 8:
            m_pPlayer->Stop();
            m_pPlayer->ClearSong();
            break;
        case 4: saveAsSulo(); break;
        default: break;
    }
}

void ActionFile::saveAsSulo()
{
    juce::String name;
    // The song's state is taken before the chooser opens, so the file holds the song as it was
    // when the command was given.
    const auto element = currentSongInformation(name);
    if (element == nullptr)
        return;
    // The leading true is passed where a file is to be written, false where one is to be opened.
    // An empty result means the user cancelled, and neither file nor remembered folder changes.
    const auto chosen = chooseFile({ true, {}, startFolder(kSetKey).getChildFile(name + kSuloSetExtension), kSuloSetFilter });
    if (!chosen)
        return;
    // Typing "Riff" gives "Riff.suloset", so the set matches the filter used when opening.
    const auto file = chosen->withFileExtension(kSuloSetExtension);
    writeDocument(*element, file);
    memoryPath(kSetKey, file);
}

void ActionFile::saveSulo()
{
    juce::String name;
    const auto element = currentSongInformation(name);
    if (element == nullptr)
        return;
    // The target is worked out anew from the song's name and the remembered set folder; no path of
    // an opened set is kept. For a song "Riff" and the folder "/Sets" that is
    // "/Sets/Riff.suloset". If it exists it is overwritten without a question, otherwise the user
    // chooses a place.
    const auto file = startFolder(kSetKey).getChildFile(name + kSuloSetExtension);
    if (file.existsAsFile())
        writeDocument(*element, file);
    else
        saveAsSulo();
}

// Turns a set file into a new item of the music list and returns it, or null when there is no
// library, the XML cannot be read or it describes no song item. The file itself is not changed.
CTULibData* ActionFile::addSuloSetItem(const juce::File& file)
{
    if (m_pLibraryManager == nullptr)
        return nullptr;
    auto element = CGRVXmlFile::Read(file);
    if (element == nullptr)
        return nullptr;
    auto* node = CTULibData::CreateDataWithXml(*element);
    if (node == nullptr)
        return nullptr;
    // The player takes a CTUItemData, so a node of another kind is refused before it reaches the
    // library. Until AddItem() the node belongs to this method, which therefore has to release it
    // on this path.
    if (dynamic_cast<CTUItemData*>(node) == nullptr)
    {
        node->Release();
        return nullptr;
    }
    // One new ID serves as both own and original ID, replacing those stored in the file.
    // switchAudioFile() later finds the item of the playing song by these two.
    const auto id = CTUGuidManager::NewID();
    node->setID(id);
    node->setOriginalID(id);
    // The node is handed over here and must not be released afterwards; callers go on with the
    // pointer AddItem() returns.
    return m_pLibraryManager->AddItem(node, m_pLibraryManager->GetMasterSourceList(kMusicType), true, true);
}

void ActionFile::rememberOpenedSet(const juce::File& file, bool moveToTop) const
{
    if (auto* settings = recentLists())
        addToRecent(settings->recentSuloSetFiles, file, moveToTop);
    // Only the bare name is kept: "/Sets/Riff.suloset" is stored as "Riff", which is not enough to
    // open the file again.
    if (m_pPreferences != nullptr)
        m_pPreferences->SetAttribute("FileInformation", "", "LastOpenedFileName",
                                     file.getFileNameWithoutExtension());
}

void ActionFile::openSulo()
{
    const auto chosen = chooseFile({ false, {}, startFolder(kSetKey), kSuloSetFilter });
    if (!chosen)
        return;
    if (m_pPlayer != nullptr)
    {
        m_pPlayer->Stop();
        m_pPlayer->ClearSong();
    }
    auto* item = addSuloSetItem(*chosen);
    // The item is added before its audio is checked because selectAudioFile() may write a new path
    // into it and update the library. If the user picks no audio file, the set is neither played
    // nor put on the recent list.
    if (item == nullptr || !selectAudioFile(item))
        return;
    if (m_pPlayer != nullptr)
        m_pPlayer->SetSong(dynamic_cast<CTUItemData*>(item), false);
    rememberOpenedSet(*chosen, false);
    memoryPath(kSetKey, *chosen);
}

// Like openSulo() but without a chooser, so the remembered set folder stays as it was. The file
// moves to the top of the recent lists, and the menus are rebuilt to show the new order.
void ActionFile::openRecentSulo(const juce::File& file)
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->hideAllTemporaryViews(false);
    if (m_pPlayer != nullptr)
    {
        m_pPlayer->Stop();
        m_pPlayer->ClearSong();
    }
    if (auto* item = addSuloSetItem(file))
    {
        if (selectAudioFile(item))
        {
            if (m_pPlayer != nullptr)
                m_pPlayer->SetSong(dynamic_cast<CTUItemData*>(item), false);
            rememberOpenedSet(file, true);
        }
        refreshMenus();
    }
}

// Makes sure the item names an audio file that exists, asking the user for one if need be. True
// means the item can go to the player; false covers a missing item or XML, a cancelled dialog and
// a path the library cannot keep.
bool ActionFile::selectAudioFile(CTULibData* item)
{
    if (item == nullptr)
        return false;
    auto* element = item->GetXml();
    if (element == nullptr)
        return false;
    const auto path = element->getStringAttribute("Path");
    // An empty or relative path counts as missing, just like a file that has been moved or
    // deleted.
    if (juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile())
        return true;
    if (!DialogManager::alertAudioFileSelect())
        return false;
    const auto chosen = chooseFile(
        { false, "Please select the audio file you want to play...", startFolder(kSongKey),
          importableAudioFileExtentions() });
    if (!chosen || !chosen->existsAsFile())
        return false;
    if (!songPathKept(*chosen))
        return false;
    // Path and name change together, then the library is told: choosing "Solo.wav" renames the
    // item to "Solo". Without UpdateItem() the library would not hear of the edit made directly in
    // the XML.
    element->setAttribute("Path", chosen->getFullPathName());
    item->SetName(chosen->getFileNameWithoutExtension());
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->UpdateItem(item, true);
    return true;
}

// --- songs

void ActionFile::importAudioFile()
{
    // Songs start at the user's music folder when none is remembered, not at the home folder
    // startFolder() would give. selectAudioFile() shares the key, so each of the two opens where
    // the other last took a file.
    const auto chosen = chooseFile(
        { false, {}, juce::File(getInitialPath(kSongKey, juce::File::userMusicDirectory)),
          importableAudioFileExtentions() });
    if (!chosen)
        return;
    auto* item = switchAudioFile(*chosen);
    // Nor do the recent lists keep what the library could not.
    if (item == nullptr && !CTULibraryManager::CanKeepPath(*chosen))
        return;
    memoryPath(kSongKey, *chosen);
    if (auto* settings = recentLists())
        addToRecent(settings->recentAudioFiles, *chosen, false);
    refreshMenus();
    // The item can still be null here, for instance after a declined takeover; the welcome view
    // then stays open.
    if (item != nullptr && m_pGuiManager != nullptr && m_pGuiManager->isWelcomeToTumbraShown())
        m_pGuiManager->setWelcomeToTumbraShown(false, true);
}

// The library manager is used without a test: switchAudioFile() has made sure it exists. A failed
// import gives null and leaves the player's song alone.
CTULibData* ActionFile::importSongAndSet(const juce::File& file, CTULibData* list)
{
    auto* item = m_pLibraryManager->importASong(file, list, true, false);
    if (item != nullptr && m_pPlayer != nullptr)
        m_pPlayer->SetSong(dynamic_cast<CTUItemData*>(item), false);
    return item;
}

namespace
{
// Whether two records of a song say the same, whatever the order of their
// attributes and when each was last stamped.
bool sameSongInformation(const juce::XmlElement& a, const juce::XmlElement& b)
{
    // Works on copies, since removing the stamp from the originals would lose it. Two records that
    // differ only in "DateModified" compare as equal; the true below makes the order of attributes
    // irrelevant.
    juce::XmlElement left(a), right(b);
    left.removeAttribute("DateModified");
    right.removeAttribute("DateModified");
    return left.isEquivalentTo(&right, true);
}
} // namespace

// Makes the file the current song and returns its item, or null if nothing was switched. An empty
// player gets the import at once; otherwise the playing song is stopped and saved into its item
// first, and assigned auto-changes lead to a question.
CTULibData* ActionFile::switchAudioFile(const juce::File& file)
{
    if (m_pLibraryManager == nullptr)
        return nullptr;
    // Told before the song stops.
    if (!songPathKept(file))
        return nullptr;
    auto* music = m_pLibraryManager->GetMasterSourceList(kMusicType);
    m_pLibraryManager->SetSelectedLibrary(music, false);
    if (m_pPlayer == nullptr || m_pPlayer->isSongEmpty(false))
        return importSongAndSet(file, music);

    m_pPlayer->Stop();
    // The original ID is tried first and the song's own ID only when that finds nothing.
    auto* current = m_pLibraryManager->GetItem(m_pPlayer->GetSongOriginalID(), kMusicType, music, false);
    if (current == nullptr)
        current = m_pLibraryManager->GetItem(m_pPlayer->GetSongID(), kMusicType, music, false);
    if (current == nullptr)
        return nullptr;
    if (auto information = m_pPlayer->saveInformation())
    {
        // The song's markers, times, tempo and pitch go back into its item;
        // the item keeps its own identifiers.
        information->setAttribute("ID", current->GetXml()->getStringAttribute("ID"));
        information->setAttribute("OriginalID", current->GetXml()->getStringAttribute("OriginalID"));
        // The same values written back are no change of the song: only
        // what changed while it played stamps it as changed, so that a song
        // the user never touched is never told as changed after a crash.
        if (!sameSongInformation(*information, *current->GetXml()))
        {
            current->ReplaceXml(*information);
            m_pLibraryManager->UpdateItem(current, true);
        }
    }
    // Without assigned auto-changes there is nothing to take over, so the file is simply imported
    // as a song of its own.
    if (!m_pPlayer->isAutoChangeAssigned())
        return importSongAndSet(file, music);
    // Answer 15 imports the file as a song of its own. Answer 14 keeps the current item and points
    // it at the new file, so the markers, times, tempo and pitch written back above now go with
    // the new audio. Any other answer imports nothing.
    switch (DialogManager::alertAutoChangeTakeover())
    {
        case 15: return importSongAndSet(file, music);
        case 14:
            current->GetXml()->setAttribute("Path", file.getFullPathName());
            current->SetName(file.getFileNameWithoutExtension());
            m_pLibraryManager->UpdateItem(current, true);
            m_pPlayer->SetSong(current, false);
            return current;
        default: return nullptr;
    }
}

// The overload for an existing item: no import and no auto-change question. It returns the item it
// was given, also when there is no player.
CTULibData* ActionFile::switchAudioFile(CTULibData* item)
{
    if (item == nullptr)
        return nullptr;
    pushEvent("ActionFileSwitchAudioFile");
    if (m_pPlayer != nullptr)
    {
        m_pPlayer->ClearSong();
        m_pPlayer->SetSong(dynamic_cast<CTUItemData*>(item), true);
    }
    return item;
}

// The file goes on the recent lists only after a successful switch, so a declined or failed one
// leaves their order alone.
void ActionFile::openRecentAudioFile(const juce::File& file)
{
    if (m_pGuiManager != nullptr)
        m_pGuiManager->hideAllTemporaryViews(false);
    if (switchAudioFile(file) == nullptr)
        return;
    if (auto* settings = recentLists())
        addToRecent(settings->recentAudioFiles, file, true);
    refreshMenus();
}

void ActionFile::importiTunes()
{
    // At once the first time; later only when the library file changed and
    // the user agrees. Then the list shows.
    if (m_pLibraryManager != nullptr)
    {
        const bool firstTime = m_pLibraryManager->GetSourceListByID(CTULibraryManager::kITunesLibraryID) == nullptr;
        // The order of the tests decides what the user sees: the first time neither shouldImport()
        // nor the question is reached, and later the question appears only if shouldImport() says
        // yes.
        if (firstTime || (CTUItunesLibraryImporter::shouldImport() && DialogManager::alertiTunesSync()))
            CTUItunesLibraryImporter("Music").Perform();
    }
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setiTunesListShown(true, true);
}

void ActionFile::importAudioCD()
{
    // The pane gives the menu bar back when it closes.
    if (m_pCommandManager != nullptr)
        m_pCommandManager->enableMenuBar(false);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setRippingShown(true, false);
}

void ActionFile::convertToSuloSet()
{
    if (DialogManager::alertLibraryConvert())
        LibrarySuloSetConverter().exportAsFiles();
}

// --- programs

void ActionFile::importProgram(ProgramKind kind)
{
    const bool guitar = kind == ProgramKind::guitar;
    // exportProgram() uses the same two keys, so import and export of one kind share a remembered
    // folder.
    const char* key = guitar ? "GuitarProgram" : "QXRProgram";
    if (!guitar && m_pCommandManager != nullptr)
        m_pCommandManager->enableMenuBar(false);
    const auto chosen = chooseFile({ false, {}, startFolder(key), guitar ? "*.tug;*.xml" : "*.qxr;*.xml" });
    if (!chosen)
        return;
    if (chosen->existsAsFile() && m_pLibraryManager != nullptr)
    {
        auto* list = m_pLibraryManager->GetMasterSourceList(guitar ? "Effect" : "QXR");
        m_pLibraryManager->SetSelectedLibrary(list, false);
        if (auto element = CGRVXmlFile::Read(*chosen))
        {
            // Conversion works on the XML and must come before the node is built from it, or the
            // node would be made from the old form.
            CTUDataCompatibleChecker::ConvertItemIfNeeded(element.get());
            auto* node = CTULibData::CreateDataWithXml(*element);
            // A dynamic_cast of null is null, so a file that yields no node fails here just like
            // one of the wrong kind, and both end in the same alert.
            const bool rightKind = guitar ? dynamic_cast<CTUFXData*>(node) != nullptr
                                          : dynamic_cast<CTUQXRData*>(node) != nullptr;
            CTULibData* added = nullptr;
            if (rightKind)
            {
                const auto id = CTUGuidManager::NewID();
                node->setID(id);
                node->setOriginalID(id);
                added = m_pLibraryManager->AddItem(node, list, true, true);
                // The library has taken the node; clearing the pointer keeps releaseNode() from
                // releasing it again.
                node = nullptr;
            }
            releaseNode(node);
            if (added != nullptr)
            {
                if (m_pEffectManager != nullptr)
                {
                    auto* item = dynamic_cast<CTUItemData*>(added);
                    if (guitar)
                        m_pEffectManager->SetGuitarProgram(item, true);
                    else
                        m_pEffectManager->SetQXRProgram(item, true);
                }
                m_pLibraryManager->RequireShowItem(added->GetID());
            }
            else
                DialogManager::alertItemNotCompatible();
        }
    }
    memoryPath(key, *chosen);
}

void ActionFile::exportProgram(ProgramKind kind)
{
    const bool guitar = kind == ProgramKind::guitar;
    const char* key = guitar ? "GuitarProgram" : "QXRProgram";
    if (m_pEffectManager == nullptr)
        return;
    // The two items have different types, and the casts give both branches of the conditional a
    // common one. This item only supplies the proposed name; the content comes from the program
    // fetched further down.
    const CTULibData* current = guitar ? static_cast<const CTULibData*>(m_pEffectManager->GetWorkingGuitarItem())
                                       : static_cast<const CTULibData*>(m_pEffectManager->GetWorkingQXRItem());
    const auto name = current != nullptr ? current->GetName(true) : juce::String();
    const char* extension = guitar ? ".tug" : ".qxr";
    // Room is kept for the extension, 4 bytes for ".tug" or ".qxr". "Untitled" stands in when the
    // working item gives no usable name.
    const auto proposed = CGRVPath::FileNameInFolder(name, "Untitled", CGRVPath::UTF8Bytes(extension));
    const auto chosen = chooseFile({ true, {}, startFolder(key).getChildFile(proposed),
                                     guitar ? "*.tug;*.xml" : "*.qxr;*.xml" });
    if (!chosen)
        return;
    const auto file = chosen->withFileExtension(extension);
    // Fetched only after the chooser has returned a file, so a cancelled export has nothing to
    // release. The reference is given back by the Release() below, whether or not there was XML to
    // write.
    CTULibData* program = guitar ? static_cast<CTULibData*>(m_pEffectManager->GetGuitarProgram(true))
                                 : static_cast<CTULibData*>(m_pEffectManager->GetQXRProgram(true));
    if (program != nullptr)
    {
        if (auto* element = program->GetXml())
            writeDocument(*element, file);
        program->Release();
    }
    memoryPath(key, file);
}

// The four methods from here on fix the kind, because the dispatch table's on() binds only methods
// without parameters.
void ActionFile::importEffectProgram()
{
    importProgram(ProgramKind::guitar);
}

void ActionFile::importQXRProgram()
{
    importProgram(ProgramKind::qxr);
}

void ActionFile::exportEffectProgram()
{
    exportProgram(ProgramKind::guitar);
}

void ActionFile::exportQXRProgram()
{
    exportProgram(ProgramKind::qxr);
}

void ActionFile::importKestraLEProgram()
{
    auto chosen = chooseFile({ false, {}, startFolder("KestraLEProgram"), "*.kslp" });
    if (!chosen)
        return;
    if (chosen->existsAsFile())
        CTUImportKestraProgram().ImportKestraProgram(&*chosen);
    memoryPath("KestraLEProgram", *chosen);
}

void ActionFile::exportAsFile(const juce::File& recording)
{
    // Falls back to the recordings folder instead of the home folder when no earlier export is
    // remembered.
    const juce::File folder(getInitialPath("MyRecording", CTUUtilities::GetMyRecordingsFolderPath(true)));
    const auto chosen = chooseFile({ true, "Export Your Recording", folder.getChildFile(recording.getFileName()),
                                     exportableAudioFileExtentions() });
    if (!chosen)
        return;
    // The file is what its name says. A name of the recording's format gets
    // a copy, one of another format the program writes gets the recording
    // converted into it, whichever format the take was kept in; any other
    // name keeps what the user typed, with the recording's extension added.
    // A format the take cannot be converted into is told, and nothing is
    // written under a name that would claim it.
    const auto asked = TUFormatWordForExtension(chosen->getFileExtension());
    // For "Take.wav", the name "Solo.mp3" differs in format and is converted, "Solo.wav" is
    // copied, and "Solo.v2", whose ending is no known format, becomes "Solo.v2.wav" and is copied.
    const auto own = TUFormatWordForExtension(recording.getFileExtension());
    const bool convert = asked.isNotEmpty() && asked != own;
    const auto file = asked.isNotEmpty() ? *chosen : chosen->getSiblingFile(chosen->getFileName() + recording.getFileExtension());
    // Tested before anything is written; the early return also leaves the remembered folder as it
    // was.
    if (convert && !TUCanExportFrom(recording))
    {
        DialogManager::alertFileNotSaved(file.getFileName(), "the recording cannot be converted into " + asked);
        return;
    }
    juce::String reason;
    bool written = false;
    if (convert)
    {
        auto* preferences = Preferences::sm_pInstance;
        // The bit rate comes from the recording preferences; 0 is passed on when none is stored or
        // there are no preferences.
        const int bitRate = preferences != nullptr ? preferences->GetIntAttribute("Recording3", "Settings", "BitRate", 0) : 0;
        // Behind the progress window in the running application.
        written = TUExportRecording(recording, file, asked, bitRate, juce::JUCEApplicationBase::getInstance() != nullptr,
                                    &reason);
    }
    else
        written = platform::copyFileWhole(recording, file, &reason);
    // A cancelled conversion has no reason: the user knows.
    if (!written && reason.isNotEmpty())
        DialogManager::alertFileNotSaved(file.getFileName(), reason);
    // The next export opens where this one went.
    memoryPath("MyRecording", file);
}

void ActionFile::quit()
{
    // Null when no JUCE application is running. The request goes through the application's own
    // quit handling and does not end the process here.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace Tumbra
