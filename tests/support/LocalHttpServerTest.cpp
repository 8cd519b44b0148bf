/*
 * Checks the loopback server from the client's side, fetching through JUCE's URL streams over real
 * connections: routing and logging, throttled bodies cut off by a stop, and a port that refuses.
 */
#include "tests/support/LocalHttpServer.h"

#include <gmock/gmock.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <thread>

using tumbra::test::LocalHttpServer;

namespace
{
// A failed connection gives an empty string and leaves the status at 0.
juce::String fetch(const std::string& url, int* status = nullptr)
{
    int code = 0;
    auto stream = juce::URL(juce::String(url)).createInputStream(
        juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
            .withConnectionTimeoutMs(2000)
            .withStatusCode(&code));
    if (status != nullptr)
        *status = code;
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}
} // namespace

TEST(LocalHttpServer, AnswersRoutesAndRecordsRequests)
{
    LocalHttpServer server;
    server.route("/feed.xml", {200, "application/rss+xml", "<rss/>", 0, -1});

    int status = 0;
    EXPECT_EQ(fetch(server.url("/feed.xml?lang=en"), &status), "<rss/>");
    EXPECT_EQ(status, 200);
    fetch(server.url("/missing"), &status);
    EXPECT_EQ(status, 404);
    // The route matched without the query, but the log keeps it, and the unanswered path is logged
    // too.
    EXPECT_THAT(server.requests(), testing::ElementsAre("/feed.xml?lang=en", "/missing"));
}

TEST(LocalHttpServer, ThrottledBodyArrivesWholeAndStopEndsItEarly)
{
    LocalHttpServer server;
    // Sent as two chunks of 1000 bytes, 100 ms apart.
    server.route("/slow", {200, "application/octet-stream", std::string(2000, 'x'), 10000, -1});
    EXPECT_EQ(fetch(server.url("/slow")).length(), 2000);

    // At 100 bytes every 100 ms the whole body would take about 100 seconds, so finishing within
    // five shows that stop() cut it off.
    server.route("/slower", {200, "application/octet-stream", std::string(100000, 'y'), 1000, -1});
    std::thread stopper([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_LT(fetch(server.url("/slower")).length(), 100000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    stopper.join();
}

TEST(LocalHttpServer, UnusedPortRefusesConnections)
{
    // Starts at -1 so that the 0 below must come from the fetch.
    int status = -1;
    EXPECT_TRUE(fetch("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/", &status).isEmpty());
    EXPECT_EQ(status, 0);
}
