// Starts the two updater programs against a feed served on 127.0.0.1. The
// checker tests need no display; the window tests run under a virtual X
// server and drive the window through its test hook.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/updater/FeedFixture.h"

#include <gmock/gmock.h>
#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawn, so the started programs see the variables that ScopedEnvironment has set
// in this process.
extern char** environ;

using tumbra::test::FeedItem;
using tumbra::test::LocalHttpServer;
using tumbra::test::ScopedEnvironment;

namespace
{
// Has to match the path the programs ask for, or the server has no route for their request.
constexpr const char* kFeedPath = "/api/v1_0_0_0/products/version/index.ashx";

// A started program; killed if the test leaves it running.
class Program
{
public:
    Program(const juce::String& executable, const juce::StringArray& arguments)
    {
        // argv points into these strings, so the list must be complete before the first pointer is
        // taken: growing it later could move the texts.
        std::vector<std::string> texts{ executable.toStdString() };
        for (const auto& argument : arguments)
            texts.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (auto& text : texts)
            argv.push_back(text.data());
        // The argument list has to end with a null pointer.
        argv.push_back(nullptr);
        // posix_spawn returns an error number and does not search PATH. After a failure the pid is
        // set to -1, so running() says false and finish() gives -1.
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }
    ~Program()
    {
        if (running())
        {
            ::kill(m_pid, SIGKILL);
            // Collects the killed process, which would otherwise remain as a zombie.
            finish(5000);
        }
    }

    // Also collects the process once it has ended and keeps its status. A pid can be waited for
    // only once, so m_exited stops later calls from asking again.
    bool running()
    {
        if (m_pid <= 0 || m_exited)
            return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_exited = true;
            // An end by signal is told apart from an exit the way shells do it: signal 9 gives
            // 137.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }

    // Waits for the end; the exit status, or -1 when it still runs.
    int finish(int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (running() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep(20);
        // A program that could not be started gives -1 as well.
        return m_exited ? m_status : -1;
    }

    // The programs are expected to close in order on this signal: the window tests ask for status
    // 0 afterwards, where a plain death by SIGINT would show as 130.
    void interrupt() { ::kill(m_pid, SIGINT); }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_status = -1;
};

// The condition is tried before the clock is read, so it is checked at least once and a condition
// already met returns without a pause.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep(20);
    }
    return true;
}

// A file that does not exist gives an empty list, so callers need not check for it first.
juce::StringArray lines(const juce::File& file)
{
    juce::StringArray result;
    result.addLines(file.loadFileAsString());
    result.removeEmptyStrings();
    return result;
}

// Common ground of the checker and window tests: a local feed server, the variable that leads the
// programs to it, and a versions file whose content and date are known.
class UpdaterProgramTest : public ::testing::Test
{
protected:
    UpdaterProgramTest() : m_address("TUMBRA_UPDATE_FEED_ADDRESS", m_server.url(""))
    {
        tumbra::test::writeInstalledVersions("Tumbra=\"3.05.0\" TumbraSoftware=\"3.05.0\" TumbraUSBDriver=\"1.05\"");
        const auto versions = tumbra::test::installedVersionsFile();
        // The file is dated back to 2001, so that any later write shows in its time. The bytes are
        // read after that, as the state to compare with.
        versions.setLastModificationTime(kVersionsTime);
        m_versionBytes = tumbra::test::readFile(versions);
    }

    // The updaters only read the store that every program of the family
    // shares: a save from them could put old versions back.
    void expectVersionsUntouched() const
    {
        const auto versions = tumbra::test::installedVersionsFile();
        // The bytes show changed content; the time also shows a save that wrote the same content
        // again.
        EXPECT_EQ(tumbra::test::readFile(versions), m_versionBytes);
        EXPECT_EQ(versions.getLastModificationTime(), kVersionsTime);
    }

    // juce::Time counts months from 0, so this is noon on the first of January.
    const juce::Time kVersionsTime { 2001, 0, 1, 12, 0 };
    juce::MemoryBlock m_versionBytes;

    void serveFeed(const std::vector<FeedItem>& items)
    {
        // A later call takes the place of the former answer, which the silent cases rely on.
        m_server.route(kFeedPath, { 200, "application/rss+xml", tumbra::test::feedText(items), 0, -1 });
    }

    // The other fields keep their defaults, so these packages are for the Mac and show a size of
    // 1.5MB.
    static FeedItem package(const std::string& title, const std::string& version, const std::string& url)
    {
        FeedItem item;
        item.title = title;
        item.version = version;
        item.url = url;
        return item;
    }

    // Must stay above m_address, whose value is the address of the running server.
    LocalHttpServer m_server;
    ScopedEnvironment m_address;
    tumbra::test::TempFolder m_temp;
};

// The checker copied into a bundle layout of its own, next to a stand-in
// for the updater window that records the arguments it was started with.
class CheckerTest : public UpdaterProgramTest
{
protected:
    CheckerTest()
    {
        // The checker lies inside the resources of the window's bundle, so the window it starts is
        // the script written below and not the built program.
        const auto windowBundle = m_temp.child("Tumbra.app/Contents/Resources/Norb Software Update.app");
        const auto checkerBundle = windowBundle.getChildFile("Contents/Resources/norbsoftwareupdate.app");
        const juce::File built(TUMBRA_CHECKER_EXECUTABLE);
        // Three steps up, from the executable through MacOS and Contents to the bundle folder
        // itself.
        const auto builtBundle = built.getParentDirectory().getParentDirectory().getParentDirectory();
        builtBundle.copyDirectoryTo(checkerBundle);
        m_checker = checkerBundle.getChildFile("Contents/MacOS/norbsoftwareupdate");
        // Set after the copy, so the start does not depend on the copy keeping the permission.
        m_checker.setExecutePermission(true);

        const auto stand_in = windowBundle.getChildFile("Contents/MacOS/Norb Software Update");
        m_launchLog = m_temp.child("launched.txt");
        // Writes each argument on a line of its own, so launched() gets them back as a list.
        tumbra::test::writeFile(stand_in, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_launchLog.getFullPathName() + "'\n");
        stand_in.setExecutePermission(true);
    }

    // Runs the checker to its end; false when it did not end in time.
    bool runChecker(const juce::StringArray& arguments, int timeoutMs = 10000)
    {
        // Going out of scope kills a checker that is still running. An exit status other than 0
        // also makes the result false.
        Program checker(m_checker.getFullPathName(), arguments);
        return checker.finish(timeoutMs) == 0;
    }

    // The arguments the window was started with; empty when it was not.
    juce::StringArray launched()
    {
        // The stand-in runs on its own after the checker has ended.
        waitUntil([&] { return m_launchLog.existsAsFile(); }, 300);
        // A test that expects no launch spends the whole 300 ms waiting, since only time can show
        // that nothing was started.
        return lines(m_launchLog);
    }

    juce::File m_checker;
    juce::File m_launchLog;
};

TEST_F(CheckerTest, WrongNumberOfArgumentsEndsAtOnceAndDoesNothing)
{
    // A newer package is on offer, so a checker that carried on in spite of its arguments would be
    // noticed.
    serveFeed({ package("Tumbra", "3.06", "http://127.0.0.1/p/a.dmg") });
    // None, one and three arguments; the checker takes exactly two.
    for (const auto& arguments : { juce::StringArray(), juce::StringArray("Tumbra"),
                                   juce::StringArray("Tumbra", "silent", "extra") })
    {
        EXPECT_TRUE(runChecker(arguments, 5000)) << arguments.joinIntoString(" ");
        EXPECT_TRUE(launched().isEmpty());
    }
    // The arguments are judged before the network is used.
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(CheckerTest, VerboseStartsTheWindowAtOnceWithoutAsking)
{
    // The mode is read without regard to case, and the window is handed the lower-case word either
    // way.
    for (const char* mode : { "verbose", "VERBOSE" })
    {
        // Otherwise the second round could pass on the log of the first.
        m_launchLog.deleteFile();
        EXPECT_TRUE(runChecker({ "Tumbra", mode }));
        EXPECT_EQ(launched(), juce::StringArray("Tumbra", "verbose")) << mode;
    }
    // The window is started without looking at the feed first.
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(CheckerTest, SilentStartsTheWindowOnlyForANewerPackageOfThePlatform)
{
    struct Case
    {
        const char* name;
        std::vector<FeedItem> items;
        bool starts;
    };
    auto windowsOnly = package("Tumbra", "3.06", "http://127.0.0.1/p/a.exe");
    windowsOnly.category = "Windows";
    // In the first case only the driver is newer, 1.06 against 1.05, and one such package is
    // enough even though the request names another product. In the last, 3.05 equals the installed
    // 3.05.0, as a missing component counts as zero.
    const Case cases[] = {
        { "newer for the Mac", { package("Tumbra", "3.05.0", "u"), package("Tumbra USB Driver", "1.06", "u") }, true },
        { "newer only for Windows", { windowsOnly }, false },
        { "nothing newer", { package("Tumbra", "3.05", "u") }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_launchLog.deleteFile();
        serveFeed(c.items);
        // A second word other than "verbose" means silent, so any word will do. The window is
        // still started as verbose once there is something to show.
        EXPECT_TRUE(runChecker({ "Tumbra", "anything" }));
        EXPECT_EQ(launched(), c.starts ? juce::StringArray("Tumbra", "verbose") : juce::StringArray());
    }
    EXPECT_THAT(m_server.requests(), testing::Each(std::string(kFeedPath) + "?c=Tumbra"));

    // The open tags make this page broken XML. The checker has to treat it as no news and still
    // end with status 0.
    m_server.route(kFeedPath, { 200, "text/html", "<html><p>Maintenance", 0, -1 });
    m_launchLog.deleteFile();
    EXPECT_TRUE(runChecker({ "Tumbra", "silent" }));
    EXPECT_TRUE(launched().isEmpty());

    expectVersionsUntouched();
}

TEST_F(CheckerTest, WithoutAServerItEndsWithinASecondAndStartsNothing)
{
    // Takes the place of the fixture's address until the end of the test.
    ScopedEnvironment refused("TUMBRA_UPDATE_FEED_ADDRESS",
                              "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE(runChecker({ "Tumbra", "silent" }));
    // Measured before launched(), whose own wait would otherwise count towards the second.
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, 1000u);
    EXPECT_TRUE(launched().isEmpty());
}

// A server that takes the connection and never answers holds the checker
// no longer than the whole-request limit of every request to the services.
TEST_F(CheckerTest, AServerThatNeverAnswersHoldsItNoLongerThanTheRequestLimit)
{
    // The answer is held back for ten minutes, far beyond the 75 seconds given to the checker, so
    // only the checker's own limit can end it in time.
    m_server.route(kFeedPath, { 200, "application/rss+xml", tumbra::test::feedText({}), 0, -1, {}, 600000 });
    EXPECT_TRUE(runChecker({ "Tumbra", "silent" }, 75000));
    // Running out of time must not lead to a second attempt.
    EXPECT_EQ(m_server.requests().size(), 1u);
    EXPECT_TRUE(launched().isEmpty());
}

// The real updater window, driven through its test hook.
class WindowTest : public UpdaterProgramTest
{
protected:
    WindowTest()
        : m_log(m_temp.child("hook.log")),
          m_logVariable("TUMBRA_UPDATER_TEST_LOG", m_log.getFullPathName().toStdString()),
          m_path("PATH", (m_temp.path() + ":" + juce::SystemStats::getEnvironmentVariable("PATH", {})).toStdString())
    {
        // xdg-open is looked up in PATH: a stand-in records what it was asked to open.
        const auto opener = m_temp.child("xdg-open");
        tumbra::test::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + m_temp.path() + "/opened.txt'\n");
        opener.setExecutePermission(true);
    }

    // Starts the window with the actions; retries when another updater
    // window of this machine held the one-instance lock at that moment.
    std::unique_ptr<Program> startWindow(const std::string& actions, const juce::StringArray& arguments,
                                         bool expectWindow)
    {
        // Needed only while the process is started: the child gets its own copy of the
        // environment, so the variable may go when this function returns.
        ScopedEnvironment actionVariable("TUMBRA_UPDATER_TEST_ACTIONS", actions);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            // A line left by an earlier attempt would otherwise be taken for this one's window.
            m_log.deleteFile();
            auto window = std::make_unique<Program>(TUMBRA_WINDOW_EXECUTABLE, arguments);
            // When no window is expected the program is returned at once, and the caller waits for
            // its end. Otherwise the hook's "window" line shows that the window is up.
            if (!expectWindow || waitUntil([&] { return logHas("window "); }, 20000))
                return window;
            // A program that still runs without having logged a window is returned too, so that
            // the test can report on it. One that has ended is taken to have met the lock and is
            // started again; after three such ends the result is null.
            if (window->finish(100) == -1)
                return window;
        }
        return nullptr;
    }

    // Compares only the start of each entry, so "alert" finds a box with any title.
    bool logHas(const juce::String& line) const
    {
        for (const auto& entry : lines(m_log))
            if (entry.startsWith(line))
                return true;
        return false;
    }

    juce::File downloadFolder() const
    {
        return tumbra::test::homeFolder().getChildFile("Desktop/Norb Software Update");
    }

    // Declared before m_logVariable, which is built from its path.
    juce::File m_log;
    ScopedEnvironment m_logVariable;
    ScopedEnvironment m_path;
};

TEST_F(WindowTest, MessageBoxesOnlyInVerboseMode)
{
    struct Case
    {
        const char* name;
        bool serverUp;
        const char* mode;
        const char* alert; // nullptr: no box
    };
    // The capital in "Verbose" checks that the window, like the checker, reads the mode without
    // regard to case.
    const Case cases[] = {
        { "no server, verbose", false, "verbose", "alert Cannot Connect on-top" },
        { "no server, silent", false, "silent", nullptr },
        { "nothing newer, verbose", true, "Verbose", "alert Up to Date on-top" },
        { "nothing newer, silent", true, "silent", nullptr },
    };
    // The same version as the installed one, so a server that answers still has nothing newer.
    serveFeed({ package("Tumbra", "3.05.0", "u") });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the override ends with its case and the next one reaches the
        // server again.
        std::optional<ScopedEnvironment> refused;
        if (!c.serverUp)
            refused.emplace("TUMBRA_UPDATE_FEED_ADDRESS",
                            "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
        // None of these cases opens the main window, so the call must not wait for one.
        auto window = startWindow("", { "Tumbra", c.mode }, false);
        // Status 0 even without a server: neither case counts as a failure of the program.
        ASSERT_EQ(window->finish(20000), 0);
        if (c.alert != nullptr)
            EXPECT_EQ(lines(m_log), juce::StringArray(c.alert));
        else
            EXPECT_FALSE(m_log.exists());
    }
}

TEST_F(WindowTest, ListsTicksAndDownloadsTheNewerPackages)
{
    // 3.04 is older than the installed 3.05.0 and gets no row, so the fourth package becomes row
    // 2. The first and the last have the same file name under different paths, and the second has
    // a name that decodes to "../../driver setup.pkg".
    serveFeed({
        package("Tumbra", "3.05.1", m_server.url("/p/Tumbra-3.05.1.dmg")),
        package("Tumbra USB Driver", "1.06", m_server.url("/p/..%2F..%2Fdriver%20setup.pkg")),
        package("Tumbra", "3.04", m_server.url("/p/old.dmg")),
        package("Tumbra Software", "3.6", m_server.url("/mirror/Tumbra-3.05.1.dmg")),
    });
    m_server.route("/p/Tumbra-3.05.1.dmg", { 200, "application/octet-stream", std::string(3000, 'a'), 0, -1 });
    // The path is routed both decoded and as written, so that a missing file later means the name
    // was refused and not that the server had no answer.
    m_server.route("/p/../../driver setup.pkg", { 200, "application/octet-stream", std::string(2000, 'd'), 0, -1 });
    m_server.route("/p/..%2F..%2Fdriver%20setup.pkg", { 200, "application/octet-stream", std::string(2000, 'd'), 0, -1 });
    m_server.route("/mirror/Tumbra-3.05.1.dmg", { 200, "application/octet-stream", std::string(1000, 'b'), 0, -1 });

    const auto screenshot = juce::File(TUMBRA_TEST_ARTIFACTS).getChildFile("updater-window.png");
    // Rows start ticked and each tick action turns one over. The first three leave all unticked,
    // the next brings row 1 back, and the last two restore rows 0 and 2, so the download starts
    // with all three. The state actions in between log what the window shows at each stage.
    auto window = startWindow("state;snapshot=" + screenshot.getFullPathName().toStdString()
                                  + ";tick=0;tick=1;tick=2;state;tick=1;state;tick=0;tick=2;download",
                              { "Tumbra", "verbose" }, true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->finish(30000), 0) << lines(m_log).joinIntoString("\n");

    const auto log = lines(m_log);
    // Gives -1 for a line that is not in the log, so a check for at least 0 asks only whether it
    // is there.
    const auto at = [&](const char* line) { return log.indexOf(line); };
    EXPECT_EQ(log[0], "window 540x560");
    EXPECT_GE(at("row 0 Tumbra|3.05.1|1.5MB|2012-05-10|ticked=1"), 0);
    EXPECT_GE(at("row 2 Tumbra Software|3.6|1.5MB|2012-05-10|ticked=1"), 0);
    EXPECT_GE(at("description Fixes."), 0);
    EXPECT_EQ(at("rows 3"), 1);
    // All unticked disables Download; one ticked enables it again.
    juce::StringArray downloadStates;
    // One such line comes from each of the three state actions, in order.
    for (const auto& line : log)
        if (line.startsWith("download "))
            downloadStates.add(line);
    EXPECT_EQ(downloadStates, juce::StringArray("download enabled", "download disabled", "download enabled"));
    // The same row line is already in the first state, so the search begins after the first "done
    // tick=2", where everything is unticked. A match there shows that row 1 was ticked again.
    EXPECT_GT(log.indexOf("row 1 Tumbra USB Driver|1.06|1.5MB|2012-05-10|ticked=1", false, at("done tick=2")), 0);
    EXPECT_GE(at("row 0 Tumbra|3.05.1|1.5MB|2012-05-10|ticked=0"), 0);
    EXPECT_GE(at("progress Downloading"), 0);
    EXPECT_GE(at("alert Download Complete"), 0);

    const auto folder = downloadFolder();
    // The sizes tell the two files apart: 3000 bytes from the first address, 1000 from the mirror.
    // The second one to arrive gets "-1" in its name and does not overwrite the first.
    EXPECT_EQ(tumbra::test::readFile(folder.getChildFile("Tumbra-3.05.1.dmg")).getSize(), 3000u);
    EXPECT_EQ(tumbra::test::readFile(folder.getChildFile("Tumbra-3.05.1-1.dmg")).getSize(), 1000u);
    // A name with a path in it is refused, not cut down to its last part.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
    // The folder is opened once, and by its own path.
    EXPECT_EQ(lines(m_temp.child("opened.txt")), juce::StringArray(folder.getFullPathName()));
    expectVersionsUntouched();

    // The picture has to load and measure the same as the size in the first log line.
    const auto image = juce::ImageFileFormat::loadFrom(screenshot);
    EXPECT_EQ(image.getWidth(), 540);
    EXPECT_EQ(image.getHeight(), 560);
}

TEST_F(WindowTest, CancelKeepsFinishedPackagesAndLeavesNoPartialFile)
{
    // The order matters: the cancel has to fall on the second package, with one finished before it
    // and one not yet begun.
    serveFeed({
        package("Tumbra", "3.05.1", m_server.url("/p/first.dmg")),
        package("Tumbra USB Driver", "1.06", m_server.url("/p/slow.pkg")),
        package("Tumbra Software", "3.6", m_server.url("/p/third.dmg")),
    });
    m_server.route("/p/first.dmg", { 200, "application/octet-stream", std::string(1000, 'a'), 0, -1 });
    // 60000 bytes at 4000 a second take 15 seconds, which leaves time to cancel while the partial
    // file exists.
    m_server.route("/p/slow.pkg", { 200, "application/octet-stream", std::string(60000, 's'), 4000, -1 });
    m_server.route("/p/third.dmg", { 200, "application/octet-stream", std::string(1000, 'c'), 0, -1 });

    const auto folder = downloadFolder();
    // The cancel action is given the path of the second package's partial file, which ties it to
    // that download and not to a fixed delay.
    auto window = startWindow("download;cancel=" + folder.getChildFile("slow.pkg.part").getFullPathName().toStdString()
                                  + ";cancelled",
                              { "Tumbra", "verbose" }, true);
    ASSERT_NE(window, nullptr);
    // Once the progress window is gone its download thread has ended, so no
    // further package can come, and a box the window would wrongly show
    // after the download has been logged: it is answered before the hook's
    // next action runs, and the folder is opened only after it.
    ASSERT_TRUE(waitUntil([&] { return logHas("done cancelled"); }, 20000)) << lines(m_log).joinIntoString("\n");
    EXPECT_TRUE(waitUntil([&] { return !folder.getChildFile("slow.pkg.part").exists(); }, 12000));

    // The window outlives the cancelled download, so the files checked below were not merely cut
    // off by the program's end.
    EXPECT_TRUE(window->running());
    // The finished package stays. The interrupted one leaves neither a whole nor a partial file,
    // and the third is never begun.
    EXPECT_TRUE(folder.getChildFile("first.dmg").existsAsFile());
    EXPECT_FALSE(folder.getChildFile("slow.pkg").exists());
    EXPECT_FALSE(folder.getChildFile("slow.pkg.part").exists());
    EXPECT_FALSE(folder.getChildFile("third.dmg").exists());
    // A cancelled download must not be reported as complete, nor its folder opened.
    EXPECT_FALSE(logHas("alert"));
    EXPECT_FALSE(m_temp.child("opened.txt").exists());

    // The window stays open after a cancel, so the test has to close it.
    window->interrupt();
    EXPECT_EQ(window->finish(10000), 0);
}

TEST_F(WindowTest, SecondInstanceEndsAtOnce)
{
    serveFeed({ package("Tumbra", "3.05.1", m_server.url("/p/a.dmg")) });
    // Returns once the window is up, so the first program already holds the lock when the second
    // one starts.
    auto first = startWindow("", { "Tumbra", "verbose" }, true);
    ASSERT_NE(first, nullptr);

    // Started directly, because startWindow would delete the first window's log and take the quick
    // end as a reason to try again.
    Program second(TUMBRA_WINDOW_EXECUTABLE, { "Tumbra", "verbose" });
    EXPECT_EQ(second.finish(5000), 0);
    EXPECT_TRUE(first->running());
    // The single request belongs to the first program: the second ends before it asks for the
    // feed.
    EXPECT_EQ(m_server.requests().size(), 1u);

    first->interrupt();
    EXPECT_EQ(first->finish(10000), 0);
}
} // namespace
