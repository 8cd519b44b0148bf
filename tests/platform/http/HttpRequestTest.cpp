/*
 * Runs platform::http::perform against small local servers and checks both what the caller gets
 * back and what went over the wire. Each test sets up its routes first, sends requests one after
 * another, then reads the outcome and, where it matters, the requests the server recorded. Between
 * them the tests cover redirects, the origin and https-only rules, size and time limits, and how
 * failures are told apart.
 */
#include "platform/http/HttpRequest.h"
#include "tests/support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <chrono>

namespace
{
using platform::http::Method;
using platform::http::Outcome;
using platform::http::Request;
using tumbra::test::LocalHttpServer;

LocalHttpServer::Response redirectTo(const std::string& location)
{
    return {302, "text/plain", "", 0, -1, {{"Location", location}}};
}

// Position of the first header with exactly this name; a missing one gives the number of headers,
// as an end iterator would.
std::size_t indexOf(const LocalHttpServer::Request& request, const std::string& name)
{
    for (std::size_t i = 0; i < request.headers.size(); ++i)
        if (request.headers[i].first == name)
            return i;
    return request.headers.size();
}

// Many clients turn a POST into a GET on a 302; here all three hops must repeat the method, the
// body and the header order. One redirect is relative and the other a full address, so both forms
// of Location are followed.
TEST(HttpRequest, PostStaysPostAcrossRedirectsWithItsHeadersInOrder)
{
    LocalHttpServer server;
    server.route("/a", redirectTo("/b"));
    server.route("/b", redirectTo(server.url("/c")));
    server.route("/c", {200, "text/xml", "<done/>", 0, -1});

    Request request;
    request.method = Method::post;
    request.url = server.url("/a");
    request.headers = {{"User-Agent", "Test / 1"}, {"X-Second", "two"}};
    request.body = "p=%3Cx%2F%3E";
    const auto response = platform::http::perform(request);
    EXPECT_EQ(response.outcome, Outcome::answered);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "<done/>");

    const auto received = server.receivedRequests();
    ASSERT_EQ(received.size(), 3u);
    for (const auto& hop : received)
    {
        EXPECT_EQ(hop.method, "POST");
        EXPECT_EQ(hop.body, "p=%3Cx%2F%3E");
        // The request sets no content type, so perform has to supply this one for the body.
        EXPECT_EQ(hop.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(indexOf(hop, "Host"), 0u);
        EXPECT_EQ(indexOf(hop, "User-Agent"), 1u);
        EXPECT_EQ(indexOf(hop, "X-Second"), 2u);
        EXPECT_EQ(hop.header("Accept"), "");
        EXPECT_EQ(hop.header("Expect"), "");
    }
}

TEST(HttpRequest, RedirectsAreLimitedAndASignedRequestKeepsToItsOrigin)
{
    LocalHttpServer server, elsewhere;
    // A chain where /r0 to /r5 each lead to the next and /r6 ends it, so the starting point sets
    // the number of redirects: 6 minus the number in the path.
    for (int i = 0; i < 6; ++i)
        server.route("/r" + std::to_string(i), redirectTo("/r" + std::to_string(i + 1)));
    server.route("/r6", {200, "text/plain", "end", 0, -1});
    server.route("/away", redirectTo(elsewhere.url("/x")));
    server.route("/ftp", redirectTo("ftp://127.0.0.1/x"));
    elsewhere.route("/x", {200, "text/plain", "there", 0, -1});

    struct Case
    {
        std::string path;
        bool stayOnOrigin;
        Outcome outcome;
        bool httpsOnly = false;
    };
    const Case cases[] = {
        {"/r1", false, Outcome::answered},        // five redirects
        {"/r0", false, Outcome::redirectRefused}, // six
        {"/r2", true, Outcome::answered},         // same origin
        {"/away", false, Outcome::answered},
        {"/away", true, Outcome::redirectRefused},
        {"/ftp", false, Outcome::redirectRefused},
        {"/away", true, Outcome::insecure, true}, // never sent in the clear
    };
    for (const auto& c : cases)
    {
        Request request;
        request.url = server.url(c.path);
        request.stayOnOrigin = c.stayOnOrigin;
        request.httpsOnly = c.httpsOnly;
        EXPECT_EQ(platform::http::perform(request).outcome, c.outcome) << c.path << " " << c.stayOnOrigin;
    }
    // Only the unrestricted /away request may reach the second server. The first server sees 6
    // requests from /r1, 6 from /r0 (its sixth redirect is not followed), 5 from /r2 and one from
    // each of the two plain /away cases and /ftp: 20.
    EXPECT_EQ(elsewhere.requests().size(), 1u);
    EXPECT_EQ(server.requests().size(), 20u); // none from the https-only request
}

TEST(HttpRequest, FailuresAreToldApart)
{
    LocalHttpServer server;
    server.route("/big", {200, "text/plain", std::string(1001, 'x'), 0, -1});
    server.route("/fits", {200, "text/plain", std::string(1000, 'x'), 0, -1});
    server.route("/held", {200, "text/plain", "late", 0, -1, {}, 5000});

    // The adjustment runs last, so a case can override the limit set here.
    const auto run = [&](const std::string& url, auto&& adjust) {
        Request request;
        request.url = url;
        request.limits.maxBodyBytes = 1000;
        adjust(request);
        return platform::http::perform(request);
    };
    const auto same = [](Request&) {};
    // The limit is inclusive: 1001 bytes are refused and 1000 pass.
    EXPECT_EQ(run(server.url("/big"), same).outcome, Outcome::tooLarge);
    EXPECT_EQ(run(server.url("/fits"), same).body.size(), 1000u);
    // An error status is still an answer; only the outcome tells whether the exchange itself
    // worked.
    const auto missing = run(server.url("/nothing"), same);
    EXPECT_EQ(missing.outcome, Outcome::answered);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.connected);

    const auto refused = run("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/", same);
    EXPECT_EQ(refused.outcome, Outcome::refused);
    EXPECT_FALSE(refused.connected);
    EXPECT_EQ(run("ftp://127.0.0.1/x", same).outcome, Outcome::failed);
    EXPECT_EQ(run("not an address", same).outcome, Outcome::failed);

    // The time is checked as well as the outcome, since a request that sat out the held reply
    // could still report a timeout in the end.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run(server.url("/held"), [](Request& r) { r.limits.totalTimeoutMs = 300; }).outcome, Outcome::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    started = std::chrono::steady_clock::now();
    // Fixed before the request starts, so the callback says no until 200 ms have passed and the
    // abort lands while the reply is being held.
    const auto abortAt = started + std::chrono::milliseconds(200);
    EXPECT_EQ(run(server.url("/held"),
                  [&](Request& r) { r.shouldAbort = [&] { return std::chrono::steady_clock::now() > abortAt; }; })
                  .outcome,
              Outcome::aborted);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500)); // within the client's wait
}
} // namespace
