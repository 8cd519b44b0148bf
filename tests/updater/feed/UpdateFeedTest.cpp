/*
 * Checks where the updater gets its feed address and what it makes of the server's answer. The
 * address comes from a resource in a bundle laid out in a temporary folder, unless an environment
 * variable overrides it; the fetch tests use that variable to reach a server on this machine. Each
 * of them routes an answer, fetches, and looks at the document, the requests the server saw or the
 * time that passed. A fetch that fails gives null.
 */
#include "updater/feed/UpdateFeed.h"

#include "foundation/GRVResource.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/updater/FeedFixture.h"

#include <gmock/gmock.h>

using tumbra::test::LocalHttpServer;
using tumbra::test::ScopedEnvironment;

namespace
{
class UpdateFeedTest : public ::testing::Test
{
protected:
    UpdateFeedTest() : m_bundle(m_temp.file())
    {
        // Written before the resources instance is created, so the address is there whenever it is
        // read.
        tumbra::test::writeFile(m_bundle.resources().getChildFile("UpdateFeed.xml"),
                                "<UpdateFeed Address=\"https://updates.example.org/\"/>");
        CGRVResource::CreateInstance();
    }
    ~UpdateFeedTest() override { CGRVResource::DestroyInstance(); }

    tumbra::test::TempFolder m_temp;
    tumbra::test::ScopedMainBundle m_bundle;
};

TEST_F(UpdateFeedTest, AddressComesFromTheBundleUnlessTheEnvironmentOverridesIt)
{
    {
        // Removes the variable for this block, so that a value set outside the test cannot hide
        // the bundle's address. The slash at the end of that address is dropped, which leaves a
        // single one when the path is joined on.
        ScopedEnvironment unset(UpdateFeed::kAddressVariable, std::nullopt);
        EXPECT_EQ(UpdateFeed::baseAddress(), "https://updates.example.org");
        EXPECT_EQ(UpdateFeed::requestUrl("Tumbra Pro").toString(true),
                  "https://updates.example.org/api/v1_0_0_0/products/version/index.ashx?c=Tumbra%20Pro");
    }
    // An override needs the http scheme and a host. One that does not qualify gives an empty
    // address and does not fall back to the bundle's.
    const std::pair<const char*, const char*> cases[] = {
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { "file:///etc", "" },
        { "ftp://host", "" },
        { "http://", "" },
        { "127.0.0.1", "" },
    };
    for (const auto& [value, expected] : cases)
    {
        ScopedEnvironment address(UpdateFeed::kAddressVariable, value);
        EXPECT_EQ(UpdateFeed::baseAddress(), expected) << value;
        if (juce::String(expected).isEmpty())
        {
            // Without a base there must be no request address either, not a bare path with a
            // query.
            EXPECT_TRUE(UpdateFeed::requestUrl("Tumbra").isEmpty());
        }
    }
}

TEST_F(UpdateFeedTest, FetchesTheFeedWithTheProductWord)
{
    LocalHttpServer server;
    server.route(UpdateFeed::kFeedPath, { 200, "application/rss+xml", tumbra::test::feedText({ {} }), 0, -1 });
    // Set before the fetch, which takes its address from the variable.
    ScopedEnvironment address(UpdateFeed::kAddressVariable, server.url(""));

    const auto feed = UpdateFeed::fetch("Tumbra", "Accept-Language: en\r\n");
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->hasTagName("rss"));
    EXPECT_THAT(server.requests(), testing::ElementsAre(std::string(UpdateFeed::kFeedPath) + "?c=Tumbra"));
}

TEST_F(UpdateFeedTest, AnswersThatAreNotWholeXmlGiveNothing)
{
    const std::string feed = tumbra::test::feedText({ {} });
    // An empty body, a body that is no XML, a feed cut in half, and the same half under the length
    // of the whole, so that the connection ends before the announced size is reached.
    const LocalHttpServer::Response answers[] = {
        { 200, "text/plain", "", 0, -1 },
        { 200, "text/html", "Service unavailable", 0, -1 },
        { 200, "application/rss+xml", feed.substr(0, feed.size() / 2), 0, -1 },
        { 200, "application/rss+xml", feed.substr(0, feed.size() / 2), 0, static_cast<long long>(feed.size()) },
    };
    for (const auto& answer : answers)
    {
        LocalHttpServer server;
        server.route(UpdateFeed::kFeedPath, answer);
        ScopedEnvironment address(UpdateFeed::kAddressVariable, server.url(""));
        EXPECT_EQ(UpdateFeed::fetch("Tumbra", {}), nullptr) << answer.body;
    }

    // Nothing listens on this port, so the connection is refused. That has to end the fetch within
    // a second, without waiting for any time limit.
    ScopedEnvironment refused(UpdateFeed::kAddressVariable,
                              "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ(UpdateFeed::fetch("Tumbra", {}), nullptr);
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, 1000u);
}

// A server that takes the connection and then never answers, or answers a
// few bytes a second, ends the fetch at the whole-request limit.
TEST_F(UpdateFeedTest, AServerThatNeverAnswersOrTricklesEndsAtTheRequestLimit)
{
    const std::string feed = tumbra::test::feedText({ {} });
    // The first answer is held back for 600000 ms. The second comes at 20 bytes a second, and as
    // the feed is more than 300 bytes long it would take over 15 seconds; data keeps arriving, so
    // a limit on silence alone would not end it.
    const LocalHttpServer::Response answers[] = {
        { 200, "application/rss+xml", feed, 0, -1, {}, 600000 },
        { 200, "application/rss+xml", feed, 20, -1 },
    };
    platform::http::Limits limits;
    // Half a second keeps the test short; the 3000 ms allowed below leave room for a slow machine.
    limits.totalTimeoutMs = 500;
    for (const auto& answer : answers)
    {
        LocalHttpServer server;
        server.route(UpdateFeed::kFeedPath, answer);
        ScopedEnvironment address(UpdateFeed::kAddressVariable, server.url(""));
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_EQ(UpdateFeed::fetch("Tumbra", {}, limits), nullptr);
        EXPECT_LT(juce::Time::getMillisecondCounter() - start, 3000u) << answer.bytesPerSecond;
        // The fetch must not try again after running out of time.
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(UpdateFeedTest, BodyInUtf16WithByteOrderMarkIsRead)
{
    const auto text = juce::String::fromUTF8("<rss><channel><item><title>Tumbra \xc3\xa9</title></item></channel></rss>");
    juce::MemoryOutputStream utf16;
    // FF FE marks little-endian UTF-16, and writeShort puts the low byte first to match. The
    // accented letter is U+00E9, so each character fits into one 16-bit unit.
    utf16.writeByte(static_cast<char>(0xff));
    utf16.writeByte(static_cast<char>(0xfe));
    for (auto c : text)
        utf16.writeShort(static_cast<short>(c));
    // The size is passed along because plain letters have a zero byte in UTF-16, and the text
    // would otherwise end at the first of them.
    const std::string body(static_cast<const char*>(utf16.getData()), utf16.getDataSize());

    LocalHttpServer server;
    // The content type names no character set, so the encoding has to be told from the bytes.
    server.route(UpdateFeed::kFeedPath, { 200, "application/rss+xml", body, 0, -1 });
    ScopedEnvironment address(UpdateFeed::kAddressVariable, server.url(""));
    const auto feed = UpdateFeed::fetch("Tumbra", {});
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->getChildByName("channel")->getChildByName("item")->getChildElementAllSubText("title", {}),
              juce::String::fromUTF8("Tumbra \xc3\xa9"));
}
} // namespace
