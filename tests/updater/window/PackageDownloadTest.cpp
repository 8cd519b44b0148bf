#include "updater/window/PackageDownload.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

using tumbra::test::LocalHttpServer;
namespace download = PackageDownload;

namespace
{
std::vector<std::string> namesIn(const juce::File& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.push_back(entry.getFile().getFileName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PackageDownload, FileNameIsTheDecodedLastPathComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        { "http://h/packages/Tumbra-3.05.1.dmg", "Tumbra-3.05.1.dmg" },
        { "http://h/p/Tumbra%20Driver+1.06.pkg", "Tumbra Driver 1.06.pkg" },
        { "http://h/p/caf%C3%A9.zip", "caf\xc3\xa9.zip" },
        { "Tumbra.dmg", "Tumbra.dmg" },
        { "http://h/p/..%2F..%2F.bashrc", ".bashrc" },
        { "http://h/p/x%2F%2E%2E", "" },
        { "http://h/p/%2e%2e", "" },
        { "http://h/p/.", "" },
        { "http://h/p/", "" },
        { "http://h/p/%2F", "" },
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
    EXPECT_EQ(download::makeDownloadFolder(desktop.file(), base), folder);
    EXPECT_EQ(download::makeDownloadFolder(desktop.file(), base, 2), juce::File());

    tumbra::test::writeFile(folder.getChildFile("Tumbra.dmg"), "earlier");
    EXPECT_EQ(download::uniqueFile(folder, "Tumbra.dmg").getFileName(), "Tumbra-1.dmg");
    tumbra::test::writeFile(folder.getChildFile("Tumbra-1.dmg"), "earlier");
    EXPECT_EQ(download::uniqueFile(folder, "Tumbra.dmg").getFileName(), "Tumbra-2.dmg");
    folder.getChildFile("README").createDirectory();
    EXPECT_EQ(download::uniqueFile(folder, "README").getFileName(), "README-1");
}

class PackageDownloadTest : public ::testing::Test
{
protected:
    download::Result fetch(const std::string& path, juce::int64 size = 0)
    {
        return download::download(m_server.url(path), size, m_folder.file(), m_callbacks);
    }

    LocalHttpServer m_server;
    tumbra::test::TempFolder m_folder;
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

    EXPECT_EQ(fetch("/p/Tumbra.dmg", 10000), download::Result::completed);
    EXPECT_EQ(fetch("/p/Tumbra.dmg", 10000), download::Result::completed);
    EXPECT_THAT(namesIn(m_folder.file()), testing::ElementsAre("Tumbra-1.dmg", "Tumbra.dmg"));
    EXPECT_EQ(tumbra::test::readFile(m_folder.child("Tumbra-1.dmg")).getSize(), body.size());
    EXPECT_THAT(statuses, testing::ElementsAre("Tumbra.dmg", "Tumbra-1.dmg"));
    EXPECT_DOUBLE_EQ(lastProgress, 0.5);
}

TEST_F(PackageDownloadTest, FailedPackagesLeaveNoFile)
{
    m_server.route("/p/short.dmg", { 200, "application/octet-stream", std::string(3000, 's'), 0, 6000 });
    m_server.route("/p/error.dmg", { 500, "text/html", "<html>Server error</html>", 0, -1 });

    EXPECT_EQ(fetch("/p/missing.dmg"), download::Result::failed);
    EXPECT_EQ(fetch("/p/error.dmg"), download::Result::failed);
    EXPECT_EQ(fetch("/p/short.dmg"), download::Result::failed);
    EXPECT_EQ(download::download("http://127.0.0.1:" + juce::String(LocalHttpServer::unusedPort()) + "/p/a.dmg", 0,
                                 m_folder.file(), m_callbacks),
              download::Result::failed);
    const auto local = m_folder.child("elsewhere/secret.txt");
    tumbra::test::writeFile(local, "secret");
    EXPECT_EQ(download::download(juce::URL(local).toString(false), 0, m_folder.file(), m_callbacks),
              download::Result::failed);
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
    m_callbacks.shouldStop = [&] { return begun && ++chunks > 3; };

    EXPECT_EQ(fetch("/p/slow.dmg", 40000), download::Result::cancelled);
    EXPECT_EQ(written.getFileName(), "slow.dmg");
    EXPECT_FALSE(written.exists());

    // A stop asked for before the file is made creates none.
    m_callbacks.shouldStop = [] { return true; };
    m_server.route("/p/fast.dmg", { 200, "application/octet-stream", "data", 0, -1 });
    EXPECT_EQ(fetch("/p/fast.dmg"), download::Result::cancelled);
    EXPECT_TRUE(namesIn(m_folder.file()).empty());
}
} // namespace
