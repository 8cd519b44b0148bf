/*
 * Starts the exchange service as a separate process and drives it with the real client code, once
 * over plain HTTP for a search and once over HTTPS for an account check. The ports and the
 * certificate file are read from the program's output first, because the client's environment
 * variables are built from them. The request log and the exit status are checked last.
 */
#include "gui/library/online/TUEncryption.h"
#include "tests/gui/library/online/ExchangeProgram.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

namespace
{
using namespace tumbra::test;

TEST(ExchangeServiceProgram, ServesTheSeedAndAccountsLogsAndStopsOnTerm)
{
    TempFolder folder;
    writeFile(folder.child("items.xml"), "<items><Item ID='s1' Name='Seeded'/><Item ID='s2'/></items>");
    const auto logFile = folder.child("requests.log");
    ExchangeProgram program(TUMBRA_EXCHANGE_SERVICE,
                            {"--seed", folder.child("items.xml").getFullPathName().toStdString(), "--account",
                             "bob:pass:word", "--log", logFile.getFullPathName().toStdString()});
    const auto port = program.value("port");
    const auto securePort = program.value("secure-port");
    const auto caFile = program.value("ca-file");
    ASSERT_FALSE(port.empty());
    ASSERT_FALSE(securePort.empty());

    ScopedEnvironment address(TUOnLineRequest::kAddressVariable, "http://127.0.0.1:" + port);
    ScopedEnvironment secure(TUOnLineRequest::kSecureAddressVariable, "https://127.0.0.1:" + securePort);
    ScopedEnvironment trust(TUOnLineRequest::kCaFileVariable, caFile);
    ScopedEnvironment noProxy("no_proxy", std::string("127.0.0.1"));
    {
        // Declared before the client, so the client is destroyed first and does not outlive the
        // listener it was given.
        RecordingListener listener;
        CTUOnLine client(0);
        client.AddListener(&listener);
        client.Search("seed", juce::Uuid(), "all", 100, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular);
        const auto events = listener.waitFor(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].library->getNumChildElements(), 2);
    }
    // The account was given as "bob:pass:word", so the name ends at the first colon and the
    // password keeps the second one.
    const std::unique_ptr<juce::XmlElement> answer(
        CTUOnLineUserValidation::accountValidation("bob", CTUEncryption::HashPassword("pass:word")));
    EXPECT_EQ(CTUTumbraNetAPIParser(answer.get()).authStatus(), 202);

    // Being the first line, the search was the first request logged; searching for any target
    // leaves the f parameter out of it.
    EXPECT_TRUE(logFile.loadFileAsString().startsWith(
        "http GET /api/v1_0_0_0/search/index.aspx?q=seed&s=all&n=100&o=popular\n"));
    EXPECT_TRUE(logFile.loadFileAsString().contains("https GET /api/v1_0_0_0/user/index.aspx\n"));
    EXPECT_EQ(program.stop(), 0);
    // Checked after stop(), because the program removes its certificate file as it ends.
    EXPECT_FALSE(juce::File(juce::String(caFile)).existsAsFile());
}
} // namespace
