/*
 * Checks how an update answer is compared with the running version, and that CGRVAutoUpdates
 * fetches that answer from a local server.
 */
#include "foundation/gui/GRVAutoUpdates.h"

#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

TEST(AutoUpdatesTest, OffersOnlyAVersionGreaterAsText)
{
    const auto answer = juce::parseXML(R"(<Latest><version version="3.10"/></Latest>)");
    // The first difference decides: "1" sorts after "0" here, but before "9" in the next check.
    EXPECT_EQ(CGRVAutoUpdates::FindNewerVersion(*answer, "3.05"), "3.10");
    EXPECT_EQ(CGRVAutoUpdates::FindNewerVersion(*answer, "3.9"), ""); // compared as texts
    EXPECT_EQ(CGRVAutoUpdates::FindNewerVersion(*answer, "3.10"), "");
    EXPECT_EQ(CGRVAutoUpdates::FindNewerVersion(*juce::parseXML("<Latest/>"), "1.0"), "");
}

TEST(AutoUpdatesTest, AsksTheEndpointAtOnceAndKeepsTheAnswer)
{
    juce::ScopedJuceInitialiser_GUI gui;
    tumbra::test::LocalHttpServer server;
    server.route("/latest", { 200, "text/xml", R"(<Latest><version version="1.0"/></Latest>)" });

    auto* updates = new CGRVAutoUpdates(server.url("/latest"), "2.0");
    // Waits at most ten seconds and runs no message loop, so the answer has to arrive on another
    // thread.
    for (int i = 0; i < 1000 && !updates->HasAnswer(); ++i)
        juce::Thread::sleep(10);
    EXPECT_TRUE(updates->HasAnswer());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(juce::String(server.requests()[0]).startsWith("/latest?q"));
    delete updates;
}
