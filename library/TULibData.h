#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTUItemData;
class CTUListData;

// A node of the music library tree over one XML element of the library file:
// the root ("Libraries"), folders ("Folder"), source lists ("Library") and
// items ("Item"). A node is either an original, which owns a deep copy of its
// element, or an alias in a user list, which has no element of its own and
// reads and writes its original's.
//
// Nodes are counted references: a new node holds one reference for its
// creator; whoever keeps a node retains it and releases it when done; the
// tree holds one reference on every node in it. Nodes carry no lock: the
// tree is edited on the message thread under the library manager's lock;
// only the reference count may change on any thread.
class CTULibData
{
public:
    explicit CTULibData(const juce::XmlElement& element);
    virtual ~CTULibData();

    CTULibData(const CTULibData&) = delete;
    CTULibData& operator=(const CTULibData&) = delete;

    void Retain();
    void Release(); // destroys the node at zero
    int GetRefCount() const noexcept { return m_iRefCount.load(); }

    const juce::Uuid& GetID() const noexcept { return m_id; }
    // The identifier of the original this node stands for: the one set, else
    // the original's for an alias, else the node's own.
    juce::Uuid GetOriginalID() const;
    // Set the field and, on an original, the element's "ID" or "OriginalID".
    // An alias's identifiers live only in the alias: its original's element
    // keeps the original's own.
    void setID(const juce::Uuid& id);
    void setOriginalID(const juce::Uuid& id);

    bool IsOriginal() const noexcept { return m_pOriginal == nullptr; }
    // An alias's original; for an original itself when orSelf, else null.
    CTULibData* GetOriginal(bool orSelf);
    // The own element, or the original's for an alias, handed out for
    // editing: the text derived from it (below) is made afresh when next
    // asked for.
    juce::XmlElement* GetXml() const;
    // The same element, only to read: the derived text stays.
    const juce::XmlElement* ReadXml() const;
    // Tells that the element was edited, through a pointer GetXml gave out
    // earlier; the library's edits end with it.
    void MarkEdited() const;
    // A text derived from the element by the function (the local search's
    // folded searched attributes), kept on the original, so that a pass over
    // many items reads one short text each instead of each element's
    // attribute list. Made again whenever the element may have changed since
    // (handed out by GetXml, replaced, marked edited). Read under the
    // library lock, by one reader at a time.
    using TextMaker = void (*)(const juce::XmlElement& element, std::string& text);
    std::string_view GetDerivedText(TextMaker make) const;
    // Ask the processor early for what GetDerivedText reads: the node's own
    // fields (PrefetchNode, which reads nothing), then the text.
    void PrefetchNode() const noexcept;
    void PrefetchDerivedText() const noexcept;
    // An original takes a deep copy of the element, stamped with its own
    // "ID" and "OriginalID"; an alias refuses (false).
    bool ReplaceXml(const juce::XmlElement& element);

    // The localized name (by "LocalizedKey") when asked for and found, else
    // the "Name" attribute.
    juce::String GetName(bool localized) const;
    void SetName(const juce::String& name);

    CTULibData* GetParent() const noexcept { return m_pParent; }
    int GetNumChildren() const noexcept { return static_cast<int>(m_apChildren.size()); }
    CTULibData* GetChild(int index) const;
    // By the child's own ID, through an index of the children kept as they
    // come and go: the first in order when several share the ID.
    CTULibData* GetChild(const juce::Uuid& id) const;

    // Take over the caller's reference. A node that is in another list is
    // moved out of it first; a node cannot become its own descendant
    // (false). InsertChild clamps the index to 0..count.
    bool AddChild(CTULibData* node);
    bool InsertChild(CTULibData* node, int index);
    // Detach without releasing; false when not a child or out of range.
    bool RemoveChild(CTULibData* node);
    bool RemoveChild(int index);
    void RemoveAllChildren(bool release);
    // Moves a child to the index clamped to 0..count-1 and returns it; -1
    // when this node is not the node's parent.
    int ReorderChild(CTULibData* node, int index);
    // The children that are items not made for auto-change. Kept as children
    // are added, so that filling a list stays linear; counted afresh after a
    // child leaves or a child's element is replaced.
    int CountOrdinaryItems();

    CTULibData* GetNextSibling(bool wrap) const;
    CTULibData* GetPreviousSibling(bool wrap) const;

    int GetNumAliases() const noexcept { return static_cast<int>(m_apAliases.size()); }
    CTULibData* GetAlias(int index) const;

    int GetOrder() const noexcept { return m_iOrder; }
    void SetOrder(int order) noexcept { m_iOrder = order; }
    // View state of the library tables (bit 0: selected); never stored.
    unsigned GetFlags() const noexcept { return m_uFlags; }
    void SetFlags(unsigned flags) noexcept { m_uFlags = flags; }

    // The node for an element, by its tag and, for items, its "Type"; null
    // for anything else. An item of Type "GRem" is first renamed "QXR" in the
    // caller's element. The caller owns the new node.
    static CTULibData* CreateDataWithXml(juce::XmlElement& element);
    // New text that XML cannot carry is dropped from the element first.
    // The same for an element the new node takes over instead of copying
    // (a program item a registered creator makes still copies it): for a
    // library as read, whose text the reader has already vouched for, so
    // nothing is filtered.
    static CTULibData* AdoptDataWithXml(std::unique_ptr<juce::XmlElement> element);
    // A new alias of the node (of its original when the node is an alias)
    // with the identifier, or a new one when it is null; null when the node
    // is no item.
    static CTUItemData* CreateAlias(CTULibData* node, const juce::Uuid& id);
    // A new original over a copy of the node's element with "ID" set to the
    // identifier (a new one when null); its "OriginalID" still names the
    // source. Null when the element makes no node.
    static CTULibData* CreateCopy(CTULibData* node, const juce::Uuid& id);

    // The program items belong to the effect side, which sits above the
    // library: it registers how its items are made. Until it does, program
    // items are plain items, so that nothing a library holds is dropped.
    using ItemCreator = CTUItemData* (*)(const juce::XmlElement& element);
    static void SetProgramItemCreators(ItemCreator guitarProgram, ItemCreator qxrProgram);

protected:
    // The same children in a new order. Anything but exactly this node's
    // children, each once, is refused (false) and the order kept: a missing,
    // repeated or foreign node would leave the index of the children, their
    // parents and their references wrong.
    bool RearrangeChildren(std::vector<CTULibData*> children);
    // An alias of the node (of its original when the node is one).
    CTULibData(const juce::Uuid& id, CTULibData& node);
    // An original that owns the element it is given.
    explicit CTULibData(std::unique_ptr<juce::XmlElement> element);

private:
    // CreateDataWithXml without the filter.
    static CTULibData* createData(juce::XmlElement& element);
    bool IsAncestorOrSelf(const CTULibData* node) const;
    void IndexChild(CTULibData* child);
    void UnindexChild(CTULibData* child);
    int IndexOfChild(const CTULibData* node) const;
    void DetachChildAt(std::size_t index);
    static bool IsOrdinaryItem(const CTULibData* node);
    void ForgetParentsCounts();

    // The derived text with the maker and the count of edits it was made
    // at, in one block: a search reads one short block of each entry.
    struct DerivedText;
    struct DerivedTextDeleter
    {
        void operator()(DerivedText* text) const noexcept;
    };

    int m_iOrder = -1;
    unsigned m_uFlags = 0;
    // Set on each child while RearrangeChildren checks a new order.
    bool m_bMarked = false;
    int m_iOrdinaryItems = -1; // -1 until counted
    juce::Uuid m_id;
    juce::Uuid m_originalID;
    // What a search reads of each entry lies side by side, from here to the
    // derived text.
    // The times the element was handed out for editing, replaced or marked
    // edited; atomic because GetXml is called on any thread.
    mutable std::atomic<std::uint32_t> m_uEdits { 0 };
    std::unique_ptr<juce::XmlElement> m_pXml;
    CTULibData* m_pOriginal = nullptr;
    mutable std::unique_ptr<DerivedText, DerivedTextDeleter> m_pDerivedText; // null until made
    CTULibData* m_pParent = nullptr;
    std::vector<CTULibData*> m_apChildren;
    // The children by their own ID, whatever their order (see TULibData.cpp);
    // made with the first child, so that items, which have none, carry no
    // table.
    class ChildIndex;
    std::unique_ptr<ChildIndex> m_pChildIndex;
    std::vector<CTULibData*> m_apAliases;
    // Atomic because players give their items back from their own threads.
    std::atomic<int> m_iRefCount { 1 };
};

// An item: a song, a guitar program or a QXR program; also every alias.
class CTUItemData : public CTULibData
{
public:
    explicit CTUItemData(const juce::XmlElement& element);
    explicit CTUItemData(std::unique_ptr<juce::XmlElement> element);
    // An alias of the node.
    CTUItemData(const juce::Uuid& id, CTULibData& node);

    juce::String GetType() const;
    bool IsAutoChange() const;
    bool IsEffect() const;
    bool IsQXR() const;
    static juce::StringArray getAllEffectTypes(); // "Effect", "EffectEx", "Effect_300"
    static juce::StringArray getAllQXRTypes();    // "QXR", "QXR_200", "QXR_300", "GRem"

    // "Place": "Online" or "Local".
    void online(bool isOnline);

    // The text of one attribute in a library table cell: identifiers in text
    // form, "Time" as m:ss or h:mm:ss, track and disc numbers as "n / total".
    juce::String GetDisplayString(const juce::String& attribute) const;
    // "n / t" when the total is at least the number, n alone otherwise,
    // empty when there is no positive number.
    juce::String CreateTrackDiscString(const juce::String& numberAttribute, const juce::String& totalAttribute) const;

    virtual bool Verify() const { return true; }
};

// A folder, a source list or the root.
class CTUListData : public CTULibData
{
public:
    explicit CTUListData(const juce::XmlElement& element);
    explicit CTUListData(std::unique_ptr<juce::XmlElement> element);

    // From the child item with own ID id, the next (previous) sibling item
    // whose Type is one of the non-empty types and that is not made for
    // auto-change. A sibling that is no item ends the walk; with wrap the
    // walk goes round once. Null when nothing qualifies.
    CTUItemData* GetNextNoAutoChangeItem(const juce::Uuid& id, const juce::StringArray& types, bool wrap) const;
    CTUItemData* GetPreviousNoAutoChangeItem(const juce::Uuid& id, const juce::StringArray& types, bool wrap) const;

    // The first child whose GetOriginalID is id, when it is an item.
    CTUItemData* SearchItemByOriginalID(const juce::Uuid& id) const;

    // Reorder the children in place. Sort and SortByNumber first order by
    // order number, largest first; children with equal keys keep that order.
    void Sort(const juce::String& attribute, bool ascending);       // case-insensitive text
    void SortByNumber(const juce::String& attribute, bool ascending); // number, 0 when absent
    void SortByOrder(bool ascending);
    // The keys the sorts order by: Sort's case-folded text of the attribute
    // (its bytes compare as the case-insensitive comparison), and
    // SortByNumber's number. For a caller that orders the children a part
    // at a time and then hands the order over with SetChildOrder.
    static std::string TextSortKey(const CTULibData& node, const juce::Identifier& attribute);
    static double NumberSortKey(const CTULibData& node, const juce::String& attribute);
    // The children in the order given; false, with the order kept, when it
    // is not exactly the children.
    bool SetChildOrder(std::vector<CTULibData*> children) { return RearrangeChildren(std::move(children)); }

private:
    CTUItemData* WalkToItem(const juce::Uuid& id, const juce::StringArray& types, bool wrap, bool forward) const;
    // A stable sort by one key of each child.
    template <typename KeyOf>
    void SortChildren(KeyOf keyOf, bool ascending);
};

// A song item (also a set's song and a rhythm pattern).
class CTUSongData : public CTUItemData
{
public:
    explicit CTUSongData(const juce::XmlElement& element);
    explicit CTUSongData(std::unique_ptr<juce::XmlElement> element);

    // "Path"; for a built-in rhythm pattern it follows the bundle's
    // "Rhythm Patterns" folder.
    juce::String GetPath() const;
    // The "Seq" child, created empty when asked for and missing.
    juce::XmlElement* GetSeq(bool create);
    // Replaces the "Seq" child with the element (owned from here on); null
    // only removes it.
    void ReplaceSeq(juce::XmlElement* seq);

    // Whether the song's file exists.
    bool Verify() const override;
};
