/*
 * Holds the application's library as one tree of reference-counted nodes, in which folders contain
 * source lists and source lists contain items. A list with a MasterLibrary family holds the
 * original items, and other lists hold aliases that point to those originals. Load reads a file
 * into the tree through BuildTree, restores the selection and then lets CheckLibrary bring the
 * standard folders, lists and presets in line; Save turns the tree back into XML. The edits change
 * the tree under m_mDataProviderLock and tell the listeners after letting it go, while Load and
 * Save exclude each other through sm_mCritical. Master lists must be built before the lists that
 * refer to them, because an alias needs its original.
 */
#include "library/TULibraryManager.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/core/TimeConverter.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TUGuidManager.h"
#include "media/TUAudioFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>
#include <string_view>

namespace
{
const char* const kTagFolder = "Folder";
const char* const kTagLibrary = "Library";
const char* const kTagItem = "Item";
const char* const kTagLibraries = "Libraries";

juce::Uuid idOf(const char* text)
{
    return Tumbra::IdentifierFromText(text);
}

juce::String textOf(const juce::Uuid& id)
{
    return Tumbra::IdentifierToText(id);
}

// A null node or one without an element answers false, so the predicates built on this can be
// handed the result of a failed lookup directly.
bool hasTag(const CTULibData* node, const char* tag)
{
    const auto* xml = node != nullptr ? node->ReadXml() : nullptr;
    return xml != nullptr && xml->hasTagName(tag);
}

bool isFolder(const CTULibData* node)
{
    return hasTag(node, kTagFolder);
}

bool isSourceList(const CTULibData* node)
{
    return hasTag(node, kTagLibrary);
}

// The root's element has the tag Libraries, not Folder, so isFolder alone is false for it.
// Searches that may start at the root have to use this one.
bool isFolderOrRoot(const CTULibData* node)
{
    return isFolder(node) || hasTag(node, "Libraries");
}

// Gives null for a null node as well as for a folder or list, so one null test after the cast
// covers both cases.
CTUItemData* asItem(CTULibData* node)
{
    return dynamic_cast<CTUItemData*>(node);
}

CTUListData* asList(CTULibData* node)
{
    return dynamic_cast<CTUListData*>(node);
}

// A missing attribute and an empty one both come back as an empty string. An ordinary list is
// recognised that way: its MasterLibrary is empty.
juce::String attribute(const CTULibData* node, const char* name)
{
    const auto* xml = node != nullptr ? node->ReadXml() : nullptr;
    return xml != nullptr ? xml->getStringAttribute(name) : juce::String();
}

bool boolAttribute(const CTULibData* node, const char* name)
{
    const auto* xml = node != nullptr ? node->ReadXml() : nullptr;
    return xml != nullptr && xml->getBoolAttribute(name);
}

// Items with this mark stand outside the running numbers: adding or removing gives them the order
// -1, and DuplicateSourceList and AddListEntriesFromXml leave them out of the lists they make.
bool isAutoChange(const CTULibData* node)
{
    return boolAttribute(node, "AutoChange");
}

// The family whose master list holds originals of the Type.
juce::String familyOf(const juce::String& type)
{
    // Several spellings of a type fold into one family, so "Effect_300" and "EffectEx" both lead
    // to the list whose MasterLibrary is "Effect". A type not named here, the empty one included,
    // gives an empty family; "GRem" is one of these, which is why GetItem tests for it separately.
    if (type == "Effect" || type == "EffectEx" || type == "Effect_300")
        return "Effect";
    if (type == "QXR" || type == "QXR_200" || type == "QXR_300")
        return "QXR";
    if (type == "Music")
        return "Music";
    return {};
}

juce::String nowText()
{
    return Tumbra::TimeConverter::ConvertTimeToDateTimeString(juce::Time::getCurrentTime());
}

// Without a resource object the text is empty, so a caller that uses it as a default name gets a
// blank name.
juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

juce::String applicationDataFile(const char* name)
{
    return CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra")
           + juce::File::getSeparatorString() + name;
}

// Takes ownership of the raw element LoadXml returns. The result is null both when there is no
// resource object and when nothing was loaded, so callers need one test only.
std::unique_ptr<juce::XmlElement> loadResource(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return std::unique_ptr<juce::XmlElement>(resources != nullptr ? resources->LoadXml(name, "xml") : nullptr);
}

// The attributes a song item takes from its file's tags, in the order they
// are asked for.
const char* const kSongAttributes[] = {
    "Album",       "AlbumArtist", "Artist",      "BPM",          "BitRate",         "Category",   "Comment",
    "Compilation", "Composer",    "DateAdded",   "DateModified", "Description",     "DiscNumber", "Encoder",
    "EpisodeID",   "Equalizer",   "FxProgram",   "Genre",        "Grouping",        "Guitarist",  "Kind",
    "LastPlayed",  "LastSkipped", "MyRating",    "Name",         "Order",           "PlayCount",  "ReleaseDate",
    "SampleRate",  "Season",      "Show",        "Size",         "SKipCount",       "SortAlbum",  "SortAlbumArtist",
    "SortArtist",  "SortComposer", "SortName",   "SortShow",     "Time",            "TotalDiscs", "TotalTracks",
    "TrackNumber", "Year",        "StartTime",   "EndTime",
};
// The count is pinned, so whoever adds or drops a name has to change the number here as well.
static_assert(std::size(kSongAttributes) == 46);

// The identifiers of nodes earlier libraries had, which the check after
// loading moves or removes.
const juce::Uuid kOldProgramsFolderID = idOf("8b632a2dbfaca99b167d83bf2ebc0fc8");
const juce::Uuid kOldObsoleteFolderID = idOf("a31ab530c079313ade3c8da1e3e2b36b");
// CheckLibrary leaves the online list where it is when its parent has this ID; from under another
// parent it is moved to the root.
const juce::Uuid kTumbraNetHomeID = idOf("155835e1e168c622b9897ddb1a5038c1");

// Gives back a reference taken from the tree or a factory when the scope ends.
struct NodeReference
{
    CTULibData* node = nullptr;
    ~NodeReference()
    {
        if (node != nullptr)
            node->Release();
    }
};
} // namespace

// A parent has to stand before its children here. CheckLibrary walks the rows in order, and
// CreateSpecialNode puts a node under the root when its parent is not in the tree yet, so My
// Library must come before Guitar Programs.
const CTULibraryManager::SpecialData CTULibraryManager::sm_amSpecialFolderData[3] = {
    { "f073fb1f90c9214aa6466a5a26af966a", "Local", "Local", "LibraryTreeItem_MasterLibrary", "", "", "", true, true,
      true, true, true },
    { "52edcdf1cc59400ec4f036611a505d63", "My Library", "Local", "LibraryTreeItem_MyLibrary", "", "", "", true, false,
      true, true, true },
    { "555c1b627ba40c65c3a993dbfaead4d0", "Guitar Programs", "Local", "LibraryTreeItem_GuitarPrograms",
      "52edcdf1cc59400ec4f036611a505d63", "", "", true, true, true, true, true },
};

// Only the first three rows name a family, so these lists take the originals; the others have none
// and are filled with aliases. Their parent folders come from the table above, which CheckLibrary
// handles first. The number of rows is repeated as 9 where FindRow is called and must change with
// the table.
const CTULibraryManager::SpecialData CTULibraryManager::sm_amSpecialSourceListData[9] = {
    { "e77c5a0c07441f49e696b0e6b1943279", "All Music", "Local", "LibraryTreeItem_AllMusic",
      "f073fb1f90c9214aa6466a5a26af966a", "Music", "", true, true, true, true, true },
    { "be83859c0879f25f413476996e41f87a", "All Effects", "Local", "LibraryTreeItem_AllGuitarPrograms",
      "f073fb1f90c9214aa6466a5a26af966a", "Effect", "", true, true, true, true, true },
    { "c17a240d2769d765f8cbcf04f5cfd2e2", "All QXRs", "Local", "LibraryTreeItem_AllQXRPrograms",
      "f073fb1f90c9214aa6466a5a26af966a", "QXR", "", true, true, true, true, true },
    { "6d17071a6f66a08b1577c4c2d345f6ff", "Tumbra NET", "Online", "LibraryTreeItem_TumbraNET", "", "", "", true,
      true, true, true, true },
    { "fc2707f4a9ebcdd0292ee7c4373d0dcc", "Rhythm Patterns", "Local", "LibraryTreeItem_RhythmPatterns",
      "52edcdf1cc59400ec4f036611a505d63", "", "", false, false, true, true, true },
    { "e6199d48c83b079cd60549db5b060b00", "QXR Presets", "Local", "LibraryTreeItem_QXRPrograms",
      "52edcdf1cc59400ec4f036611a505d63", "", "-", false, false, true, true, true },
    { "304d4d27c8cf982bf581e7da1df0919d", "My Downloads", "Local", "LibraryTreeItem_MyDownloads",
      "52edcdf1cc59400ec4f036611a505d63", "", "", true, false, true, true, true },
    { "b433343e6babf25fef9a2b1442faac38", "My Recordings", "Local", "LibraryTreeItem_MyRecordings",
      "52edcdf1cc59400ec4f036611a505d63", "", "", true, false, true, true, true },
    { "2af74c816552a7feae9f1fd02ea9bdea", "iTunes Library", "Local", "LibraryTreeItem_iTunesLibrary",
      "52edcdf1cc59400ec4f036611a505d63", "", "", false, false, true, false, false },
};

namespace
{
juce::String defaultHeaderLayout()
{
    struct Column
    {
        int id, visible, width;
    };
    // Each row is id, visible, width, and the order of the rows is the order of the columns in the
    // text. So { 10, 1, 154 } is column 10, shown, 154 wide, in third place.
    constexpr Column kColumns[] = { { 1, 1, 46 },   { 2, 1, 16 },   { 10, 1, 154 }, { 3, 0, 70 },   { 11, 0, 100 },
                                    { 12, 1, 123 }, { 13, 0, 100 }, { 14, 1, 100 }, { 16, 0, 100 }, { 17, 1, 37 },
                                    { 18, 1, 90 },  { 19, 1, 43 },  { 15, 0, 100 }, { 20, 0, 100 }, { 21, 0, 100 },
                                    { 22, 0, 100 }, { 23, 0, 100 }, { 24, 0, 100 }, { 25, 0, 100 }, { 26, 0, 100 },
                                    { 100, 0, 100 }, { 101, 0, 100 } };
    juce::String text = "&lt;TABLELAYOUT sortedCol=&quot;1&quot; sortForwards=&quot;1&quot;&gt;";
    for (const auto& column : kColumns)
        text << "&lt;COLUMN id=&quot;" << column.id << "&quot; visible=&quot;" << column.visible
             << "&quot; width=&quot;" << column.width << "&quot;/&gt;";
    return text + "&lt;/TABLELAYOUT&gt;";
}
} // namespace

const juce::String CTULibraryManager::sm_sDefaultHeaderLayout = defaultHeaderLayout();

// These IDs are taken from the tables by row index. Inserting or moving a row above means
// adjusting the indexes here, or a name will stand for a different list.
const juce::Uuid CTULibraryManager::kLocalFolderID = idOf(sm_amSpecialFolderData[0].id);
const juce::Uuid CTULibraryManager::kMyLibraryFolderID = idOf(sm_amSpecialFolderData[1].id);
const juce::Uuid CTULibraryManager::kGuitarProgramsFolderID = idOf(sm_amSpecialFolderData[2].id);
const juce::Uuid CTULibraryManager::kAllMusicID = idOf(sm_amSpecialSourceListData[0].id);
const juce::Uuid CTULibraryManager::kAllEffectsID = idOf(sm_amSpecialSourceListData[1].id);
const juce::Uuid CTULibraryManager::kAllQXRsID = idOf(sm_amSpecialSourceListData[2].id);
const juce::Uuid CTULibraryManager::kTumbraNetID = idOf(sm_amSpecialSourceListData[3].id);
const juce::Uuid CTULibraryManager::kRhythmPatternsID = idOf(sm_amSpecialSourceListData[4].id);
const juce::Uuid CTULibraryManager::kQXRPresetsID = idOf(sm_amSpecialSourceListData[5].id);
const juce::Uuid CTULibraryManager::kMyDownloadsID = idOf(sm_amSpecialSourceListData[6].id);
const juce::Uuid CTULibraryManager::kMyRecordingsID = idOf(sm_amSpecialSourceListData[7].id);
const juce::Uuid CTULibraryManager::kITunesLibraryID = idOf(sm_amSpecialSourceListData[8].id);

// Save writes this into the Version element and the next load reads it back as m_sFileVersion,
// which decides whether the presets in the file are replaced.
const char* const CTULibraryManager::kLibraryVersion = "3.05.0";

CTULibraryManager::CTULibraryManager() : juce::Thread("LibraryManager")
{
    // Files the library takes as songs by their content, whatever their name.
    CTUUtilities::SetFileKindFunction(&CTUAudioFile::GetFileKind);
}

CTULibraryManager::~CTULibraryManager()
{
    // The thread runs Load, which builds the tree, so it is stopped before the tree is taken
    // apart. The wait is limited to 2000 ms.
    stopThread(2000);
    // The entries of the online list are removed one by one through RemoveItem, while the tree is
    // still whole, so listeners are told and aliases elsewhere go with their originals.
    if (auto* online = GetSourceListByID(kTumbraNetID))
        for (int i = online->GetNumChildren() - 1; i >= 0; --i)
            RemoveItem(online->GetChild(i), true);

    const juce::ScopedLock lock(m_mDataProviderLock);
    // These are the four references the manager itself holds. The root comes last, so the selected
    // and active nodes are given back before the tree is.
    for (CTULibData* node : { m_pSelectedLibrary, m_pActiveSourceList, static_cast<CTULibData*>(m_pSelectedItem),
                              static_cast<CTULibData*>(m_pRoot) })
        if (node != nullptr)
            node->Release();
}

// ---------------------------------------------------------------------------
// Nodes

CTUListData* CTULibraryManager::CreateFolder(const juce::String& name, const juce::Uuid& id)
{
    // A null ID is replaced by a new one and an empty name by the localized default. The node is
    // not in the tree yet: the caller has to attach it or release it.
    juce::XmlElement element(kTagFolder);
    element.setAttribute("ID", textOf(id.isNull() ? CTUGuidManager::NewID() : id));
    element.setAttribute("Name", name.isNotEmpty() ? name : localized("LibraryTreeItem_NewFolderDefaultName"));
    element.setAttribute("Icon", juce::String());
    return dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(element));
}

CTUListData* CTULibraryManager::CreateSourceList(const juce::String& name, const juce::String& place,
                                                 const juce::Uuid& id)
{
    // The ID is settled once because it is written twice. ID and OriginalID must be equal for a
    // node that is its own original, and two calls to NewID would give two different values.
    const juce::Uuid listId = id.isNull() ? CTUGuidManager::NewID() : id;
    juce::XmlElement element(kTagLibrary);
    element.setAttribute("ID", textOf(listId));
    element.setAttribute("OriginalID", textOf(listId));
    element.setAttribute("Name", name.isNotEmpty() ? name : localized("LibraryTreeItem_NewSourceListDefaultName"));
    element.setAttribute("Place", place);
    element.setAttribute("Icon", juce::String());
    return dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(element));
}

// Compares the identifiers as values rather than as text. The table is passed as a bare pointer,
// so count must match its real length. An ID that is in no row gives null.
const CTULibraryManager::SpecialData* CTULibraryManager::FindRow(const SpecialData* table, int count,
                                                                const juce::Uuid& id)
{
    for (int i = 0; i < count; ++i)
        if (idOf(table[i].id) == id)
            return &table[i];
    return nullptr;
}

// Holds the lock for the insertion alone, so the caller can notify the listeners afterwards
// without it.
void CTULibraryManager::AppendChild(CTULibData* parent, CTULibData* child)
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    parent->AddChild(child);
}

// Builds the node, marks its element, attaches it and only then tells the listeners, so they see a
// finished node. The tree owns the result, and the caller must not release it. An existing node
// with the same ID is not looked for here; GetOrCreateSpecial does that.
CTUListData* CTULibraryManager::CreateSpecialNode(const SpecialData& row, bool folder)
{
    const juce::Uuid id = idOf(row.id);
    CTUListData* node = folder ? CreateFolder(row.name, id) : CreateSourceList(row.name, row.place, id);
    if (node == nullptr)
        return nullptr;
    auto* xml = node->GetXml();
    // FindData matches the ID attribute as text, so the element carries the table's own spelling,
    // whatever form textOf gives.
    xml->setAttribute("ID", row.id);
    xml->setAttribute("LocalizedKey", row.localizedKey);
    xml->setAttribute("Icon", row.icon);
    // The attribute is left out when the row has no family, because its absence is what makes
    // AddItem treat a list as one for aliases.
    if (!folder && *row.masterLibrary != 0)
        xml->setAttribute("MasterLibrary", row.masterLibrary);
    const std::pair<const char*, bool> flags[] = { { "CantDelete", row.cantDelete },
                                                   { "CantEdit", row.cantEdit },
                                                   { "CantEditName", row.cantEditName },
                                                   { "CantMove", row.cantMove } };
    // Only flags that are set are written. One that is absent reads as false in boolAttribute.
    for (const auto& [name, set] : flags)
        if (set)
            xml->setAttribute(name, 1);

    // Without a root nothing could own the new node, so its reference is given back here.
    if (m_pRoot == nullptr)
    {
        node->Release();
        return nullptr;
    }
    // A row without a parent and a row whose parent folder is missing both end up directly under
    // the root. All Music names the Local folder and goes there, while My Library names none.
    CTULibData* parent = *row.parent != 0 ? GetLibraryByID(idOf(row.parent)) : nullptr;
    AppendChild(isFolder(parent) ? parent : m_pRoot, node);
    Notify([&](CTULibraryListener& l) { l.OnTULibraryLibraryAdded(this, node); });
    return node;
}

CTUListData* CTULibraryManager::CreateSpecialFolder(const juce::Uuid& id)
{
    const auto* row = FindRow(sm_amSpecialFolderData, 3, id);
    return row != nullptr ? CreateSpecialNode(*row, true) : nullptr;
}

CTUListData* CTULibraryManager::CreateSpecialSourceList(const juce::Uuid& id)
{
    const auto* row = FindRow(sm_amSpecialSourceListData, 9, id);
    return row != nullptr ? CreateSpecialNode(*row, false) : nullptr;
}

// Null means that the list is missing and create was false, that the ID is in no row of the table,
// or that the node could not be made.
CTUListData* CTULibraryManager::GetSpecialSourceListByID(const juce::Uuid& id, bool create)
{
    if (auto* list = GetSourceListByID(id))
        return list;
    return create ? CreateSpecialSourceList(id) : nullptr;
}

CTUListData* CTULibraryManager::GetOrCreateSpecial(const SpecialData& row, bool folder)
{
    const juce::Uuid id = idOf(row.id);
    if (auto* found = folder ? GetFolderByID(id) : GetSourceListByID(id))
        return found;
    return CreateSpecialNode(row, folder);
}

// The folder table is tried first, then the lists, and an ID in neither gives null. The row's
// create flag is not looked at, so a node asked for this way is made whatever the flag says.
CTUListData* CTULibraryManager::GetOrCreateSpecial(const juce::Uuid& id)
{
    if (const auto* row = FindRow(sm_amSpecialFolderData, 3, id))
        return GetOrCreateSpecial(*row, true);
    if (const auto* row = FindRow(sm_amSpecialSourceListData, 9, id))
        return GetOrCreateSpecial(*row, false);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Lookups

CTULibData* CTULibraryManager::GetLibraryByID(const juce::Uuid& id, CTULibData* start, bool recursive) const
{
    // A null start means the root. The start node itself is not compared, only what lies below it.
    if (start == nullptr)
        start = m_pRoot;
    if (start == nullptr)
        return nullptr;
    for (int i = 0; i < start->GetNumChildren(); ++i)
    {
        auto* child = start->GetChild(i);
        // Compares the original ID, which for an alias is the ID of the item it stands for, not
        // its own.
        if (child->GetOriginalID() == id)
            return child;
        // Only folders are entered, so the items of a list are not searched unless the list itself
        // is given as start. The search goes depth first, and the first match wins.
        if (recursive && isFolder(child))
            if (auto* found = GetLibraryByID(id, child, true))
                return found;
    }
    return nullptr;
}

// The ID is looked up first and the kind checked afterwards, so an ID that belongs to a source
// list gives null here.
CTUListData* CTULibraryManager::GetFolderByID(const juce::Uuid& id, CTULibData* start, bool recursive) const
{
    auto* found = GetLibraryByID(id, start, recursive);
    return isFolder(found) ? dynamic_cast<CTUListData*>(found) : nullptr;
}

CTUListData* CTULibraryManager::GetSourceListByID(const juce::Uuid& id, CTULibData* start, bool recursive) const
{
    auto* found = GetLibraryByID(id, start, recursive);
    return isSourceList(found) ? dynamic_cast<CTUListData*>(found) : nullptr;
}

CTUListData* CTULibraryManager::GetMasterSourceList(const juce::String& type, CTULibData* start) const
{
    const juce::String family = familyOf(type);
    if (start == nullptr)
        start = m_pRoot;
    if (family.isEmpty() || start == nullptr)
        return nullptr;
    // A source list settles the question itself, which ends the recursion. For the type "QXR_200"
    // the family is "QXR", so only a list with MasterLibrary "QXR" answers.
    if (isSourceList(start))
        return attribute(start, "MasterLibrary") == family ? dynamic_cast<CTUListData*>(start) : nullptr;
    if (!isFolderOrRoot(start))
        return nullptr;
    for (int i = 0; i < start->GetNumChildren(); ++i)
        if (auto* found = GetMasterSourceList(type, start->GetChild(i)))
            return found;
    return nullptr;
}

// Without a list the type chooses where to look: "QXR_300" goes to All QXRs and "Music" to All
// Music. An empty or unknown type starts at the root and takes the first item found, so recursive
// must be true there or nothing is found. The pointer returned carries no reference of its own.
CTUItemData* CTULibraryManager::GetItem(const juce::Uuid& id, const juce::String& type, CTULibData* list,
                                        bool recursive) const
{
    if (list == nullptr)
    {
        const juce::String family = familyOf(type);
        if (family == "Music")
            list = GetSourceListByID(kAllMusicID);
        else if (family == "Effect")
            list = GetSourceListByID(kAllEffectsID);
        else if (family == "QXR" || type == "GRem")
            list = GetSourceListByID(kAllQXRsID);
        else
            list = m_pRoot;
    }
    // The chosen master list, or the root itself, may not exist; that reads as not found.
    if (list == nullptr)
        return nullptr;
    if (isSourceList(list))
        return asItem(list->GetChild(id));
    // Folders hand the search on to their children until a source list answers. The same list is
    // not null in these inner calls, so the type no longer plays a part.
    if (recursive && isFolderOrRoot(list))
        for (int i = 0; i < list->GetNumChildren(); ++i)
            if (auto* found = GetItem(id, type, list->GetChild(i), true))
                return found;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Selection

void CTULibraryManager::SetSelectedLibrary(CTULibData* list, bool force)
{
    // A null list is ignored, so this can change the selection but not clear it.
    if (list == nullptr)
        return;
    CTULibData* previous = nullptr;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        // Choosing the same list again is silent unless force is set; force repeats the
        // notification for an unchanged selection.
        if (list == m_pSelectedLibrary && !force)
            return;
        previous = m_pSelectedLibrary;
        // The new list is retained before the old one is given back below. With force both can be
        // the same node, and the count then comes out even.
        list->Retain();
        m_pSelectedLibrary = list;
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibrarySelectedLibraryChanged(this); });
    const juce::ScopedLock lock(m_mDataProviderLock);
    // The previous list is released only after the listeners have run, so it is still alive while
    // they switch over.
    if (previous != nullptr)
        previous->Release();
}

// False says that no node has this ID and the selection is unchanged, which lets
// RestoreSettingsFromPreferences fall back to All Effects.
bool CTULibraryManager::SetSelectedLibraryByID(const juce::Uuid& id, bool force)
{
    auto* list = GetLibraryByID(id);
    if (list == nullptr)
        return false;
    SetSelectedLibrary(list, force);
    return true;
}

juce::Uuid CTULibraryManager::GetSelectedLibraryID() const
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    return m_pSelectedLibrary != nullptr ? m_pSelectedLibrary->GetID() : juce::Uuid::null();
}

// A selected folder gives null, as does a list marked CantEdit when only editable ones are wanted.
// The pointer is borrowed: no reference is added.
CTUListData* CTULibraryManager::GetSelectedSourceList(bool editableOnly) const
{
    if (!isSourceList(m_pSelectedLibrary))
        return nullptr;
    if (editableOnly && boolAttribute(m_pSelectedLibrary, "CantEdit"))
        return nullptr;
    return dynamic_cast<CTUListData*>(m_pSelectedLibrary);
}

// Null is allowed here and clears the active list. The old list is given back before the listeners
// are told, so they must not count on a pointer to it unless they hold a reference.
void CTULibraryManager::SetActiveSourceList(CTULibData* list)
{
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        if (list == m_pActiveSourceList)
            return;
        if (list != nullptr)
            list->Retain();
        if (m_pActiveSourceList != nullptr)
            m_pActiveSourceList->Release();
        m_pActiveSourceList = list;
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibraryActiveSourceListChanged(this, asList(list)); });
}

void CTULibraryManager::SetSelectedItem(const juce::Uuid& id)
{
    // Finding and retaining the item happen under one lock, so it cannot be removed in between. An
    // ID that is not found clears the selection.
    const juce::ScopedLock lock(m_mDataProviderLock);
    auto* item = GetItem(id, {}, nullptr, true);
    // Retained before the old item is released: when both are the same one, the other order could
    // drop its last reference.
    if (item != nullptr)
        item->Retain();
    if (m_pSelectedItem != nullptr)
        m_pSelectedItem->Release();
    m_pSelectedItem = item;
}

// Passes the ID on without checking that such an item exists.
void CTULibraryManager::RequireShowItem(const juce::Uuid& id)
{
    Notify([&](CTULibraryListener& l) { l.OnTULibraryItemRequiredToShow(this, id); });
}

// ---------------------------------------------------------------------------
// Data provider: every operation under the data-provider lock alone, so a
// player thread holding its own lock takes exactly one library lock.

CTUItemData* CTULibraryManager::DataProviderGetItem(const juce::Uuid& id, const juce::Uuid& listId)
{
    // The item comes back with a reference added, which the caller returns through
    // DataProviderReleaseItem. A null list ID searches the whole tree, whereas a list ID that is
    // unknown or names a folder gives null instead of widening the search.
    const juce::ScopedLock lock(m_mDataProviderLock);
    CTUItemData* item = nullptr;
    if (listId.isNull())
        item = GetItem(id, {}, nullptr, true);
    else if (auto* list = GetLibraryByID(listId); isSourceList(list))
        item = asItem(list->GetChild(id));
    if (item != nullptr)
        item->Retain();
    return item;
}

// Counts are changed under the same lock as the tree, so players must give items back here rather
// than release them directly. Null is accepted.
void CTULibraryManager::DataProviderReleaseItem(CTULibData* item)
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    if (item != nullptr)
        item->Release();
}

CTUItemData* CTULibraryManager::DataProviderCopyItem(const juce::Uuid& id, const juce::Uuid& listId)
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    CTULibData* list = GetSourceListByID(listId);
    // An unknown list is told apart from no list at all. Only a null list ID goes on to GetItem
    // with a null list, which then searches the whole tree.
    if (list == nullptr && !listId.isNull())
        return nullptr;
    auto* item = GetItem(id, {}, list, true);
    if (item == nullptr)
        return nullptr;
    // Nothing is retained here: the copy is a new node outside the tree, and its reference belongs
    // to the caller.
    return CopyItem(item);
}

CTUItemData* CTULibraryManager::CopyItem(CTULibData* item)
{
    auto* copy = CTULibData::CreateCopy(item, juce::Uuid::null());
    auto* copyItem = asItem(copy);
    // A copy that is not an item is of no use to the caller and would leak if it were only
    // dropped, so it is released.
    if (copyItem == nullptr && copy != nullptr)
        copy->Release();
    return copyItem;
}

// Steps from the item with this ID inside the active list. Without an active list, or with an ID
// that is not in it, the result is null. The type is accepted but not used, so the neighbour may
// be of another type. The caller owes a DataProviderReleaseItem for the result.
CTUItemData* CTULibraryManager::DataProviderGetPreviousItemInActiveSourceList(const juce::Uuid& id,
                                                                              const juce::String&, bool wrap)
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    auto* child = m_pActiveSourceList != nullptr ? m_pActiveSourceList->GetChild(id) : nullptr;
    auto* item = child != nullptr ? asItem(child->GetPreviousSibling(wrap)) : nullptr;
    if (item != nullptr)
        item->Retain();
    return item;
}

// Works like the step backwards, with the same reference for the caller to give back. The wrap
// flag goes straight to the sibling lookup, which decides what follows the last item.
CTUItemData* CTULibraryManager::DataProviderGetNextItemInActiveSourceList(const juce::Uuid& id, const juce::String&,
                                                                          bool wrap)
{
    const juce::ScopedLock lock(m_mDataProviderLock);
    auto* child = m_pActiveSourceList != nullptr ? m_pActiveSourceList->GetChild(id) : nullptr;
    auto* item = child != nullptr ? asItem(child->GetNextSibling(wrap)) : nullptr;
    if (item != nullptr)
        item->Retain();
    return item;
}

// ---------------------------------------------------------------------------
// Items

void CTULibraryManager::StampNow(CTULibData* item, const char* name)
{
    // The callers hold the data-provider lock, since the element may already belong to the tree.
    // An item without an element is left alone.
    if (auto* xml = item->GetXml())
        xml->setAttribute(name, nowText());
}

// Works in two steps. An original without a parent goes into the master list of its type, and if
// an ordinary list was given, an alias goes in there. A new song added to Rhythm Patterns thus
// ends up in All Music and its alias in Rhythm Patterns. The alias is returned if one was made,
// otherwise the original, and null if nothing was added.
CTULibData* CTULibraryManager::AddItem(CTULibData* item, CTULibData* list, bool notify, bool check)
{
    auto* itemData = asItem(item);
    if (itemData == nullptr)
        return nullptr;
    if (check)
    {
        // An item that does not fit is refused before the tree is touched. The conversion below
        // then edits its element in place, ahead of the type being read for the master list.
        if (!CTUDataCompatibleChecker::checkProgramCompatibility(itemData))
            return nullptr;
        const juce::ScopedLock lock(m_mDataProviderLock);
        CTUDataCompatibleChecker::ConvertItemIfNeeded(item->GetXml());
    }

    CTULibData* added = nullptr;
    if (item->GetParent() == nullptr && item->IsOriginal())
    {
        if (auto* master = GetMasterSourceList(itemData->GetType()))
        {
            {
                const juce::ScopedLock lock(m_mDataProviderLock);
                // Counted before the item goes in, so an empty list gives 0 and a count of 5 gives
                // 5.
                item->SetOrder(isAutoChange(item) ? -1 : master->CountOrdinaryItems());
                StampNow(item, "DateAdded");
                master->AddChild(item);
            }
            if (notify)
                Notify([&](CTULibraryListener& l) { l.OnTULibraryItemAdded(this, master, itemData); });
            added = item;
        }
    }

    // An alias is only made of an item that is in the library: one of an
    // item that found no master list would be dropped at the next load.
    if (isSourceList(list) && attribute(list, "MasterLibrary").isEmpty() && item->GetOriginal(true)->GetParent() != nullptr)
    {
        CTUItemData* alias = nullptr;
        {
            const juce::ScopedLock lock(m_mDataProviderLock);
            // The null ID leaves the alias's identifier to CreateAlias. Its order is set before
            // AddChild, all under one lock, so no reader sees it unnumbered.
            alias = CTULibData::CreateAlias(item, juce::Uuid::null());
            alias->SetOrder(isAutoChange(alias) ? -1 : list->CountOrdinaryItems());
            list->AddChild(alias);
        }
        if (notify)
            Notify([&](CTULibraryListener& l) { l.OnTULibraryItemAdded(this, asList(list), alias); });
        // Takes the lock and notifies by itself, so it runs once the block above has let the lock
        // go.
        CheckSourceListType(list);
        return alias;
    }
    return added;
}

CTULibData* CTULibraryManager::AddItem(juce::XmlElement& element, CTULibData* list, bool notify, bool check)
{
    // Without a master list for the type nothing could hold the original, so the element is
    // refused before any ID is written into it.
    if (GetMasterSourceList(element.getStringAttribute("Type")) == nullptr)
        return nullptr;
    if (element.getStringAttribute("ID").isEmpty())
        element.setAttribute("ID", textOf(CTUGuidManager::NewID()));
    // An element that names no original becomes its own, using the ID that the step above may just
    // have made.
    if (element.getStringAttribute("OriginalID").isEmpty())
        element.setAttribute("OriginalID", element.getStringAttribute("ID"));
    auto* node = CTULibData::CreateDataWithXml(element);
    if (node == nullptr)
        return nullptr;
    auto* result = AddItem(node, list, notify, check);
    // Null means that neither step of the other AddItem took the node, so the reference from its
    // creation is given back here. On success the tree holds it and the caller must not release
    // it.
    if (result == nullptr)
        node->Release();
    return result;
}

// Removing an original takes its aliases out of their lists first, because an alias cannot stand
// without it. After a successful call the caller's pointer is no longer valid unless the caller
// holds a reference of its own.
bool CTULibraryManager::RemoveItem(CTULibData* item, bool notify)
{
    if (item == nullptr)
        return false;
    // Runs from the end because each removal shortens the alias list. Aliases are announced even
    // when notify is false, since they leave lists the caller did not name.
    if (item->IsOriginal())
        for (int i = item->GetNumAliases() - 1; i >= 0; --i)
            RemoveItem(item->GetAlias(i), true);

    auto* list = item->GetParent();
    if (!isSourceList(list))
        return false;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        bool from = false;
        // Everything from the item onwards moves down by one. With orders 0, 1, 2, 3 and the
        // second removed, the last two become 1 and 2. The item's own number changes too, which
        // does not matter as it is leaving.
        for (int i = 0; i < list->GetNumChildren(); ++i)
        {
            auto* child = list->GetChild(i);
            from = from || child == item;
            if (from)
                child->SetOrder(isAutoChange(child) ? -1 : child->GetOrder() - 1);
        }
        // Takes the item out without giving up its reference, so the listeners below still receive
        // a live node. The release follows after them.
        list->RemoveChild(item);
    }
    if (notify)
        Notify([&](CTULibraryListener& l) { l.OnTULibraryItemRemoved(this, asList(list), asItem(item)); });
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        item->Release();
    }
    // The list is a plain one if it has no family, and only then is its icon looked at again;
    // master lists keep theirs.
    if (attribute(list, "MasterLibrary").isEmpty())
        CheckSourceListType(list);
    return true;
}

bool CTULibraryManager::RemoveItem(const juce::Uuid& id, CTULibData* list, bool notify)
{
    auto* child = list != nullptr ? list->GetChild(id) : nullptr;
    return child != nullptr && RemoveItem(child, notify);
}

void CTULibraryManager::RemoveAllItems(CTULibData* list)
{
    if (list == nullptr)
        return;
    // The index is tested again in each round, because removing an original also removes its
    // aliases and the list may shrink by more than one.
    for (int i = list->GetNumChildren() - 1; i >= 0; --i)
        if (i < list->GetNumChildren())
            RemoveItem(list->GetChild(i), true);
}

// CantDelete protects a list unless force is set. The node is taken out under the lock, announced
// while still alive and released at the end, so the caller's pointer must not be used after true
// is returned.
bool CTULibraryManager::RemoveLibrary(CTULibData* list, bool force)
{
    if (list == nullptr || (boolAttribute(list, "CantDelete") && !force))
        return false;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        if (auto* parent = list->GetParent())
            parent->RemoveChild(list);
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibraryLibraryRemoved(this, asList(list)); });
    const juce::ScopedLock lock(m_mDataProviderLock);
    list->Release();
    return true;
}

bool CTULibraryManager::ReplaceItemXml(const juce::Uuid& id, const juce::XmlElement& element)
{
    CTUItemData* item = nullptr;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        item = GetItem(id, {}, nullptr, true);
        if (item == nullptr)
            return false;
        // Replaced under the same lock as the lookup, so the item found is still in the tree when
        // its element changes.
        item->ReplaceXml(element);
    }
    // Called with the lock released because it notifies. It also stamps DateModified, so a date
    // brought by the new element is overwritten.
    UpdateItem(item, true);
    return true;
}

void CTULibraryManager::UpdateItem(CTULibData* item, bool notify)
{
    if (item == nullptr)
        return;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        // The stamp is itself an edit, so it goes before MarkEdited, which then covers it as well.
        StampNow(item, "DateModified");
        // The caller edited the element first, perhaps through a pointer it
        // kept: what was derived from it is stale.
        item->MarkEdited();
    }
    if (notify)
        Notify([&](CTULibraryListener& l) { l.OnTULibraryItemChanged(this, asItem(item)); });
}

bool CTULibraryManager::VerifyItem(CTULibData* item)
{
    // An alias is checked through its original, where the Invalid mark is kept, so one check
    // speaks for all aliases of the item.
    auto* original = asItem(item != nullptr ? item->GetOriginal(true) : nullptr);
    if (original == nullptr)
        return false;
    // Verify runs before the lock is taken; only the mark is written under it, so players need not
    // wait for the check.
    const bool valid = original->Verify();
    const juce::ScopedLock lock(m_mDataProviderLock);
    // A valid item has no Invalid attribute at all, so the mark disappears from the saved file
    // too.
    if (valid)
        original->GetXml()->removeAttribute("Invalid");
    else
        original->GetXml()->setAttribute("Invalid", 1);
    return valid;
}

void CTULibraryManager::UpdateLibrary(CTULibData* list)
{
    Notify([&](CTULibraryListener& l) { l.OnTULibraryLibraryChanged(this, asList(list)); });
}

// ---------------------------------------------------------------------------
// Source lists

juce::Uuid CTULibraryManager::AddNewSourceList(const juce::String& name, const juce::String& place,
                                               const juce::Uuid& parentId, const juce::Uuid& id)
{
    // The parent is chosen in steps: the folder asked for, then My Library, then the root. A null
    // ID comes back only if there is no root or the list could not be created.
    CTULibData* parent = GetFolderByID(parentId);
    if (parent == nullptr)
        parent = GetFolderByID(kMyLibraryFolderID);
    if (parent == nullptr)
        parent = m_pRoot;
    if (parent == nullptr)
        return juce::Uuid::null();
    auto* list = CreateSourceList(name, place, id);
    if (list == nullptr)
        return juce::Uuid::null();
    // The node is still outside the tree, so its element can be written without the lock.
    // AddPresetGuitarPrograms later replaces this layout with the one from its resource.
    list->GetXml()->setAttribute("TableHeaderLayout", sm_sDefaultHeaderLayout);
    AppendChild(parent, list);
    Notify([&](CTULibraryListener& l) { l.OnTULibraryLibraryAdded(this, list); });
    return list->GetID();
}

// The copy holds aliases of the chosen items, not copies of them. It is not put into the tree and
// nobody is told, so the caller owns it. An empty types array takes every item.
CTUListData* CTULibraryManager::DuplicateSourceList(CTULibData* list, const juce::StringArray& types)
{
    if (list == nullptr)
        return nullptr;
    const juce::ScopedLock lock(m_mDataProviderLock);
    auto* copy = dynamic_cast<CTUListData*>(CTULibData::CreateCopy(list, juce::Uuid::null()));
    if (copy == nullptr)
        return nullptr;
    int order = 0;
    for (int i = 0; i < list->GetNumChildren(); ++i)
    {
        auto* child = asItem(list->GetChild(i));
        if (child == nullptr || (!types.isEmpty() && !types.contains(child->GetType())))
            continue;
        // The new alias is given the ID of the entry it stands for, so entries can be matched
        // between the list and its duplicate.
        auto* alias = CTULibData::CreateAlias(child, child->GetID());
        if (isAutoChange(alias))
        {
            alias->Release();
            continue;
        }
        // Only entries that are kept use up a number, so no gaps arise: taking "Music" from Music,
        // Effect, Music gives the orders 0 and 1.
        alias->SetOrder(order++);
        copy->AddChild(alias);
    }
    return copy;
}

bool CTULibraryManager::MoveLibrary(CTULibData* list, CTULibData* newParent, CTULibData*)
{
    if (list == nullptr || newParent == nullptr)
        return false;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        // AddChild takes the list out of its parent and refuses a move into
        // the list's own subtree.
        if (!newParent->AddChild(list))
            return false;
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibraryChanged(this); });
    return true;
}

// Puts the named items, in the order of ids, right after the anchor, or at the front if the anchor
// is null. With A B C D, anchor C and ids C, B the result is A C B D.
void CTULibraryManager::ReorderSourceList(const juce::Uuid& listId, const juce::Uuid& anchorId,
                                          const juce::Array<juce::Uuid>& ids)
{
    auto* list = GetSourceListByID(listId);
    if (list == nullptr)
        return;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        CTULibData* anchor = nullptr;
        if (!anchorId.isNull())
        {
            anchor = list->GetChild(anchorId);
            // An anchor that is not in the list ends the call before anything has been moved.
            if (anchor == nullptr)
                return;
        }
        // The anchor may itself be among the items that move. It then steps back to the nearest
        // one that stays, from C over B to A in the example; running off the front leaves null,
        // which means the start of the list.
        while (anchor != nullptr && ids.contains(anchor->GetID()))
            anchor = anchor->GetPreviousSibling(false);

        // Children taken out keep their references while they wait here, and InsertChild puts them
        // back, so nothing may leave the block in between. IDs without a child are skipped.
        std::vector<CTULibData*> taken;
        for (const auto& id : ids)
            if (auto* child = list->GetChild(id))
            {
                list->RemoveChild(child);
                taken.push_back(child);
            }
        int index = 0;
        // The position is worked out after the removal, because taking items out shifts the
        // anchor.
        if (anchor != nullptr)
            for (int i = 0; i < list->GetNumChildren(); ++i)
                if (list->GetChild(i) == anchor)
                    index = i + 1;
        for (auto* child : taken)
            list->InsertChild(child, index++);
        for (int i = 0; i < list->GetNumChildren(); ++i)
            if (auto* item = asItem(list->GetChild(i)))
                item->SetOrder(isAutoChange(item) ? -1 : 0);
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibraryLibraryChanged(this, list); });
}

// Clears the icon of a list once its contents have changed. Online lists and those without an icon
// are left alone, so adding many items announces this change at most once.
void CTULibraryManager::CheckSourceListType(CTULibData* list)
{
    if (list == nullptr || attribute(list, "Place") == "Online" || attribute(list, "Icon").isEmpty())
        return;
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        list->GetXml()->setAttribute("Icon", juce::String());
    }
    Notify([&](CTULibraryListener& l) { l.OnTULibraryChanged(this); });
}

// Compares the exact type and not the family, so a list holding only "Effect_300" does not contain
// "Effect".
bool CTULibraryManager::IsTypeContained(const juce::String& type, CTULibData* list)
{
    if (!isSourceList(list))
        return false;
    for (int i = 0; i < list->GetNumChildren(); ++i)
        if (auto* item = asItem(list->GetChild(i)); item != nullptr && item->GetType() == type)
            return true;
    return false;
}

// Every one of the types must be present, unlike the single-type form, which asks for one. An
// empty array gives false.
bool CTULibraryManager::isTypeContained(const juce::StringArray& types, CTULibData* list)
{
    if (types.isEmpty() || !isSourceList(list))
        return false;
    for (const auto& type : types)
        if (!IsTypeContained(type, list))
            return false;
    return true;
}

// Numbers follow the position in each parent and start again at 1 for every parent. An auto-change
// item takes the count reached so far: ordinary, auto-change, ordinary gives 1, 1, 2. The node's
// children are then handled in the same way.
void CTULibraryManager::SetOrder(CTULibData* node)
{
    if (node == nullptr)
        return;
    int counter = 0;
    for (int i = 0; i < node->GetNumChildren(); ++i)
    {
        auto* child = node->GetChild(i);
        if (dynamic_cast<CTUItemData*>(child) == nullptr)
            continue;
        if (!isAutoChange(child))
            ++counter;
        child->SetOrder(counter);
    }
    for (int i = 0; i < node->GetNumChildren(); ++i)
        SetOrder(node->GetChild(i));
}

// ---------------------------------------------------------------------------
// Importing one file

CTULibData* CTULibraryManager::ImportAnItem(const juce::File& file, CTULibData* list, bool flag, bool notify)
{
    // The file's kind picks the reader: songs carry tags, while effects and QXR programs are XML.
    // Other kinds give null.
    const juce::String kind = CTUUtilities::GetFileType(file);
    if (kind == "Music")
        return importASong(file, list, flag, notify);
    if (kind == "Effect" || kind == "QXR")
        return internalImportAnItem(file, list, flag, notify);
    return nullptr;
}

// A path is accepted only if CarriableText leaves it unchanged. Otherwise the path in the saved
// library would differ from the real one and no longer lead to the file.
bool CTULibraryManager::CanKeepPath(const juce::File& file)
{
    const auto path = file.getFullPathName();
    return CGRVXmlFile::CarriableText(path) == path;
}

CTULibData* CTULibraryManager::importASong(const juce::File& file, CTULibData* list, bool, bool notify)
{
    if (!CanKeepPath(file))
        return nullptr;
    // One new ID serves as both ID and OriginalID, which makes the song an original.
    const juce::String id = textOf(CTUGuidManager::NewID());
    juce::XmlElement element(kTagItem);
    element.setAttribute("ID", id);
    element.setAttribute("OriginalID", id);
    element.setAttribute("Type", "Music");
    element.setAttribute("Path", file.getFullPathName());
    // The tags are read before a node exists, so a file that cannot be opened leaves nothing to
    // clean up.
    if (!UpdateSongAttributes(element))
        return nullptr;
    auto* item = CTULibData::CreateDataWithXml(element);
    if (item == nullptr)
        return nullptr;
    auto* result = AddItem(item, list, notify, true);
    if (result == nullptr)
        item->Release();
    return result;
}

// Reads the file's tags into the element. False means the file could not be opened, and the
// element is then unchanged.
bool CTULibraryManager::UpdateSongAttributes(juce::XmlElement& element)
{
    const juce::String path = element.getStringAttribute("Path");
    auto song = TUCreateAudioFile(path);
    if (song == nullptr)
        return false;
    // A tag that is empty removes its attribute, so reading a file again clears values it no
    // longer has.
    for (const char* name : kSongAttributes)
    {
        const juce::String value = CGRVXmlFile::CarriableText(song->GetMetaDataAsString(juce::String(name)));
        if (value.isNotEmpty())
            element.setAttribute(name, value);
        else
            element.removeAttribute(name);
    }
    // Comes after the loop, which may just have removed Name. The file name then takes its place,
    // so the song does not appear blank.
    if (element.getStringAttribute("Name").isEmpty())
        element.setAttribute("Name",
                             Tumbra::removeAudioFileExtension(juce::File(path).getFileName()));
    return true;
}

CTULibData* CTULibraryManager::internalImportAnItem(const juce::File& file, CTULibData* list, bool, bool notify)
{
    auto root = CGRVXmlFile::Read(file);
    if (root == nullptr)
        return nullptr;
    // Converted first, so that the ID read next is the one in the converted element.
    CTUDataCompatibleChecker::ConvertItemIfNeeded(root.get());
    const juce::Uuid id = Tumbra::IdentifierFromText(root->getStringAttribute("ID"));
    // A null ID needs no test here, because AddItem writes a new one when the attribute is empty.
    if (!id.isNull() && GetItem(id, CTUUtilities::GetFileType(file), nullptr, true) != nullptr)
    {
        // The program is already in the library: the file comes in as a
        // second program beside it.
        const juce::String fresh = textOf(CTUGuidManager::NewID());
        root->setAttribute("ID", fresh);
        root->setAttribute("OriginalID", fresh);
    }
    return AddItem(*root, list, notify, true);
}

// ---------------------------------------------------------------------------
// Search XML

juce::XmlElement* CTULibraryManager::CreateXmlFromSoruceList(CTULibData* list) const
{
    // The caller owns the element returned. It is a separate copy of the list with its entries, so
    // it can be used without the lock.
    if (list == nullptr || list->ReadXml() == nullptr)
        return nullptr;
    const juce::ScopedLock lock(m_mDataProviderLock);
    auto* result = new juce::XmlElement(*list->ReadXml());
    result->deleteAllChildElements();
    // Built from the end: prepending is immediate, appending walks the list.
    for (int i = list->GetNumChildren() - 1; i >= 0; --i)
    {
        auto* child = asItem(list->GetChild(i));
        if (child != nullptr && child->ReadXml() != nullptr)
            result->prependChildElement(CreateXmlOfListEntry(*child));
    }
    return result;
}

// An alias gets its own ID and that of its original written over the copied values, and the order
// comes from the node. AddListEntriesFromXml reads these three attributes when it turns entries
// back into aliases.
juce::XmlElement* CTULibraryManager::CreateXmlOfListEntry(const CTULibData& entry)
{
    auto* copy = new juce::XmlElement(*entry.ReadXml());
    if (!entry.IsOriginal())
    {
        copy->setAttribute("ID", textOf(entry.GetID()));
        copy->setAttribute("OriginalID", textOf(entry.GetOriginalID()));
    }
    copy->setAttribute("Order", entry.GetOrder());
    return copy;
}

CTUListData* CTULibraryManager::CreateSourceListFromXml(juce::XmlElement& element) const
{
    auto* list = CreateEmptySourceListFor(element);
    // The largest integer stands for no limit, so all entries are taken in one call. With no Item
    // child the entry is null and the list stays empty.
    if (list != nullptr)
        AddListEntriesFromXml(*list, element.getChildByName(kTagItem), std::numeric_limits<int>::max());
    return list;
}

// The list has a new ID but takes over the OriginalID of the element, so it can be traced to the
// list it was made from. It is not attached to the tree, and the caller owns it.
CTUListData* CTULibraryManager::CreateEmptySourceListFor(const juce::XmlElement& element) const
{
    juce::XmlElement listElement(kTagLibrary);
    listElement.setAttribute("ID", textOf(CTUGuidManager::NewID()));
    listElement.setAttribute("OriginalID", element.getStringAttribute("OriginalID"));
    listElement.setAttribute("Name", "Temp");
    return dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(listElement));
}

// Handles up to count entries and returns the first one not yet handled, or null at the end, so a
// long list can be filled in portions. 250 entries with a count of 100 need three calls.
juce::XmlElement* CTULibraryManager::AddListEntriesFromXml(CTUListData& list, juce::XmlElement* entry, int count) const
{
    auto* child = entry;
    for (; child != nullptr && count > 0; child = child->getNextElementWithTagName(kTagItem), --count)
    {
        CTUDataCompatibleChecker::ConvertItemIfNeeded(child);
        const juce::Uuid original = Tumbra::IdentifierFromText(child->getStringAttribute("OriginalID"));
        auto* item = GetItem(original, child->getStringAttribute("Type"), nullptr, true);
        // An entry whose original is not in the library is passed over. It still uses up one of
        // count, because the loop header does the counting.
        if (item == nullptr)
            continue;
        auto* alias = CTULibData::CreateAlias(item, Tumbra::IdentifierFromText(child->getStringAttribute("ID")));
        if (isAutoChange(alias))
        {
            alias->Release();
            continue;
        }
        // An entry without Order gets -1.
        alias->SetOrder(child->hasAttribute("Order") ? CGRVNumberText::ReadInteger(child->getStringAttribute("Order")) : -1);
        list.AddChild(alias);
    }
    return child;
}

// ---------------------------------------------------------------------------
// Files

juce::String CTULibraryManager::GetLibraryFilePath(bool second)
{
    return applicationDataFile(second ? "Libraries2.xml" : "Libraries.xml");
}

juce::String CTULibraryManager::getIIILibraryFilePath()
{
    return applicationDataFile("Libraries3.xml");
}

juce::String CTULibraryManager::GetLibraryCacheFilePath()
{
    return applicationDataFile(".Libraries.xml");
}

juce::String CTULibraryManager::getIIILibraryCacheFilePath()
{
    return applicationDataFile(".Libraries3.xml");
}

int CTULibraryManager::Load()
{
    // Keeps a save from running while the tree is being replaced. The steps depend on their order:
    // the selection needs the tree, and CheckLibrary may remove the selected list and then chooses
    // another.
    const juce::ScopedLock lock(sm_mCritical);
    const int result = LoadLibrary();
    RestoreSettingsFromPreferences();
    CheckLibrary();
    return result;
}

void CTULibraryManager::run()
{
    const int result = Load();
    // Only a load from a recovery copy or from the template is reported. The texts are fetched
    // here and captured by value, so the later callback does not touch this object.
    const char* key = result == LoadedFromCache      ? "AlertDialogWindow_DataHasBeenLoadedFromCache_Message"
                      : result == LoadedFromTemplate ? "AlertDialogWindow_DamagedLibrary_Message"
                                                     : nullptr;
    if (key == nullptr)
        return;
    // The box belongs to the message thread; this runs on the manager's own.
    juce::MessageManager::callAsync([message = localized(key), button = localized("Common_Action_OK")] {
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Tumbra", message, button);
    });
}

// Ownership passes to the caller as a raw pointer, and LoadLibrary puts it straight back under a
// unique_ptr. Null if the template cannot be loaded.
juce::XmlElement* CTULibraryManager::LoadInitialLibraryXml()
{
    return loadResource("Libraries2_Template").release();
}

namespace
{
// A large collection's library is tens of megabytes: more than the XML
// reader's general bound for outside documents.
constexpr std::size_t kMaxLibraryBytes = std::size_t(1) << 30;

// Reads with the library's own bound where the reader takes one.
template <class Reader = CGRVXmlFile>
auto readLibraryFile(const juce::File& file, int) -> decltype(Reader::Read(file, kMaxLibraryBytes))
{
    return Reader::Read(file, kMaxLibraryBytes);
}

// Callers pass 0, an int, so the overload above is preferred while its return type is valid. If
// Read takes no size bound, that overload drops out and the conversion to long leads here.
template <class Reader = CGRVXmlFile>
auto readLibraryFile(const juce::File& file, long)
{
    return Reader::Read(file);
}

// The elements under an element, itself included: what a load's index of
// the nodes it built will hold at most.
int countElements(const juce::XmlElement& element)
{
    int count = 1;
    for (auto* child : element.getChildIterator())
        count += countElements(*child);
    return count;
}

// Keeps a library file that does not parse beside it, so that the next save
// cannot destroy what the user may still recover.
juce::File keepDamagedFile(const juce::File& file)
{
    // Tries ".damaged", then ".damaged.2", ".damaged.3" and so on, so files kept earlier are not
    // overwritten. An empty File is returned when the move fails.
    juce::File target(file.getFullPathName() + ".damaged");
    for (int n = 2; target.exists(); ++n)
        target = juce::File(file.getFullPathName() + ".damaged." + juce::String(n));
    return file.moveFileTo(target) ? target : juce::File();
}
} // namespace

void CTULibraryManager::keepAside(const juce::File& file, bool recoveryCopy)
{
    const auto kept = keepDamagedFile(file);
    // Only files that were really moved are recorded, with the old place, the new one and whether
    // it was a recovery copy.
    if (kept != juce::File())
        m_keptAside.push_back({ file, kept, recoveryCopy });
}

int CTULibraryManager::LoadLibrary()
{
    // Emptied first, so the list describes this load alone.
    m_keptAside.clear();
    int result = LoadedFromCache;
    const juce::File cache(getIIILibraryCacheFilePath());
    std::unique_ptr<juce::XmlElement> document = readLibraryFile(cache, 0);
    if (document == nullptr)
    {
        // The quit deletes the copy once the library is saved: one that does
        // not read goes aside first, with the changes it may hold.
        if (cache.existsAsFile())
            keepAside(cache, true);
        // The order is the order of preference. Only the first file that exists is read.
        const std::pair<juce::String, int> candidates[] = { { getIIILibraryFilePath(), LoadedFromLibraryFile },
                                                            { GetLibraryCacheFilePath(), LoadedFromCache },
                                                            { GetLibraryFilePath(false), LoadedFromLibraryFile },
                                                            { GetLibraryFilePath(true), LoadedFromLibraryFile } };
        // Stays like this if no file exists or the one found cannot be read.
        result = LoadedFromTemplate;
        for (const auto& [path, candidateResult] : candidates)
        {
            const juce::File file(path);
            if (!file.existsAsFile())
                continue;
            document = readLibraryFile(file, 0);
            if (document != nullptr)
                result = candidateResult;
            else
                keepAside(file, path == GetLibraryCacheFilePath());
            // Left after the first existing file even if it did not parse, so an older library
            // does not come up in place of a damaged newer one; the template is used instead.
            break;
        }
        if (document == nullptr)
            document.reset(LoadInitialLibraryXml());
    }
    // Without even a template the function returns before the old tree is released, so whatever
    // was loaded earlier stays.
    if (document == nullptr)
        return result;

    auto* libraries = document->getChildByName(kTagLibraries);
    if (libraries == nullptr)
        libraries = document->createNewChildElement(kTagLibraries);
    // Cleared first, so a file without a Version element has an empty version, which presetsAreOld
    // counts as old.
    m_sFileVersion = {};
    if (auto* version = document->getChildByName("Version"))
        m_sFileVersion = version->getStringAttribute("Version");
    // Read here because the element is handed over to BuildTree below. CheckLibrary acts on it
    // after the load.
    m_bRequirePresets = libraries->getBoolAttribute("RequirePresets");

    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        if (m_pRoot != nullptr)
            m_pRoot->Release();
        // Set to null so that FindData, which starts at the root, finds no root to search until
        // the new one is in place.
        m_pRoot = nullptr;
    }
    m_loadIndex.clear();
    m_loadIndex.reserve(static_cast<std::size_t>(countElements(*libraries)));
    // Detached without being deleted, so that the unique_ptr on the next line can own it. Left in
    // the document, it would be deleted twice.
    document->removeChildElement(libraries, false);
    BuildTree(std::unique_ptr<juce::XmlElement>(libraries), nullptr);
    // The index holds bare pointers without references, so it is emptied before later edits can
    // release the nodes.
    m_loadIndex = {};
    const juce::ScopedLock lock(m_mDataProviderLock);
    // Numbering follows the position of the children, so it has to wait until the tree is
    // complete.
    SetOrder(m_pRoot);
    return result;
}

// Finds originals by the text of their ID. An alias ends the search on its branch, so an alias is
// not returned. A null start means the root, and without one the result is null.
CTULibData* CTULibraryManager::FindData(const juce::String& idText, CTULibData* start) const
{
    if (start == nullptr)
        start = m_pRoot;
    if (start == nullptr || !start->IsOriginal())
        return nullptr;
    if (start->ReadXml()->getStringAttribute("ID") == idText)
        return start;
    for (int i = 0; i < start->GetNumChildren(); ++i)
        if (auto* found = FindData(idText, start->GetChild(i)))
            return found;
    return nullptr;
}

// BuildTree consumes the element it is given and strips its children, so it works on a copy and
// the caller's element stays whole.
void CTULibraryManager::CreateDataTreeFromXml(juce::XmlElement& element, CTULibData* parent)
{
    BuildTree(std::make_unique<juce::XmlElement>(element), parent);
}

// Hashes the UTF-8 bytes without copying them. Equal strings have equal bytes, which the map needs
// so that equal keys get equal hashes.
std::size_t CTULibraryManager::TextHash::operator()(const juce::String& text) const noexcept
{
    return std::hash<std::string_view> {}(
        std::string_view(text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void CTULibraryManager::BuildTree(std::unique_ptr<juce::XmlElement> element, CTULibData* parent)
{
    BuildTree(std::move(element), parent, attribute(parent, "MasterLibrary"));
}

// The family of the parent decides what an item becomes: with an empty one it is an alias,
// otherwise an original. It is passed along so it is not read again for each child. The element is
// consumed, and a node without a parent becomes the root.
void CTULibraryManager::BuildTree(std::unique_ptr<juce::XmlElement> element, CTULibData* parent,
                                  const juce::String& master)
{
    static const juce::Identifier kOriginalID("OriginalID");
    CTULibData* node = nullptr;
    std::vector<std::unique_ptr<juce::XmlElement>> children;
    if (element->hasTagName(kTagItem) && master.isEmpty())
    {
        juce::String originalText = element->getStringAttribute("OriginalID");
        // An entry that names no original is looked up by its own ID.
        if (originalText.isEmpty())
            originalText = element->getStringAttribute("ID");
        auto found = m_loadIndex.find(originalText);
        // The index holds what this load built; a tree built before is walked.
        auto* original = asItem(found != m_loadIndex.end() ? found->second : FindData(originalText));
        if (original == nullptr)
            return; // an alias whose original is not (yet) in the library
        // The alias takes only its ID from the element. Everything else it shows comes from the
        // original, so other attributes of the entry are not used.
        node = CTULibData::CreateAlias(original, Tumbra::IdentifierFromText(element->getStringAttribute("ID")));
    }
    else
    {
        CTUDataCompatibleChecker::ConvertItemIfNeeded(element.get());
        // An original has to refer to itself, so a different OriginalID in the file is
        // overwritten. This follows the conversion so that it uses the ID the element finally has.
        element->setAttribute(kOriginalID, element->getStringAttribute("ID"));
        if (!element->hasTagName(kTagItem))
        {
            // A folder or a list keeps no children in its own element. They
            // are taken out from the front, which the framework does at once.
            while (auto* child = element->getFirstChildElement())
            {
                // The element lets go of the child without deleting it, and the vector becomes its
                // owner.
                element->removeChildElement(child, false);
                children.emplace_back(child);
            }
        }
        // Copied now, because the element is moved away on the next line and can no longer be
        // read.
        const juce::String idText = element->getStringAttribute("ID");
        node = CTULibData::AdoptDataWithXml(std::move(element));
        if (node == nullptr)
            return;
        // What FindData finds: the originals built so far, by their "ID".
        m_loadIndex.emplace(idText, node);
    }

    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        if (parent != nullptr)
            parent->AddChild(node);
        else
        {
            // Only a node that can hold children may become the root. Another kind is released,
            // and its children are not built.
            auto* root = dynamic_cast<CTUListData*>(node);
            if (root == nullptr)
            {
                node->Release();
                return;
            }
            m_pRoot = root;
        }
    }
    if (children.empty())
        return;
    // Read once for all children of this node. They are built in document order, which is what
    // lets aliases find the originals in a master list standing before them.
    const juce::String nodeMaster = attribute(node, "MasterLibrary");
    for (auto& child : children)
        BuildTree(std::move(child), node, nodeMaster);
}

namespace
{
// The element of a node with its subtree, children built from the end.
juce::XmlElement* elementOfTree(const CTULibData* node)
{
    juce::XmlElement* element = nullptr;
    if (node->IsOriginal())
        element = new juce::XmlElement(*node->ReadXml());
    else
    {
        // An alias is written as no more than its tag, its ID and its original's ID, so an item's
        // data is saved once, with the original. BuildTree joins them again at the next load.
        element = new juce::XmlElement(node->ReadXml()->getTagName());
        element->setAttribute("ID", textOf(node->GetID()));
    }
    element->setAttribute("OriginalID", textOf(node->GetOriginalID()));
    // Each child is put in front of those already there, so going backwards leaves them in tree
    // order.
    for (int i = node->GetNumChildren() - 1; i >= 0; --i)
        element->prependChildElement(elementOfTree(node->GetChild(i)));
    return element;
}
} // namespace

void CTULibraryManager::CreateXmlFromDataTree(CTULibData* node, juce::XmlElement* parentElement) const
{
    if (node == nullptr || parentElement == nullptr)
        return;
    // The parent element takes ownership of the new one.
    parentElement->addChildElement(elementOfTree(node));
}

bool CTULibraryManager::Save(const juce::String& path, juce::String* error)
{
    const juce::ScopedLock lock(sm_mCritical);
    // Listeners are told before the tree is read, so that what they still write into it goes into
    // this save.
    Notify([&](CTULibraryListener& l) { l.OnTULibraryAboutToSave(this); });

    juce::XmlElement document("Root");
    document.createNewChildElement("Version")->setAttribute("Version", kLibraryVersion);
    {
        // The lock covers only the turning of the tree into a separate document. The file is
        // written after it is released, so players do not wait for the disk.
        const juce::ScopedLock treeLock(m_mDataProviderLock);
        if (m_pRoot != nullptr)
            CreateXmlFromDataTree(m_pRoot, &document);
    }
    // The mark asks for presets to be added after a load. Saved again, it would bring them in at
    // each start.
    if (auto* libraries = document.getChildByName(kTagLibraries))
        libraries->removeAttribute("RequirePresets");
    return CGRVXmlFile::Write(document, juce::File(path), error);
}

void CTULibraryManager::RestoreSettingsFromPreferences()
{
    // All Effects is the default if nothing was stored or there are no preferences. It is also
    // tried if the stored list no longer exists.
    juce::String selected = textOf(kAllEffectsID);
    if (auto* preferences = Preferences::sm_pInstance)
        selected = preferences->GetStringAttribute("LibraryManager", "Library", "SelectedLibrary", selected);
    if (!SetSelectedLibraryByID(Tumbra::IdentifierFromText(selected), false))
        if (auto* allEffects = GetSourceListByID(kAllEffectsID))
            SetSelectedLibrary(allEffects, false);
}

void CTULibraryManager::SaveSettingsIntoPreferences()
{
    const juce::Uuid selected = GetSelectedLibraryID();
    // No selection is stored as All Effects, so the next start has a list to look for.
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute("LibraryManager", "Library", "SelectedLibrary",
                                  textOf(selected.isNull() ? kAllEffectsID : selected));
}

// ---------------------------------------------------------------------------
// The check after loading

void CTULibraryManager::CheckLibrary()
{
    // The order of the steps matters. Folders come first because lists are put into them, old
    // presets go before current ones are added, and the selection is checked last because the
    // steps before it may have removed the selected list.
    if (m_pRoot == nullptr)
        return;
    auto setLocalizedKey = [this](CTULibData* node, const char* key) {
        const juce::ScopedLock lock(m_mDataProviderLock);
        node->GetXml()->setAttribute("LocalizedKey", key);
    };

    for (const auto& row : sm_amSpecialFolderData)
    {
        // An existing folder only has its key refreshed and keeps its other attributes; a missing
        // one is made if its row asks for it.
        if (auto* folder = GetFolderByID(idOf(row.id)))
            setLocalizedKey(folder, row.localizedKey);
        else if (row.create)
            CreateSpecialNode(row, true);
    }
    // familyOf gives "QXR" and not "GRem", so with the old value GetMasterSourceList would not
    // find this list. It has to be changed before the QXR presets are added below.
    if (auto* allQXRs = GetSourceListByID(kAllQXRsID); allQXRs != nullptr && attribute(allQXRs, "MasterLibrary") == "GRem")
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        allQXRs->GetXml()->setAttribute("MasterLibrary", "QXR");
    }

    RemoveOldPresetGuitarPrograms();
    RemoveOldPresetQXRPrograms();

    // The patterns are added whenever a load finds the list empty, so a list the user has emptied
    // is filled again.
    if (auto* rhythm = GetOrCreateSpecial(kRhythmPatternsID); rhythm != nullptr && rhythm->GetNumChildren() == 0)
        AddPresetRhythmPatterns();
    if (m_bRequirePresets)
    {
        AddPresetGuitarPrograms();
        AddPresetQXRPrograms();
        // Cleared so that a second check in the same session does not add the presets again.
        m_bRequirePresets = false;
    }

    // Runs after the presets, which create the lists they need themselves. Lists still missing are
    // made here if their row asks for it.
    for (const auto& row : sm_amSpecialSourceListData)
    {
        if (auto* list = GetSourceListByID(idOf(row.id)))
            setLocalizedKey(list, row.localizedKey);
        else if (row.create)
            CreateSpecialNode(row, false);
    }

    auto* myLibrary = GetFolderByID(kMyLibraryFolderID);
    // The old folder moves only if it is not already in My Library, so later loads do not announce
    // a change again.
    if (auto* old = GetFolderByID(kOldProgramsFolderID); old != nullptr && myLibrary != nullptr
                                                           && old->GetParent() != myLibrary)
        MoveLibrary(old, myLibrary, nullptr);

    if (auto* online = GetOrCreateSpecial(kTumbraNetID))
    {
        auto* parent = online->GetParent();
        if (parent != nullptr && parent->GetOriginalID() != kTumbraNetHomeID)
        {
            const juce::ScopedLock lock(m_mDataProviderLock);
            parent->RemoveChild(online);
            // The list becomes the root's second child, or the first when the root has no other:
            // with no children left the smaller of 1 and 0 is 0. Its reference stays with it
            // between the removal and the insertion.
            m_pRoot->InsertChild(online, juce::jmin(1, m_pRoot->GetNumChildren()));
            // The folder the list came from is dropped if it is now empty. The root, and a folder
            // without a parent, are left alone.
            if (parent != m_pRoot && parent->GetNumChildren() == 0 && parent->GetParent() != nullptr)
            {
                parent->GetParent()->RemoveChild(parent);
                parent->Release();
            }
        }
    }

    // The folder goes with whatever it still holds, and listeners are not told, because
    // RemoveLibrary is not used here.
    if (auto* obsolete = GetFolderByID(kOldObsoleteFolderID))
    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        if (auto* parent = obsolete->GetParent())
            parent->RemoveChild(obsolete);
        obsolete->Release();
    }

    // Placed in rising order, so that putting one node in its place does not push away those
    // placed before it.
    const std::pair<juce::Uuid, int> placed[] = { { kGuitarProgramsFolderID, 0 },
                                                  { kQXRPresetsID, 1 },
                                                  { kRhythmPatternsID, 2 } };
    for (const auto& [id, index] : placed)
        if (auto* node = GetOrCreateSpecial(id); node != nullptr && node->GetParent() != nullptr)
        {
            const juce::ScopedLock lock(m_mDataProviderLock);
            node->GetParent()->ReorderChild(node, index);
        }

    {
        const juce::ScopedLock lock(m_mDataProviderLock);
        // Runs after the presets have been added, so the effects that came with them are in the
        // list passed here too.
        CTUDataCompatibleChecker::ConvertWrongEffectPresets(GetMasterSourceList("Effect"), m_sFileVersion,
                                                           kLibraryVersion);
    }

    // The manager's own reference keeps the selected node alive even after it has left the tree,
    // so a null test is not enough. Looking its ID up again shows whether that very node is still
    // there.
    if (m_pSelectedLibrary == nullptr || GetLibraryByID(m_pSelectedLibrary->GetOriginalID()) != m_pSelectedLibrary)
        if (auto* allEffects = GetSourceListByID(kAllEffectsID))
            SetSelectedLibrary(allEffects, false);
}

namespace
{
// Presets older than this version are replaced by the current ones.
bool presetsAreOld(const juce::String& fileVersion)
{
    // Compares text, not numbers. "0.2.9" counts as old and "3.05.0" does not, while an empty
    // version, from a file without one, counts as old.
    return juce::String("0.3.0").compare(fileVersion) > 0;
}
} // namespace

void CTULibraryManager::RemoveOldPresetGuitarPrograms()
{
    if (!presetsAreOld(m_sFileVersion))
        return;
    auto* folder = GetFolderByID(kGuitarProgramsFolderID);
    if (folder == nullptr)
        return;
    for (int l = folder->GetNumChildren() - 1; l >= 0; --l)
    {
        auto* list = folder->GetChild(l);
        // Removing the original takes it out of its master list and its aliases out of every list,
        // this one included. The list can therefore shrink by more than one, and the index is
        // tested again.
        for (int i = list->GetNumChildren() - 1; i >= 0; --i)
            if (i < list->GetNumChildren())
                RemoveItem(list->GetChild(i)->GetOriginal(true), false);
        RemoveLibrary(list, false);
    }
    // The folder's row marks it as not deletable, so force is needed. CheckLibrary creates it
    // again when it puts the standard nodes in place.
    RemoveLibrary(folder, true);
}

void CTULibraryManager::RemoveOldPresetQXRPrograms()
{
    if (!presetsAreOld(m_sFileVersion))
        return;
    auto* list = GetSourceListByID(kQXRPresetsID);
    if (list == nullptr)
        return;
    // The same walk as for the guitar programs, but with a single list instead of a folder of
    // lists.
    for (int i = list->GetNumChildren() - 1; i >= 0; --i)
        if (i < list->GetNumChildren())
            RemoveItem(list->GetChild(i)->GetOriginal(true), false);
    RemoveLibrary(list, false);
}

void CTULibraryManager::AddPresetRhythmPatterns()
{
    auto resource = loadResource("PresetRhythmPatterns");
    if (resource == nullptr)
        return;
    auto* allMusic = GetOrCreateSpecial(kAllMusicID);
    auto* rhythm = GetOrCreateSpecial(kRhythmPatternsID);
    if (allMusic == nullptr || rhythm == nullptr)
        return;
    for (auto* element : resource->getChildIterator())
    {
        element->setAttribute("StartOffset", 0);
        // Rewritten through ReadInteger so that the attribute holds a plain whole number.
        element->setAttribute("EndOffset", CGRVNumberText::ReadInteger(element->getStringAttribute("EndOffset")));
        const juce::Uuid id = Tumbra::IdentifierFromText(element->getStringAttribute("ID"));
        // A pattern that is already in All Music is used as it is. Otherwise AddItem puts it there
        // and, since that list has a family, returns the original and makes no alias.
        CTULibData* item = allMusic->GetChild(id);
        if (item == nullptr)
            item = AddItem(*element, allMusic, true, true);
        // Searched by the original's ID, because the entries of this list are aliases. That keeps
        // a pattern from being listed twice.
        if (item != nullptr && rhythm->SearchItemByOriginalID(item->GetID()) == nullptr)
            AddItem(item, rhythm, true, true);
    }
    const juce::ScopedLock lock(m_mDataProviderLock);
    rhythm->GetXml()->setAttribute("TableHeaderLayout", resource->getStringAttribute("TableHeaderLayout"));
}

void CTULibraryManager::AddPresetGuitarPrograms()
{
    auto resource = loadResource("PresetGuitarPrograms");
    auto* originals = resource != nullptr ? resource->getChildByName("Original") : nullptr;
    auto* sourceLists = resource != nullptr ? resource->getChildByName("SourceLists") : nullptr;
    // Both sections are needed, as the lists only refer to the programs in the first one.
    if (originals == nullptr || sourceLists == nullptr)
        return;
    auto* allEffects = GetOrCreateSpecial(kAllEffectsID);
    auto* folder = GetOrCreateSpecial(kGuitarProgramsFolderID);
    if (allEffects == nullptr || folder == nullptr)
        return;

    for (auto* element : originals->getChildIterator())
    {
        // A program that is already present is replaced by the one from the resource, and its
        // aliases go with it. The QXR presets differ here: they keep the existing program.
        if (auto* existing = allEffects->GetChild(Tumbra::IdentifierFromText(element->getStringAttribute("ID"))))
            RemoveItem(existing, false);
        AddItem(*element, allEffects, true, true);
    }
    for (auto* listElement : sourceLists->getChildIterator())
    {
        const juce::Uuid listId = AddNewSourceList(listElement->getStringAttribute("Name"), "Local",
                                                   kGuitarProgramsFolderID,
                                                   Tumbra::IdentifierFromText(listElement->getStringAttribute("ID")));
        auto* list = GetSourceListByID(listId);
        if (list == nullptr)
            continue;
        const juce::ScopedLock lock(m_mDataProviderLock);
        // Overwrites what AddNewSourceList has just set, the default column layout included.
        for (const char* name : { "ID", "OriginalID", "Icon", "TableHeaderLayout" })
            list->GetXml()->setAttribute(name, listElement->getStringAttribute(name));
        int order = 0;
        for (auto* itemElement : listElement->getChildWithTagNameIterator(kTagItem))
        {
            // The empty type makes GetItem search the whole tree. The originals were added above,
            // so they are found here; an entry without one is skipped.
            auto* original = GetItem(Tumbra::IdentifierFromText(itemElement->getStringAttribute("OriginalID")), {},
                                     nullptr, true);
            if (original == nullptr)
                continue;
            auto* alias = CTULibData::CreateAlias(original,
                                                  Tumbra::IdentifierFromText(itemElement->getStringAttribute("ID")));
            // Only ordinary entries use up a number, so auto-change ones leave no gap. The alias
            // goes in directly, without a notification for each entry.
            alias->SetOrder(isAutoChange(alias) ? -1 : order++);
            list->AddChild(alias);
        }
    }
}

void CTULibraryManager::AddPresetQXRPrograms()
{
    auto resource = loadResource("PresetQXRPrograms");
    auto* templates = resource != nullptr ? resource->getChildByName("Templates") : nullptr;
    if (templates == nullptr)
        return;
    auto* allQXRs = GetOrCreateSpecial(kAllQXRsID);
    auto* presets = GetOrCreateSpecial(kQXRPresetsID);
    if (allQXRs == nullptr || presets == nullptr)
        return;
    for (auto* element : templates->getChildIterator())
    {
        // A program that is already in All QXRs stays there unchanged, and only an alias is added
        // to the presets. For a new one a single AddItem call does both: the original goes to All
        // QXRs and its alias to the presets.
        if (auto* existing = allQXRs->GetChild(Tumbra::IdentifierFromText(element->getStringAttribute("ID"))))
            AddItem(existing, presets, false, true);
        else
            AddItem(*element, presets, true, true);
    }
    const juce::ScopedLock lock(m_mDataProviderLock);
    presets->GetXml()->setAttribute("TableHeaderLayout", templates->getStringAttribute("TableHeaderLayout"));
}
