/*
 * Keeps the library as a tree of reference-counted nodes, each an original that owns an XML
 * element or an alias that reads and writes its original's. Elements become nodes through
 * CreateDataWithXml or AdoptDataWithXml, which choose the class from the tag and the Type
 * attribute. InsertChild and DetachChildAt keep parent pointer, ID table and count of ordinary
 * items in step. InsertChild takes no reference, yet a parent's destructor releases its children,
 * so the caller's reference passes to the parent. Edits are counted on the original, which lets
 * GetDerivedText see when its kept text is stale.
 */
#include "library/TULibData.h"

#include "app/core/TimeConverter.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "library/TUGuidManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace
{
const juce::Identifier kAttrID { "ID" };
const juce::Identifier kAttrOriginalID { "OriginalID" };
const juce::Identifier kAttrName { "Name" };
const juce::Identifier kAttrLocalizedKey { "LocalizedKey" };
const juce::Identifier kAttrType { "Type" };
const juce::Identifier kAttrPlace { "Place" };
const juce::Identifier kAttrAutoChange { "AutoChange" };
const juce::Identifier kAttrPath { "Path" };
const juce::Identifier kAttrParentPath { "ParentPath" };
const juce::Identifier kAttrTime { "Time" };
const char* const kSeqTag = "Seq";
const char* const kRhythmPatternsFolder = "Rhythm Patterns";

// Both are shared by all trees and set by SetProgramItemCreators. While one is null, createData
// makes a plain CTUItemData instead.
CTULibData::ItemCreator s_guitarProgramCreator = nullptr;
CTULibData::ItemCreator s_qxrProgramCreator = nullptr;


// Goes through ReadXml, so an alias answers with its original's attribute and no edit is counted.
juce::String attributeOf(const CTULibData* node, const juce::Identifier& name)
{
    const auto* xml = node->ReadXml();
    return xml != nullptr ? xml->getStringAttribute(name) : juce::String();
}

double numberOf(const CTULibData* node, const juce::String& name)
{
    const auto* xml = node->ReadXml();
    // Our reader: the framework's overflows on long digit runs. What is no
    // finite number sorts as 0, which keeps the comparators a strict order.
    return xml != nullptr ? CGRVNumberText::ReadReal(xml->getStringAttribute(name)).value_or(0.0) : 0.0;
}

juce::String localizedString(const juce::String& key)
{
    const auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

// The key of the case-insensitive text sort. Comparing the bytes of the
// upper-cased UTF-8 texts orders them exactly as compareIgnoreCase does (it
// compares the upper-cased characters, and UTF-8 byte order is code-point
// order), without folding the case again at every comparison.
std::string caseFoldedKey(const CTULibData* node, const juce::Identifier& name)
{
    return attributeOf(node, name).toUpperCase().toStdString();
}
} // namespace

// ---------------------------------------------------------------------------

// The children of a node by their own ID: an open-addressed table of the
// children themselves, each slot with the hash of its child's ID, so that a
// list of 100,000 songs finds one in a probe or two and filling it allocates
// only as the table doubles. Several children may share an ID. A child's ID
// must not change while it is in the table (setID takes it out and back).
class CTULibData::ChildIndex
{
public:
    void add(CTULibData* child)
    {
        // Keeps at least half the slots empty, which is what ends the probe loops below. With 16
        // slots and 8 in use, the ninth add sees 18 > 16 and rehashes first.
        if ((m_used + 1) * 2 > m_slots.size())
            rehash();
        place(hashOf(child->m_id), child);
        ++m_used;
        ++m_count;
    }

    // Finds the slot through the child's present ID, so it has to run before that ID changes. The
    // match is by pointer, since another child may have the same ID.
    void remove(const CTULibData* child)
    {
        if (m_slots.empty())
            return;
        for (std::size_t i = hashOf(child->m_id) & mask();; i = (i + 1) & mask())
        {
            auto& slot = m_slots[i];
            if (slot.node == nullptr && slot.hash != kRemoved)
                return; // an empty slot: not in the table
            if (slot.node == child)
            {
                // The slot is marked, not emptied: an empty one would end the probe for children
                // placed further along the same run.
                slot = { kRemoved, nullptr };
                --m_count;
                return;
            }
        }
    }

    // The one child with the ID, else null, with several set when more than
    // one has it.
    CTULibData* find(const juce::Uuid& id, bool& several) const
    {
        several = false;
        if (m_slots.empty())
            return nullptr;
        const auto hash = hashOf(id);
        CTULibData* found = nullptr;
        // Goes on after a match until an empty slot, because only the whole run shows whether a
        // second child has the ID.
        for (std::size_t i = hash & mask();; i = (i + 1) & mask())
        {
            const auto& slot = m_slots[i];
            if (slot.node == nullptr && slot.hash != kRemoved)
                return found;
            if (slot.node != nullptr && slot.hash == hash && slot.node->m_id == id)
            {
                if (found != nullptr)
                {
                    several = true;
                    return nullptr;
                }
                found = slot.node;
            }
        }
    }

private:
    // A null node with any hash but kRemoved is empty. The hash alone does not tell, since a real
    // identifier may hash to 0 as well.
    struct Slot
    {
        std::uint64_t hash = 0;
        CTULibData* node = nullptr; // null: empty, or removed (hash kRemoved)
    };
    static constexpr std::uint64_t kRemoved = ~std::uint64_t { 0 };

    // Both halves mixed, so that identifiers that differ in a few bytes only
    // (as old files hold) still spread over the table.
    static std::uint64_t hashOf(const juce::Uuid& id) noexcept
    {
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, id.getRawData(), sizeof low);
        std::memcpy(&high, id.getRawData() + sizeof low, sizeof high);
        std::uint64_t h = (low * 0x9E3779B97F4A7C15ull) ^ high;
        // Slots are picked by the low bits, so each shift by 32 folds the upper half down into
        // them.
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        // kRemoved is kept free for the mark; an identifier that would hash to it takes 0 instead,
        // and the comparison of IDs in find sorts out the rest.
        return h == kRemoved ? 0 : h;
    }

    // Works only for a size that is a power of two and not zero, hence the tests for an empty
    // table in remove and find.
    std::size_t mask() const noexcept { return m_slots.size() - 1; }

    void place(std::uint64_t hash, CTULibData* child)
    {
        std::size_t i = hash & mask();
        // A removed slot has a null node too and is taken again. m_used still grows in add, so it
        // may run ahead of the slots really in use, which only brings the next rehash forward.
        while (m_slots[i].node != nullptr)
            i = (i + 1) & mask();
        m_slots[i] = { hash, child };
    }

    // A table of a power of two slots, at most a quarter of them taken
    // after the move: removed slots are dropped on the way.
    void rehash()
    {
        // Sized by the children left, not by the old table, so it can also stay as it was or
        // shrink. With 8 children, 9 * 4 = 36 gives 64 slots; with 1 child left, 8 gives 16.
        std::size_t size = 16;
        while (size < (m_count + 1) * 4)
            size *= 2;
        std::vector<Slot> old(size);
        // After the swap, old holds the former slots and m_slots the empty new ones. The stored
        // hashes are used again, so no child is touched.
        old.swap(m_slots);
        for (const auto& slot : old)
            if (slot.node != nullptr)
                place(slot.hash, slot.node);
        m_used = m_count;
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;  // slots taken or removed
    std::size_t m_count = 0; // children in the table
};

CTULibData::CTULibData(const juce::XmlElement& element)
    : m_id(Tumbra::IdentifierFromText(element.getStringAttribute(kAttrID)))
    , m_originalID(Tumbra::IdentifierFromText(element.getStringAttribute(kAttrOriginalID)))
    , m_pXml(std::make_unique<juce::XmlElement>(element))
{
}

// The element must not be null. Both IDs are read through the pointer before the move empties it;
// members are initialised in declaration order, so m_pXml has to stay declared after them.
CTULibData::CTULibData(std::unique_ptr<juce::XmlElement> element)
    : m_id(Tumbra::IdentifierFromText(element->getStringAttribute(kAttrID)))
    , m_originalID(Tumbra::IdentifierFromText(element->getStringAttribute(kAttrOriginalID)))
    , m_pXml(std::move(element))
{
}

// An alias of an alias is tied to the first original: with B an alias of A, an alias made from B
// points to A. Chains therefore never form, and one step from any alias reaches the element.
CTULibData::CTULibData(const juce::Uuid& id, CTULibData& node)
    : m_id(id)
    // Set here, not assigned later: a default identifier is a random one,
    // drawn for nothing.
    , m_originalID(node.IsOriginal() ? node.m_id : node.m_pOriginal->m_id)
    , m_pOriginal(node.IsOriginal() ? &node : node.m_pOriginal)
{
    // The alias holds a reference, so its original outlives it even after leaving every list.
    m_pOriginal->Retain();
    m_pOriginal->m_apAliases.push_back(this);
}

CTULibData::~CTULibData()
{
    // A parent holds only a plain pointer to its child, so a node that goes while still in a list
    // takes itself out first.
    if (m_pParent != nullptr)
        m_pParent->RemoveChild(this);
    RemoveAllChildren(true);
    if (m_pOriginal != nullptr)
    {
        // Leaves the original's list of aliases before the Release, which may delete the original
        // and that list with it.
        auto& aliases = m_pOriginal->m_apAliases;
        const auto self = std::find(aliases.begin(), aliases.end(), this);
        if (self != aliases.end())
            aliases.erase(self);
        m_pOriginal->Release();
    }
}

void CTULibData::Retain()
{
    ++m_iRefCount;
}

void CTULibData::Release()
{
    // A failed exchange loads the current value into count, and the zero test is made again on it.
    // Only the call that takes the count from 1 to 0 deletes the node.
    int count = m_iRefCount.load();
    do
    {
        if (count <= 0)
            return; // released once too often: never delete twice
    } while (!m_iRefCount.compare_exchange_weak(count, count - 1));
    if (count == 1)
        delete this;
}

// The stored ID wins, then that of the original, then the node's own: an original whose element
// has no OriginalID answers with its own ID.
juce::Uuid CTULibData::GetOriginalID() const
{
    if (!m_originalID.isNull())
        return m_originalID;
    return m_pOriginal != nullptr ? m_pOriginal->m_id : m_id;
}

void CTULibData::setID(const juce::Uuid& id)
{
    // The parent's table finds a child by the hash of its ID, so the child is taken out under the
    // old ID and put back under the new one. Changing m_id first would leave a slot that can no
    // longer be found.
    if (m_pParent != nullptr)
        m_pParent->UnindexChild(this);
    m_id = id;
    if (m_pParent != nullptr)
        m_pParent->IndexChild(this);
    if (m_pXml != nullptr)
        m_pXml->setAttribute(kAttrID, Tumbra::IdentifierToText(id));
    MarkEdited();
}

void CTULibData::setOriginalID(const juce::Uuid& id)
{
    m_originalID = id;
    if (m_pXml != nullptr)
        m_pXml->setAttribute(kAttrOriginalID, Tumbra::IdentifierToText(id));
    MarkEdited();
}

CTULibData* CTULibData::GetOriginal(bool orSelf)
{
    if (m_pOriginal != nullptr)
        return m_pOriginal;
    return orSelf ? this : nullptr;
}

// Counts an edit at once, since the caller may write through the pointer. Code that only reads
// uses ReadXml, which leaves derived texts current. For an alias this is the original's element,
// so a write shows in the original and all its aliases.
juce::XmlElement* CTULibData::GetXml() const
{
    MarkEdited();
    return m_pOriginal != nullptr ? m_pOriginal->m_pXml.get() : m_pXml.get();
}

const juce::XmlElement* CTULibData::ReadXml() const
{
    return m_pOriginal != nullptr ? m_pOriginal->m_pXml.get() : m_pXml.get();
}

void CTULibData::MarkEdited() const
{
    // An alias counts on its original, where the element and the text derived from it are kept.
    ++(m_pOriginal != nullptr ? m_pOriginal : this)->m_uEdits;
}

// The block's text follows it, the capacity's worth of bytes.
struct CTULibData::DerivedText
{
    TextMaker make;
    // The value of m_uEdits when the text was made; any other value there now means the text is
    // stale.
    std::uint32_t edits;
    std::uint32_t size;
    std::uint32_t capacity;

    // The first byte past the header; it exists only because Create allocates header and text as
    // one piece.
    char* text() noexcept { return reinterpret_cast<char*>(this + 1); }

    static DerivedText* Create(std::size_t capacity)
    {
        auto* block = static_cast<DerivedText*>(::operator new(sizeof(DerivedText) + capacity));
        return new (block) DerivedText { nullptr, 0, 0, static_cast<std::uint32_t>(capacity) };
    }
};

void CTULibData::DerivedTextDeleter::operator()(DerivedText* text) const noexcept
{
    // Mirrors Create: the object was placed in raw memory larger than its type, so it is destroyed
    // by hand and the memory given back to the plain operator.
    text->~DerivedText();
    ::operator delete(text);
}

void CTULibData::PrefetchNode() const noexcept
{
    // The fields from the count of edits to the derived text's block.
    __builtin_prefetch(&m_uEdits);
    __builtin_prefetch(&m_pDerivedText);
}

// Has to read the pointer to the block before it can fetch the block, so it gains most when
// PrefetchNode ran a little earlier. It is a hint and changes no state.
void CTULibData::PrefetchDerivedText() const noexcept
{
    if (const auto* block = (m_pOriginal != nullptr ? m_pOriginal : this)->m_pDerivedText.get())
        __builtin_prefetch(block);
}

// Keeps one text for each original, made by the last maker asked for; two makers used in turn on a
// node rebuild it every time. The view points into the block, so it holds only until the text is
// made again or the node goes.
std::string_view CTULibData::GetDerivedText(TextMaker make) const
{
    if (m_pOriginal != nullptr)
        return m_pOriginal->GetDerivedText(make);
    // The count is read before the element: an edit meanwhile leaves the
    // text stale for the next reader rather than taken for current.
    const auto edits = m_uEdits.load();
    auto* block = m_pDerivedText.get();
    if (block == nullptr || block->make != make || block->edits != edits)
    {
        // Made in a buffer each thread keeps: a pass makes many texts.
        thread_local std::string text;
        text.clear();
        if (m_pXml != nullptr)
            make(*m_pXml, text);
        // A block is used again while the text fits: one made for 12 bytes takes a later text of
        // 9, while 15 bytes need a new block, which frees the old one.
        if (block == nullptr || block->capacity < text.size())
        {
            m_pDerivedText.reset(DerivedText::Create(text.size()));
            block = m_pDerivedText.get();
        }
        std::copy(text.begin(), text.end(), block->text());
        block->make = make;
        block->edits = edits;
        block->size = static_cast<std::uint32_t>(text.size());
    }
    return { block->text(), block->size };
}

// Refused for an alias, which has no element of its own. Pointers got earlier from GetXml or
// ReadXml are dead afterwards, as the old element is freed here.
bool CTULibData::ReplaceXml(const juce::XmlElement& element)
{
    if (!IsOriginal())
        return false;
    // The copy is complete before the old element goes, so the element passed in may be the node's
    // own.
    auto copy = std::make_unique<juce::XmlElement>(element);
    CGRVXmlFile::MakeCarriable(*copy);
    // The node keeps its identity whatever IDs the new element had; m_id stays as it is, and with
    // it the slot in the parent's table.
    copy->setAttribute(kAttrID, Tumbra::IdentifierToText(m_id));
    copy->setAttribute(kAttrOriginalID, Tumbra::IdentifierToText(m_originalID));
    m_pXml = std::move(copy);
    MarkEdited();
    // The new element may be or stop being made for auto-change.
    ForgetParentsCounts();
    return true;
}

// Sets the count to -1, unknown, in the node's parent and in the parent of each alias: they share
// the element, so one change of AutoChange can alter the count in several lists.
void CTULibData::ForgetParentsCounts()
{
    if (m_pParent != nullptr)
        m_pParent->m_iOrdinaryItems = -1;
    for (auto* alias : m_apAliases)
        if (alias->m_pParent != nullptr)
            alias->m_pParent->m_iOrdinaryItems = -1;
}

juce::String CTULibData::GetName(bool localized) const
{
    if (localized)
    {
        const auto key = attributeOf(this, kAttrLocalizedKey);
        if (key.isNotEmpty())
        {
            // No resources or no translation gives an empty text, and the plain Name is used
            // instead of showing nothing.
            const auto text = localizedString(key);
            if (text.isNotEmpty())
                return text;
        }
    }
    return attributeOf(this, kAttrName);
}

void CTULibData::SetName(const juce::String& name)
{
    if (auto* xml = GetXml())
        xml->setAttribute(kAttrName, CGRVXmlFile::CarriableText(name));
    // GetXml counted an edit before the attribute was written. Counting again afterwards makes
    // stale any text derived between the two.
    MarkEdited();
}

CTULibData* CTULibData::GetChild(int index) const
{
    return index >= 0 && index < GetNumChildren() ? m_apChildren[static_cast<std::size_t>(index)] : nullptr;
}

CTULibData* CTULibData::GetChild(const juce::Uuid& id) const
{
    // The table is made with the first child, so a null one means that no child was ever added.
    if (m_pChildIndex == nullptr)
        return nullptr;
    bool several = false;
    if (auto* found = m_pChildIndex->find(id, several))
        return found;
    if (!several)
        return nullptr;
    // Children sharing an ID (a list read from a damaged file): the first
    // in order, as a walk would find it.
    for (auto* child : m_apChildren)
        if (child->m_id == id)
            return child;
    return nullptr;
}

void CTULibData::IndexChild(CTULibData* child)
{
    if (m_pChildIndex == nullptr)
        m_pChildIndex = std::make_unique<ChildIndex>();
    m_pChildIndex->add(child);
}

void CTULibData::UnindexChild(CTULibData* child)
{
    if (m_pChildIndex != nullptr)
        m_pChildIndex->remove(child);
}

// Walks from this node up to the root, looking for the given one. InsertChild relies on it to
// refuse a node that is this one or lies above it, which would close the tree into a loop.
bool CTULibData::IsAncestorOrSelf(const CTULibData* node) const
{
    for (const auto* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_pParent)
        if (ancestor == node)
            return true;
    return false;
}

int CTULibData::IndexOfChild(const CTULibData* node) const
{
    const auto found = std::find(m_apChildren.begin(), m_apChildren.end(), node);
    return found == m_apChildren.end() ? -1 : static_cast<int>(found - m_apChildren.begin());
}

bool CTULibData::AddChild(CTULibData* node)
{
    return InsertChild(node, GetNumChildren());
}

bool CTULibData::InsertChild(CTULibData* node, int index)
{
    if (node == nullptr || IsAncestorOrSelf(node))
        return false;
    // Done before the index is limited, because the node may already be in this list. With
    // children A, B, C, InsertChild(A, 3) first leaves B, C, then limits 3 to 2 and gives B, C, A.
    if (node->m_pParent != nullptr)
        node->m_pParent->RemoveChild(node);
    const auto at = static_cast<std::size_t>(juce::jlimit(0, GetNumChildren(), index));
    m_apChildren.insert(m_apChildren.begin() + static_cast<std::ptrdiff_t>(at), node);
    node->m_pParent = this;
    IndexChild(node);
    // Adjusted only when the count is known; at -1 it is left for CountOrdinaryItems to take in
    // full.
    if (m_iOrdinaryItems >= 0 && IsOrdinaryItem(node))
        ++m_iOrdinaryItems;
    return true;
}

// Folders and lists are not ordinary items, nor are items made for auto-change.
bool CTULibData::IsOrdinaryItem(const CTULibData* node)
{
    const auto* item = dynamic_cast<const CTUItemData*>(node);
    return item != nullptr && !item->IsAutoChange();
}

int CTULibData::CountOrdinaryItems()
{
    if (m_iOrdinaryItems < 0)
        m_iOrdinaryItems = static_cast<int>(std::count_if(m_apChildren.begin(), m_apChildren.end(), IsOrdinaryItem));
    return m_iOrdinaryItems;
}

// The one way out of the list for a child. It releases nothing: whoever detaches the child has its
// reference to deal with. The table entry goes first, while the index still leads to the child.
void CTULibData::DetachChildAt(std::size_t index)
{
    // The child's element may have changed since it came in: the count is
    // taken again when next asked for.
    m_iOrdinaryItems = -1;
    UnindexChild(m_apChildren[index]);
    m_apChildren[index]->m_pParent = nullptr;
    m_apChildren.erase(m_apChildren.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CTULibData::RemoveChild(CTULibData* node)
{
    // A node that is null or no child here gives -1, which the overload below turns into false.
    return RemoveChild(IndexOfChild(node));
}

bool CTULibData::RemoveChild(int index)
{
    if (index < 0 || index >= GetNumChildren())
        return false;
    DetachChildAt(static_cast<std::size_t>(index));
    return true;
}

void CTULibData::RemoveAllChildren(bool release)
{
    while (!m_apChildren.empty())
    {
        // Taken from the back, so no remaining child has to move. Each is detached before its
        // Release; its destructor then finds no parent and does not reach back into this list.
        auto* child = m_apChildren.back();
        DetachChildAt(m_apChildren.size() - 1);
        if (release)
            child->Release();
    }
}

// Accepts only a reordering of the present children: the same number, each one a child here and
// none twice. For children A, B, C the list A, A, B fails at the second A, already marked, and the
// order stays as it was. Table and counts need no change, since the set is the same.
bool CTULibData::RearrangeChildren(std::vector<CTULibData*> children)
{
    // A mark on each child seen tells a repeated one in one walk: a list of
    // 100,000 songs is checked without a table of them. Only this node's
    // children are ever marked, and every mark is cleared again.
    const auto isChild = [this](const CTULibData* node) { return node != nullptr && node->m_pParent == this; };
    bool permutation = children.size() == m_apChildren.size();
    for (auto* node : children)
    {
        if (!permutation)
            break;
        permutation = isChild(node) && !node->m_bMarked;
        if (permutation)
            node->m_bMarked = true;
    }
    for (auto* node : children)
        if (isChild(node))
            node->m_bMarked = false;
    if (!permutation)
        return false;
    m_apChildren = std::move(children);
    return true;
}

// The index is the place the node ends up at, not a gap between the old ones. Moving A to 2 in A,
// B, C, D first leaves B, C, D, then gives B, C, A, D.
int CTULibData::ReorderChild(CTULibData* node, int index)
{
    const int from = IndexOfChild(node);
    if (from < 0)
        return -1;
    const int to = juce::jlimit(0, GetNumChildren() - 1, index);
    m_apChildren.erase(m_apChildren.begin() + from);
    m_apChildren.insert(m_apChildren.begin() + to, node);
    return to;
}

// With wrap the siblings form a ring, so an only child gets itself back. WalkToItem counts on
// meeting its start again this way.
CTULibData* CTULibData::GetNextSibling(bool wrap) const
{
    if (m_pParent == nullptr)
        return nullptr;
    const int index = m_pParent->IndexOfChild(this);
    const int count = m_pParent->GetNumChildren();
    if (index + 1 < count)
        return m_pParent->GetChild(index + 1);
    return wrap ? m_pParent->GetChild(0) : nullptr;
}

CTULibData* CTULibData::GetPreviousSibling(bool wrap) const
{
    if (m_pParent == nullptr)
        return nullptr;
    const int index = m_pParent->IndexOfChild(this);
    if (index > 0)
        return m_pParent->GetChild(index - 1);
    return wrap ? m_pParent->GetChild(m_pParent->GetNumChildren() - 1) : nullptr;
}

CTULibData* CTULibData::GetAlias(int index) const
{
    return index >= 0 && index < GetNumAliases() ? m_apAliases[static_cast<std::size_t>(index)] : nullptr;
}

void CTULibData::SetProgramItemCreators(ItemCreator guitarProgram, ItemCreator qxrProgram)
{
    s_guitarProgramCreator = guitarProgram;
    s_qxrProgramCreator = qxrProgram;
}

CTULibData* CTULibData::CreateDataWithXml(juce::XmlElement& element)
{
    // Every new node enters the model here: a name or tag XML cannot carry
    // would otherwise make the next saved library unreadable as a whole.
    CGRVXmlFile::MakeCarriable(element);
    return createData(element);
}

// Tags and types are compared with their case, and an element that fits none gives null. The
// caller keeps the element.
CTULibData* CTULibData::createData(juce::XmlElement& element)
{
    if (element.hasTagName("Libraries") || element.hasTagName("Folder") || element.hasTagName("Library"))
        return new CTUListData(element);
    if (!element.hasTagName("Item"))
        return nullptr;

    const auto type = element.getStringAttribute(kAttrType);
    if (type == "Music")
        return new CTUSongData(element);
    if (CTUItemData::getAllEffectTypes().contains(type, false))
        return s_guitarProgramCreator != nullptr ? s_guitarProgramCreator(element) : new CTUItemData(element);
    if (CTUItemData::getAllQXRTypes().contains(type, false))
    {
        // Changed before the node is made, so the node's element already has the newer type and is
        // saved with it.
        if (type == "GRem")
            element.setAttribute(kAttrType, "QXR");
        return s_qxrProgramCreator != nullptr ? s_qxrProgramCreator(element) : new CTUItemData(element);
    }
    return nullptr;
}

// Lists and songs take over the element itself, sparing a copy of what may be a large tree. Other
// items go through createData, which is only lent the element; it is freed on return.
CTULibData* CTULibData::AdoptDataWithXml(std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return nullptr;
    if (element->hasTagName("Libraries") || element->hasTagName("Folder") || element->hasTagName("Library"))
        return new CTUListData(std::move(element));
    if (element->hasTagName("Item") && element->getStringAttribute(kAttrType) == "Music")
        return new CTUSongData(std::move(element));
    return createData(*element);
}

CTUItemData* CTULibData::CreateAlias(CTULibData* node, const juce::Uuid& id)
{
    // The cast also fails for null, so null and lists both give no alias.
    if (dynamic_cast<CTUItemData*>(node) == nullptr)
        return nullptr;
    return new CTUItemData(id.isNull() ? CTUGuidManager::NewID() : id, *node);
}

CTULibData* CTULibData::CreateCopy(CTULibData* node, const juce::Uuid& id)
{
    const auto* source = node != nullptr ? node->ReadXml() : nullptr;
    if (source == nullptr)
        return nullptr;
    // ReadXml gives the original's element for an alias, so copying an alias makes an independent
    // original. Only the ID is replaced; an OriginalID in the element is carried over.
    juce::XmlElement copy(*source);
    copy.setAttribute(kAttrID, Tumbra::IdentifierToText(id.isNull() ? CTUGuidManager::NewID() : id));
    return CreateDataWithXml(copy);
}

// ---------------------------------------------------------------------------

CTUItemData::CTUItemData(const juce::XmlElement& element)
    : CTULibData(element)
{
}

CTUItemData::CTUItemData(std::unique_ptr<juce::XmlElement> element)
    : CTULibData(std::move(element))
{
}

CTUItemData::CTUItemData(const juce::Uuid& id, CTULibData& node)
    : CTULibData(id, node)
{
}

juce::String CTUItemData::GetType() const
{
    return attributeOf(this, kAttrType);
}

bool CTUItemData::IsAutoChange() const
{
    const auto* xml = ReadXml();
    return xml != nullptr && xml->getBoolAttribute(kAttrAutoChange, false);
}

bool CTUItemData::IsEffect() const
{
    return getAllEffectTypes().contains(GetType(), false);
}

bool CTUItemData::IsQXR() const
{
    return getAllQXRTypes().contains(GetType(), false);
}

juce::StringArray CTUItemData::getAllEffectTypes()
{
    return { "Effect", "EffectEx", "Effect_300" };
}

juce::StringArray CTUItemData::getAllQXRTypes()
{
    return { "QXR", "QXR_200", "QXR_300", "GRem" };
}

// Written through GetXml, so marking an alias marks its original and every other alias of it.
void CTUItemData::online(bool isOnline)
{
    if (auto* xml = GetXml())
        xml->setAttribute(kAttrPlace, isOnline ? "Online" : "Local");
}

juce::String CTUItemData::GetDisplayString(const juce::String& attribute) const
{
    using Tumbra::TimeConverter;
    // Both IDs come from the node and not from the XML: an alias reads its original's element,
    // whose ID attribute is not the alias's own.
    if (attribute == "ID")
        return Tumbra::IdentifierToText(GetID());
    if (attribute == "OriginalID")
        return Tumbra::IdentifierToText(GetOriginalID());
    if (attribute == "Time")
    {
        const auto seconds = TimeConverter::RoundSecondIfNeeded(numberOf(this, attribute));
        return TimeConverter::ConvertSecondToTimeString(seconds, TimeConverter::kTUTimeStringNoFraction);
    }
    if (attribute == "TrackNumber" || attribute == "TotalTracks")
        return CreateTrackDiscString("TrackNumber", "TotalTracks");
    if (attribute == "DiscNumber" || attribute == "TotalDiscs")
        return CreateTrackDiscString("DiscNumber", "TotalDiscs");
    return attributeOf(this, attribute);
}

// The total is shown only when it makes sense beside the number: 3 of 12 gives "3 / 12", 3 of 2
// gives "3", and a number of 0 or less gives an empty text.
juce::String CTUItemData::CreateTrackDiscString(const juce::String& numberAttribute,
                                                const juce::String& totalAttribute) const
{
    const auto number = attributeOf(this, numberAttribute);
    const auto total = attributeOf(this, totalAttribute);
    const int n = CGRVNumberText::ReadInteger(number);
    const int t = CGRVNumberText::ReadInteger(total);
    if (n <= 0 || number.isEmpty())
        return {};
    if (t >= n && t > 0 && total.isNotEmpty())
        return number + " / " + total;
    return number;
}

// ---------------------------------------------------------------------------

CTUListData::CTUListData(const juce::XmlElement& element)
    : CTULibData(element)
{
}

CTUListData::CTUListData(std::unique_ptr<juce::XmlElement> element)
    : CTULibData(std::move(element))
{
}

// Starts at the direct child with the ID and steps from sibling to sibling until an item of a
// wanted type that is not made for auto-change. Empty entries in types match nothing. Without wrap
// the end of the list gives null.
CTUItemData* CTUListData::WalkToItem(const juce::Uuid& id, const juce::StringArray& types, bool wrap,
                                     bool forward) const
{
    auto* start = dynamic_cast<CTUItemData*>(GetChild(id));
    if (start == nullptr)
        return nullptr;

    const auto typeWanted = [&types](const juce::String& type) {
        for (const auto& wanted : types)
            if (wanted.isNotEmpty() && wanted == type)
                return true;
        return false;
    };

    for (auto* sibling = forward ? start->GetNextSibling(wrap) : start->GetPreviousSibling(wrap); sibling != nullptr;
         sibling = forward ? sibling->GetNextSibling(wrap) : sibling->GetPreviousSibling(wrap))
    {
        // Reached only with wrap. With types Effect and QXR and a start of type Effect, QXR
        // differs and the answer is null; with Effect alone the start is returned.
        if (sibling == start)
        {
            // Round once: the start itself answers only when every wanted
            // type is its own.
            for (const auto& wanted : types)
                if (wanted.isNotEmpty() && wanted != start->GetType())
                    return nullptr;
            return start;
        }
        auto* item = dynamic_cast<CTUItemData*>(sibling);
        // A folder or list among the siblings ends the search; it is not stepped over.
        if (item == nullptr)
            return nullptr;
        if (typeWanted(item->GetType()) && !item->IsAutoChange())
            return item;
    }
    return nullptr;
}

CTUItemData* CTUListData::GetNextNoAutoChangeItem(const juce::Uuid& id, const juce::StringArray& types, bool wrap) const
{
    return WalkToItem(id, types, wrap, true);
}

CTUItemData* CTUListData::GetPreviousNoAutoChangeItem(const juce::Uuid& id, const juce::StringArray& types,
                                                      bool wrap) const
{
    return WalkToItem(id, types, wrap, false);
}

// Looks at direct children only and settles on the first match in order; if that child is no item,
// the result is null.
CTUItemData* CTUListData::SearchItemByOriginalID(const juce::Uuid& id) const
{
    for (int i = 0; i < GetNumChildren(); ++i)
        if (GetChild(i)->GetOriginalID() == id)
            return dynamic_cast<CTUItemData*>(GetChild(i));
    return nullptr;
}

// Pairs every child with its key, sorts the pairs and hands the new order to RearrangeChildren.
template <typename KeyOf>
void CTUListData::SortChildren(KeyOf keyOf, bool ascending)
{
    using Key = decltype(keyOf(static_cast<const CTULibData*>(nullptr)));
    // Each key is read once, not at every comparison.
    std::vector<std::pair<Key, CTULibData*>> keyed;
    keyed.reserve(static_cast<std::size_t>(GetNumChildren()));
    for (int i = 0; i < GetNumChildren(); ++i)
        keyed.emplace_back(keyOf(GetChild(i)), GetChild(i));
    // Descending swaps the operands and does not reverse the result, so children with equal keys
    // keep their order both ways: keys b1, a, b2 become b1, b2, a.
    if (ascending)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<CTULibData*> children;
    children.reserve(keyed.size());
    for (auto& entry : keyed)
        children.push_back(entry.second);
    RearrangeChildren(std::move(children));
}

std::string CTUListData::TextSortKey(const CTULibData& node, const juce::Identifier& attribute)
{
    return caseFoldedKey(&node, attribute);
}

double CTUListData::NumberSortKey(const CTULibData& node, const juce::String& attribute)
{
    return numberOf(&node, attribute);
}

void CTUListData::Sort(const juce::String& attribute, bool ascending)
{
    // Sets the order of ties: the sort that follows is stable, so children with equal keys stay by
    // descending GetOrder, whatever the list looked like before and whichever direction is asked
    // for. Of two equal names with orders 1 and 4, the one with 4 comes first.
    SortByOrder(false);
    const juce::Identifier name(attribute);
    SortChildren([&name](const CTULibData* node) { return caseFoldedKey(node, name); }, ascending);
}

// Children without a readable number count as 0 and so stand together, before the positive ones
// when ascending.
void CTUListData::SortByNumber(const juce::String& attribute, bool ascending)
{
    SortByOrder(false);
    SortChildren([&attribute](const CTULibData* node) { return numberOf(node, attribute); }, ascending);
}

void CTUListData::SortByOrder(bool ascending)
{
    SortChildren([](const CTULibData* node) { return node->GetOrder(); }, ascending);
}

// ---------------------------------------------------------------------------

CTUSongData::CTUSongData(const juce::XmlElement& element)
    : CTUItemData(element)
{
}

CTUSongData::CTUSongData(std::unique_ptr<juce::XmlElement> element)
    : CTUItemData(std::move(element))
{
}

// Songs under the rhythm patterns folder store a path relative to it, and the folder's present
// place is put in front. The two are joined as they stand, with no separator added; without
// resources the stored path is returned alone.
juce::String CTUSongData::GetPath() const
{
    const auto path = attributeOf(this, kAttrPath);
    if (attributeOf(this, kAttrParentPath) != kRhythmPatternsFolder)
        return path;
    const auto* resources = CGRVResource::sm_pInstance;
    const auto folder = resources != nullptr ? resources->GetFullPath(kRhythmPatternsFolder, {}) : juce::String();
    return folder + path;
}

// Counts an edit even when nothing is created, as GetXml does. The song's element owns the result,
// which ReplaceSeq or ReplaceXml deletes.
juce::XmlElement* CTUSongData::GetSeq(bool create)
{
    auto* xml = GetXml();
    if (xml == nullptr)
        return nullptr;
    if (auto* seq = xml->getChildByName(kSeqTag))
        return seq;
    return create ? xml->createNewChildElement(kSeqTag) : nullptr;
}

// Takes ownership of seq, which must not belong to another element. Null just removes the present
// one.
void CTUSongData::ReplaceSeq(juce::XmlElement* seq)
{
    // Owned from the start, so the early return below frees it as well.
    std::unique_ptr<juce::XmlElement> owned(seq);
    auto* xml = GetXml();
    if (xml == nullptr)
        return;
    if (auto* old = xml->getChildByName(kSeqTag))
        xml->removeChildElement(old, true);
    if (owned != nullptr)
        xml->addChildElement(owned.release());
}

bool CTUSongData::Verify() const
{
    const auto path = GetPath();
    // The first test keeps a relative path, such as a pattern's without resources, from being made
    // into a juce::File. A folder does not pass as a file.
    return juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}
