#pragma once

#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"
#include "library/TULibData.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

class CTULibraryManager;

// How the effect manager, the song player and the marker sequencer reach
// library items, also from threads other than the message thread. Callers on
// other threads hold the data-provider lock around every call; an item they
// got is retained and stays valid until they give it back, even when the
// library removes it meanwhile.
class CTUDataProvider
{
public:
    virtual ~CTUDataProvider() = default;
    // The item with that own ID in the list (anywhere when listId is null),
    // retained; give it back with DataProviderReleaseItem.
    virtual CTUItemData* DataProviderGetItem(const juce::Uuid& id, const juce::Uuid& listId) = 0;
    virtual void DataProviderReleaseItem(CTULibData* item) = 0;
    // A detached copy with a new ID that names the library item as its
    // original; the caller owns it.
    virtual CTUItemData* DataProviderCopyItem(const juce::Uuid& id, const juce::Uuid& listId) = 0;
    virtual CTUItemData* DataProviderGetPreviousItemInActiveSourceList(const juce::Uuid& id, const juce::String& type,
                                                                       bool wrap) = 0;
    virtual CTUItemData* DataProviderGetNextItemInActiveSourceList(const juce::Uuid& id, const juce::String& type,
                                                                   bool wrap) = 0;
    virtual juce::Uuid DataProviderGetSelectedLibraryID() = 0;
    virtual void DataProviderUpdateItem(CTUItemData* item) = 0;
    virtual void GetDataProviderLock() = 0;
    virtual void ReleaseDataProviderLock() = 0;
};

// What the library tells its views and savers. Calls are synchronous, on the
// thread that made the change, after the change is complete; no library lock
// is held while a listener runs.
class CTULibraryListener
{
public:
    virtual ~CTULibraryListener() = default;
    virtual void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) {}
    virtual void OnTULibraryChanged(CTULibraryManager*) {}
    virtual void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData*) {}
    virtual void OnTULibraryLibraryAdded(CTULibraryManager*, CTUListData*) {}
    virtual void OnTULibraryLibraryRemoved(CTULibraryManager*, CTUListData*) {}
    virtual void OnTULibraryItemAdded(CTULibraryManager*, CTUListData* /*list*/, CTUItemData* /*item*/) {}
    virtual void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData* /*list*/, CTUItemData* /*item*/) {}
    virtual void OnTULibraryItemChanged(CTULibraryManager*, CTUItemData*) {}
    virtual void OnTULibraryActiveSourceListChanged(CTULibraryManager*, CTUListData*) {}
    virtual void OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid&) {}
    virtual void OnTULibraryAboutToSave(CTULibraryManager*) {}
};

// The music library: the tree of folders, source lists and items, its fixed
// nodes, the selection, the edits, the library file with its cache and the
// repairs after loading, and the data provider of the players.
//
// Locks. The message thread makes every edit. Edits change nodes under the
// data-provider lock, the one lock that readers on other threads hold, so
// they never see half an edit; the lock is left before any listener runs, so
// a listener that takes another manager's lock (the song player's) never
// nests it inside the library's. The listener list's own lock (the tree
// lock) guards only the list. Load and Save hold the singleton's class lock.
class CTULibraryManager : public CGRVSingleton<CTULibraryManager>,
                          public CGRVListenerOwner<CTULibraryListener>,
                          public CTUDataProvider,
                          public juce::Thread
{
public:
    // One row of the fixed folders and source lists.
    struct SpecialData
    {
        const char* id;
        const char* name;
        const char* place;
        const char* localizedKey;
        const char* parent;
        const char* masterLibrary;
        const char* icon;
        bool cantDelete;
        bool cantEdit;
        bool cantEditName;
        bool cantMove;
        bool create;
    };
    static const SpecialData sm_amSpecialFolderData[3];
    static const SpecialData sm_amSpecialSourceListData[9];
    static const juce::String sm_sDefaultHeaderLayout;

    // The identifiers other parts address the fixed nodes by.
    static const juce::Uuid kLocalFolderID;
    static const juce::Uuid kMyLibraryFolderID;
    static const juce::Uuid kGuitarProgramsFolderID;
    static const juce::Uuid kAllMusicID;
    static const juce::Uuid kAllEffectsID;
    static const juce::Uuid kAllQXRsID;
    static const juce::Uuid kTumbraNetID;
    static const juce::Uuid kRhythmPatternsID;
    static const juce::Uuid kQXRPresetsID;
    static const juce::Uuid kMyDownloadsID;
    static const juce::Uuid kMyRecordingsID;
    static const juce::Uuid kITunesLibraryID;

    // The version every saved file carries.
    static const char* const kLibraryVersion;

    ~CTULibraryManager() override;

    juce::CriticalSection* ObtainCriticalSection() override { return &m_mDataProviderLock; }

    // --- tree, fixed nodes, lookups ---------------------------------------
    CTUListData* GetRoot() const noexcept { return m_pRoot; }

    [[nodiscard]] static CTUListData* CreateFolder(const juce::String& name, const juce::Uuid& id);
    [[nodiscard]] static CTUListData* CreateSourceList(const juce::String& name, const juce::String& place,
                                                       const juce::Uuid& id);
    CTUListData* CreateSpecialFolder(const juce::Uuid& id);
    CTUListData* CreateSpecialSourceList(const juce::Uuid& id);
    CTUListData* GetSpecialSourceListByID(const juce::Uuid& id, bool create);

    CTULibData* GetLibraryByID(const juce::Uuid& id, CTULibData* start = nullptr, bool recursive = true) const;
    CTUListData* GetFolderByID(const juce::Uuid& id, CTULibData* start = nullptr, bool recursive = true) const;
    CTUListData* GetSourceListByID(const juce::Uuid& id, CTULibData* start = nullptr, bool recursive = true) const;
    CTUListData* GetMasterSourceList(const juce::String& type, CTULibData* start = nullptr) const;
    CTUItemData* GetItem(const juce::Uuid& id, const juce::String& type, CTULibData* list, bool recursive) const;

    // --- selection -------------------------------------------------------
    void SetSelectedLibrary(CTULibData* list, bool force);
    bool SetSelectedLibraryByID(const juce::Uuid& id, bool force);
    juce::Uuid GetSelectedLibraryID() const;
    CTULibData* GetSelectedLibrary() const noexcept { return m_pSelectedLibrary; }
    CTUListData* GetSelectedSourceList(bool editableOnly) const;
    void SetActiveSourceList(CTULibData* list);
    CTULibData* GetActiveSourceList() const noexcept { return m_pActiveSourceList; }
    void SetSelectedItem(const juce::Uuid& id);
    CTUItemData* GetSelectedItem() const noexcept { return m_pSelectedItem; }
    void RequireShowItem(const juce::Uuid& id);

    // --- data provider ---------------------------------------------------
    CTUItemData* DataProviderGetItem(const juce::Uuid& id, const juce::Uuid& listId) override;
    void DataProviderReleaseItem(CTULibData* item) override;
    CTUItemData* DataProviderCopyItem(const juce::Uuid& id, const juce::Uuid& listId) override;
    CTUItemData* DataProviderGetPreviousItemInActiveSourceList(const juce::Uuid& id, const juce::String& type,
                                                               bool wrap) override;
    CTUItemData* DataProviderGetNextItemInActiveSourceList(const juce::Uuid& id, const juce::String& type,
                                                           bool wrap) override;
    juce::Uuid DataProviderGetSelectedLibraryID() override { return GetSelectedLibraryID(); }
    void DataProviderUpdateItem(CTUItemData* item) override { UpdateItem(item, true); }
    void GetDataProviderLock() override { m_mDataProviderLock.enter(); }
    // A detached copy with a new ID whose original is the item; the caller owns it.
    [[nodiscard]] static CTUItemData* CopyItem(CTULibData* item);
    void ReleaseDataProviderLock() override { m_mDataProviderLock.exit(); }

    // --- items and source lists --------------------------------------------
    // An original goes into the master list of its family (taking over the
    // caller's reference), and into a user list as a new alias. The alias
    // when one was made, else the original when it was added, else null.
    CTULibData* AddItem(CTULibData* item, CTULibData* list, bool notify, bool check);
    // The same for a copy of the element (the caller keeps it).
    CTULibData* AddItem(juce::XmlElement& element, CTULibData* list, bool notify, bool check);
    bool RemoveItem(CTULibData* item, bool notify);
    bool RemoveItem(const juce::Uuid& id, CTULibData* list, bool notify);
    void RemoveAllItems(CTULibData* list);
    bool RemoveLibrary(CTULibData* list, bool force);
    bool ReplaceItemXml(const juce::Uuid& id, const juce::XmlElement& element);
    void UpdateItem(CTULibData* item, bool notify);
    bool VerifyItem(CTULibData* item);
    void UpdateLibrary(CTULibData* list);

    juce::Uuid AddNewSourceList(const juce::String& name, const juce::String& place, const juce::Uuid& parentId,
                                const juce::Uuid& id);
    // A detached working copy of the list's aliases (of the types, all when
    // empty); the caller owns it.
    [[nodiscard]] CTUListData* DuplicateSourceList(CTULibData* list, const juce::StringArray& types);
    bool MoveLibrary(CTULibData* list, CTULibData* newParent, CTULibData* other);
    // Moves the items of ids to just after the anchor, in the order of ids.
    void ReorderSourceList(const juce::Uuid& listId, const juce::Uuid& anchorId, const juce::Array<juce::Uuid>& ids);
    void CheckSourceListType(CTULibData* list);
    static bool IsTypeContained(const juce::String& type, CTULibData* list);
    static bool isTypeContained(const juce::StringArray& types, CTULibData* list);
    static void SetOrder(CTULibData* node);

    CTULibData* ImportAnItem(const juce::File& file, CTULibData* list, bool flag, bool notify);
    CTULibData* importASong(const juce::File& file, CTULibData* list, bool flag, bool notify);
    CTULibData* internalImportAnItem(const juce::File& file, CTULibData* list, bool flag, bool notify);
    // Refreshes a song element's tags and length from its file; false when no
    // reader opens it.
    static bool UpdateSongAttributes(juce::XmlElement& element);

    [[nodiscard]] juce::XmlElement* CreateXmlFromSoruceList(CTULibData* list) const;
    // An item's element as the copy of its list holds it: an alias's with the
    // alias's own "ID" and "OriginalID", with the entry's "Order". The item
    // must have an element.
    [[nodiscard]] static juce::XmlElement* CreateXmlOfListEntry(const CTULibData& entry);
    // A list of aliases of the library's items that the element's entries
    // name by "OriginalID" (a search result, a list's copy): entries whose
    // item is gone or made for auto-change are left out.
    [[nodiscard]] CTUListData* CreateSourceListFromXml(juce::XmlElement& element) const;
    // The same a part at a time: the empty list for the element, then the
    // entries from the one given on, at most count of them; returns the
    // entry to go on from, null after the last. Each item is found through
    // its list's index, never a walk of the list.
    [[nodiscard]] CTUListData* CreateEmptySourceListFor(const juce::XmlElement& element) const;
    juce::XmlElement* AddListEntriesFromXml(CTUListData& list, juce::XmlElement* entry, int count) const;

    // --- files -------------------------------------------------------------
    enum LoadResult
    {
        LoadedFromLibraryFile = 0,
        LoadedFromTemplate = 1,
        LoadedFromCache = 2
    };
    int Load();
    int LoadLibrary();
    [[nodiscard]] static juce::XmlElement* LoadInitialLibraryXml();
    void CreateDataTreeFromXml(juce::XmlElement& element, CTULibData* parent);
    CTULibData* FindData(const juce::String& idText, CTULibData* start = nullptr) const;
    // Writes the library through a temporary file renamed over the target;
    // false, with the old file untouched and the system's reason in error,
    // when that failed.
    bool Save(const juce::String& path, juce::String* error = nullptr);
    void CreateXmlFromDataTree(CTULibData* node, juce::XmlElement* parentElement) const;
    void CheckLibrary();
    void RestoreSettingsFromPreferences();
    void SaveSettingsIntoPreferences();
    const juce::String& GetFileVersion() const noexcept { return m_sFileVersion; }
    // A library file the last load could not read, and where it was kept
    // aside, so that no later save or quit destroys what the user may still
    // recover. A recovery copy (a cache) holds the changes a run made after
    // its last save; any other file was the library, which then started
    // from the template.
    struct FileKeptAside
    {
        juce::File file;
        juce::File keptAs;
        bool recoveryCopy = false;
    };
    // Every file the last load kept aside; none when all it tried read.
    const std::vector<FileKeptAside>& GetFilesKeptAside() const noexcept { return m_keptAside; }

    static juce::String GetLibraryFilePath(bool second);
    static juce::String getIIILibraryFilePath();
    static juce::String GetLibraryCacheFilePath();
    static juce::String getIIILibraryCacheFilePath();
    // Whether the library can keep the file's path as it is: XML carries no
    // control character but tab, LF and CR in any form, so a path with one
    // would be kept as another path, a song that never plays.
    static bool CanKeepPath(const juce::File& file);

    void run() override;

    void RemoveOldPresetGuitarPrograms();
    void RemoveOldPresetQXRPrograms();
    void AddPresetRhythmPatterns();
    void AddPresetGuitarPrograms();
    void AddPresetQXRPrograms();

private:
    friend class CGRVSingleton<CTULibraryManager>;
    CTULibraryManager();

    template <class Call>
    void Notify(Call call)
    {
        for (int i = 0; i < GetNumListeners(); ++i)
            if (auto* listener = GetListener(i))
                call(*listener);
    }

    // Builds the subtree of an element it takes over (CreateDataTreeFromXml
    // works on a copy): loading moves every element into its node.
    void BuildTree(std::unique_ptr<juce::XmlElement> element, CTULibData* parent);
    // The same, told the parent's "MasterLibrary": a list of 100,000 songs
    // reads it once, not once per song.
    void BuildTree(std::unique_ptr<juce::XmlElement> element, CTULibData* parent, const juce::String& parentMaster);
    CTUListData* CreateSpecialNode(const SpecialData& row, bool folder);
    static const SpecialData* FindRow(const SpecialData* table, int count, const juce::Uuid& id);
    // Finds the fixed node of the row (by its tag) or creates it.
    CTUListData* GetOrCreateSpecial(const SpecialData& row, bool folder);
    CTUListData* GetOrCreateSpecial(const juce::Uuid& id);
    void AppendChild(CTULibData* parent, CTULibData* child);
    static void StampNow(CTULibData* item, const char* attribute);
    // Moves the unreadable file aside and notes where it went.
    void keepAside(const juce::File& file, bool recoveryCopy);

    juce::CriticalSection m_mDataProviderLock;
    CTUListData* m_pRoot = nullptr;
    CTULibData* m_pSelectedLibrary = nullptr;
    CTULibData* m_pActiveSourceList = nullptr;
    CTUItemData* m_pSelectedItem = nullptr;
    juce::String m_sFileVersion;
    std::vector<FileKeptAside> m_keptAside;
    bool m_bRequirePresets = false;
    // The originals of the tree being loaded, by the text of their "ID".
    // Hashed over the text's bytes, and each hash is kept with its entry
    // (the library's hasher is not one the standard container trusts to be
    // cheap), so that growing the index hashes no text again.
    struct TextHash
    {
        std::size_t operator()(const juce::String& text) const noexcept;
    };
    std::unordered_map<juce::String, CTULibData*, TextHash> m_loadIndex;
};
