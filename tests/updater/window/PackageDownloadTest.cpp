/*
 * Runs the naming helpers and the download call of PackageDownload against real folders and a
 * local HTTP server. The naming tests need just a temporary folder. The fixture's tests first set
 * up server answers and callbacks, then download, and judge the outcome by the returned Result
 * together with what is left in the target folder. That second check matters because a failed or
 * cancelled download must leave neither a finished file nor a partial one.
 */
#include "updater/window/PackageDownload.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

using tumbra::test::LocalHttpServer;
namespace download = PackageDownload;

namespace
{
// Lists the folder's direct entries, directories included, so a stray item of either kind shows
// up. Nothing below them is listed.
std::vector<std::string> namesIn(const juce::File& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.push_back(entry.getFile().getFileName().toStdString());
    // Directory iteration promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PackageDownload, FileNameIsTheDecodedLastPathComponentOfPlainCharacters)
{
    // An empty second value means the address is refused. Decoding comes into it: "%20" and "+"
    // both give a blank, "x%2F%2E%2E" is "x/..", and "%7Eroot" is refused just as "~root" is.
    // Among the others, "%C3%A9" is a valid but non-ASCII letter, "%F9%94" is not valid UTF-8 and
    // "%2" is a cut-off escape.
    const std::pair<const char*, const char*> cases[] = {
        { "http://h/packages/Tumbra-3.05.1.dmg", "Tumbra-3.05.1.dmg" },
        { "http://h/p/Tumbra%20Driver+1.06.pkg", "Tumbra Driver 1.06.pkg" },
        { "http://h/p/Tumbra_1.dmg?session=a/b#top", "Tumbra_1.dmg" },
        { "Tumbra.dmg", "Tumbra.dmg" },
        // Refused: what could lead out of the folder, hide, or pass for a partial file.
        { "http://h/p/~root", "" },
        { "http://h/p/%7Eroot", "" },
        { "http://h/p/..%2F..%2F.bashrc", "" },
        { "http://h/p/.bashrc", "" },
        { "http://h/p/x%2F%2E%2E", "" },
        { "http://h/p/%2e%2e", "" },
        { "http://h/p/.", "" },
        { "http://h/p/", "" },
        { "http://h/p/%2F", "" },
        { "http://h/p/a%00b", "" },
        { "http://h/p/caf%C3%A9.zip", "" },
        { "http://h/p/%F9%94.zip", "" },
        { "http://h/p/Tumbra%2", "" },
        { "http://h/p/Tumbra.dmg.part", "" },
        { "http://h/p/-rf", "" },
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(download::packageFileName(url), juce::String::fromUTF8(name)) << url;
}

TEST(PackageDownload, FolderAndFileNamesAvoidWhatExists)
{
    tumbra::test::TempFolder desktop;
    const juce::String base = "Norb Software Update";
    tumbra::test::writeFile(desktop.child(base), "a file, not a folder");
    tumbra::test::writeFile(desktop.child(base + "-1"), "another file");

    const auto folder = download::makeDownloadFolder(desktop.file(), base);
    EXPECT_EQ(folder, desktop.child(base + "-3"));
    EXPECT_TRUE(folder.isDirectory());
    // An existing directory is used again, whereas a plain file holding the name is passed over.
    EXPECT_EQ(download::makeDownloadFolder(desktop.file(), base), folder);
    EXPECT_EQ(download::makeDownloadFolder(desktop.file(), base, 2), juce::File());

    tumbra::test::writeFile(folder.getChildFile("Tumbra.dmg"), "earlier");
    // The number goes before the extension, or at the end when there is none, as with README
    // below. A directory of that name blocks it as a file does.
    EXPECT_EQ(download::uniqueFile(folder, "Tumbra.dmg").getFileName(), "Tumbra-1.dmg");
    tumbra::test::writeFile(folder.getChildFile("Tumbra-1.dmg"), "earlier");
    EXPECT_EQ(download::uniqueFile(folder, "Tumbra.dmg").getFileName(), "Tumbra-2.dmg");
    folder.getChildFile("README").createDirectory();
    EXPECT_EQ(download::uniqueFile(folder, "README").getFileName(), "README-1");
}

class PackageDownloadTest : public ::testing::Test
{
protected:
    // A size of 0 stands for a feed that gives no length. The https rule is off by default because
    // the local server speaks plain HTTP. The callbacks are passed as they stand, so a test sets
    // them before calling.
    download::Result fetch(const std::string& path, juce::int64 size = 0, bool httpsOnly = false)
    {
        return download::download(m_server.url(path), size, m_folder.file(), m_callbacks, httpsOnly);
    }

    LocalHttpServer m_server;
    tumbra::test::TempFolder m_folder;
    // May stay empty: several tests download without setting any. Those that are set capture
    // locals of the test body by reference, so they must not be called after it ends.
    download::Callbacks m_callbacks;
};

TEST_F(PackageDownloadTest, CompletedPackageHoldsTheWholeBodyUnderAFreeName)
{
    const std::string body(5000, 'p');
    m_server.route("/p/Tumbra.dmg", { 200, "application/octet-stream", body, 0, -1 });
    std::vector<std::string> statuses;
    double lastProgress = 0;
    m_callbacks.status = [&](const juce::String& name) { statuses.push_back(name.toStdString()); };
    m_callbacks.progress = [&](double value) { lastProgress = value; };

    // The feed's 10000 is wrong on purpose: the body has 5000 bytes and the server says so, which
    // is enough to complete. The feed's figure still scales the progress, hence 5000 / 10000 = 0.5
    // at the end.
    EXPECT_EQ(fetch("/p/Tumbra.dmg", 10000), download::Result::completed);
    EXPECT_EQ(fetch("/p/Tumbra.dmg", 10000), download::Result::completed);
    // "-" sorts before ".", so the numbered file comes first.
    EXPECT_THAT(namesIn(m_folder.file()), testing::ElementsAre("Tumbra-1.dmg", "Tumbra.dmg"));
    EXPECT_EQ(tumbra::test::readFile(m_folder.child("Tumbra-1.dmg")).getSize(), body.size());
    // The status callback gets the final name, already numbered, once per download and without the
    // ".part" ending.
    EXPECT_THAT(statuses, testing::ElementsAre("Tumbra.dmg", "Tumbra-1.dmg"));
    EXPECT_DOUBLE_EQ(lastProgress, 0.5);
}

TEST_F(PackageDownloadTest, FailedPackagesLeaveNoFile)
{
    // Declares 6000 bytes but sends 3000, so the download must notice the shortfall with no length
    // from the feed to help.
    m_server.route("/p/short.dmg", { 200, "application/octet-stream", std::string(3000, 's'), 0, 6000 });
    m_server.route("/p/error.dmg", { 500, "text/html", "<html>Server error</html>", 0, -1 });

    EXPECT_EQ(fetch("/p/missing.dmg"), download::Result::failed);
    EXPECT_EQ(fetch("/p/error.dmg"), download::Result::failed);
    EXPECT_EQ(fetch("/p/short.dmg"), download::Result::failed);
    EXPECT_EQ(download::download("http://127.0.0.1:" + juce::String(LocalHttpServer::unusedPort()) + "/p/a.dmg", 0,
                                 m_folder.file(), m_callbacks),
              download::Result::failed);
    // The file exists and could be read, so a failure here shows that file addresses are refused
    // as such.
    const auto local = m_folder.child("elsewhere/secret.txt");
    tumbra::test::writeFile(local, "secret");
    EXPECT_EQ(download::download(juce::URL(local).toString(false), 0, m_folder.file(), m_callbacks),
              download::Result::failed);
    // "elsewhere" is the directory this test made itself.
    EXPECT_THAT(namesIn(m_folder.file()), testing::ElementsAre("elsewhere"));
}

TEST_F(PackageDownloadTest, CancelRemovesThePartialFile)
{
    m_server.route("/p/slow.dmg", { 200, "application/octet-stream", std::string(40000, 'x'), 8000, -1 });
    std::atomic<bool> begun{ false };
    int chunks = 0;
    juce::File written;
    m_callbacks.fileBegun = [&](const juce::File& file) {
        written = file;
        begun = true;
    };
    // Polls are not counted until the file has begun, so the first three after that let the
    // download go on and the fourth stops it. The cancel therefore comes when there is a partial
    // file to remove.
    m_callbacks.shouldStop = [&] { return begun && ++chunks > 3; };

    // The feed's length equals the body's, so a length mismatch cannot be what ends this download.
    EXPECT_EQ(fetch("/p/slow.dmg", 40000), download::Result::cancelled);
    EXPECT_EQ(written.getFileName(), "slow.dmg.part");
    EXPECT_FALSE(written.exists());

    // A stop asked for before the file is made creates none.
    m_callbacks.shouldStop = [] { return true; };
    m_server.route("/p/fast.dmg", { 200, "application/octet-stream", "data", 0, -1 });
    EXPECT_EQ(fetch("/p/fast.dmg"), download::Result::cancelled);
    EXPECT_TRUE(namesIn(m_folder.file()).empty());
}
TEST_F(PackageDownloadTest, BodyLengthMustMatchWhatTheServerOrTheFeedClaims)
{
    const std::string body(3000, 'b');
    const auto noLength = LocalHttpServer::kNoContentLength;
    m_server.route("/p/open.dmg", { 200, "application/octet-stream", body, 0, noLength });
    // With no declared length, the excess can be noticed only by counting bytes as they arrive;
    // the next route announces its 200000 in the header.
    m_server.route("/p/long.dmg", { 200, "application/octet-stream", std::string(200000, 'l'), 0, noLength });
    m_server.route("/p/claimed.dmg", { 200, "application/octet-stream", std::string(200000, 'c'), 0, -1 });

    const struct
    {
        const char* path;
        juce::int64 feedLength;
        download::Result expected;
    } cases[] = {
        { "/p/open.dmg", 3000, download::Result::completed }, // no Content-Length, but the feed's length
        { "/p/open.dmg", 4000, download::Result::failed },    // a cut connection
        { "/p/open.dmg", 0, download::Result::failed },       // nothing to tell a cut from the end
        { "/p/long.dmg", 3000, download::Result::failed },    // far beyond the feed's length: cut off
        { "/p/claimed.dmg", 3000, download::Result::failed }, // claims far more than the feed
    };
    // The rows share one folder, so a second success for open.dmg would add "open-1.dmg" and break
    // the listing below. The length is printed because three rows have the same path.
    for (const auto& c : cases)
        EXPECT_EQ(fetch(c.path, c.feedLength), c.expected) << c.path << " " << c.feedLength;
    EXPECT_THAT(namesIn(m_folder.file()), testing::ElementsAre("open.dmg"));
    EXPECT_EQ(tumbra::test::readFile(m_folder.child("open.dmg")).getSize(), body.size());
}

TEST_F(PackageDownloadTest, RedirectsAreFollowedHopByHopAndHttpsOnlyRefusesPlainHttp)
{
    m_server.route("/p/stored.bin", { 200, "application/octet-stream", "data", 0, -1 });
    // "r2" is relative and resolves against /go/Tumbra.dmg to /go/r2, whose own answer then gives
    // a full address.
    m_server.route("/go/Tumbra.dmg", { 302, "text/plain", "", 0, -1, { { "Location", "r2" } } });
    m_server.route("/go/r2", { 301, "text/plain", "", 0, -1, { { "Location", m_server.url("/p/stored.bin") } } });
    // Leads back to itself, so the download has to give up on its own for the test to end.
    m_server.route("/loop/L.dmg", { 302, "text/plain", "", 0, -1, { { "Location", "/loop/L.dmg" } } });

    // The name comes from the feed's address, not from where it leads.
    EXPECT_EQ(fetch("/go/Tumbra.dmg", 4), download::Result::completed);
    EXPECT_EQ(fetch("/loop/L.dmg", 4), download::Result::failed);
    EXPECT_EQ(fetch("/p/stored.bin", 4, true), download::Result::failed);
    EXPECT_THAT(namesIn(m_folder.file()), testing::ElementsAre("Tumbra.dmg"));
}
// A server that takes the request and never answers held the download, and
// with it the window's cancel, until the connection died. Now a stop is seen
// while the answer is awaited, and a silent server fails the download.
TEST_F(PackageDownloadTest, AServerThatNeverAnswersHoldsNeitherTheCancelNorTheDownload)
{
    // Shared between the test and the server's handler, which blocks while the download runs. A
    // promise hands out its future once, so one Waiting serves a single request and each block
    // below makes its own.
    struct Waiting
    {
        std::atomic<bool> arrived { false };
        std::promise<void> release;
        std::atomic<bool> heldToTheEnd { false };
    };
    const auto serve = [this](Waiting& waiting) {
        m_server.handleOthers([&waiting](const LocalHttpServer::Request&) {
            waiting.arrived = true;
            // Running into this limit means the download did not return by itself but sat until
            // the late answer came.
            if (waiting.release.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::timeout)
                waiting.heldToTheEnd = true;
            return LocalHttpServer::Response { 200, "application/octet-stream", "late", 0, -1 };
        });
    };
    {
        Waiting waiting;
        serve(waiting);
        // Asks for the stop only once the request has arrived, so the cancel falls in the wait for
        // the answer and not before the connection.
        m_callbacks.shouldStop = [&] { return waiting.arrived.load(); };
        EXPECT_EQ(fetch("/p/held.dmg", 4), download::Result::cancelled);
        // Must follow the download: an earlier release would let the answer through and prove
        // nothing.
        waiting.release.set_value();
        EXPECT_FALSE(waiting.heldToTheEnd.load());
    }
    {
        Waiting waiting;
        serve(waiting);
        m_callbacks.shouldStop = {};
        // Called directly because fetch has no parameter for the last argument. With no stop
        // callback, the silence alone must end the download.
        EXPECT_EQ(download::download(m_server.url("/p/silent.dmg"), 4, m_folder.file(), m_callbacks, false, 1000),
                  download::Result::failed);
        // Rules out a failure to connect as the reason for the result.
        EXPECT_TRUE(waiting.arrived.load());
        waiting.release.set_value();
        EXPECT_FALSE(waiting.heldToTheEnd.load());
    }
    EXPECT_TRUE(namesIn(m_folder.file()).empty());
}

} // namespace
