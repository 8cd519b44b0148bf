/*
 * Reads an earlier version's library file and writes its songs that have real markers as set
 * files, with the programs copied into the markers. exportAsFiles leads on the message thread: it
 * checks that the file exists, counts the songs, runs convert on the worker thread behind the
 * progress window, and then reports through the alert door. convert changes the document it has
 * parsed in memory, so the old file itself is only read. The worker leaves its result in members
 * (the counts, the written flag, the first failure) that exportAsFiles reads after runThread has
 * returned.
 */
#include "library/import/LibrarySuloSetConverter.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "library/import/ImportDoors.h"
#include "library/import/ImportSupport.h"
#include "library/import/SuloSetFile.h"
#include "platform/Process.h"

#include <cstdlib>

namespace Tumbra
{
namespace
{
constexpr int kNumColours = 5;
// Handed to the progress window as the time the thread gets to end after Cancel. convert looks at
// the stop request between two songs, so the song in hand has to be finished within it.
constexpr int kStopTimeoutMs = 10000;

// An old library is a whole user library: allow it far more than a program.
constexpr std::size_t kMaxOldLibraryBytes = 512 * 1024 * 1024;

// An earlier library names its fixed folder and lists by the identifiers the
// library still gives them.
juce::XmlElement* childWithID(juce::XmlElement* parent, const juce::Uuid& wanted)
{
    // Null in, null out: the getters can be chained from a document that could not be parsed, and
    // one check at the end is enough.
    if (parent == nullptr)
        return nullptr;
    for (auto* child : parent->getChildIterator())
        if (IdentifierFromText(child->getStringAttribute("ID")) == wanted)
            return child;
    return nullptr;
}

bool namesProgram(const juce::XmlElement& marker, const char* attribute)
{
    // A missing or unusable attribute has to come out as the null identifier, which stands for "no
    // program".
    return !IdentifierFromText(marker.getStringAttribute(attribute)).isNull();
}

// Programs are matched on "OriginalID", not "ID", and the first match wins. The result still
// belongs to the list, so callers put a copy of it into a marker.
juce::XmlElement* findProgram(juce::XmlElement* list, const juce::String& idText)
{
    if (list == nullptr)
        return nullptr;
    const auto wanted = IdentifierFromText(idText);
    for (auto* item : list->getChildWithTagNameIterator("Item"))
        if (IdentifierFromText(item->getStringAttribute("OriginalID")) == wanted)
            return item;
    return nullptr;
}

// Songs whose markers switch to some program.
bool isAutoChangeSong(const juce::XmlElement& song)
{
    const auto* seq = song.getChildByName("Seq");
    if (seq == nullptr)
        return false;
    for (auto* marker : seq->getChildWithTagNameIterator("Data"))
        if (namesProgram(*marker, "EffectID") || namesProgram(*marker, "GRemID"))
            return true;
    return false;
}

// Only the two loop markers: nothing to carry into a set.
bool holdsOnlyLoopMarkers(const juce::XmlElement& seq)
{
    // True for exactly two "Data" children of which at least one has one of the two lowest flag
    // bits set. Flags 1 and 0 pass (1 & 3 is 1); flags 4 and 4 do not (4 & 3 is 0), and neither
    // does a third marker.
    if (seq.getNumChildElements() != 2)
        return false;
    int markers = 0;
    bool loopFlag = false;
    for (auto* marker : seq.getChildIterator())
    {
        if (!marker->hasTagName("Data"))
            return false;
        ++markers;
        loopFlag = loopFlag || (marker->getIntAttribute("Flags", 0) & 3) != 0;
    }
    return markers == 2 && loopFlag;
}

LibrarySuloSetConverter::FolderOpener& folderOpener()
{
    // Built on first use and shared by all converters; empty until setFolderOpener fills it, which
    // openFolder takes as "use the desktop".
    static LibrarySuloSetConverter::FolderOpener opener;
    return opener;
}

void openFolder(const juce::File& folder)
{
    if (folderOpener())
    {
        folderOpener()(folder);
        return;
    }
    // Without a display there is no file manager to show the folder in.
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0')
        platform::launchDetachedFromPath("xdg-open", { folder.getFullPathName() });
}
} // namespace

LibrarySuloSetConverter::LibrarySuloSetConverter()
    : juce::ThreadWithProgressWindow("Searching for Tumbra Library...", true, true, kStopTimeoutMs,
                                     Tumbra::Import::localized("Common_Action_Cancel"), nullptr)
{
    setStatusMessage("---");
    setProgress(0.0);
}

LibrarySuloSetConverter::~LibrarySuloSetConverter()
{
    // Waits without limit: convert writes to members of this object, which must not go while the
    // thread still runs.
    stopThread(-1);
}

void LibrarySuloSetConverter::setFolderOpener(FolderOpener opener)
{
    folderOpener() = std::move(opener);
}

bool LibrarySuloSetConverter::isOldLibraryExisted()
{
    return juce::File(CTULibraryManager::GetLibraryFilePath(false)).existsAsFile();
}

std::unique_ptr<juce::XmlElement> LibrarySuloSetConverter::parseOldLibrary()
{
    // Each call parses the file afresh and the caller owns the document; the elements found in it
    // are gone once it is released.
    const juce::File file(CTULibraryManager::GetLibraryFilePath(false));
    if (!file.existsAsFile())
        return nullptr;
    return CGRVXmlFile::Read(file, kMaxOldLibraryBytes);
}

juce::XmlElement* LibrarySuloSetConverter::getFolders(juce::XmlElement* document)
{
    if (document == nullptr)
        return nullptr;
    return childWithID(document->getChildByName("Libraries"), CTULibraryManager::kLocalFolderID);
}

juce::XmlElement* LibrarySuloSetConverter::getAllMusic(juce::XmlElement* folder)
{
    return childWithID(folder, CTULibraryManager::kAllMusicID);
}

juce::XmlElement* LibrarySuloSetConverter::getAllEffect(juce::XmlElement* folder)
{
    return childWithID(folder, CTULibraryManager::kAllEffectsID);
}

juce::XmlElement* LibrarySuloSetConverter::getAllQXR(juce::XmlElement* folder)
{
    return childWithID(folder, CTULibraryManager::kAllQXRsID);
}

int LibrarySuloSetConverter::getNumAutoChangeSongs()
{
    int count = 0;
    auto document = parseOldLibrary();
    if (auto* music = getAllMusic(getFolders(document.get())))
        for (auto* song : music->getChildWithTagNameIterator("Item"))
            if (isAutoChangeSong(*song))
                ++count;
    // Kept for convert, which takes it as the total of its progress bar.
    m_iAutoChangeSongs = count;
    return count;
}

// A marker with one program gets a copy of it as first child. A marker with both is split in two:
// the old one keeps the guitar program, and a new one just before it takes the QXR program. A
// program that is not in the old lists is not embedded.
void LibrarySuloSetConverter::convertSeqData(juce::XmlElement* document, juce::XmlElement* seq)
{
    if (seq == nullptr)
        return;
    auto* folder = getFolders(document);
    auto* effects = getAllEffect(folder);
    auto* qxrs = getAllQXR(folder);
    int guitarColour = 0;
    int qxrColour = 0;
    // Guitar and QXR markers count their colours separately, each through 0, 1, 2, 3, 4 and back
    // to 0.
    auto nextColour = [](int& counter) {
        const int colour = counter;
        counter = (counter + 1) % kNumColours;
        return colour;
    };

    // The old markers, taken before any is split, so that an inserted one is
    // never visited.
    juce::Array<juce::XmlElement*> markers;
    for (auto* marker : seq->getChildWithTagNameIterator("Data"))
        markers.add(marker);

    for (auto* marker : markers)
    {
        // A marker with a child already carries its program, so a second pass over the same song
        // adds nothing.
        if (marker->getFirstChildElement() != nullptr)
            continue;
        const bool guitar = namesProgram(*marker, "EffectID");
        const bool qxr = namesProgram(*marker, "GRemID");
        if (guitar && !qxr)
        {
            if (auto* program = findProgram(effects, marker->getStringAttribute("EffectID")))
            {
                marker->setAttribute("Colour", nextColour(guitarColour));
                // A deep copy, since an element can have one parent only and several markers may
                // name the same program. The marker owns it.
                marker->prependChildElement(new juce::XmlElement(*program));
            }
        }
        else if (qxr && !guitar)
        {
            if (auto* program = findProgram(qxrs, marker->getStringAttribute("GRemID")))
            {
                marker->setAttribute("Colour", nextColour(qxrColour));
                marker->prependChildElement(new juce::XmlElement(*program));
            }
        }
        else if (guitar && qxr)
        {
            // Taken before the marker loses its QXR attributes, because the QXR half is read from
            // this copy below.
            auto copy = std::make_unique<juce::XmlElement>(*marker);
            if (auto* program = findProgram(effects, marker->getStringAttribute("EffectID")))
            {
                marker->setAttribute("Colour", nextColour(guitarColour));
                marker->removeAttribute("GRemID");
                marker->removeAttribute("GRemOnOff");
                marker->prependChildElement(new juce::XmlElement(*program));
            }
            if (auto* program = findProgram(qxrs, copy->getStringAttribute("GRemID")))
            {
                copy->setAttribute("Colour", nextColour(qxrColour));
                // The split makes two markers out of one, and they must not share an identifier.
                copy->setAttribute("ID", IdentifierToText(CTUGuidManager::NewID()));
                copy->removeAttribute("EffectID");
                copy->prependChildElement(new juce::XmlElement(*program));
                // Finds the marker's own position, so that the copy lands right before it: with
                // the marker at 3, the copy goes to 3 and the marker moves to 4.
                int index = 0;
                for (auto* child = seq->getFirstChildElement(); child != nullptr && child != marker;
                     child = child->getNextElement())
                    ++index;
                seq->insertChildElement(copy.release(), index);
            }
        }
    }
}

void LibrarySuloSetConverter::convert()
{
    m_iConverted = 0;
    if (!isOldLibraryExisted())
        return;
    const juce::File folder(CTUUtilities::getSuloSetFolderPath(true));
    auto document = parseOldLibrary();
    auto* music = getAllMusic(getFolders(document.get()));
    if (music == nullptr)
        return;
    // exportAsFiles has counted already; a direct call counts here, at the price of parsing the
    // file again.
    const int total = m_iAutoChangeSongs > 0 ? m_iAutoChangeSongs : getNumAutoChangeSongs();
    // Two songs whose names make the same file name each get a set: the
    // second no longer replaces the first.
    juce::StringArray written;

    for (auto* song : music->getChildWithTagNameIterator("Item"))
    {
        if (threadShouldExit())
            break;
        song->removeAttribute("ParentPath");
        auto* seq = song->getChildByName("Seq");
        if (seq == nullptr || holdsOnlyLoopMarkers(*seq))
            continue;
        const auto name = song->getStringAttribute("Name");
        setProgress(total >= 1 ? static_cast<double>(m_iConverted + 1) / total : 0.0);
        setStatusMessage(name);
        convertSeqData(document.get(), seq);
        const auto base = SuloSetFile::legalFileName(
            name, CGRVPath::UTF8Bytes(FileExtSuloSet) + CGRVPath::kNumberingBytes);
        auto fileName = base + FileExtSuloSet;
        // Compared without regard to case: after "Solo", a song named "solo" becomes "solo 2". The
        // list holds names of this run only, so a set of the same name from an earlier run is
        // replaced.
        for (int n = 2; written.contains(fileName, true); ++n)
            fileName = base + " " + juce::String(n) + FileExtSuloSet;
        juce::String reason;
        if (!SuloSetFile::write(*song, folder.getChildFile(fileName), &reason))
        {
            // The first failure is kept for the alert, and the remaining songs are still tried.
            if (m_sFailedSet.isEmpty())
            {
                m_sFailedSet = fileName;
                m_sFailure = reason;
            }
            continue;
        }
        written.add(fileName);
        ++m_iConverted;
        m_bWritten = true;
    }
}

void LibrarySuloSetConverter::exportAsFiles()
{
    auto* alerts = ImportNeighbours::alerts;
    if (!isOldLibraryExisted())
    {
        if (alerts != nullptr)
            alerts->alertNoOldLibrary();
        return;
    }
    if (getNumAutoChangeSongs() == 0)
    {
        if (alerts != nullptr)
            alerts->alertNoAutoChangeSongsInOldLibrary();
        return;
    }
    setStatusMessage({});
    m_sFailedSet = m_sFailure = {};
    // Blocks in the window's modal loop until the thread has ended; false means it was cancelled.
    const bool finished = runThread(juce::Thread::Priority::highest);
    Postprocess(!finished);
    if (m_sFailedSet.isNotEmpty() && alerts != nullptr)
        alerts->alertFileNotSaved(m_sFailedSet, m_sFailure);
    // Sets written before a Cancel count too, so the question about the folder is still asked. The
    // flag is cleared for the next export.
    if (!m_bWritten)
        return;
    m_bWritten = false;
    if (alerts == nullptr || !alerts->alertSuloSetFolderOpen())
        return;
    const juce::File folder(CTUUtilities::getSuloSetFolderPath(true));
    if (folder.isDirectory())
        openFolder(folder);
}
} // namespace Tumbra
