// tumbra_own_shm COMMAND [ARGUMENT...]
//
// Runs the command with a /dev/shm and System V IPC of its own. JACK keeps
// its table of servers (eight entries for the whole machine), its sockets
// and its semaphores in /dev/shm, and locks that table with a System V
// semaphore: a test that runs through this sees no JACK server of the
// machine's, and its servers and clients are seen by no one outside. So
// neither other suites' servers nor a user's own can fill the table under
// the tests, and no test's client lands on the user's server.
//
// Root gets a mount and IPC namespace; a user who may not mount becomes the
// root of a user namespace first, under its own user and group ids. Where
// neither works the command still runs, on the machine's table, and says so
// on its standard error.
#include "tests/support/UserNamespace.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::string failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Leaves this process in namespaces of its own; the reason it could not, or
// an empty string.
std::string apart()
{
    const auto uid = ::getuid();
    const auto gid = ::getgid();
    if (::unshare(CLONE_NEWNS | CLONE_NEWIPC) != 0)
    {
        if (errno != EPERM)
            return failed("no mount and IPC namespace");
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWIPC) != 0)
            return failed("no right to a mount namespace, and no user namespace");
        // The same ids inside: the command runs as the user it was started
        // by, with the right to mount only until it is started.
        if (!tumbra::test::mapIdsOfUserNamespace(uid, gid, false))
            return failed("the user namespace's ids could not be mapped");
    }
    // Private first, or the new /dev/shm would show in the namespace it was
    // copied from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("the mounts could not be made private");
    if (::mount("tmpfs", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("no tmpfs on /dev/shm");
    return {};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: tumbra_own_shm COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const std::string why = apart();
    if (why.empty())
        ::setenv("TUMBRA_OWN_SHM", "1", 1);
    else
    {
        ::unsetenv("TUMBRA_OWN_SHM");
        std::fprintf(stderr,
                     "tumbra_own_shm: %s runs on the machine's /dev/shm, beside every other JACK server and "
                     "client (%s)\n",
                     argv[1], why.c_str());
    }
    ::execvp(argv[1], argv + 1);
    std::fprintf(stderr, "tumbra_own_shm: %s could not be started: %s\n", argv[1], std::strerror(errno));
    return 127;
}
