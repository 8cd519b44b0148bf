/*
 * Checks the online client against a local test service: what it sends, how it turns answers into
 * library XML or statuses, and how its jobs are queued and stopped. Searches, validations and
 * download counts run as jobs on the client's single pool thread, and results arrive at a
 * RecordingListener. Tests therefore wait for a number of events, or for requests to arrive,
 * before they read the service's log. The validation tests skip the client and call the job's
 * static function, which returns the answer directly. Service addresses come from environment
 * variables, which some tests replace for the length of a block.
 */
#include "gui/library/online/TUEncryption.h"
#include "gui/library/online/TUOnLine.h"
#include "gui/library/online/TUOnLineJobs.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

namespace
{
using namespace tumbra::test;
using Fault = ExchangeService::Fault;

// The literals hold UTF-8 bytes, hence fromUTF8. parseXML gives null for malformed text and some
// callers dereference the result at once, so the literals must parse.
std::unique_ptr<juce::XmlElement> xml(const char* text)
{
    return juce::parseXML(juce::String::fromUTF8(text));
}

// The listener is declared before the client and so destroyed after it: a job that ends while the
// client is being destroyed still has a listener to call.
class OnlineClientTest : public OnlineServiceTest
{
protected:
    OnlineClientTest() { client->AddListener(&listener); }

    RecordingListener listener;
    // Held by pointer so that a test can destroy the client early with reset() and check what that
    // waits for or cuts short.
    std::unique_ptr<CTUOnLine> client = std::make_unique<CTUOnLine>(0);
};

TEST_F(OnlineClientTest, SearchGoesOutAsOneUnsignedGetAndComesBackAsAnOnlineLibrary)
{
    // Of the four children only the three Item elements may come back. The second says
    // Place='Local', which must be replaced by Online.
    service.setSearchItems(*xml("<items><Item ID='a1' Name='One' Type='Effect'><Effect_300/></Item>"
                                "<Folder Name='not an item'/><Item ID='a2' Place='Local'/><Item ID='a3'/></items>"));
    const juce::Uuid id;
    client->Search(juce::CharPointer_UTF8("  Caf\xc3\xa9  (live) AC/DC "), id, "all", 100,
                   Tumbra::SearchTargetGuitarProgram, Tumbra::SearchOrderDownload);

    const auto events = listener.waitFor(1);
    ASSERT_EQ(events.size(), 1u);
    const auto log = service.log();
    ASSERT_EQ(log.size(), 1u);
    const auto& request = log[0].request;
    EXPECT_EQ(request.method, "GET");
    // The outer spaces are trimmed, while the two inner ones stay and become %20%20. The accented
    // letter goes out as its UTF-8 bytes C3 A9 and the slash as %2F; parentheses are left alone.
    // The target and order constants become f=fx and o=download.
    EXPECT_EQ(request.target,
              "/api/v1_0_0_0/search/index.aspx?q=Caf%C3%A9%20%20(live)%20AC%2FDC&s=all&n=100&f=fx&o=download");
    // Our lines come right after the Host line the protocol puts first.
    ASSERT_GE(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[0].first, "Host");
    EXPECT_EQ(request.headers[1], std::make_pair(std::string("User-Agent"), std::string("Tumbra / 3.05.0")));
    EXPECT_EQ(request.header("X-WSSE"), "");
    EXPECT_FALSE(log[0].secure);

    const auto& library = *events[0].library;
    // The caller's identifier comes back both with the event and as the SearchID attribute, which
    // ties an answer to its query.
    EXPECT_EQ(events[0].searchId, id);
    EXPECT_EQ(library.getTagName(), "Library");
    EXPECT_EQ(library.getStringAttribute("Name"), juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9  (live) AC/DC")));
    EXPECT_EQ(library.getStringAttribute("SearchID"), id.toString());
    EXPECT_EQ(library.getStringAttribute("Place"), "Online");
    ASSERT_EQ(library.getNumChildElements(), 3);
    const char* ids[] = {"a1", "a2", "a3"};
    for (int i = 0; i < 3; ++i)
    {
        const auto* item = library.getChildElement(i);
        EXPECT_EQ(item->getTagName(), "Item");
        EXPECT_EQ(item->getStringAttribute("ID"), ids[i]);
        EXPECT_EQ(item->getStringAttribute("Place"), "Online");
    }
    EXPECT_NE(library.getChildElement(0)->getChildByName("Effect_300"), nullptr);
}

// A search whose answer is unusable still reports once, with an empty library marked Online, so a
// listener is not left waiting.
TEST_F(OnlineClientTest, UnreadableOrOversizedSearchAnswersGiveAnEmptyLibrary)
{
    service.setSearchItems(*xml("<items><Item ID='a1'/></items>"));
    for (const auto fault : {Fault::noBody, Fault::html, Fault::otherXml, Fault::hugeAnswer})
    {
        service.setFault(fault);
        client->Search("x", juce::Uuid(), "all", 1, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular);
    }
    const auto events = listener.waitFor(4, 30000);
    ASSERT_EQ(events.size(), 4u);
    for (const auto& event : events)
    {
        EXPECT_EQ(event.library->getStringAttribute("Place"), "Online");
        EXPECT_EQ(event.library->getNumChildElements(), 0);
    }
}

TEST_F(OnlineClientTest, UnsignedRequestsFollowRedirectsAnywhere)
{
    service.setSearchItems(*xml("<items><Item ID='a1'/></items>"));
    service.setFault(Fault::redirectElsewhere);
    client->Search("x", juce::Uuid(), "all", 1, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular);
    const auto events = listener.waitFor(1);
    ASSERT_EQ(events.size(), 1u);
    // The item arrives although another server supplied it. Signed validation requests differ:
    // they answer 403 to the same redirect.
    EXPECT_EQ(events[0].library->getNumChildElements(), 1);
    ASSERT_EQ(service.elsewhereLog().size(), 1u);
    EXPECT_EQ(service.elsewhereLog()[0].header("User-Agent"), "Tumbra / 3.05.0");
}

TEST_F(OnlineClientTest, DownloadCountSendsTheTrimmedIdentifierAndReportsNothing)
{
    client->UpDownloadCount("  0123456789abcdef0123456789abcdef \t");
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(service.log()[0].request.target,
              "/api/v1_0_0_0/search/favorite/index.aspx?id=0123456789abcdef0123456789abcdef");
    // The log shows only that the request arrived. With the job finished, the lack of events
    // checked below is final.
    client.reset(); // waits for the job
    EXPECT_EQ(service.downloadCounts().at("0123456789abcdef0123456789abcdef"), 1);
    EXPECT_TRUE(listener.events().empty());
}

TEST_F(OnlineClientTest, CallsReturnAtOnceAndAnswersComeInQueueOrderOnThePoolThread)
{
    service.addAccount("alice", "secret");
    // With each answer held for 200 ms, a call that waited for its own would already break the 150
    // ms limit below.
    service.setHoldMs(200);
    const juce::Uuid first, second;
    const auto started = std::chrono::steady_clock::now();
    client->Search("first", first, "all", 10, Tumbra::SearchTargetAny, Tumbra::SearchOrderLatest);
    client->UserValidation("alice", CTUEncryption::HashPassword("secret"));
    client->Search(" second ", second, "song", 10, Tumbra::SearchTargetSet, Tumbra::SearchOrderLatest);
    client->UpDownloadCount("00000000000000000000000000000001");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
    EXPECT_TRUE(client->IsSearching());

    // Four calls give three events, because the download count reports nothing to the listener.
    const auto events = listener.waitFor(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "search");
    EXPECT_EQ(events[0].searchId, first);
    EXPECT_EQ(events[0].library->getStringAttribute("Name"), "first");
    EXPECT_EQ(events[1].kind, "validation");
    EXPECT_EQ(events[1].status, 202);
    EXPECT_EQ(events[2].searchId, second);
    EXPECT_EQ(events[2].library->getStringAttribute("Name"), "second");
    EXPECT_NE(events[0].thread, std::this_thread::get_id());
    EXPECT_EQ(events[0].thread, events[1].thread);
    EXPECT_EQ(events[1].thread, events[2].thread);

    // No event marks the end of the download count, so the test polls every 10 ms for up to about
    // 5 seconds before it expects all four requests in the log.
    for (int waited = 0; client->IsSearching() && waited < 5000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(client->IsSearching());
    EXPECT_EQ(service.log().size(), 4u);

    // A download count alone still counts as searching.
    service.setHoldMs(1000);
    client->UpDownloadCount("00000000000000000000000000000002");
    EXPECT_TRUE(client->IsSearching());
    for (int waited = 0; client->IsSearching() && waited < 5000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(client->IsSearching());
}

TEST_F(OnlineClientTest, DestroyedInAHangingRequestItReturnsSoonAndNeverCallsBack)
{
    service.setHoldMs(30000);
    for (int i = 0; i < 4; ++i)
        client->Search("held", juce::Uuid(), "all", 1, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular);
    // Waits until the first search has reached the service, so that the reset below meets one
    // request under way and three searches still queued.
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_EQ(tumbra::test::threadsNamed("Pool"), 1) << "the client's one thread runs the search";

    const auto started = std::chrono::steady_clock::now();
    client.reset();
    const auto took = std::chrono::steady_clock::now() - started;
    // The answer is held for 30 seconds, so a destructor that sat it out would take about that
    // long. The 500 ms are slack on top of the client's own stop timeout.
    EXPECT_LT(took, std::chrono::milliseconds(CTUOnLine::kStopTimeoutMs + 500));

    // Once the client's pool thread has ended, the held search has returned
    // and any call back it would make has been made.
    for (int waited = 0; tumbra::test::threadsNamed("Pool") > 0 && waited < 20000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tumbra::test::threadsNamed("Pool"), 0);
    EXPECT_TRUE(listener.events().empty());
    EXPECT_EQ(service.log().size(), 1u); // the queued searches never ran
}

TEST_F(OnlineClientTest, UploadStatusFallsBackToAuthAndMissingPostReadsConnectionProblem)
{
    struct Case
    {
        const char* answer;
        int status;
    };
    // A post status other than 0 wins, as 201 and 400 show, the latter without an auth element. A
    // post status of 0 or none falls back to auth, giving 401 and 202. Without a post element even
    // auth 202 reads as 403, the same as no answer at all.
    const Case cases[] = {
        {"<r><auth status='202'/><post status='201'/></r>", 201},
        {"<r><auth status='401'/><post status='0'/></r>", 401},
        {"<r><auth status='202'/><post/></r>", 202},
        {"<r><auth status='202'/></r>", 403},
        {"<r><post status='400'/></r>", 400},
        {nullptr, 403},
    };
    // Calls the handler directly, with no job and no request. release() gives up ownership of the
    // XML here, so this test does not delete it.
    for (const auto& c : cases)
        client->OnTUOnLineCommandPostReturned(nullptr, c.answer != nullptr ? xml(c.answer).release() : nullptr);
    const auto events = listener.waitFor(std::size(cases));
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(events[i].status, cases[i].status) << cases[i].answer;
}

TEST_F(OnlineServiceTest, ValidationAnswersReadAsTheirAuthStatusOr403)
{
    service.addAccount("alice", "secret");
    const auto hash = CTUEncryption::HashPassword("secret");
    struct Case
    {
        Fault fault;
        int status;
    };
    // An HTTP 500 still reads as 202, because the auth status in the answer counts and not the
    // HTTP status. Answers without a usable auth status, and the redirect, read as 403.
    const Case cases[] = {
        {Fault::none, 202},       {Fault::status500, 202}, {Fault::noBody, 403},     {Fault::html, 403},
        {Fault::otherXml, 403},   {Fault::hugeAnswer, 403}, {Fault::redirectElsewhere, 403},
    };
    for (const auto& c : cases)
    {
        service.setFault(c.fault);
        // The call blocks until it has an answer, so the fault set just before is the one in
        // force. The caller owns the returned XML and keeps it alive while the parser reads it.
        const std::unique_ptr<juce::XmlElement> answer(CTUOnLineUserValidation::accountValidation("alice", hash));
        EXPECT_EQ(CTUTumbraNetAPIParser(answer.get()).authStatus(), c.status) << static_cast<int>(c.fault);
    }
    // The signed request never left its origin.
    EXPECT_TRUE(service.elsewhereLog().empty());
    for (const auto& logged : service.log())
        EXPECT_TRUE(logged.secure);

    service.setFault(Fault::none);
    // Replaces the first character of the hash, e5e9... becoming 05e9..., so the length stays
    // right and only the value is wrong.
    const std::unique_ptr<juce::XmlElement> wrong(CTUOnLineUserValidation::accountValidation("alice", "0" + hash.substring(1)));
    EXPECT_EQ(CTUTumbraNetAPIParser(wrong.get()).authStatus(), 401);
}

TEST_F(OnlineServiceTest, ValidationGoesOnlyOverVerifiedTls)
{
    service.addAccount("alice", "secret");
    const auto hash = CTUEncryption::HashPassword("secret");
    // Makes a new request on each call, so it uses the environment variables in force at that
    // moment.
    const auto status = [&] {
        const std::unique_ptr<juce::XmlElement> answer(CTUOnLineUserValidation::accountValidation("alice", hash));
        return CTUTumbraNetAPIParser(answer.get()).authStatus();
    };
    {
        ScopedEnvironment plain(TUOnLineRequest::kSecureAddressVariable, service.address());
        EXPECT_EQ(status(), 403);
    }
    {
        // The address stays the https one here; only the CA file that vouches for the service's
        // certificate is taken away.
        ScopedEnvironment untrusted(TUOnLineRequest::kCaFileVariable, std::nullopt);
        EXPECT_EQ(status(), 403);
    }
    {
        ScopedEnvironment refused(TUOnLineRequest::kSecureAddressVariable,
                                  "https://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
        EXPECT_EQ(status(), 403);
    }
    // None of the three attempts was logged as a request. The next call runs after every block has
    // put its variable back and gets 202, so the changed settings caused the refusals.
    EXPECT_TRUE(service.log().empty());
    EXPECT_EQ(status(), 202);
    ASSERT_EQ(service.log().size(), 1u);
    EXPECT_TRUE(service.log()[0].secure);
}

TEST_F(OnlineServiceTest, TheServiceAcceptsEveryTokenTheClientMakes)
{
    service.addAccount("alice", "secret");
    const auto hash = CTUEncryption::HashPassword("secret");
    // The WSSE scheme puts a nonce and a creation time into a token, so one accepted token would
    // prove little. The loop stops at the first refusal and prints that token.
    for (int i = 0; i < 500; ++i)
    {
        const auto token = CTUEncryption::CreateWSSEToken("alice", hash).toStdString();
        ASSERT_EQ(service.checkToken(token), std::optional<std::string>("alice")) << token;
    }
    // A token made from a different hash must fail, which shows that the service compares the
    // digest and not just the user name.
    EXPECT_FALSE(service.checkToken(CTUEncryption::CreateWSSEToken("alice", "x" + hash).toStdString()));
}
} // namespace
