/*
 * Checks both search classes by the calls their listeners receive. CGRVSearchDB queries a local
 * HTTP server on its own thread and passes on a parsed element or null; the tests cover failed,
 * slow, replaced and abandoned requests. The XML tree search is abstract, so a small subclass
 * drives its notifications. Listeners are called from search threads, so the tests wait for an
 * event before they look at what was recorded.
 */
#include "foundation/GRVSearch.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>

using tumbra::test::LocalHttpServer;

namespace
{
// Records the answers of a CGRVSearchDB. The call back comes on the search thread while the test
// waits on its own.
class AnswerListener : public CGRVSearchDBListener
{
public:
    void OnGRVSearchResultsReturned(CGRVSearchDB*, juce::XmlElement* answer) override
    {
        const juce::ScopedLock lock(m_lock);
        ++m_calls;
        // Keeping the answer means owning it: the unique_ptr deletes it, or frees it when a later
        // answer replaces it.
        if (m_keeps)
            m_answer.reset(answer);
        // Signalled last, so a test that wakes up finds the count and the answer already set.
        m_done.signal();
    }

    // Waits for the first answer; false when none came in time.
    bool waitForAnswer(int milliseconds = 15000) { return m_done.wait(milliseconds); }

    int calls() const
    {
        const juce::ScopedLock lock(m_lock);
        return m_calls;
    }

    // Takes no lock, so call it only once waitForAnswer has returned and no further answer can
    // come in.
    juce::XmlElement* answer() const { return m_answer.get(); }
    // Set this before the search starts, because the search thread reads the flag.
    void setKeeps(bool keeps) { m_keeps = keeps; }

private:
    juce::CriticalSection m_lock;
    // Manual reset: once signalled it stays so, and later waits return at once.
    juce::WaitableEvent m_done { true };
    std::unique_ptr<juce::XmlElement> m_answer;
    int m_calls = 0;
    bool m_keeps = true;
};

struct FetchCase
{
    const char* name;
    LocalHttpServer::Response response;
    bool expectElement;
};
} // namespace

TEST(SearchDBTest, HandsTheParsedAnswerOrNullToEveryListener)
{
    // The 404 carries well-formed XML on purpose: the status alone must turn the answer into null.
    const FetchCase cases[] = {
        { "xml", { 200, "text/xml", R"(<Results><version version="3.1"/></Results>)" }, true },
        { "garbage", { 200, "text/plain", "this is not <xml" }, false },
        { "not found", { 404, "text/xml", "<Results/>" }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        server.route("/search", c.response);
        CGRVSearchDB search(0, server.url("/search"));
        AnswerListener first, second;
        // Only one of the two listeners may take ownership of the answer, or it could be deleted
        // twice.
        second.setKeeps(false);
        search.AddListener(&first);
        search.AddListener(&second);

        search.Search("blue tone");
        ASSERT_TRUE(first.waitForAnswer());
        ASSERT_TRUE(second.waitForAnswer());
        EXPECT_EQ(first.answer() != nullptr, c.expectElement);
        if (c.expectElement)
        {
            EXPECT_EQ(first.answer()->getTagName(), "Results");
        }
        EXPECT_EQ(first.calls(), 1);
        EXPECT_EQ(second.calls(), 1);
        // Two listeners still mean a single request.
        ASSERT_EQ(server.requests().size(), 1u);
        // The match ends before the space in the query, so the test does not depend on how that is
        // encoded.
        EXPECT_THAT(server.requests()[0], ::testing::StartsWith("/search?q=blue"));
    }
}

// Nothing listens on an unused port. The listener must still be called, with null, so that it is
// not left waiting.
TEST(SearchDBTest, ARefusedConnectionGivesNull)
{
    CGRVSearchDB search(0, "http://127.0.0.1:" + juce::String(LocalHttpServer::unusedPort()) + "/search");
    AnswerListener listener;
    search.AddListener(&listener);
    search.Search("x");
    ASSERT_TRUE(listener.waitForAnswer());
    EXPECT_EQ(listener.answer(), nullptr);
}

TEST(SearchDBTest, DestructionDuringASlowAnswerReturnsWithinASecondAndTellsNobody)
{
    LocalHttpServer server;
    // Over 100000 bytes at 1000 bytes a second take about 100 seconds, so the transfer is still
    // running when the search is destroyed.
    LocalHttpServer::Response slow { 200, "text/xml", "<Results>" + std::string(100000, ' ') + "</Results>" };
    slow.bytesPerSecond = 1000;
    server.route("/slow", slow);

    AnswerListener listener;
    auto search = std::make_unique<CGRVSearchDB>(0, server.url("/slow"));
    search->AddListener(&listener);
    search->Search("x");
    // The answer is on its way.
    for (int waited = 0; server.requests().empty() && waited < 20000; waited += 10)
        juce::Thread::sleep(10);
    // The loop also ends after 20 seconds without a request, so this makes sure that one really
    // arrived.
    ASSERT_EQ(server.requests().size(), 1u);
    const auto started = std::chrono::steady_clock::now();
    search.reset();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Far below the 100 seconds the transfer needs, so the destructor must have broken it off and
    // not waited for its end.
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    // Its thread has ended with it: nothing is left to call back.
    EXPECT_EQ(tumbra::test::threadsNamed("CGRVSearchDB"), 0);
    EXPECT_EQ(listener.calls(), 0);
}

TEST(SearchDBTest, ANewSearchStopsTheRunningOne)
{
    LocalHttpServer server;
    LocalHttpServer::Response slow { 200, "text/xml", "<Old>" + std::string(100000, ' ') + "</Old>" };
    slow.bytesPerSecond = 1000;
    server.route("/slow", slow);
    CGRVSearchDB search(0, server.url("/slow"));
    AnswerListener listener;
    search.AddListener(&listener);
    search.Search("first");
    for (int waited = 0; server.requests().empty() && waited < 20000; waited += 10)
        juce::Thread::sleep(10);
    ASSERT_EQ(server.requests().size(), 1u) << "the first search is under way";
    // Set only after the first request arrived, so that one gets the slow <Old> answer and the
    // second gets <New>.
    server.route("/slow", { 200, "text/xml", "<New/>" });
    search.Search("second");
    // The default wait of 15 seconds is much shorter than the slow transfer, so a complete <Old>
    // answer cannot arrive within it.
    ASSERT_TRUE(listener.waitForAnswer());
    // Both searches ran on the one thread, the first stopped before the
    // second began: once the thread has ended, every call back is in.
    for (int waited = 0; search.isThreadRunning() && waited < 20000; waited += 10)
        juce::Thread::sleep(10);
    EXPECT_FALSE(search.isThreadRunning());
    // The stopped search must not report at all, not even with null: one call for two searches.
    EXPECT_EQ(listener.calls(), 1);
    ASSERT_NE(listener.answer(), nullptr);
    EXPECT_EQ(listener.answer()->getTagName(), "New");
}

namespace
{
// The smallest tree search: reports every element whose tag is the text.
class TagSearch : public CGRVSearchXmlTree
{
public:
    TagSearch() : CGRVSearchXmlTree(0) {}
    // The thread runs this class's run() and uses m_searchId, so it has to end before this part of
    // the object is destroyed.
    ~TagSearch() override { stopThread(1000); }

    // The tree is borrowed: the caller keeps it alive until the search has finished.
    void Search(juce::String text, juce::XmlElement* tree, juce::Uuid& searchId) override
    {
        // run() reads the text, tree and identifier without a lock, so a running search is stopped
        // before they change.
        stopThread(1000);
        m_sSearchText = std::move(text);
        m_pTree = tree;
        m_searchId = searchId;
        if (m_pTree == nullptr)
        {
            // Without a tree no thread is started: the listeners hear of the end on the caller's
            // thread, before Search returns.
            NotifyFinished();
            return;
        }
        startThread();
    }

    void run() override
    {
        // Visits only the direct children of the root, not deeper levels.
        for (auto* child : m_pTree->getChildIterator())
            if (child->hasTagName(m_sSearchText))
                NotifyResultReturned(child, m_searchId);
        NotifyFinished();
    }

private:
    juce::Uuid m_searchId;
};

// The vectors are filled on the search thread without a lock, so read them only after finished has
// been signalled.
class TreeListener : public CGRVSearchXmlTreeListener
{
public:
    void OnGRVSearchResultReturned(CGRVSearchXmlTree*, juce::XmlElement* result, const juce::Uuid& id) override
    {
        results.push_back(result);
        ids.push_back(id);
    }
    void OnGRVSearchFinished(CGRVSearchXmlTree*) override { finished.signal(); }

    std::vector<juce::XmlElement*> results;
    std::vector<juce::Uuid> ids;
    juce::WaitableEvent finished { true };
};
} // namespace

TEST(SearchXmlTreeTest, ReportsResultsWithTheSearchIdentifierThenFinishes)
{
    TagSearch search;
    TreeListener listener;
    search.AddListener(&listener);
    EXPECT_NE(search.GetID(), juce::Uuid::null());
    // The temporary is a second search object, which must have an identifier of its own.
    EXPECT_NE(search.GetID(), TagSearch().GetID());

    const auto tree = juce::parseXML("<Lib><Song/><Program/><Song/></Lib>");
    // A default-constructed Uuid is a new random one, not the null identifier.
    juce::Uuid id;
    search.Search("Song", tree.get(), id);
    ASSERT_TRUE(listener.finished.wait(5000));
    // Each(id) also holds for an empty list, so this count is what proves that results were
    // reported.
    EXPECT_EQ(listener.results.size(), 2u);
    EXPECT_THAT(listener.ids, ::testing::Each(id));

    // The first listener's event is still signalled from the search before, so a new listener is
    // needed to see this one finish.
    TreeListener idle;
    search.AddListener(&idle);
    search.Search("Song", nullptr, id);
    EXPECT_TRUE(idle.finished.wait(0)); // nothing to search: finished at once
}
