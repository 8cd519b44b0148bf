/*
 * Checks searching from the matching rules up to the manager that hands results to listeners. The
 * lower tests run a pass directly, over an XML element or over a live list, and compare the two
 * answers. The threaded tests use events to hold the search thread inside a listener, so that
 * overlapping searches happen in a known order. The manager tests replace the online service with
 * a fake that records requests, and deliver its answers by hand. Text gathered on the search
 * thread is compared once that thread has exited.
 */
#include "library/TUSearchManager.h"

#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tumbra::test;

namespace
{
std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    return juce::parseXML(text);
}

// String literals pick this overload, which decodes them as UTF-8; the names with bytes above
// ASCII depend on that.
std::unique_ptr<juce::XmlElement> parse(const char* utf8)
{
    return juce::parseXML(juce::String::fromUTF8(utf8));
}

// Keeps document order and duplicates, and gives an empty string for a child without a Name, so a
// comparison also notices extra or reordered results.
juce::StringArray names(const juce::XmlElement& result)
{
    juce::StringArray found;
    for (auto* child : result.getChildIterator())
        found.add(child->getStringAttribute("Name"));
    return found;
}

TEST(SearchTreeTest, EveryWordMustMatchSomeSearchedAttribute)
{
    // Two items are named "Foo", but the one whose "bar" is in Comment must stay out, which is why
    // the first case expects "Foo" once. The literal is split after \x9c because the hex escape
    // would otherwise take in the letters "be" that follow.
    const auto source = parse("<Library Place=\"Local\">"
                              "<Item Name=\"Barracuda\" Artist=\"Foofighters\"/>"
                              "<Item Name=\"Foo\" Artist=\"Bar\"/>"
                              "<Item Name=\"Foo\" Comment=\"bar\"/>"
                              "<Item Name=\"foo\tbar\" Genre=\"Rock\"/>"
                              "<Item Name=\"Other\" Album=\"FOOBAR\"/>"
                              "<Item Name=\"\xc3\x9c" "ber Alles\" SongName=\"x\"/></Library>");
    const struct
    {
        const char* words;
        const char* expected;
    } cases[] = {
        { "  foo   BAR ", "Barracuda,Foo,foo\tbar,Other" }, // substrings, any case, any attribute each
        { "foo\tbar", "foo\tbar" },                      // a tab stays inside the word
        { "rock foo", "foo\tbar" },
        { "zzz", "" },
        { "\xc3\xbc" "BER", "\xc3\x9c" "ber Alles" }, // letter case beyond ASCII too
    };
    const juce::Uuid searchId = CTUGuidManager::NewID();
    for (const auto& c : cases)
    {
        // The answer must carry the search's identifier and the source's Place even when nothing
        // matches, as with "zzz".
        auto result = CTUSearchXmlTree::SearchElement(juce::String::fromUTF8(c.words), *source, searchId);
        EXPECT_EQ(names(*result).joinIntoString(","), juce::String::fromUTF8(c.expected)) << c.words;
        EXPECT_EQ(result->getStringAttribute("SearchID"), Tumbra::IdentifierToText(searchId));
        EXPECT_EQ(result->getStringAttribute("Place"), "Local");
    }
}

class SearchSourceTest : public LibraryFixture
{
protected:
    // The base constructor has already created the manager over the emptied folder, so loading
    // starts from the test's own resources.
    SearchSourceTest() { manager().Load(); }

    // Two full slices plus three entries, so with 1024 entries per slice it would be 2051. The
    // expected answers name songs 1, 1001 and 2001 only, so the total has to stay between 2001 and
    // 3000.
    static constexpr int kSongs = 2 * static_cast<int>(CTUSearchXmlTree::kEntriesPerSlice) + 3;
    // "Song 1" … in My Downloads, every thousandth from the first with the
    // genre "Riff rock": entries over three slices of a pass.
    CTULibData* addSongsOverThreeSlices()
    {
        using M = CTULibraryManager;
        for (int n = 1; n <= kSongs; ++n)
            add(n, "Music", M::kMyDownloadsID,
                "Name=\"Song " + juce::String(n) + "\"" + (n % 1000 == 1 ? " Genre=\"Riff rock\"" : ""));
        return list(M::kMyDownloadsID);
    }
};

// A pass over a list's entries, slice by slice, answers as a pass over a copy
// of the list does (aliases with their own identifiers, orders, the list's
// place), and an entry that leaves the list after the start is still read.
TEST_F(SearchSourceTest, AListSourceAnswersAsACopyOfTheListDoes)
{
    using M = CTULibraryManager;
    auto* downloads = addSongsOverThreeSlices();
    const int count = kSongs;
    // Goes into another list, so it must neither raise source.size() nor appear among the "riff"
    // results, although its name matches.
    add(count + 1, "Music", M::kAllMusicID, "Name=\"Riff in All Music only\"");

    std::unique_ptr<juce::XmlElement> copy(manager().CreateXmlFromSoruceList(downloads));
    const CTUSearchSource source(*downloads, *manager().ObtainCriticalSection());
    EXPECT_EQ(source.size(), static_cast<std::size_t>(count));
    const juce::Uuid searchId = CTUGuidManager::NewID();
    // "ROCK song 2001" takes "rock" from the genre and the other two words from the name, which
    // leaves a single entry. Both passes get the same searchId, since the identifier is part of
    // the text compared.
    for (const char* words : { "riff", "ROCK song 2001", "song 2051", "zzz" })
    {
        auto fromSource = CTUSearchXmlTree::SearchSource(words, source, searchId);
        auto fromCopy = CTUSearchXmlTree::SearchElement(words, *copy, searchId);
        ASSERT_NE(fromSource, nullptr);
        EXPECT_EQ(fromSource->toString(), fromCopy->toString()) << words;
    }
    EXPECT_EQ(names(*CTUSearchXmlTree::SearchSource("riff", source, searchId)).joinIntoString(","),
              "Song 1,Song 1001,Song 2001");

    // The source was made before this removal and is used again, so "Song 1" must still be found
    // although the list no longer holds it.
    ASSERT_TRUE(manager().RemoveItem(downloads->GetChild(0), true));
    EXPECT_EQ(names(*CTUSearchXmlTree::SearchSource("riff", source, searchId)).joinIntoString(","),
              "Song 1,Song 1001,Song 2001");
    // A stop callback that returns true gives a null result, which differs from the empty element
    // of a search without matches.
    EXPECT_EQ(CTUSearchXmlTree::SearchSource("riff", source, searchId, [] { return true; }), nullptr);
}

// Each item keeps the text a search reads from one search to the next.
// After every kind of edit, made after a search, a search finds the entries
// as they are now, as a pass over a fresh copy of the list does.
TEST_F(SearchSourceTest, ASearchAfterEditsFindsTheEntriesAsTheyAreNow)
{
    using M = CTULibraryManager;
    auto* downloads = list(M::kMyDownloadsID);
    const char* const titles[] = { "Riff one", "Song two", "Song three", "Song four", "Song five", "Riff six" };
    for (int n = 1; n <= 6; ++n)
        add(n, "Music", M::kMyDownloadsID, "Name=\"" + juce::String(titles[n - 1]) + "\"");
    const juce::Uuid searchId = CTUGuidManager::NewID();
    // Builds a new source and a new copy at each call, so both show the list as it is then. Only
    // the texts kept by the items themselves carry over from the call before.
    const auto found = [&] {
        const CTUSearchSource source(*downloads, *manager().ObtainCriticalSection());
        std::unique_ptr<juce::XmlElement> copy(manager().CreateXmlFromSoruceList(downloads));
        auto fromSource = CTUSearchXmlTree::SearchSource("RIFF", source, searchId);
        EXPECT_EQ(fromSource->toString(), CTUSearchXmlTree::SearchElement("RIFF", *copy, searchId)->toString());
        return names(*fromSource).joinIntoString(",");
    };
    // Numbers entries from 1 and looks them up by position at each call. The test therefore
    // removes entry 6, the last one, so that the lower numbers keep their meaning.
    const auto entry = [&](int n) { return downloads->GetChild(n - 1); };
    EXPECT_EQ(found(), "Riff one,Riff six");

    entry(1)->SetName("Calm one");                           // a rename, through an alias
    entry(2)->GetOriginal(true)->SetName("Riff two");        // and of the original
    entry(3)->GetXml()->setAttribute("Genre", "Riff rock"); // a searched attribute edited
    // The pointer is fetched before the next search and written through after it. The edit thus
    // reaches an item whose text has already been read, without a second GetXml call, and
    // UpdateItem follows the write.
    auto* kept = entry(4)->GetXml();                         // kept, and edited after a search
    EXPECT_EQ(found(), "Riff two,Song three,Riff six");
    kept->setAttribute("Artist", "The Riffers");
    manager().UpdateItem(entry(4), true);
    // The name stays "Song five", so only the new Album can make this entry match. The element has
    // no ID of its own; the original's identifier says which item it replaces.
    const auto replacement = juce::parseXML("<Item Type=\"Music\" Name=\"Song five\" Album=\"Riffs\"/>");
    ASSERT_TRUE(manager().ReplaceItemXml(entry(5)->GetOriginalID(), *replacement));
    ASSERT_TRUE(manager().RemoveItem(entry(6), true));
    add(7, "Music", M::kMyDownloadsID, "Name=\"Riff seven\"");
    EXPECT_EQ(found(), "Riff two,Song three,Song four,Song five,Riff seven");
}

// The pass that makes the entries' texts ahead of the first search answers
// nothing and is no search; a search started while it runs stops it and
// answers as ever, and later searches answer as a pass over a copy does.
TEST_F(SearchSourceTest, ThePreparingPassAnswersNothingAndLeavesSearchesAsTheyWere)
{
    auto* downloads = addSongsOverThreeSlices();
    // Takes ownership of each result and signals after recording it. A null result would show up
    // as "(none)" instead of passing unnoticed.
    struct Answers : CGRVSearchXmlTreeListener
    {
        juce::StringArray received;
        juce::WaitableEvent arrived;
        void OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement* result, const juce::Uuid&) override
        {
            std::unique_ptr<juce::XmlElement> owned(result);
            received.add(owned != nullptr ? names(*owned).joinIntoString(",") : "(none)");
            arrived.signal();
        }
    } answers;
    CTUSearchXmlTree tree;
    tree.AddListener(&answers);
    // Each Prepare or Search takes ownership of its source, so a new one is made for every call.
    const auto source = [&] { return std::make_unique<CTUSearchSource>(*downloads, *manager().ObtainCriticalSection()); };

    tree.Prepare(source());
    // Holds whether or not the preparing thread is still running, because preparation does not
    // count as a search.
    EXPECT_FALSE(tree.IsSearching());
    ASSERT_TRUE(tree.waitForThreadToExit(10000));
    EXPECT_TRUE(answers.received.isEmpty());

    // The search follows at once, without waiting for the preparation. Exactly one answer must
    // arrive, so the stopped pass may not report anything either.
    tree.Prepare(source());
    tree.Search("riff", source(), CTUGuidManager::NewID());
    ASSERT_TRUE(answers.arrived.wait(10000));
    // The event only shows that one answer came. Waiting for the thread to exit rules out a later
    // one and makes the array safe to read here.
    ASSERT_TRUE(tree.waitForThreadToExit(10000));
    EXPECT_EQ(answers.received.joinIntoString(";"), "Song 1,Song 1001,Song 2001");

    const juce::Uuid searchId = CTUGuidManager::NewID();
    std::unique_ptr<juce::XmlElement> copy(manager().CreateXmlFromSoruceList(downloads));
    EXPECT_EQ(CTUSearchXmlTree::SearchSource("song 2051", *source(), searchId)->toString(),
              CTUSearchXmlTree::SearchElement("song 2051", *copy, searchId)->toString());
    tree.RemoveListener(&answers);
}

// New words used to wait on the message thread for the pass of the words
// before to end. They are left for the search thread instead: the call
// returns while a pass runs (here held inside its listener), and of the
// searches left meanwhile only the latest runs.
TEST(SearchTreeTest, ASearchLeftWhileAPassRunsNeverWaitsAndOnlyTheLatestRuns)
{
    struct Held : CGRVSearchXmlTreeListener
    {
        juce::StringArray answered;
        juce::WaitableEvent entered, proceed, done;
        // Atomic because the test reads it while the search thread may be about to set it.
        std::atomic<bool> released { false };
        void OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement* result, const juce::Uuid&) override
        {
            std::unique_ptr<juce::XmlElement> owned(result);
            // Read before the answer is added, so that only the first result holds the thread; a
            // later one signals done.
            const bool first = answered.isEmpty();
            answered.add(names(*owned).joinIntoString(","));
            if (first)
            {
                entered.signal();
                // The time limit keeps a blocking Search from hanging the test: the wait would run
                // out, released would become true and the check after the two searches would fail.
                proceed.wait(10000);
                released = true;
            }
            else
                done.signal();
        }
    } held;
    CTUSearchXmlTree tree;
    tree.AddListener(&held);
    // Gives up ownership of a new element at each call, as Search takes over the raw pointer.
    const auto element = [] {
        return parse("<Library><Item Name=\"Riff one\"/><Item Name=\"Riff two\"/><Item Name=\"Ballad\"/></Library>")
            .release();
    };
    juce::Uuid first = CTUGuidManager::NewID(), second = CTUGuidManager::NewID(), third = CTUGuidManager::NewID();
    tree.Search("riff", element(), first);
    ASSERT_TRUE(held.entered.wait(10000));
    // This search is replaced by the next while the thread is held, so its answer, a lone "Riff
    // one", must never appear in the final text.
    tree.Search("one", element(), second);
    tree.Search("ballad", element(), third);
    EXPECT_FALSE(held.released) << "the searches waited for the running pass";
    EXPECT_TRUE(tree.IsSearching());
    held.proceed.signal();
    ASSERT_TRUE(held.done.wait(10000));
    ASSERT_TRUE(tree.waitForThreadToExit(10000));
    EXPECT_EQ(held.answered.joinIntoString(";"), "Riff one,Riff two;Ballad");
    tree.RemoveListener(&held);
}

// The list goes from a, b, a to a, b when a is removed: b becomes the latest while the earlier a
// remains. Removing the absent id(3) changes nothing, and an empty list has no latest entry.
TEST(SearchIdListTest, RemovesTheLastEqualEntry)
{
    CSearchIdList ids;
    const juce::Uuid a = id(1), b = id(2);
    EXPECT_FALSE(ids.isLatest(a));
    ids.add(a);
    ids.add(b);
    ids.add(a);
    ids.remove(id(3));
    EXPECT_TRUE(ids.isLatest(a));
    ids.remove(a);
    EXPECT_TRUE(ids.isLatest(b));
    EXPECT_TRUE(ids.contains(a));
}

// Never answers by itself. A test reads the recorded request and then calls the listener, which
// lets it choose the order in which results arrive.
class FakeOnLine : public CTUOnLineClient
{
public:
    CTUOnLineClientListener* listener = nullptr;
    juce::StringArray requests;
    std::atomic<bool> searching { false };

    void SetListener(CTUOnLineClientListener* l) override { listener = l; }
    void Search(const juce::String& words, const juce::Uuid&, const juce::String& scope, int count, int target,
                int order) override
    {
        // The order is words, scope, count, target, order, as in "riff|album|100|0|0". The
        // identifier is left out of the record.
        requests.add(words + "|" + scope + "|" + juce::String(count) + "|" + juce::String(target) + "|"
                     + juce::String(order));
    }
    void Post(const std::vector<juce::XmlElement*>& items) override { requests.add("post " + juce::String((int)items.size())); }
    void UpDownloadCount(const juce::String& itemId) override { requests.add("count " + itemId); }
    bool IsSearching() const override { return searching; }
};

class Results : public CTUSearchListener
{
public:
    juce::StringArray received;
    juce::WaitableEvent arrived;
    // A manual-reset event, signalled in the constructor, so results pass straight through until a
    // test resets it to hold the calling thread.
    juce::WaitableEvent proceed { true };
    Results() { proceed.signal(); }
    void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement* result, const juce::Uuid& id) override
    {
        // Reads the result during the call without taking ownership, unlike the listeners on the
        // search tree, which delete theirs.
        received.add(Tumbra::IdentifierToText(id) + ":" + names(*result).joinIntoString(","));
        arrived.signal();
        proceed.wait(10000);
    }
    void OnTUUploadFinished(CTUSearchManager*, int status) override { received.add("upload " + juce::String(status)); }
};

class SearchManagerTest : public ::testing::Test
{
protected:
    SearchManagerTest() : m_pManager(CTUSearchManager::CreateInstance())
    {
        auto client = std::make_unique<FakeOnLine>();
        // The manager owns the client once it is moved in, so this pointer is valid only while the
        // manager keeps that client.
        m_pOnLine = client.get();
        m_pManager->AddListener(&m_results);
        m_pManager->SetOnLineClient(std::move(client));
    }
    // Runs before m_results is destroyed, so the listener outlives the manager that holds a
    // pointer to it.
    ~SearchManagerTest() override { CTUSearchManager::DestroyInstance(); }

    juce::XmlElement* answer(const char* name, const char* place)
    {
        return parse(juce::String("<Library Place=\"") + place + "\"><Item Name=\"" + name + "\"/></Library>").release();
    }

    CTUSearchManager* m_pManager;
    FakeOnLine* m_pOnLine = nullptr;
    Results m_results;
};

TEST_F(SearchManagerTest, OnlyTheLatestSearchIsPassedOn)
{
    // Scope 9 is sent as "all" and scope 4 as "album"; the other numbers go through unchanged.
    EXPECT_EQ(m_pManager->Search("riff", id(1), {}, 9, 100, 1, 2), id(1));
    m_pManager->Search("riff", id(2), {}, 4, 100, 0, 0);
    EXPECT_EQ(m_pOnLine->requests.joinIntoString(";"), "riff|all|100|1|2;riff|album|100|0|0");
    // The answer to id(1) comes after id(2) has started, so it is dropped and only "new" reaches
    // the listener.
    m_pOnLine->listener->OnTUOnLineSearchReturned(id(1), answer("old", "Online"));
    m_pOnLine->listener->OnTUOnLineSearchReturned(id(2), answer("new", "Online"));
    EXPECT_EQ(m_results.received.joinIntoString(";"), idText(2) + ":new");

    m_pOnLine->listener->OnTUOnLinePostReturned(201);
    EXPECT_EQ(m_results.received[1], "upload 201");
}

TEST_F(SearchManagerTest, LocalResultsMergeInFrontOfOnlineOnes)
{
    // Using the same identifier twice means two answers are due. The first is kept back until the
    // second arrives, and both reach the listener as one result.
    m_pManager->Search("x", id(3), {}, 0, 100, 0, 0);
    m_pManager->Search("x", id(3), {}, 0, 100, 0, 0);
    m_pOnLine->listener->OnTUOnLineSearchReturned(id(3), answer("online", "Online"));
    EXPECT_TRUE(m_results.received.isEmpty()); // the second search under the id is still out
    // Local entries go in front even though they arrive last, hence "local,online".
    m_pManager->OnGRVSearchResultReturned(nullptr, answer("local", "Local"), id(3));
    EXPECT_EQ(m_results.received.joinIntoString(";"), idText(3) + ":local,online");
}

TEST_F(SearchManagerTest, LocalSearchRunsOnItsThreadAndCountsInIsSearching)
{
    // Blank words are refused with the null identifier. The temporary still owns the element and
    // frees it at the end of the statement, so a refused call must neither keep nor delete the
    // pointer. A null source is refused in the same way.
    EXPECT_TRUE(m_pManager->Search("   ", parse("<Library/>").get(), id(4), {}).isNull());
    EXPECT_TRUE(m_pManager->Search("a", nullptr, id(4), {}).isNull());

    // Reset before the search starts, or the listener could return before IsSearching is read.
    m_results.proceed.reset();
    m_pOnLine->searching = true;
    // The spaces around the word are ignored: "a" matches "abc" but not "x".
    EXPECT_EQ(m_pManager->Search(" a ", parse("<Library><Item Name=\"abc\"/><Item Name=\"x\"/></Library>").release(),
                                 id(5), {}),
              id(5));
    ASSERT_TRUE(m_results.arrived.wait(10000));
    EXPECT_EQ(m_pManager->IsSearching(), 3); // the listener holds the search thread
    m_results.proceed.signal();
    // Once the thread has exited and the fake is idle, IsSearching must drop from 3, its value
    // with both searches running, to 0.
    m_pManager->GetSearchTree().waitForThreadToExit(10000);
    m_pOnLine->searching = false;
    EXPECT_EQ(m_pManager->IsSearching(), 0);
    EXPECT_EQ(m_results.received.joinIntoString(";"), idText(5) + ":abc");
}

// With no client set, an online search is refused with the null identifier and leaves nothing
// counted as running.
TEST(SearchManagerWithoutOnLineTest, OnlineSearchesGiveTheNullId)
{
    auto* manager = CTUSearchManager::CreateInstance();
    EXPECT_TRUE(manager->Search("riff", id(1), {}, 0, 100, 0, 0).isNull());
    EXPECT_EQ(manager->IsSearching(), 0);
    CTUSearchManager::DestroyInstance();
}
} // namespace
