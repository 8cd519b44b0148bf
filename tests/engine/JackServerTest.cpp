// The tests' own JACK servers on a machine shared with other suites: a name
// that another process holds is never taken, and servers of other names that
// fill JACK's table leave a test started apart from them its own.
#include "JackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using tumbra::test::JackServer;

// Whether another process could take the name now.
bool lockIsFree(const std::string& name)
{
    const int fd = open(JackServer::lockPathOf(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        close(fd);
    return free;
}

// Runs the command to its end and gives its exit status (-1 when it did not
// exit), or only starts it when STARTED is given. Its output is dropped
// unless SAID.
int run(const std::vector<std::string>& command, pid_t* started = nullptr, bool said = false)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], said ? nullptr : &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    if (started != nullptr)
    {
        *started = pid;
        return 0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(JackServerPool, TwoServersAtOnceHoldTwoNamesWhileTheyRun)
{
    // Both try the same name first.
    JackServer first(48000, 256, 0);
    JackServer second(48000, 256, 0);
    ASSERT_TRUE(first.isRunning()) << first.failure();
    ASSERT_TRUE(second.isRunning()) << second.failure();
    EXPECT_NE(first.name(), second.name());
    EXPECT_FALSE(lockIsFree(first.name()));
    EXPECT_FALSE(lockIsFree(second.name()));
    EXPECT_TRUE(first.stillRuns());
}

TEST(JackServerPool, AServerStartedWithoutTheLockIsNeverTakenForOurs)
{
    // A plain jackd under a free name, as a checkout that takes no lock
    // starts it.
    int index = 0;
    while (index < JackServer::kPoolSize && !lockIsFree(JackServer::poolName(index)))
        ++index;
    ASSERT_LT(index, JackServer::kPoolSize) << "every name is held";
    const std::string name = JackServer::poolName(index);
    const char* argv[] = { "jackd", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256", nullptr };
    pid_t foreign = -1;
    ASSERT_EQ(posix_spawnp(&foreign, "jackd", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    const std::string check = "jack_wait -s " + name + " -c 2>/dev/null | grep -qx running";
    bool foreignRuns = false;
    for (int tries = 0; tries < 200 && !foreignRuns; ++tries)
    {
        {
            const tumbra::test::JackClientLock clients;
            foreignRuns = std::system(check.c_str()) == 0;
        }
        if (!foreignRuns)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    JackServer ours(48000, 256, index);
    EXPECT_TRUE(ours.isRunning()) << ours.failure();
    if (foreignRuns)
    {
        EXPECT_NE(ours.name(), name) << "the server of another process was taken for ours";
    }
    kill(foreign, SIGTERM);
    waitpid(foreign, nullptr, 0);
}

// Other suites' servers and a user's own fill JACK's table of eight on the
// machine; a JACK test started through tumbra_own_shm beside them still
// starts its servers. This test's own table stands in for the machine's.
TEST(JackServerTable, EightServersOfOtherNamesLeaveATestStartedApartItsOwnTable)
{
    ASSERT_NE(std::getenv("TUMBRA_OWN_SHM"), nullptr)
        << "not run through tumbra_own_shm, or it could not give the test a /dev/shm of its own (it said why): "
           "the eight servers would fill the machine's table";
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    // Stopped however the test ends.
    struct Servers
    {
        std::vector<pid_t> pids;
        ~Servers()
        {
            for (const pid_t pid : pids)
            {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    } others;
    for (int n = 1; n <= JackServer::kPoolSize; ++n)
    {
        const std::string name = "other-" + std::to_string(n);
        pid_t pid = -1;
        ASSERT_EQ(run({ "jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256" }, &pid), 0);
        others.pids.push_back(pid);
        ASSERT_EQ(run({ "jack_wait", "-s", name, "-w", "-t", "20" }), 0) << name << " did not start";
    }
    const int ninth = run({ "timeout", "20", "jackd", "-n", "ninth", "-d", "dummy" });
    EXPECT_TRUE(ninth != 0 && ninth != 124) << "the table holds more than eight: this test shows nothing";

    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The device manager on its JACK server, as the tests of the JACK device
    // and the end-to-end groups have it.
    EXPECT_EQ(run({ TUMBRA_OWN_SHM_PROGRAM, self,
                    "--gtest_filter=JackDevice.ASavedSetupReopensTwoInTwoOutUnderTheRealCallbackAndRoundTrips" },
                  nullptr, true),
              0)
        << "a JACK test did not pass beside eight servers of other names";
}
