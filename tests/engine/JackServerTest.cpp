// The tests' own JACK servers on a machine shared with other suites: a name
// that another process holds is never taken.
#include "JackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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
