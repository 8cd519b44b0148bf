/*
 * Tests the tree of library nodes: how the factory picks a node kind from an element, how aliases
 * share their original's element, and how lists hold, find, move and sort their children. Nodes
 * are reference counted and come from the helpers with one reference. AddChild and InsertChild
 * take that reference over, so a node put into a list is not released by the test, while
 * RemoveChild hands it back. Tests keep free nodes in NodePtr and list members in plain pointers.
 * IDs are made from small numbers, so id(3), idText(3) and item(3, ...) stand for the same
 * identifier.
 */
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryConstants.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Releases the caller's reference at the end of a test.
struct Released
{
    void operator()(CTULibData* node) const
    {
        if (node != nullptr)
            node->Release();
    }
};
// Holds one reference rather than the node itself: the node lives on while an alias or a caller
// still has another.
template <typename T>
using NodePtr = std::unique_ptr<T, Released>;

std::unique_ptr<juce::XmlElement> parse(const char* text)
{
    return juce::parseXML(juce::String::fromUTF8(text));
}

// Written in hexadecimal and padded to 32 digits, so idText(100) ends in 64, not in 100.
juce::String idText(int n)
{
    return juce::String::toHexString(n).paddedLeft('0', 32);
}

juce::Uuid id(int n)
{
    return Tumbra::IdentifierFromText(idText(n));
}

// The text must be well formed, as the parsed element is used without a check. The element ends
// with this call, which the node survives because it keeps its own copy.
CTULibData* make(const juce::String& xml)
{
    auto element = juce::parseXML(xml);
    return CTULibData::CreateDataWithXml(*element);
}

CTULibData* item(int n, const char* type, const juce::String& extra = {})
{
    return make("<Item ID=\"" + idText(n) + "\" Type=\"" + type + "\" " + extra + "/>");
}

CTUListData* list(int n)
{
    return dynamic_cast<CTUListData*>(make("<Library ID=\"" + idText(n) + "\"/>"));
}

// Adds nothing to its base; it serves only as a type that dynamic_cast can recognise.
class ProgramItem : public CTUItemData
{
public:
    using CTUItemData::CTUItemData;
};
CTUItemData* makeProgramItem(const juce::XmlElement& element)
{
    return new ProgramItem(element);
}
} // namespace

TEST(LibData, FactoryMakesTheNodeKindOfTagAndType)
{
    struct Case
    {
        const char* xml;
        const char* kind; // "list", "song", "item", or null for none
    };
    const Case cases[] = {
        { "<Libraries/>", "list" },
        { "<Folder/>", "list" },
        { "<Library/>", "list" },
        { "<Item Type=\"Music\"/>", "song" },
        { "<Item Type=\"Effect\"/>", "item" },
        { "<Item Type=\"EffectEx\"/>", "item" },
        { "<Item Type=\"Effect_300\"/>", "item" },
        { "<Item Type=\"QXR_200\"/>", "item" },
        { "<Item Type=\"Video\"/>", nullptr },
        { "<Item/>", nullptr },
        { "<Item Type=\"music\"/>", nullptr },
        { "<Song Type=\"Music\"/>", nullptr },
    };
    for (const auto& c : cases)
    {
        NodePtr<CTULibData> node(make(c.xml));
        // Songs are asked for before items, because a song is an item too and would otherwise be
        // reported as one.
        const char* kind = node == nullptr                               ? nullptr
            : dynamic_cast<CTUListData*>(node.get()) != nullptr          ? "list"
            : dynamic_cast<CTUSongData*>(node.get()) != nullptr          ? "song"
            : dynamic_cast<CTUItemData*>(node.get()) != nullptr          ? "item"
                                                                         : "other";
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // rejected elements need no branch of their own.
        EXPECT_STREQ(kind, c.kind) << c.xml;
    }
    NodePtr<CTULibData> root(make("<" + LibraryTagLibraries + "/>"));
    EXPECT_NE(dynamic_cast<CTUListData*>(root.get()), nullptr);
    NodePtr<CTULibData> program(item(1, Tumbra::LibItemAttrTypeEffect300));
    EXPECT_TRUE(dynamic_cast<CTUItemData*>(program.get())->IsEffect());
}

TEST(LibData, GRemBecomesQXRInTheCallersElement)
{
    auto element = parse("<Item Type=\"GRem\" Name=\"old\"/>");
    NodePtr<CTULibData> node(CTULibData::CreateDataWithXml(*element));
    auto* qxr = dynamic_cast<CTUItemData*>(node.get());
    ASSERT_NE(qxr, nullptr);
    // The factory rewrites the type in the element it was given, besides using it for the node.
    EXPECT_EQ(element->getStringAttribute("Type"), "QXR");
    EXPECT_TRUE(qxr->IsQXR());
    EXPECT_FALSE(qxr->IsEffect());
    EXPECT_EQ(qxr->GetXml()->getStringAttribute("Name"), "old");
    EXPECT_NE(qxr->GetXml(), element.get()) << "the node keeps a copy";
}

TEST(LibData, ProgramItemsComeFromTheRegisteredCreators)
{
    CTULibData::SetProgramItemCreators(makeProgramItem, makeProgramItem);
    NodePtr<CTULibData> effect(item(1, "Effect_300"));
    NodePtr<CTULibData> qxr(item(2, "QXR_300"));
    NodePtr<CTULibData> song(item(3, "Music"));
    // The creators are static state, so they are cleared as soon as the nodes exist, or later
    // tests would get ProgramItem nodes. Nodes already made keep their class.
    CTULibData::SetProgramItemCreators(nullptr, nullptr);

    EXPECT_NE(dynamic_cast<ProgramItem*>(effect.get()), nullptr);
    EXPECT_NE(dynamic_cast<ProgramItem*>(qxr.get()), nullptr);
    EXPECT_NE(dynamic_cast<CTUSongData*>(song.get()), nullptr);
}

TEST(LibData, IdentifiersFromTheElement)
{
    NodePtr<CTULibData> plain(item(1, "Music"));
    EXPECT_EQ(plain->GetID(), id(1));
    EXPECT_EQ(plain->GetOriginalID(), id(1)) << "no OriginalID: its own";

    NodePtr<CTULibData> copied(item(2, "Music", "OriginalID=\"" + idText(1) + "\""));
    EXPECT_EQ(copied->GetOriginalID(), id(1));

    // Dashes make the text malformed; the node is still made, with a null ID.
    NodePtr<CTULibData> malformed(make("<Item ID=\"f073fb1f-90c9-214a-a646-6a5a26af966a\" Type=\"Music\"/>"));
    EXPECT_TRUE(malformed->GetID().isNull());
}

TEST(LibData, AliasesStandForTheirOriginalAndCountReferences)
{
    NodePtr<CTULibData> original(item(1, "Effect_300", "Name=\"Crunch\""));
    NodePtr<CTUItemData> alias(CTULibData::CreateAlias(original.get(), id(2)));
    // An alias of an alias is tied to the original itself, so no chain arises: both count on item
    // 1, whose three references are the test's one plus two.
    NodePtr<CTUItemData> aliasOfAlias(CTULibData::CreateAlias(alias.get(), {}));

    ASSERT_NE(aliasOfAlias, nullptr);
    EXPECT_EQ(aliasOfAlias->GetOriginal(false), original.get());
    EXPECT_EQ(original->GetNumAliases(), 2);
    EXPECT_EQ(original->GetAlias(1), aliasOfAlias.get());
    EXPECT_EQ(original->GetRefCount(), 3);
    EXPECT_FALSE(aliasOfAlias->GetID().isNull());
    EXPECT_NE(aliasOfAlias->GetID(), alias->GetID());

    EXPECT_EQ(alias->GetOriginalID(), id(1));
    EXPECT_EQ(alias->GetXml(), original->GetXml());
    EXPECT_EQ(alias->GetName(false), "Crunch");
    EXPECT_TRUE(alias->IsEffect());
    EXPECT_FALSE(alias->IsOriginal());
    EXPECT_EQ(original->GetOriginal(false), nullptr);
    EXPECT_EQ(original->GetOriginal(true), original.get());
    // The ID in the shared element is the original's, so the alias has to answer these two from
    // what the node itself holds.
    EXPECT_EQ(alias->GetDisplayString("ID"), idText(2));
    EXPECT_EQ(alias->GetDisplayString("OriginalID"), idText(1));

    // The alias has no element of its own, so the new name lands in the original's.
    alias->SetName("Lead");
    EXPECT_EQ(original->GetName(false), "Lead");

    // Releasing the alias takes it off the original's list and gives back its reference, from 3 to
    // 2.
    aliasOfAlias.reset();
    EXPECT_EQ(original->GetNumAliases(), 1);
    EXPECT_EQ(original->GetRefCount(), 2);

    // A list cannot have an alias; asking for one gives null, as a null source does.
    NodePtr<CTUListData> folder(list(9));
    EXPECT_EQ(CTULibData::CreateAlias(folder.get(), id(3)), nullptr);
    EXPECT_EQ(CTULibData::CreateAlias(nullptr, id(3)), nullptr);
}

TEST(LibData, AliasIdentifiersNeverOverwriteTheOriginalsElement)
{
    NodePtr<CTULibData> original(item(1, "Music"));
    NodePtr<CTUItemData> alias(CTULibData::CreateAlias(original.get(), id(2)));

    // An alias holds both IDs in the node, while an original also writes them to the element, as
    // the last four lines show.
    alias->setID(id(5));
    alias->setOriginalID(id(6));

    EXPECT_EQ(alias->GetID(), id(5));
    EXPECT_EQ(alias->GetOriginalID(), id(6));
    EXPECT_EQ(original->GetXml()->getStringAttribute("ID"), idText(1));
    EXPECT_FALSE(original->GetXml()->hasAttribute("OriginalID"));

    original->setOriginalID(id(7));
    EXPECT_EQ(original->GetXml()->getStringAttribute("OriginalID"), idText(7));
    original->setID(id(8));
    EXPECT_EQ(original->GetXml()->getStringAttribute("ID"), idText(8));
}

TEST(LibData, ReplaceXmlKeepsTheNodesIdentifiers)
{
    NodePtr<CTULibData> original(item(1, "Music"));
    NodePtr<CTUItemData> alias(CTULibData::CreateAlias(original.get(), id(2)));
    const auto replacement = parse("<Item ID=\"0000000000000000000000000000abcd\" Type=\"Music\" Name=\"new\"/>");

    // Refused through an alias, and the shared element stays unchanged.
    EXPECT_FALSE(alias->ReplaceXml(*replacement));
    EXPECT_EQ(original->GetName(false), "");

    // The new element brings an ID ending in abcd, but the node puts its own back, so whoever
    // knows it by ID 1 still finds it.
    EXPECT_TRUE(original->ReplaceXml(*replacement));
    EXPECT_EQ(original->GetName(false), "new");
    EXPECT_EQ(original->GetXml()->getStringAttribute("ID"), idText(1));
    EXPECT_EQ(original->GetXml()->getStringAttribute("OriginalID"), "00000000000000000000000000000000");
    EXPECT_EQ(alias->GetName(false), "new");
}

TEST(LibData, CopiesAreNewOriginalsThatNameTheirSource)
{
    NodePtr<CTULibData> original(item(1, "Effect_300", "OriginalID=\"" + idText(1) + "\" Name=\"A\""));
    NodePtr<CTUItemData> alias(CTULibData::CreateAlias(original.get(), id(2)));

    // Copying an alias copies its original's content: the result has ID 3, names 1 as its source,
    // and owns a separate element.
    NodePtr<CTULibData> copy(CTULibData::CreateCopy(alias.get(), id(3)));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsOriginal());
    EXPECT_EQ(copy->GetID(), id(3));
    EXPECT_EQ(copy->GetOriginalID(), id(1));
    EXPECT_EQ(copy->GetName(false), "A");
    EXPECT_NE(copy->GetXml(), original->GetXml());

    // No ID is given, so a new one is made; reusing the source's would put two nodes under one ID.
    NodePtr<CTULibData> fresh(CTULibData::CreateCopy(original.get(), {}));
    EXPECT_FALSE(fresh->GetID().isNull());
    EXPECT_NE(fresh->GetID(), id(1));
    EXPECT_EQ(CTULibData::CreateCopy(nullptr, id(3)), nullptr);
}

TEST(LibData, ChildrenAreReorderedInsertedAndWalked)
{
    NodePtr<CTUListData> parent(list(100));
    CTULibData* children[5];
    for (int i = 0; i < 5; ++i)
    {
        children[i] = item(i + 1, "Music");
        ASSERT_TRUE(parent->AddChild(children[i]));
    }

    // Positions outside the list are clamped and the resulting index is returned: 99 becomes 4,
    // giving 2 3 4 5 1, and -3 becomes 0 further down.
    EXPECT_EQ(parent->ReorderChild(children[0], 99), 4);
    EXPECT_EQ(parent->GetChild(4), children[0]);
    EXPECT_EQ(parent->GetChild(0), children[1]);
    NodePtr<CTUListData> other(list(101));
    // A node that is not a child of this list gives -1 and stays where it is.
    EXPECT_EQ(other->ReorderChild(children[1], 0), -1);
    EXPECT_EQ(parent->ReorderChild(children[0], -3), 0);

    // Order now: 1 2 3 4 5 (children[0] back at the front).
    EXPECT_EQ(children[4]->GetNextSibling(false), nullptr);
    // With true the walk wraps round at the ends; a node without a parent has no sibling even
    // then.
    EXPECT_EQ(children[4]->GetNextSibling(true), children[0]);
    EXPECT_EQ(children[0]->GetPreviousSibling(false), nullptr);
    EXPECT_EQ(children[0]->GetPreviousSibling(true), children[4]);
    EXPECT_EQ(children[2]->GetNextSibling(false), children[3]);
    EXPECT_EQ(other->GetNextSibling(true), nullptr);

    EXPECT_EQ(parent->GetChild(id(3)), children[2]);
    EXPECT_EQ(parent->GetChild(id(9)), nullptr);
    EXPECT_EQ(parent->GetChild(5), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);

    // A child added elsewhere moves; a node cannot go inside itself.
    ASSERT_TRUE(other->InsertChild(children[2], 7));
    // Position 7 in an empty list meant its end, and the reference went over with the node, so no
    // Retain or Release is needed.
    EXPECT_EQ(children[2]->GetParent(), other.get());
    EXPECT_EQ(parent->GetNumChildren(), 4);
    EXPECT_FALSE(parent->AddChild(parent.get()));
    ASSERT_TRUE(parent->AddChild(other.get()));
    other->Retain(); // the tree's reference, and still ours
    // The parent already holds this list, so taking the parent in would close a cycle.
    EXPECT_FALSE(other->AddChild(parent.get()));
    EXPECT_TRUE(parent->RemoveChild(other.get()));
    // RemoveChild left the tree's reference with the caller; giving it back leaves the one that
    // NodePtr holds.
    other->Release();
    EXPECT_EQ(other->GetParent(), nullptr);
    EXPECT_FALSE(parent->RemoveChild(other.get()));
    EXPECT_FALSE(parent->RemoveChild(4));

    ASSERT_TRUE(parent->InsertChild(item(6, "Music"), 0));
    EXPECT_EQ(parent->GetChild(0)->GetID(), id(6));
}

// Finding a child by its ID goes through an index of the children: after
// any mix of adds, inserts, removals, moves between lists, reorders, sorts
// and ID changes it finds what a walk of the children finds (the first in
// order when several share an ID), and nothing for an ID no child has.
TEST(LibData, ChildrenFoundByIdentifierAfterEveryKindOfEdit)
{
    NodePtr<CTUListData> lists[2] = { NodePtr<CTUListData>(list(9000)), NodePtr<CTUListData>(list(9001)) };
    // The slow answer to compare with: the first child in order whose ID matches.
    const auto walk = [](const CTULibData& parent, const juce::Uuid& wanted) -> CTULibData* {
        for (int i = 0; i < parent.GetNumChildren(); ++i)
            if (parent.GetChild(i)->GetID() == wanted)
                return parent.GetChild(i);
        return nullptr;
    };
    juce::Random random(7);
    int next = 1;
    for (int step = 0; step < 3000; ++step)
    {
        auto& parent = *lists[random.nextInt(2)];
        auto& other = *lists[&parent == lists[0].get() ? 1 : 0];
        const int count = parent.GetNumChildren();
        auto* some = count > 0 ? parent.GetChild(random.nextInt(count)) : nullptr;
        switch (random.nextInt(8))
        {
        // Nine possible names, so that a sort by name meets ties as well.
        case 0: parent.AddChild(item(next++, "Music", "Name=\"" + juce::String(random.nextInt(9)) + "\"")); break;
        case 1: parent.InsertChild(item(next++, "Music"), random.nextInt(count + 1)); break;
        case 2:
            // The removed node's reference is now the test's to release, or the node would leak.
            if (some != nullptr && parent.RemoveChild(some))
                some->Release();
            break;
        case 3:
            if (some != nullptr)
                other.InsertChild(some, random.nextInt(other.GetNumChildren() + 1)); // moved
            break;
        case 4:
            if (some != nullptr)
                parent.ReorderChild(some, random.nextInt(count));
            break;
        case 5:
            // A new ID, now and then one another child has already.
            if (some != nullptr)
                some->setID(random.nextInt(4) == 0 ? parent.GetChild(random.nextInt(count))->GetID() : id(next++));
            break;
        case 6: parent.Sort("Name", random.nextBool()); break;
        default:
            // Reached in about one step of eight and acted on in one of forty of those, roughly
            // nine times in 3000 steps, so the lists have time to grow.
            if (random.nextInt(40) == 0)
                parent.RemoveAllChildren(true);
            break;
        }
        // Some IDs ever used, now in either list, in the other or gone.
        for (const auto* checked : { lists[0].get(), lists[1].get() })
            for (int i = 0; i < 20 && next > 1; ++i)
            {
                // Draws from 1 to next - 1, the numbers handed out so far; the loop's next > 1
                // keeps that range from being empty.
                const int n = 1 + random.nextInt(next - 1);
                ASSERT_EQ(checked->GetChild(id(n)), walk(*checked, id(n))) << "step " << step << ", id " << n;
            }
    }
    EXPECT_EQ(lists[0]->GetChild(juce::Uuid::null()), nullptr);
}

TEST(LibData, DestroyingANodeReleasesItsChildren)
{
    auto* parent = list(1);
    auto* kept = item(2, "Music");
    parent->AddChild(kept);
    // A second reference, which outlives the list's: the count is 2 before the parent goes and 1
    // after.
    kept->Retain();
    parent->AddChild(item(3, "Music"));

    parent->Release();
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    kept->Release();

    // A child destroyed while in a list leaves it.
    NodePtr<CTUListData> owner(list(4));
    auto* child = item(5, "Music");
    owner->AddChild(child);
    // This is the list's own reference and the only one, so the node is destroyed while it still
    // has a parent.
    child->Release();
    EXPECT_EQ(owner->GetNumChildren(), 0);
}

TEST(LibData, NavigationSkipsAutoChangeItemsAndOtherTypes)
{
    NodePtr<CTUListData> programs(list(100));
    auto* a = item(1, "Effect_300");
    auto* b = item(2, "Music");
    auto* c = item(3, "Effect_300", "AutoChange=\"true\"");
    auto* d = item(4, "Effect_300");
    for (auto* node : { a, b, c, d })
        programs->AddChild(node);
    const auto types = CTUItemData::getAllEffectTypes();

    // From 1 the walk passes 2, which is Music, and 3, which has AutoChange, and stops at 4;
    // backwards from 1 it has to wrap to reach 4.
    EXPECT_EQ(programs->GetNextNoAutoChangeItem(id(1), types, false), d);
    EXPECT_EQ(programs->GetPreviousNoAutoChangeItem(id(1), types, true), d);
    EXPECT_EQ(programs->GetNextNoAutoChangeItem(id(4), types, true), a);
    EXPECT_EQ(programs->GetNextNoAutoChangeItem(id(4), types, false), nullptr);
    EXPECT_EQ(programs->GetPreviousNoAutoChangeItem(id(4), types, false), a);
    EXPECT_EQ(programs->GetNextNoAutoChangeItem(id(9), types, true), nullptr);

    // Round once with nothing else: only a start whose Type is every wanted type.
    NodePtr<CTUListData> single(list(101));
    single->AddChild(item(5, "Effect_300"));
    EXPECT_EQ(single->GetNextNoAutoChangeItem(id(5), types, true), nullptr);
    EXPECT_EQ(single->GetNextNoAutoChangeItem(id(5), { "Effect_300", "" }, true), single->GetChild(0));
    // With no types wanted the condition holds by itself, and the walk ends on its own start.
    EXPECT_EQ(single->GetNextNoAutoChangeItem(id(5), {}, true), single->GetChild(0));

    // A list among the siblings ends the walk.
    NodePtr<CTUListData> mixed(list(102));
    mixed->AddChild(item(6, "Effect_300"));
    mixed->AddChild(list(7));
    mixed->AddChild(item(8, "Effect_300"));
    // Item 8 would fit, but the list in between stops the walk first; nor can a walk begin at the
    // list itself.
    EXPECT_EQ(mixed->GetNextNoAutoChangeItem(id(6), types, true), nullptr);
    EXPECT_EQ(mixed->GetNextNoAutoChangeItem(id(7), types, true), nullptr);
}

TEST(LibData, SearchByOriginalIdentifierFindsAliases)
{
    NodePtr<CTULibData> original(item(1, "Music"));
    NodePtr<CTUListData> user(list(100));
    user->AddChild(item(2, "Music"));
    user->AddChild(CTULibData::CreateAlias(original.get(), id(3)));
    EXPECT_EQ(user->SearchItemByOriginalID(id(1)), user->GetChild(1));
    EXPECT_EQ(user->SearchItemByOriginalID(id(2)), user->GetChild(0));
    // 3 is the alias's own ID; the search goes by the original's, which is 1.
    EXPECT_EQ(user->SearchItemByOriginalID(id(3)), nullptr);
}

TEST(LibData, SortsReorderTheChildren)
{
    NodePtr<CTUListData> songs(list(100));
    struct Song
    {
        const char* name;
        const char* bpm;
        int order;
    };
    const Song fixture[] = { { "beta", "120", 0 }, { "Alpha", "95.5", 1 }, { "alpha", "", 2 }, { "Gamma", "80", 3 } };
    for (int i = 0; i < 4; ++i)
    {
        // An empty bpm leaves the attribute out altogether, so the number sorts meet an absent
        // value rather than an empty text.
        auto* song = item(i + 1, "Music",
                          juce::String("Name=\"") + fixture[i].name + "\"" + (fixture[i].bpm[0] != 0
                              ? juce::String(" BPM=\"") + fixture[i].bpm + "\"" : juce::String()));
        song->SetOrder(fixture[i].order);
        songs->AddChild(song);
    }
    const auto names = [&songs] {
        juce::StringArray result;
        for (int i = 0; i < songs->GetNumChildren(); ++i)
            result.add(songs->GetChild(i)->GetName(false));
        return result.joinIntoString(",");
    };

    songs->Sort("Name", true);
    EXPECT_EQ(names(), "alpha,Alpha,beta,Gamma") << "equal names stay largest order first";
    songs->Sort("Name", false);
    // Not the mirror of the ascending result: alpha, with order 2, stays before Alpha, with order
    // 1, in both directions.
    EXPECT_EQ(names(), "Gamma,beta,alpha,Alpha");
    songs->SortByNumber("BPM", true);
    // The values compared are 0, 80, 95.5 and 120; as text, 120 would come before 80.
    EXPECT_EQ(names(), "alpha,Gamma,Alpha,beta") << "absent counts as 0";
    songs->SortByNumber("BPM", false);
    EXPECT_EQ(names(), "beta,Alpha,Gamma,alpha");
    songs->SortByOrder(true);
    EXPECT_EQ(names(), "beta,Alpha,alpha,Gamma");
    songs->SortByOrder(false);
    EXPECT_EQ(names(), "Gamma,alpha,Alpha,beta");
}

// A new order that is not exactly the list's children (one missing, one
// twice, one of another list, a null) used to be taken as it was in a
// release build: the index then found children that had left and missed
// those still there. It is refused, and the list stays as it was.
TEST(LibData, ANewOrderThatIsNoPermutationOfTheChildrenIsRefused)
{
    // Brings RearrangeChildren into public reach for the test and changes nothing about how it
    // works.
    struct Rearranged : CTUListData
    {
        using CTUListData::CTUListData;
        using CTULibData::RearrangeChildren;
    };
    const auto element = parse("<Library ID=\"00000000000000000000000000000064\"/>");
    NodePtr<Rearranged> songs(new Rearranged(*element));
    NodePtr<CTUListData> other(list(101));
    for (int n = 1; n <= 3; ++n)
        songs->AddChild(item(n, "Music"));
    other->AddChild(item(4, "Music"));
    auto* const a = songs->GetChild(0);
    auto* const b = songs->GetChild(1);
    auto* const c = songs->GetChild(2);
    auto* const stranger = other->GetChild(0);
    // The third, fourth and fifth orders have the right length, so comparing counts alone would
    // let them through.
    const std::vector<CTULibData*> wrong[] = {
        { a, b },                  // one missing
        { a, b, c, c },            // one more
        { a, a, c },               // one twice, one missing
        { a, b, stranger },        // another list's
        { a, nullptr, c },         // a null
        { c, b, a, stranger },     // all, and a stranger too
    };
    for (const auto& order : wrong)
    {
        EXPECT_FALSE(songs->RearrangeChildren(order));
        ASSERT_EQ(songs->GetNumChildren(), 3);
        EXPECT_EQ(songs->GetChild(0), a);
        EXPECT_EQ(songs->GetChild(2), c);
        // Looks each child up by ID as well as by position, so a stale index shows even if the
        // order is intact.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(songs->GetChild(id(n)), songs->GetChild(n - 1)) << n;
        EXPECT_EQ(songs->GetChild(id(4)), nullptr);
        EXPECT_EQ(stranger->GetParent(), other.get());
    }
    // A true permutation is taken, after any refused one.
    ASSERT_TRUE(songs->RearrangeChildren({ c, a, b }));
    EXPECT_EQ(songs->GetChild(0), c);
    EXPECT_EQ(songs->GetChild(id(3)), c);
    ASSERT_TRUE(songs->RearrangeChildren({ b, c, a }));
    EXPECT_EQ(songs->GetChild(2), a);
}

// The text sort compares each child's key once; over names in every letter
// case, with accents, ties and prefixes, it must order exactly as the
// case-insensitive comparison at every step does.
TEST(LibData, TheTextSortOrdersAsTheCaseInsensitiveComparison)
{
    NodePtr<CTUListData> songs(list(100));
    // Accented letters are written as UTF-8 bytes. One literal is cut in two before its e, because
    // a hexadecimal escape would take the e as a further digit.
    const char* const stems[] = { "alpha", "Alpha", "ALPHA ", "\xc3\xa9lan", "\xc3\x89LAN", "zebra", "Zebra2", "a",
                                  "", "\xc3\xa4rger", "Arger", "stra\xc3\x9f" "e", "STRASSE", "\xe6\x97\xa5", "10", "9" };
    juce::Random random(42);
    struct Entry
    {
        juce::String name;
        int order;
        CTULibData* node;
    };
    std::vector<Entry> expected;
    for (int i = 0; i < 400; ++i)
    {
        const auto name = juce::String::fromUTF8(stems[random.nextInt(juce::numElementsInArray(stems))])
                          + (random.nextBool() ? juce::String(random.nextInt(3)) : juce::String());
        auto* song = item(i + 1, "Music", {});
        song->GetXml()->setAttribute("Name", name);
        // Fifty possible orders and at most 64 names for 400 songs, so both keys meet ties.
        song->SetOrder(random.nextInt(50));
        songs->AddChild(song);
        expected.push_back({ name, song->GetOrder(), song });
    }
    // Two stable sorts, the weaker key first: the second leaves equal names with the largest order
    // in front, and songs alike in both stay as they were inserted.
    std::stable_sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) { return a.order > b.order; });
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Entry& a, const Entry& b) { return a.name.compareIgnoreCase(b.name) < 0; });
    songs->Sort("Name", true);
    ASSERT_EQ(songs->GetNumChildren(), 400);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(songs->GetChild(i), expected[static_cast<std::size_t>(i)].node) << i << " " << expected[i].name;
}

TEST(LibData, DisplayStringsOfTimesAndTrackNumbers)
{
    struct Case
    {
        const char* attributes;
        const char* attribute;
        const char* text;
    };
    // A total is shown only if it is not below the number, so 3 of 2 shows 3, and without a number
    // above 0 nothing is shown. Times round to whole seconds, 59.5 to 60, and gain an hours part
    // when needed: 3725 = 3600 + 2 * 60 + 5.
    const Case cases[] = {
        { "TrackNumber=\"3\" TotalTracks=\"12\"", "TrackNumber", "3 / 12" },
        { "TrackNumber=\"3\" TotalTracks=\"12\"", "TotalTracks", "3 / 12" },
        { "TrackNumber=\"3\" TotalTracks=\"2\"", "TrackNumber", "3" },
        { "TrackNumber=\"3\"", "TrackNumber", "3" },
        { "TrackNumber=\"0\" TotalTracks=\"12\"", "TrackNumber", "" },
        { "TotalTracks=\"12\"", "TrackNumber", "" },
        { "DiscNumber=\"1\" TotalDiscs=\"1\"", "TotalDiscs", "1 / 1" },
        { "Time=\"59.5\"", "Time", "1:00" },
        { "Time=\"3725\"", "Time", "1:02:05" },
        { "", "Time", "0:00" },
        { "Artist=\"Somebody\"", "Artist", "Somebody" },
        { "", "Genre", "" },
    };
    for (const auto& c : cases)
    {
        NodePtr<CTULibData> node(item(1, "Music", c.attributes));
        EXPECT_EQ(dynamic_cast<CTUItemData*>(node.get())->GetDisplayString(c.attribute), c.text)
            << c.attributes << " / " << c.attribute;
    }
}

TEST(LibData, ItemPlaceAndTypes)
{
    NodePtr<CTULibData> node(item(1, "EffectEx"));
    auto* program = dynamic_cast<CTUItemData*>(node.get());
    program->online(true);
    EXPECT_EQ(program->GetXml()->getStringAttribute("Place"), "Online");
    program->online(false);
    EXPECT_EQ(program->GetXml()->getStringAttribute("Place"), "Local");
    EXPECT_TRUE(program->IsEffect());
    // Verify passes although the item names no file.
    EXPECT_TRUE(program->Verify());
    // GRem stays among the types, although the factory turns it into QXR.
    EXPECT_EQ(CTUItemData::getAllQXRTypes(), juce::StringArray("QXR", "QXR_200", "QXR_300", "GRem"));
}

TEST(LibData, NamesAreLocalizedByKeyWithTheNameAsFallBack)
{
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    tumbra::test::writeFile(bundle.resources().getChildFile("en.lproj/LocalizableStrings.xml"),
                            "<LocalizableStrings><AllMusic Text=\"All Music\"/></LocalizableStrings>");
    CGRVResource::CreateInstance();

    // One key is in the strings file and one is not; the second falls back on Name, and with false
    // the plain Name is given even for a known key.
    NodePtr<CTULibData> known(make("<Library LocalizedKey=\"AllMusic\" Name=\"Music\"/>"));
    NodePtr<CTULibData> unknown(make("<Library LocalizedKey=\"Nothing\" Name=\"Mine\"/>"));
    EXPECT_EQ(known->GetName(true), "All Music");
    EXPECT_EQ(known->GetName(false), "Music");
    EXPECT_EQ(unknown->GetName(true), "Mine");
    CGRVResource::DestroyInstance();
}

TEST(LibData, SongPathsSequencesAndVerification)
{
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    // Four bytes are enough here: Verify accepts the file without finding any audio in it.
    tumbra::test::writeFile(bundle.resources().getChildFile("Rhythm Patterns/Rock.wav"), "RIFF");
    tumbra::test::writeFile(temp.child("song.wav"), "RIFF");
    CGRVResource::CreateInstance();

    // ParentPath puts the file under the bundle's resources, and the slash that starts Path
    // neither makes it absolute nor is doubled.
    NodePtr<CTULibData> pattern(item(1, "Music", "ParentPath=\"Rhythm Patterns\" Path=\"/Rock.wav\""));
    auto* rhythm = dynamic_cast<CTUSongData*>(pattern.get());
    EXPECT_EQ(rhythm->GetPath(), bundle.resources().getChildFile("Rhythm Patterns/Rock.wav").getFullPathName());
    EXPECT_TRUE(rhythm->Verify());

    NodePtr<CTULibData> songNode(item(2, "Music", "Path=\"" + temp.child("song.wav").getFullPathName() + "\""));
    auto* song = dynamic_cast<CTUSongData*>(songNode.get());
    EXPECT_TRUE(song->Verify());
    NodePtr<CTULibData> missing(item(3, "Music", "Path=\"" + temp.child("gone.wav").getFullPathName() + "\""));
    EXPECT_FALSE(dynamic_cast<CTUSongData*>(missing.get())->Verify());
    // The path exists but is a folder, which Verify does not accept as a song.
    NodePtr<CTULibData> folderPath(item(4, "Music", "Path=\"" + temp.path() + "\""));
    EXPECT_FALSE(dynamic_cast<CTUSongData*>(folderPath.get())->Verify());
    CGRVResource::DestroyInstance();

    EXPECT_EQ(song->GetSeq(false), nullptr);
    // True makes the sequence element when there is none; false only looks, and finds that same
    // element afterwards.
    auto* seq = song->GetSeq(true);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(song->GetSeq(false), seq);
    auto* replacement = new juce::XmlElement("Seq");
    replacement->setAttribute("Markers", 2);
    // The song takes over the new element, so the test does not delete it. The old one leaves the
    // song's element, so one child remains, and seq is not used again.
    song->ReplaceSeq(replacement);
    EXPECT_EQ(song->GetXml()->getNumChildElements(), 1);
    EXPECT_EQ(song->GetSeq(false)->getIntAttribute("Markers"), 2);
    // Null removes the sequence without putting another in its place.
    song->ReplaceSeq(nullptr);
    EXPECT_EQ(song->GetSeq(false), nullptr);
}
